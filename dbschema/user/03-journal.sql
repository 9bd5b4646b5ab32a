-- The journal: one row per journal line, a debit account and a credit account of the same
-- amount. KINGAKU is the amount without consumption tax and ZEIGAKU the tax on it; ZEIKBN
-- says which side is the taxed one: 0 none, 1 the debit account (purchases: the tax is
-- 仮払消費税), 2 the credit account (sales: the tax is 仮受消費税). The other side always
-- carries KINGAKU + ZEIGAKU. KIKAN is the period number 1..16 (4, 8, 12 adjustment periods,
-- 16 closing). BCODE is the department, SCODE the facility. STATUS 0 is a valid line, 1 an
-- updated and 2 a deleted one (kept for history).
CREATE TABLE SIWAKE (
    REC       INTEGER NOT NULL,
    DENNO     INTEGER DEFAULT 0 NOT NULL,
    DENDATE   DATE NOT NULL,
    KIKAN     SMALLINT NOT NULL,
    KARI_KMK  INTEGER NOT NULL,
    KASI_KMK  INTEGER NOT NULL,
    KINGAKU   NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZEIGAKU   NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ZEIKBN    SMALLINT DEFAULT 0 NOT NULL,
    ZEIRITU   NUMERIC(5,2) DEFAULT 0 NOT NULL,
    BCODE     VARCHAR(10) DEFAULT '' NOT NULL,
    SCODE     VARCHAR(10) DEFAULT '' NOT NULL,
    TEKIYO    VARCHAR(60) DEFAULT '' NOT NULL,
    STATUS    SMALLINT DEFAULT 0 NOT NULL,
    OPCODE    INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_SIWAKE PRIMARY KEY (REC),
    CONSTRAINT CK_SIWAKE_KIKAN CHECK (KIKAN BETWEEN 1 AND 16),
    CONSTRAINT CK_SIWAKE_ZEIKBN CHECK (ZEIKBN BETWEEN 0 AND 2)
);
-- Ledger look-ups by account and date.
CREATE INDEX IX_SIWAKE_KARI ON SIWAKE (KARI_KMK, DENDATE);
CREATE INDEX IX_SIWAKE_KASI ON SIWAKE (KASI_KMK, DENDATE);
CREATE SEQUENCE GEN_SIWAKE;
