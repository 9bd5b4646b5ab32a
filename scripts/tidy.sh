#!/usr/bin/env bash
# clang-tidy with the checks of .clang-tidy over the production sources, with the compile
# commands of a build folder (default build/), in parallel. Exits non-zero on any finding.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${1:-$ROOT/build}
JOBS=${TIDY_JOBS:-$(nproc)}
cd "$ROOT"
# The tracked C++ sources of the programs; tests, benchmarks and fuzz targets are not held to it.
mapfile -t sources < <(git ls-files '*.cpp' | grep -vE '^(tests|bench|fuzz)/')
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\n' "${sources[@]}" |
    xargs -P"$JOBS" -n4 clang-tidy -p "$BUILD_DIR" --quiet >"$log" 2>/dev/null || status=$?
if ((status != 0)) || grep -q ': \(warning\|error\):' "$log"; then
    # A header's finding is reported once for each source that includes it.
    grep -E ': (warning|error):' "$log" | sort -u >&2 || true
    echo "tidy.sh: clang-tidy found the points above" >&2
    exit 1
fi
echo "tidy.sh: ${#sources[@]} sources, no finding"
