#pragma once
// The settings of the logged-on operator: the SYSDEF row with its decoded bit sets, the
// per-operator SYSREG values and the office rows of SYSTEMINI. One process-wide value, filled
// by fnGetSysDef at logon and read by the dialogs, the balance loading and the data rights.

#include <cstdint>
#include <string>

namespace kerna::db {

struct OperatorSettings {
    // The SYSDEF row (key OPCODE = OperatorKey).
    int64_t OPCODE = 0;
    std::string DATADIR;
    std::string PRINTER;
    int MAINTOP = 0, MAINLEFT = 0, MAINWIDTH = 0, MAINHEIGHT = 0;
    std::string LASTMENU;
    // The operator's font; the data-selection dialogs take it when the system has it.
    std::string FONTNAME;
    int FONTSIZE = 0;
    int FONTSTYLE = 0;  // 0 plain, 1 bold, 2 italic, 3 bold italic
    int FONTCHARSET = 0;
    int SankakuPlus = 1;
    int KingakuPlus = 0;
    int ColHeaderColor = 0, ColHeaderGradColor1 = 0, ColHeaderGradColor2 = 0;
    int NetColor1 = 0, NetColor2 = 0;
    int GridColor = 0, SelectColor = 0;
    int PreviewZoom = 100;
    int KbdMouse = 0;
    int DicUse = 0, DicKana = 0;
    int PrintDate = 0, PrintPage = 0;
    int Reserve1 = 0, Reserve2 = 0, Reserve3 = 0, Reserve4 = 0, Reserve5 = 0;
    std::string SSTR;

    // Reserve4 bit 1: fetch and store shared-server data automatically.
    bool KyoyuDataAuto = false;
    // Reserve4 bit 10: dates in the Japanese era.
    bool EraDisplay = false;
    // Reserve2 bits 1 and 2.
    bool Reserve2Flag1 = false;
    bool Reserve2Flag2 = false;

    // Per-operator SYSREG values.
    bool DicInput = true;       // "辞書入力使用"
    bool DicKanaSearch = true;  // "辞書カナ検索"
    int KamokuCodeLength = 0;   // "科目コード表示桁数"
    bool PrintDateOn = true;    // "印刷日付出力"
    std::string KessanTitle;    // "決算書表題"
    int TegataSousai = 0;  // "決算書手形相殺区分": 1 offsets discounted/endorsed notes

    // SYSTEMINI row 10: the office, and its first three reserve values.
    std::string OfficeName;     // "NAME"
    std::string OfficeAddress;  // "JYUSHO"
    std::string OfficeTel;      // "TEL"
    int OfficeReserve1 = 0, OfficeReserve2 = 0, OfficeReserve3 = 0;
    // SYSTEMINI row 20 RESERVE1: 1 lets every operator use every data; 0 without the row.
    int AccessSwitch = 0;
};

OperatorSettings& OpeInfo();

// Bit n (1 = the lowest) of a bit set.
inline bool BitOn(int bits, int n) {
    return (bits >> (n - 1)) & 1;
}

}  // namespace kerna::db
