#pragma once
// The data places of a server installation (table DATAPLACEMAN): the standard place 0, whose
// areas the group's own catalogue lists, and the other registered places, listed from
// DATALIST_EX by their number.

#include <string>
#include <vector>

namespace kerna {

struct TDataPlace {
    int REC = 0;
    int ORDERKBN = 0;
    std::string NAME;
    std::string PATH;
};

// Every place, by number (the standard place first). Runs in the system database's transaction;
// a failure is reported and answers an empty list.
std::vector<TDataPlace> ReadDataPlaces();

// The index of place number rec among places; that of place 0 when rec is not there, -1 when
// neither is.
int DataPlaceIndex(const std::vector<TDataPlace>& places, int rec);

}  // namespace kerna
