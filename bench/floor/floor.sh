#!/usr/bin/env bash
# floor.sh [--sizes "N..."] [--runs R] BUILD_DIR WORKDIR
# Times kerna-export against the floor of any export, a bare fetch of the trial-balance
# procedure (floor_fetch), on corporation datas with journals of each size. The two run
# alternately R times per size after one untimed warm-up each; medians are compared because
# timings on shared machines swing. Datas are made once in WORKDIR/N and reused.
# Prints one line per size and last "ratio at N rows: X" for the largest size (target <= 1.2).
# KERNA_EXPORT and FLOOR_FETCH override the programs' paths under BUILD_DIR.
set -euo pipefail

die() {
    echo "floor.sh: $*" >&2
    exit 1
}

SIZES="10000 100000 1000000"
RUNS=5
while [[ ${1:-} == --* ]]; do
    case $1 in
    --sizes) SIZES=$2 ;;
    --runs) RUNS=$2 ;;
    *) die "unknown option $1" ;;
    esac
    shift 2
done
[[ $# -eq 2 ]] || die 'usage: floor.sh [--sizes "N..."] [--runs R] BUILD_DIR WORKDIR'
[[ $RUNS =~ ^[1-9][0-9]*$ ]] || die "--runs takes a positive number"
BUILD=$(realpath -- "$1")
WORK=$(realpath -m -- "$2")
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
EXPORT=${KERNA_EXPORT:-$BUILD/apps/kerna-export}
FETCH=${FLOOR_FETCH:-$BUILD/bench/floor/floor_fetch}
[[ -x $EXPORT ]] || die "no kerna-export at $EXPORT"
[[ -x $FETCH ]] || die "no floor_fetch at $FETCH"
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

# shellcheck source=bench/floor/timing.sh
source "$ROOT/bench/floor/timing.sh"

# The generated data is tax-exclusive like the demo data it grows from: procedure mode 1.
DATA=common/Belda/Zaimu/data/0001
# The installation's variables are set once per size, before any timing, so that the export is
# timed as one program start like the fetch and not with a shell of its own around it.
# shellcheck source=/dev/null
use_demo() { source "$1/demo.env"; }
run_export() { "$EXPORT" --data "$2/$DATA" --output "$1"; }
run_floor() { "$FETCH" "$1/$DATA/bdacc.fdb" 1; }

ratio=
for n in $SIZES; do
    demo=$(demo_dir "$n")
    use_demo "$demo"
    out=$WORK/export-$n.txt
    run_export "$out" "$demo" >/dev/null 2>&1 || die "kerna-export failed on $n rows"
    run_floor "$demo" >/dev/null || die "floor_fetch failed on $n rows"
    export_times="" floor_times=""
    for ((r = 0; r < RUNS; r++)); do
        export_times+="$(seconds run_export "$out" "$demo")"$'\n'
        floor_times+="$(seconds run_floor "$demo")"$'\n'
    done
    e=$(median <<<"${export_times%$'\n'}")
    f=$(median <<<"${floor_times%$'\n'}")
    ratio=$(awk -v e="$e" -v f="$f" 'BEGIN { printf "%.2f", e / f }')
    printf '%s rows: export %.3f s, floor %.3f s, ratio %s\n' "$n" "$e" "$f" "$ratio"
done
echo "ratio at $n rows: $ratio"
