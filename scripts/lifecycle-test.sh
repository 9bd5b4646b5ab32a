#!/usr/bin/env bash
# lifecycle-test.sh [ROUNDS] [BUILD_DIR] [WORKDIR]
# Runs kerna-rendo on a demo installation under Xvfb with a window manager (openbox), drives it
# with xdotool into each state and ends it by each means that applies there:
#   states  startup    a start-up error box open (AppInfo.ini missing)
#           logon      the logon dialog
#           idle       logged on, no data open
#           data       a data open
#           box        a question open (the wizard's Cancel asks whether to end)
#           selection  the data selection open
#           finish     Finish running on a data of LIFECYCLE_ROWS journal lines
#           shared     a shared transfer running: the shared data REC 8 (on the demo's file
#                      server folder, its user database one of LIFECYCLE_ROWS journal lines plus a
#                      file of LIFECYCLE_SHARED_MB MB that belongs to it) chosen in the selection
#                      with the automatic fetch and store switched on there, and its fetch caught
#   means   TERM INT HUP   the signal
#           display        the X server ends
#           titlebar       a click on the close button of the window's title bar (during Finish
#                          it must be refused: Finish writes the new file, then the window closes;
#                          during the fetch too: the data opens, then a second click closes it)
#           cancel         the window's own way out (the box's OK, the logon's キャンセル, the
#                          wizard's キャンセル and はい)
# After each trial: the process is gone within 5 s with the expected exit code (128 + the signal;
# 129 for the display; 1 for a cancel once logged on; 2 when the start-up or the logon ends the
# run; 0 for Finish's file), a stop printed 処理を中断しました。, no logon record remains, the
# data's descriptor is free, no temporary file remains, the output is the old file or (after
# Finish) the complete new one, and isql opens the system database and the user database within
# 2 s each. After a shared transfer besides: no copy's temporary remains, neither copy is marked
# 貼り付け中 (STATUS 7), the data is stored back (both copies SHARE_STATUS 1, the catalogue's
# KYOYULOCK 0) and the server copy holds the whole journal. Prints the table state x means with
# the figures; exits 1 on any unclean trial.
#
# ROUNDS (default 1) runs every trial that many times; BUILD_DIR defaults to build/, WORKDIR to a
# new temporary folder (removed at the end unless given). Environment: LIFECYCLE_ROWS (journal
# rows of the Finish and the shared data, default 300000), LIFECYCLE_SHARED_MB (default 192),
# LIFECYCLE_STATES (the states to try, blank-separated; default all), LIFECYCLE_SHARED_LOCK=1 (the
# machine's Firebird lock folder instead of one of the test's own).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ROUNDS=${1:-1}
BUILD_DIR=$(realpath -m -- "${2:-$ROOT/build}")
WORKDIR=${3:-}
ROWS=${LIFECYCLE_ROWS:-300000}
SHARED_MB=${LIFECYCLE_SHARED_MB:-192}
RENDO=$BUILD_DIR/apps/kerna-rendo
END_LIMIT_MS=5000
OPEN_LIMIT_MS=2000
MAIN_WINDOW="法人税のケルナ"
BOX_TITLE="ケルナ連動コンポーネント"

die() {
    echo "lifecycle-test: $*" >&2
    exit 2
}

[[ $ROUNDS =~ ^[1-9][0-9]*$ ]] || die "usage: lifecycle-test.sh [ROUNDS] [BUILD_DIR] [WORKDIR]"
[[ -x $RENDO ]] || die "no $RENDO (build the target kerna-rendo first)"
for tool in Xvfb openbox xdotool isql-fb; do
    command -v "$tool" >/dev/null || die "$tool not found (bash scripts/install-deps.sh)"
done
if [[ -z $WORKDIR ]]; then
    WORKDIR=$(mktemp -d /tmp/kerna-lifecycle.XXXXXX)
    trap 'stop_display; rm -rf -- "$WORKDIR"' EXIT
else
    trap 'stop_display' EXIT
fi
WORKDIR=$(realpath -m -- "$WORKDIR")
mkdir -p "$WORKDIR" || die "cannot create $WORKDIR"
if [[ ${LIFECYCLE_SHARED_LOCK:-0} != 1 ]]; then
    export FIREBIRD_LOCK=$WORKDIR/fblock
    mkdir -p "$FIREBIRD_LOCK"
fi

# ---- the demo installations: the ordinary one, one with a long journal for Finish, and one
# whose shared data is large

SMALL=$WORKDIR/demo
LARGE=$WORKDIR/demo-large
SHARED=$WORKDIR/demo-shared
echo "== lifecycle-test: demos in $WORKDIR (Finish on $ROWS journal rows)"
bash "$ROOT/dbschema/make-demo" "$SMALL" >"$WORKDIR/make-demo.log" 2>&1 ||
    die "make-demo failed: $(tail -5 "$WORKDIR/make-demo.log")"
bash "$ROOT/dbschema/make-demo" --journal-rows "$ROWS" "$LARGE" >>"$WORKDIR/make-demo.log" 2>&1 ||
    die "make-demo --journal-rows failed: $(tail -5 "$WORKDIR/make-demo.log")"
bash "$ROOT/dbschema/make-demo" "$SHARED" >>"$WORKDIR/make-demo.log" 2>&1 ||
    die "make-demo failed: $(tail -5 "$WORKDIR/make-demo.log")"
# The area of the trial's data: REC 1, or REC 8's working copy in the shared trials.
AREA=0001
data_dir() { echo "$1/common/Belda/Zaimu/data/$AREA"; }
system_db() { echo "$1/common/Belda/Zaimu/data/bdaccdef.fdb"; }
for demo in "$SMALL" "$LARGE"; do
    cp "$(data_dir "$demo")/bdacc.ini" "$demo/descriptor-free.ini"
done

# The shared data: the long journal under REC 8's name, a large file of its own beside it; kept
# as made, for every shared trial to start from.
SERVER_COPY=$SHARED/shared-server/BeldaData/Zaimu/data/0008
cp "$(data_dir "$LARGE")/bdacc.fdb" "$SERVER_COPY/bdacc.fdb"
printf '%s\n' "UPDATE ACCDEF1 SET ENTTEXT = '共有 ベルダ商事', SCODE1 = '00000008' WHERE REC = 1;" \
    "COMMIT;" >"$WORKDIR/shared.sql"
isql-fb -q -ch UTF8 -user SYSDBA -i "$WORKDIR/shared.sql" "$SERVER_COPY/bdacc.fdb" >/dev/null 2>&1 ||
    die "cannot give the large data REC 8's name"
head -c "$((SHARED_MB * 1024 * 1024))" /dev/urandom >"$SERVER_COPY/bdacc.dat"
echo "SELECT COUNT(*) FROM SIWAKE;" >"$WORKDIR/journal.sql"
journal_lines() {
    timeout -s KILL 10 isql-fb -q -user SYSDBA -i "$WORKDIR/journal.sql" "$1" 2>/dev/null |
        awk 'NF == 1 && $1 ~ /^[0-9]+$/ { print $1 }'
}
SHARED_LINES=$(journal_lines "$SERVER_COPY/bdacc.fdb")
[[ -n $SHARED_LINES ]] || die "cannot count the shared data's journal"
PRISTINE=$WORKDIR/shared-pristine
mkdir -p "$PRISTINE"
cp -a "$SERVER_COPY" "$PRISTINE/server"
cp "$(system_db "$SHARED")" "$PRISTINE/bdaccdef.fdb"
OUTDIR=$WORKDIR/out
OUT=$OUTDIR/rec1.xml
mkdir -p "$OUTDIR"
echo "old" >"$WORKDIR/old.xml"
OPEN_SQL=$WORKDIR/open.sql
COUNT_SQL=$WORKDIR/count.sql
CLEAR_SQL=$WORKDIR/clear.sql
echo "SELECT COUNT(*) FROM RDB\$DATABASE;" >"$OPEN_SQL"
echo "SELECT COUNT(*) FROM LOGONUSERLIST;" >"$COUNT_SQL"
echo "SELECT KYOYULOCK FROM DATALIST WHERE REC = 8;" >"$WORKDIR/lock.sql"
printf 'DELETE FROM LOGONUSERLIST;\nCOMMIT;\n' >"$CLEAR_SQL"

# ---- the X server and the window manager, one of each per trial

XVFB=
WM=
start_display() {
    local fdfile=$WORKDIR/display.txt
    : >"$fdfile"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    XVFB=$!
    local waited
    for ((waited = 0; waited < 100; waited++)); do
        [[ -s $fdfile ]] && break
        sleep 0.05
    done
    [[ -s $fdfile ]] || die "Xvfb did not start"
    DISPLAY=:$(head -n 1 "$fdfile")
    export DISPLAY
    openbox >/dev/null 2>&1 &
    WM=$!
    sleep 0.4
}

stop_display() {
    [[ -n $WM ]] && kill "$WM" 2>/dev/null
    [[ -n $XVFB ]] && kill "$XVFB" 2>/dev/null
    [[ -n $WM ]] && wait "$WM" 2>/dev/null
    [[ -n $XVFB ]] && wait "$XVFB" 2>/dev/null
    WM=
    XVFB=
}

# ---- driving the program

PID=
window_of() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

# Waits up to TIMEOUT seconds for a visible window named NAME; prints its id.
wait_window() {
    local name=$1 id end=$((${EPOCHREALTIME/./} + ${2:-10} * 1000000))
    while ((${EPOCHREALTIME/./} < end)); do
        id=$(window_of "$name")
        [[ -n $id ]] && echo "$id" && return 0
        kill -0 "$PID" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

wait_gone() {
    local name=$1 end=$((${EPOCHREALTIME/./} + ${2:-10} * 1000000))
    while ((${EPOCHREALTIME/./} < end)); do
        [[ -z $(window_of "$name") ]] && return 0
        sleep 0.05
    done
    return 1
}

# Clicks at a point given relative to the wizard window's client area.
click_main() {
    local main
    main=$(window_of "$MAIN_WINDOW")
    [[ -n $main ]] || return 1
    xdotool mousemove --window "$main" "$1" "$2" click 1
}

start_program() {
    local demo=$1
    shift
    # shellcheck source=/dev/null
    (source "$demo/demo.env" && exec env "$@" "$RENDO" >"$WORKDIR/program.log" 2>&1) &
    PID=$!
}

to_logon() {
    wait_window "^ログイン$" 15 >/dev/null
}

to_idle() {
    local box
    box=$(wait_window "^ログイン$" 15) || return 1
    xdotool windowactivate --sync "$box" 2>/dev/null
    sleep 0.2
    xdotool type --delay 20 10
    xdotool key Tab
    xdotool type --delay 20 demo
    # Enter in the password goes on to OK, the second presses it.
    xdotool key Return Return
    wait_gone "^ログイン$" 15 || return 1
    sleep 0.5
}

to_selection() {
    to_idle || return 1
    xdotool key alt+n
    sleep 0.5
    click_main 97 69
    wait_window "^データ選択$" 15 >/dev/null
}

to_data() {
    to_selection || return 1
    xdotool key Return
    wait_gone "^データ選択$" 15 || return 1
    local end=$((${EPOCHREALTIME/./} + 15000000))
    while [[ $(descriptor_status "$DEMO") != 2 ]]; do
        ((${EPOCHREALTIME/./} < end)) || return 1
        sleep 0.05
    done
    sleep 0.5
}

# The selection's 「共有データの取得と保管を自動化する」 on, then REC 8, its last row, chosen: its
# fetch starts at once.
to_shared() {
    to_selection || return 1
    local selection
    selection=$(window_of "^データ選択$")
    xdotool mousemove --window "$selection" 760 25 click 1
    sleep 0.3
    xdotool mousemove --window "$selection" 300 236 click 1
    sleep 0.3
    xdotool key Return
    wait_window "^共有データ受信中$" 15 >/dev/null || return 1
    # Caught while the files are being copied: a temporary of the copy is in the working folder.
    local end=$((${EPOCHREALTIME/./} + 10000000))
    while [[ -z $(find "$(data_dir "$SHARED")" -name '.kerna-copy-*' 2>/dev/null) ]]; do
        ((${EPOCHREALTIME/./} < end)) || return 1
        sleep 0.01
    done
}

to_box() {
    to_idle || return 1
    click_main 623 415
    wait_window "^$BOX_TITLE$" 10 >/dev/null
}

to_finish() {
    to_data || return 1
    # The conditions, the equity assignments, the output file.
    local step
    for step in 1 2 3; do
        xdotool key alt+n
        sleep 0.6
    done
    : "$step"
    # The field shows the file of the last run: replaced.
    xdotool key ctrl+a
    xdotool type --delay 5 "$OUT"
    xdotool key alt+n
    sleep 0.6
    xdotool key alt+f
    wait_window "^連動データの作成中$" 15 >/dev/null
}

# The close button of the wizard window's title bar (its frame's top right corner); with a box or
# the logon in front, the window manager's close of that active window (alt+F4).
click_close() {
    if [[ -n $(window_of "^$BOX_TITLE$") || -n $(window_of "^ログイン$") ||
        -z $(window_of "$MAIN_WINDOW") ]]; then
        xdotool key alt+F4
        return
    fi
    click_main 666 -11
}

apply_means() {
    case $1 in
    TERM | INT | HUP) kill -s "$1" "$PID" ;;
    display) kill "$XVFB" ;;
    titlebar) click_close ;;
    cancel)
        case $STATE in
        startup) xdotool key Return ;;
        logon) xdotool key Escape ;;
        box) xdotool key alt+y ;;
        *)
            click_main 623 415
            wait_window "^$BOX_TITLE$" 10 >/dev/null && xdotool key alt+y
            ;;
        esac
        ;;
    esac
}

# ---- what a trial left

descriptor_status() {
    iconv -f CP932 -t UTF-8 <"$(data_dir "$1")/bdacc.ini" | tr -d '\r' | sed -n 's/^STATUS=//p' |
        head -n 1
}

logon_records() {
    timeout -s KILL 10 isql-fb -q -user SYSDBA -i "$COUNT_SQL" "$(system_db "$DEMO")" 2>/dev/null |
        awk 'NF == 1 && $1 ~ /^[0-9]+$/ { print $1 }'
}

# The slowest of isql's opens of the two databases, in ms; "fail" when one did not open.
open_time() {
    local db start took slowest=0
    for db in "$(system_db "$DEMO")" "$(data_dir "$DEMO")/bdacc.fdb"; do
        start=${EPOCHREALTIME/./}
        timeout -s KILL 10 isql-fb -q -user SYSDBA -i "$OPEN_SQL" "$db" >/dev/null 2>&1 ||
            { echo fail; return; }
        took=$(((${EPOCHREALTIME/./} - start) / 1000))
        ((took > slowest)) && slowest=$took
    done
    echo "$slowest"
}

# KrRendo.ini is no leftover: the equity settings' working copy, which stays there by design.
temp_files() {
    find "$DEMO/temp" -mindepth 1 ! -name KrRendo.ini -printf '%P\n' 2>/dev/null | sort
}

leftovers() {
    find "$DEMO" "$OUTDIR" \( -name '*.tmp-*' -o -name '.kerna-copy-*' \) -printf '%P\n' 2>/dev/null
    comm -13 "$WORKDIR/temp-before" <(temp_files)
}

expected_exit() {
    case $MEANS in
    TERM) echo 143 ;;
    INT) echo 130 ;;
    HUP | display) echo 129 ;;
    titlebar | cancel)
        case $STATE in
        startup | logon) echo 2 ;;
        finish) echo 0 ;;
        *) echo 1 ;;
        esac
        ;;
    esac
}

# Whether MEANS applies in STATE: closing a box or the selection by its own title bar or Cancel
# is an answer to it, after which the run goes on; Finish's progress has no Cancel.
applies() {
    case $STATE:$MEANS in
    box:titlebar | selection:titlebar | selection:cancel | finish:cancel | shared:cancel) return 1 ;;
    esac
    return 0
}

ini_value() {
    iconv -f CP932 -t UTF-8 <"$1" 2>/dev/null | tr -d '\r' | sed -n "s/^$2=//p" | head -n 1
}

# A shared trial starts from the data as made: stored on the server, no working copy.
reset_shared() {
    rm -rf -- "$SERVER_COPY" "$(data_dir "$SHARED")"
    cp -a "$PRISTINE/server" "$SERVER_COPY"
    cp "$PRISTINE/bdaccdef.fdb" "$(system_db "$SHARED")"
}

# What a shared trial left of REC 8, as "stored" or "fetched"; the faults go into problems.
shared_state() {
    local server=$SERVER_COPY/bdacc.ini work lock status share wshare lines
    work=$(data_dir "$SHARED")/bdacc.ini
    status=$(ini_value "$server" STATUS)
    share=$(ini_value "$server" SHARE_STATUS)
    [[ $status == 1 ]] || problems+=("server copy STATUS ${status:-unreadable}")
    if [[ -e $work ]]; then
        status=$(ini_value "$work" STATUS)
        [[ $status == 1 ]] || problems+=("working copy STATUS ${status:-unreadable}")
        wshare=$(ini_value "$work" SHARE_STATUS)
    fi
    lock=$(timeout -s KILL 10 isql-fb -q -user SYSDBA -i "$WORKDIR/lock.sql" \
        "$(system_db "$SHARED")" 2>/dev/null | awk 'NF == 1 && $1 ~ /^[0-9]+$/ { print $1 }')
    lines=$(journal_lines "$SERVER_COPY/bdacc.fdb")
    [[ $lines == "$SHARED_LINES" ]] ||
        problems+=("server journal ${lines:-unreadable} lines of $SHARED_LINES")
    if [[ $share == 1 && $lock == 0 ]]; then
        SHARE=stored
    elif [[ $share == 2 && $lock == 1 && $wshare == 2 ]]; then
        SHARE=fetched
    else
        SHARE=mixed
        problems+=("server SHARE_STATUS $share, working ${wshare:--}, KYOYULOCK ${lock:-unreadable}")
    fi
    [[ $SHARE != fetched ]] || problems+=("not stored back at the end")
}

# A refused close during the fetch: the fetch ends, the data opens, and the window still runs.
close_after_fetch() {
    wait_gone "^共有データ受信中$" 60 || { problems+=("the fetch did not end"); return 1; }
    wait_gone "^接続中$" 30 || { problems+=("the data did not open"); return 1; }
    sleep 0.5
    kill -0 "$PID" 2>/dev/null || { problems+=("the close was not refused"); return 1; }
    sent=${EPOCHREALTIME/./}
    click_close
}

declare -A RESULT
declare -a UNCLEAN=()

one_trial() {
    local problems=() rc took=0 code sent end records status left slowest file=old SHARE=-
    DEMO=$SMALL
    AREA=0001
    [[ $STATE == finish ]] && DEMO=$LARGE
    if [[ $STATE == shared ]]; then
        DEMO=$SHARED
        reset_shared
        AREA=0008
    fi
    [[ $STATE == shared ]] || cp "$DEMO/descriptor-free.ini" "$(data_dir "$DEMO")/bdacc.ini"
    timeout -s KILL 10 isql-fb -q -user SYSDBA -i "$CLEAR_SQL" "$(system_db "$DEMO")" >/dev/null 2>&1
    cp "$WORKDIR/old.xml" "$OUT"
    rm -f "$OUT.manifest.json"
    temp_files >"$WORKDIR/temp-before"
    start_display
    if [[ $STATE == startup ]]; then
        start_program "$DEMO" KERNA_APPINFO="$WORKDIR/missing/AppInfo.ini"
        # The box of a start-up this early has no title yet.
        local waited
        for ((waited = 0; waited < 300; waited++)); do
            [[ -n $(xdotool search --onlyvisible --pid "$PID" 2>/dev/null) ]] && break
            sleep 0.05
        done
        ((waited < 300)) || problems+=("no start-up box")
        sleep 0.5
    else
        start_program "$DEMO"
        "to_$STATE" || problems+=("state $STATE not reached")
    fi
    sent=${EPOCHREALTIME/./}
    apply_means "$MEANS"
    # The means must find the transfer running, or the trial tried another state.
    if [[ $STATE == shared && $MEANS != display ]]; then
        sleep 0.1
        [[ -n $(window_of "^共有データ受信中$") ]] || problems+=("the fetch was over before $MEANS")
        [[ $MEANS != titlebar ]] || close_after_fetch
    fi
    # A refused close during Finish: Finish goes on, writes, and tells so in a box.
    if [[ $STATE == finish && $MEANS == titlebar ]]; then
        if wait_window "^$BOX_TITLE$" 120 >/dev/null; then
            sent=${EPOCHREALTIME/./}
            xdotool key Return
        else
            problems+=("Finish did not end with its box after the refused close")
        fi
    fi
    end=$((sent + END_LIMIT_MS * 1000))
    while kill -0 "$PID" 2>/dev/null && ((${EPOCHREALTIME/./} < end)); do sleep 0.02; done
    took=$(((${EPOCHREALTIME/./} - sent) / 1000))
    if kill -0 "$PID" 2>/dev/null; then
        problems+=("still running after ${END_LIMIT_MS} ms")
        pkill -KILL -P "$PID" 2>/dev/null
        kill -KILL "$PID" 2>/dev/null
    fi
    wait "$PID" 2>/dev/null
    rc=$?
    stop_display
    code=$(expected_exit)
    ((rc == code)) || problems+=("exit $rc instead of $code")
    if ((code > 128)) && ! grep -q '処理を中断しました。' "$WORKDIR/program.log"; then
        problems+=("no stop line")
    fi
    records=$(logon_records)
    [[ $records == 0 ]] || problems+=("logon records: ${records:-unreadable}")
    status=$(descriptor_status "$DEMO")
    [[ $status == 1 ]] || problems+=("descriptor status $status")
    [[ $STATE != shared ]] || shared_state
    left=$(leftovers)
    [[ -z $left ]] || problems+=("temporary files: $(tr '\n' ' ' <<<"$left")")
    if cmp -s "$OUT" "$WORKDIR/old.xml"; then
        file=old
    elif [[ -s $OUT.manifest.json ]] && grep -q "$(sha256sum "$OUT" | cut -d' ' -f1)" "$OUT.manifest.json"; then
        file=new
    else
        file=bad
    fi
    if [[ $code == 0 ]]; then
        [[ $file == new ]] || problems+=("output $file instead of the new file")
    else
        [[ $file == old ]] || problems+=("output $file instead of the old file")
    fi
    slowest=$(open_time)
    if [[ $slowest == fail ]] || ((slowest > OPEN_LIMIT_MS)); then
        problems+=("isql open: $slowest ms")
    fi
    local verdict=clean
    ((${#problems[@]} == 0)) || verdict=UNCLEAN
    printf '  %-9s %-8s round %d: exit %3d in %5d ms, open %4s ms, file %s, shared %s: %s%s\n' \
        "$STATE" "$MEANS" "$ROUND" "$rc" "$took" "$slowest" "$file" "$SHARE" "$verdict" \
        "$( ((${#problems[@]})) && printf ' (%s)' "$(IFS=';'; echo "${problems[*]}")")"
    local key=$STATE:$MEANS
    local clean=${RESULT[$key.clean]:-0} runs=${RESULT[$key.runs]:-0} worst=${RESULT[$key.ms]:-0}
    RESULT[$key.runs]=$((runs + 1))
    [[ $verdict == clean ]] && RESULT[$key.clean]=$((clean + 1))
    ((took > worst)) && RESULT[$key.ms]=$took
    [[ $verdict == clean ]] || UNCLEAN+=("$key round $ROUND: ${problems[*]}")
}

read -r -a STATES <<<"${LIFECYCLE_STATES:-startup logon idle data box selection finish shared}"
MEANS_ALL=(TERM INT HUP display titlebar cancel)
echo "== trials ($ROUNDS round(s))"
for ((ROUND = 1; ROUND <= ROUNDS; ROUND++)); do
    for STATE in "${STATES[@]}"; do
        for MEANS in "${MEANS_ALL[@]}"; do
            applies || continue
            one_trial
        done
    done
done

echo "== state x means: clean/runs, slowest end in ms (- does not apply)"
printf '  %-10s' ""
for MEANS in "${MEANS_ALL[@]}"; do printf ' %-14s' "$MEANS"; done
echo
for STATE in "${STATES[@]}"; do
    printf '  %-10s' "$STATE"
    for MEANS in "${MEANS_ALL[@]}"; do
        key=$STATE:$MEANS
        if applies; then
            printf ' %-14s' "${RESULT[$key.clean]:-0}/${RESULT[$key.runs]:-0} ${RESULT[$key.ms]:-0}"
        else
            printf ' %-14s' "-"
        fi
    done
    echo
done
if ((${#UNCLEAN[@]})); then
    printf 'unclean: %s\n' "${UNCLEAN[@]}" >&2
    exit 1
fi
echo "lifecycle-test: every trial clean"
