#pragma once
// The texts the wizard shows about the chosen data and the run: the dates as the operator wants
// them (calendar or era), the month of a period slot, the data list lines of the data page and
// the summary of the last page. Plain text, no widgets, so the lines are checked without a window.

#include <string>
#include <vector>

#include "common/Date.h"
#include "db/Gengo.h"

namespace kerna {

class TComDataExport;

namespace db {
struct DataSettings;
}

// How dates are written: in the era of the era table, or in the calendar.
struct DateStyle {
    bool EraDisplay = false;
    const db::TGengoArray* Eras = nullptr;  // null: the process-wide era table
};

// pattern is one of "yyyy年m月d日", "yyyy年m月" and "yy年m月". A date the era table cannot
// place is written "yyyy年mm月dd日".
std::string FormatJpDate(const std::string& pattern, const Date& date, const DateStyle& style);

// The closing date of the month monthOffset months after the fiscal year's first month, for the
// closing day (1..28, or 99 for the month's last day); another closing day gives fiscalStart.
Date MonthDate(int monthOffset, int closingDay, const Date& fiscalStart);

// The lines "name=value" of the data page's list for the opened data.
std::vector<std::string> DataInfoLines(const db::DataSettings& data, const DateStyle& style);

// What the summary needs besides the exporter's conditions.
struct SummaryContext {
    bool CallerMode = false;      // no file lines: the caller named the file
    std::string DocumentsFolder;  // shown before a file name without a folder
    DateStyle Dates;
};

// The summary lines of the last page from the exporter's conditions (which the wizard has just
// handed over). Kinds "HJ" and "RC" carry the restriction lines.
std::vector<std::string> SummaryLines(const TComDataExport& exporter,
                                      const SummaryContext& context);

}  // namespace kerna
