#!/usr/bin/env bash
# floor.sh [--sizes "N..."] [--runs R] BUILD_DIR WORKDIR
# Times kerna-export against two floors on corporation datas with journals of each size: the
# replay of its own database work (one export per size recorded with KERNA_SQL_LOG, repeated
# by bench/floor/replay on the bare client), and the bare fetch of the trial-balance procedure
# (floor_fetch). After one untimed warm-up each (the warm-up export makes the settings a first
# run writes, so the recorded run is one that any later export repeats), the three run
# alternately R times per size; medians are compared because timings on shared machines swing.
# Datas are made once in WORKDIR/N and reused.
# Prints one line per size and last "ratio to replay at N rows: A" for the largest size.
# KERNA_EXPORT, REPLAY and FLOOR_FETCH override the programs' paths under BUILD_DIR; the log is
# recorded by KERNA_EXPORT_LOGGING (default KERNA_EXPORT), so that an export built otherwise
# can be timed against the same floor.
set -euo pipefail

die() {
    echo "floor.sh: $*" >&2
    exit 1
}

RUNS=5
# shellcheck source=bench/floor/timing.sh
source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"
size_options "$@"
set -- "${ARGS[@]}"
[[ $# -eq 2 ]] || die 'usage: floor.sh [--sizes "N..."] [--runs R] BUILD_DIR WORKDIR'
BUILD=$(realpath -- "$1")
WORK=$(realpath -m -- "$2")
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
EXPORT=${KERNA_EXPORT:-$BUILD/apps/kerna-export}
FETCH=${FLOOR_FETCH:-$BUILD/bench/floor/floor_fetch}
REPLAY=${REPLAY:-$BUILD/bench/floor/replay}
RECORDER=${KERNA_EXPORT_LOGGING:-$EXPORT}
[[ -x $EXPORT ]] || die "no kerna-export at $EXPORT"
[[ -x $FETCH ]] || die "no floor_fetch at $FETCH"
[[ -x $REPLAY ]] || die "no replay at $REPLAY"
[[ -x $RECORDER ]] || die "no kerna-export at $RECORDER"
mkdir -p "$WORK"

# The installation of a data with N journal lines, made unless an earlier run left it complete.
demo_dir() {
    local n=$1 demo=$WORK/$1
    if [[ ! -f $demo/rows || $(<"$demo/rows") != "$n" ]]; then
        rm -f "$demo/rows"
        "$ROOT/dbschema/make-demo" --journal-rows "$n" "$demo" >&2 || die "make-demo failed for $n rows"
        echo "$n" >"$demo/rows"
    fi
    echo "$demo"
}


# The generated data is tax-exclusive like the demo data it grows from: procedure mode 1.
DATA=common/Belda/Zaimu/data/0001
# The installation's variables are set once per size, before any timing, so that the export is
# timed as one program start like the fetch and not with a shell of its own around it.
# shellcheck source=/dev/null
use_demo() { source "$1/demo.env"; }
run_export() { "$EXPORT" --data "$2/$DATA" --output "$1"; }
run_floor() { "$FETCH" "$1/$DATA/bdacc.fdb" 1; }
record_export() { KERNA_SQL_LOG=$3 "$RECORDER" --data "$2/$DATA" --output "$1"; }
run_replay() { "$REPLAY" "$1"; }

ratio=
for n in $SIZES; do
    demo=$(demo_dir "$n")
    use_demo "$demo"
    out=$WORK/export-$n.txt
    log=$WORK/sql-$n.log
    run_export "$out" "$demo" >/dev/null 2>&1 || die "kerna-export failed on $n rows"
    record_export "$out" "$demo" "$log" >/dev/null 2>&1 || die "recording failed on $n rows"
    run_replay "$log" >/dev/null || die "replay failed on $n rows"
    run_floor "$demo" >/dev/null || die "floor_fetch failed on $n rows"
    export_times="" replay_times="" floor_times=""
    for ((r = 0; r < RUNS; r++)); do
        export_times+="$(seconds run_export "$out" "$demo")"$'\n'
        replay_times+="$(seconds run_replay "$log")"$'\n'
        floor_times+="$(seconds run_floor "$demo")"$'\n'
    done
    e=$(median <<<"${export_times%$'\n'}")
    y=$(median <<<"${replay_times%$'\n'}")
    f=$(median <<<"${floor_times%$'\n'}")
    ratio=$(awk -v e="$e" -v y="$y" 'BEGIN { printf "%.3f", e / y }')
    awk -v n="$n" -v e="$e" -v y="$y" -v f="$f" 'BEGIN {
        printf "%s rows: export %.3f s, replay %.3f s, fetch %.3f s, ratio to replay %.3f, ratio to fetch %.2f, own cost %.0f ms\n",
            n, e, y, f, e / y, e / f, (e - y) * 1000 }'
done
echo "ratio to replay at $n rows: $ratio"
