#!/usr/bin/env bash
# floor-all.sh [--datas N] [--rows N] [--runs R] BUILD_DIR WORKDIR
# Times kerna-export --all over a catalogue of N datas (default 20) of N journal lines each
# (default 10,000) against the sum of the bare trial-balance fetches of those datas (floor_fetch,
# one process per data, as floor.sh times one). The catalogue is made once in WORKDIR: the data
# of make-demo --journal-rows, copied into the areas 2 to N and registered there. Each timing
# runs R times (default 5) after one untimed warm-up, alternately; medians are compared. For
# context the same datas are also exported one kerna-export run each.
# Prints the medians and last "ratio over N datas: X" (target <= 1.1).
# KERNA_EXPORT and FLOOR_FETCH override the programs' paths under BUILD_DIR.
set -euo pipefail

die() {
    echo "floor-all.sh: $*" >&2
    exit 1
}

DATAS=20
ROWS=10000
RUNS=5
while [[ ${1:-} == --* ]]; do
    case $1 in
    --datas) DATAS=$2 ;;
    --rows) ROWS=$2 ;;
    --runs) RUNS=$2 ;;
    *) die "unknown option $1" ;;
    esac
    shift 2
done
[[ $# -eq 2 ]] || die 'usage: floor-all.sh [--datas N] [--rows N] [--runs R] BUILD_DIR WORKDIR'
[[ $RUNS =~ ^[1-9][0-9]*$ ]] || die "--runs takes a positive number"
[[ $DATAS =~ ^[1-9][0-9]?$ && $DATAS -le 99 ]] || die "--datas takes a number from 1 to 99"
[[ $ROWS =~ ^[1-9][0-9]*$ ]] || die "--rows takes a positive number"
BUILD=$(realpath -- "$1")
WORK=$(realpath -m -- "$2")
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
EXPORT=${KERNA_EXPORT:-$BUILD/apps/kerna-export}
FETCH=${FLOOR_FETCH:-$BUILD/bench/floor/floor_fetch}
[[ -x $EXPORT ]] || die "no kerna-export at $EXPORT"
[[ -x $FETCH ]] || die "no floor_fetch at $FETCH"
DEMO=$WORK/catalogue
SYSDIR=$DEMO/common/Belda/Zaimu/data
GROUPID=10000

# The catalogue's areas 2 to N take the facts of area 1 under their own name and code.
register_copies() {
    local script
    script=$(mktemp --suffix=.sql)
    cat >"$script" <<SQL
CONNECT '${SYSDIR//\'/\'\'}/bdaccdef.fdb';
SET BAIL ON;
UPDATE DATALIST D SET
    ENTTEXT = (SELECT ENTTEXT FROM DATALIST WHERE GROUPID = $GROUPID AND REC = 1) || ' ' || D.REC,
    DATACODE = LPAD(D.REC, 8, '0'),
    DATATYPE = (SELECT DATATYPE FROM DATALIST WHERE GROUPID = $GROUPID AND REC = 1),
    CODETYPE = (SELECT CODETYPE FROM DATALIST WHERE GROUPID = $GROUPID AND REC = 1),
    SHOUGOU = (SELECT SHOUGOU FROM DATALIST WHERE GROUPID = $GROUPID AND REC = 1),
    NENDO = (SELECT NENDO FROM DATALIST WHERE GROUPID = $GROUPID AND REC = 1),
    KISHU = (SELECT KISHU FROM DATALIST WHERE GROUPID = $GROUPID AND REC = 1),
    KIMATU = (SELECT KIMATU FROM DATALIST WHERE GROUPID = $GROUPID AND REC = 1),
    TANTOU = (SELECT TANTOU FROM DATALIST WHERE GROUPID = $GROUPID AND REC = 1),
    VER_MAJOR = (SELECT VER_MAJOR FROM DATALIST WHERE GROUPID = $GROUPID AND REC = 1),
    VER_MINOR1 = (SELECT VER_MINOR1 FROM DATALIST WHERE GROUPID = $GROUPID AND REC = 1),
    VER_MINOR2 = (SELECT VER_MINOR2 FROM DATALIST WHERE GROUPID = $GROUPID AND REC = 1),
    VER_TEXT = (SELECT VER_TEXT FROM DATALIST WHERE GROUPID = $GROUPID AND REC = 1),
    UPDATE_LOCK = (SELECT UPDATE_LOCK FROM DATALIST WHERE GROUPID = $GROUPID AND REC = 1)
WHERE GROUPID = $GROUPID AND REC BETWEEN 2 AND $DATAS;
COMMIT;
SQL
    isql-fb -q -b -ch UTF8 -user BELDA -i "$script" >&2 || die "cannot register the copies"
    rm -f "$script"
}

# The catalogue, made unless an earlier run left it complete for these sizes.
make_catalogue() {
    local mark="$DATAS datas of $ROWS rows" rec
    [[ -f $DEMO/made && $(<"$DEMO/made") == "$mark" ]] && return 0
    rm -f "$DEMO/made"
    "$ROOT/dbschema/make-demo" --journal-rows "$ROWS" "$DEMO" >&2 || die "make-demo failed"
    for ((rec = 2; rec <= DATAS; rec++)); do
        local folder
        folder=$(printf '%s/%04d' "$SYSDIR" "$rec")
        rm -rf "$folder"
        cp -r "$SYSDIR/0001" "$folder"
    done
    register_copies
    echo "$mark" >"$DEMO/made"
}

# shellcheck source=bench/floor/timing.sh
source "$ROOT/bench/floor/timing.sh"

# shellcheck source=/dev/null
run_all() { (source "$DEMO/demo.env" && "$EXPORT" --all --output-dir "$WORK/all"); }
run_floors() {
    local rec
    for ((rec = 1; rec <= DATAS; rec++)); do
        "$FETCH" "$(printf '%s/%04d' "$SYSDIR" "$rec")/bdacc.fdb" 1 || return 1
    done
}
run_singles() {
    local rec
    # shellcheck source=/dev/null
    source "$DEMO/demo.env"
    for ((rec = 1; rec <= DATAS; rec++)); do
        "$EXPORT" --data "$(printf '%s/%04d' "$SYSDIR" "$rec")" --output "$WORK/single.xml" || return 1
    done
}

mkdir -p "$WORK"
make_catalogue
written=$(run_all 2>/dev/null | tail -n 1) || die "kerna-export --all failed: $written"
[[ $written == "$DATAS data: $DATAS written, "* ]] || die "not every data was written: $written"
run_floors >/dev/null || die "floor_fetch failed"
all_times="" floor_times="" single_times=""
for ((r = 0; r < RUNS; r++)); do
    all_times+="$(seconds run_all)"$'\n'
    floor_times+="$(seconds run_floors)"$'\n'
    single_times+="$(seconds run_singles)"$'\n'
done
a=$(median <<<"${all_times%$'\n'}")
f=$(median <<<"${floor_times%$'\n'}")
s=$(median <<<"${single_times%$'\n'}")
ratio=$(awk -v a="$a" -v f="$f" 'BEGIN { printf "%.2f", a / f }')
printf '%s datas of %s rows: --all %.3f s, sum of floors %.3f s, %s single runs %.3f s\n' \
    "$DATAS" "$ROWS" "$a" "$f" "$DATAS" "$s"
printf 'per data: --all %.4f s, floor %.4f s, single run %.4f s\n' \
    "$(awk -v v="$a" -v n="$DATAS" 'BEGIN { print v / n }')" \
    "$(awk -v v="$f" -v n="$DATAS" 'BEGIN { print v / n }')" \
    "$(awk -v v="$s" -v n="$DATAS" 'BEGIN { print v / n }')"
echo "ratio over $DATAS datas: $ratio"
