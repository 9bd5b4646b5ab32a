#pragma once
// Copying the files of a data between a shared server folder and its working copy so that a
// copy stopped part way never leaves a half-written file where the good one was: every file
// goes to a temporary name inside the receiving folder, is flushed to disk, and only when all
// are complete are they renamed over the data's files. Temporaries left by a copy that was
// killed are removed by the next copy into that folder.

#include <functional>
#include <string>
#include <vector>

namespace kerna {

// Called between the blocks of a copy; the wizard keeps its window alive through it.
using CopyProgress = std::function<void()>;

// The names of the folder's files that belong to the data: the user database's name with any
// extension (case ignored), sorted.
std::vector<std::string> DataFileNames(const std::string& folder);

// The root folder and the system's own folders, which are never copied into or deleted.
bool IsRootOrSystemFolder(const std::string& folder);

// Removes the temporaries of copies into folder whose process has ended; returns how many.
int RemoveStaleCopies(const std::string& folder);

// Copies the data files of source into target (created when missing). False with the reason
// in error when anything fails; the target's files are then as they were. A root or system
// folder is refused with "指定ディレクトリ[%s->%s]の複写・移動はできません。 ".
bool CopyDataFiles(const std::string& source, const std::string& target,
                   const CopyProgress& progress, std::string& error);

// Deletes a folder with everything in it. A root or system folder is refused with
// "ルート・システムディレクトリは、削除できません。<%s> ".
bool DeleteDataFolder(const std::string& folder, std::string& error);

}  // namespace kerna
