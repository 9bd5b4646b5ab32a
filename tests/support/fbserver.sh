#!/usr/bin/env bash
# Runs a Firebird server for the client/server tests: start | stop | restart | kill.
# The Debian service cannot start without an init system, so the server runs here as the
# firebird user in the background, with its process id in $KERNA_FB_PIDFILE.
set -euo pipefail

PIDFILE=${KERNA_FB_PIDFILE:-/tmp/kerna-fbserver.pid}
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
SERVER=/usr/sbin/firebird
PORT=3050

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
ensure_user() {
    local script
    script=$(mktemp)
    echo "CREATE OR ALTER USER BELDA PASSWORD 'vorlin';" >"$script"
    isql-fb -q -user SYSDBA -i "$script" "$SECURITY_DB"
    rm -f "$script"
    chown firebird:firebird "$SECURITY_DB"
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

# One caller at a time: test runs of several build folders share the server.
exec 9>"$PIDFILE.lock"
flock 9

case ${1:-} in
start) start ;;
stop) stop_with TERM ;;
kill) stop_with KILL ;;
restart)
    stop_with TERM
    start
    ;;
*)
    echo "usage: $0 start|stop|restart|kill" >&2
    exit 2
    ;;
esac
