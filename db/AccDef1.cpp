/*
 * Fills DataSettings from an ACCDEF1 row, checks the data kind and computes the values that depend
 * on the row. DeriveDataSettings reads only fields of the settings, so CopyAccDef1Row has to run
 * before it. FiscalMonths turns the first and last day into a month count, from which
 * PeriodModel's functions and the book months follow. CheckDataKind stands apart: it takes plain
 * numbers and changes nothing.
 */
#include "db/AccDef1.h"

#include <chrono>
#include <stdexcept>

#include "common/PeriodModel.h"

namespace kerna::db {
namespace {

const char* const kUnknownDataType =
    "このプログラムでは、該当のデータタイプを処理することが出来ません。";
const char* const kUnknownCodeType =
    "このプログラムでは、該当のコードタイプを処理することが出来ません。";

// Looks the column up once and maps null to kZeroDate, the value FiscalMonths later recognises as
// "no date".
Date DateOrZero(const Query& q, const char* name) {
    const int index = q.FieldIndex(name);
    return q.IsNull(index) ? kZeroDate : q.AsDate(index);
}

void CopyNamesAndAddress(const Query& q, DataSettings& s) {
    s.REC = q.AsInteger("REC");
    s.GROUPID = q.AsInteger("GROUPID");
    s.ENTTEXT = q.AsString("ENTTEXT");
    s.TANTOU = q.AsInteger("TANTOU");
    s.GYOUSHU = q.AsString("GYOUSHU");
    s.DATATYPE = q.AsInteger("DATATYPE");
    s.CODETYPE = q.AsInteger("CODETYPE");
    s.SCODE1 = q.AsString("SCODE1");
    s.SCODE2 = q.AsString("SCODE2");
    s.SKANA = q.AsString("SKANA");
    s.SHOUGOU = q.AsString("SHOUGOU");
    s.ZIP = q.AsString("ZIP");
    s.ADDR1 = q.AsString("ADDR1");
    s.ADDR2 = q.AsString("ADDR2");
    s.TEL = q.AsString("TEL");
    s.FAX = q.AsString("FAX");
    s.MAIL = q.AsString("MAIL");
    s.DAIHYO = q.AsString("DAIHYO");
    s.DAIHYOKANA = q.AsString("DAIHYOKANA");
}

void CopyPeriodAndEra(const Query& q, DataSettings& s) {
    s.zzKISHU = DateOrZero(q, "ZZKISHU");
    s.zKISHU = DateOrZero(q, "ZKISHU");
    s.NENDO = q.AsInteger("NENDO");
    s.KISHU = DateOrZero(q, "KISHU");
    s.KIMATU = DateOrZero(q, "KIMATU");
    s.KAISI = DateOrZero(q, "KAISI");
    s.SIME = q.AsInteger("SIME");
    s.KAISINO = q.AsInteger("KAISINO");
    s.GENGO = q.AsString("GENGO");
    s.GENGOSIGN = q.AsString("GENGOSIGN");
    s.WAREKI = q.AsInteger("WAREKI");
    s.YAKUSYOKU1 = q.AsString("YAKUSYOKU1");
    s.YAKUSYOKU2 = q.AsString("YAKUSYOKU2");
    s.YAKUSYOKU3 = q.AsString("YAKUSYOKU3");
}

void CopyTaxAndStatements(const Query& q, DataSettings& s) {
    s.OLDTAXRITU = q.AsDouble("OLDTAXRITU");
    s.NEWTAXRITU = q.AsDouble("NEWTAXRITU");
    s.TAXCHANGEDAY = DateOrZero(q, "TAXCHANGEDAY");
    s.KEIGENRITU = q.AsDouble("KEIGENRITU");
    s.KANSA1 = DateOrZero(q, "KANSA1");
    s.KANSA2 = DateOrZero(q, "KANSA2");
    s.CALCU = q.AsInteger("CALCU");
    s.TAXU_HASUU = q.AsInteger("TAXU_HASUU");
    s.TAXH_HASUU = q.AsInteger("TAXH_HASUU");
    s.TAXDEFUH = q.AsInteger("TAXDEFUH");
    s.TAXKANNI = q.AsInteger("TAXKANNI");
    s.TAXJIGYOU = q.AsInteger("TAXJIGYOU");
    s.TAXUKBN = q.AsInteger("TAXUKBN");
    s.TAXSKBN = q.AsInteger("TAXSKBN");
    s.KESSAN_KBN = q.AsInteger("KESSAN_KBN");
    s.KESSAN_TANI = q.AsInteger("KESSAN_TANI");
    s.CF_USE = q.AsInteger("CF_USE");
    s.CF_KBN = q.AsInteger("CF_KBN");
    s.SDAI_HASUU1 = q.AsInteger("SDAI_HASUU1");
    s.SDAI_HASUU2 = q.AsInteger("SDAI_HASUU2");
    s.SDAI_HASUU3 = q.AsInteger("SDAI_HASUU3");
    s.GENKA_HWORD1 = q.AsString("GENKA_HWORD1");
    s.GENKA_HWORD2 = q.AsString("GENKA_HWORD2");
    s.GENKA_HWORD3 = q.AsString("GENKA_HWORD3");
    s.GENKA_HWORD4 = q.AsString("GENKA_HWORD4");
    s.GENKA_HWORD5 = q.AsString("GENKA_HWORD5");
    s.GENKA_HWORD6 = q.AsString("GENKA_HWORD6");
}

void CopyFlags(const Query& q, DataSettings& s) {
    s.SITEN = q.AsInteger("SITEN");
    s.BUMON = q.AsInteger("BUMON");
    s.DATALOCK = q.AsInteger("DATALOCK");
    s.DATAPASS = q.AsString("DATAPASS");
    s.ANGOKEY1 = q.AsString("ANGOKEY1");
    s.ANGOKEY2 = q.AsString("ANGOKEY2");
}

// Type 2 has code types 1 to 4, the others only 1. A data type outside 1 to 3 is not noticed here,
// so CheckDataKind tests that range first.
bool KnownCodeType(int dataType, int codeType) {
    if (dataType == 2) return codeType >= 1 && codeType <= 4;
    return codeType == 1;
}

}  // namespace

// The query must already stand on a row; the helpers neither open it nor move it on.
void CopyAccDef1Row(const Query& query, DataSettings& settings) {
    CopyNamesAndAddress(query, settings);
    CopyPeriodAndEra(query, settings);
    CopyTaxAndStatements(query, settings);
    CopyFlags(query, settings);
}

void CheckDataKind(int dataType, int codeType) {
    if (dataType < 1 || dataType > 3) {
        throw std::runtime_error(std::string(kUnknownDataType) +
                                 "(DataType=" + std::to_string(dataType) + ")");
    }
    if (!KnownCodeType(dataType, codeType)) {
        // Type 1 gets the data-type wording even though the number appended is the code type: (1,
        // 2) ends in "(CodeType=2)". Types 2 and 3 get the code-type wording.
        const char* message = dataType == 1 ? kUnknownDataType : kUnknownCodeType;
        throw std::runtime_error(std::string(message) + "(CodeType=" + std::to_string(codeType) +
                                 ")");
    }
}

int FiscalMonths(const Date& kishu, const Date& kimatu) {
    using namespace std::chrono;
    // Invalid or zero dates are caught before the calendar arithmetic and count as a full year.
    if (!kishu.ok() || !kimatu.ok() || IsZeroDate(kishu) || IsZeroDate(kimatu)) return 12;
    // Counting to the day after the last day makes whole months come out even: 1 April to 31 March
    // gives 1 April of the next year, a difference of exactly 12.
    const year_month_day next{sys_days(kimatu) + days(1)};
    int months = (static_cast<int>(next.year()) - static_cast<int>(kishu.year())) * 12 +
                 static_cast<int>(static_cast<unsigned>(next.month())) -
                 static_cast<int>(static_cast<unsigned>(kishu.month()));
    // A remainder of days counts as a month: 1 April to 15 September gives 16 September, 5 months
    // apart, and 16 > 1 makes it 6.
    if (next.day() > kishu.day()) ++months;
    // Reversed dates or a span beyond a year also fall back to 12.
    return months >= 1 && months <= 12 ? months : 12;
}

void DeriveDataSettings(DataSettings& s) {
    s.DataTypeName = DataTypeName(s.DATATYPE);
    s.CodeTypeName = CodeTypeName(s.DATATYPE, s.CODETYPE);
    // Must be set before BookMonths and DataLastSlot, which are computed from it.
    s.KikanMonths = FiscalMonths(s.KISHU, s.KIMATU);
    // Months from the starting month to the year's end, both included: KAISINO 4 in a 12-month
    // year leaves 12 - 4 + 1 = 9. A start outside the year counts as the whole year.
    s.BookMonths = s.KAISINO >= 1 && s.KAISINO <= s.KikanMonths ? s.KikanMonths - s.KAISINO + 1
                                                                : s.KikanMonths;
    // Month 4 gives 3 + 3 / 3 = slot 4, past the three months and their adjustment slot; a KAISINO
    // outside 1 to 12 gives slot 0.
    s.DataStartSlot = MonthToSlot(s.KAISINO);
    s.DataLastSlot = ClosingSlot(s.KikanMonths);
    // CheckDataKind accepts type 3 only with code type 1, so for data that passed it the first
    // condition already decides.
    s.MedicalMode = s.DATATYPE == 3 && s.CODETYPE == 1;
}

}  // namespace kerna::db
