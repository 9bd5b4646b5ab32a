#!/usr/bin/env bash
# Runs a Firebird server for the client/server tests: start | stop | restart | kill, where
# start and restart take an optional build folder; dataroot prints the server's data root.
# The Debian service cannot start without an init system, so the server runs here as the
# firebird user in the background, with its process id in $KERNA_FB_PIDFILE.
# start and restart also install the file procedures' module (udr/libkerna_fileops.so of the
# build folder) into the server's plugins/udr folder, with its configuration: the data root
# $KERNA_FB_DATAROOT (/tmp/kerna-fbdata unless set), owned by the firebird user. The module
# comes from the build folder given, when one is given; otherwise from $ROOT/build, only when
# none is installed yet.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PIDFILE=${KERNA_FB_PIDFILE:-/tmp/kerna-fbserver.pid}
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
SERVER=/usr/sbin/firebird
PORT=3050
DATAROOT=${KERNA_FB_DATAROOT:-/tmp/kerna-fbdata}
MODULE=libkerna_fileops.so
# The server and the logins made here use the lock folder prepared below, never a caller's own.
unset FIREBIRD_LOCK

running_pid() {
    [[ -f $PIDFILE ]] || return 1
    local pid
    pid=$(cat "$PIDFILE")
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null && echo "$pid"
}

port_answers() {
    (exec 3<>/dev/tcp/127.0.0.1/$PORT) 2>/dev/null
}

# The port opens before the server can log a user on; ask its services manager.
server_ready() {
    port_answers && fbsvcmgr "localhost/$PORT:service_mgr" user BELDA password vorlin \
        info_server_version >/dev/null 2>&1
}

# The test login. The security database is opened embedded, so the server must be down.
# Like the installation's administrator, the login may ask the server which databases are
# attached (the services manager answers that to administrators only).
ensure_user() {
    local script
    script=$(mktemp)
    cat >"$script" <<'SQL'
CREATE OR ALTER USER BELDA PASSWORD 'vorlin';
CREATE OR ALTER GLOBAL MAPPING KERNA_BELDA_ADMIN USING PLUGIN SRP FROM USER BELDA TO ROLE RDB$ADMIN;
SQL
    isql-fb -q -user SYSDBA -i "$script" "$SECURITY_DB"
    rm -f "$script"
    chown firebird:firebird "$SECURITY_DB"
}

# The plugins/udr folder of the installed engine.
udr_folder() {
    local engine
    engine=$(dpkg -L firebird3.0-server-core 2>/dev/null | grep '/plugins/libudr_engine\.so$' | head -n 1)
    [[ -n $engine ]] || {
        echo "fbserver.sh: the UDR engine of firebird3.0-server-core is missing" >&2
        return 1
    }
    echo "$(dirname "$engine")/udr"
}

# Installs the module and writes its data root. The module is replaced by renaming, so that a
# running server keeps the one it has loaded (until it restarts). REPLACED tells whether it
# put another module in place.
REPLACED=no
install_fileops() {
    local build=$1 explicit=$2 folder
    folder=$(udr_folder)
    mkdir -p "$folder" "$DATAROOT"
    chown firebird:firebird "$DATAROOT"
    printf '# Written by tests/support/fbserver.sh\nDataRoot = %s\n' "$DATAROOT" >"$folder/.kerna_fileops.conf.new"
    chmod 0644 "$folder/.kerna_fileops.conf.new"
    mv -f "$folder/.kerna_fileops.conf.new" "$folder/kerna_fileops.conf"
    if [[ ! -f $build/udr/$MODULE ]]; then
        [[ -f $folder/$MODULE ]] ||
            echo "fbserver.sh: no $build/udr/$MODULE: the server has no file procedures" >&2
        return 0
    fi
    [[ $explicit == yes || ! -f $folder/$MODULE ]] || return 0
    cmp -s "$build/udr/$MODULE" "$folder/$MODULE" && return 0
    cp "$build/udr/$MODULE" "$folder/.$MODULE.new"
    chmod 0644 "$folder/.$MODULE.new"
    mv -f "$folder/.$MODULE.new" "$folder/$MODULE"
    REPLACED=yes
}

start() {
    if port_answers; then
        running_pid >/dev/null ||
            echo "fbserver.sh: using a server on port $PORT that this script did not start" >&2
        return 0
    fi
    ensure_user
    mkdir -p /tmp/firebird
    chown firebird:firebird /tmp/firebird
    # A session of its own: the server outlives the test process that started it.
    setsid setpriv --reuid firebird --regid firebird --init-groups "$SERVER" </dev/null \
        >/tmp/kerna-fbserver.out 2>&1 &
    echo $! >"$PIDFILE"
    for _ in $(seq 1 200); do
        if server_ready; then
            return 0
        fi
        if ! running_pid >/dev/null; then
            echo "fbserver.sh: the server exited" >&2
            cat /tmp/kerna-fbserver.out >&2
            return 1
        fi
        sleep 0.1
    done
    echo "fbserver.sh: the server does not answer on port $PORT" >&2
    return 1
}

stop_with() {
    local signal=$1 pid
    pid=$(running_pid) || {
        rm -f "$PIDFILE"
        if port_answers; then
            echo "fbserver.sh: the server on port $PORT was not started by this script" >&2
            [[ $signal == TERM ]] || return 1
        fi
        return 0
    }
    kill "-$signal" "$pid"
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    fi
    rm -f "$PIDFILE"
}

if [[ ${1:-} == dataroot ]]; then
    echo "$DATAROOT"
    exit 0
fi

# One caller at a time: test runs of several build folders share the server.
exec 9>"$PIDFILE.lock"
flock 9

BUILD=${2:-$ROOT/build}
EXPLICIT=$([[ -n ${2:-} ]] && echo yes || echo no)

case ${1:-} in
start)
    # A server this script started picks up a new module by restarting.
    install_fileops "$BUILD" "$EXPLICIT"
    if [[ $REPLACED == yes ]] && running_pid >/dev/null; then
        stop_with TERM
    elif [[ $REPLACED == yes ]] && port_answers; then
        echo "fbserver.sh: the server on port $PORT keeps its old file procedures" >&2
    fi
    start
    ;;
stop) stop_with TERM ;;
kill) stop_with KILL ;;
restart)
    stop_with TERM
    install_fileops "$BUILD" "$EXPLICIT"
    start
    ;;
*)
    echo "usage: $0 start [BUILD_DIR] | stop | restart [BUILD_DIR] | kill | dataroot" >&2
    exit 2
    ;;
esac
