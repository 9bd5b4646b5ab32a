#!/usr/bin/env bash
# pair.sh [--sizes "N..."] [--runs R] BEFORE AFTER WORKDIR
# Times two kerna-export programs (before and after one change) alternately on the datas of
# floor.sh (WORKDIR/N, made there by floor.sh), R times per size after one untimed warm-up
# each, and prints per size "N rows: before X s, after Y s, saved D ms" from the medians.
set -euo pipefail

die() {
    echo "pair.sh: $*" >&2
    exit 1
}

RUNS=7
# shellcheck source=bench/floor/timing.sh
source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"
size_options "$@"
set -- "${ARGS[@]}"
[[ $# -eq 3 ]] || die 'usage: pair.sh [--sizes "N..."] [--runs R] BEFORE AFTER WORKDIR'
BEFORE=$(realpath -- "$1")
AFTER=$(realpath -- "$2")
WORK=$(realpath -- "$3")
[[ -x $BEFORE && -x $AFTER ]] || die "both programs must be executable"

DATA=common/Belda/Zaimu/data/0001
# shellcheck source=/dev/null
use_demo() { source "$1/demo.env"; }
run() { "$1" --data "$3/$DATA" --output "$2"; }

for n in $SIZES; do
    demo=$WORK/$n
    [[ -f $demo/rows && $(<"$demo/rows") == "$n" ]] || die "no data of $n rows in $WORK (floor.sh makes it)"
    use_demo "$demo"
    out=$WORK/pair-$n.txt
    run "$BEFORE" "$out" "$demo" >/dev/null 2>&1 || die "$BEFORE failed on $n rows"
    run "$AFTER" "$out" "$demo" >/dev/null 2>&1 || die "$AFTER failed on $n rows"
    before_times="" after_times=""
    for ((r = 0; r < RUNS; r++)); do
        before_times+="$(seconds run "$BEFORE" "$out" "$demo")"$'\n'
        after_times+="$(seconds run "$AFTER" "$out" "$demo")"$'\n'
    done
    b=$(median <<<"${before_times%$'\n'}")
    a=$(median <<<"${after_times%$'\n'}")
    awk -v n="$n" -v b="$b" -v a="$a" \
        'BEGIN { printf "%s rows: before %.3f s, after %.3f s, saved %.0f ms\n", n, b, a, (b - a) * 1000 }'
done
