#pragma once
// Opening the data chosen in the data-selection step: connect its user database, load its
// settings and check the operator's right and the data version, releasing the data again when
// it cannot be used. Also the hand-over of the opened data's settings to the exporter.

#include <string>

namespace kerna {

class TComDataExport;

enum class DataOpenResult {
    Opened,       // connected and accepted
    SelectAgain,  // refused; the user asked to choose another data
    Stopped,      // refused; the user declined to choose again (CurrentDataDir is cleared)
};

// Opens the data in Env().CurrentDataDir. dataConnected follows the user database's
// connection. requiredVersion is the lowest data version accepted ("10.0.0").
DataOpenResult OpenSelectedData(const std::string& requiredVersion, bool& dataConnected);

// The message for a data older than requiredVersion.
std::string DataVersionMessage(const std::string& requiredVersion);

// The opened data's settings into the exporter's conditions, as on leaving the data page.
void HandOverDataSettings(TComDataExport& exporter);

}  // namespace kerna
