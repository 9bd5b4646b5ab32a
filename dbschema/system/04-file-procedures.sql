-- The server's file procedures, from the UDR module kerna_fileops in the server's plugins/udr
-- folder; they act only below the data root of the module's configuration.
--   FILEOPERATION(MODE 'FEXIST' | 'FCOPY' | 'FDEL', FILEPATH1, FILEPATH2) -> WBOOL 1 or 0
--   DIRECTORYTEST(MODE 'DEXIST' | 'MKDIR' | 'RMDIR', FILEPATH1)           -> WBOOL 1 or 0
--   LONGTOSHORTFILENAME(LONGNAME) -> SHORTNAME, the server's own form of the path
-- The engine loads the module when a declaration is committed, so each one is tried in an
-- autonomous transaction first. Where the module is not installed (an embedded engine, a
-- machine without the server) a stand-in with the same parameters is declared instead: it
-- raises FILEOPS_NOT_INSTALLED, so a caller sees the missing module as an error, never as a
-- file that does not exist. Running this script again once the module is installed replaces
-- the stand-ins.

CREATE OR ALTER EXCEPTION FILEOPS_NOT_INSTALLED
    'The file procedures module kerna_fileops is not installed on this database server';

SET TERM ^ ;

EXECUTE BLOCK AS
    DECLARE HEAD VARCHAR(500) CHARACTER SET UTF8;
    DECLARE ENTRY VARCHAR(50);
    DECLARE I INTEGER = 0;
BEGIN
    WHILE (I < 3) DO
    BEGIN
        I = I + 1;
        IF (I = 1) THEN
        BEGIN
            HEAD = 'CREATE OR ALTER PROCEDURE FILEOPERATION (MODE VARCHAR(10), '
                || 'FILEPATH1 VARCHAR(1024) CHARACTER SET UTF8, '
                || 'FILEPATH2 VARCHAR(1024) CHARACTER SET UTF8) RETURNS (WBOOL INTEGER) ';
            ENTRY = 'fileoperation';
        END
        ELSE IF (I = 2) THEN
        BEGIN
            HEAD = 'CREATE OR ALTER PROCEDURE DIRECTORYTEST (MODE VARCHAR(10), '
                || 'FILEPATH1 VARCHAR(1024) CHARACTER SET UTF8) RETURNS (WBOOL INTEGER) ';
            ENTRY = 'directorytest';
        END
        ELSE
        BEGIN
            HEAD = 'CREATE OR ALTER PROCEDURE LONGTOSHORTFILENAME ('
                || 'LONGNAME VARCHAR(1024) CHARACTER SET UTF8) '
                || 'RETURNS (SHORTNAME VARCHAR(1024) CHARACTER SET UTF8) ';
            ENTRY = 'longtoshortfilename';
        END
        BEGIN
            IN AUTONOMOUS TRANSACTION DO
                EXECUTE STATEMENT HEAD || 'EXTERNAL NAME ''kerna_fileops!' || ENTRY
                    || ''' ENGINE UDR';
            WHEN ANY DO
                EXECUTE STATEMENT HEAD || 'AS BEGIN EXCEPTION FILEOPS_NOT_INSTALLED; SUSPEND; END';
        END
    END
END^

SET TERM ; ^
