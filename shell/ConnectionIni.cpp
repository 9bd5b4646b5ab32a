#include "shell/ConnectionIni.h"

#include <algorithm>

#include "common/IniFile.h"
#include "common/TextCase.h"

namespace kerna {
namespace {

const char* SectionOf(int mode) {
    // Every mode other than 0 shares the SERVER section.
    return mode == 0 ? "LOCAL" : "SERVER";
}

std::string YesNo(bool flag) {
    return flag ? "YES" : "NO";
}

std::string NativeFromStored(std::string path) {
    // Applied on reading only; the writers store the folder as the environment holds it.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

struct ModeValues {
    std::string host;
    bool goGlobal = false;
    bool group = false;
    std::string sysDir;
};

// Host, flags and folder come from values but the login from env. That is how a section written
// from blank ModeValues still receives the login.
void WriteModeSection(IniFile& ini, int mode, const ModeValues& values, const AppEnvironment& env) {
    ini.WriteStrings(SectionOf(mode), {{"HOSTNAME", values.host},
                                       {"GOGLOBAL", YesNo(values.goGlobal)},
                                       {"GROUP", YesNo(values.group)},
                                       {"SYSDIR", values.sysDir},
                                       {"USER", env.DbUser},
                                       {"PASSWORD", env.DbPassword}});
}

ModeValues CurrentValues(const AppEnvironment& env) {
    return {env.ServerHost, env.GoGlobal, env.GroupMode, env.SystemDbDir};
}

}  // namespace

bool WriteConnectionIni(const AppEnvironment& env, bool full) {
    IniFile ini(env.ConnectionIniPath);
    if (!full) {
        WriteModeSection(ini, env.ConnectionMode, CurrentValues(env), env);
        return true;
    }
    ini.EraseSection("DATABASE");
    ini.EraseSection("MAINFORM");
    ini.WriteString("APPLICATION", "TOP", "0");
    ini.WriteString("APPLICATION", "LEFT", "0");
    ini.WriteString("APPLICATION", "WIDTH", "1024");
    ini.WriteString("APPLICATION", "HEIGHT", "738");
    ini.WriteString("APPLICATION", "CONNECT", std::to_string(env.ConnectionMode));
    // LOCAL takes the environment's current host, flags and folder whatever the mode is; only in
    // mode 0 is the host blanked.
    ModeValues local = CurrentValues(env);
    // The host of stand-alone mode is this computer, written as an empty name.
    if (env.ConnectionMode == 0) local.host.clear();
    WriteModeSection(ini, 0, local, env);
    // The new SERVER section gets an empty host and folder and NO for both flags, until the server
    // dialog fills it.
    WriteModeSection(ini, 1, ModeValues{}, env);
    return true;
}

bool ReadConnectionSection(AppEnvironment& env, int mode) {
    IniFile ini(env.ConnectionIniPath);
    const std::string s = SectionOf(mode);
    if (ini.ReadSectionValues(s).empty()) return false;
    env.ServerHost = ini.ReadString(s, "HOSTNAME");
    env.GoGlobal = UpperAscii(ini.ReadString(s, "GOGLOBAL")) == "YES";
    env.GroupMode = UpperAscii(ini.ReadString(s, "GROUP")) == "YES";
    // The folder keeps its case: our file systems tell "Data" from "DATA". A server's folder is
    // the server's own string; only a folder on this computer takes our separator.
    const std::string sysDir = ini.ReadString(s, "SYSDIR");
    env.SystemDbDir = mode == 0 ? NativeFromStored(sysDir) : sysDir;
    env.DbUser = UpperAscii(ini.ReadString(s, "USER"));
    env.DbPassword = LowerAscii(ini.ReadString(s, "PASSWORD"));
    return true;
}

int ReadConnectMode(const AppEnvironment& env) {
    // Without a stored mode the answer is 0, stand-alone.
    return IniFile(env.ConnectionIniPath).ReadInteger("APPLICATION", "CONNECT", 0);
}

void SaveConnectMode(const AppEnvironment& env, int mode) {
    IniFile(env.ConnectionIniPath).WriteString("APPLICATION", "CONNECT", std::to_string(mode));
}

bool CreateDefaultConnectionIni(const AppEnvironment& env) {
    return WriteConnectionIni(env, true);
}

}  // namespace kerna
