#!/usr/bin/env bash
# ordinary-user-check.sh [--installed] [BUILD_DIR]
# Checks that an ordinary account can do what the README tells it: make the demo into a folder of
# its own and write the intermediate file of demo REC 1 with kerna-export. With --installed it
# uses the installed kerna-make-demo and kerna-export (the package's) and checks that the file
# has the same bytes as the one BUILD_DIR's kerna-export writes. Run as root, it makes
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

# Writes demo REC 1 into FILE with the kerna-export EXPORT, as the account.
export_rec1() {
    local export=$1 file=$2 out code=0
    out=$(KERNA_PASSWORD=demo "${group[@]}" "$export" --operator 10 \
        --data "$KERNA_COMMON_APPDATA/Belda/Zaimu/data/0001" --output "$file" 2>&1) || code=$?
    [[ $code -eq 0 ]] || fail "$export on demo REC 1 exited with $code:"$'\n'"$out"
    [[ -s $file ]] || fail "$export exited with 0 but wrote no $file"
}

# The steps as the account, in WORK: the files it needs are copied there, since the account may
# not reach into the checkout (root's home, for one). INSTALLED tells whether the package's
# programs are tried.
as_account() {
    local work=$1 installed=$2 out
    cd "$work"
    group=(bash scripts/firebird-group.sh run)
    local make_demo=dbschema/make-demo
    [[ $installed == no ]] || make_demo=/usr/bin/kerna-make-demo
    out=$("${group[@]}" "$make_demo" demo 2>&1) || fail "$make_demo failed:"$'\n'"$out"
    # shellcheck disable=SC1091
    source demo/demo.env
    if [[ $installed == no ]]; then
        export_rec1 ./kerna-export rec1.xml
        echo "ordinary-user-check: $(id -un) made the demo and exported REC 1 ($(stat -c %s rec1.xml) bytes)"
        return 0
    fi
    export_rec1 /usr/bin/kerna-export rec1.xml
    export_rec1 ./kerna-export rec1-build.xml
    cmp rec1.xml rec1-build.xml ||
        fail "the installed kerna-export wrote other bytes than the build's"
    echo "ordinary-user-check: $(id -un) made the demo and exported REC 1 with the installed programs" \
        "($(stat -c %s rec1.xml) bytes, the same as the build's)"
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
    as_account "$2" "$3"
    exit 0
fi
INSTALLED=no
if [[ ${1:-} == --installed ]]; then
    INSTALLED=yes
    shift
fi

BUILD_DIR=$(realpath -- "${1:-$ROOT/build}")
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
stage "$work"
if [[ $(id -u) -ne 0 ]]; then
    bash "$ROOT/scripts/firebird-group.sh" join
    as_account "$work" "$INSTALLED"
    exit 0
fi

id -u "$ACCOUNT" >/dev/null 2>&1 || useradd -m "$ACCOUNT" || fail "cannot create $ACCOUNT"
bash "$ROOT/scripts/firebird-group.sh" join "$ACCOUNT"
chown -R "$ACCOUNT:" "$work"
home=$(getent passwd "$ACCOUNT" | cut -d: -f6)
(cd "$work" && env -i HOME="$home" USER="$ACCOUNT" LOGNAME="$ACCOUNT" LANG=C.UTF-8 \
    PATH=/usr/local/bin:/usr/bin:/bin \
    setpriv --reuid="$(id -u "$ACCOUNT")" --regid="$(id -g "$ACCOUNT")" --clear-groups \
    bash "$work/scripts/ordinary-user-check.sh" --as-account "$work" "$INSTALLED")
