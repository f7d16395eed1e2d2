#!/usr/bin/env bash
# The long-name view in a 120x25 pane: each host name whole on its entry's
# row after the two-column fields, the rules 120 wide; then a name longer
# than the row, cut with "…" in the last column; then review mode showing a
# page of long names, wide characters among them, as it was shown.
source "$(dirname "$0")/lib.sh"

wait_for() { term_wait_for "$@" || { FAILURES=$((FAILURES + 1)); finish; }; }

mkdir "$WORK/long"
names=("CMakeLists.txt" "build-asan" "build-package" "a directory with blanks"
    "日本語のファイル名.txt" "Some Very Long Name With Many Words In It.markdown")
for name in "${names[@]}"; do : >"$WORK/long/$name"; done
mkdir "$WORK/long/sub dir"
lister_copy "$WORK/lumalst"

term_start 120 25 "./lumalst long /X"
check "exit code 0" [ "$(term_wait_exit)" = 0 ]
screen=$(term_text)
rule=$(printf '─%.0s' $(seq 120))
check "the top rule is 120 wide" [ "$(term_line 1)" = "$rule" ]
check "the closing rule is 120 wide" grep -qxF "$rule" <<<"$(sed -n '3,$p' <<<"$screen")"
# Whether a row of the screen ends in the fields and then exactly the name.
ends_in_name() {
    awk -v name=" $1" 'substr($0, length($0) - length(name) + 1) == name &&
        substr($0, 1, length($0) - length(name)) ~ / [A_][R_][H_][S_]$/ { found = 1 }
        END { exit !found }' <<<"$screen"
}
for name in "${names[@]}" "sub dir"; do
    check "'$name' whole at the end of its row" ends_in_name "$name"
done
check "the Japanese name after its alias' fields" \
    grep -qE '^______~1 TXT +0 [0-9-]{8} [0-9:]{5} A___ 日本語のファイル名\.txt$' <<<"$screen"
check "CMakeLists.txt beside its alias" grep -qE '^CMAKEL~1 TXT .* CMakeLists\.txt$' <<<"$screen"

long=$(printf 'x%.0s' $(seq 150))
: >"$WORK/long/$long"
term_start 120 25 "./lumalst long /X"
check "exit code 0 with a name longer than the row" [ "$(term_wait_exit)" = 0 ]
row=$(grep -F "xxxx" <<<"$(term_text)")
check "the long name cut with … in column 120" \
    [ "$row" = "$(printf '%s' "${row:0:40}")$(printf 'x%.0s' $(seq 79))…" ]
check "its row is 120 wide" [ "${#row}" = 120 ]
mkdir "$WORK/many"
for i in $(seq -w 1 40); do : >"$WORK/many/a long name, number $i, 日本語 in it, with more words after.txt"; done
term_start 120 25 "./lumalst many /X"
wait_for "Scroll Page"
first_page=$(term_text | head -24)
check "the first page: its names whole" grep -qF " a long name, number 20, 日本語 in it, with more words after.txt" <<<"$first_page"
# The rest of the entries, and the closing rule and the footer after a
# prompt of their own: then review mode.
term_keys Space
sleep 0.3
term_keys Space
wait_for "Review"
term_keys Up
wait_for "Screen #1"
check "review: the first page as it was shown" [ "$(term_text | head -24)" = "$first_page" ]
term_keys x
check "review: exit code 0" [ "$(term_wait_exit)" = 0 ]
finish
