-- Demo data REC 4: 医療法人社団あおば会, a medical corporation with a hospital (本院,
-- business kind 1) and a care facility for the elderly (介護施設, business kind 4), 第8期
-- 2025/04/01 - 2026/03/31, twelve months, month-end closing, tax-exclusive bookkeeping. It has
-- a fund (基金); its capital account is shown as the fund. Every journal line belongs to one
-- facility: texts beginning with "介護" to 02, the others to 01. Runs after
-- chart-medical.sql and journal-helper.sql.

INSERT INTO ACCDEF1 (REC, ENTTEXT, TANTOU, GYOUSHU, DATATYPE, CODETYPE, SCODE1, SKANA, SHOUGOU,
                     ZIP, ADDR1, ADDR2, TEL, FAX, DAIHYO, DAIHYOKANA,
                     ZZKISHU, ZKISHU, NENDO, KISHU, KIMATU, KAISI, SIME, KAISINO,
                     GENGO, GENGOSIGN, WAREKI, YAKUSYOKU1, TAXCHANGEDAY, TAXDEFUH)
VALUES (1, 'あおば会 第8期', 1, '医療業', 3, 1, '00000004', 'ｲﾘｮｳﾎｳｼﾞﾝｼｬﾀﾞﾝｱｵﾊﾞｶｲ',
        '医療法人社団あおば会', '980-0021', '宮城県仙台市青葉区中央3-6-1', '',
        '022-111-2222', '022-111-2223', '青葉　健一', 'ｱｵﾊﾞ ｹﾝｲﾁ',
        DATE '2023-04-01', DATE '2024-04-01', 8, DATE '2025-04-01', DATE '2026-03-31',
        DATE '2025-04-01', 99, 1, '令和', 'R', 7, '理事長', DATE '2019-10-01', 1);

INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (1, 10, 2, 0);
INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('', '全社');
INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU) VALUES ('', '法人全体', 0);
INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU) VALUES ('01', 'あおば病院', 1);
INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU) VALUES ('02', '介護老人保健施設あおば苑', 4);
-- The ordinary operator (operator 11 of group 10000) may use this data.
INSERT INTO OPDEFSISETU (OPCODE, SCODE) VALUES (100000011, '');
INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (100000011, '');

INSERT INTO MSD_HOUKOKU (MDGROUP, MDCODE, MDTYPE, MDTEXT1) VALUES ('法人概要', '基金', '文字', '有');

-- Opening balances on 2025/04/01 (assets = liabilities + net assets = 111,300,000).
INSERT INTO KAMOKUZAN (MSTREC, KAISIZAN)
    SELECT K.REC, B.AMT
    FROM KAMOKUMST K
    JOIN (SELECT '111' AS KCODE, 300000 AS AMT FROM RDB$DATABASE
          UNION ALL SELECT '112', 25000000 FROM RDB$DATABASE
          UNION ALL SELECT '122', 18000000 FROM RDB$DATABASE
          UNION ALL SELECT '131',  2000000 FROM RDB$DATABASE
          UNION ALL SELECT '211', 60000000 FROM RDB$DATABASE
          UNION ALL SELECT '212', 30000000 FROM RDB$DATABASE
          UNION ALL SELECT '219', 24000000 FROM RDB$DATABASE
          UNION ALL SELECT '311',  4000000 FROM RDB$DATABASE
          UNION ALL SELECT '312',  1500000 FROM RDB$DATABASE
          UNION ALL SELECT '313',   800000 FROM RDB$DATABASE
          UNION ALL SELECT '331', 40000000 FROM RDB$DATABASE
          UNION ALL SELECT '411', 30000000 FROM RDB$DATABASE
          UNION ALL SELECT '421', 35000000 FROM RDB$DATABASE) B ON B.KCODE = K.KCODE;

-- Entries of the twelve months (M = 0 is April 2025).
SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE M INTEGER = 0;
    DECLARE D DATE;
    DECLARE EOM DATE;
BEGIN
    WHILE (M < 12) DO
    BEGIN
        D = DATEADD(M MONTH TO DATE '2025-04-01');
        EOM = DATEADD(-1 DAY TO DATEADD(1 MONTH TO D));

        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(9 DAY TO D), '311', '112', 1980000, 0, '本院 医薬品 買掛金支払');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(19 DAY TO D), '611', '311', 1800000, 10, '本院 医薬品 仕入');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(24 DAY TO D), '112', '122', 11000000, 0, '本院 診療報酬 入金');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(24 DAY TO D), '612', '112', 7000000, 0, '本院 給料 支給');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(24 DAY TO D), '614', '112', 700000, 0, '本院 社会保険料');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(26 DAY TO D), '641', '112', 400000, 10, '本院 電気・ガス・水道');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(26 DAY TO D), '721', '112', 40000, 0, '本院 借入金利息');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(26 DAY TO D), '331', '112', 300000, 0, '本院 借入金返済');
        EXECUTE PROCEDURE DEMO_SIWAKE(EOM, '122', '511', 8000000, 0, '本院 入院診療');
        EXECUTE PROCEDURE DEMO_SIWAKE(EOM, '122', '512', 3000000, 0, '本院 外来診療');

        IF (M > 0) THEN
            EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(14 DAY TO D), '112', '123', 2500000, 0, '介護 介護報酬 入金');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(24 DAY TO D), '612', '112', 1800000, 0, '介護 給料 支給');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(27 DAY TO D), '621', '112', 300000, 10, '介護 給食委託');
        EXECUTE PROCEDURE DEMO_SIWAKE(DATEADD(27 DAY TO D), '642', '111', 100000, 10, '介護 消耗品');
        EXECUTE PROCEDURE DEMO_SIWAKE(EOM, '111', '522', 400000, 0, '介護 利用者負担金');
        EXECUTE PROCEDURE DEMO_SIWAKE(EOM, '123', '521', 2500000, 0, '介護 介護報酬');

        M = M + 1;
    END
END^
SET TERM ; ^

-- Entries that happen once.
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-07-10', '613', '112', 5000000, 0, '本院 夏季賞与');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-09-18', '632', '112', 600000, 10, '介護 浴室修繕');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-12-10', '613', '112', 5000000, 0, '本院 冬季賞与');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '112', '711', 2500, 0, '本院 普通預金 利息');

-- Closing entries (period 16).
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '631', '219', 2400000, 0, '本院 減価償却費', 16);
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '631', '219', 600000, 0, '介護 減価償却費', 16);
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '811', '315', 1200000, 0, '本院 法人税等 未払計上', 16);

UPDATE SIWAKE SET SCODE = IIF(TEKIYO STARTING WITH '介護', '02', '01');

-- Officer titles of the statements.
UPDATE ACCDEF1 SET YAKUMEI1 = '理事長', YAKUMEI2 = '理事', YAKUMEI3 = '監事' WHERE REC = 1;

-- The appropriation statement of the corporation as a whole (facility 0, written into the
-- keys): title and section for a profit, one reserve reversed and two reserves set aside.
-- The remaining items keep the defaults the program writes on first use.
INSERT INTO SISETREG (SCODE, RGROUP, RCODE, RTYPE, RTEXT) VALUES ('', '施設別決算書', 'タイトル＋(0)', '文字', '利益処分計算書（案）');
INSERT INTO SISETREG (SCODE, RGROUP, RCODE, RTYPE, RTEXT) VALUES ('', '施設別決算書', '利益金処分＋(0)', '文字', '【利益処分額】');
INSERT INTO SISETREG (SCODE, RGROUP, RCODE, RTYPE, RTEXT) VALUES ('', '施設別決算書', '積立金取崩１(0)', '文字', '修繕積立金取崩額');
INSERT INTO SISETREG (SCODE, RGROUP, RCODE, RTYPE, RTEXT) VALUES ('', '施設別決算書', '積立金取崩１￥(0)', '金額', '200000');
INSERT INTO SISETREG (SCODE, RGROUP, RCODE, RTYPE, RTEXT) VALUES ('', '施設別決算書', '利益金処分１(0)', '文字', '施設整備積立金');
INSERT INTO SISETREG (SCODE, RGROUP, RCODE, RTYPE, RTEXT) VALUES ('', '施設別決算書', '利益金処分１￥(0)', '金額', '3000000');
INSERT INTO SISETREG (SCODE, RGROUP, RCODE, RTYPE, RTEXT) VALUES ('', '施設別決算書', '利益金処分２(0)', '文字', '退職給与積立金');
INSERT INTO SISETREG (SCODE, RGROUP, RCODE, RTYPE, RTEXT) VALUES ('', '施設別決算書', '利益金処分２￥(0)', '金額', '500000');

-- General meeting and audit (two-digit years counted from 1988: 38 is 2026), three directors
-- and one auditor; the second auditor's name is left empty.
INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('決算書', '総会年', '整数', '38');
INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('決算書', '総会月', '整数', '5');
INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('決算書', '総会日', '整数', '28');
INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('決算書', '監査年', '整数', '38');
INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('決算書', '監査月', '整数', '5');
INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('決算書', '監査日', '整数', '15');
INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('決算書', '理事１', '文字', '青葉　健一');
INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('決算書', '理事２', '文字', '青葉　花子');
INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('決算書', '理事３', '文字', '佐藤　誠');
INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('決算書', '監査１', '文字', '高橋　修');
INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('決算書', '監査２', '文字', '');
