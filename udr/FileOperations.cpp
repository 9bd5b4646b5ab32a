/*
 * Carries out the file and folder commands of clients. Each entry point passes the paths it uses
 * through DataRoot::Resolve before acting on them, so the helpers work on resolved paths. Refusals
 * and failures come back as false or an empty string, and the error_code overloads report file
 * system errors without throwing.
 */
#include "udr/FileOperations.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace kerna::udr {
namespace fs = std::filesystem;
namespace {

// Makes the mode case-insensitive. The unsigned char parameter matters: toupper is undefined for
// negative char values other than EOF.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FolderExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Overwrites an existing file, but the target's parent folder must already exist; none is created
// here.
bool CopyFile(const fs::path& from, const fs::path& to) {
    if (!FileExists(from) || FolderExists(to) || !FolderExists(to.parent_path())) return false;
    std::error_code ec;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

bool DeleteFile(const fs::path& path) {
    std::error_code ec;
    return FileExists(path) && fs::remove(path, ec) && !ec;
}

bool MakeFolder(const fs::path& path) {
    std::error_code ec;
    // The return value is ignored because it is false for a folder that already exists; the check
    // below counts that as success.
    fs::create_directories(path, ec);
    return FolderExists(path);
}

// Only an empty folder goes: a data folder's files are deleted one by one by their owner.
bool RemoveFolder(const DataRoot& root, const fs::path& path) {
    std::error_code ec;
    return path != root.Path() && FolderExists(path) && fs::remove(path, ec) && !ec;
}

}  // namespace

bool FileOperation(const DataRoot& root, const std::string& mode, const std::string& path1,
                   const std::string& path2) {
    std::string command = Upper(mode);
    if (command != "FEXIST" && command != "FCOPY" && command != "FDEL") return false;
    auto first = root.Resolve(path1);
    if (!first) return false;
    if (command == "FEXIST") return FileExists(*first);
    if (command == "FDEL") return DeleteFile(*first);
    // Only FCOPY needs the second path, so a bad path2 does not fail the other modes.
    auto second = root.Resolve(path2);
    return second && CopyFile(*first, *second);
}

bool DirectoryTest(const DataRoot& root, const std::string& mode, const std::string& path) {
    std::string command = Upper(mode);
    if (command != "DEXIST" && command != "MKDIR" && command != "RMDIR") return false;
    auto folder = root.Resolve(path);
    if (!folder) return false;
    if (command == "DEXIST") return FolderExists(*folder);
    if (command == "MKDIR") return MakeFolder(*folder);
    return RemoveFolder(root, *folder);
}

// Gives the full resolved path, unshortened, or an empty string when Resolve refuses it.
std::string ShortName(const DataRoot& root, const std::string& path) {
    auto resolved = root.Resolve(path);
    return resolved ? resolved->string() : std::string();
}

}  // namespace kerna::udr
