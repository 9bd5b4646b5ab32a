#!/usr/bin/env bash
# ordinary-user-check.sh [BUILD_DIR]
# Checks that an ordinary account can do what the README tells it: make the demo into a folder of
# its own and write the intermediate file of demo REC 1 with kerna-export. Run as root, it makes
# the throwaway account kerna-ci-user, lets it join the firebird group as install-deps.sh does and
# checks as that account, in a session without the group (one that began before joining). Run by
# an ordinary account, it checks that account. Exits non-zero when a step fails.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ACCOUNT=kerna-ci-user

fail() {
    echo "ordinary-user-check: $*" >&2
    exit 1
}

# The steps as the account, in WORK: the files it needs are copied there, since the account may
# not reach into the checkout (root's home, for one).
as_account() {
    local work=$1 out
    cd "$work"
    local group=(bash scripts/firebird-group.sh run)
    out=$("${group[@]}" dbschema/make-demo demo 2>&1) || fail "make-demo failed:"$'\n'"$out"
    # shellcheck disable=SC1091
    source demo/demo.env
    local code=0
    out=$(KERNA_PASSWORD=demo "${group[@]}" ./kerna-export --operator 10 \
        --data "$KERNA_COMMON_APPDATA/Belda/Zaimu/data/0001" --output rec1.xml 2>&1) || code=$?
    [[ $code -eq 0 ]] || fail "kerna-export on demo REC 1 exited with $code:"$'\n'"$out"
    [[ -s rec1.xml ]] || fail "kerna-export exited with 0 but wrote no rec1.xml"
    echo "ordinary-user-check: $(id -un) made the demo and exported REC 1 ($(stat -c %s rec1.xml) bytes)"
}

# A folder the account owns, holding the demo generator, the group helper and kerna-export.
stage() {
    local work=$1
    [[ -x $BUILD_DIR/apps/kerna-export ]] || fail "no $BUILD_DIR/apps/kerna-export; build first"
    mkdir -p "$work/scripts"
    cp -r "$ROOT/dbschema" "$work/"
    cp "$ROOT/scripts/firebird-group.sh" "$ROOT/scripts/ordinary-user-check.sh" "$work/scripts/"
    cp "$BUILD_DIR/apps/kerna-export" "$work/"
}

if [[ ${1:-} == --as-account ]]; then
    as_account "$2"
    exit 0
fi

BUILD_DIR=$(realpath -- "${1:-$ROOT/build}")
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
stage "$work"
if [[ $(id -u) -ne 0 ]]; then
    bash "$ROOT/scripts/firebird-group.sh" join
    as_account "$work"
    exit 0
fi

id -u "$ACCOUNT" >/dev/null 2>&1 || useradd -m "$ACCOUNT" || fail "cannot create $ACCOUNT"
bash "$ROOT/scripts/firebird-group.sh" join "$ACCOUNT"
chown -R "$ACCOUNT:" "$work"
home=$(getent passwd "$ACCOUNT" | cut -d: -f6)
(cd "$work" && env -i HOME="$home" USER="$ACCOUNT" LOGNAME="$ACCOUNT" LANG=C.UTF-8 \
    PATH=/usr/local/bin:/usr/bin:/bin \
    setpriv --reuid="$(id -u "$ACCOUNT")" --regid="$(id -g "$ACCOUNT")" --clear-groups \
    bash "$work/scripts/ordinary-user-check.sh" --as-account "$work")
