#pragma once
// Finish, as the wizard's last page and the headless export both run it: the equity
// assignments go to the settings file, the statements are built and checked against each other,
// the intermediate file is written with its manifest beside it, and the settings file goes back
// into the data whatever the outcome.

#include <exception>
#include <string>
#include <vector>

#include "taxdata/StatementChecks.h"
#include "wizard/IntermediateFile.h"

namespace kerna {

class THojinZeiDataExport;

// What Finish does when the cross-statement checks find a difference: ask the user in one box
// (saving is not the default answer), stop with the differences listed, or write anyway.
enum class DifferencePolicy { Ask, Stop, Accept };

// The wizard's question: the differences of checks (the first seven, then how many more) and
// whether the file is saved all the same; No is the default answer.
bool AskToSaveDespite(const std::vector<StatementCheck>& checks);

// An error that is no export error passes through after the settings have been stored; the
// file is then not written. A stop at the differences is a notice; without a window nobody
// can be asked, so stopping is the default.
WriteResult RunFinish(THojinZeiDataExport& exporter,
                      DifferencePolicy policy = DifferencePolicy::Stop);

// The message of such an error: the file was not made, and why (a file error told in
// Japanese, with its path and reason).
std::string FinishErrorText(const std::string& exportFileName, const std::exception& error);

}  // namespace kerna
