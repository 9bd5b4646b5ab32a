#!/usr/bin/env bash
# create-db.sh system|user PATH
# Creates an empty accounting database of the given kind at PATH (an existing file is
# replaced) from the scripts beside this file, with the embedded engine. The owner is the
# installation's database login (BELDA unless KERNA_DB_USER says otherwise).
set -euo pipefail

die() {
    echo "create-db.sh: $*" >&2
    exit 1
}

[[ $# -eq 2 ]] || die "usage: create-db.sh system|user PATH"
kind=$1
target=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
case $kind in
system | user) ;;
*) die "unknown database kind '$kind' (system or user)" ;;
esac
command -v isql-fb >/dev/null || die "isql-fb not found (package firebird3.0-utils)"

target=$(realpath -m -- "$target")
mkdir -p -- "$(dirname -- "$target")" || die "cannot create the folder of $target"
rm -f -- "$target" || die "cannot replace $target"

script=$(mktemp --suffix=.sql)
log=$(mktemp)
trap 'rm -f "$script" "$log"' EXIT
{
    echo "SET SQL DIALECT 3;"
    echo "SET BAIL ON;"
    echo "CREATE DATABASE '${target//\'/\'\'}' PAGE_SIZE 8192 DEFAULT CHARACTER SET SJIS_0208;"
    for f in "$here/$kind"/*.sql "$here/common"/*.sql; do
        cat "$f"
        echo
        echo "COMMIT;"
    done
} >"$script"

if ! isql-fb -q -b -ch UTF8 -user "${KERNA_DB_USER:-BELDA}" -i "$script" >"$log" 2>&1 \
    || grep -q 'Statement failed\|SQLSTATE' "$log"; then
    cat "$log" >&2
    rm -f -- "$target"
    die "creating the $kind database $target failed"
fi
