#!/usr/bin/env bash
# package.sh: builds build/ (or $BUILD_DIR) for installing into /usr and makes the two Debian
# packages into dist/ (or $DIST_DIR) with CPack: kerna-rendo (the programs) and kerna-fileops
# (the file procedures' module for the database server). Lists each package's files and runs
# lintian on it; exits non-zero when lintian reports an error.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
DIST_DIR=${DIST_DIR:-$ROOT/dist}

# The programs learn their installed folders at build time, so the prefix is set here even
# for a build folder configured before.
BUILD_DIR=$BUILD_DIR bash "$ROOT/scripts/build.sh" -DCMAKE_INSTALL_PREFIX=/usr
staging=$BUILD_DIR/cpack
rm -rf "$staging"
(cd "$BUILD_DIR" && cpack -G DEB -B "$staging")
mkdir -p "$DIST_DIR"
rm -f "$DIST_DIR"/kerna-rendo_*.deb "$DIST_DIR"/kerna-fileops_*.deb
mv "$staging"/*.deb "$DIST_DIR/"

status=0
for deb in "$DIST_DIR"/kerna-rendo_*.deb "$DIST_DIR"/kerna-fileops_*.deb; do
    echo "== $(basename "$deb")"
    dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
    dpkg-deb --contents "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }'
    echo "-- lintian"
    lintian --fail-on error --info "$deb" || status=1
done
exit "$status"
