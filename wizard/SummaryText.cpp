#include "wizard/SummaryText.h"

#include <chrono>
#include <filesystem>

#include "common/PeriodModel.h"
#include "common/Printf.h"
#include "db/DataSettings.h"
#include "export/ComDataExp.h"

namespace kerna {
namespace {

using namespace std::chrono;

int YearOf(const Date& date) {
    return static_cast<int>(date.year());
}
unsigned MonthOf(const Date& date) {
    return static_cast<unsigned>(date.month());
}
unsigned DayOf(const Date& date) {
    return static_cast<unsigned>(date.day());
}

std::string FallbackDate(const Date& date) {
    return Printf("%.4d年%.2d月%.2d日", YearOf(date), MonthOf(date), DayOf(date));
}

const db::TGengoArray& ErasOf(const DateStyle& style) {
    return style.Eras ? *style.Eras : db::Gengo();
}

std::string EraDate(const std::string& pattern, const Date& date, const DateStyle& style) {
    const db::EraDate era = db::ToEraDate(date, ErasOf(style));
    if (era.GNAME.empty()) return FallbackDate(date);
    if (pattern == "yyyy年m月d日") {
        return Printf("%s %2d年%2d月%2d日", era.GNAME.c_str(), era.Year, MonthOf(date),
                      DayOf(date));
    }
    return Printf("%s %2d年%2d月", era.GNAME.c_str(), era.Year, MonthOf(date));
}

bool IsGroupKind(const std::string& kind) {
    return kind == "HJ_G" || kind == "ST_G" || kind == "RC_G";
}

bool HasRestrictions(const std::string& kind) {
    return kind == "HJ" || kind == "RC";
}

// The month of a period slot of the exporter's fiscal year.
Date SlotMonth(const TComDataExport& exporter, int slot) {
    // A slot outside the table is read as the closing slot, which keeps the index within bounds.
    const int index = slot < 0 || slot >= kSlotCount ? kClosingSlot : slot;
    // The table counts months from 1 and MonthDate from 0, so an entry of 1 gives the fiscal
    // year's first month.
    return MonthDate(KikanTukiTable[index] - 1, exporter.ClosingDay, exporter.FiscalYearFrom);
}

std::string PeriodLine(const TComDataExport& exporter, const DateStyle& dates) {
    const std::string head = " 計算対象期間  : ";
    const std::string start =
        FormatJpDate("yyyy年m月", SlotMonth(exporter, exporter.StartPeriod), dates);
    // A range of one slot shows a single month without the "～".
    if (exporter.StartPeriod == exporter.EndPeriod) return head + start;
    // The closing cell of a short year carries no month of its own.
    const bool shortYearClosing =
        exporter.LastPeriod != kClosingSlot && exporter.EndPeriod == exporter.LastPeriod;
    // For example, with LastPeriod and EndPeriod both 10 and kClosingSlot a different slot, the
    // month shown is that of slot 9.
    const int endSlot = shortYearClosing ? exporter.EndPeriod - 1 : exporter.EndPeriod;
    return head + start + " ～ " + FormatJpDate("yy年m月", SlotMonth(exporter, endSlot), dates);
}

void AddConditionLines(const TComDataExport& exporter, const DateStyle& dates,
                       std::vector<std::string>& lines) {
    lines.push_back("");
    lines.push_back("【計算条件】");
    lines.push_back(PeriodLine(exporter, dates));
    // Kind "SY" gets the period but no consumption tax line.
    if (exporter.TargetKind != "SY") {
        lines.push_back(exporter.TaxExclusive == TaxMode::Exclusive ? " 消費税計算区分: 税抜き"
                                                                    : " 消費税計算区分: 税込み");
    }
}

void AddFileLines(const TComDataExport& exporter, const SummaryContext& context,
                  std::vector<std::string>& lines) {
    lines.push_back("");
    lines.push_back("【中間ﾌｧｲﾙ】");
    const std::string& name = exporter.ExportFileName;
    // A name that already has a folder is shown unchanged; only a bare name is placed under
    // DocumentsFolder.
    const bool hasFolder = std::filesystem::path(name).has_parent_path();
    lines.push_back(" " + (hasFolder
                               ? name
                               : (std::filesystem::path(context.DocumentsFolder) / name).string()));
}

}  // namespace

std::string FormatJpDate(const std::string& pattern, const Date& date, const DateStyle& style) {
    if (!date.ok()) return FallbackDate(date);
    if (style.EraDisplay) return EraDate(pattern, date, style);
    if (pattern == "yyyy年m月d日") {
        return Printf("%4d年%2d月%2d日", YearOf(date), MonthOf(date), DayOf(date));
    }
    if (pattern == "yyyy年m月") return Printf("%4d年%2d月", YearOf(date), MonthOf(date));
    if (pattern == "yy年m月") return Printf("%.2d年%2d月", YearOf(date) % 100, MonthOf(date));
    return FallbackDate(date);
}

Date MonthDate(int monthOffset, int closingDay, const Date& fiscalStart) {
    const bool monthEnd = closingDay == 99;
    // Days 1 to 28 exist in every month, so the date built at the end is valid without shortening
    // it.
    if (!monthEnd && (closingDay < 1 || closingDay > 28)) return fiscalStart;
    // A closing day before the start day falls in the next calendar month. With a start on 21
    // April and closing day 20, offset 0 gives 20 May; with a start on 1 April it gives 20 April.
    const bool closesBeforeStartDay =
        !monthEnd && closingDay < static_cast<int>(DayOf(fiscalStart));
    // Adding months carries into the next year: April 2024 plus 11 is March 2025.
    const year_month month = year_month(fiscalStart.year(), fiscalStart.month()) +
                             months(monthOffset + (closesBeforeStartDay ? 1 : 0));
    // The last day follows the month's length, so February gives 28 or 29.
    if (monthEnd) return Date(year_month_day_last(month.year(), month_day_last(month.month())));
    return Date(month.year(), month.month(), day(static_cast<unsigned>(closingDay)));
}

std::vector<std::string> DataInfoLines(const db::DataSettings& data, const DateStyle& style) {
    std::vector<std::string> lines;
    lines.push_back(data.CodeTypeName.empty()
                        ? "データ区分=" + data.DataTypeName
                        : "データ区分=" + data.DataTypeName + "／" + data.CodeTypeName);
    if (data.DATATYPE == 1) lines.push_back("会社名=" + data.SHOUGOU);
    if (data.DATATYPE == 2) lines.push_back("データ名=" + data.SHOUGOU);
    lines.push_back("会計年度=" + std::to_string(data.NENDO) + "期");
    const auto shown = [&style](const Date& date) {
        if (!style.EraDisplay) return FormatDate(date);
        const db::EraDate era = db::ToEraDate(date, ErasOf(style));
        return Printf("%s %.2d/%.2d/%.2d", era.GNAME.c_str(), era.Year, MonthOf(date), DayOf(date));
    };
    lines.push_back("会計期間=" + shown(data.KISHU) + " ～ " + shown(data.KIMATU));
    return lines;
}

std::vector<std::string> SummaryLines(const TComDataExport& exporter,
                                      const SummaryContext& context) {
    const DateStyle& dates = context.Dates;
    std::vector<std::string> lines = {"【連動元情報】",
                                      " 会社名        : " + exporter.KomonsakiName};
    // A term of zero or less is shown as "-" so that the line keeps its place.
    lines.push_back(exporter.FiscalTerm > 0
                        ? " 会計年度      : " + std::to_string(exporter.FiscalTerm) + " 期"
                        : std::string(" 会計年度      : - 期"));
    lines.push_back(
        " 会計期間      : " + FormatJpDate("yyyy年m月d日", exporter.FiscalYearFrom, dates) +
        " ～ " + FormatJpDate("yyyy年m月d日", exporter.FiscalYearTo, dates));
    // The group kinds stop after the source data here and get no calculation conditions, but the
    // file lines below do not depend on the kind.
    if (!IsGroupKind(exporter.TargetKind)) AddConditionLines(exporter, dates, lines);
    if (!context.CallerMode) AddFileLines(exporter, context, lines);
    if (HasRestrictions(exporter.TargetKind)) {
        lines.insert(lines.end(),
                     {"", "【制限事項】",
                      " １）法人決算書＞個別注記表タブ＞テンプレートで「ケルナ連動」選択時に限り、",
                      " 　　個別注記表の連動をおこないます。"});
    }
    return lines;
}

}  // namespace kerna
