#!/bin/bash
# Whole-program timings of the lister against the floor (bench/floor.c, the
# least work any four-column colour lister must do, read one entry after
# another) and ls, on directories of 100, 2,500, 10,000 and 100,000 entries
# (bench/make_dirs.py), into a pseudo-terminal that draws nothing
# (bench/ptyrun.c) and into /dev/null, with a warm cache and, when run as
# root, a cold one (the page, dentry and inode caches dropped before every
# run). Prints one table: the median wall time, its ratio to the floor's in
# the same run, and the time per entry (and the fastest run with its ratio,
# steadier on a busy machine); /? and every program on an empty directory are
# the rows of 0 entries, and a warm row's time per entry is also given net of
# its program's time on the empty directory; then the peak memory at the
# largest size.
#   bench/run.sh BUILD-DIR            (BENCH_SIZES="100 2500" to choose sizes)
# With BENCH_BEFORE=OTHER-BUILD-DIR the lister of that build is timed in the
# same runs too, as "before", so that a change is measured against the floor
# and its predecessor at once.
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
cc -O2 -o "$work/wake_probe" "$here/wake_probe.c" -lpthread
# The lister as a user would time it: no pausing, no review mode, no clearing.
cp "$build/bin/lumalst" "$work/lumalst"
"$build/tools/set_settings" "$work/lumalst" pauseEachScreen=1 reviewMode=1 clearScreen=1
before_lister=()
if [ -n "${BENCH_BEFORE:-}" ]; then
    cp "$BENCH_BEFORE/bin/lumalst" "$work/lumalst-before"
    "$build/tools/set_settings" "$work/lumalst-before" pauseEachScreen=1 reviewMode=1 clearScreen=1
    before_lister=(yes)
fi
rm -f "$work"/time-*.json.*
cd "$data"
# What a virtual machine's host took of its processors meanwhile (steal):
# the figures of a run with much of it are not those of a quiet machine.
processor_times() { head -n 1 /proc/stat 2>/dev/null || true; }
before=$(processor_times)

cold=no
if [ "$(id -u)" = 0 ] && [ -w /proc/sys/vm/drop_caches ]; then cold=yes; fi
drop="sh -c 'sync; echo 3 > /proc/sys/vm/drop_caches'"

# time NAME-OF-RUN WARMUPS RUNS PREPARE-COMMAND COMMAND... (floor first)
# The runs are taken in BENCH_ROUNDS rounds of every command in turn, so that
# a shared machine's load, which drifts over seconds, weighs on the floor and
# the programs alike; the table merges the rounds.
rounds=${BENCH_ROUNDS:-20}
time_run() {
    local name=$1 warmups=$2 runs=$3 prepare=$4
    shift 4
    local arguments=()
    [ -n "$prepare" ] && arguments+=(--prepare "$prepare")
    local each=$(((runs + rounds - 1) / rounds)) round
    for ((round = 1; round <= rounds; round++)); do
        hyperfine --style none -N -i -w "$warmups" -m "$each" -M "$each" "${arguments[@]}" \
            --export-json "$work/time-$name.json.$round" "$@" >/dev/null 2>"$work/hyperfine.log" ||
            { cat "$work/hyperfine.log" >&2; return 1; }
        warmups=$((warmups < 1 ? 0 : 1))
    done
}

# The empty directory, for every program and both outputs: what a run costs
# before its first entry, taken off in the table's "net us/entry". First,
# while the caches are as the other warm runs find them and before any cold
# run has emptied them.
for output in pty null; do
    run=()
    [ "$output" = pty ] && run=("$work/ptyrun")
    time_run "0-$output-warm" 5 200 "" \
        -n floor "${run[*]} $work/floor empty" \
        -n "lumalst /?" "${run[*]} $work/lumalst /?" \
        -n "lumalst empty" "${run[*]} $work/lumalst empty /4" \
        -n "ls -C empty" "${run[*]} ls -C --color=always empty" \
        -n "ls -l empty" "${run[*]} ls -l --color=always empty" \
        ${before_lister:+-n "before /?" "${run[*]} $work/lumalst-before /?"} \
        ${before_lister:+-n "before empty" "${run[*]} $work/lumalst-before empty /4"}
done

for n in $sizes; do
    case $n in
    100) warm_runs=200 cold_runs=8 ;;
    2500) warm_runs=200 cold_runs=6 ;;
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
        [ -n "${before_lister:-}" ] && commands+=(-n before "${run[*]} $work/lumalst-before d$n /4")
        time_run "$n-$output-warm" 3 "$warm_runs" "" "${commands[@]}"
        if [ $cold = yes ]; then
            time_run "$n-$output-cold" 0 "$cold_runs" "$drop" "${commands[@]}"
        fi
    done
done

largest=${sizes##* }
peak() { # COMMAND... -> maximum resident set in KiB
    /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || true
    cat "$work/peak"
}

after=$(processor_times)
# How slowly this machine starts a thread just now (its idle processors
# woken): the parallel status reads' gain shrinks as this grows.
wake=$("$work/wake_probe" 100 || true)

python3 - "$work" "$largest" "$before" "$after" "$wake" \
    "$(peak "$work/floor" "d$largest")" "$(peak "$work/lumalst" "d$largest" /4)" \
    "$(peak ls -C --color=always "d$largest")" "$(peak ls -l --color=always "d$largest")" <<'PY'
import glob, json, os, statistics, sys
work, largest, before, after, wake = sys.argv[1:6]
peaks = dict(zip(["floor", "lumalst", "ls -C", "ls -l"], sys.argv[6:]))
def merged(name):
    """Each command's runs of every round of one time_run, in command order."""
    commands = {}
    for path in sorted(glob.glob(os.path.join(work, "time-%s.json.*" % name))):
        for r in json.load(open(path))["results"]:
            c = commands.setdefault(r["command"], {"times": [], "exit_codes": []})
            c["times"] += r["times"]
            c["exit_codes"] += r.get("exit_codes", [])
    return [dict(command=k, median=statistics.median(v["times"]), min=min(v["times"]),
                 exit_codes=v["exit_codes"]) for k, v in commands.items()]
names = {os.path.basename(p)[5:].rsplit(".json.", 1)[0]
         for p in glob.glob(os.path.join(work, "time-*.json.*"))}
def key(name):
    n, output, cache = name.split("-")
    return (int(n), output != "pty", cache != "warm")
# What each program takes on the empty directory (warm), by output: a run's
# start and end, which weigh more in a small listing than in a large one.
empty = {}
for name in names:
    n, output, cache = name.split("-")
    if n == "0":
        for r in merged(name):
            empty[(output, r["command"].replace(" empty", ""))] = r["median"]
print("%8s  %-4s  %-4s  %-14s %10s %8s %10s %10s %8s %8s" %
      ("entries", "out", "cache", "program", "median ms", "x floor", "us/entry",
       "net", "min ms", "x floor"))
for name in sorted(names, key=key):
    n, output, cache = name.split("-")
    results = merged(name)
    floor, floor_min = results[0]["median"], results[0]["min"]
    for r in results:
        per_entry = net = "%10s" % "-"
        start = empty.get((output, r["command"]))
        if int(n):
            per_entry = "%10.3f" % (r["median"] * 1e6 / int(n))
            if cache == "warm" and start is not None:
                net = "%10.3f" % ((r["median"] - start) * 1e6 / int(n))
        failed = "  (failed)" if any(code != 0 for code in r["exit_codes"]) else ""
        print("%8s  %-4s  %-4s  %-14s %10.2f %8.2f %s %s %8.2f %8.2f%s" %
              (n, output, cache, r["command"], r["median"] * 1000, r["median"] / floor,
               per_entry, net, r["min"] * 1000, r["min"] / floor_min, failed))
print("peak memory at %s entries (KiB, /usr/bin/time): %s" %
      (largest, ", ".join("%s %s" % item for item in peaks.items())))
# /proc/stat's first line: cpu user nice system idle iowait irq softirq steal ...
spent = [int(a) - int(b) for a, b in zip(after.split()[1:9], before.split()[1:9])]
if len(spent) == 8 and sum(spent) > 0:
    print("taken by the host (steal) during the runs: %.1f%% of processor time" %
          (100.0 * spent[7] / sum(spent)))
if wake:
    print(wake)
PY
