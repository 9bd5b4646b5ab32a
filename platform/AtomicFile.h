#pragma once
// Replaces a file's contents in one step: the bytes go to a temporary file in the same folder
// (NAME.tmp-HOST-PID-N), which is then renamed over the target. Whatever fails, the target is
// either the old file or the complete new one. A temporary file of the same target left by a
// writer of this host that has died (killed before its rename) is removed by the next write.

#include <string>
#include <string_view>

namespace kerna::platform {

// Throws std::filesystem::filesystem_error with the path and the system's error when the file
// cannot be written (a missing folder is not created). An existing file keeps its permissions;
// one whose mode does not let this user write it is refused and left as it is.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// The same for a settings file: one that already holds exactly these bytes is left as it is,
// without the flush to disk a write costs; abandoned temporary files go either way.
void UpdateFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace kerna::platform
