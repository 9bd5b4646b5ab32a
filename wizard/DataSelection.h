#pragma once
// The data page's selection, without its windows: the selection process is run until a data is
// chosen, reached on the shared server, fetched and opened, or the user stops. The window gives
// the steps that show something (the selection, the confirmation, the progress).

#include <functional>
#include <string>

#include "wizard/DataOpen.h"

namespace kerna {

struct SelectionSteps {
    // The selection process; 1 when a data was chosen, 0 when cancelled. It leaves the choice in
    // Env().CurrentDataDir.
    std::function<int()> runSelection;
    // Whether the data's shared path is found; when not, again says whether the user asked to
    // choose again.
    std::function<bool(bool& again)> sharedPathFound;
    // Fetches a shared-server data; 1 ready. sharedRow receives the working folder of a shared
    // row whose fetch failed.
    std::function<int(std::string& sharedRow)> fetchShared;
    std::function<DataOpenResult()> openData;
    // Stores a released shared-server data back.
    std::function<void()> storeShared;
};

// Runs the selection on Env().CurrentDataDir; openDialog runs the selection process first,
// otherwise the data chosen before is tried as it is. savedDataDir is the data chosen before,
// taken back when a later pass is cancelled. Returns the last selection's result (1 chosen) once
// a data is open or none is chosen, 0 when the user stopped.
int RunDataSelection(bool openDialog, const std::string& savedDataDir, const SelectionSteps& steps);

}  // namespace kerna
