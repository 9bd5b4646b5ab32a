#pragma once
// The equity assignments REC 1 of the demo keeps in its data (the text of KrRendo.ini in the
// data's settings), with one account's target changed when a test needs a difference between the
// statements. As SQL for RunIsql on the data's database.

#include <string>

namespace kerna::test {

// The demo's own target of 別途積立金.
inline constexpr const char* kDemoGeneralReserveTarget = "別途積立金";

// Replaces the stored assignments; generalReserveTarget is the target of 別途積立金.
inline std::string DemoEquitySettingsSql(const std::string& generalReserveTarget) {
    const std::string lines[] = {
        "[HJ_株主資本等変動計算書]",
        "SakuseiKubun=1",
        "HJ21_Kamoku_31001=資本金",
        "HJ21_Kamoku_32001=資本準備金",
        "HJ21_Kamoku_32201=その他資本剰余金",
        "HJ21_Kamoku_33001=利益準備金",
        "HJ21_Kamoku_33201=" + generalReserveTarget,
        "HJ21_Kamoku_33401=繰越利益剰余金",
        "HJ21_Kamoku_34001=自己株式",
        "HJ21_Kamoku_35001=その他有価証券評価差額金",
        "HJ21_Jiyuu_1=新株の発行",
        "HJ21_Jiyuu_2=剰余金の配当",
        "HJ21_Jiyuu_3=利益準備金の積立",
        "HJ21_Jiyuu_4=当期純利益",
        "HJ21_Jiyuu_5=自己株式の取得",
        "HJ21_Jiyuu_6=株主資本以外の項目の当期変動額(純額)",
        "",
        "[RC_勘定科目内訳書]",
        "Sentaku=2",
    };
    std::string text;
    for (const std::string& line : lines) {
        text += "'" + line + "' || ASCII_CHAR(13) || ASCII_CHAR(10) || ";
    }
    text += "''";
    return "DELETE FROM ACCREG_BLOB_BINARY WHERE FGROUP = 'ケルナ連動' AND FKEY = '設定情報';\n"
           "INSERT INTO ACCREG_BLOB_BINARY (FGROUP, FKEY, FTYPE, FVALUE) VALUES ('ケルナ連動', "
           "'設定情報', 'メモ', CAST(CAST(" +
           text +
           " AS VARCHAR(4000) CHARACTER SET SJIS_0208) AS VARCHAR(4000) CHARACTER SET OCTETS));\n"
           "COMMIT;\n";
}

}  // namespace kerna::test
