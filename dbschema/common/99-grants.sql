-- Every login of the installation works on every table and procedure: the accounting
-- application controls access by its own operators, not by database users.
SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE VARIABLE NAME VARCHAR(63);
BEGIN
    FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
        WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :NAME DO
        EXECUTE STATEMENT 'GRANT ALL ON "' || NAME || '" TO PUBLIC';
    FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES
        WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :NAME DO
        EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE "' || NAME || '" TO PUBLIC';
END^
SET TERM ; ^
COMMIT;
