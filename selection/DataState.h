#pragma once
// The state codes of a data (STATUS of its descriptor) and the names every message about a
// data's state uses.

#include <string>

namespace kerna {

enum DataState {
    // A STATUS that is there but no whole number: refused like any state outside the table,
    // never taken for free.
    kDataUnknown = -1,
    kDataUnreadable = 0,
    kDataFree = 1,
    kDataInUse = 2,
    kDataLocked = 3,
    kDataBackingUp = 4,
    kDataRestoring = 5,
    kDataCopying = 6,
    kDataPasting = 7,
    kDataDeleting = 8,
    kDataCreating = 9,
    kDataBroken = 10,
};

// The name of a state code; "状態不明" for a code outside 0 to 10.
std::string DataStateName(int status);

}  // namespace kerna
