#pragma once
// The 16 period slots of a fiscal year: twelve month slots, an adjustment slot after each of the
// first three quarters (3, 7, 11) and the closing slot 15. The period panel, the data settings
// and the aggregation all count in these 0-based slots (period number = slot + 1).

#include <array>

namespace kerna {

inline constexpr int kSlotCount = 16;
inline constexpr int kClosingSlot = 15;

// Month ordinal (1..12) of each slot; an adjustment slot carries the month before it.
inline constexpr std::array<int, kSlotCount> KikanTukiTable = {1, 2, 3, 3, 4,  5,  6,  6,
                                                               7, 8, 9, 9, 10, 11, 12, 12};

// Slot of month ordinal m of the fiscal year (0 for anything outside 1..12). For a mid-year
// start in month m it is also the number of slots that lie before it.
int MonthToSlot(int month);

// Slot of the closing cell of a fiscal year of the given number of months: the cell right
// after its last month (15 for twelve months, 7 for six); 15 outside 1..12.
int ClosingSlot(int months);

// The end slot a period panel holds once set to endSlot: never past the closing cell lastNo of
// the year. The headless road applies it too, so a short year's "up to the sixth month" lands
// on the closing cell, which the aggregation then takes as the closing period.
int ClampEndSlot(int endSlot, int lastNo);

}  // namespace kerna
