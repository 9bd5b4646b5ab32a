#pragma once
// Giving a free row of the catalogue a data area on the shared server (a stand-alone
// installation's "共有取得" on a free row): the chosen area is checked and named from its own
// descriptor, the server root is remembered with the operator's settings, and the row becomes a
// shared row that is fetched at once into its working folder.

#include <functional>
#include <string>

#include "selection/SharedTransfer.h"

namespace kerna {

// The window that lets the user choose an area: true with the area and its name, false when
// the user cancelled.
using SharedAreaChooser = std::function<bool(std::string& area, std::string& name)>;

// Checks an area chosen on the shared server. True with the area's name (its descriptor's data
// list name, else its company name, else "空き領域"); false with the message that refuses it:
// not a network path, unreadable (the server gone or the area removed), or in use.
bool CheckSharedArea(TDataInfomation& descriptor, const std::string& area, std::string& name,
                     std::string& refusal);

// The server root the operator chose an area in last (empty the first time), and remembering
// it: the folder above the chosen area.
std::string LastSharedRoot();
void RememberSharedRoot(const std::string& area);

// The free row becomes the shared row of area (NETDRIVE 1, PASNAME, name), is written and
// fetched as from the selection dialog (not silent). A fetch that fails sets the server copy
// free again. The row is read back with GetSharedRow. Answers as FetchSharedRow.
int AssignSharedArea(TDataSentakuListCtl& list, TDataInfomation& descriptor, TDataSentakuRec& row,
                     const std::string& area, const std::string& name,
                     const CopyProgress& progress = {});

}  // namespace kerna
