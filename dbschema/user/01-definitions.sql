-- Basic definitions of one data (one company, one fiscal year), its version and the masters.

-- The single row (REC 1) of the data's basic settings.
CREATE TABLE ACCDEF1 (
    REC           INTEGER NOT NULL,
    GROUPID       INTEGER DEFAULT 10000 NOT NULL,
    ENTTEXT       VARCHAR(40) DEFAULT '' NOT NULL,
    TANTOU        INTEGER DEFAULT 0 NOT NULL,
    GYOUSHU       VARCHAR(40) DEFAULT '' NOT NULL,
    DATATYPE      INTEGER DEFAULT 1 NOT NULL,   -- 1 法人, 2 個人, 3 医療法人
    CODETYPE      INTEGER DEFAULT 1 NOT NULL,
    SCODE1        VARCHAR(8) DEFAULT '' NOT NULL,
    SCODE2        VARCHAR(8) DEFAULT '' NOT NULL,
    SKANA         VARCHAR(60) DEFAULT '' NOT NULL,
    SHOUGOU       VARCHAR(60) DEFAULT '' NOT NULL,
    ZIP           VARCHAR(10) DEFAULT '' NOT NULL,
    ADDR1         VARCHAR(60) DEFAULT '' NOT NULL,
    ADDR2         VARCHAR(60) DEFAULT '' NOT NULL,
    TEL           VARCHAR(20) DEFAULT '' NOT NULL,
    FAX           VARCHAR(20) DEFAULT '' NOT NULL,
    MAIL          VARCHAR(80) DEFAULT '' NOT NULL,
    DAIHYO        VARCHAR(40) DEFAULT '' NOT NULL,
    DAIHYOKANA    VARCHAR(60) DEFAULT '' NOT NULL,
    ZZKISHU       DATE,                          -- first day of the year before last
    ZKISHU        DATE,                          -- first day of the previous year
    NENDO         INTEGER DEFAULT 1 NOT NULL,    -- fiscal term number (期)
    KISHU         DATE,
    KIMATU        DATE,
    KAISI         DATE,                          -- first day of bookkeeping
    SIME          INTEGER DEFAULT 99 NOT NULL,   -- closing day, 99 = month end
    KAISINO       INTEGER DEFAULT 1 NOT NULL,    -- month of the year bookkeeping started
    GENGO         VARCHAR(8) DEFAULT '' NOT NULL,
    GENGOSIGN     VARCHAR(2) DEFAULT '' NOT NULL,
    WAREKI        INTEGER DEFAULT 0 NOT NULL,
    YAKUSYOKU1    VARCHAR(20) DEFAULT '' NOT NULL,
    YAKUSYOKU2    VARCHAR(20) DEFAULT '' NOT NULL,
    YAKUSYOKU3    VARCHAR(20) DEFAULT '' NOT NULL,
    OLDTAXRITU    NUMERIC(5,2) DEFAULT 8 NOT NULL,
    NEWTAXRITU    NUMERIC(5,2) DEFAULT 10 NOT NULL,
    TAXCHANGEDAY  DATE,
    KEIGENRITU    NUMERIC(5,2) DEFAULT 8 NOT NULL,
    KANSA1        DATE,
    KANSA2        DATE,
    CALCU         INTEGER DEFAULT 0 NOT NULL,
    TAXU_HASUU    INTEGER DEFAULT 0 NOT NULL,    -- rounding of sales tax
    TAXH_HASUU    INTEGER DEFAULT 0 NOT NULL,    -- rounding of purchase tax
    TAXDEFUH      INTEGER DEFAULT 1 NOT NULL,    -- 0 tax-inclusive, 1 tax-exclusive
    TAXKANNI      INTEGER DEFAULT 0 NOT NULL,    -- 1 simplified taxation
    TAXJIGYOU     INTEGER DEFAULT 0 NOT NULL,
    TAXUKBN       INTEGER DEFAULT 0 NOT NULL,    -- sales tax: 0 原則方式, 1 積上方式
    TAXSKBN       INTEGER DEFAULT 0 NOT NULL,    -- purchase tax: 0 原則方式, 1 積上方式
    KESSAN_KBN    INTEGER DEFAULT 0 NOT NULL,
    KESSAN_TANI   INTEGER DEFAULT 0 NOT NULL,
    CF_USE        INTEGER DEFAULT 0 NOT NULL,
    CF_KBN        INTEGER DEFAULT 0 NOT NULL,
    SDAI_HASUU1   INTEGER DEFAULT 0 NOT NULL,
    SDAI_HASUU2   INTEGER DEFAULT 0 NOT NULL,
    SDAI_HASUU3   INTEGER DEFAULT 0 NOT NULL,
    GENKA_HWORD1  VARCHAR(20) DEFAULT '製造原価' NOT NULL,
    GENKA_HWORD2  VARCHAR(20) DEFAULT '工事原価' NOT NULL,
    GENKA_HWORD3  VARCHAR(20) DEFAULT '材料費' NOT NULL,
    GENKA_HWORD4  VARCHAR(20) DEFAULT '労務費' NOT NULL,
    GENKA_HWORD5  VARCHAR(20) DEFAULT '製造経費' NOT NULL,
    GENKA_HWORD6  VARCHAR(20) DEFAULT '外注費' NOT NULL,
    YAKUMEI1      VARCHAR(20) DEFAULT '理事長' NOT NULL,  -- officer titles of the statements:
    YAKUMEI2      VARCHAR(20) DEFAULT '理事' NOT NULL,    -- chair, other directors,
    YAKUMEI3      VARCHAR(20) DEFAULT '監事' NOT NULL,    -- auditors
    SITEN         INTEGER DEFAULT 0 NOT NULL,
    BUMON         INTEGER DEFAULT 0 NOT NULL,
    DATALOCK      INTEGER DEFAULT 0 NOT NULL,
    DATAPASS      VARCHAR(64) DEFAULT '' NOT NULL,  -- enciphered
    ANGOKEY1      VARCHAR(255) DEFAULT '' NOT NULL, -- enciphered
    ANGOKEY2      VARCHAR(255) DEFAULT '' NOT NULL, -- enciphered
    CONSTRAINT PK_ACCDEF1 PRIMARY KEY (REC)
);

-- Accounts with a fixed role, found by role name (KNAME, e.g. '現金', '仮払消費税') and
-- joined to KAMOKUMST by KCODE.
CREATE TABLE ACCDEF2 (
    REC    INTEGER NOT NULL,
    KNAME  VARCHAR(40) NOT NULL,
    KCODE  VARCHAR(10) DEFAULT '' NOT NULL,
    CONSTRAINT PK_ACCDEF2 PRIMARY KEY (REC),
    CONSTRAINT UQ_ACCDEF2_KNAME UNIQUE (KNAME)
);

-- Version of the data's database structure.
CREATE TABLE ACCVERSION (
    REC     INTEGER NOT NULL,
    MAJOR   INTEGER DEFAULT 0 NOT NULL,
    MINOR1  INTEGER DEFAULT 0 NOT NULL,
    MINOR2  INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_ACCVERSION PRIMARY KEY (REC)
);

-- Statement accounts (決算書科目): the lines accounts are shown under in the statements.
CREATE TABLE EXTERKS (
    REC       INTEGER NOT NULL,
    KGROUP    VARCHAR(4) DEFAULT '' NOT NULL,
    SUBREC    INTEGER DEFAULT 0 NOT NULL,
    KNAME1    VARCHAR(40) DEFAULT '' NOT NULL,
    CONSTRAINT PK_EXTERKS PRIMARY KEY (REC)
);

-- Account master. REC is the account's record number (MSTREC). GROUPM1 is the statement
-- group, GROUPM2 the total group, GROUPM3 the group of the medical-corporation statements;
-- SUBREC orders accounts inside a group. TAISHAKU: 1 debit, 2 credit deducted from a debit
-- section, 3 credit, 4 debit deducted from a credit section. EXT1_KS: the EXTERKS row the
-- account is shown under. USE > 0: in use.
CREATE TABLE KAMOKUMST (
    REC        INTEGER NOT NULL,
    KCODE      VARCHAR(10) NOT NULL,
    USERCODE   VARCHAR(10) DEFAULT '' NOT NULL,
    KNAME      VARCHAR(40) DEFAULT '' NOT NULL,
    KANA       VARCHAR(40) DEFAULT '' NOT NULL,
    GROUPM1    VARCHAR(4) DEFAULT '' NOT NULL,
    GROUPM2    VARCHAR(4) DEFAULT '' NOT NULL,
    GROUPM3    VARCHAR(4) DEFAULT '' NOT NULL,
    SUBREC     INTEGER DEFAULT 0 NOT NULL,
    BSPL       CHAR(1) DEFAULT 'B' NOT NULL,
    TAISHAKU   INTEGER DEFAULT 1 NOT NULL,
    TAXKBN     INTEGER DEFAULT 0 NOT NULL,   -- default tax of entries: 0 none, 1 sales, 2 purchases
    EXT1_KS    INTEGER DEFAULT 0 NOT NULL,
    USE        INTEGER DEFAULT 1 NOT NULL,
    CONSTRAINT PK_KAMOKUMST PRIMARY KEY (REC),
    CONSTRAINT UQ_KAMOKUMST_KCODE UNIQUE (KCODE)
);

-- Opening balances per account. For data whose books started during the fiscal year KISHU0 is
-- the balance on the first day of the fiscal year and ZANP01..ZANP14 the net movements of the
-- period slots before the start month.
CREATE TABLE KAMOKUZAN (
    MSTREC    INTEGER NOT NULL,
    KAISIZAN  NUMERIC(18,4) DEFAULT 0 NOT NULL,
    KISHU0    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZANP01    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZANP02    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZANP03    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZANP04    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZANP05    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZANP06    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZANP07    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZANP08    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZANP09    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZANP10    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZANP11    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZANP12    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZANP13    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZANP14    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_KAMOKUZAN PRIMARY KEY (MSTREC)
);

-- Departments; BCODE '' is the row of the whole company.
CREATE TABLE BUMONMST (
    BCODE  VARCHAR(10) NOT NULL,
    BNAME  VARCHAR(40) DEFAULT '' NOT NULL,
    CONSTRAINT PK_BUMONMST PRIMARY KEY (BCODE)
);

-- Facilities (branches); SCODE '' (or ' ') is the row of the whole data. MB_JIGYOU is the
-- business-kind bit of a medical corporation's facility (1, 2, 4, 8). XSTR7 is an old place
-- of the linkage settings text.
CREATE TABLE SISETUMST (
    SCODE      VARCHAR(10) NOT NULL,
    SNAME      VARCHAR(40) DEFAULT '' NOT NULL,
    MB_JIGYOU  INTEGER DEFAULT 0 NOT NULL,
    XSTR7      BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_SISETUMST PRIMARY KEY (SCODE)
);

-- Default facility of an operator (OPCODE = operator number) and the facilities he may use.
CREATE TABLE OPDEFSISETU (
    OPCODE  INTEGER NOT NULL,
    SCODE   VARCHAR(10) DEFAULT '' NOT NULL,
    CONSTRAINT PK_OPDEFSISETU PRIMARY KEY (OPCODE)
);

CREATE TABLE OPLICENSE (
    OPCODE  INTEGER NOT NULL,
    SCODE   VARCHAR(10) DEFAULT '' NOT NULL,
    CONSTRAINT PK_OPLICENSE PRIMARY KEY (OPCODE, SCODE)
);

-- Names of the statement total lines. ARRAYNUM is the line's fixed position in the balance
-- array, KGROUP its group code. MODIFY 1: MINUSNAME for a negative amount. KESKUBUN 0: used
-- by every statement kind. MB_JIGYOU: business-kind bits (16 = the corporation as a whole).
CREATE TABLE ACCTOTALNAME (
    REC          INTEGER NOT NULL,
    ARRAYNUM     INTEGER NOT NULL,
    KGROUP       VARCHAR(4) DEFAULT '' NOT NULL,
    PLUSNAME     VARCHAR(40) DEFAULT '' NOT NULL,
    MINUSNAME    VARCHAR(40) DEFAULT '' NOT NULL,
    MODIFY       INTEGER DEFAULT 0 NOT NULL,
    KESSAN_USE   INTEGER DEFAULT 0 NOT NULL,
    KESSAN_TEXT  VARCHAR(40) DEFAULT '' NOT NULL,
    KESKUBUN     INTEGER DEFAULT 0 NOT NULL,
    MB_JIGYOU    INTEGER DEFAULT 16 NOT NULL,
    CONSTRAINT PK_ACCTOTALNAME PRIMARY KEY (REC)
);
CREATE INDEX IX_ACCTOTALNAME_KGROUP ON ACCTOTALNAME (KGROUP);
