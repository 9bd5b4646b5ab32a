#!/usr/bin/env bash
# One command on a fresh Debian 12 machine: installs what is missing, builds, creates the demo
# installation in demo/ (or $DEMO_DIR) and starts the wizard on it.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
DEMO_DIR=${DEMO_DIR:-$ROOT/demo}

bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/build.sh"
# The demo's databases are opened directly: an ordinary account needs the firebird group, which
# install-deps.sh gave it, possibly after this login session began.
WITH_GROUP=(bash "$ROOT/scripts/firebird-group.sh" run)
"${WITH_GROUP[@]}" "$ROOT/dbschema/make-demo" "$DEMO_DIR"

# shellcheck disable=SC1091
source "$DEMO_DIR/demo.env"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run-demo: no display; starting the wizard under xvfb-run (nothing will be visible)." >&2
    exec "${WITH_GROUP[@]}" xvfb-run -a "$BUILD_DIR/apps/kerna-rendo" "$@"
fi
exec "${WITH_GROUP[@]}" "$BUILD_DIR/apps/kerna-rendo" "$@"
