#!/bin/bash
# Whole-program timings of the lister against the floor (bench/floor.c, the
# least work any four-column colour lister must do, read one entry after
# another) and ls, on directories of 100, 2,500, 10,000 and 100,000 entries
# (bench/make_dirs.py), into a pseudo-terminal that draws nothing
# (bench/ptyrun.c) and into /dev/null, with a warm cache and, when run as
# root, a cold one (the page, dentry and inode caches dropped before every
# run). Prints one table: the median wall time, its ratio to the floor's in
# the same run, and the time per entry (and the fastest run with its ratio,
# steadier on a busy machine); /? and an empty directory are the rows of 0
# entries; then the peak memory at the largest size.
#   bench/run.sh BUILD-DIR            (BENCH_SIZES="100 2500" to choose sizes)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
sizes=${BENCH_SIZES:-100 2500 10000 100000}
data=${LUMA_BENCH_DATA:-$build/bench-data}
work=$build/bench-run
mkdir -p "$data" "$work"
# shellcheck disable=SC2086
python3 "$here/make_dirs.py" "$data" $sizes
cc -O2 -o "$work/floor" "$here/floor.c"
cc -O2 -o "$work/ptyrun" "$here/ptyrun.c" -lutil
# The lister as a user would time it: no pausing, no review mode, no clearing.
cp "$build/bin/lumalst" "$work/lumalst"
"$build/tools/set_settings" "$work/lumalst" pauseEachScreen=1 reviewMode=1 clearScreen=1
rm -f "$work"/time-*.json
cd "$data"

cold=no
if [ "$(id -u)" = 0 ] && [ -w /proc/sys/vm/drop_caches ]; then cold=yes; fi
drop="sh -c 'sync; echo 3 > /proc/sys/vm/drop_caches'"

# time NAME-OF-RUN WARMUPS RUNS PREPARE-COMMAND COMMAND... (floor first)
time_run() {
    local name=$1 warmups=$2 runs=$3 prepare=$4
    shift 4
    local arguments=()
    [ -n "$prepare" ] && arguments+=(--prepare "$prepare")
    hyperfine --style none -N -i -w "$warmups" -m "$runs" -M "$runs" "${arguments[@]}" \
        --export-json "$work/time-$name.json" "$@" >/dev/null 2>"$work/hyperfine.log" ||
        { cat "$work/hyperfine.log" >&2; return 1; }
}

for n in $sizes; do
    case $n in
    100) warm_runs=40 cold_runs=8 ;;
    2500) warm_runs=30 cold_runs=6 ;;
    10000) warm_runs=15 cold_runs=5 ;;
    *) warm_runs=6 cold_runs=3 ;;
    esac
    for output in pty null; do
        run=()
        [ "$output" = pty ] && run=("$work/ptyrun")
        commands=(
            -n floor "${run[*]} $work/floor d$n"
            -n lumalst "${run[*]} $work/lumalst d$n /4"
            -n "ls -C" "${run[*]} ls -C --color=always d$n"
            -n "ls -l" "${run[*]} ls -l --color=always d$n"
        )
        time_run "$n-$output-warm" 3 "$warm_runs" "" "${commands[@]}"
        if [ $cold = yes ]; then
            time_run "$n-$output-cold" 0 "$cold_runs" "$drop" "${commands[@]}"
        fi
    done
done
time_run "0-pty-warm" 5 40 "" \
    -n floor "$work/ptyrun $work/floor empty" \
    -n "lumalst /?" "$work/ptyrun $work/lumalst /?" \
    -n "lumalst empty" "$work/ptyrun $work/lumalst empty /4"

largest=${sizes##* }
peak() { # COMMAND... -> maximum resident set in KiB
    /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || true
    cat "$work/peak"
}

python3 - "$work" "$largest" \
    "$(peak "$work/floor" "d$largest")" "$(peak "$work/lumalst" "d$largest" /4)" \
    "$(peak ls -C --color=always "d$largest")" "$(peak ls -l --color=always "d$largest")" <<'PY'
import glob, json, os, sys
work, largest = sys.argv[1], sys.argv[2]
peaks = dict(zip(["floor", "lumalst", "ls -C", "ls -l"], sys.argv[3:]))
def key(path):
    n, output, cache = os.path.basename(path)[5:-5].split("-")
    return (int(n), output != "pty", cache != "warm")
print("%8s  %-4s  %-4s  %-14s %10s %8s %10s %8s %8s" %
      ("entries", "out", "cache", "program", "median ms", "x floor", "us/entry", "min ms",
       "x floor"))
for path in sorted(glob.glob(os.path.join(work, "time-*.json")), key=key):
    n, output, cache = os.path.basename(path)[5:-5].split("-")
    results = json.load(open(path))["results"]
    floor, floor_min = results[0]["median"], results[0]["min"]
    for r in results:
        per_entry = "%10.3f" % (r["median"] * 1e6 / int(n)) if int(n) else "%10s" % "-"
        failed = "  (failed)" if any(code != 0 for code in r.get("exit_codes", [])) else ""
        print("%8s  %-4s  %-4s  %-14s %10.2f %8.2f %s %8.2f %8.2f%s" %
              (n, output, cache, r["command"], r["median"] * 1000, r["median"] / floor,
               per_entry, r["min"] * 1000, r["min"] / floor_min, failed))
print("peak memory at %s entries (KiB, /usr/bin/time): %s" %
      (largest, ", ".join("%s %s" % item for item in peaks.items())))
PY
