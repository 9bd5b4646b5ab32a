#!/usr/bin/env bash
# One command on a fresh Debian 12 machine: installs what is missing, builds, starts a local
# Firebird server for the client/server tests and runs every test twice: in build/ and in a
# build with AddressSanitizer and UBSan (build-asan/, or $ASAN_BUILD_DIR), where a memory
# fault, a leak or undefined behaviour fails the test. Each pass ends with CTest's summary;
# the exit code is non-zero when either pass failed. Extra arguments go to both ctest runs.
# It also builds the Debian packages into dist/ and, on CI, installs, tries and purges one.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
ASAN_BUILD_DIR=${ASAN_BUILD_DIR:-$ROOT/build-asan}

bash "$ROOT/scripts/install-deps.sh"
BUILD_DIR=$BUILD_DIR bash "$ROOT/scripts/build.sh"
failed=()
# The layout of .clang-format and the points of .clang-tidy (on build/'s compile commands).
echo "== format and tidy checks"
bash "$ROOT/scripts/check-format.sh" || failed+=("format")
bash "$ROOT/scripts/tidy.sh" "$BUILD_DIR" || failed+=("tidy")
# The sanitizer build is unoptimised: it compiles in a quarter of the time of an optimised one,
# the tests run as fast (the database engine does their work) and asserts stay on. Warnings
# are held to in build/; GCC's instrumentation warns falsely inside <regex> when optimising.
BUILD_DIR=$ASAN_BUILD_DIR bash "$ROOT/scripts/build.sh" -DKERNA_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=Debug -DKERNA_WERROR=OFF

# The server runs as the firebird account, which takes root; the tests open database files
# directly, which takes the firebird group (install-deps.sh gave it to an ordinary account).
AS_ROOT=()
[[ $(id -u) -eq 0 ]] || AS_ROOT=(sudo)
WITH_GROUP=(bash "$ROOT/scripts/firebird-group.sh" run)
"${AS_ROOT[@]}" bash "$ROOT/tests/support/fbserver.sh" start
trap '"${AS_ROOT[@]}" bash "$ROOT/tests/support/fbserver.sh" stop' EXIT

# The sanitizer options come from the CTest files of that build folder.
for dir in "$BUILD_DIR" "$ASAN_BUILD_DIR"; do
    echo "== ctest in $dir"
    (cd "$dir" && "${WITH_GROUP[@]}" ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@") ||
        failed+=("$dir")
done

# Exports killed at random moments leave the old or the complete new file, no temporary file,
# a data that is free or reported as left in use, and sound databases (the full run:
# scripts/kill-test.sh with 100 trials).
echo "== kill test"
KILL_TEST_ROWS=5000 "${WITH_GROUP[@]}" bash "$ROOT/scripts/kill-test.sh" 20 "$BUILD_DIR" ||
    failed+=("kill-test")

# kerna-rendo on a real X server (Xvfb and openbox), driven by xdotool into each state and ended
# by each means (SIGTERM, SIGINT, SIGHUP, the display lost, the title bar's close, Cancel): each
# trial ends in time with the closing steps done, a shared data stored back whole, and leaves
# the databases open to others (the full run: scripts/lifecycle-test.sh with 3 rounds).
echo "== lifecycle test"
"${WITH_GROUP[@]}" bash "$ROOT/scripts/lifecycle-test.sh" 1 "$BUILD_DIR" || failed+=("lifecycle-test")

# The parsers under libFuzzer for a short time each (clang build in build-fuzz/); a crash or a
# broken property fails and keeps its input.
echo "== fuzz targets"
bash "$ROOT/scripts/fuzz.sh" "${FUZZ_SECONDS:-15}" "${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}" ||
    failed+=("fuzz")

# What the README tells an ordinary account to do works for one, not only for root.
echo "== demo and export as an ordinary account"
bash "$ROOT/scripts/ordinary-user-check.sh" "$BUILD_DIR" || failed+=("ordinary-user-check")

# The Debian packages are built and checked by lintian every time; the program package is
# installed, tried as an ordinary account and purged only where the machine's packages may
# change: a throwaway machine (CI=true) or when asked (KERNA_PACKAGE_CHECK=yes).
echo "== Debian packages"
if BUILD_DIR=$BUILD_DIR bash "$ROOT/scripts/package.sh"; then
    if [[ ${CI:-} == true || ${KERNA_PACKAGE_CHECK:-} == yes ]]; then
        echo "== install, try and purge the program package"
        bash "$ROOT/scripts/package-check.sh" "$BUILD_DIR" "$ROOT/dist" || failed+=("package-check")
    fi
else
    failed+=("package")
fi

if ((${#failed[@]})); then
    echo "test.sh: tests failed in: ${failed[*]}" >&2
    exit 1
fi
