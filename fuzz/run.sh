#!/bin/bash
# Runs the fuzz programs of a LUMA_FUZZ build.
#   fuzz/run.sh BUILD SECONDS          fuzzing: each program for SECONDS, from
#                                      its corpus, new inputs kept in BUILD/fuzz/
#   fuzz/run.sh --check BUILD SECONDS  regression step: every input of each
#                                      corpus, then SECONDS of fuzzing each,
#                                      two programs at a time
# Prints the executions and the findings of each program; exits 1 when there
# is a finding. Properties named in fuzz/open-findings (properties the
# programs do not hold yet) are not checked; the table says which.
set -u
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
build=$(cd "${1:?build directory}" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
jobs=${FUZZ_JOBS:-$((check ? 2 : 1))}

open=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/open-findings" 2>/dev/null |
       awk '{print $1}' | paste -sd, -)
export LUMA_FUZZ_OPEN="$open"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

work="$build/fuzz"
mkdir -p "$work"
targets=()
for program in "$build"/bin/fuzz_*; do targets+=("$(basename "$program" | sed 's/^fuzz_//')"); done
if [ ${#targets[@]} -eq 0 ]; then echo "no fuzz programs in $build/bin" >&2; exit 1; fi

run_one() {
    local name=$1 corpus="$here/corpus/$1" out="$work/$1"
    rm -rf "$out/findings" "$out/log"
    mkdir -p "$out/corpus" "$out/findings" "$corpus"
    if [ "$check" = 1 ]; then rm -rf "$out/corpus" && mkdir -p "$out/corpus"; fi
    (cd "$out" && "$build/bin/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
        -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$out/findings/" \
        "$out/corpus" "$corpus" >"$out/log" 2>&1)
    local rc=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log" | tail -1)
    local found
    found=$(find "$out/findings" -type f | wc -l)
    if [ "$rc" != 0 ] && [ "$found" = 0 ]; then found="rc $rc"; fi
    {
    printf '%-20s %12s executions %6s inputs  findings: %s\n' "$name" "${runs:-?}" \
        "$(find "$out/corpus" "$corpus" -type f | wc -l)" "$found"
    if [ "$found" != 0 ]; then
        grep -m1 -A4 -E 'PROPERTY BROKEN|ERROR: |runtime error' "$out/log" | sed 's/^/    /'
        find "$out/findings" -type f | sed 's/^/    input: /'
    fi
    } >"$out/summary"
    [ "$found" = 0 ]
}
export -f run_one
export build work here check seconds

[ -n "$open" ] && echo "open findings, not checked: $open"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
status=$?
for name in "${targets[@]}"; do cat "$work/$name/summary"; done
[ "$status" = 0 ] || { echo "fuzz: findings (logs in $work/<target>/log)"; exit 1; }
