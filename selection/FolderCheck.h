#pragma once
// The data selection's checks of a chosen data folder, without a window: whether it holds a
// data in a state this program may take, with the state box for a refused state.

#include <string>
#include <vector>

#include "selection/DataInfomation.h"

namespace kerna {

enum FolderCheckResult {
    kFolderHasData = 1,
    kFolderNoData = 0,
    kFolderRefused = -1,
    kFolderEmptyPath = -2,
    kFolderBroken = -3,
};

struct FolderCheck {
    int Result = kFolderRefused;
    // The state read (0 when the user database is missing).
    int State = 0;
    // Whether the check told the user why (a refused state 0 or 10 is not told).
    bool Told = false;
};

// The state of the folder, telling the user when it is neither allowed nor 0 or 10.
FolderCheck CheckDataState(TDataInfomation& descriptor, const std::string& dataDir,
                           bool inUseAllowed);

// Checks a folder chosen under processing type processType (3 for this program's selection).
// Throws std::runtime_error for an empty folder under the other types.
FolderCheck CheckDataFolder(TDataInfomation& descriptor, const std::string& dataDir,
                            int processType);

// Runs CheckDataFolder; an unexpected failure runs the data verification (sound: refused,
// broken: kFolderBroken).
FolderCheck CheckDataFolderVerifying(TDataInfomation& descriptor, const std::string& dataDir,
                                     int processType);

// "このデータは%sのため処理が行えません。" for a data state.
std::string StateRefusalText(int status);

// The state box's detail lines naming a data's folder and the operator who holds it.
std::vector<std::string> HolderLines(const std::string& dataDir, const std::string& operatorCode,
                                     const std::string& operatorName);

// The state box of a refused data: folder, holder and the state's refusal text.
void ShowDataStateBox(const std::string& dataDir, const TDataInfomationRec& rec);

}  // namespace kerna
