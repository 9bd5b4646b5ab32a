#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (KERNA_FUZZ=ON, in build-fuzz/ or the folder
# given) and runs each for SECONDS (default 60) from the seeds in fuzz/corpus/TARGET/. Prints
# executions and coverage per target; a crash or a broken property fails the run, and the
# input that caused it is kept (its path is printed with the command that replays it).
#   bash scripts/fuzz.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDS_EACH=${1:-60}
BUILD_DIR=$(realpath -m "${2:-$ROOT/build-fuzz}")
WERROR=OFF
[[ "${CI:-}" == "true" ]] && WERROR=ON

LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DKERNA_FUZZ=ON -DKERNA_WERROR=$WERROR "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD_DIR" --target kerna_fuzz -j"$(nproc)"

# The targets that write files do so in a scratch folder; a memory file system keeps the many
# small writes (each one synced) from costing disk time.
SCRATCH_BASE=/tmp
[[ -d /dev/shm && -w /dev/shm ]] && SCRATCH_BASE=/dev/shm
SCRATCH=$(mktemp -d "$SCRATCH_BASE/kerna-fuzz.XXXXXX")
trap 'rm -rf -- "$SCRATCH"' EXIT

OUT=$BUILD_DIR/fuzz/runs
failed=()
summary=()
while read -r target; do
    [[ -n $target ]] || continue
    corpus=$OUT/$target/corpus
    crashes=$OUT/$target/crashes
    log=$OUT/$target/last.log
    mkdir -p "$corpus" "$crashes"
    seeds=()
    [[ -d $ROOT/fuzz/corpus/$target ]] && seeds=("$ROOT/fuzz/corpus/$target")
    echo "== $target: ${SECONDS_EACH} s"
    status=0
    TMPDIR=$SCRATCH UBSAN_OPTIONS=print_stacktrace=1 \
        "$BUILD_DIR/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" \
        "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    corp=$(sed -n 's/.* corp: \([^ ]*\).*/\1/p' <<<"$last")
    if ((status == 0)); then
        result=ok
    else
        result=FAILED
        failed+=("$target")
        tail -n 40 "$log"
        input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
        echo "$target failed; log: $log"
        [[ -n $input ]] && echo "input kept: $input (replay: $BUILD_DIR/fuzz/$target $input)"
    fi
    summary+=("$(printf '%-26s %-7s execs %-10s cov %-6s ft %-7s corpus %s' \
        "$target" "$result" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}")")
done <"$BUILD_DIR/fuzz/targets.txt"

echo "== fuzz summary (${SECONDS_EACH} s each)"
printf '%s\n' "${summary[@]}"
if ((${#failed[@]})); then
    echo "fuzz.sh: failed: ${failed[*]}" >&2
    exit 1
fi
