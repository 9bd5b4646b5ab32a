#!/usr/bin/env bash
# One command on a fresh Debian 12 machine: installs what is missing, builds, starts a local
# Firebird server for the client/server tests and runs every test. Ends with CTest's summary.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/build.sh"

bash "$ROOT/tests/support/fbserver.sh" start
trap 'bash "$ROOT/tests/support/fbserver.sh" stop' EXIT

cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@"
