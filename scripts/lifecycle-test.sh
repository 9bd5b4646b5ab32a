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
#   means   TERM INT HUP   the signal
#           display        the X server ends
#           titlebar       a click on the close button of the window's title bar (during Finish
#                          it must be refused: Finish writes the new file, then the window closes)
#           cancel         the window's own way out (the box's OK, the logon's キャンセル, the
#                          wizard's キャンセル and はい)
# After each trial: the process is gone within 5 s with the expected exit code (128 + the signal;
# 129 for the display; 1 for a cancel once logged on; 2 when the start-up or the logon ends the
# run; 0 for Finish's file), a stop printed 処理を中断しました。, no logon record remains, the
# data's descriptor is free, no temporary file remains, the output is the old file or (after
# Finish) the complete new one, and isql opens the system database and the user database within
# 2 s each. Prints the table state x means with the figures; exits 1 on any unclean trial.
#
# ROUNDS (default 1) runs every trial that many times; BUILD_DIR defaults to build/, WORKDIR to a
# new temporary folder (removed at the end unless given). Environment: LIFECYCLE_ROWS (journal
# rows of the Finish data, default 300000), LIFECYCLE_SHARED_LOCK=1 (the machine's Firebird lock
# folder instead of one of the test's own).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ROUNDS=${1:-1}
BUILD_DIR=$(realpath -m -- "${2:-$ROOT/build}")
WORKDIR=${3:-}
ROWS=${LIFECYCLE_ROWS:-300000}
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

# ---- the demo installations: the ordinary one, and one with a long journal for Finish

SMALL=$WORKDIR/demo
LARGE=$WORKDIR/demo-large
echo "== lifecycle-test: demos in $WORKDIR (Finish on $ROWS journal rows)"
bash "$ROOT/dbschema/make-demo" "$SMALL" >"$WORKDIR/make-demo.log" 2>&1 ||
    die "make-demo failed: $(tail -5 "$WORKDIR/make-demo.log")"
bash "$ROOT/dbschema/make-demo" --journal-rows "$ROWS" "$LARGE" >>"$WORKDIR/make-demo.log" 2>&1 ||
    die "make-demo --journal-rows failed: $(tail -5 "$WORKDIR/make-demo.log")"
data_dir() { echo "$1/common/Belda/Zaimu/data/0001"; }
system_db() { echo "$1/common/Belda/Zaimu/data/bdaccdef.fdb"; }
for demo in "$SMALL" "$LARGE"; do
    cp "$(data_dir "$demo")/bdacc.ini" "$demo/descriptor-free.ini"
done
OUTDIR=$WORKDIR/out
OUT=$OUTDIR/rec1.xml
mkdir -p "$OUTDIR"
echo "old" >"$WORKDIR/old.xml"
OPEN_SQL=$WORKDIR/open.sql
COUNT_SQL=$WORKDIR/count.sql
CLEAR_SQL=$WORKDIR/clear.sql
echo "SELECT COUNT(*) FROM RDB\$DATABASE;" >"$OPEN_SQL"
echo "SELECT COUNT(*) FROM LOGONUSERLIST;" >"$COUNT_SQL"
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
    find "$DEMO" "$OUTDIR" -name '*.tmp-*' -printf '%P\n' 2>/dev/null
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
    box:titlebar | selection:titlebar | selection:cancel | finish:cancel) return 1 ;;
    esac
    return 0
}

declare -A RESULT
declare -a UNCLEAN=()

one_trial() {
    local problems=() rc took=0 code sent end records status left slowest file=old
    DEMO=$SMALL
    [[ $STATE == finish ]] && DEMO=$LARGE
    cp "$DEMO/descriptor-free.ini" "$(data_dir "$DEMO")/bdacc.ini"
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
    printf '  %-9s %-8s round %d: exit %3d in %5d ms, open %4s ms, file %s: %s%s\n' "$STATE" \
        "$MEANS" "$ROUND" "$rc" "$took" "$slowest" "$file" "$verdict" \
        "$( ((${#problems[@]})) && printf ' (%s)' "$(IFS=';'; echo "${problems[*]}")")"
    local key=$STATE:$MEANS
    local clean=${RESULT[$key.clean]:-0} runs=${RESULT[$key.runs]:-0} worst=${RESULT[$key.ms]:-0}
    RESULT[$key.runs]=$((runs + 1))
    [[ $verdict == clean ]] && RESULT[$key.clean]=$((clean + 1))
    ((took > worst)) && RESULT[$key.ms]=$took
    [[ $verdict == clean ]] || UNCLEAN+=("$key round $ROUND: ${problems[*]}")
}

STATES=(startup logon idle data box selection finish)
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
