#pragma once
// The calculation period of a corporation's statements: it always starts where the books
// start, and ends either after the sixth month (first half, 上期) or at the closing cell (full
// year, 通期). A data started during the year can only be taken for the full year.

namespace kerna {

namespace db {
struct DataSettings;
}

struct PeriodRange {
    int StartSlot = 0;
    int EndSlot = 0;
};

inline constexpr int kFirstHalfEndSlot = 7;

// The two calculation periods a corporation's statements can be made for.
enum class PeriodChoice { FullYear, FirstHalf };

// The notices of a data started during the year whose range had to be widened: on leaving the
// calculation-conditions page, and after a mouse selection on the period panel.
inline constexpr const char* kPagePeriodNotice =
    "期中開始のため、計算対象期間は通期に設定します。\r";
inline constexpr const char* kPanelPeriodNotice =
    "期中開始のため、計算対象期間は「通期」を設定します。\r";

// The range as the rule fixes it when the calculation-conditions page is left and as the period
// panel then holds it (the end never past the year's closing cell); a data started during the
// year that had to be widened shows the notice.
PeriodRange ApplyHojinPeriodRule(PeriodRange range, const db::DataSettings& data,
                                 const char* notice = kPagePeriodNotice);

// The range a choice gives without the period panel: the selection the panel starts with for
// that choice, fixed by the rule above.
PeriodRange HojinPeriodRange(PeriodChoice choice, const db::DataSettings& data);

}  // namespace kerna
