// The operator's settings: the SYSDEF row (made with defaults for a new operator), its bit
// sets, the per-operator SYSREG values and the installation rows.

#include "common/AppEnvironment.h"
#include "db/ErrorBoundary.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"

namespace kerna::db {
namespace {

// Loads the logged-on operator's settings from the system database and creates them on first use.
// fnGetSysDef reads the SYSDEF row, or inserts one with defaults and reads that, then unpacks its
// bit fields and adds the typed values from SYSREG. The finished object is copied to OpeInfo(),
// and GetSysIni then adds the installation's values to that shared object. One value,
// DataCorruptionCheck, belongs to the operator's group and is kept in the module itself.
const char* const kSysDefFailed =
    "システム情報の取得に失敗しました。\rアプリケーションを終了します。";

// Default colours of a new operator (BGR values as the accounting application stores them).
constexpr int kNetColor = 14155735;
// In hexadecimal this is F0F0F0, a light grey; being equal in all three bytes, it reads the same
// in BGR and RGB order.
constexpr int kColHeaderColor = 15790320;
constexpr int kColHeaderGradColor1 = 16777215;
constexpr int kColHeaderGradColor2 = 14211288;
constexpr int kGridColor = 12632256;
// Hexadecimal FFCC99. In BGR order blue is FF, green CC and red 99, a light blue; read as RGB it
// would turn orange.
constexpr int kSelectColor = 16764057;

// The group-wide settings live under this operator number of the group.
int64_t GroupOperatorKey() {
    // Group 12 gives 12 * 10000 + 9999 = 129999. The cast comes before the multiplication because
    // a group number above 214748 would overflow a 32-bit int.
    return static_cast<int64_t>(Env().GroupId) * 10000 + 9999;
}

// Names only the columns that need a starting value; the others are left to the table. fnGetSysDef
// calls it only after finding no row for the operator.
void InsertDefaultRow(TDM& dm, int64_t opcode) {
    Query insert(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                 "INSERT INTO SYSDEF(OPCODE,SankakuPlus,ColHeaderColor,ColHeaderGradColor1,"
                 "ColHeaderGradColor2,NetColor1,NetColor2,GridColor,SelectColor,PreviewZoom,"
                 "DicUse,DicKana) VALUES(:OPCODE,:SankakuPlus,:ColHeaderColor,"
                 ":ColHeaderGradColor1,:ColHeaderGradColor2,:NetColor1,:NetColor2,:GridColor,"
                 ":SelectColor,:PreviewZoom,:DicUse,:DicKana)");
    insert.SetInt64("OPCODE", opcode);
    insert.SetInteger("SankakuPlus", 1);
    insert.SetInteger("ColHeaderColor", kColHeaderColor);
    insert.SetInteger("ColHeaderGradColor1", kColHeaderGradColor1);
    insert.SetInteger("ColHeaderGradColor2", kColHeaderGradColor2);
    insert.SetInteger("NetColor1", kNetColor);
    insert.SetInteger("NetColor2", kNetColor);
    insert.SetInteger("GridColor", kGridColor);
    insert.SetInteger("SelectColor", kSelectColor);
    insert.SetInteger("PreviewZoom", 100);
    insert.SetInteger("DicUse", 1);
    insert.SetInteger("DicKana", 1);
    insert.ExecSQL();
}

// The input dictionary of a new operator starts switched on.
void SeedDictionary(TDM& dm, int64_t opcode) {
    // MATCHING makes this overwrite an existing row of the same operator and key, so leftover
    // SYSREG values do not cause duplicates but are set back to TRUE.
    Query seed(dm.IBDatabaseDEF, dm.IBTransactionDEF,
               "UPDATE OR INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) "
               "VALUES(:OPCODE,:SCODE,:STYPE,:STEXT) MATCHING (OPCODE,SCODE)");
    for (const char* key : {"辞書入力使用", "辞書カナ検索"}) {
        seed.SetInt64("OPCODE", opcode);
        seed.SetString("SCODE", key);
        seed.SetString("STYPE", "論理");
        seed.SetString("STEXT", "TRUE");
        seed.ExecSQL();
    }
}

// Reads the row into settings; false when the operator has none.
bool ReadRow(TDM& dm, int64_t opcode, OperatorSettings& s) {
    Query q(dm.IBDatabaseDEF, dm.IBTransactionDEF, "SELECT * FROM SYSDEF WHERE OPCODE=:OPCODE");
    q.SetInt64("OPCODE", opcode);
    q.Open();
    // Returns before the first assignment, so s is unchanged when there is no row.
    if (!q.Next()) return false;
    s.OPCODE = q.AsInt64("OPCODE");
    s.DATADIR = q.AsString("DATADIR");
    s.PRINTER = q.AsString("PRINTER");
    s.MAINTOP = q.AsInteger("MAINTOP");
    s.MAINLEFT = q.AsInteger("MAINLEFT");
    s.MAINWIDTH = q.AsInteger("MAINWIDTH");
    s.MAINHEIGHT = q.AsInteger("MAINHEIGHT");
    s.LASTMENU = q.AsString("LASTMENU");
    s.FONTNAME = q.AsString("FONTNAME");
    s.FONTSIZE = q.AsInteger("FONTSIZE");
    s.FONTSTYLE = q.AsInteger("FONTSTYLE");
    s.FONTCHARSET = q.AsInteger("FONTCHARSET");
    s.SankakuPlus = q.AsInteger("SANKAKUPLUS");
    s.KingakuPlus = q.AsInteger("KINGAKUPLUS");
    s.ColHeaderColor = q.AsInteger("COLHEADERCOLOR");
    s.ColHeaderGradColor1 = q.AsInteger("COLHEADERGRADCOLOR1");
    s.ColHeaderGradColor2 = q.AsInteger("COLHEADERGRADCOLOR2");
    s.NetColor1 = q.AsInteger("NETCOLOR1");
    s.NetColor2 = q.AsInteger("NETCOLOR2");
    s.GridColor = q.AsInteger("GRIDCOLOR");
    s.SelectColor = q.AsInteger("SELECTCOLOR");
    s.PreviewZoom = q.AsInteger("PREVIEWZOOM");
    s.KbdMouse = q.AsInteger("KBDMOUSE");
    s.DicUse = q.AsInteger("DICUSE");
    s.DicKana = q.AsInteger("DICKANA");
    s.PrintDate = q.AsInteger("PRINTDATE");
    s.PrintPage = q.AsInteger("PRINTPAGE");
    s.Reserve1 = q.AsInteger("RESERVE1");
    s.Reserve2 = q.AsInteger("RESERVE2");
    s.Reserve3 = q.AsInteger("RESERVE3");
    s.Reserve4 = q.AsInteger("RESERVE4");
    s.Reserve5 = q.AsInteger("RESERVE5");
    s.SSTR = q.AsString("SSTR");
    return true;
}

// Works only on the Reserve fields already in s, so it has to follow ReadRow.
void DecodeBits(OperatorSettings& s) {
    s.KyoyuDataAuto = BitOn(s.Reserve4, 1);
    s.EraDisplay = BitOn(s.Reserve4, 10);
    s.Reserve2Flag1 = BitOn(s.Reserve2, 1);
    s.Reserve2Flag2 = BitOn(s.Reserve2, 2);
}

template <typename T>
T As(const SettingValue& value) {
    // A value of another type yields T{}, that is false, 0 or an empty string, not the default
    // text given to funcGetSysReg.
    const T* v = std::get_if<T>(&value);
    return v ? *v : T{};
}

// Reading also writes: funcGetSysReg inserts a missing key with the default given here. These
// defaults therefore become stored values, and changing one later affects only operators who have
// no row yet.
void ReadSysReg(TDM& dm, int64_t opcode, OperatorSettings& s) {
    s.DicInput = As<bool>(dm.funcGetSysReg("辞書入力使用", "論理", opcode, "TRUE"));
    s.DicKanaSearch = As<bool>(dm.funcGetSysReg("辞書カナ検索", "論理", opcode, "TRUE"));
    s.KamokuCodeLength = As<int>(dm.funcGetSysReg("科目コード表示桁数", "整数", opcode, "0"));
    s.PrintDateOn = As<bool>(dm.funcGetSysReg("印刷日付出力", "論理", opcode, "TRUE"));
    s.KessanTitle = As<std::string>(dm.funcGetSysReg("決算書表題", "文字", opcode, "決算報告書"));
    s.TegataSousai = As<int>(dm.funcGetSysReg("決算書手形相殺区分", "整数", opcode, "0"));
    // Asked under the group's key instead of opcode, so all operators of a group share one row.
    dm.DataCorruptionCheck =
        As<int>(dm.funcGetSysReg("データ破損チェック区", "整数", GroupOperatorKey(), "1"));
}

}  // namespace

bool TDM::fnGetSysDef() {
    const int64_t opcode = Env().OperatorKey;
    return GuardedIn(IBTransactionDEF, {"TDM.fnGetSysDef", kSysDefFailed, true}, [&] {
        OperatorSettings settings;
        if (!ReadRow(*this, opcode, settings)) {
            InsertDefaultRow(*this, opcode);
            SeedDictionary(*this, opcode);
            ReadRow(*this, opcode, settings);
        }
        DecodeBits(settings);
        ReadSysReg(*this, opcode, settings);
        OpeInfo() = settings;
        GetSysIni();
    });
}

}  // namespace kerna::db
