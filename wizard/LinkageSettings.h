#pragma once
// The wizard's per-data settings (the equity-change statement's make flag and assignments) live
// in the user database as the stored item "ケルナ連動"/"設定情報"; the statement's builder works
// on a working copy, the settings file KrRendo.ini in the user's temporary folder. These two
// operations copy the whole text in each direction, so sections of other target kinds survive.

#include <string>

namespace kerna {

// After a data has been opened: moves settings from their older place (SISETUMST.XSTR7) into
// the stored item once, then writes the stored text (empty without one) to the settings file.
// Only for the target kinds "HJ" and "RC".
void LoadLinkageSettings(const std::string& targetKind);

// After the intermediate file has been written or has failed: stores the settings file's text.
void SaveLinkageSettings(const std::string& targetKind);

}  // namespace kerna
