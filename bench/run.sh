#!/bin/bash
# Whole-program timings of the lister against the floor (bench/floor.c, the
# least work any four-column colour lister must do, read one entry after
# another), ls and, where installed, exa and lsd, on directories of 100,
# 2,500, 10,000 and 100,000 entries (bench/make_dirs.py), into a
# pseudo-terminal that draws nothing (bench/ptyrun.c) and into /dev/null,
# with a warm cache and, when run as root, a cold one (the page, dentry and
# inode caches dropped before every run). Prints one table: the median wall
# time, its ratio to the floor's in the same run, and the time per entry (and
# the fastest run with its ratio, steadier on a busy machine); /? and every
# program on an empty directory are the rows of 0 entries, and a warm row's
# time per entry is also given net of its program's time on the empty
# directory. At 2,500 entries `lumalst /X` runs beside `lumalst /4`. Then
# three shorter tables: directories where every name is long (each needs an
# alias) and where every name is a valid 8.3 name, into /dev/null; the
# 100-entry listing with the system and the user settings files present
# against the same without them; then the peak memory at the largest size,
# the host's steal and the load average at the start and the end.
#   bench/run.sh BUILD-DIR            (BENCH_SIZES="100 2500" to choose sizes)
# BENCH_ROUNDS sets the rounds (20), BENCH_OUTPUTS the outputs ("pty null";
# "pipe" feeds the output through a pipe), BENCH_PEERS_LARGEST the largest
# size at which exa and lsd are timed (10000). With BENCH_BEFORE=OTHER-BUILD-DIR
# the lister of that build is timed in the same runs too, as "before", so
# that a change is measured against the floor and its predecessor at once.
# The settings files are the bench's own: LUMALST_SYSTEM_CONF and
# XDG_CONFIG_HOME name them, so /etc and the user's own are never read.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
sizes=${BENCH_SIZES:-100 2500 10000 100000}
outputs=${BENCH_OUTPUTS:-pty null}
data=${LUMA_BENCH_DATA:-$build/bench-data}
work=$build/bench-run
mkdir -p "$data" "$work"
# The directories where every name is long or every name is 8.3 at each size,
# and the 100 entries the settings files are timed on.
directories=(100)
for n in $sizes; do directories+=("$n" "long:$n" "dos:$n"); done
python3 "$here/make_dirs.py" "$data" "${directories[@]}"
cc -O2 -o "$work/floor" "$here/floor.c"
cc -O2 -o "$work/ptyrun" "$here/ptyrun.c" -lutil
cc -O2 -o "$work/wake_probe" "$here/wake_probe.c" -lpthread
cc -O2 -o "$work/replay" "$here/replay.c"
# The lister as a user would time it: no pausing, no review mode, no clearing.
cp "$build/bin/lumalst" "$work/lumalst"
"$build/tools/set_settings" "$work/lumalst" pauseEachScreen=1 reviewMode=1 clearScreen=1
before_lister=()
if [ -n "${BENCH_BEFORE:-}" ]; then
    cp "$BENCH_BEFORE/bin/lumalst" "$work/lumalst-before"
    "$build/tools/set_settings" "$work/lumalst-before" pauseEachScreen=1 reviewMode=1 clearScreen=1
    before_lister=(yes)
fi
# Other listers, each as its user sees it, colours forced as for ls. exa
# lays out a grid into a pipe only when asked (its width from COLUMNS, as ls
# -C's); lsd has no grid but on a terminal and writes one name a line into
# /dev/null and pipes.
peers=()
command -v exa >/dev/null && peers+=("exa:exa --grid --color=always")
command -v lsd >/dev/null && peers+=("lsd:lsd --color=always")
# Timed up to this size: at 100,000 entries one run of either took 5 to 15
# s here, and their rounds would add some 30 minutes as root (warm and cold
# runs); their peak memory is still taken at the largest size.
peers_largest=${BENCH_PEERS_LARGEST:-10000}
export COLUMNS=80
# No settings file of the person running the bench weighs on its rows: the
# user's settings folder is an empty one of the bench's own (the runs with
# the settings files name another).
export XDG_CONFIG_HOME=$work/config
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME/lumalister"
rm -f "$work"/time-*.json.* "$work/facts"
cd "$data"
fact() { printf '%s=%s\n' "$1" "$2" >>"$work/facts"; }
# What a virtual machine's host took of its processors meanwhile (steal):
# the figures of a run with much of it are not those of a quiet machine.
processor_times() { head -n 1 /proc/stat 2>/dev/null || true; }
load_average() { cut -d ' ' -f 1-3 /proc/loadavg 2>/dev/null || true; }
fact load_start "$(load_average)"
before=$(processor_times)

cold=no
if [ "$(id -u)" = 0 ] && [ -w /proc/sys/vm/drop_caches ]; then cold=yes; fi
drop="sh -c 'sync; echo 3 > /proc/sys/vm/drop_caches'"

# time_round NAME-OF-RUN.ROUND OUTPUT WARMUPS RUNS PREPARE-COMMAND HYPERFINE-ARGUMENT...
# One round: RUNS runs of each command, one command after another.
time_round() {
    local name=$1 output=$2 warmups=$3 runs=$4 prepare=$5
    shift 5
    local arguments=()
    [ -n "$prepare" ] && arguments+=(--prepare "$prepare")
    [ "$output" = pipe ] && arguments+=(--output=pipe)
    hyperfine --style none -N -i -w "$warmups" -m "$runs" -M "$runs" "${arguments[@]}" \
        --export-json "$work/time-$name" "$@" >/dev/null 2>"$work/hyperfine.log" ||
        { cat "$work/hyperfine.log" >&2; return 1; }
}
# time_run NAME-OF-RUN OUTPUT WARMUPS RUNS PREPARE-COMMAND HYPERFINE-ARGUMENT...
# (floor first). The runs are taken in BENCH_ROUNDS rounds of every command
# in turn, so that a shared machine's load, which drifts over seconds, weighs
# on the floor and the programs alike; the table merges the rounds.
rounds=${BENCH_ROUNDS:-20}
time_run() {
    local name=$1 output=$2 warmups=$3 runs=$4 prepare=$5
    shift 5
    local each=$(((runs + rounds - 1) / rounds)) round
    for ((round = 1; round <= rounds; round++)); do
        time_round "$name.json.$round" "$output" "$warmups" "$each" "$prepare" "$@"
        warmups=$((warmups < 1 ? 0 : 1))
    done
}
# How a command is run for an output: on the pseudo-terminal through ptyrun.
runner() { if [ "$1" = pty ]; then echo "$work/ptyrun"; fi; }
# runs_for N: the warm and the cold runs of each command at N entries.
runs_for() {
    case $1 in
    100) warm_runs=200 cold_runs=8 ;;
    2500) warm_runs=200 cold_runs=6 ;;
    10000) warm_runs=15 cold_runs=5 ;;
    *) warm_runs=6 cold_runs=3 ;;
    esac
}

# The empty directory, for every program and each output: what a run costs
# before its first entry, taken off in the table's "net us/entry". First,
# while the caches are as the other warm runs find them and before any cold
# run has emptied them.
for output in $outputs; do
    run=$(runner "$output")
    commands=(
        -n floor "$run $work/floor empty"
        -n "lumalst /?" "$run $work/lumalst /?"
        -n "lumalst empty" "$run $work/lumalst empty /4"
        -n "ls -C empty" "$run ls -C --color=always empty"
        -n "ls -l empty" "$run ls -l --color=always empty"
    )
    for peer in "${peers[@]}"; do commands+=(-n "${peer%%:*} empty" "$run ${peer#*:} empty"); done
    [ -n "${before_lister:-}" ] && commands+=(
        -n "before /?" "$run $work/lumalst-before /?"
        -n "before empty" "$run $work/lumalst-before empty /4")
    time_run "0-$output-warm" "$output" 5 200 "" "${commands[@]}"
done

for n in $sizes; do
    runs_for "$n"
    for output in $outputs; do
        run=$(runner "$output")
        commands=(
            -n floor "$run $work/floor d$n"
            -n lumalst "$run $work/lumalst d$n /4"
        )
        # The long-name view costs what it adds over the four columns; on
        # the terminal, the bytes of both listings written again by a
        # program that does nothing else tell what the terminal's share is.
        if [ "$n" = 2500 ]; then
            commands+=(-n "lumalst /X" "$run $work/lumalst d$n /X")
            if [ "$output" = pty ]; then
                for view in X 4; do
                    PTYRUN_ECHO=1 "$work/ptyrun" "$work/lumalst" "d$n" "/$view" >"$work/bytes-$view"
                    commands+=(-n "bytes of /$view" "$run $work/replay $work/bytes-$view")
                done
            fi
        fi
        commands+=(
            -n "ls -C" "$run ls -C --color=always d$n"
            -n "ls -l" "$run ls -l --color=always d$n"
        )
        if [ "$n" -le "$peers_largest" ]; then
            for peer in "${peers[@]}"; do commands+=(-n "${peer%%:*}" "$run ${peer#*:} d$n"); done
        fi
        [ -n "${before_lister:-}" ] && commands+=(-n before "$run $work/lumalst-before d$n /4")
        time_run "$n-$output-warm" "$output" 3 "$warm_runs" "" "${commands[@]}"
        if [ $cold = yes ]; then
            time_run "$n-$output-cold" "$output" 0 "$cold_runs" "$drop" "${commands[@]}"
        fi
    done
done

# Every name long (as on most Linux systems: each needs an alias, all of one
# stem) and every name a valid 8.3 name, into /dev/null, warm.
for n in $sizes; do
    runs_for "$n"
    for kind in long dos; do
        commands=(
            -n floor "$work/floor $kind$n"
            -n lumalst "$work/lumalst $kind$n /4"
            -n "ls -C" "ls -C --color=always $kind$n"
        )
        [ -n "${before_lister:-}" ] && commands+=(-n before "$work/lumalst-before $kind$n /4")
        time_run "$n-null-warm-$kind" null 3 "$warm_runs" "" "${commands[@]}"
    done
done

# The settings files: ten lines each, every one a setting `lumaset --show`
# prints, with the value the timed lister holds already, so that the listing
# is the same and only reading them costs.
settings=$work/settings
mkdir -p "$settings"
shown=$("$build/bin/lumaset" --show "$work/lumalst")
pick() { # NAME... -> those lines of the lister's settings
    local name
    for name in "$@"; do grep -m 1 -E "^${name//./\\.}=" <<<"$shown" || true; done
}
pick defaultColor boxBorderColor fileLengthColor normalTextColor directoryColor timeColor \
    dateColor attributeColor extension.1 extension.2 >"$settings/system.conf"
pick reviewMode pauseEachScreen clearScreen showTotals showHidden directoriesFirst \
    megabyteSizes showVolumeLabel twoColumnsForDateSort defaultSort >"$settings/user.conf"
for file in system user; do
    lines=$(wc -l <"$settings/$file.conf")
    [ "$lines" = 10 ] || echo "bench: the $file settings file has $lines lines, not 10" >&2
done
# Both files lie in folders of the bench's own: the runs without them name
# files that do not exist (the same two failed opens as on a machine without
# settings files), the runs with them name the two files.
with_files=$work/config-with-files
mkdir -p "$with_files/lumalister"
cp "$settings/user.conf" "$with_files/lumalister/lumalst.conf"
cp "$settings/system.conf" "$with_files/system.conf"
export LUMALST_SYSTEM_CONF=$work/config/system.conf
# Once before the timing: the files must change nothing of the listing and
# draw no complaint, or the row would time something else.
"$work/lumalst" d100 /4 >"$settings/without.out" 2>/dev/null || true
XDG_CONFIG_HOME=$with_files LUMALST_SYSTEM_CONF=$with_files/system.conf \
    "$work/lumalst" d100 /4 >"$settings/with.out" 2>"$settings/with.err" || true
if [ -s "$settings/with.err" ]; then
    echo "bench: with the settings files the lister said:" >&2
    cat "$settings/with.err" >&2
fi
# (The free space may move between the two runs on a shared machine.)
unchanged() { grep -v 'Bytes Free' "$1" || true; }
cmp -s <(unchanged "$settings/without.out") <(unchanged "$settings/with.out") ||
    fact settings_listing "differs with the files"
# Each round times the floor and the lister without the files, then with
# them, each its own hyperfine run (a file put in place before every run
# would time the copying's after-effects too), which goes first taking
# turns. 400 runs of each, twice the other 100-entry rows: the difference
# looked for is a few percent.
settings_each=$(((400 + rounds - 1) / rounds))
for output in $outputs; do
    run=$(runner "$output")
    warmups=3
    for ((round = 1; round <= rounds; round++)); do
        for half in $((round % 2 + 1)) $((2 - round % 2)); do
            if [ "$half" = 1 ]; then
                time_round "100-$output-warm-settings.json.$round-1" "$output" "$warmups" \
                    "$settings_each" "" -n floor "$run $work/floor d100" \
                    -n lumalst "$run $work/lumalst d100 /4"
            else
                XDG_CONFIG_HOME=$with_files LUMALST_SYSTEM_CONF=$with_files/system.conf time_round "100-$output-warm-settings.json.$round-2" \
                    "$output" "$warmups" "$settings_each" "" -n floor "$run $work/floor d100" \
                    -n "lumalst+files" "$run $work/lumalst d100 /4"
            fi
        done
        warmups=1
    done
done

largest=${sizes##* }
fact largest "$largest"
peak() { # NAME COMMAND... -> the fact peak:NAME, the maximum resident set in KiB
    local name=$1
    shift
    /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || true
    fact "peak:$name" "$(cat "$work/peak")"
}
peak floor "$work/floor" "d$largest"
peak lumalst "$work/lumalst" "d$largest" /4
peak "ls -C" ls -C --color=always "d$largest"
peak "ls -l" ls -l --color=always "d$largest"
for peer in "${peers[@]}"; do
    # shellcheck disable=SC2086 # the peer's command and its options
    peak "${peer%%:*}" ${peer#*:} "d$largest"
done
peak "long:floor" "$work/floor" "long$largest"
peak "long:lumalst" "$work/lumalst" "long$largest" /4
peak "long:ls -C" ls -C --color=always "long$largest"

after=$(processor_times)
fact load_end "$(load_average)"
# How slowly this machine starts a thread just now (its idle processors
# woken): the parallel status reads' gain shrinks as this grows.
wake=$("$work/wake_probe" 100 || true)

python3 - "$work" "$before" "$after" "$wake" <<'PY'
import glob, json, os, statistics, sys
work, before, after, wake = sys.argv[1:5]
facts = {}
for line in open(os.path.join(work, "facts")):
    key, _, value = line.rstrip("\n").partition("=")
    facts[key] = value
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
# A run's name: ENTRIES-OUTPUT-CACHE, and -KIND for the shorter tables.
runs = {}
for path in glob.glob(os.path.join(work, "time-*.json.*")):
    name = os.path.basename(path)[5:].rsplit(".json.", 1)[0]
    n, output, cache, *kind = name.split("-")
    runs[name] = (int(n), output, cache, kind[0] if kind else "")
OUTPUTS = ["pty", "null", "pipe"]
def key(name):
    n, output, cache, _ = runs[name]
    return (n, OUTPUTS.index(output), cache != "warm")
medians = {name: {r["command"]: r["median"] for r in merged(name)} for name in runs}
fastest = {name: {r["command"]: r["min"] for r in merged(name)} for name in runs}
# What each program takes on the empty directory (warm), by output: a run's
# start and end, which weigh more in a small listing than in a large one.
empty = {}
for name, (n, output, cache, kind) in runs.items():
    if n == 0:
        for command, median in medians[name].items():
            empty[(output, command.replace(" empty", ""))] = median
HEADER = "%8s  %-4s  %-4s  %-14s %10s %8s %10s %10s %8s %8s" % (
    "entries", "out", "cache", "program", "median ms", "x floor", "us/entry", "net", "min ms",
    "x floor")
def table(kind):
    print(HEADER)
    for name in sorted((name for name in runs if runs[name][3] == kind), key=key):
        n, output, cache, _ = runs[name]
        results = merged(name)
        floor, floor_min = results[0]["median"], results[0]["min"]
        for r in results:
            per_entry = net = "%10s" % "-"
            start = empty.get((output, r["command"]))
            if n:
                per_entry = "%10.3f" % (r["median"] * 1e6 / n)
                if cache == "warm" and start is not None:
                    net = "%10.3f" % ((r["median"] - start) * 1e6 / n)
            failed = "  (failed)" if any(code != 0 for code in r["exit_codes"]) else ""
            print("%8s  %-4s  %-4s  %-14s %10.2f %8.2f %s %s %8.2f %8.2f%s" %
                  (n, output, cache, r["command"], r["median"] * 1000, r["median"] / floor,
                   per_entry, net, r["min"] * 1000, r["min"] / floor_min, failed))
def ratios(kind, numerator, denominator):
    """NUMERATOR's median over DENOMINATOR's in each run of that kind, and
    the same of their fastest runs, as "OUTPUT CACHE R (fastest R)"."""
    found = []
    for name in sorted((name for name in runs if runs[name][3] == kind), key=key):
        n, output, cache, _ = runs[name]
        times, least = medians[name], fastest[name]
        if numerator in times and denominator in times:
            found.append((n, "%s %s %.2f (fastest %.2f)" % (
                output, cache, times[numerator] / times[denominator],
                least[numerator] / least[denominator])))
    return found
table("")
view = [text for n, text in ratios("", "lumalst /X", "lumalst") if n == 2500]
if view:
    print("lumalst /X against lumalst /4 at 2500 entries (medians of the same runs): " +
          ", ".join(view))
    replayed = [(name, medians[name]) for name, (n, output, cache, kind) in runs.items()
                if n == 2500 and output == "pty" and cache == "warm" and kind == ""]
    for name, times in replayed:
        if "bytes of /X" in times and "bytes of /4" in times:
            sizes = [os.path.getsize(os.path.join(work, "bytes-" + v)) for v in ("X", "4")]
            print("The same bytes written again into the pty (%d bytes of /X, %d of /4): "
                  "%.2f ms more for /X; the lister's /X takes %.2f ms more than its /4" %
                  (sizes[0], sizes[1], (times["bytes of /X"] - times["bytes of /4"]) * 1000,
                   (times["lumalst /X"] - times["lumalst"]) * 1000))
if any(kind in ("long", "dos") for *_, kind in runs.values()):
    print()
    print("Every name long (entry_000001.dat: each needs an alias), into /dev/null:")
    table("long")
    print("Every name a valid 8.3 name (F000001.DAT: no alias), into /dev/null:")
    table("dos")
    long_floor = {n: medians[name]["lumalst"] / medians[name]["floor"]
                  for name, (n, _, _, kind) in runs.items() if kind == "long"}
    dos_floor = {n: medians[name]["lumalst"] / medians[name]["floor"]
                 for name, (n, _, _, kind) in runs.items() if kind == "dos"}
    print("lumalst x floor, every name long / every name 8.3: " +
          ", ".join("%d entries %.2f / %.2f" % (n, long_floor[n], dos_floor[n])
                    for n in sorted(long_floor) if n in dos_floor))
if any(kind == "settings" for *_, kind in runs.values()):
    print()
    print("Settings files present, ten lines each (the user's named by XDG_CONFIG_HOME, the "
          "system file by LUMALST_SYSTEM_CONF), 100 entries:")
    table("settings")
    print("settings files present against none (medians of the same runs): " +
          ", ".join(text for _, text in ratios("settings", "lumalst+files", "lumalst")) +
          ("  (the listing %s)" % facts["settings_listing"] if "settings_listing" in facts
           else ""))
print()
peaks = [(key[5:], value) for key, value in facts.items() if key.startswith("peak:")]
print("peak memory at %s entries (KiB, /usr/bin/time): %s" %
      (facts["largest"], ", ".join("%s %s" % item for item in peaks if ":" not in item[0])))
print("peak memory at %s entries, every name long (KiB): %s" %
      (facts["largest"],
       ", ".join("%s %s" % (name[5:], value) for name, value in peaks if name.startswith("long:"))))
# /proc/stat's first line: cpu user nice system idle iowait irq softirq steal ...
spent = [int(a) - int(b) for a, b in zip(after.split()[1:9], before.split()[1:9])]
if len(spent) == 8 and sum(spent) > 0:
    print("taken by the host (steal) during the runs: %.1f%% of processor time" %
          (100.0 * spent[7] / sum(spent)))
print("load average (1, 5, 15 minutes) at the start: %s; at the end: %s (%d processors)" %
      (facts.get("load_start", "?"), facts.get("load_end", "?"), len(os.sched_getaffinity(0))))
if wake:
    print(wake)
PY
