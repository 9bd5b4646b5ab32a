#pragma once
// Verifying the user database of a data folder and marking a damaged one in the catalogue and
// its descriptor; and the host's filling of the launcher's call-back slots, whose verification
// slot is this check.

#include <string>

namespace kerna {

// 1 when the validation of the folder's user database reports nothing, else 0: the environment's
// DataDamaged is set, the message shown unless silent, the catalogue row (the member row for a
// member of a merged data) and the descriptor marked damaged. An empty host or "127.0.0.1"
// validates the file locally, any other host over the network.
int VerifyDataFile(const std::string& host, const std::string& dataDir, bool silent);

// The wizard form fills the slots when it is created and empties them when it is destroyed.
void InstallWizardHooks();
void ClearWizardHooks();

}  // namespace kerna
