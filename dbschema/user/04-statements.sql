-- Data of the statements that the journal does not give: changes in equity and the notes.

-- Change reasons of the statement of changes in equity (REC 4 is the net income of the year).
CREATE TABLE KES_HENDOUKEISAN (
    REC      INTEGER NOT NULL,
    SORTKEY  INTEGER DEFAULT 0 NOT NULL,
    JIYUU    VARCHAR(40) DEFAULT '' NOT NULL,
    CONSTRAINT PK_KES_HENDOUKEISAN PRIMARY KEY (REC)
);

-- Amount of one change reason (REC) for one statement account (GROUPM1, SUBREC).
CREATE TABLE KES_HENDOUKAMOKU (
    REC      INTEGER NOT NULL,
    GROUPM1  VARCHAR(4) NOT NULL,
    SUBREC   INTEGER NOT NULL,
    KINGAKU  NUMERIC(18,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_KES_HENDOUKAMOKU PRIMARY KEY (REC, GROUPM1, SUBREC)
);

-- Entries of the notes table per linkage target (FRENDO_ID), keyed by the XBRL element name;
-- FROW_NO numbers repeated items.
CREATE TABLE KESSAN_CHUKIHYO_RENDO (
    FRENDO_ID  INTEGER NOT NULL,
    FXBRL_KEY  VARCHAR(200) NOT NULL,
    FROW_NO    INTEGER DEFAULT 0 NOT NULL,
    FTYPE      VARCHAR(10) DEFAULT '' NOT NULL,
    FVALUE     VARCHAR(4000),
    CONSTRAINT PK_KESSAN_CHUKIHYO_RENDO PRIMARY KEY (FRENDO_ID, FXBRL_KEY, FROW_NO)
);
