#!/bin/bash
# Whole-program timings: the lister against the floor (the least work any
# four-column colour lister must do) and ls, each run on a pseudo-terminal
# that draws nothing, on directories of 100, 1,000 and 2,500 entries.
# Prints each median as a ratio to the floor's, then instruction counts.
#   bench/run.sh BUILD-DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
refs=$(cd "$(dirname "$0")/../../shared/bench" 2>/dev/null && pwd || true)
[ -n "$refs" ] && [ -f "$refs/floor.c" ] || refs=${LUMA_BENCH_REFS:?set LUMA_BENCH_REFS to the folder holding floor.c, ptyrun.c and mkdirs.sh}
data=$build/bench-data
mkdir -p "$data"
cd "$data"
[ -d d2500 ] || bash "$refs/mkdirs.sh" "$data" >/dev/null
gcc -O2 -o floor "$refs/floor.c"
gcc -O2 -o ptyrun "$refs/ptyrun.c" -lutil
# The lister as a user would time it: no pausing, no review mode.
cp "$build/bin/lumalst" lumalst
"$build/tools/set_settings" lumalst pauseEachScreen=1 reviewMode=1 clearScreen=1

ratio() { # JSON file -> "name: ratio" lines, first command is the floor
    python3 - "$1" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
floor = results[0]["median"]
for r in results:
    print("  %-28s %8.2f ms   %5.2f x floor" % (r["command"], r["median"] * 1000, r["median"] / floor))
PY
}

for n in 100 1000 2500; do
    echo "== d$n (median wall time, on a pty)"
    hyperfine --style none -N -w 10 -m 30 --export-json "time-$n.json" \
        -n floor "./ptyrun ./floor d$n" \
        -n lumalst "./ptyrun ./lumalst d$n" \
        -n "ls -C" "./ptyrun ls -C --color=always d$n" \
        -n "ls -l" "./ptyrun ls -l --color=always d$n" >/dev/null
    ratio "time-$n.json"
done

echo "== empty directory: lumalst /? and lumalst"
hyperfine --style none -N -w 10 -m 50 --export-json time-help.json \
    -n floor "./ptyrun ./floor empty" \
    -n "lumalst /?" "./ptyrun ./lumalst /?" \
    -n "lumalst empty" "./ptyrun ./lumalst empty" >/dev/null
ratio time-help.json

echo "== instructions (callgrind), d2500"
count() {
    ./ptyrun valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file=cg.log "$@" >/dev/null 2>&1 || true
    grep -o 'Collected : [0-9]*' cg.log | awk '{print $3}'
}
floor_ir=$(count ./floor d2500)
for cmd in "./floor d2500" "./lumalst d2500" "ls -C --color=always d2500"; do
    ir=$(count $cmd)
    python3 -c "print('  %-28s %12d   %5.2f x floor' % ('$cmd'.split()[0], $ir, $ir / $floor_ir))"
done
