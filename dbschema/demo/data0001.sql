-- Demo data REC 1: 株式会社ベルダ商事, a trading company, 第12期 2025/04/01 - 2026/03/31,
-- twelve months, month-end closing, tax-exclusive bookkeeping. Runs after the chart of
-- accounts (chart-corporation.sql) and the journal helper (journal-helper.sql).

INSERT INTO ACCDEF1 (REC, ENTTEXT, TANTOU, GYOUSHU, DATATYPE, CODETYPE, SCODE1, SKANA, SHOUGOU,
                     ZIP, ADDR1, ADDR2, TEL, FAX, DAIHYO, DAIHYOKANA,
                     ZZKISHU, ZKISHU, NENDO, KISHU, KIMATU, KAISI, SIME, KAISINO,
                     GENGO, GENGOSIGN, WAREKI, YAKUSYOKU1, TAXCHANGEDAY, TAXDEFUH)
VALUES (1, 'ベルダ商事 第12期', 1, '卸売業', 1, 1, '00000001', 'ｶﾌﾞｼｷｶﾞｲｼｬﾍﾞﾙﾀﾞｼｮｳｼﾞ',
        '株式会社ベルダ商事', '150-0001', '東京都渋谷区神宮前1-2-3', 'ベルダビル5階',
        '03-1234-5678', '03-1234-5679', '鈴木　一郎', 'ｽｽﾞｷ ｲﾁﾛｳ',
        DATE '2023-04-01', DATE '2024-04-01', 12, DATE '2025-04-01', DATE '2026-03-31',
        DATE '2025-04-01', 99, 1, '令和', 'R', 7, '代表取締役', DATE '2019-10-01', 1);

INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (1, 10, 2, 0);
INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('', '全社');
INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU) VALUES ('', '本社', 0);
-- The ordinary operator (operator 11 of group 10000) may use this data.
INSERT INTO OPDEFSISETU (OPCODE, SCODE) VALUES (100000011, '');
INSERT INTO OPLICENSE (OPCODE, SCODE) VALUES (100000011, '');

INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('法人決算書', '個別注記表テンプレート', '文字', 'ケルナ連動');
INSERT INTO MSD_HOUKOKU (MDGROUP, MDCODE, MDTYPE, MDTEXT1) VALUES ('法人概要', '基金', '文字', '無');

-- Opening balances on 2025/04/01 (assets = liabilities + net assets = 23,200,000).
INSERT INTO KAMOKUZAN (MSTREC, KAISIZAN)
    SELECT K.REC, B.AMT
    FROM KAMOKUMST K
    JOIN (SELECT '111' AS KCODE, 300000 AS AMT FROM RDB$DATABASE
          UNION ALL SELECT '113',  2000000 FROM RDB$DATABASE
          UNION ALL SELECT '114', 10000000 FROM RDB$DATABASE
          UNION ALL SELECT '132',  3300000 FROM RDB$DATABASE
          UNION ALL SELECT '151',  1500000 FROM RDB$DATABASE
          UNION ALL SELECT '211',  6000000 FROM RDB$DATABASE
          UNION ALL SELECT '215',   800000 FROM RDB$DATABASE
          UNION ALL SELECT '219',  1200000 FROM RDB$DATABASE
          UNION ALL SELECT '233',   500000 FROM RDB$DATABASE
          UNION ALL SELECT '312',  1650000 FROM RDB$DATABASE
          UNION ALL SELECT '316',   400000 FROM RDB$DATABASE
          UNION ALL SELECT '317',   300000 FROM RDB$DATABASE
          UNION ALL SELECT '319',   100000 FROM RDB$DATABASE
          UNION ALL SELECT '331',  5000000 FROM RDB$DATABASE
          UNION ALL SELECT '411', 10000000 FROM RDB$DATABASE
          UNION ALL SELECT '412',  1000000 FROM RDB$DATABASE
          UNION ALL SELECT '414',   500000 FROM RDB$DATABASE
          UNION ALL SELECT '415',  1000000 FROM RDB$DATABASE
          UNION ALL SELECT '416',  3250000 FROM RDB$DATABASE) B ON B.KCODE = K.KCODE;

-- The journal of the year. Amounts are net of tax; the tax rate (10 or 8 percent, food at the
-- reduced rate) adds the tax on the sales or purchase side (journal-helper.sql).
-- First quarter: last year's receivables and payables settled, taxes of last year paid, the
-- dividend resolved at the general meeting paid with a tenth set aside as legal reserve.
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-04-10', '319', '114',  100000,  0, '源泉所得税 納付');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-04-25', '629', '113',  300000, 10, '事務所家賃 4-6月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-04-30', '114', '132', 3300000,  0, '売掛金 入金');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-04-30', '312', '114', 1650000,  0, '買掛金 支払');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-04-30', '631', '114',  120000,  0, '火災保険料 年払');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-05-15', '622', '111',   40000, 10, '事務消耗品');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-05-30', '316', '114',  400000,  0, '法人税等 確定納付');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-05-30', '317', '114',  300000,  0, '消費税 確定納付');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-05-30', '522', '312', 5400000, 10, '商品 掛仕入');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-06-05', '632', '111',   30000,  0, '収入印紙');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-06-25', '416', '114',  500000,  0, '剰余金の配当');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-06-25', '416', '414',   50000,  0, '利益準備金の積立');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-06-30', '312', '114', 5940000,  0, '買掛金 支払');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-06-30', '132', '511', 9000000, 10, '掛売上 4-6月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-06-30', '611', '114', 1200000,  0, '役員報酬 4-6月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-06-30', '612', '114', 1500000,  0, '給料 4-6月分');
-- Second quarter.
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-07-18', '619', '111',   20000,  8, '打合せ 弁当');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-07-25', '629', '113',  300000, 10, '事務所家賃 7-9月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-07-31', '114', '132', 9900000,  0, '売掛金 入金');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-08-29', '522', '312', 5400000, 10, '商品 掛仕入');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-09-30', '312', '114', 5940000,  0, '買掛金 支払');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-09-30', '132', '511', 9000000, 10, '掛売上 7-9月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-09-30', '611', '114', 1200000,  0, '役員報酬 7-9月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-09-30', '612', '114', 1500000,  0, '給料 7-9月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-09-30', '331', '114',  500000,  0, '長期借入金 返済');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-09-30', '721', '114',   50000,  0, '借入金 利息');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-09-30', '621', '114',   60000, 10, '電話・インターネット 4-9月分');
-- Third quarter: an old shelf is scrapped (cost 300,000, depreciated 250,000), the interim
-- corporate tax is paid, and food goods are bought and sold at the reduced rate.
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-10-15', '219', '215',  250000,  0, '陳列棚 除却（償却済み分）');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-10-15', '821', '215',   50000,  0, '陳列棚 除却損');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-10-24', '629', '113',  300000, 10, '事務所家賃 10-12月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-10-31', '114', '132', 9900000,  0, '売掛金 入金');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-11-14', '622', '111',   40000, 10, '事務消耗品');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-11-28', '166', '114',  200000,  0, '法人税等 中間納付');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-11-28', '522', '312', 5400000, 10, '商品 掛仕入');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-11-28', '522', '312',  600000,  8, '食品 掛仕入（軽減税率）');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-12-19', '132', '511', 1000000,  8, '食品 掛売上（軽減税率）');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-12-26', '312', '114', 6588000,  0, '買掛金 支払');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-12-26', '611', '114', 1200000,  0, '役員報酬 10-12月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-12-26', '612', '114', 1500000,  0, '給料 10-12月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2025-12-31', '132', '511', 9000000, 10, '掛売上 10-12月分');
-- Fourth quarter: the March purchases are paid in April of the next year.
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-01-26', '629', '113',  300000, 10, '事務所家賃 1-3月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-01-30', '114', '132', 10980000, 0, '売掛金 入金');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-13', '522', '312', 5400000, 10, '商品 掛仕入');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '132', '511', 9000000, 10, '掛売上 1-3月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '611', '114', 1200000,  0, '役員報酬 1-3月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '612', '114', 1500000,  0, '給料 1-3月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '331', '114',  500000,  0, '長期借入金 返済');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '721', '114',   50000,  0, '借入金 利息');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '621', '114',   60000, 10, '電話・インターネット 10-3月分');
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '114', '711',    2000,  0, '普通預金 利息');

-- Closing entries (period 16).
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '633', '219',  600000,  0, '減価償却費', 16);
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '521', '151', 1500000,  0, '期首商品棚卸高 振替', 16);
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '151', '524', 1800000,  0, '期末商品棚卸高 計上', 16);
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '831', '166',  200000,  0, '法人税等 中間納付分 振替', 16);
EXECUTE PROCEDURE DEMO_SIWAKE(DATE '2026-03-31', '831', '316',  395000,  0, '法人税等 未払計上', 16);

-- Changes in equity of the year by reason (REC of KES_HENDOUKEISAN) and statement account
-- (GROUPM1, SUBREC), as booked above: the dividend and the legal reserve out of 繰越利益剰余金.
-- The net income of the year is not stored; the statement adds it to 3340 itself.
INSERT INTO KES_HENDOUKAMOKU (REC, GROUPM1, SUBREC, KINGAKU) VALUES (2, '3340', 1, -500000);
INSERT INTO KES_HENDOUKAMOKU (REC, GROUPM1, SUBREC, KINGAKU) VALUES (3, '3340', 1, -50000);
INSERT INTO KES_HENDOUKAMOKU (REC, GROUPM1, SUBREC, KINGAKU) VALUES (3, '3300', 1, 50000);

-- The assignments of the equity statement as a previous run of the wizard left them: the text
-- of KrRendo.ini in the program's memo format (Shift_JIS lines ended by CR LF). Every account
-- and change reason has its target but 新株予約権, which the page matches by its name; the
-- section of another target kind must come through a run unchanged.
INSERT INTO ACCREG_BLOB_BINARY (FGROUP, FKEY, FTYPE, FVALUE) VALUES ('ケルナ連動', '設定情報', 'メモ',
    CAST(CAST(
        '[HJ_株主資本等変動計算書]' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'SakuseiKubun=1' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'HJ21_Kamoku_31001=資本金' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'HJ21_Kamoku_32001=資本準備金' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'HJ21_Kamoku_32201=その他資本剰余金' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'HJ21_Kamoku_33001=利益準備金' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'HJ21_Kamoku_33201=別途積立金' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'HJ21_Kamoku_33401=繰越利益剰余金' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'HJ21_Kamoku_34001=自己株式' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'HJ21_Kamoku_35001=その他有価証券評価差額金' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'HJ21_Jiyuu_1=新株の発行' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'HJ21_Jiyuu_2=剰余金の配当' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'HJ21_Jiyuu_3=利益準備金の積立' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'HJ21_Jiyuu_4=当期純利益' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'HJ21_Jiyuu_5=自己株式の取得' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'HJ21_Jiyuu_6=株主資本以外の項目の当期変動額(純額)' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        '' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        '[RC_勘定科目内訳書]' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        'Sentaku=2' || ASCII_CHAR(13) || ASCII_CHAR(10)
    AS VARCHAR(4000) CHARACTER SET SJIS_0208) AS VARCHAR(4000) CHARACTER SET OCTETS));

-- Notes table entries for the tax application (linkage target 1): texts of one and of several
-- lines, amounts, shares, a date (days since 1899-12-30: 46112 is 2026-03-31), a ratio, and the
-- repeated group of other significant accounting policies on rows 1 and 2.
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'ValuationBasisValuationMethodInventories', 0, '文字', '商品は最終仕入原価法による原価法により評価しております。');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'DepreciationMethodFixedAssets', 0, '文字',
    '有形固定資産' || ASCII_CHAR(13) || ASCII_CHAR(10) || '　建物は定額法によっております。' || ASCII_CHAR(13) || ASCII_CHAR(10) || '　その他の有形固定資産は定率法によっております。');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'AccountingMethodConsumptionTaxes', 0, '文字', '消費税等の会計処理は税抜方式によっております。');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'SignificantAccountingPoliciesItemName', 1, '文字', '引当金の計上基準');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'SignificantAccountingPoliciesDescription', 1, '文字', '貸倒引当金は、法人税法の規定による法定繰入率により計上しております。');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'SignificantAccountingPoliciesItemName', 2, '文字', '収益及び費用の計上基準');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'SignificantAccountingPoliciesDescription', 2, '文字', '商品の販売は、引渡時に収益を認識しております。');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'DepreciationTangibleAssets', 0, '金額', '1550000');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'NumberSharesIssuanceNewOrdinaryShares-P', 0, '株', '200');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'NumberSharesIssuanceNewOrdinaryShares', 0, '株', '200');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'TotalDividendCashDividend', 0, '金額', '500000');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'DividendsPerShareCashDividend', 0, '金額', '2500');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'RecordDateCashDividend', 0, '日付', '45747');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'EffectiveDateCashDividend', 0, '日付', '45833');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'NameRelatedParty', 0, '文字', '鈴木　一郎');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'RatioVotingRightsOwnedRelatedPartyTotalVotingRightsOwnedAllShareholdersCompany', 0, '割合', '62.5');
INSERT INTO KESSAN_CHUKIHYO_RENDO (FRENDO_ID, FXBRL_KEY, FROW_NO, FTYPE, FVALUE) VALUES (1, 'NetAssetsPerShare', 0, '金額', '83185');
