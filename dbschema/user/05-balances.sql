-- Balances of the accounts, derived from the journal.
--
-- SP_KAMOKU_ZANDAKA does the work: one pass over the journal as a UNION ALL of its debit side
-- (slot = period 1..16) and its credit side (slot = period + 16), grouped by (account, slot),
-- merged in PSQL with the account list. The tax mode decides where a taxed line's tax goes:
-- TAX 0 (tax-inclusive) leaves it on the taxed account, TAX 1 (tax-exclusive) moves it to
-- 仮払消費税 (taxed debit side) or 仮受消費税 (taxed credit side). The two tax accounts are
-- ordered last in both streams, so the tax of every other line is summed before they are
-- written. The grouping runs over the derived union, never over an indexed column, so the
-- journal is read in natural order and sorted once.

SET TERM ^ ;

-- One row per account in use. SCODE1..SCODE2 limit the journal to a range of facilities; two
-- empty texts mean the whole data.
CREATE PROCEDURE SP_KAMOKU_ZANDAKA (
    TAX     INTEGER,
    SCODE1  VARCHAR(10),
    SCODE2  VARCHAR(10))
RETURNS (
    MSTREC   INTEGER,
    GROUPM1  VARCHAR(4),
    GROUPM2  VARCHAR(4),
    GROUPM3  VARCHAR(4),
    USERCODE VARCHAR(10),
    KCODE    VARCHAR(10),
    KNAME    VARCHAR(40),
    BSPL     CHAR(1),
    TAISHAKU INTEGER,
    SUBREC   INTEGER,
    KAISIZAN NUMERIC(18,4),
    KAR01    NUMERIC(18,4),
    KAR02    NUMERIC(18,4),
    KAR03    NUMERIC(18,4),
    KAR04    NUMERIC(18,4),
    KAR05    NUMERIC(18,4),
    KAR06    NUMERIC(18,4),
    KAR07    NUMERIC(18,4),
    KAR08    NUMERIC(18,4),
    KAR09    NUMERIC(18,4),
    KAR10    NUMERIC(18,4),
    KAR11    NUMERIC(18,4),
    KAR12    NUMERIC(18,4),
    KAR13    NUMERIC(18,4),
    KAR14    NUMERIC(18,4),
    KAR15    NUMERIC(18,4),
    KAR16    NUMERIC(18,4),
    KAS01    NUMERIC(18,4),
    KAS02    NUMERIC(18,4),
    KAS03    NUMERIC(18,4),
    KAS04    NUMERIC(18,4),
    KAS05    NUMERIC(18,4),
    KAS06    NUMERIC(18,4),
    KAS07    NUMERIC(18,4),
    KAS08    NUMERIC(18,4),
    KAS09    NUMERIC(18,4),
    KAS10    NUMERIC(18,4),
    KAS11    NUMERIC(18,4),
    KAS12    NUMERIC(18,4),
    KAS13    NUMERIC(18,4),
    KAS14    NUMERIC(18,4),
    KAS15    NUMERIC(18,4),
    KAS16    NUMERIC(18,4),
    KISHU0   NUMERIC(18,4),
    ZANP01   NUMERIC(18,4),
    ZANP02   NUMERIC(18,4),
    ZANP03   NUMERIC(18,4),
    ZANP04   NUMERIC(18,4),
    ZANP05   NUMERIC(18,4),
    ZANP06   NUMERIC(18,4),
    ZANP07   NUMERIC(18,4),
    ZANP08   NUMERIC(18,4),
    ZANP09   NUMERIC(18,4),
    ZANP10   NUMERIC(18,4),
    ZANP11   NUMERIC(18,4),
    ZANP12   NUMERIC(18,4),
    ZANP13   NUMERIC(18,4),
    ZANP14   NUMERIC(18,4))
AS
    DECLARE VARIABLE KARIBARAI INTEGER;
    DECLARE VARIABLE KARIUKE INTEGER;
    DECLARE VARIABLE ALLSISETU SMALLINT;
    DECLARE VARIABLE A_ORD BIGINT;
    DECLARE VARIABLE C_ORD BIGINT;
    DECLARE VARIABLE C_SLOT INTEGER;
    DECLARE VARIABLE C_AMT NUMERIC(18,4);
    DECLARE VARIABLE C_TAX NUMERIC(18,4);
    DECLARE VARIABLE C_END SMALLINT;
    DECLARE VARIABLE T01 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T02 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T03 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T04 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T05 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T06 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T07 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T08 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T09 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T10 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T11 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T12 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T13 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T14 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T15 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T16 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T17 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T18 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T19 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T20 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T21 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T22 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T23 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T24 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T25 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T26 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T27 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T28 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T29 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T30 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T31 NUMERIC(18,4) = 0;
    DECLARE VARIABLE T32 NUMERIC(18,4) = 0;
    DECLARE C CURSOR FOR (
        SELECT J.ORD, J.SLOT, SUM(J.AMT) AS AMT, SUM(J.TAXAMT) AS TAXAMT
        FROM (
            SELECT IIF(S.KARI_KMK IN (:KARIBARAI, :KARIUKE), 10000000000, 0) + S.KARI_KMK AS ORD,
                   S.KIKAN AS SLOT,
                   S.KINGAKU + IIF(S.ZEIKBN = 1 AND :TAX = 1, 0, S.ZEIGAKU) AS AMT,
                   IIF(S.ZEIKBN = 1 AND :TAX = 1, S.ZEIGAKU, 0) AS TAXAMT
            FROM SIWAKE S
            WHERE S.STATUS = 0 AND (:ALLSISETU = 1 OR S.SCODE BETWEEN :SCODE1 AND :SCODE2)
            UNION ALL
            SELECT IIF(S.KASI_KMK IN (:KARIBARAI, :KARIUKE), 10000000000, 0) + S.KASI_KMK,
                   S.KIKAN + 16,
                   S.KINGAKU + IIF(S.ZEIKBN = 2 AND :TAX = 1, 0, S.ZEIGAKU),
                   IIF(S.ZEIKBN = 2 AND :TAX = 1, S.ZEIGAKU, 0)
            FROM SIWAKE S
            WHERE S.STATUS = 0 AND (:ALLSISETU = 1 OR S.SCODE BETWEEN :SCODE1 AND :SCODE2)
        ) J
        GROUP BY J.ORD, J.SLOT
        ORDER BY J.ORD, J.SLOT);
BEGIN
    KARIBARAI = -1;
    KARIUKE = -1;
    SELECT K.REC FROM ACCDEF2 D JOIN KAMOKUMST K ON K.KCODE = D.KCODE
        WHERE D.KNAME = '仮払消費税' INTO :KARIBARAI;
    SELECT K.REC FROM ACCDEF2 D JOIN KAMOKUMST K ON K.KCODE = D.KCODE
        WHERE D.KNAME = '仮受消費税' INTO :KARIUKE;
    ALLSISETU = IIF(COALESCE(SCODE1, '') = '' AND COALESCE(SCODE2, '') = '', 1, 0);

    OPEN C;
    FETCH C INTO :C_ORD, :C_SLOT, :C_AMT, :C_TAX;
    C_END = IIF(ROW_COUNT = 0, 1, 0);
    FOR SELECT
            IIF(K.REC IN (:KARIBARAI, :KARIUKE), 10000000000, 0) + K.REC,
            K.REC,
            K.GROUPM1,
            K.GROUPM2,
            K.GROUPM3,
            K.USERCODE,
            K.KCODE,
            COALESCE(NULLIF(E.KNAME1, ''), K.KNAME),
            K.BSPL,
            K.TAISHAKU,
            K.SUBREC,
            COALESCE(Z.KAISIZAN, 0),
            COALESCE(Z.KISHU0, 0),
            COALESCE(Z.ZANP01, 0),
            COALESCE(Z.ZANP02, 0),
            COALESCE(Z.ZANP03, 0),
            COALESCE(Z.ZANP04, 0),
            COALESCE(Z.ZANP05, 0),
            COALESCE(Z.ZANP06, 0),
            COALESCE(Z.ZANP07, 0),
            COALESCE(Z.ZANP08, 0),
            COALESCE(Z.ZANP09, 0),
            COALESCE(Z.ZANP10, 0),
            COALESCE(Z.ZANP11, 0),
            COALESCE(Z.ZANP12, 0),
            COALESCE(Z.ZANP13, 0),
            COALESCE(Z.ZANP14, 0)
        FROM KAMOKUMST K
        LEFT JOIN EXTERKS E ON E.REC = K.EXT1_KS
        LEFT JOIN KAMOKUZAN Z ON Z.MSTREC = K.REC
        WHERE K.USE > 0
        ORDER BY 1
        INTO
            :A_ORD, :MSTREC, :GROUPM1, :GROUPM2, :GROUPM3, :USERCODE, :KCODE,
            :KNAME, :BSPL, :TAISHAKU, :SUBREC, :KAISIZAN, :KISHU0, :ZANP01,
            :ZANP02, :ZANP03, :ZANP04, :ZANP05, :ZANP06, :ZANP07, :ZANP08,
            :ZANP09, :ZANP10, :ZANP11, :ZANP12, :ZANP13, :ZANP14
    DO
    BEGIN
        KAR01 = 0; KAR02 = 0; KAR03 = 0; KAR04 = 0; KAR05 = 0; KAR06 = 0; KAR07 = 0; KAR08 = 0;
        KAR09 = 0; KAR10 = 0; KAR11 = 0; KAR12 = 0; KAR13 = 0; KAR14 = 0; KAR15 = 0; KAR16 = 0;
        KAS01 = 0; KAS02 = 0; KAS03 = 0; KAS04 = 0; KAS05 = 0; KAS06 = 0; KAS07 = 0; KAS08 = 0;
        KAS09 = 0; KAS10 = 0; KAS11 = 0; KAS12 = 0; KAS13 = 0; KAS14 = 0; KAS15 = 0; KAS16 = 0;
        -- Lines of accounts not in use are passed over; their tax still counts.
        WHILE (C_END = 0 AND C_ORD <= A_ORD) DO
        BEGIN
            IF (C_ORD = A_ORD) THEN
            BEGIN
                IF (C_SLOT = 1) THEN KAR01 = C_AMT;
                IF (C_SLOT = 2) THEN KAR02 = C_AMT;
                IF (C_SLOT = 3) THEN KAR03 = C_AMT;
                IF (C_SLOT = 4) THEN KAR04 = C_AMT;
                IF (C_SLOT = 5) THEN KAR05 = C_AMT;
                IF (C_SLOT = 6) THEN KAR06 = C_AMT;
                IF (C_SLOT = 7) THEN KAR07 = C_AMT;
                IF (C_SLOT = 8) THEN KAR08 = C_AMT;
                IF (C_SLOT = 9) THEN KAR09 = C_AMT;
                IF (C_SLOT = 10) THEN KAR10 = C_AMT;
                IF (C_SLOT = 11) THEN KAR11 = C_AMT;
                IF (C_SLOT = 12) THEN KAR12 = C_AMT;
                IF (C_SLOT = 13) THEN KAR13 = C_AMT;
                IF (C_SLOT = 14) THEN KAR14 = C_AMT;
                IF (C_SLOT = 15) THEN KAR15 = C_AMT;
                IF (C_SLOT = 16) THEN KAR16 = C_AMT;
                IF (C_SLOT = 17) THEN KAS01 = C_AMT;
                IF (C_SLOT = 18) THEN KAS02 = C_AMT;
                IF (C_SLOT = 19) THEN KAS03 = C_AMT;
                IF (C_SLOT = 20) THEN KAS04 = C_AMT;
                IF (C_SLOT = 21) THEN KAS05 = C_AMT;
                IF (C_SLOT = 22) THEN KAS06 = C_AMT;
                IF (C_SLOT = 23) THEN KAS07 = C_AMT;
                IF (C_SLOT = 24) THEN KAS08 = C_AMT;
                IF (C_SLOT = 25) THEN KAS09 = C_AMT;
                IF (C_SLOT = 26) THEN KAS10 = C_AMT;
                IF (C_SLOT = 27) THEN KAS11 = C_AMT;
                IF (C_SLOT = 28) THEN KAS12 = C_AMT;
                IF (C_SLOT = 29) THEN KAS13 = C_AMT;
                IF (C_SLOT = 30) THEN KAS14 = C_AMT;
                IF (C_SLOT = 31) THEN KAS15 = C_AMT;
                IF (C_SLOT = 32) THEN KAS16 = C_AMT;
            END
            IF (C_TAX <> 0) THEN
            BEGIN
                IF (C_SLOT = 1) THEN T01 = T01 + C_TAX;
                IF (C_SLOT = 2) THEN T02 = T02 + C_TAX;
                IF (C_SLOT = 3) THEN T03 = T03 + C_TAX;
                IF (C_SLOT = 4) THEN T04 = T04 + C_TAX;
                IF (C_SLOT = 5) THEN T05 = T05 + C_TAX;
                IF (C_SLOT = 6) THEN T06 = T06 + C_TAX;
                IF (C_SLOT = 7) THEN T07 = T07 + C_TAX;
                IF (C_SLOT = 8) THEN T08 = T08 + C_TAX;
                IF (C_SLOT = 9) THEN T09 = T09 + C_TAX;
                IF (C_SLOT = 10) THEN T10 = T10 + C_TAX;
                IF (C_SLOT = 11) THEN T11 = T11 + C_TAX;
                IF (C_SLOT = 12) THEN T12 = T12 + C_TAX;
                IF (C_SLOT = 13) THEN T13 = T13 + C_TAX;
                IF (C_SLOT = 14) THEN T14 = T14 + C_TAX;
                IF (C_SLOT = 15) THEN T15 = T15 + C_TAX;
                IF (C_SLOT = 16) THEN T16 = T16 + C_TAX;
                IF (C_SLOT = 17) THEN T17 = T17 + C_TAX;
                IF (C_SLOT = 18) THEN T18 = T18 + C_TAX;
                IF (C_SLOT = 19) THEN T19 = T19 + C_TAX;
                IF (C_SLOT = 20) THEN T20 = T20 + C_TAX;
                IF (C_SLOT = 21) THEN T21 = T21 + C_TAX;
                IF (C_SLOT = 22) THEN T22 = T22 + C_TAX;
                IF (C_SLOT = 23) THEN T23 = T23 + C_TAX;
                IF (C_SLOT = 24) THEN T24 = T24 + C_TAX;
                IF (C_SLOT = 25) THEN T25 = T25 + C_TAX;
                IF (C_SLOT = 26) THEN T26 = T26 + C_TAX;
                IF (C_SLOT = 27) THEN T27 = T27 + C_TAX;
                IF (C_SLOT = 28) THEN T28 = T28 + C_TAX;
                IF (C_SLOT = 29) THEN T29 = T29 + C_TAX;
                IF (C_SLOT = 30) THEN T30 = T30 + C_TAX;
                IF (C_SLOT = 31) THEN T31 = T31 + C_TAX;
                IF (C_SLOT = 32) THEN T32 = T32 + C_TAX;
            END
            FETCH C INTO :C_ORD, :C_SLOT, :C_AMT, :C_TAX;
            IF (ROW_COUNT = 0) THEN C_END = 1;
        END
        IF (MSTREC = KARIBARAI) THEN
        BEGIN
            KAR01 = KAR01 + T01;
            KAR02 = KAR02 + T02;
            KAR03 = KAR03 + T03;
            KAR04 = KAR04 + T04;
            KAR05 = KAR05 + T05;
            KAR06 = KAR06 + T06;
            KAR07 = KAR07 + T07;
            KAR08 = KAR08 + T08;
            KAR09 = KAR09 + T09;
            KAR10 = KAR10 + T10;
            KAR11 = KAR11 + T11;
            KAR12 = KAR12 + T12;
            KAR13 = KAR13 + T13;
            KAR14 = KAR14 + T14;
            KAR15 = KAR15 + T15;
            KAR16 = KAR16 + T16;
        END
        IF (MSTREC = KARIUKE) THEN
        BEGIN
            KAS01 = KAS01 + T17;
            KAS02 = KAS02 + T18;
            KAS03 = KAS03 + T19;
            KAS04 = KAS04 + T20;
            KAS05 = KAS05 + T21;
            KAS06 = KAS06 + T22;
            KAS07 = KAS07 + T23;
            KAS08 = KAS08 + T24;
            KAS09 = KAS09 + T25;
            KAS10 = KAS10 + T26;
            KAS11 = KAS11 + T27;
            KAS12 = KAS12 + T28;
            KAS13 = KAS13 + T29;
            KAS14 = KAS14 + T30;
            KAS15 = KAS15 + T31;
            KAS16 = KAS16 + T32;
        END
        SUSPEND;
    END
    CLOSE C;
END^

-- Trial balance of the financial statements: one row per account in use with its groups,
-- codes, print name, side, record numbers, opening balance, the debit (KARnn) and credit
-- (KASnn) amounts of the 16 periods, and for data whose books started during the year the
-- balance at the start of the fiscal year (KISHU0) and the movements before the start month
-- (ZANPnn). TAX: 0 tax-inclusive, 1 tax-exclusive. ZENTAX -1: no previous-year figures.
CREATE PROCEDURE SP_SISANHYO_KESSAN (
    TAX     INTEGER,
    ZENTAX  INTEGER)
RETURNS (
    GROUPM1  VARCHAR(4),
    GROUPM2  VARCHAR(4),
    USERCODE VARCHAR(10),
    KCODE    VARCHAR(10),
    KNAME    VARCHAR(40),
    BSPL     CHAR(1),
    TAISHAKU INTEGER,
    MSTREC   INTEGER,
    SUBREC   INTEGER,
    KAISIZAN NUMERIC(18,4),
    KAR01    NUMERIC(18,4),
    KAR02    NUMERIC(18,4),
    KAR03    NUMERIC(18,4),
    KAR04    NUMERIC(18,4),
    KAR05    NUMERIC(18,4),
    KAR06    NUMERIC(18,4),
    KAR07    NUMERIC(18,4),
    KAR08    NUMERIC(18,4),
    KAR09    NUMERIC(18,4),
    KAR10    NUMERIC(18,4),
    KAR11    NUMERIC(18,4),
    KAR12    NUMERIC(18,4),
    KAR13    NUMERIC(18,4),
    KAR14    NUMERIC(18,4),
    KAR15    NUMERIC(18,4),
    KAR16    NUMERIC(18,4),
    KAS01    NUMERIC(18,4),
    KAS02    NUMERIC(18,4),
    KAS03    NUMERIC(18,4),
    KAS04    NUMERIC(18,4),
    KAS05    NUMERIC(18,4),
    KAS06    NUMERIC(18,4),
    KAS07    NUMERIC(18,4),
    KAS08    NUMERIC(18,4),
    KAS09    NUMERIC(18,4),
    KAS10    NUMERIC(18,4),
    KAS11    NUMERIC(18,4),
    KAS12    NUMERIC(18,4),
    KAS13    NUMERIC(18,4),
    KAS14    NUMERIC(18,4),
    KAS15    NUMERIC(18,4),
    KAS16    NUMERIC(18,4),
    KISHU0   NUMERIC(18,4),
    ZANP01   NUMERIC(18,4),
    ZANP02   NUMERIC(18,4),
    ZANP03   NUMERIC(18,4),
    ZANP04   NUMERIC(18,4),
    ZANP05   NUMERIC(18,4),
    ZANP06   NUMERIC(18,4),
    ZANP07   NUMERIC(18,4),
    ZANP08   NUMERIC(18,4),
    ZANP09   NUMERIC(18,4),
    ZANP10   NUMERIC(18,4),
    ZANP11   NUMERIC(18,4),
    ZANP12   NUMERIC(18,4),
    ZANP13   NUMERIC(18,4),
    ZANP14   NUMERIC(18,4))
AS
BEGIN
    FOR SELECT
            GROUPM1, GROUPM2, USERCODE, KCODE, KNAME, BSPL, TAISHAKU, MSTREC,
            SUBREC, KAISIZAN, KAR01, KAR02, KAR03, KAR04, KAR05, KAR06,
            KAR07, KAR08, KAR09, KAR10, KAR11, KAR12, KAR13, KAR14,
            KAR15, KAR16, KAS01, KAS02, KAS03, KAS04, KAS05, KAS06,
            KAS07, KAS08, KAS09, KAS10, KAS11, KAS12, KAS13, KAS14,
            KAS15, KAS16, KISHU0, ZANP01, ZANP02, ZANP03, ZANP04, ZANP05,
            ZANP06, ZANP07, ZANP08, ZANP09, ZANP10, ZANP11, ZANP12, ZANP13,
            ZANP14
        FROM SP_KAMOKU_ZANDAKA(:TAX, '', '')
        INTO
            :GROUPM1, :GROUPM2, :USERCODE, :KCODE, :KNAME, :BSPL, :TAISHAKU, :MSTREC,
            :SUBREC, :KAISIZAN, :KAR01, :KAR02, :KAR03, :KAR04, :KAR05, :KAR06,
            :KAR07, :KAR08, :KAR09, :KAR10, :KAR11, :KAR12, :KAR13, :KAR14,
            :KAR15, :KAR16, :KAS01, :KAS02, :KAS03, :KAS04, :KAS05, :KAS06,
            :KAS07, :KAS08, :KAS09, :KAS10, :KAS11, :KAS12, :KAS13, :KAS14,
            :KAS15, :KAS16, :KISHU0, :ZANP01, :ZANP02, :ZANP03, :ZANP04, :ZANP05,
            :ZANP06, :ZANP07, :ZANP08, :ZANP09, :ZANP10, :ZANP11, :ZANP12, :ZANP13,
            :ZANP14
    DO
        SUSPEND;
END^

-- Trial balance of a medical corporation, grouped for its statements by GROUPM3. SCODE1 and
-- SCODE2 limit the facilities (two empty texts: all); TAX as above; the last two arguments
-- are reserved and passed as 0.
CREATE PROCEDURE SP_SISETUHIKAKU_SISANHYO (
    SCODE1  VARCHAR(10),
    SCODE2  VARCHAR(10),
    TAX     INTEGER,
    KUBUN1  INTEGER,
    KUBUN2  INTEGER)
RETURNS (
    GROUPM3  VARCHAR(4),
    USERCODE VARCHAR(10),
    KCODE    VARCHAR(10),
    KNAME    VARCHAR(40),
    BSPL     CHAR(1),
    TAISHAKU INTEGER,
    MSTREC   INTEGER,
    SUBREC   INTEGER,
    KAISIZAN NUMERIC(18,4),
    KAR01    NUMERIC(18,4),
    KAR02    NUMERIC(18,4),
    KAR03    NUMERIC(18,4),
    KAR04    NUMERIC(18,4),
    KAR05    NUMERIC(18,4),
    KAR06    NUMERIC(18,4),
    KAR07    NUMERIC(18,4),
    KAR08    NUMERIC(18,4),
    KAR09    NUMERIC(18,4),
    KAR10    NUMERIC(18,4),
    KAR11    NUMERIC(18,4),
    KAR12    NUMERIC(18,4),
    KAR13    NUMERIC(18,4),
    KAR14    NUMERIC(18,4),
    KAR15    NUMERIC(18,4),
    KAR16    NUMERIC(18,4),
    KAS01    NUMERIC(18,4),
    KAS02    NUMERIC(18,4),
    KAS03    NUMERIC(18,4),
    KAS04    NUMERIC(18,4),
    KAS05    NUMERIC(18,4),
    KAS06    NUMERIC(18,4),
    KAS07    NUMERIC(18,4),
    KAS08    NUMERIC(18,4),
    KAS09    NUMERIC(18,4),
    KAS10    NUMERIC(18,4),
    KAS11    NUMERIC(18,4),
    KAS12    NUMERIC(18,4),
    KAS13    NUMERIC(18,4),
    KAS14    NUMERIC(18,4),
    KAS15    NUMERIC(18,4),
    KAS16    NUMERIC(18,4))
AS
BEGIN
    FOR SELECT
            GROUPM3, USERCODE, KCODE, KNAME, BSPL, TAISHAKU, MSTREC, SUBREC,
            KAISIZAN, KAR01, KAR02, KAR03, KAR04, KAR05, KAR06, KAR07,
            KAR08, KAR09, KAR10, KAR11, KAR12, KAR13, KAR14, KAR15,
            KAR16, KAS01, KAS02, KAS03, KAS04, KAS05, KAS06, KAS07,
            KAS08, KAS09, KAS10, KAS11, KAS12, KAS13, KAS14, KAS15,
            KAS16
        FROM SP_KAMOKU_ZANDAKA(:TAX, :SCODE1, :SCODE2)
        INTO
            :GROUPM3, :USERCODE, :KCODE, :KNAME, :BSPL, :TAISHAKU, :MSTREC, :SUBREC,
            :KAISIZAN, :KAR01, :KAR02, :KAR03, :KAR04, :KAR05, :KAR06, :KAR07,
            :KAR08, :KAR09, :KAR10, :KAR11, :KAR12, :KAR13, :KAR14, :KAR15,
            :KAR16, :KAS01, :KAS02, :KAS03, :KAS04, :KAS05, :KAS06, :KAS07,
            :KAS08, :KAS09, :KAS10, :KAS11, :KAS12, :KAS13, :KAS14, :KAS15,
            :KAS16
    DO
        SUSPEND;
END^

SET TERM ; ^
