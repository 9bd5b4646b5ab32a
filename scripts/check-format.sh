#!/usr/bin/env bash
# Every tracked C++ source and header as .clang-format lays it out; lists the files that are not
# (`cmake --build build --target format` lays them out).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "check-format.sh: every source formatted"
