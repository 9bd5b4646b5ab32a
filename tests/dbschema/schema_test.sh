#!/usr/bin/env bash
# Tests of the accounting database scripts and the demo generator on real Firebird databases.
# usage: schema_test.sh objects|logon|balances|demo|journal-rows|catalogue-rows WORKDIR [DEMODIR]
set -uo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
CREATE_DB=$ROOT/dbschema/create-db.sh
CASE=$1
WORK=$2
DEMO=${3:-}
FAILURES=0

fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

expect_eq() {
    local what=$1 expected=$2 actual=$3
    [[ $expected == "$actual" ]] || fail "$what"$'\n'"  expected: $expected"$'\n'"  actual:   $actual"
}

# Runs SQL on a database and prints the result rows without headings, trimmed.
q() {
    local db=$1 sql=$2 script
    script=$(mktemp --suffix=.sql -p "$WORK")
    printf "CONNECT '%s';\nSET HEADING OFF;\n%s\n" "$db" "$sql" >"$script"
    isql-fb -q -ch UTF8 -user BELDA -i "$script" 2>&1 |
        sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e 's/[[:space:]][[:space:]]*/ /g' | grep -v '^$'
    rm -f "$script"
}

new_db() {
    local kind=$1 path=$2
    "$CREATE_DB" "$kind" "$path" || { echo "create-db.sh $kind failed" >&2; exit 1; }
}

# --- every table and procedure exists, with the result columns the readers rely on -------

test_objects() {
    new_db system "$WORK/sys.fdb"
    new_db user "$WORK/user.fdb"
    local name
    for name in OPERATOR LOGONUSERLIST SYSDEF SYSREG SYSTEMINI GENGO DATALIST DATALIST_EX \
        CHILD_DATALIST DATAPLACEMAN KENSAKUJYOKEN SERVERDATALIST CHILD_SERVERDATALIST; do
        expect_eq "system table $name" 1 \
            "$(q "$WORK/sys.fdb" "SELECT COUNT(*) FROM RDB\$RELATIONS WHERE RDB\$RELATION_NAME = '$name';")"
    done
    for name in LOGONUSERTEST SP_SETEVENT FILEOPERATION DIRECTORYTEST LONGTOSHORTFILENAME; do
        expect_eq "system procedure $name" 1 \
            "$(q "$WORK/sys.fdb" "SELECT COUNT(*) FROM RDB\$PROCEDURES WHERE RDB\$PROCEDURE_NAME = '$name';")"
    done
    for name in ACCDEF1 ACCDEF2 ACCVERSION KAMOKUMST BUMONMST OPDEFSISETU OPLICENSE ACCTOTALNAME \
        SISETUMST ACCREG ACCREG_BLOB_BINARY SISETREG MSD_HOUKOKU EXTERKS KES_HENDOUKEISAN \
        KES_HENDOUKAMOKU KESSAN_CHUKIHYO_RENDO SIWAKE; do
        expect_eq "user table $name" 1 \
            "$(q "$WORK/user.fdb" "SELECT COUNT(*) FROM RDB\$RELATIONS WHERE RDB\$RELATION_NAME = '$name';")"
    done

    local params="SELECT CAST(LIST(TRIM(RDB\$PARAMETER_NAME), ' ') AS VARCHAR(2000)) FROM (SELECT RDB\$PARAMETER_NAME FROM
        RDB\$PROCEDURE_PARAMETERS WHERE RDB\$PROCEDURE_NAME = '%s' AND RDB\$PARAMETER_TYPE = %d
        ORDER BY RDB\$PARAMETER_NUMBER);"
    local slots="" i
    for i in $(seq -w 1 16); do slots+=" KAR$i"; done
    for i in $(seq -w 1 16); do slots+=" KAS$i"; done
    local zanp=""
    for i in $(seq -w 1 14); do zanp+=" ZANP$i"; done
    # shellcheck disable=SC2059
    expect_eq "SP_SISANHYO_KESSAN results" \
        "GROUPM1 GROUPM2 USERCODE KCODE KNAME BSPL TAISHAKU MSTREC SUBREC KAISIZAN$slots KISHU0$zanp" \
        "$(q "$WORK/user.fdb" "$(printf "$params" SP_SISANHYO_KESSAN 1)")"
    # shellcheck disable=SC2059
    expect_eq "SP_SISETUHIKAKU_SISANHYO results" \
        "GROUPM3 USERCODE KCODE KNAME BSPL TAISHAKU MSTREC SUBREC KAISIZAN$slots" \
        "$(q "$WORK/user.fdb" "$(printf "$params" SP_SISETUHIKAKU_SISANHYO 1)")"
    # shellcheck disable=SC2059
    expect_eq "LOGONUSERTEST inputs" "PCNAME GROUPID OPCODE APPVERSION PASWORD" \
        "$(q "$WORK/sys.fdb" "$(printf "$params" LOGONUSERTEST 0)")"
    # The file procedures, from the server's module or, where it is not installed, stand-ins
    # that say so.
    local proc expected
    for proc in "FILEOPERATION|MODE FILEPATH1 FILEPATH2|WBOOL" "DIRECTORYTEST|MODE FILEPATH1|WBOOL" \
        "LONGTOSHORTFILENAME|LONGNAME|SHORTNAME"; do
        IFS='|' read -r name expected <<<"$proc"
        # shellcheck disable=SC2059
        expect_eq "$name inputs|outputs" "$expected" \
            "$(q "$WORK/sys.fdb" "$(printf "$params" "$name" 0)")|$(q "$WORK/sys.fdb" "$(printf "$params" "$name" 1)")"
    done
    if [[ $(q "$WORK/sys.fdb" "SELECT COALESCE(RDB\$ENGINE_NAME, 'PSQL') FROM RDB\$PROCEDURES WHERE RDB\$PROCEDURE_NAME = 'FILEOPERATION';") == PSQL ]]; then
        q "$WORK/sys.fdb" "SELECT WBOOL FROM FILEOPERATION('FEXIST', '/', '');" | grep -q 'FILEOPS_NOT_INSTALLED' ||
            fail "the stand-in of FILEOPERATION does not say that the module is missing"
    fi

    # Text columns speak Shift_JIS (JIS X 0208) and amounts have four decimals.
    q "$WORK/user.fdb" "INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('01', '営業部'); COMMIT;" >/dev/null
    expect_eq "Shift_JIS bytes of a name" "sjis" \
        "$(q "$WORK/user.fdb" "SELECT IIF(CAST(BNAME AS VARCHAR(10) CHARACTER SET OCTETS) = x'89638BC69594', 'sjis', 'other') FROM BUMONMST;")"
    expect_eq "character set of a text column" "SJIS_0208" \
        "$(q "$WORK/user.fdb" "SELECT TRIM(C.RDB\$CHARACTER_SET_NAME) FROM RDB\$RELATION_FIELDS R JOIN RDB\$FIELDS F ON F.RDB\$FIELD_NAME = R.RDB\$FIELD_SOURCE JOIN RDB\$CHARACTER_SETS C ON C.RDB\$CHARACTER_SET_ID = F.RDB\$CHARACTER_SET_ID WHERE R.RDB\$RELATION_NAME = 'KAMOKUMST' AND R.RDB\$FIELD_NAME = 'KNAME';")"
    expect_eq "scale of SIWAKE.KINGAKU" "-4 18" \
        "$(q "$WORK/user.fdb" "SELECT F.RDB\$FIELD_SCALE, F.RDB\$FIELD_PRECISION FROM RDB\$RELATION_FIELDS R JOIN RDB\$FIELDS F ON F.RDB\$FIELD_NAME = R.RDB\$FIELD_SOURCE WHERE R.RDB\$RELATION_NAME = 'SIWAKE' AND R.RDB\$FIELD_NAME = 'KINGAKU';")"

    # create-db.sh replaces an existing file and refuses bad arguments.
    q "$WORK/user.fdb" "INSERT INTO ACCVERSION (REC) VALUES (1); COMMIT;" >/dev/null
    new_db user "$WORK/user.fdb"
    expect_eq "a replaced database is empty" 0 "$(q "$WORK/user.fdb" "SELECT COUNT(*) FROM ACCVERSION;")"
    "$CREATE_DB" other "$WORK/x.fdb" 2>/dev/null && fail "create-db.sh accepted the kind 'other'"
    "$CREATE_DB" user /proc/no/such/place.fdb 2>/dev/null && fail "create-db.sh succeeded on an unwritable path"
    [[ -e $WORK/x.fdb ]] && fail "create-db.sh left a file behind for a bad kind"
}

# --- LOGONUSERTEST checks code and password and records the logon -------------------------

test_logon() {
    local db=$WORK/sys.fdb
    new_db system "$db"
    q "$db" "INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, OPPASS, JOBLEVEL) VALUES (10000, 1, 'デモ担当者', 'demo', 9);
             INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, OPPASS, JOBLEVEL) VALUES (10000, 2, '山田　花子', 'yamada', 1);
             COMMIT;" >/dev/null
    # computer, group, code, password -> NUM LOGINCODE JOBLEVEL; run in this order, each
    # logon that succeeds stays recorded for the following rows.
    local cases="PC-A|10000|1|wrong|-1 1 0
PC-A|10000|1|Demo|-1 1 0
PC-A|10000|1|demo |-1 1 0
PC-A|10000|99|demo|-1 99 0
PC-A|20000|1|demo|-1 1 0
PC-A|10000|1|demo|0 1 9
PC-A|10000|1|demo|0 1 9
pc-a|10000|1|demo|0 1 9
PC-B|10000|1|demo|-3 1 9
PC-B|10000|2|yamada|1 2 1"
    local pc group code pass expected
    while IFS='|' read -r pc group code pass expected; do
        q "$db" "SELECT * FROM LOGONUSERTEST('$pc', $group, $code, 2, '$pass'); COMMIT;" >"$WORK/out"
        expect_eq "logon $pc group $group code $code password '$pass'" "$expected" "$(head -n 1 "$WORK/out")"
    done <<<"$cases"
    expect_eq "logon records" "100000001 pc-a 2|100000002 PC-B 2" \
        "$(q "$db" "SELECT OPCODE, PCNAME, APPVERSION FROM LOGONUSERLIST ORDER BY OPCODE;" | paste -sd'|')"
    q "$db" "DELETE FROM LOGONUSERLIST WHERE OPCODE = 100000001; COMMIT;" >/dev/null
    expect_eq "logon from another computer once the record is gone" "1 1 9" \
        "$(q "$db" "SELECT * FROM LOGONUSERTEST('PC-B', 10000, 1, 2, 'demo'); COMMIT;")"
}

# --- SP_SISANHYO_KESSAN derives balances from the journal in both tax modes ----------------

# A small user database: 8 accounts in use, one account out of use, a journal of 9 lines.
balance_fixture() {
    local db=$1
    new_db user "$db"
    q "$db" "
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, SUBREC, BSPL, TAISHAKU, EXT1_KS, USE) VALUES (1, '111', '111', '現金',       '1110', '1110', 1, 'B', 1, 1, 1);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, SUBREC, BSPL, TAISHAKU, EXT1_KS, USE) VALUES (2, '132', '132', '売掛金',     '1130', '1130', 2, 'B', 1, 2, 1);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, SUBREC, BSPL, TAISHAKU, EXT1_KS, USE) VALUES (3, '165', '165', '仮払消費税', '1310', '1310', 5, 'B', 1, 3, 1);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, SUBREC, BSPL, TAISHAKU, EXT1_KS, USE) VALUES (4, '321', '321', '仮受消費税', '2150', '2150', 4, 'B', 3, 4, 1);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, SUBREC, BSPL, TAISHAKU, EXT1_KS, USE) VALUES (5, '411', '411', '資本金',     '3110', '3110', 1, 'B', 3, 5, 1);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, SUBREC, BSPL, TAISHAKU, EXT1_KS, USE) VALUES (6, '511', '511', '売上高',     '4110', '4110', 1, 'P', 3, 6, 1);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, SUBREC, BSPL, TAISHAKU, EXT1_KS, USE) VALUES (7, '522', '522', '仕入高',     '5110', '5110', 2, 'P', 1, 7, 1);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, SUBREC, BSPL, TAISHAKU, EXT1_KS, USE) VALUES (8, '622', '622', '消耗品費',   '6110', '6110', 12, 'P', 1, 8, 1);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, SUBREC, BSPL, TAISHAKU, EXT1_KS, USE) VALUES (9, '636', '636', '寄付金',     '6110', '6110', 26, 'P', 1, 9, 0);
INSERT INTO ACCDEF2 (REC, KNAME, KCODE) VALUES (1, '仮払消費税', '165');
INSERT INTO ACCDEF2 (REC, KNAME, KCODE) VALUES (2, '仮受消費税', '321');
INSERT INTO KAMOKUZAN (MSTREC, KAISIZAN) VALUES (1, 1000000);
INSERT INTO KAMOKUZAN (MSTREC, KAISIZAN) VALUES (5, 1000000);
INSERT INTO KAMOKUZAN (MSTREC, KAISIZAN, KISHU0, ZANP03) VALUES (2, 0, 500, -500);
-- REC, period, debit, credit, net amount, tax, taxed side (1 debit, 2 credit), facility, status
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, ZEIGAKU, ZEIKBN, SCODE, STATUS) VALUES (1, DATE '2025-04-30',  1, 1, 6, 100000, 10000, 2, '001', 0);
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, ZEIGAKU, ZEIKBN, SCODE, STATUS) VALUES (2, DATE '2025-05-10',  2, 7, 1,  50000,  5000, 1, '001', 0);
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, ZEIGAKU, ZEIKBN, SCODE, STATUS) VALUES (3, DATE '2025-05-12',  2, 8, 1,   2000,   160, 1, '001', 0);
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, ZEIGAKU, ZEIKBN, SCODE, STATUS) VALUES (4, DATE '2026-03-31', 16, 1, 6,  30000,  2400, 2, '001', 0);
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, ZEIGAKU, ZEIKBN, SCODE, STATUS) VALUES (5, DATE '2025-07-31',  5, 2, 6,  20000,  2000, 2, '002', 0);
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, ZEIGAKU, ZEIKBN, SCODE, STATUS) VALUES (6, DATE '2025-07-31',  5, 1, 6, 999999, 99999, 2, '001', 2);
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, ZEIGAKU, ZEIKBN, SCODE, STATUS) VALUES (7, DATE '2025-06-25',  3, 1, 2,  22000,     0, 0, '001', 0);
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, ZEIGAKU, ZEIKBN, SCODE, STATUS) VALUES (8, DATE '2025-05-20',  2, 9, 1,   1000,     0, 0, '001', 0);
INSERT INTO SIWAKE (REC, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, ZEIGAKU, ZEIKBN, SCODE, STATUS) VALUES (9, DATE '2025-05-20',  2, 9, 1,   1000,   100, 1, '001', 1);
COMMIT;" >/dev/null
}

# Prints one line per result row: the code, then every non-zero amount as NAME=value.
nonzero_amounts() {
    local db=$1 from=$2 cols="KCODE, CAST(KAISIZAN AS BIGINT)" names="KAISIZAN" i
    for i in $(seq -w 1 16); do cols+=", CAST(KAR$i AS BIGINT)"; names+=" KAR$i"; done
    for i in $(seq -w 1 16); do cols+=", CAST(KAS$i AS BIGINT)"; names+=" KAS$i"; done
    q "$db" "SELECT $cols FROM $from ORDER BY KCODE;" | awk -v names="$names" '
        BEGIN { n = split(names, name, " ") }
        { line = $1; for (i = 1; i <= n; i++) if ($(i + 1) != 0) line = line " " name[i] "=" $(i + 1); print line }'
}

test_balances() {
    local db=$WORK/bal.fdb
    balance_fixture "$db"
    # Hand calculation. Line 6 (deleted) and line 9 (an old version) do not count; account
    # 636 is out of use, so line 8 only shows on the cash side.
    # Tax-inclusive (TAX 0): the taxed account and its partner carry net + tax.
    #   111 現金: debit p1 100000+10000, p3 22000, p16 30000+2400;
    #             credit p2 (50000+5000) + (2000+160) + 1000 = 58160
    #   132 売掛金: debit p5 20000+2000, credit p3 22000
    #   511 売上高: credit p1 110000, p5 22000, p16 32400
    #   522 仕入高: debit p2 55000;  622 消耗品費: debit p2 2160
    local inclusive="111 KAISIZAN=1000000 KAR01=110000 KAR03=22000 KAR16=32400 KAS02=58160
132 KAR05=22000 KAS03=22000
165
321
411 KAISIZAN=1000000
511 KAS01=110000 KAS05=22000 KAS16=32400
522 KAR02=55000
622 KAR02=2160"
    # Tax-exclusive (TAX 1): the taxed account keeps the net amount; the tax goes to
    #   165 仮払消費税 (taxed debit side): p2 5000 + 160 = 5160
    #   321 仮受消費税 (taxed credit side): p1 10000, p5 2000, p16 2400
    # and 511 drops to 100000 / 20000 / 30000, 522 to 50000, 622 to 2000.
    local exclusive="111 KAISIZAN=1000000 KAR01=110000 KAR03=22000 KAR16=32400 KAS02=58160
132 KAR05=22000 KAS03=22000
165 KAR02=5160
321 KAS01=10000 KAS05=2000 KAS16=2400
411 KAISIZAN=1000000
511 KAS01=100000 KAS05=20000 KAS16=30000
522 KAR02=50000
622 KAR02=2000"
    expect_eq "SP_SISANHYO_KESSAN(0,-1)" "$inclusive" "$(nonzero_amounts "$db" "SP_SISANHYO_KESSAN(0, -1)")"
    expect_eq "SP_SISANHYO_KESSAN(1,-1)" "$exclusive" "$(nonzero_amounts "$db" "SP_SISANHYO_KESSAN(1, -1)")"

    # The modes move the tax between accounts: per-side totals agree, and the taxed accounts
    # differ by exactly the tax of the valid lines (10000 + 5000 + 160 + 2400 + 2000 = 19560).
    local totals="SELECT CAST(SUM(KAR01+KAR02+KAR03+KAR05+KAR16) AS BIGINT), CAST(SUM(KAS01+KAS02+KAS03+KAS05+KAS16) AS BIGINT) FROM SP_SISANHYO_KESSAN(%d, -1);"
    # shellcheck disable=SC2059
    expect_eq "debit and credit totals agree in both modes" \
        "$(q "$db" "$(printf "$totals" 0)")" "$(q "$db" "$(printf "$totals" 1)")"
    expect_eq "tax moved by the mode" 19560 "$(q "$db" "SELECT CAST(SUM(I.KAR02 + I.KAS01 + I.KAS05 + I.KAS16 - X.KAR02 - X.KAS01 - X.KAS05 - X.KAS16) AS BIGINT) FROM SP_SISANHYO_KESSAN(0, -1) I JOIN SP_SISANHYO_KESSAN(1, -1) X ON X.KCODE = I.KCODE WHERE I.KCODE IN ('511', '522', '622');")"

    expect_eq "identity columns of an account" "1130 1130 132 132 売掛金 B 1 2 2" \
        "$(q "$db" "SELECT GROUPM1, GROUPM2, USERCODE, KCODE, KNAME, BSPL, TAISHAKU, MSTREC, SUBREC FROM SP_SISANHYO_KESSAN(0, -1) WHERE KCODE = '132';")"
    expect_eq "mid-year opening columns" "500 -500 0" \
        "$(q "$db" "SELECT CAST(KISHU0 AS BIGINT), CAST(ZANP03 AS BIGINT), CAST(ZANP14 AS BIGINT) FROM SP_SISANHYO_KESSAN(0, -1) WHERE KCODE = '132';")"

    # The medical-corporation trial balance: all facilities as above, one facility alone.
    expect_eq "SP_SISETUHIKAKU_SISANHYO all facilities" "$exclusive" \
        "$(nonzero_amounts "$db" "SP_SISETUHIKAKU_SISANHYO('', '', 1, 0, 0)")"
    expect_eq "SP_SISETUHIKAKU_SISANHYO facility 002" "111 KAISIZAN=1000000
132 KAR05=22000
165
321 KAS05=2000
411 KAISIZAN=1000000
511 KAS05=20000
522
622" "$(nonzero_amounts "$db" "SP_SISETUHIKAKU_SISANHYO('002', '002', 1, 0, 0)")"

    # An empty journal still gives one row per account in use.
    q "$db" "DELETE FROM SIWAKE; COMMIT;" >/dev/null
    expect_eq "rows without a journal" 8 "$(q "$db" "SELECT COUNT(*) FROM SP_SISANHYO_KESSAN(1, -1);")"
}

# --- make-demo writes a complete installation -------------------------------------------

# The value of KEY in a Shift_JIS ini file, as UTF-8.
ini_value() {
    iconv -f CP932 -t UTF-8 "$1" | tr -d '\r' | sed -n "s/^$2=//p" | head -n 1
}

# Amount sums of SP_SISANHYO_KESSAN rows: "sum_cols PREFIX FIRST LAST" gives
# "PREFIXnn+...+PREFIXmm".
sum_cols() {
    local prefix=$1 i out=""
    for i in $(seq -f %02g "$2" "$3"); do out+="${out:++}$prefix$i"; done
    printf '%s' "$out"
}

# Signed sums, under each account's side, of amount columns over all rows of the trial
# balance, blank separated; 0 for each column that balances.
signed_sums() {
    local db=$1 cols="" col
    shift
    for col in "$@"; do cols+="${cols:+, }CAST(SUM(IIF(TAISHAKU IN (1, 4), 1, -1) * $col) AS BIGINT)"; done
    q "$db" "SELECT $cols FROM SP_SISANHYO_KESSAN(0, -1);"
}

# Debit minus credit of each of the 16 periods, blank separated.
period_differences() {
    local db=$1 tax=$2 cols="" i
    for i in $(seq -w 1 16); do cols+="${cols:+, }CAST(SUM(KAR$i - KAS$i) AS BIGINT)"; done
    q "$db" "SELECT $cols FROM SP_SISANHYO_KESSAN($tax, -1);"
}

test_demo() {
    [[ -f $DEMO/demo.env ]] || { fail "no demo installation in $DEMO"; return; }
    local data=$DEMO/common/Belda/Zaimu/data
    local sys=$data/bdaccdef.fdb user=$data/0001/bdacc.fdb f
    for f in "$DEMO/AppInfo.ini" "$DEMO/registry.ini" "$DEMO/common/Belda/Zaimu/BeldaZaimu.ini"; do
        iconv -f CP932 -t UTF-8 "$f" >/dev/null 2>&1 || fail "$f is not Shift_JIS"
        [[ $(grep -c $'\r$' "$f") -eq $(wc -l <"$f") ]] || fail "$f has lines without CR LF"
    done
    for f in "$DEMO/common/Belda/Zaimu/ini" "$DEMO/common/Belda/Zaimu/log" \
        "$DEMO/common/Belda/Zaimu/temp" "$DEMO/run" "$DEMO/temp"; do
        [[ -d $f ]] || fail "folder $f missing"
    done
    expect_eq "AppTitle" "Belda財務" "$(ini_value "$DEMO/AppInfo.ini" AppTitle)"
    expect_eq "DataDefFile" "bdaccdef.fdb" "$(ini_value "$DEMO/AppInfo.ini" DataDefFile)"
    expect_eq "registry product" "Belda財務10" "$(ini_value "$DEMO/registry.ini" Product)"
    expect_eq "connection SYSDIR" "$data" "$(ini_value "$DEMO/common/Belda/Zaimu/BeldaZaimu.ini" SYSDIR)"
    expect_eq "demo.env" "export KERNA_COMMON_APPDATA=$DEMO/common" "$(grep COMMON_APPDATA "$DEMO/demo.env")"

    expect_eq "demo operator logs on" "0 10 9" \
        "$(q "$sys" "SELECT * FROM LOGONUSERTEST('DEMO-PC', 10000, 10, 2, 'demo'); ROLLBACK;")"
    expect_eq "demo operator name" "デモ担当者" "$(q "$sys" "SELECT OPNAME FROM OPERATOR WHERE GROUPID = 10000 AND OPCODE = 10;")"
    expect_eq "eras" "令和 R 2019-05-01 2019|平成 H 1989-01-08 1989|昭和 S 1926-12-25 1926|大正 T 1912-07-30 1912|明治 M 1868-09-08 1868" \
        "$(q "$sys" "SELECT GNAME, GSIGN, STARTDATE, YEAROFFSET FROM GENGO ORDER BY YEAROFFSET DESC;" | paste -sd'|')"
    expect_eq "standard areas" 120 "$(q "$sys" "SELECT COUNT(*) FROM DATALIST WHERE GROUPID = 10000 AND REC <= 120;")"

    # The catalogue: the five datas of the amounts.
    expect_eq "catalogue" "1 $data/0001 株式会社ベルダ商事 1 1 12 2025-04-01 2026-03-31 10 2 0 10版 00000001
2 $data/0002 株式会社ミドリ工房 1 1 6 2025-04-01 2026-03-31 10 2 0 10版 00000002
3 $data/0003 合同会社ソラネット 1 1 1 2025-10-01 2026-03-31 10 1 5 10.1 00000003
4 $data/0004 医療法人社団あおば会 3 1 8 2025-04-01 2026-03-31 10 2 0 10版 00000004
5 $data/0005 こむぎ屋ベーカリー 2 1 8 2025-01-01 2025-12-31 10 2 0 10版 00000005" \
        "$(q "$sys" "SELECT REC, PASNAME, SHOUGOU, DATATYPE, CODETYPE, NENDO, KISHU, KIMATU, VER_MAJOR, VER_MINOR1, VER_MINOR2, VER_TEXT, DATACODE
                     FROM DATALIST WHERE GROUPID = 10000 AND ENTTEXT <> '' AND REC <= 5 ORDER BY REC;")"
    demo_catalogue "$sys" "$data"

    local rec
    for rec in 0001 0002 0003 0004 0005; do
        demo_data_common "$sys" "$data/$rec" "$((10#$rec))"
    done
    demo_data_0001 "$user"
    demo_data_0002 "$data/0002/bdacc.fdb"
    demo_data_0003 "$data/0003/bdacc.fdb"
    demo_data_0004 "$data/0004/bdacc.fdb"
    demo_data_0005 "$data/0005/bdacc.fdb"
}

# The rest of the catalogue: a merged data with two members, a broken data, a shared row, the
# free standard areas, and added areas (one with a data, one free) after a gap.
demo_catalogue() {
    local sys=$1 data=$2
    expect_eq "catalogue beyond the five datas" "6 1 0 0 00000006 $data/0006
7 0 0 1 00000007 $data/0007
8 0 1 0 00000008 /$DEMO/shared-server/BeldaData/Zaimu/data/0008
121 0 0 0 00000121 $data/0121
123 0 0 0 $data/0123" \
        "$(q "$sys" "SELECT REC, GASSAN, NETDRIVE, DATA_STATUS, DATACODE, PASNAME FROM DATALIST
                     WHERE GROUPID = 10000 AND (REC BETWEEN 6 AND 8 OR REC > 120) ORDER BY REC;")"
    expect_eq "free standard areas 9 to 120" "112 9 120" \
        "$(q "$sys" "SELECT COUNT(*), MIN(REC), MAX(REC) FROM DATALIST WHERE GROUPID = 10000 AND ENTTEXT = '' AND REC <= 120;")"
    expect_eq "members of the merged data" "6 1 10 $data/0006/01
6 2 10 $data/0006/02" \
        "$(q "$sys" "SELECT REC, ROWNO, GASSAN, PASNAME FROM CHILD_DATALIST WHERE GROUPID = 10000 ORDER BY REC, ROWNO;")"
    expect_eq "the broken data's descriptor" 10 "$(ini_value "$data/0007/bdacc.ini" STATUS)"
    local shared=$DEMO/shared-server/BeldaData/Zaimu/data/0008
    expect_eq "the shared data on the file server: name, free, not fetched" "共有 ベルダ商事 1 1" \
        "$(q "$shared/bdacc.fdb" "SELECT ENTTEXT FROM ACCDEF1 WHERE REC = 1;") $(ini_value "$shared/bdacc.ini" STATUS) $(ini_value "$shared/bdacc.ini" SHARE_STATUS)"
    expect_eq "the merged data's stored kind and its descriptor" "1 1" \
        "$(q "$data/0006/bdacc.fdb" "SELECT ATEXT FROM ACCREG WHERE AGROUP = '基本設定' AND ACODE = '合算データ区分';") $(ini_value "$data/0006/bdacc.ini" GASSANKBN)"
    local folder
    for folder in 0006 0006/01 0006/02 0007 0121; do
        expect_eq "area $folder: catalogue name = ACCDEF1" \
            "$(q "$data/$folder/bdacc.fdb" "SELECT ENTTEXT FROM ACCDEF1 WHERE REC = 1;")" \
            "$(q "$sys" "SELECT ENTTEXT FROM DATALIST WHERE GROUPID = 10000 AND UPPER(PASNAME) = UPPER('$data/$folder')
                         UNION SELECT ENTTEXT FROM CHILD_DATALIST WHERE GROUPID = 10000 AND PASNAME = '$data/$folder';")"
        expect_eq "area $folder: descriptor name" \
            "$(q "$data/$folder/bdacc.fdb" "SELECT ENTTEXT FROM ACCDEF1 WHERE REC = 1;")" \
            "$(ini_value "$data/$folder/bdacc.ini" DATALISTNAME)"
    done
}

# What every demo data needs: its catalogue row and descriptor agree with the database, the
# settings rows the program looks up are there, and the books balance.
demo_data_common() {
    local sys=$1 folder=$2 rec=$3
    local db=$folder/bdacc.fdb ini=$folder/bdacc.ini
    [[ -f $db ]] || { fail "area $rec: no user database"; return; }
    iconv -f CP932 -t UTF-8 "$ini" >/dev/null 2>&1 || fail "$ini is not Shift_JIS"
    [[ $(grep -c $'\r$' "$ini") -eq $(wc -l <"$ini") ]] || fail "$ini has lines without CR LF"

    expect_eq "area $rec: catalogue row = ACCDEF1 and ACCVERSION" \
        "$(q "$db" "SELECT D.ENTTEXT, D.SHOUGOU, D.DATATYPE, D.CODETYPE, D.NENDO, D.KISHU, D.KIMATU, D.TANTOU, V.MAJOR, V.MINOR1, V.MINOR2
                    FROM ACCDEF1 D CROSS JOIN ACCVERSION V WHERE D.REC = 1 AND V.REC = 1;")" \
        "$(q "$sys" "SELECT ENTTEXT, SHOUGOU, DATATYPE, CODETYPE, NENDO, KISHU, KIMATU, TANTOU, VER_MAJOR, VER_MINOR1, VER_MINOR2
                     FROM DATALIST WHERE GROUPID = 10000 AND REC = $rec;")"
    expect_eq "area $rec: descriptor" \
        "$(q "$db" "SELECT D.DATATYPE || ' ' || REPLACE(CAST(D.KISHU AS VARCHAR(10)), '-', '/') || ' ' || V.MAJOR || '.' || V.MINOR1 || '.' || V.MINOR2
                    || ' ' || (SELECT COUNT(*) FROM SIWAKE WHERE STATUS = 0) FROM ACCDEF1 D CROSS JOIN ACCVERSION V;")" \
        "$(ini_value "$ini" DATAKBN) $(ini_value "$ini" KISHU) $(ini_value "$ini" VERSION1) $(ini_value "$ini" SIWAKE)"
    expect_eq "area $rec: a data version 10.x" 10 "$(q "$db" "SELECT MAJOR FROM ACCVERSION WHERE REC = 1;")"
    expect_eq "area $rec: the whole-data rows of departments and facilities" "1 1" \
        "$(q "$db" "SELECT (SELECT COUNT(*) FROM BUMONMST WHERE BCODE = ''), (SELECT COUNT(*) FROM SISETUMST WHERE SCODE = '') FROM RDB\$DATABASE;")"
    expect_eq "area $rec: no 基本設定 keys before the first open" 0 \
        "$(q "$db" "SELECT COUNT(*) FROM ACCREG WHERE AGROUP = '基本設定';")"
    expect_eq "area $rec: the journal helper is gone" 0 \
        "$(q "$db" "SELECT COUNT(*) FROM RDB\$PROCEDURES WHERE RDB\$PROCEDURE_NAME = 'DEMO_SIWAKE';")"

    # Fixed accounts by role name: every role has its row; the roles listed map to an account in use.
    local kind roles mapped
    kind=$(q "$db" "SELECT DATATYPE FROM ACCDEF1 WHERE REC = 1;")
    if [[ $kind == 2 ]]; then
        roles="現金 仮払消費税 仮受消費税 繰越利益剰余金 諸口 事業主貸 事業主借 元入金"
        mapped="現金 仮払消費税 仮受消費税 諸口 事業主貸 事業主借 元入金"
    else
        roles="現金 仮払消費税 仮受消費税 繰越利益剰余金 諸口 受取手形 割引手形 裏書手形"
        mapped="現金 仮払消費税 仮受消費税 繰越利益剰余金 諸口 受取手形"
        # Only REC 2 keeps notes by the memorandum method.
        [[ $rec == 2 ]] && mapped+=" 割引手形 裏書手形"
    fi
    local found role want="" got=""
    found=$(q "$db" "SELECT D.KNAME, IIF(K.REC IS NULL, 'no-account', 'account') FROM ACCDEF2 D
                     LEFT JOIN KAMOKUMST K ON K.KCODE = D.KCODE AND K.USE > 0;")
    for role in $roles; do
        want+="${want:+|}$role $([[ " $mapped " == *" $role "* ]] && echo account || echo no-account)"
        got+="${got:+|}$(grep -m1 "^$role " <<<"$found" || echo "$role missing")"
    done
    expect_eq "area $rec: fixed accounts in ACCDEF2" "$want" "$got"
    # The statement lines of a medical corporation are checked with its data.
    if [[ $kind != 3 ]]; then
        expect_eq "area $rec: every statement group falls into a statement line" "" \
            "$(q "$db" "SELECT KCODE FROM KAMOKUMST WHERE NOT (GROUPM2 = '3340' OR GROUPM2 = '9900'
                OR (GROUPM2 > '1000' AND GROUPM2 < '1380') OR (GROUPM2 > '1390' AND GROUPM2 < '1780')
                OR (GROUPM2 > '1790' AND GROUPM2 < '1880') OR (GROUPM2 > '1900' AND GROUPM2 < '2380')
                OR (GROUPM2 > '2800' AND GROUPM2 < '3270') OR (GROUPM2 > '3280' AND GROUPM2 < '3330')
                OR (GROUPM2 > '3380' AND GROUPM2 < '3800') OR (GROUPM2 > '3900' AND GROUPM2 < '5400')
                OR (GROUPM2 > '5400' AND GROUPM2 < '5580') OR (GROUPM2 > '5580' AND GROUPM2 < '5680')
                OR (GROUPM2 > '5680' AND GROUPM2 < '5688') OR (GROUPM2 > '5688' AND GROUPM2 < '5780')
                OR (GROUPM2 > '5900' AND GROUPM2 < '6180') OR (GROUPM2 > '6200' AND GROUPM2 < '7280')
                OR (GROUPM2 > '7300' AND GROUPM2 < '8280') OR (GROUPM2 > '8290' AND GROUPM2 < '8400'));")"
        expect_eq "area $rec: total lines at their positions" "5 1390|11 1900|27 3900|36 5900|45 8400" \
            "$(q "$db" "SELECT ARRAYNUM, KGROUP FROM ACCTOTALNAME WHERE ARRAYNUM IN (5, 11, 27, 36, 45) ORDER BY ARRAYNUM;" | paste -sd'|')"
    fi

    # The books balance: the opening balances, the fiscal-year opening and every slot before
    # a mid-year start, and each of the 16 periods of the journal in both tax modes.
    local zeros
    zeros=$(printf '0 %.0s' $(seq 16))
    local opening_cols
    read -r -a opening_cols <<<"KAISIZAN KISHU0 $(sum_cols ZANP 1 14 | tr + ' ')"
    expect_eq "area $rec: KAISIZAN KISHU0 ZANP01..ZANP14 balance" "${zeros% }" \
        "$(signed_sums "$db" "${opening_cols[@]}")"
    expect_eq "area $rec: every period balances tax-inclusive" "${zeros% }" "$(period_differences "$db" 0)"
    expect_eq "area $rec: every period balances tax-exclusive" "${zeros% }" "$(period_differences "$db" 1)"
    expect_eq "area $rec: the journal is not empty" 1 "$(q "$db" "SELECT IIF(COUNT(*) >= 20, 1, 0) FROM SIWAKE;")"
    # Each line lies between the first day of the books and the last day of the year, in the
    # period of its month (adjustment slots skipped), or in the closing period on the last day.
    expect_eq "area $rec: lines in the period of their date" "" \
        "$(q "$db" "SELECT S.REC, S.DENDATE, S.KIKAN FROM SIWAKE S CROSS JOIN ACCDEF1 D
            WHERE S.DENDATE < D.KAISI OR S.DENDATE > D.KIMATU
               OR (S.KIKAN = 16 AND S.DENDATE <> D.KIMATU)
               OR (S.KIKAN <> 16 AND S.KIKAN <> DATEDIFF(MONTH FROM D.KISHU TO S.DENDATE) + 1
                                                + DATEDIFF(MONTH FROM D.KISHU TO S.DENDATE) / 3);")"
    # The ordinary operator's rights: all datas but the six-month one.
    expect_eq "area $rec: rights of operator 11" "$([[ $rec == 3 ]] && echo 0 || echo 1)" \
        "$(q "$db" "SELECT COUNT(*) FROM OPDEFSISETU OD INNER JOIN OPLICENSE OL ON (OD.OPCODE=OL.OPCODE) WHERE OD.OPCODE = 100000011;")"
}

demo_data_0001() {
    local user=$1
    expect_eq "fiscal year" "2025-04-01 2026-03-31 99 1 1 1" \
        "$(q "$user" "SELECT KISHU, KIMATU, SIME, KAISINO, DATATYPE, CODETYPE FROM ACCDEF1 WHERE REC = 1;")"
    local accounts
    accounts=$(q "$user" "SELECT COUNT(*) FROM KAMOKUMST WHERE USE > 0;")
    (( accounts >= 60 && accounts <= 100 )) || fail "the chart has $accounts accounts"
    expect_eq "one trial-balance row per account" "$accounts" "$(q "$user" "SELECT COUNT(*) FROM SP_SISANHYO_KESSAN(1, -1);")"
    expect_eq "no mid-year columns for a data that starts in month 1" "0" \
        "$(q "$user" "SELECT COUNT(*) FROM SP_SISANHYO_KESSAN(0, -1) WHERE KISHU0 <> 0 OR $(sum_cols ZANP 1 14 | sed 's/+/ <> 0 OR /g') <> 0;")"
    expect_eq "both tax rates are used" "8.00 10.00" \
        "$(q "$user" "SELECT DISTINCT ZEIRITU FROM SIWAKE WHERE ZEIKBN <> 0 ORDER BY 1;" | paste -sd' ')"
}

# Books from the fifth month: the opening columns carry the months before it.
demo_data_0002() {
    local db=$1
    expect_eq "REC 2: fiscal year and start of the books" "2025-04-01 2026-03-31 2025-08-01 5" \
        "$(q "$db" "SELECT KISHU, KIMATU, KAISI, KAISINO FROM ACCDEF1 WHERE REC = 1;")"
    # 普通預金 by hand: 8,000,000 on 2025/04/01; April, June and July +335,000 each; May
    # -165,000 (corporate tax 500,000 paid); the adjustment slot is empty.
    expect_eq "REC 2: mid-year columns of 普通預金" "8840000 8000000 335000 -165000 335000 0 335000 0" \
        "$(q "$db" "SELECT CAST(KAISIZAN AS BIGINT), CAST(KISHU0 AS BIGINT), CAST(ZANP01 AS BIGINT), CAST(ZANP02 AS BIGINT),
                           CAST(ZANP03 AS BIGINT), CAST(ZANP04 AS BIGINT), CAST(ZANP05 AS BIGINT), CAST(ZANP06 AS BIGINT)
                    FROM SP_SISANHYO_KESSAN(1, -1) WHERE KCODE = '114';")"
    expect_eq "REC 2: profit accounts carry the months before the books, not a fiscal-year opening" \
        "511 8000000 0|522 4000000 0|612 2400000 0|629 600000 0" \
        "$(q "$db" "SELECT KCODE, CAST(KAISIZAN AS BIGINT), CAST(KISHU0 AS BIGINT) FROM SP_SISANHYO_KESSAN(1, -1)
                    WHERE BSPL = 'P' AND (KAISIZAN <> 0 OR KISHU0 <> 0) ORDER BY KCODE;" | paste -sd'|')"
    expect_eq "REC 2: opening at the books' start = fiscal-year opening + the months before" "" \
        "$(q "$db" "SELECT KCODE FROM SP_SISANHYO_KESSAN(0, -1) WHERE KAISIZAN <> KISHU0 + $(sum_cols ZANP 1 14);")"
    expect_eq "REC 2: accounts with a fiscal-year opening" 11 \
        "$(q "$db" "SELECT COUNT(*) FROM SP_SISANHYO_KESSAN(0, -1) WHERE KISHU0 <> 0;")"
    expect_eq "REC 2: nothing before the fifth month in the journal columns" 0 \
        "$(q "$db" "SELECT COUNT(*) FROM SP_SISANHYO_KESSAN(0, -1) WHERE $(sum_cols KAR 1 5 | sed 's/+/ <> 0 OR /g') <> 0
                                                                    OR $(sum_cols KAS 1 5 | sed 's/+/ <> 0 OR /g') <> 0;")"
    expect_eq "REC 2: no opening movements from the fifth month on" 0 \
        "$(q "$db" "SELECT COUNT(*) FROM SP_SISANHYO_KESSAN(0, -1) WHERE $(sum_cols ZANP 6 14 | sed 's/+/ <> 0 OR /g') <> 0;")"
    expect_eq "REC 2: periods of the journal" "6 7 9 10 11 13 14 15 16" \
        "$(q "$db" "SELECT DISTINCT KIKAN FROM SIWAKE ORDER BY 1;" | paste -sd' ')"
    # Every note received is still out at the year end: discounted plus endorsed equal 受取手形.
    expect_eq "REC 2: notes at the year end" "1650000 1100000 550000" \
        "$(q "$db" "SELECT CAST(SUM(IIF(D.KNAME = '受取手形', Z.KAISIZAN + $(sum_cols KAR 1 16) - ($(sum_cols KAS 1 16)), 0)) AS BIGINT),
                           CAST(SUM(IIF(D.KNAME = '割引手形', $(sum_cols KAS 1 16) - ($(sum_cols KAR 1 16)), 0)) AS BIGINT),
                           CAST(SUM(IIF(D.KNAME = '裏書手形', $(sum_cols KAS 1 16) - ($(sum_cols KAR 1 16)), 0)) AS BIGINT)
                    FROM SP_SISANHYO_KESSAN(1, -1) Z JOIN ACCDEF2 D ON D.KCODE = Z.KCODE;")"
}

# A six-month year: months 1 to 6 take periods 1 to 7, then the closing period.
demo_data_0003() {
    local db=$1
    expect_eq "REC 3: six months from the first day" "2025-10-01 2026-03-31 1 6 1" \
        "$(q "$db" "SELECT KISHU, KIMATU, KAISINO, DATEDIFF(MONTH FROM KISHU TO KIMATU) + 1, NENDO FROM ACCDEF1 WHERE REC = 1;")"
    expect_eq "REC 3: periods of the journal" "1 2 3 5 6 7 16" \
        "$(q "$db" "SELECT DISTINCT KIKAN FROM SIWAKE ORDER BY 1;" | paste -sd' ')"
    local used="" i
    for i in $(seq -w 1 16); do used+="${used:+, }IIF(SUM(KAR$i) > 0, 1, 0)"; done
    expect_eq "REC 3: periods with debits (the months, then nothing until the closing period)" \
        "1 1 1 0 1 1 1 0 0 0 0 0 0 0 0 1" "$(q "$db" "SELECT $used FROM SP_SISANHYO_KESSAN(0, -1);")"
    expect_eq "REC 3: no opening balances" 0 \
        "$(q "$db" "SELECT COUNT(*) FROM SP_SISANHYO_KESSAN(0, -1) WHERE KAISIZAN <> 0 OR KISHU0 <> 0;")"
}

# A medical corporation: facilities of two business kinds, a fund, the corporation's total
# lines at the medical positions, and books that balance per facility.
demo_data_0004() {
    local db=$1
    expect_eq "REC 4: a medical corporation (DATATYPE 3, CODETYPE 1)" "3 1 2025-04-01 2026-03-31 1" \
        "$(q "$db" "SELECT DATATYPE, CODETYPE, KISHU, KIMATU, KAISINO FROM ACCDEF1 WHERE REC = 1;")"
    expect_eq "REC 4: facilities of the business kinds 1 and 4" "01 1|02 4" \
        "$(q "$db" "SELECT SCODE, MB_JIGYOU FROM SISETUMST WHERE SCODE <> '' ORDER BY SCODE;" | paste -sd'|')"
    expect_eq "REC 4: the fund setting" "有" \
        "$(q "$db" "SELECT MDTEXT1 FROM MSD_HOUKOKU WHERE MDGROUP = '法人概要' AND MDCODE = '基金';")"
    expect_eq "REC 4: total lines of the corporation at the medical positions" \
        "11 1900|15 3180|19 3470|24 3900|32 4800|42 6950|49 9280|53 9600" \
        "$(q "$db" "SELECT ARRAYNUM, KGROUP FROM ACCTOTALNAME WHERE 16 = BIN_AND(MB_JIGYOU, 16)
                    AND ARRAYNUM IN (11, 15, 19, 24, 32, 42, 49, 53) ORDER BY ARRAYNUM;" | paste -sd'|')"
    expect_eq "REC 4: the corporation's lines rise with their positions" 0 \
        "$(q "$db" "SELECT COUNT(*) FROM ACCTOTALNAME A JOIN ACCTOTALNAME B ON B.ARRAYNUM = A.ARRAYNUM + 1
                    WHERE 16 = BIN_AND(A.MB_JIGYOU, 16) AND 16 = BIN_AND(B.MB_JIGYOU, 16) AND B.KGROUP <= A.KGROUP;")"
    expect_eq "REC 4: the capital account of the fund" "3110 1" \
        "$(q "$db" "SELECT GROUPM3, SUBREC FROM SP_SISETUHIKAKU_SISANHYO('', '', 0, 0, 0) WHERE KNAME = '資本金';")"
    expect_eq "REC 4: every journal line belongs to a facility" "01|02" \
        "$(q "$db" "SELECT DISTINCT SCODE FROM SIWAKE ORDER BY 1;" | paste -sd'|')"
    local zeros cols="" i f
    zeros=$(printf '0 %.0s' $(seq 16))
    for i in $(seq -w 1 16); do cols+="${cols:+, }CAST(SUM(KAR$i - KAS$i) AS BIGINT)"; done
    for f in 01 02; do
        expect_eq "REC 4: facility $f balances in every period" "${zeros% }" \
            "$(q "$db" "SELECT $cols FROM SP_SISETUHIKAKU_SISANHYO('$f', '$f', 1, 0, 0);")"
    done
    expect_eq "REC 4: both facilities have revenue" "4110 4410" \
        "$(q "$db" "SELECT DISTINCT GROUPM3 FROM SP_SISETUHIKAKU_SISANHYO('', '', 0, 0, 0)
                    WHERE BSPL = 'P' AND TAISHAKU = 3 AND GROUPM3 < '5000' AND $(sum_cols KAS 1 16) > 0 ORDER BY 1;" | paste -sd' ')"
}

# An individual: the owner's accounts where the statements look for them, and consumption tax.
demo_data_0005() {
    local db=$1
    expect_eq "REC 5: an individual (一般) on the calendar year" "2 1 2025-01-01 2025-12-31 1" \
        "$(q "$db" "SELECT DATATYPE, CODETYPE, KISHU, KIMATU, KAISINO FROM ACCDEF1 WHERE REC = 1;")"
    expect_eq "REC 5: owner's accounts" "事業主貸 1100 24|事業主借 2100 22|元入金 2100 23" \
        "$(q "$db" "SELECT D.KNAME, K.GROUPM1, K.SUBREC FROM ACCDEF2 D JOIN KAMOKUMST K ON K.KCODE = D.KCODE
                    WHERE D.KNAME IN ('事業主貸', '事業主借', '元入金') ORDER BY K.GROUPM1, K.SUBREC;" | paste -sd'|')"
    expect_eq "REC 5: owner's accounts have movements" "190 290 291" \
        "$(q "$db" "SELECT KCODE FROM SP_SISANHYO_KESSAN(0, -1) WHERE KCODE IN ('190', '290', '291')
                    AND (KAISIZAN <> 0 OR $(sum_cols KAR 1 16) <> 0 OR $(sum_cols KAS 1 16) <> 0) ORDER BY KCODE;" | paste -sd' ')"
    expect_eq "REC 5: taxed sales and purchases at both rates" "1 8.00|1 10.00|2 8.00|2 10.00" \
        "$(q "$db" "SELECT DISTINCT ZEIKBN, ZEIRITU FROM SIWAKE WHERE ZEIKBN <> 0 ORDER BY 1, 2;" | paste -sd'|')"
    # Accounts numbered above 97 in the sales and expense groups are the ones the statements
    # move to 繰戻額等 / 繰入額等; the journal uses all three.
    expect_eq "REC 5: 繰戻額等 and 繰入額等 accounts in use" "98 4100|99 6100|100 6100" \
        "$(q "$db" "SELECT MSTREC, GROUPM1 FROM SP_SISANHYO_KESSAN(0, -1) WHERE MSTREC > 97
                    AND $(sum_cols KAR 1 16) + $(sum_cols KAS 1 16) <> 0 ORDER BY MSTREC;" | paste -sd'|')"
    expect_eq "REC 5: tax moves to 仮受消費税 in the tax-exclusive mode" "0 1" \
        "$(q "$db" "SELECT IIF(SUM(IIF(KCODE = '207', $(sum_cols KAS 1 16), 0)) = 0, 0, 1) FROM SP_SISANHYO_KESSAN(0, -1);") $(q "$db" "SELECT IIF(SUM(IIF(KCODE = '207', $(sum_cols KAS 1 16), 0)) = 0, 0, 1) FROM SP_SISANHYO_KESSAN(1, -1);")"
}

# --- make-demo --journal-rows N: one data with a generated journal of N lines -------------

test_journal_rows() {
    local make=$ROOT/dbschema/make-demo demo=$WORK/demo n
    for n in 0 -5 abc ""; do
        "$make" --journal-rows "$n" "$demo" 2>/dev/null && fail "make-demo accepted --journal-rows '$n'"
    done
    # 701 lines: not a multiple of the template entries nor of the twelve months.
    "$make" --journal-rows 701 "$demo" >/dev/null || { fail "make-demo --journal-rows 701 failed"; return; }
    local data=$demo/common/Belda/Zaimu/data db
    db=$data/0001/bdacc.fdb
    expect_eq "journal lines" "701 701" "$(q "$db" "SELECT COUNT(*), COUNT(DISTINCT REC) FROM SIWAKE WHERE STATUS = 0;")"
    expect_eq "only the data of area 1" 1 \
        "$(q "$data/bdaccdef.fdb" "SELECT COUNT(*) FROM DATALIST WHERE GROUPID = 10000 AND ENTTEXT <> '';")"
    expect_eq "every month and both tax rates" "12 8.00 10.00" \
        "$(q "$db" "SELECT (SELECT COUNT(DISTINCT KIKAN) FROM SIWAKE) FROM RDB\$DATABASE;") $(q "$db" "SELECT DISTINCT ZEIRITU FROM SIWAKE WHERE ZEIKBN <> 0 ORDER BY 1;" | paste -sd' ')"
    expect_eq "the next journal number follows the last" 702 \
        "$(q "$db" "SELECT NEXT VALUE FOR GEN_SIWAKE - (SELECT MIN(REC) FROM SIWAKE) + 1 FROM RDB\$DATABASE;")"
    demo_data_common "$data/bdaccdef.fdb" "$data/0001" 1
}

# --- make-demo --catalogue-rows N: the catalogue filled with generated areas --------------

test_catalogue_rows() {
    local make=$ROOT/dbschema/make-demo demo=$WORK/demo
    for n in 0 -5 abc 100; do
        "$make" --catalogue-rows "$n" "$demo" 2>/dev/null && fail "make-demo accepted --catalogue-rows '$n'"
    done
    "$make" --catalogue-rows 300 "$demo" >/dev/null || { fail "make-demo --catalogue-rows 300 failed"; return; }
    local sys=$demo/common/Belda/Zaimu/data/bdaccdef.fdb
    # 122 rows of the demo, 178 generated from REC 124; every seventh of those is free.
    expect_eq "rows, highest number, free generated rows" "300 301 26" \
        "$(q "$sys" "SELECT COUNT(*), MAX(REC), (SELECT COUNT(*) FROM DATALIST WHERE REC > 123 AND ENTTEXT = '') FROM DATALIST WHERE GROUPID = 10000;")"
    expect_eq "the demo's datas are still there" 9 \
        "$(q "$sys" "SELECT COUNT(*) FROM DATALIST WHERE GROUPID = 10000 AND ENTTEXT <> '' AND REC <= 123;")"
    expect_eq "generated periods are one year" 0 \
        "$(q "$sys" "SELECT COUNT(*) FROM DATALIST WHERE REC > 123 AND ENTTEXT <> '' AND DATEADD(1 YEAR TO KISHU) <> DATEADD(1 DAY TO KIMATU);")"
}

mkdir -p "$WORK"
case $CASE in
objects) test_objects ;;
logon) test_logon ;;
balances) test_balances ;;
demo) test_demo ;;
journal-rows) test_journal_rows ;;
catalogue-rows) test_catalogue_rows ;;
*) echo "unknown case $CASE" >&2; exit 2 ;;
esac
if ((FAILURES > 0)); then
    echo "$CASE: $FAILURES failure(s)" >&2
    exit 1
fi
echo "$CASE: passed"
