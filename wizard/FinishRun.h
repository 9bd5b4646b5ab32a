#pragma once
// Finish, as the wizard's last page and the headless export both run it: the equity
// assignments go to the settings file, the intermediate file is written, and the settings file
// goes back into the data whatever the outcome.

#include "wizard/IntermediateFile.h"

namespace kerna {

class THojinZeiDataExport;

// An error that is no export error passes through after the settings have been stored; the
// file is then not written.
WriteResult RunFinish(THojinZeiDataExport& exporter);

}  // namespace kerna
