-- DEMO_SIWAKE: writes one journal line of a demo data by account codes. The tax (ZEIRITU
-- percent of the net amount KINGAKU, cut to whole yen) sits on the debit side when the debit
-- account is a purchase account, on the credit side when the credit account is a sales
-- account. KIKAN 0 takes the period of the month of D; 16 is the closing period. The
-- generator drops the procedure when the data is written.
CREATE EXCEPTION DEMO_UNKNOWN_ACCOUNT 'unknown account';
COMMIT;
SET TERM ^ ;
CREATE PROCEDURE DEMO_SIWAKE (
    D        DATE,
    KARI     VARCHAR(10),
    KASI     VARCHAR(10),
    KINGAKU  NUMERIC(18,4),
    ZEIRITU  NUMERIC(5,2),
    TEKIYO   VARCHAR(60),
    KIKAN    SMALLINT = 0)
AS
    DECLARE VARIABLE KARI_REC INTEGER;
    DECLARE VARIABLE KASI_REC INTEGER;
    DECLARE VARIABLE KARI_TAX INTEGER;
    DECLARE VARIABLE KASI_TAX INTEGER;
    DECLARE VARIABLE KISHU DATE;
    DECLARE VARIABLE M INTEGER;
    DECLARE VARIABLE ZEIKBN SMALLINT = 0;
    DECLARE VARIABLE REC INTEGER;
BEGIN
    SELECT REC, TAXKBN FROM KAMOKUMST WHERE KCODE = :KARI INTO :KARI_REC, :KARI_TAX;
    SELECT REC, TAXKBN FROM KAMOKUMST WHERE KCODE = :KASI INTO :KASI_REC, :KASI_TAX;
    IF (KARI_REC IS NULL OR KASI_REC IS NULL) THEN
        EXCEPTION DEMO_UNKNOWN_ACCOUNT 'unknown account ' || KARI || ' / ' || KASI;
    IF (ZEIRITU > 0) THEN
        ZEIKBN = IIF(KARI_TAX = 2, 1, IIF(KASI_TAX = 1, 2, 0));
    IF (KIKAN = 0) THEN
    BEGIN
        SELECT KISHU FROM ACCDEF1 WHERE REC = 1 INTO :KISHU;
        M = (EXTRACT(YEAR FROM D) - EXTRACT(YEAR FROM KISHU)) * 12
            + EXTRACT(MONTH FROM D) - EXTRACT(MONTH FROM KISHU) + 1;
        KIKAN = M + (M - 1) / 3;
    END
    REC = NEXT VALUE FOR GEN_SIWAKE;
    INSERT INTO SIWAKE (REC, DENNO, DENDATE, KIKAN, KARI_KMK, KASI_KMK, KINGAKU, ZEIGAKU,
                        ZEIKBN, ZEIRITU, TEKIYO, OPCODE)
        VALUES (:REC, :REC, :D, :KIKAN, :KARI_REC, :KASI_REC, :KINGAKU,
                IIF(:ZEIKBN = 0, 0, FLOOR(:KINGAKU * :ZEIRITU / 100)), :ZEIKBN,
                IIF(:ZEIKBN = 0, 0, :ZEIRITU), :TEKIYO, 100000001);
END^
SET TERM ; ^
