#!/usr/bin/env bash
# firebird-group.sh join [USER] | run COMMAND [ARG...]
# Opening a database file directly (embedded, as make-demo, isql-fb and the programs do with the
# demo) goes through Firebird's lock folder /tmp/firebird, which the packages open to the
# firebird group only. Every process that opens the same file at the same time must use the same
# lock folder, or the file can be corrupted; so an ordinary account joins that group rather than
# taking a lock folder of its own, and root, other accounts and the local server all share one.
#   join [USER]  adds USER (default: the calling account) to the group; with sudo when not root.
#   run CMD...   runs CMD with the group, also in a login session that began before joining.
set -euo pipefail

GROUP=firebird

die() {
    echo "firebird-group.sh: $*" >&2
    exit 1
}

# Whether the account is a member (the group database, not this process's groups).
member() {
    id -nG -- "$1" 2>/dev/null | tr ' ' '\n' | grep -qx "$GROUP"
}

# Whether this process can use the lock folder already.
has_group() {
    [[ $(id -u) -eq 0 ]] || id -nG | tr ' ' '\n' | grep -qx "$GROUP"
}

join() {
    local user=${1:-$(id -un)}
    getent group "$GROUP" >/dev/null || die "there is no group $GROUP (package firebird3.0-server)"
    [[ $(id -u -- "$user") -ne 0 ]] || return 0
    member "$user" && return 0
    local sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    echo "Adding $user to the group $GROUP (direct access to Firebird database files)"
    "${sudo[@]}" usermod -aG "$GROUP" "$user"
}

# The words single-quoted for /bin/sh, each after a space.
sh_words() {
    local word out=""
    for word; do out+=" '${word//\'/\'\\\'\'}'"; done
    printf '%s' "$out"
}

run() {
    [[ $# -gt 0 ]] || die "usage: firebird-group.sh run COMMAND [ARG...]"
    has_group && exec "$@"
    local user
    user=$(id -un)
    member "$user" ||
        die "$user is not in the group $GROUP; bash scripts/install-deps.sh adds it"
    # The membership reaches a session at its next login; until then sg gives it to one command.
    exec sg "$GROUP" -c "exec$(sh_words "$@")"
}

case ${1:-} in
join)
    shift
    [[ $# -le 1 ]] || die "usage: firebird-group.sh join [USER]"
    join "$@"
    ;;
run)
    shift
    run "$@"
    ;;
*) die "usage: firebird-group.sh join [USER] | run COMMAND [ARG...]" ;;
esac
