-- Demo data REC 3: 合同会社ソラネット, an IT services company founded on 2025/10/01, 第1期
-- 2025/10/01 - 2026/03/31: a first year of six months, so the closing period follows the sixth
-- month. No opening balances; the capital comes in through the journal. Only the administrator
-- may use this data (no facility rights for the ordinary operator). Runs after
-- chart-corporation.sql and journal-helper.sql.

INSERT INTO ACCDEF1 (REC, ENTTEXT, TANTOU, GYOUSHU, DATATYPE, CODETYPE, SCODE1, SKANA, SHOUGOU,
                     ZIP, ADDR1, ADDR2, TEL, FAX, DAIHYO, DAIHYOKANA,
                     NENDO, KISHU, KIMATU, KAISI, SIME, KAISINO,
                     GENGO, GENGOSIGN, WAREKI, YAKUSYOKU1, TAXCHANGEDAY, TAXDEFUH)
VALUES (1, 'ソラネット 第1期（6か月）', 1, '情報サービス業', 1, 1, '00000003', 'ｺﾞｳﾄﾞｳｶﾞｲｼｬｿﾗﾈｯﾄ',
        '合同会社ソラネット', '810-0001', '福岡県福岡市中央区天神2-8-1', 'ソラビル3階',
        '092-333-4444', '', '空野　美咲', 'ｿﾗﾉ ﾐｻｷ',
        1, DATE '2025-10-01', DATE '2026-03-31', DATE '2025-10-01', 99, 1,
        '令和', 'R', 7, '代表社員', DATE '2019-10-01', 1);

INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (1, 10, 1, 5);
INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('', '全社');
INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU) VALUES ('', '本社', 0);

-- Entries of the six months (M = 0 is October 2025).
SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE M INTEGER = 0;
    DECLARE D DATE;
    DECLARE EOM DATE;
    DECLARE SALES NUMERIC(18,4);
    DECLARE PREV_SALES NUMERIC(18,4) = 0;
BEGIN
    WHILE (M < 6) DO
    BEGIN
        D = DATEADD(M MONTH TO DATE '2025-10-01');
        EOM = DATEADD(-1 DAY TO DATEADD(1 MONTH TO D));
        SALES = 600000 + 150000 * M;

        IF (PREV_SALES > 0) THEN
            EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(29 DAY TO D), '114', '132', PREV_SALES, 0, '売掛金 入金');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(24 DAY TO D), '611', '114', 300000, 0, '役員報酬 支給');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(26 DAY TO D), '629', '114', 88000, 10, 'シェアオフィス 利用料');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(19 DAY TO D), '621', '114', 22000, 10, 'サーバー・回線');
        EXECUTE PROCEDURE DEMO_SIWAKE(EOM, '132', '511', SALES, 10, 'システム保守 売上');

        PREV_SALES = SALES + FLOOR(SALES * 10 / 100);
        M = M + 1;
    END
END^
SET TERM ; ^

-- Founding and entries that happen once.
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-10-01', '114', '411', 3000000, 0, '設立 出資金払込');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-10-01', '241', '114', 160000, 0, '設立登記 費用');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-10-03', '111', '114', 50000, 0, '小口現金 引出');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-10-08', '215', '114', 350000, 10, 'ノートPC 3台');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-10-15', '233', '114', 176000, 0, 'シェアオフィス 保証金');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-11-12', '622', '111', 18000, 10, '事務用品');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-12-18', '618', '111', 24000, 10, '取引先 会食');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-01-20', '620', '111', 5000, 10, '打合せ 交通費');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-02-16', '617', '114', 90000, 10, 'Web広告');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '114', '711', 10, 0, '普通預金 利息');

-- Closing entries (period 16).
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '633', '219', 58000, 0, '減価償却費（6か月）', 16);
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '831', '316', 70000, 0, '法人税等 未払計上', 16);
