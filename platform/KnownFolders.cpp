#include "platform/KnownFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace kerna::platform {
namespace {

namespace fs = std::filesystem;

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// An unset and an empty variable mean the same: not given.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Stops at one character, so the root "/" survives.
std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The candidates are all computed before the call; their order only decides which one wins.
std::string FirstGiven(std::initializer_list<std::string> candidates) {
    for (const std::string& candidate : candidates) {
        if (!candidate.empty()) return WithoutTrailingSeparator(candidate);
    }
    return "";
}

std::string PasswordEntryField(bool wantHome) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives return code 0 with found left null, so both are checked. The
    // entry's strings lie in buffer and must be copied into the result before it goes.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
        return "";
    }
    return wantHome ? found->pw_dir : found->pw_name;
}

std::string HomeDir() {
    const std::string home = Variable("HOME");
    return home.empty() ? PasswordEntryField(true) : home;
}

std::string UnderHome(const std::string& relative) {
    const std::string home = HomeDir();
    return home.empty() ? "" : JoinPath(home, relative);
}

bool IsDriveLetter(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

std::string CommonAppDataDir() {
    return FirstGiven(
        {Variable("KERNA_COMMON_APPDATA"), Variable("XDG_DATA_HOME"), UnderHome(".local/share")});
}

std::string UserDocumentsDir() {
    std::string given = FirstGiven({Variable("XDG_DOCUMENTS_DIR")});
    if (!given.empty()) return given;
    const std::string documents = UnderHome("Documents");
    std::error_code ec;
    // Where a desktop without a documents folder saves files; never the program's folder.
    return !documents.empty() && fs::is_directory(documents, ec) ? documents : HomeDir();
}

std::string TempDirFromEnvironment() {
    return FirstGiven({Variable("TEMP"), Variable("TMPDIR"), "/tmp"});
}

std::string SystemDir() {
    return "/";
}

std::string RuntimeDir() {
    return FirstGiven({Variable("KERNA_RUNTIME_DIR"), Variable("XDG_RUNTIME_DIR"), "/tmp"});
}

std::string RegistryPath() {
    const std::string given = FirstGiven({Variable("KERNA_REGISTRY")});
    return given.empty() ? JoinPath(CommonAppDataDir(), "registry.ini") : given;
}

std::string AppInfoPath() {
    const std::string given = FirstGiven({Variable("KERNA_APPINFO")});
    return given.empty() ? AppInfoPathFor(ExecutablePath()) : given;
}

// The folders come from the build's install rules, so the package and the program agree.
std::string AppInfoPathFor(const std::string& executable) {
    const fs::path folder = fs::path(executable).parent_path();
    if (folder == fs::path(KERNA_INSTALL_BINDIR)) {
        return JoinPath(KERNA_INSTALL_SYSCONFDIR, "kerna-rendo/AppInfo.ini");
    }
    return JoinPath(folder.string(), "AppInfo.ini");
}

std::string ExecutablePath() {
    std::error_code ec;
    const fs::path path = fs::read_symlink("/proc/self/exe", ec);
    return ec ? "" : path.string();
}

std::string ComputerName() {
    // The zeroed buffer and the size less one keep the name terminated even if it is cut.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

std::string UserName() {
    // Here the password entry comes before the variable, the reverse of HomeDir.
    const std::string name = PasswordEntryField(false);
    return name.empty() ? Variable("USER") : name;
}

// Paths of a Windows server ("C:\data", "\\host\share\data") pass through client/server mode
// unchanged, so their drive is taken the Windows way; native paths have the root as drive.
std::string DriveOf(const std::string& path) {
    if (IsDriveLetter(path)) return path.substr(0, 2);
    if (path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2])) {
        // For "\\host\share\data" the first search stops after "host" and the second after
        // "share", which gives "\\host\share". If either finds nothing, end is npos and the whole
        // path is the drive.
        size_t end = path.find_first_of("/\\", 2);
        if (end != std::string::npos) end = path.find_first_of("/\\", end + 1);
        return path.substr(0, end);
    }
    return !path.empty() && path[0] == '/' ? "/" : "";
}

bool IsBareDrive(const std::string& path) {
    if (path.empty()) return true;
    if (std::all_of(path.begin(), path.end(), IsSeparator)) return true;
    // "C:" and "C:\" are bare drives, "C:\data" is not.
    return IsDriveLetter(path) && (path.size() == 2 || (path.size() == 3 && IsSeparator(path[2])));
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    std::string joined = folder;
    while (!joined.empty() && joined.back() == '/') joined.pop_back();
    size_t start = 0;
    while (start < name.size() && name[start] == '/') ++start;
    // A root folder has been stripped to an empty string by now, so "/" with an empty name must
    // give "/" back; with "a" the line below gives "/a".
    if (start == name.size()) return joined.empty() ? "/" : joined;
    return joined + "/" + name.substr(start);
}

std::string NativeSeparators(const std::string& path) {
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

std::vector<std::string> PathElements(const std::string& path) {
    // Starting with one empty element makes "/a/" give "", "a", "" and an empty path a single
    // empty element.
    std::vector<std::string> elements(1);
    for (char c : path) {
        if (IsSeparator(c)) {
            elements.emplace_back();
        } else {
            elements.back() += c;
        }
    }
    return elements;
}

}  // namespace kerna::platform
