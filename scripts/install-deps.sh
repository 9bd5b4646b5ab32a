#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds, tests and runs with. Idempotent.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config clang-format clang-tidy ccache
    clang libclang-rt-14-dev
    qt6-base-dev libgl-dev qt6-translations-l10n
    firebird3.0-server-core firebird3.0-server firebird3.0-utils firebird-dev libfbclient2
    libboost-dev
    libsimpleini-dev libpugixml-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    fonts-noto-cjk xvfb x11-apps x11-utils openbox xdotool imagemagick poppler-utils
    procps iproute2 util-linux strace
    dpkg-dev lintian desktop-file-utils man-db
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    SUDO=""
    [[ $(id -u) -ne 0 ]] && SUDO="sudo"
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# An ordinary account opens the demo's database files directly only as a member of the firebird
# group (the lock folder of the embedded engine is theirs); root needs nothing.
bash "$(dirname "${BASH_SOURCE[0]}")/firebird-group.sh" join
