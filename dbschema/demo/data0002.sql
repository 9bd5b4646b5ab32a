-- Demo data REC 2: 株式会社ミドリ工房, a small furniture maker and dealer, 第6期
-- 2025/04/01 - 2026/03/31, whose books in this system start in the fifth month (2025/08/01):
-- the months April to July were kept elsewhere and come in as opening balances. Runs after the
-- chart of accounts (chart-corporation.sql) and the journal helper (journal-helper.sql).

INSERT INTO ACCDEF1 (REC, ENTTEXT, TANTOU, GYOUSHU, DATATYPE, CODETYPE, SCODE1, SKANA, SHOUGOU,
                     ZIP, ADDR1, ADDR2, TEL, FAX, DAIHYO, DAIHYOKANA,
                     ZZKISHU, ZKISHU, NENDO, KISHU, KIMATU, KAISI, SIME, KAISINO,
                     GENGO, GENGOSIGN, WAREKI, YAKUSYOKU1, TAXCHANGEDAY, TAXDEFUH)
VALUES (1, 'ミドリ工房 第6期（8月開始）', 2, '家具製造小売業', 1, 1, '00000002', 'ｶﾌﾞｼｷｶﾞｲｼｬﾐﾄﾞﾘｺｳﾎﾞｳ',
        '株式会社ミドリ工房', '330-0063', '埼玉県さいたま市浦和区高砂3-4-5', '',
        '048-111-2222', '048-111-2223', '緑川　健二', 'ﾐﾄﾞﾘｶﾜ ｹﾝｼﾞ',
        DATE '2023-04-01', DATE '2024-04-01', 6, DATE '2025-04-01', DATE '2026-03-31',
        DATE '2025-08-01', 99, 5, '令和', 'R', 7, '代表取締役', DATE '2019-10-01', 1);

INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (1, 10, 2, 0);
INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('', '全社');
INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU) VALUES ('', '本社', 0);
-- The ordinary operator (operator 11 of group 10000) may use this data.
INSERT INTO OPDEFSISETU (OPCODE, SCODE) VALUES (100000011, '');
INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (100000011, '');

-- Notes kept by the memorandum method: discounted and endorsed notes stand against 受取手形
-- until they fall due, so the statements can offset them.
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, KANA, GROUPM1, GROUPM2, GROUPM3, SUBREC, BSPL, TAISHAKU, TAXKBN, EXT1_KS)
    VALUES (94, '322', '322', '割引手形', 'ﾜﾘﾋﾞｷﾃｶﾞﾀ', '2150', '2150', '2150', 5, 'B', 3, 0, 94);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, KANA, GROUPM1, GROUPM2, GROUPM3, SUBREC, BSPL, TAISHAKU, TAXKBN, EXT1_KS)
    VALUES (95, '323', '323', '裏書手形', 'ｳﾗｶﾞｷﾃｶﾞﾀ', '2150', '2150', '2150', 6, 'B', 3, 0, 95);
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (94, '2150', 5, '');
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) VALUES (95, '2150', 6, '');
UPDATE ACCDEF2 SET KCODE = '322' WHERE KNAME = '割引手形';
UPDATE ACCDEF2 SET KCODE = '323' WHERE KNAME = '裏書手形';

-- The workshop makes part of what it sells: materials, factory wages, subcontracted painting
-- and factory overheads sit in the four cost sections (材料費 5510 and 5530, 労務費 5600,
-- 外注費 5685, 製造経費 5700) under the cost headings of ACCDEF1. Their total is the year's 当期製品製造原価,
-- which the statements add into the cost of sales by themselves, so no transfer entry is
-- booked. Materials left over at the year end go to 原材料 through 期末材料棚卸高. The drying
-- kiln is overhauled every few years: a reserve under the tax special measures law
-- (特別修繕準備金, 特別法上の準備金 2310) is provided for it at the year end.
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, KANA, GROUPM1, GROUPM2, GROUPM3, SUBREC, BSPL, TAISHAKU, TAXKBN, EXT1_KS)
    VALUES (96, '153', '153', '原材料', 'ｹﾞﾝｻﾞｲﾘｮｳ', '1230', '1230', '1230', 3, 'B', 1, 0, 96);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, KANA, GROUPM1, GROUPM2, GROUPM3, SUBREC, BSPL, TAISHAKU, TAXKBN, EXT1_KS)
    VALUES (97, '341', '341', '特別修繕準備金', 'ﾄｸﾍﾞﾂｼｭｳｾﾞﾝ', '2310', '2310', '2310', 1, 'B', 3, 0, 97);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, KANA, GROUPM1, GROUPM2, GROUPM3, SUBREC, BSPL, TAISHAKU, TAXKBN, EXT1_KS)
    VALUES (98, '541', '541', '材料仕入高', 'ｻﾞｲﾘｮｳｼｲﾚ', '5510', '5510', '5510', 1, 'P', 1, 2, 98);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, KANA, GROUPM1, GROUPM2, GROUPM3, SUBREC, BSPL, TAISHAKU, TAXKBN, EXT1_KS)
    VALUES (99, '542', '542', '期末材料棚卸高', 'ｷﾏﾂｻﾞｲﾘｮｳ', '5530', '5530', '5530', 1, 'P', 2, 0, 99);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, KANA, GROUPM1, GROUPM2, GROUPM3, SUBREC, BSPL, TAISHAKU, TAXKBN, EXT1_KS)
    VALUES (100, '561', '561', '賃金', 'ﾁﾝｷﾞﾝ', '5600', '5600', '5600', 1, 'P', 1, 0, 100);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, KANA, GROUPM1, GROUPM2, GROUPM3, SUBREC, BSPL, TAISHAKU, TAXKBN, EXT1_KS)
    VALUES (101, '565', '565', '外注加工費', 'ｶﾞｲﾁｭｳｶｺｳ', '5685', '5685', '5685', 1, 'P', 1, 2, 101);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, KANA, GROUPM1, GROUPM2, GROUPM3, SUBREC, BSPL, TAISHAKU, TAXKBN, EXT1_KS)
    VALUES (102, '571', '571', '電力料', 'ﾃﾞﾝﾘｮｸﾘｮｳ', '5700', '5700', '5700', 1, 'P', 1, 2, 102);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, KANA, GROUPM1, GROUPM2, GROUPM3, SUBREC, BSPL, TAISHAKU, TAXKBN, EXT1_KS)
    VALUES (103, '572', '572', '減価償却費（製造）', 'ｹﾞﾝｶｾｲｿﾞｳ', '5700', '5700', '5700', 2, 'P', 1, 0, 103);
INSERT INTO KAMOKUMST (REC, KCODE, USERCODE, KNAME, KANA, GROUPM1, GROUPM2, GROUPM3, SUBREC, BSPL, TAISHAKU, TAXKBN, EXT1_KS)
    VALUES (104, '822', '822', '特別修繕準備金繰入額', 'ﾄｸﾍﾞﾂｼｭｳｾﾞﾝｸ', '8200', '8200', '8200', 2, 'P', 1, 0, 104);
INSERT INTO EXTERKS (REC, KGROUP, SUBREC, KNAME1) SELECT REC, GROUPM1, SUBREC, '' FROM KAMOKUMST WHERE REC BETWEEN 96 AND 104;

INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('法人決算書', '個別注記表テンプレート', '文字', 'ケルナ連動');

-- Balances at the start of the fiscal year (KISHU0, 2025/04/01) and the net movements of the
-- slots before the books started (ZANP01..ZANP05: April, May, June, the first adjustment
-- period, July), each under the account's own sign. Every month balances: sales 2,000,000 +
-- tax collected in full; purchases 1,000,000, wages 600,000 and rent 150,000 paid; in May
-- last year's corporate tax is paid.
INSERT INTO KAMOKUZAN (MSTREC, KISHU0, ZANP01, ZANP02, ZANP03, ZANP04, ZANP05)
    SELECT K.REC, B.KISHU0, B.P1, B.P2, B.P3, 0, B.P5
    FROM KAMOKUMST K
    JOIN (SELECT '111' AS KCODE, 300000 AS KISHU0, 0 AS P1, 0 AS P2, 0 AS P3, 0 AS P5 FROM RDB$DATABASE
          UNION ALL SELECT '114', 8000000, 335000, -165000, 335000, 335000 FROM RDB$DATABASE
          UNION ALL SELECT '132', 2200000, 0, 0, 0, 0 FROM RDB$DATABASE
          UNION ALL SELECT '151', 1500000, 0, 0, 0, 0 FROM RDB$DATABASE
          UNION ALL SELECT '165', 0, 115000, 115000, 115000, 115000 FROM RDB$DATABASE
          UNION ALL SELECT '211', 6000000, 0, 0, 0, 0 FROM RDB$DATABASE
          UNION ALL SELECT '219', 1200000, 0, 0, 0, 0 FROM RDB$DATABASE
          UNION ALL SELECT '312', 1100000, 0, 0, 0, 0 FROM RDB$DATABASE
          UNION ALL SELECT '316', 500000, 0, -500000, 0, 0 FROM RDB$DATABASE
          UNION ALL SELECT '321', 0, 200000, 200000, 200000, 200000 FROM RDB$DATABASE
          UNION ALL SELECT '331', 5000000, 0, 0, 0, 0 FROM RDB$DATABASE
          UNION ALL SELECT '411', 3000000, 0, 0, 0, 0 FROM RDB$DATABASE
          UNION ALL SELECT '416', 7200000, 0, 0, 0, 0 FROM RDB$DATABASE
          UNION ALL SELECT '511', 0, 2000000, 2000000, 2000000, 2000000 FROM RDB$DATABASE
          UNION ALL SELECT '522', 0, 1000000, 1000000, 1000000, 1000000 FROM RDB$DATABASE
          UNION ALL SELECT '612', 0, 600000, 600000, 600000, 600000 FROM RDB$DATABASE
          UNION ALL SELECT '629', 0, 150000, 150000, 150000, 150000 FROM RDB$DATABASE) B
      ON B.KCODE = K.KCODE;
-- The balance on the first day of the books.
UPDATE KAMOKUZAN SET KAISIZAN = KISHU0 + ZANP01 + ZANP02 + ZANP03 + ZANP04 + ZANP05;

-- Entries from August 2025 on (M = 4 is August, the fifth month of the year).
SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE M INTEGER = 4;
    DECLARE D DATE;
    DECLARE EOM DATE;
    DECLARE SALES NUMERIC(18,4);
    DECLARE BUY NUMERIC(18,4);
    DECLARE PREV_SALES NUMERIC(18,4) = 2200000;
    DECLARE PREV_BUY NUMERIC(18,4) = 1100000;
BEGIN
    WHILE (M < 12) DO
    BEGIN
        D = DATEADD(M MONTH TO DATE '2025-04-01');
        EOM = DATEADD(-1 DAY TO DATEADD(1 MONTH TO D));
        SALES = 2000000 + 100000 * (M - 4) + IIF(M = 8, 600000, 0);
        BUY = 1000000 + 40000 * (M - 4);

        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(24 DAY TO D), '114', '132', PREV_SALES, 0, '売掛金 入金');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(24 DAY TO D), '312', '114', PREV_BUY, 0, '買掛金 支払');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(24 DAY TO D), '612', '114', 600000, 0, '給与 支給');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(26 DAY TO D), '629', '114', 150000, 10, '工房 家賃');
        EXECUTE PROCEDURE DEMO_SIWAKE(EOM, '132', '511', SALES, 10, '掛売上');
        EXECUTE PROCEDURE DEMO_SIWAKE(EOM, '522', '312', BUY, 10, '木材 掛仕入');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(4 DAY TO D), '541', '114', 150000 + 5000 * (M - 4), 10, '塗料・金具 仕入');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(24 DAY TO D), '561', '114', 200000, 0, '工場 賃金 支給');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(19 DAY TO D), '571', '114', 20000 + 2000 * MOD(M, 3), 10, '工場 電力料');
        EXECUTE PROCEDURE DEMO_SIWAKE(EOM, '114', '511', 400000, 10, '自社製品 売上（振込）');

        PREV_SALES = SALES + FLOOR(SALES * 10 / 100);
        PREV_BUY = BUY + FLOOR(BUY * 10 / 100);
        M = M + 1;
    END
END^
SET TERM ; ^

-- Entries that happen once, among them two notes received, one discounted, one endorsed.
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-08-05', '625', '111', 12000, 10, '工房 電気料金');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-09-12', '215', '314', 480000, 10, '木工機械 購入');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-10-31', '314', '114', 528000, 0, '木工機械 代金支払');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-11-10', '131', '132', 1650000, 0, '約束手形 受取（家具店）');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-11-20', '114', '322', 1085000, 0, '手形割引（ミドリ銀行）');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-11-20', '721', '322', 15000, 0, '手形割引料');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-12-05', '312', '323', 550000, 0, '受取手形 裏書譲渡（材木店）');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-12-10', '613', '114', 800000, 0, '冬季賞与');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-11-28', '166', '114', 400000, 0, '法人税等 中間納付');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-01-15', '617', '114', 120000, 10, '展示会 出展料');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-02-20', '622', '111', 36000, 10, '工具 消耗品');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-10-15', '565', '314', 280000, 10, '塗装 外注加工');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-11-28', '314', '114', 308000, 0, '塗装 外注代金支払');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-02-10', '565', '114', 150000, 10, '金具取付 外注加工');

-- Closing entries (period 16).
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '633', '219', 420000, 0, '減価償却費', 16);
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '572', '219', 180000, 0, '減価償却費（木工機械）', 16);
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '153', '542', 260000, 0, '期末材料棚卸高 計上', 16);
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '822', '341', 100000, 0, '特別修繕準備金 繰入（乾燥炉）', 16);
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '521', '151', 1500000, 0, '期首商品棚卸高 振替', 16);
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '151', '524', 1720000, 0, '期末商品棚卸高 計上', 16);
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '831', '166', 400000, 0, '法人税等 中間納付分 振替', 16);
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '831', '316', 650000, 0, '法人税等 未払計上', 16);
