#pragma once
// The settings of the opened data: its ACCDEF1 row and the values derived from it when the data
// is opened (period slots, medical-corporation mode, fixed accounts, per-data switches).
// One process-wide value, filled by fnGetAccInfo and read by the aggregation and the wizard.

#include <map>
#include <string>

#include "common/Date.h"

namespace kerna::db {

struct DataSettings {
    // The ACCDEF1 row.
    int REC = 0;
    int GROUPID = 0;
    std::string ENTTEXT;
    int TANTOU = 0;
    std::string GYOUSHU;
    int DATATYPE = 0;  // 1 corporation, 2 individual, 3 medical corporation
    int CODETYPE = 0;
    std::string SCODE1, SCODE2;
    std::string SKANA;
    std::string SHOUGOU;
    std::string ZIP, ADDR1, ADDR2, TEL, FAX, MAIL;
    std::string DAIHYO, DAIHYOKANA;
    Date zzKISHU = kZeroDate;
    Date zKISHU = kZeroDate;
    int NENDO = 0;
    Date KISHU = kZeroDate;
    Date KIMATU = kZeroDate;
    Date KAISI = kZeroDate;
    int SIME = 0;
    int KAISINO = 1;  // month of the fiscal year in which the books started
    std::string GENGO, GENGOSIGN;
    int WAREKI = 0;
    std::string YAKUSYOKU1, YAKUSYOKU2, YAKUSYOKU3;
    double OLDTAXRITU = 0, NEWTAXRITU = 0;
    Date TAXCHANGEDAY = kZeroDate;
    double KEIGENRITU = 0;
    Date KANSA1 = kZeroDate, KANSA2 = kZeroDate;
    int CALCU = 0;
    int TAXU_HASUU = 0, TAXH_HASUU = 0;
    int TAXDEFUH = 0;
    int TAXKANNI = 0;
    int TAXJIGYOU = 0;
    int TAXUKBN = 0, TAXSKBN = 0;
    int KESSAN_KBN = 0, KESSAN_TANI = 0;
    int CF_USE = 0, CF_KBN = 0;
    int SDAI_HASUU1 = 0, SDAI_HASUU2 = 0, SDAI_HASUU3 = 0;
    std::string GENKA_HWORD1, GENKA_HWORD2, GENKA_HWORD3, GENKA_HWORD4, GENKA_HWORD5, GENKA_HWORD6;
    int SITEN = 0;
    int BUMON = 0;
    int DATALOCK = 0;
    // Kept enciphered as stored; other modules decipher them.
    std::string DATAPASS, ANGOKEY1, ANGOKEY2;

    // Display names of DATATYPE and CODETYPE.
    std::string DataTypeName;
    std::string CodeTypeName;

    // Slot of the month KAISINO and slot of the closing cell (15 for twelve months).
    int DataStartSlot = 0;
    int DataLastSlot = 15;
    // Months from KISHU to KIMATU, and of them the months kept in these books (from KAISINO).
    int KikanMonths = 12;
    int BookMonths = 12;
    // DATATYPE 3 with CODETYPE 1.
    bool MedicalMode = false;

    // Codes of the fixed accounts by role name ("現金", "諸口", ...); only the roles of the
    // data's kind are present, an empty code when the data has no such account.
    std::map<std::string, std::string> FixedKamoku;
    // Print names (PLUSNAME) of the total lines by KGROUP.
    std::map<std::string, std::string> TotalLineNames;

    // "基本設定" of the data's settings store.
    int KakoMeisai = 0;               // "過去明細取り込み"
    int GassanKbn = 0;                // "合算データ区分"
    int GassanCount = 0;              // "合算データ数"
    int IkkatuZeinuki = 0;            // "一括税抜処理"
    int KamokuCodeLength = 0;         // "科目コード桁数"
    int HojoCodeLength = 0;           // "補助コード桁数"
    int BumonCodeLength = 0;          // "部門コード桁数"
    int PrintKikanUse = 0;            // "印刷用期間使用区分"
    Date PrintKikanFrom = kZeroDate;  // "印刷用期間（期首）"
    Date PrintKikanTo = kZeroDate;    // "印刷用期間（期末）"
    int KobetuGenkaUse = 0;           // "個別原価使用区分"
    int KobetuGenkaCodeLength = 0;    // "個別原価コード桁数"
    std::string KobetuGenkaName;      // "個別原価別名"
    // "通信設定" / "クラウド区分".
    int CloudKbn = 0;

    // Departments other than the company row, counted only when departments are in use.
    int BumonCount = 0;
    // Highest row of ACCVERSION.
    int VerMajor = 0, VerMinor1 = 0, VerMinor2 = 0;

    // The code of a fixed account; empty when the role is not one of this data.
    std::string FixedKamokuCode(const std::string& role) const;
};

DataSettings& AccInfo();

// Display names; empty for an unknown value (CODETYPE of 法人 and 医療法人 has none).
std::string DataTypeName(int dataType);
std::string CodeTypeName(int dataType, int codeType);

}  // namespace kerna::db
