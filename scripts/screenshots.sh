#!/usr/bin/env bash
# screenshots.sh [BUILD_DIR]: makes the README's pictures of the dialogs in docs/screenshots/.
# Builds kerna-rendo, kerna-screens and kerna-export (in BUILD_DIR, else $BUILD_DIR, else build/), writes a
# demo installation into a temporary folder and, on a virtual display (Xvfb), starts the wizard
# on it for the logon dialog and kerna-screens for each other dialog. A small window manager
# (openbox) gives the windows their title bars and the keyboard focus a user's desktop would give
# them. Each window is found by its title with xwininfo and taken with its frame by ImageMagick's
# import.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

# Seconds to wait for a window before giving up, and for it to paint once it is there.
WINDOW_TIMEOUT=30
SETTLE=1

die() {
    echo "screenshots.sh: $*" >&2
    exit 1
}

# The id of a viewable window titled exactly $1, once there is one.
wait_window() {
    local title=$1 id tries=$((WINDOW_TIMEOUT * 5))
    while ((tries-- > 0)); do
        # A window that is going away may refuse the query: ask again.
        for id in $(xwininfo -root -tree 2>/dev/null |
            awk -v t="\"$title\":" 'index($0, t) { print $1 }'); do
            if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
                sleep "$SETTLE"
                echo "$id"
                return 0
            fi
        done
        sleep 0.2
    done
    return 1
}

# take FILE ID [import options]: the window with its frame, without a time stamp, so that an
# unchanged dialog gives an unchanged file.
take() {
    local file=$1 id=$2
    shift 2
    import -frame -window "$id" "$@" -strip -define png:exclude-chunks=date,time "png:$file"
    echo "screenshots.sh: $file"
}

# shot NAME TITLE [CAPTURED_TITLE] -- COMMAND...: starts COMMAND, waits for the window TITLE and
# saves NAME.png. With CAPTURED_TITLE the picture is of that window's area of the screen, with
# the windows over it (the progress window over its owner).
shot() {
    local name=$1 title=$2 captured="" pid id
    shift 2
    if [[ $1 != -- ]]; then
        captured=$1
        shift
    fi
    shift
    "$@" >>"$WORK/programs.log" 2>&1 &
    pid=$!
    id=$(wait_window "$title") || {
        kill "$pid" 2>/dev/null || true
        die "no window \"$title\" from $1; its output: $(tail -n 20 "$WORK/programs.log")"
    }
    if [[ -n $captured ]]; then
        id=$(wait_window "$captured") || die "no window \"$captured\" under \"$title\""
        take "$OUT/$name.png" "$id" -screen
    else
        take "$OUT/$name.png" "$id"
    fi
    # Killed outright: a logged-on program given SIGTERM can hang in the database client's
    # own signal handler.
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
}

start_window_manager() {
    local tries=$((WINDOW_TIMEOUT * 5))
    openbox >>"$WORK/programs.log" 2>&1 &
    WM_PID=$!
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        ((tries-- > 0)) ||
            die "the window manager did not start: $(tail -n 20 "$WORK/programs.log")"
        sleep 0.2
    done
}

capture() {
    local apps=$BUILD_DIR/apps
    start_window_manager
    # shellcheck disable=SC1091
    source "$WORK/demo/demo.env"
    # The programs are stopped, not closed: what they leave in the temporary folder goes with WORK.
    export TMPDIR=$WORK/tmp
    mkdir -p "$TMPDIR"
    # A file exported before, for the file page's pictures; first, while REC 1 is free (the
    # pictures' programs are killed with it open).
    [[ -e $EARLIER ]] || "$apps/kerna-export" --data "$KERNA_COMMON_APPDATA/Belda/Zaimu/data/0001" \
        --output "$EARLIER" >>"$WORK/programs.log" 2>&1 ||
        die "kerna-export failed: $(tail -n 5 "$WORK/programs.log")"
    # The wizard's first window after start-up is the logon, with the demo's connection mode.
    shot logon "ログイン" -- "$apps/kerna-rendo"
    shot data-server "データサーバーの設定" -- "$apps/kerna-screens" data-server
    shot data-selection "データ選択" -- "$apps/kerna-screens" data-selection
    shot shared-area "共有データの選択" -- "$apps/kerna-screens" shared-area
    shot confirmation "ケルナ連動コンポーネント" -- "$apps/kerna-screens" confirmation
    shot differences "ケルナ連動コンポーネント" -- "$apps/kerna-screens" differences
    shot state-box "選択データの状態" -- "$apps/kerna-screens" state-box
    shot db-error "ケルナ連動コンポーネント" -- "$apps/kerna-screens" db-error
    shot progress "連動データの作成中" "連動ﾃﾞｰﾀの作成" -- "$apps/kerna-screens" progress
    shot period-april-march "計算対象期間" -- "$apps/kerna-screens" period-april-march
    shot period-six-months "計算対象期間" -- "$apps/kerna-screens" period-six-months
    local wizard="法人税のケルナ（平成21年度版 以降） from Belda財務10" state
    for state in intro data conditions equity equity-medical file summary; do
        shot "wizard-$state" "$wizard" -- env XDG_DOCUMENTS_DIR="$HOME/Documents" \
            "$apps/kerna-screens" "wizard-$state"
    done
    # The file page's 参照 dialog on the documents folder, which holds the file exported above
    # (the overwrite question is taken over the dialog), and Finish into a folder that went away
    # after the file page.
    shot save-dialog "中間ﾌｧｲﾙの指定" -- env XDG_DOCUMENTS_DIR="$DOCUMENTS" \
        "$apps/kerna-screens" save-dialog
    shot overwrite-question "中間ﾌｧｲﾙの指定" "中間ﾌｧｲﾙの指定" -- env XDG_DOCUMENTS_DIR="$DOCUMENTS" \
        "$apps/kerna-screens" overwrite-question
    shot finish-failed "ケルナ連動コンポーネント" -- env XDG_DOCUMENTS_DIR="$DOCUMENTS" \
        "$apps/kerna-screens" finish-failed
    # 「内容の確認」 on the summary page: the statements Finish is about to write.
    shot statements-view "内容の確認" -- env XDG_DOCUMENTS_DIR="$HOME/Documents" \
        "$apps/kerna-screens" statements-view
    kill "$WM_PID"
}

if [[ ${1:-} == --capture ]]; then
    # Inside the virtual display: BUILD_DIR, OUT and WORK come from the outer run.
    capture
    exit 0
fi

BUILD_DIR=$(realpath -m "${1:-${BUILD_DIR:-$ROOT/build}}")
OUT=$ROOT/docs/screenshots
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kerna-screens.XXXXXX")
# The wizard's file page takes only a file in an existing folder: the documents folder is made
# for the run when missing, and what the run puts there goes at the end.
DOCUMENTS=$HOME/Documents
EARLIER=$DOCUMENTS/ベルダ商事_第12期.xml
MADE_FILES=()
MADE_FOLDER=""
[[ -e $EARLIER ]] || MADE_FILES=("$EARLIER" "$EARLIER.manifest.json")
# Start-up makes its own folder below the documents folder; a folder made here goes whole.
[[ -d $DOCUMENTS ]] || MADE_FOLDER=$DOCUMENTS
mkdir -p "$DOCUMENTS"
clean_up() {
    ((${#MADE_FILES[@]} == 0)) || rm -f -- "${MADE_FILES[@]}"
    [[ -z $MADE_FOLDER ]] || rm -rf -- "$MADE_FOLDER"
    rm -rf "$WORK"
}
trap clean_up EXIT
# Firebird's lock folder of this run only: a killed program's lock files cannot then block the
# machine's other embedded Firebird users, and they go with WORK.
export FIREBIRD_LOCK=$WORK/firebird-lock
mkdir -p "$FIREBIRD_LOCK"

bash "$ROOT/scripts/install-deps.sh"
if [[ ! -f $BUILD_DIR/CMakeCache.txt ]]; then
    LAUNCHER=()
    command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}"
fi
cmake --build "$BUILD_DIR" --target kerna-rendo kerna-screens kerna-export

# The demo's databases are opened directly: an ordinary account needs the firebird group.
WITH_GROUP=(bash "$ROOT/scripts/firebird-group.sh" run)
"${WITH_GROUP[@]}" "$ROOT/dbschema/make-demo" "$WORK/demo" >"$WORK/make-demo.log" 2>&1 ||
    die "make-demo failed: $(tail -n 5 "$WORK/make-demo.log")"

mkdir -p "$OUT"
export BUILD_DIR OUT WORK DOCUMENTS EARLIER
"${WITH_GROUP[@]}" xvfb-run -a -s "-screen 0 1280x800x24" bash "$ROOT/scripts/screenshots.sh" \
    --capture
