#!/usr/bin/env bash
# package-check.sh [BUILD_DIR [DIST_DIR]]
# Tries the program package of dist/ on this machine: installs it with apt, lets an ordinary
# account make the demo and export REC 1 with the installed programs (the same bytes as
# BUILD_DIR's kerna-export), checks the manual page and the desktop entry, starts the installed
# kerna-rendo on a virtual display up to its logon dialog, then purges the package and checks
# that none of its files remain. It changes the machine's packages: scripts/test.sh runs it on a
# throwaway machine (CI=true) or when asked (KERNA_PACKAGE_CHECK=yes). Needs root or sudo.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
LOGON_TITLE=ログイン
WINDOW_TIMEOUT=30

fail() {
    echo "package-check: $*" >&2
    exit 1
}

AS_ROOT=()
[[ $(id -u) -eq 0 ]] || AS_ROOT=(sudo)

# The id of a viewable window titled exactly $1, once there is one.
wait_window() {
    local title=$1 id tries=$((WINDOW_TIMEOUT * 5))
    while ((tries-- > 0)); do
        for id in $(xwininfo -root -tree 2>/dev/null |
            awk -v t="\"$title\":" 'index($0, t) { print $1 }'); do
            xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
        done
        sleep 0.2
    done
    return 1
}

# Runs on the virtual display: the installed wizard on a demo of its own, up to its logon.
logon_shows() {
    local work=$1 pid
    # shellcheck disable=SC1091
    source "$work/demo/demo.env"
    /usr/bin/kerna-rendo >"$work/kerna-rendo.log" 2>&1 &
    pid=$!
    local shown=0
    wait_window "$LOGON_TITLE" || shown=$?
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [[ $shown -eq 0 ]] ||
        fail "the installed kerna-rendo showed no \"$LOGON_TITLE\": $(tail -n 20 "$work/kerna-rendo.log")"
    echo "package-check: the installed kerna-rendo showed its logon dialog"
}

if [[ ${1:-} == --logon ]]; then
    logon_shows "$2"
    exit 0
fi

BUILD_DIR=$(realpath -- "${1:-$ROOT/build}")
DIST_DIR=$(realpath -- "${2:-$ROOT/dist}")
debs=("$DIST_DIR"/kerna-rendo_*.deb)
[[ -f ${debs[0]} ]] || fail "no kerna-rendo package in $DIST_DIR; run scripts/package.sh first"
((${#debs[@]} == 1)) || fail "more than one kerna-rendo package in $DIST_DIR"
deb=${debs[0]}
dpkg-query -W -f='${Status}' kerna-rendo 2>/dev/null | grep -q "install ok installed" &&
    fail "kerna-rendo is installed already; purge it first"

work=$(mktemp -d)
trap '"${AS_ROOT[@]}" apt-get purge -y -qq kerna-rendo >/dev/null 2>&1 || true; rm -rf -- "$work"' EXIT
# The package's files, to look for after the purge (its folders that other packages share stay).
dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' | grep -v '/$' >"$work/files"

echo "== install $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive "${AS_ROOT[@]}" apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt could not install the package: $(tail -n 20 "$work/apt.log")"

bash "$ROOT/scripts/ordinary-user-check.sh" --installed "$BUILD_DIR"
man -w kerna-export >/dev/null || fail "man -w kerna-export finds no manual page"
echo "package-check: man -w kerna-export: $(man -w kerna-export)"
desktop-file-validate /usr/share/applications/kerna-rendo.desktop ||
    fail "desktop-file-validate refused the desktop entry"
echo "package-check: desktop-file-validate accepts kerna-rendo.desktop"

kerna-make-demo "$work/demo" >"$work/make-demo.log" 2>&1 ||
    fail "kerna-make-demo failed: $(tail -n 20 "$work/make-demo.log")"
xvfb-run -a bash "$0" --logon "$work"

echo "== purge"
"${AS_ROOT[@]}" apt-get purge -y -qq kerna-rendo >"$work/apt.log" 2>&1 ||
    fail "apt could not purge the package: $(tail -n 20 "$work/apt.log")"
left=()
while read -r file; do
    [[ -e $file || -L $file ]] && left+=("$file")
done <"$work/files"
for folder in /usr/share/kerna-rendo /usr/share/doc/kerna-rendo; do
    [[ -e $folder ]] && left+=("$folder")
done
((${#left[@]} == 0)) || fail "files of the package remain after the purge: ${left[*]}"
echo "package-check: purged; none of the package's $(wc -l <"$work/files") files remain"
