#!/usr/bin/env bash
# kill-test.sh [TRIALS] [BUILD_DIR] [WORKDIR]
# Kills kerna-export at random moments of a run on a demo data (mostly SIGKILL, some SIGTERM,
# SIGINT and SIGHUP) and checks after each trial what the killed run left:
#   - another program (isql) opens the system database and the user database within 2 s each:
#     whatever the killed process held in the lock folder blocks nobody;
#   - the output file is the old one or the complete new one (checksums), never anything else;
#   - no temporary file of an atomic write is left anywhere in the installation or the output
#     folder once the next, unkilled run has written;
#   - the data's descriptor is free, or it is left in use and the next run says so (the state
#     box that tells to clear a state left by an abnormal end) instead of hanging;
#   - every database of the installation passes a full validation (gfix -v -full).
# The moments are drawn uniformly over a complete run; one trial in eight is aimed at the write
# instead (under strace, which slows the fsyncs, killed once the output's temporary file exists).
# A run that SIGTERM, SIGINT or SIGHUP reached must stop through its own error road: exit 128 + the signal
# after the line "処理を中断しました。" (or exit 0 with the new file when the signal came after its
# last step; or, ended by the signal before the program had set up its handling, having printed
# nothing), the data free, no temporary file left; anything else is a violation, and so is a run
# that does not end within KILL_TEST_SIGNAL_TIMEOUT seconds (it is then killed with SIGKILL).
# Orphan pages (validation warnings: a page a killed process allocated but had not linked) are
# counted and given back with gfix, any other validation finding is a violation. Prints the
# figures; exits 1 on any violation.
#
# TRIALS defaults to 100, BUILD_DIR to build/, WORKDIR to a new temporary folder (removed at
# the end unless given). Environment: KILL_TEST_ROWS (journal rows of the demo data, default
# 100000: long enough that the moments spread over start-up, logon, aggregation and the write),
# KILL_TEST_SEED (random seed), KILL_TEST_SIGNAL_TIMEOUT (default 20 s),
# KILL_TEST_SHARED_LOCK=1 (the machine's Firebird lock folder instead of one of the test's own).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TRIALS=${1:-100}
BUILD_DIR=$(realpath -m -- "${2:-$ROOT/build}")
WORKDIR=${3:-}
ROWS=${KILL_TEST_ROWS:-100000}
SEED=${KILL_TEST_SEED:-$$}
SIGNAL_TIMEOUT=${KILL_TEST_SIGNAL_TIMEOUT:-20}
VALIDATION_TIMEOUT=120
EXPORT=$BUILD_DIR/apps/kerna-export
RANDOM=$SEED

die() {
    echo "kill-test: $*" >&2
    exit 2
}

[[ $TRIALS =~ ^[1-9][0-9]*$ ]] || die "usage: kill-test.sh [TRIALS] [BUILD_DIR] [WORKDIR]"
[[ -x $EXPORT ]] || die "no $EXPORT (build the target kerna-export first)"
command -v gfix >/dev/null || die "gfix not found (firebird3.0-utils)"
STRACE=$(command -v strace || true)
[[ -n $STRACE ]] || echo "kill-test: no strace: no trial is aimed at the write" >&2
if [[ -z $WORKDIR ]]; then
    WORKDIR=$(mktemp -d /tmp/kerna-kill-test.XXXXXX)
    trap 'rm -rf -- "$WORKDIR"' EXIT
fi
WORKDIR=$(realpath -m -- "$WORKDIR")
mkdir -p "$WORKDIR" || die "cannot create $WORKDIR"

# The test's processes share a lock folder of their own (nobody else opens the demo's files):
# a process killed while it holds the trace mutex in the lock folder's fb12_trace blocks every
# later process that uses that folder, for good, and that must not be the machine's.
if [[ ${KILL_TEST_SHARED_LOCK:-0} != 1 ]]; then
    export FIREBIRD_LOCK=$WORKDIR/fblock
    mkdir -p "$FIREBIRD_LOCK"
fi

DEMO=$WORKDIR/demo
OUTDIR=$WORKDIR/out
OUT=$OUTDIR/rec1.xml
TRIAL_DIR=$WORKDIR/trial
mkdir -p "$OUTDIR" "$TRIAL_DIR"

echo "== kill-test: demo with $ROWS journal rows in $DEMO (seed $SEED)"
bash "$ROOT/dbschema/make-demo" --journal-rows "$ROWS" "$DEMO" >"$WORKDIR/make-demo.log" 2>&1 ||
    die "make-demo failed: $(cat "$WORKDIR/make-demo.log")"
# shellcheck source=/dev/null
source "$DEMO/demo.env"
DATA=$KERNA_COMMON_APPDATA/Belda/Zaimu/data/0001
DESCRIPTOR=$DATA/bdacc.ini
DATABASES=("$KERNA_COMMON_APPDATA/Belda/Zaimu/data/bdaccdef.fdb" "$DATA/bdacc.fdb")
ARGS=(--data "$DATA" --output "$OUT" --tax exclusive)

checksum() {
    [[ -f $1 ]] && sha256sum <"$1" | cut -d' ' -f1
}

descriptor_status() {
    iconv -f CP932 -t UTF-8 <"$DESCRIPTOR" | tr -d '\r' | sed -n 's/^STATUS=//p' | head -n 1
}

# Temporary files of atomic writes (NAME.tmp-…) anywhere in the installation or the output.
leftovers() {
    find "$DEMO" "$OUTDIR" -name '*.tmp-*' -printf '%P\n' 2>/dev/null
}

# Each database through a full read-only validation, side by side; prints what is found,
# nothing when all are sound.
validation_report() {
    local i
    for i in "${!DATABASES[@]}"; do
        {
            timeout -s KILL "$VALIDATION_TIMEOUT" gfix -v -full -n -user SYSDBA \
                "${DATABASES[$i]}" >"$WORKDIR/validation-$i.log" 2>&1 ||
                echo "gfix did not end within $VALIDATION_TIMEOUT s" >>"$WORKDIR/validation-$i.log"
        } &
    done
    wait
    for i in "${!DATABASES[@]}"; do
        [[ ! -s $WORKDIR/validation-$i.log ]] ||
            printf '%s:\n%s\n' "${DATABASES[$i]}" "$(cat "$WORKDIR/validation-$i.log")"
    done
}

# What a validation found beyond page warnings (orphan pages: a page allocated by a process
# that died before linking it; space lost, nothing damaged).
validation_errors() {
    grep -v -e '^$' -e ':$' -e '^Summary of validation errors' -e 'page warnings' <<<"$1"
}

# Validates after a kill: an error is a violation; orphan pages are counted and given back
# (gfix -v -full repairs them), after which the database must be sound.
check_databases() {
    local report i
    report=$(validation_report)
    [[ -n $report ]] || return 0
    if [[ -n $(validation_errors "$report") ]]; then
        [[ $report != *"did not end"* ]] || BLOCKED=1
        count "validation failures"
        violation "validation: $report"
        return
    fi
    for i in "${!DATABASES[@]}"; do
        [[ -s $WORKDIR/validation-$i.log ]] || continue
        count "orphan pages (validation warnings) in ${DATABASES[$i]##*/}"
        timeout -s KILL "$VALIDATION_TIMEOUT" gfix -v -full -user SYSDBA "${DATABASES[$i]}" \
            >/dev/null 2>&1
    done
    report=$(validation_report)
    if [[ -n $report ]]; then
        count "validation failures"
        violation "validation after giving back orphan pages: $report"
    fi
}

# An unkilled run with a deadline; sets RUN_RC (137 when it had to be killed) and writes its
# messages to $1.
run_export() {
    timeout -s KILL "$2" "$EXPORT" "${ARGS[@]}" >"$1" 2>&1
    RUN_RC=$?
}

# Milliseconds after the start of a complete run at which its progress lines appeared:
# "connect" (logged on), "build" (data open, aggregation begins), "written" (file written), "end".
declare -A MARKS=()
time_reference_run() {
    local start line stamp
    start=${EPOCHREALTIME/./}
    while IFS= read -r line; do
        stamp=$(((${EPOCHREALTIME/./} - start) / 1000))
        case $line in
            *会計データに接続中*) MARKS[connect]+="$stamp " ;;
            *連動データの作成中*) MARKS[build]+="$stamp " ;;
            *中間ファイルが作成されました*) MARKS[written]+="$stamp " ;;
        esac
    done < <("$EXPORT" "${ARGS[@]}" 2>&1 >/dev/null)
    MARKS[end]+="$(((${EPOCHREALTIME/./} - start) / 1000)) "
}

median() {
    tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'
}

echo "== reference runs"
bad=$(validation_report)
[[ -z $bad ]] || die "the fresh demo fails validation: $bad"
"$EXPORT" --data "$DATA" --output "$OUT" --period first-half >"$WORKDIR/old.log" 2>&1 ||
    die "the export of the old file failed: $(cat "$WORKDIR/old.log")"
cp "$OUT" "$WORKDIR/old.xml"
for _ in 1 2 3; do time_reference_run; done
cp "$OUT" "$WORKDIR/new.xml"
OLD_SUM=$(checksum "$WORKDIR/old.xml")
NEW_SUM=$(checksum "$WORKDIR/new.xml")
[[ $OLD_SUM != "$NEW_SUM" ]] || die "the old and the new file are the same; the check would see nothing"
[[ $(descriptor_status) == 1 ]] || die "the descriptor is not free after the reference runs"
cp "$DESCRIPTOR" "$WORKDIR/descriptor-free.ini"
for mark in connect build written end; do
    [[ -n ${MARKS[$mark]:-} ]] || die "the reference run printed no '$mark' line"
    declare "T_${mark^^}=$(median "${MARKS[$mark]}")"
done
# shellcheck disable=SC2153
echo "run: ${T_END} ms (logged on ${T_CONNECT} ms, data open ${T_BUILD} ms, file written ${T_WRITTEN} ms)"
NEXT_TIMEOUT=$((T_END * 5 / 1000 + 30))

# --- figures ------------------------------------------------------------------------------
declare -A COUNT=()
VIOLATIONS=()
count() {
    COUNT[$1]=$((${COUNT[$1]:-0} + 1))
}
violation() {
    VIOLATIONS+=("trial $TRIAL ($SIGNAL at ${DELAY} ms): $*")
    echo "   VIOLATION: $*"
}

# The moment of the kill, from what the killed run had printed when the signal went out.
phase_of_progress() {
    local printed=$1
    if [[ $printed == *中間ファイルが作成されました* ]]; then
        echo "after the write"
    elif [[ $printed == *連動データの作成中* ]]; then
        echo "aggregation"
    elif [[ $printed == *会計データに接続中* ]]; then
        echo "opening the data"
    else
        echo "start-up and logon"
    fi
}

# Whether a child of ours still runs (a zombie waits only for its exit status to be read).
running() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    [[ ${stat%% *} != Z ]]
}

# Kills the run at DELAY ms or, aimed at the write (WATCH), the moment the output's temporary
# file exists: the run goes under strace, which holds every fsync for a while, so that the
# window between the temporary file and its rename can be hit at all. Sets RC, HUNG, SENT and
# PRINTED (the run's messages up to the signal).
killed_run() {
    local err=$TRIAL_DIR/killed.log launcher target start deadline temp
    if [[ $WATCH == 1 ]]; then
        strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=300000 \
            "$EXPORT" "${ARGS[@]}" >"$err" 2>&1 &
        launcher=$!
        target=
        start=${EPOCHREALTIME/./}
        deadline=$((start + NEXT_TIMEOUT * 1000000))
        while running "$launcher" && ((${EPOCHREALTIME/./} < deadline)); do
            temp=$(compgen -G "$OUT.tmp-*" | head -n 1)
            if [[ -n $temp ]]; then
                # NAME.tmp-HOST-PID-N names the writer.
                target=${temp%-*}
                target=${target##*-}
                break
            fi
        done
        DELAY=$(((${EPOCHREALTIME/./} - start) / 1000))
    else
        env --default-signal=INT,TERM,HUP "$EXPORT" "${ARGS[@]}" >"$err" 2>&1 &
        launcher=$!
        target=$launcher
        sleep "$(printf '%d.%03d' $((DELAY / 1000)) $((DELAY % 1000)))"
    fi
    PRINTED=$(cat "$err")
    SENT=0
    if [[ -n $target ]] && running "$launcher"; then
        kill -s "$SIGNAL" "$target" 2>/dev/null && SENT=1
    fi
    HUNG=0
    deadline=$((${EPOCHREALTIME/./} + SIGNAL_TIMEOUT * 1000000))
    while running "$launcher"; do
        if ((${EPOCHREALTIME/./} > deadline)); then
            HUNG=1
            kill -s KILL "${target:-$launcher}" "$launcher" 2>/dev/null
            break
        fi
        sleep 0.02
    done
    wait "$launcher" 2>/dev/null
    RC=$?
}

# The next run after a kill must write the complete new file, or refuse a data left in use
# with the state box's words; then the data is cleared as the data details would clear it.
next_run() {
    local status=$1 log=$TRIAL_DIR/next.log
    run_export "$log" "$NEXT_TIMEOUT"
    if [[ $status == 2 ]]; then
        if ((RUN_RC == 1)) && grep -q '使用中のため処理が行えません' "$log" &&
            grep -q '異常終了' "$log"; then
            count "left in use, reported"
        elif ((RUN_RC == 137)); then
            BLOCKED=1
            violation "the next run hung on the data left in use"
        else
            violation "the data left in use was not reported (exit $RUN_RC): $(head -c 400 "$log")"
        fi
        cp "$WORKDIR/descriptor-free.ini" "$DESCRIPTOR"
        run_export "$log" "$NEXT_TIMEOUT"
    fi
    if ((RUN_RC == 137)); then
        BLOCKED=1
        violation "the next run hung (killed after $NEXT_TIMEOUT s): the killed run left it blocked"
    elif ((RUN_RC != 0)); then
        violation "the next run failed (exit $RUN_RC): $(head -c 400 "$log")"
    elif [[ $(checksum "$OUT") != "$NEW_SUM" ]]; then
        violation "the next run did not write the new file"
    fi
    [[ $(descriptor_status) == 1 ]] || violation "the descriptor is not free after the next run"
    local left
    left=$(leftovers)
    if [[ -n $left ]]; then
        count "leftovers after the next run"
        violation "temporary files left after the next run: $(tr '\n' ' ' <<<"$left")"
    fi
}

# Right after the killed run another program opens each database at once (isql, which waits on
# whatever lock a dead process could have left held in the lock folder, as every embedded
# process would).
OPEN_LIMIT_MS=2000
SLOWEST_OPEN=0
OPEN_SQL=$WORKDIR/open.sql
echo "SELECT COUNT(*) FROM RDB\$DATABASE;" >"$OPEN_SQL"
check_open() {
    local db start took
    for db in "${DATABASES[@]}"; do
        start=${EPOCHREALTIME/./}
        if ! timeout -s KILL 10 isql-fb -q -user SYSDBA -i "$OPEN_SQL" "$db" >/dev/null 2>&1; then
            count "databases not open within ${OPEN_LIMIT_MS} ms"
            violation "isql could not open ${db##*/} after the trial"
            continue
        fi
        took=$(((${EPOCHREALTIME/./} - start) / 1000))
        ((took > SLOWEST_OPEN)) && SLOWEST_OPEN=$took
        if ((took > OPEN_LIMIT_MS)); then
            count "databases not open within ${OPEN_LIMIT_MS} ms"
            violation "isql took $took ms to open ${db##*/} after the trial"
        fi
    done
}

# What a run that SIGTERM, SIGINT or SIGHUP reached left (see the head of this script).
check_stopped_run() {
    local status=$1 left=$2 file=$3 stopped=$((128 + $(kill -l "$SIGNAL")))
    if ((HUNG)); then
        violation "SIG$SIGNAL: the run did not end"
    elif ((RC == stopped)); then
        [[ ! -s $TRIAL_DIR/killed.log ]] || grep -q '処理を中断しました。' "$TRIAL_DIR/killed.log" ||
            violation "SIG$SIGNAL: exit $RC without the stop line: $(head -c 400 "$TRIAL_DIR/killed.log")"
    elif ((RC != 0)); then
        violation "SIG$SIGNAL: exit $RC instead of $stopped: $(head -c 400 "$TRIAL_DIR/killed.log")"
    elif [[ $file != new ]]; then
        violation "SIG$SIGNAL: exit 0 without the new file"
    fi
    [[ $status == 1 ]] || violation "SIG$SIGNAL: the data is left in use"
    [[ -z $left ]] || violation "SIG$SIGNAL: temporary files left: $(tr '\n' ' ' <<<"$left")"
}

one_trial() {
    cp "$WORKDIR/old.xml" "$OUT"
    # The shell's own note of a job that a signal ended is no finding.
    killed_run 2>/dev/null
    local sum status left phase file=BAD
    sum=$(checksum "$OUT")
    status=$(descriptor_status)
    left=$(leftovers)
    count "signal $SIGNAL"
    if ((SENT == 0)); then
        phase="ended before the signal"
    else
        phase=$(phase_of_progress "$PRINTED")
    fi
    count "moment: $phase"
    if [[ $sum == "$OLD_SUM" ]]; then
        file=old
        count "old file kept"
        if grep -q "^rec1.xml.tmp-" <<<"$left"; then
            count "file: during the write"
        else
            count "file: before the file"
        fi
    elif [[ $sum == "$NEW_SUM" ]]; then
        file=new
        count "new file complete"
        count "file: after the file"
    else
        count "half-written file"
        violation "the output is neither the old nor the new file (sha256 ${sum:-missing})"
    fi
    if [[ $SIGNAL != KILL ]]; then
        if ((HUNG)); then
            count "$SIGNAL: hung, killed after ${SIGNAL_TIMEOUT} s"
        elif ((RC == 128 + $(kill -l "$SIGNAL"))) &&
            grep -q '処理を中断しました。' "$TRIAL_DIR/killed.log"; then
            count "$SIGNAL: stopped with the stop line, exit $RC"
        elif ((RC > 128)); then
            count "$SIGNAL: ended by SIG$(kill -l $((RC - 128)))"
        else
            count "$SIGNAL: exit code $RC"
        fi
    fi
    [[ -z $left ]] || count "temporary files left by the killed run"
    [[ $SIGNAL == KILL || $SENT == 0 ]] || check_stopped_run "$status" "$left" "$file"
    check_open
    check_databases
    [[ $status == 1 || $status == 2 ]] || violation "the descriptor's state after the kill is '$status'"
    printf ' %3d %-4s %5d ms %-22s rc=%-3s hung=%d descriptor=%s file=%s\n' "$TRIAL" "$SIGNAL" \
        "$DELAY" "$phase" "$RC" "$HUNG" "$status" "$file"
    next_run "$status"
}

echo "== $TRIALS trials"
BLOCKED=0
for ((TRIAL = 1; TRIAL <= TRIALS && !BLOCKED; TRIAL++)); do
    pick=$((RANDOM % 20))
    if ((pick < 13)); then
        SIGNAL=KILL
    elif ((pick < 16)); then
        SIGNAL=TERM
    elif ((pick < 18)); then
        SIGNAL=INT
    else
        SIGNAL=HUP
    fi
    # One trial in eight waits for the output's temporary file to appear and kills then: the
    # write itself lasts too short a time for uniform moments to hit it often.
    WATCH=0
    if ((TRIAL % 8 == 0)) && [[ -n $STRACE ]]; then
        WATCH=1
        SIGNAL=KILL
        count "aimed at the write"
    fi
    DELAY=$(((RANDOM * 32768 + RANDOM) % (T_END + 1)))
    one_trial
done

echo "== figures"
figure() {
    printf '  %-52s %d\n' "$1" "${COUNT[$1]:-0}"
}
((BLOCKED)) && echo "stopped after trial $((TRIAL - 1)): Firebird was left blocked"
echo "trials: $((TRIAL - 1)) of $TRIALS (seed $SEED, $ROWS journal rows, a run ${T_END} ms)"
echo "signals:"
for key in "signal KILL" "signal TERM" "signal INT" "signal HUP" "aimed at the write"; do
    figure "$key"
done
printf '  %-52s %d ms\n' "slowest open by isql after a trial" "$SLOWEST_OPEN"
figure "databases not open within ${OPEN_LIMIT_MS} ms"
echo "kill moments by the run's progress:"
for key in "start-up and logon" "opening the data" "aggregation" "after the write" \
    "ended before the signal"; do figure "moment: $key"; done
echo "kill moments by the output file:"
for key in "before the file" "during the write" "after the file"; do figure "file: $key"; done
echo "outcomes:"
for key in "old file kept" "new file complete" "half-written file" "left in use, reported" \
    "temporary files left by the killed run" "leftovers after the next run"; do figure "$key"; done
for db in "${DATABASES[@]}"; do figure "orphan pages (validation warnings) in ${db##*/}"; done
figure "validation failures"
echo "SIGTERM, SIGINT and SIGHUP:"
while IFS= read -r key; do
    [[ -n $key ]] && figure "$key"
done < <(printf '%s\n' "${!COUNT[@]}" | grep -E '^(TERM|INT|HUP):' | sort)
printf '  %-52s %d\n' "violations" "${#VIOLATIONS[@]}"
if ((${#VIOLATIONS[@]})); then
    printf '%s\n' "${VIOLATIONS[@]}" >&2
    exit 1
fi
echo "kill-test: no violation"
