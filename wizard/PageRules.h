#pragma once
// The rules the wizard's pages apply when the user leaves them or changes a choice, as texts
// and values without widgets: the data selection's parameter lines, the period panel's
// mouse-up rule, the output file name and the equity assignments.

#include <string>

#include "wizard/PeriodRule.h"

namespace kerna {

class THojinZeiKabunusiSihonHendouKeisansyo;

namespace db {
struct DataSettings;
}

// The parameter lines handed to the data selection dialog, separated by "\r", for the
// exporter's data kind filter.
std::string SelectionParameters(int dataKindFilter);

// The corporation's period rule after a mouse selection on the period panel; a data started
// during the year whose range had to be widened shows the panel's notice.
PeriodRange ApplyHojinPanelRule(PeriodRange range, const db::DataSettings& data);

// The file that the output file name names: a name without a full path lies in the documents
// folder.
std::string OutputFilePath(const std::string& fileName, const std::string& documentsFolder);

// Why the output file name cannot be used (the warning to show), or empty when it can: no file
// name (or blanks only), a file directly in systemRoot, an existing folder, a folder that does
// not exist. Whether the file can be written is left to Finish.
std::string OutputFileRefusal(const std::string& fileName, const std::string& systemRoot,
                              const std::string& documentsFolder);

// The warning for the first line without an assignment when the statement is to be made, or
// empty when every line has one.
std::string EquityAssignmentRefusal(const THojinZeiKabunusiSihonHendouKeisansyo& equity);

}  // namespace kerna
