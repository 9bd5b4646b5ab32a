#pragma once
// Marking a data in use while this program works on it and free again when it lets it go:
// the database module's seams, which take and release a data, write its descriptor.

#include <memory>

#include "selection/DataInfomation.h"

namespace kerna {

// Installs the marks on the database module, writing through descriptor (kept alive by the
// seams). Stand-alone installations only; in a server installation the state is never stored.
void InstallDataMarks(const std::shared_ptr<TDataInfomation>& descriptor);

// Installs them with the built-in version names unless marks are installed already.
void EnsureDataMarks();

// The whole descriptor from the user database with the given state: 2 holds the current
// operator, 1 holds nobody. The share state of the file is kept.
void MarkData(TDataInfomation& descriptor, const std::string& dataDir, int status);

}  // namespace kerna
