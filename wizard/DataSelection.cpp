#include "wizard/DataSelection.h"

#include "common/AppEnvironment.h"
#include "selection/Blanks.h"

namespace kerna {

int RunDataSelection(bool openDialog, const std::string& savedDataDir,
                     const SelectionSteps& steps) {
    AppEnvironment& env = Env();
    int result = 0;
    for (bool firstPass = true;; firstPass = false) {
        if (openDialog || !firstPass) {
            result = steps.runSelection() == 1 ? 1 : 0;
            // A cancel in the first pass keeps the data chosen before and opens it again.
            if (result == 0 && !firstPass) env.CurrentDataDir = savedDataDir;
        }
        if (TrimBlanks(env.CurrentDataDir).empty()) return result;
        bool again = false;
        if (!steps.sharedPathFound(again)) {
            if (!again) {
                env.CurrentDataDir.clear();
                return 0;
            }
            env.CurrentDataDir = savedDataDir;
            continue;
        }
        // A failed fetch opens the selection again on the shared row, so the user sees which
        // data it was; a cancel there still goes back to the data chosen before.
        std::string sharedRow;
        if (steps.fetchShared(sharedRow) != 1) {
            env.CurrentDataDir = sharedRow.empty() ? savedDataDir : sharedRow;
            continue;
        }
        const DataOpenResult opened = steps.openData();
        if (opened == DataOpenResult::Opened) return result;
        if (opened == DataOpenResult::Stopped) return 0;
        // Refused and released: the data goes back to the shared server before the next pass.
        steps.storeShared();
    }
}

}  // namespace kerna
