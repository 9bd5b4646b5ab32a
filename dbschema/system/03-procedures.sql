-- Stored procedures of the accounting system database.

SET TERM ^ ;

-- Logon check. Returns one row: NUM >= 0 logged on (NUM = other operators of the group logged
-- on now), -1 unknown code or wrong password, -3 the operator is logged on from another
-- computer. On success the logon is recorded in LOGONUSERLIST under the operator number.
CREATE PROCEDURE LOGONUSERTEST (
    PCNAME      VARCHAR(64),
    GROUPID     INTEGER,
    OPCODE      INTEGER,
    APPVERSION  INTEGER,
    PASWORD     VARCHAR(16))
RETURNS (
    NUM        INTEGER,
    LOGINCODE  INTEGER,
    JOBLEVEL   INTEGER)
AS
    DECLARE VARIABLE STORED_PASS VARCHAR(16);
    DECLARE VARIABLE OPNUM INTEGER;
BEGIN
    NUM = -1;
    LOGINCODE = OPCODE;
    JOBLEVEL = 0;
    STORED_PASS = NULL;
    SELECT OPPASS, JOBLEVEL FROM OPERATOR
        WHERE GROUPID = :GROUPID AND OPCODE = :OPCODE
        INTO :STORED_PASS, :JOBLEVEL;
    -- The sentinel keeps trailing blanks significant in the comparison.
    IF (STORED_PASS IS NULL OR PASWORD IS NULL
        OR STORED_PASS || '|' <> PASWORD || '|') THEN
    BEGIN
        JOBLEVEL = 0;
        SUSPEND;
        EXIT;
    END

    OPNUM = GROUPID * 10000 + OPCODE;
    IF (EXISTS (SELECT 1 FROM LOGONUSERLIST
                WHERE OPCODE = :OPNUM
                  AND UPPER(PCNAME) <> UPPER(COALESCE(:PCNAME, '')))) THEN
    BEGIN
        NUM = -3;
        SUSPEND;
        EXIT;
    END

    UPDATE OR INSERT INTO LOGONUSERLIST (OPCODE, PCNAME, APPVERSION, LOGONTIME)
        VALUES (:OPNUM, COALESCE(:PCNAME, ''), COALESCE(:APPVERSION, 0), CURRENT_TIMESTAMP)
        MATCHING (OPCODE);
    SELECT COUNT(*) FROM LOGONUSERLIST
        WHERE OPCODE BETWEEN :GROUPID * 10000 AND :GROUPID * 10000 + 9999
          AND OPCODE <> :OPNUM
        INTO :NUM;
    SUSPEND;
END^

-- Records an operation event and signals it to listeners as "EVENT<no>".
CREATE PROCEDURE SP_SETEVENT (
    EVENTNO  INTEGER,
    OPCODE   INTEGER,
    TXT      VARCHAR(255))
AS
BEGIN
    INSERT INTO EVENTLOG (EVENTNO, OPCODE, TXT, EVENTTIME)
        VALUES (:EVENTNO, :OPCODE, COALESCE(:TXT, ''), CURRENT_TIMESTAMP);
    POST_EVENT 'EVENT' || EVENTNO;
END^

SET TERM ; ^
