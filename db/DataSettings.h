#pragma once
// The settings of the opened data: its ACCDEF1 row and the values derived from it when the data
// is opened (period slots, medical-corporation mode, fixed accounts, per-data switches).
// One process-wide value, filled by fnGetAccInfo and read by the aggregation and the wizard.

#include <string>

#include "common/Date.h"

namespace kerna::db {

struct DataSettings {
    int DATATYPE = 0;  // 1 corporation, 2 individual, 3 medical corporation
    int CODETYPE = 0;
    std::string SHOUGOU;
    int NENDO = 0;
    Date KISHU = kZeroDate;
    Date KIMATU = kZeroDate;
    Date KAISI = kZeroDate;
    int SIME = 0;
    int KAISINO = 1;  // month of the fiscal year in which the books started
    int TAXDEFUH = 0;

    // Slot of the month KAISINO and slot of the closing cell (15 for twelve months).
    int DataStartSlot = 0;
    int DataLastSlot = 15;
    // DATATYPE 3 with CODETYPE 1.
    bool MedicalMode = false;
};

DataSettings& AccInfo();

}  // namespace kerna::db
