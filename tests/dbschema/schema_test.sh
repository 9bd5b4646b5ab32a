#!/usr/bin/env bash
# Tests of the accounting database scripts and the demo generator on real Firebird databases.
# usage: schema_test.sh objects|logon|balances|demo WORKDIR [DEMODIR]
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
    for name in LOGONUSERTEST SP_SETEVENT; do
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

test_demo() {
    [[ -f $DEMO/demo.env ]] || { fail "no demo installation in $DEMO"; return; }
    local data=$DEMO/common/Belda/Zaimu/data
    local sys=$data/bdaccdef.fdb user=$data/0001/bdacc.fdb f
    for f in "$DEMO/AppInfo.ini" "$DEMO/registry.ini" "$DEMO/common/Belda/Zaimu/BeldaZaimu.ini" \
        "$data/0001/bdacc.ini"; do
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
    expect_eq "catalogue row 1" "$data/0001 株式会社ベルダ商事 1 12 2025-04-01 2026-03-31 10 2" \
        "$(q "$sys" "SELECT PASNAME, SHOUGOU, DATATYPE, NENDO, KISHU, KIMATU, VER_MAJOR, VER_MINOR1 FROM DATALIST WHERE GROUPID = 10000 AND REC = 1;")"
    expect_eq "standard areas" 120 "$(q "$sys" "SELECT COUNT(*) FROM DATALIST WHERE GROUPID = 10000;")"
    [[ -f $user ]] || fail "no user database at the catalogue path"
    expect_eq "descriptor KISHU" "2025/04/01" "$(ini_value "$data/0001/bdacc.ini" KISHU)"
    expect_eq "descriptor SIWAKE" "$(q "$user" "SELECT COUNT(*) FROM SIWAKE WHERE STATUS = 0;")" \
        "$(ini_value "$data/0001/bdacc.ini" SIWAKE)"

    expect_eq "fiscal year" "2025-04-01 2026-03-31 99 1 1 1" \
        "$(q "$user" "SELECT KISHU, KIMATU, SIME, KAISINO, DATATYPE, CODETYPE FROM ACCDEF1 WHERE REC = 1;")"
    local accounts
    accounts=$(q "$user" "SELECT COUNT(*) FROM KAMOKUMST WHERE USE > 0;")
    (( accounts >= 60 && accounts <= 100 )) || fail "the chart has $accounts accounts"
    expect_eq "one trial-balance row per account" "$accounts" "$(q "$user" "SELECT COUNT(*) FROM SP_SISANHYO_KESSAN(1, -1);")"
    expect_eq "every statement group falls into a statement line" "" \
        "$(q "$user" "SELECT KCODE FROM KAMOKUMST WHERE NOT (GROUPM2 = '3340' OR GROUPM2 = '9900'
            OR (GROUPM2 > '1000' AND GROUPM2 < '1380') OR (GROUPM2 > '1390' AND GROUPM2 < '1780')
            OR (GROUPM2 > '1790' AND GROUPM2 < '1880') OR (GROUPM2 > '1900' AND GROUPM2 < '2380')
            OR (GROUPM2 > '2800' AND GROUPM2 < '3270') OR (GROUPM2 > '3280' AND GROUPM2 < '3330')
            OR (GROUPM2 > '3380' AND GROUPM2 < '3800') OR (GROUPM2 > '3900' AND GROUPM2 < '5400')
            OR (GROUPM2 > '5900' AND GROUPM2 < '6180') OR (GROUPM2 > '6200' AND GROUPM2 < '7280')
            OR (GROUPM2 > '7300' AND GROUPM2 < '8280') OR (GROUPM2 > '8290' AND GROUPM2 < '8400'));")"
    expect_eq "total lines at their positions" "5 1390|11 1900|27 3900|36 5900|45 8400" \
        "$(q "$user" "SELECT ARRAYNUM, KGROUP FROM ACCTOTALNAME WHERE ARRAYNUM IN (5, 11, 27, 36, 45) ORDER BY ARRAYNUM;" | paste -sd'|')"
    expect_eq "opening balance sheet balances" 0 \
        "$(q "$user" "SELECT CAST(SUM(IIF(TAISHAKU IN (1, 4), 1, -1) * KAISIZAN) AS BIGINT) FROM SP_SISANHYO_KESSAN(0, -1);")"
    local sides="SELECT CAST(SUM(KAR01+KAR02+KAR03+KAR05+KAR06+KAR07+KAR09+KAR10+KAR11+KAR13+KAR14+KAR15+KAR16) - SUM(KAS01+KAS02+KAS03+KAS05+KAS06+KAS07+KAS09+KAS10+KAS11+KAS13+KAS14+KAS15+KAS16) AS BIGINT) FROM SP_SISANHYO_KESSAN(%d, -1);"
    # shellcheck disable=SC2059
    expect_eq "journal balances tax-inclusive" 0 "$(q "$user" "$(printf "$sides" 0)")"
    # shellcheck disable=SC2059
    expect_eq "journal balances tax-exclusive" 0 "$(q "$user" "$(printf "$sides" 1)")"
    expect_eq "both tax rates are used" "8.00 10.00" \
        "$(q "$user" "SELECT DISTINCT ZEIRITU FROM SIWAKE WHERE ZEIKBN <> 0 ORDER BY 1;" | paste -sd' ')"
    expect_eq "the journal helper is gone" 0 \
        "$(q "$user" "SELECT COUNT(*) FROM RDB\$PROCEDURES WHERE RDB\$PROCEDURE_NAME = 'DEMO_SIWAKE';")"
}

mkdir -p "$WORK"
case $CASE in
objects) test_objects ;;
logon) test_logon ;;
balances) test_balances ;;
demo) test_demo ;;
*) echo "unknown case $CASE" >&2; exit 2 ;;
esac
if ((FAILURES > 0)); then
    echo "$CASE: $FAILURES failure(s)" >&2
    exit 1
fi
echo "$CASE: passed"
