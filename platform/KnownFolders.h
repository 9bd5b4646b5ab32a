#pragma once
// Stand-ins for the Windows known folders and machine names. Every result is a native path
// without a trailing separator (or empty where the Part allows "none").

#include <string>
#include <vector>

namespace kerna::platform {

// $KERNA_COMMON_APPDATA, else $XDG_DATA_HOME, else ~/.local/share.
std::string CommonAppDataDir();
// $XDG_DOCUMENTS_DIR, else ~/Documents when it exists, else the home folder (empty only when
// there is no home folder).
std::string UserDocumentsDir();
// $TEMP, else $TMPDIR, else /tmp.
std::string TempDirFromEnvironment();
// The "system folder": the root folder "/".
std::string SystemDir();
// The runtime folder for locks and caller sockets: $KERNA_RUNTIME_DIR, else $XDG_RUNTIME_DIR,
// else /tmp.
std::string RuntimeDir();
// The registry store file: $KERNA_REGISTRY, else registry.ini in CommonAppDataDir().
std::string RegistryPath();
// The AppInfo.ini path: $KERNA_APPINFO, else AppInfoPathFor(ExecutablePath()).
std::string AppInfoPath();
// Where an executable looks for AppInfo.ini: an installed program (one in the installation's
// program folder, /usr/bin) in the configuration folder /etc/kerna-rendo, any other (a build
// folder, a copy beside the accounting application) beside itself.
std::string AppInfoPathFor(const std::string& executable);
// Full path of the running executable (/proc/self/exe).
std::string ExecutablePath();
// Host name; empty when it cannot be read.
std::string ComputerName();
// Logged-on user's name; empty when it cannot be read.
std::string UserName();
// The drive part of a path: "/" on this platform; "C:" or "\\host\share" for the Windows-form
// paths of a database server, which pass through unchanged.
std::string DriveOf(const std::string& path);
// True when the path is only a drive, or empty (nothing to create).
bool IsBareDrive(const std::string& path);
// Joins folder and name with the native separator; an empty folder yields the name alone.
std::string JoinPath(const std::string& folder, const std::string& name);
// Replaces both "\" and "/" by the native separator (paths stored by other programs).
std::string NativeSeparators(const std::string& path);
// The elements of a path split at either separator (Windows-form paths of the catalogue too);
// separators in a row and a separator at either end give empty elements.
std::vector<std::string> PathElements(const std::string& path);

}  // namespace kerna::platform
