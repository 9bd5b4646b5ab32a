#pragma once
// The connection ini that this program shares with the accounting application: the last
// connection mode and, per mode (LOCAL, SERVER), host, flags, system-database folder and login.
// The password is kept in plain text there because the accounting application reads it so.

#include <string>

#include "common/AppEnvironment.h"

namespace kerna {

// Full form: erases DATABASE and MAINFORM and writes APPLICATION, LOCAL and SERVER as for a
// newly created file. Partial form: only the section of the current connection mode.
bool WriteConnectionIni(const AppEnvironment& env, bool full);
// Reads the section of the given mode (0 LOCAL, 1 SERVER) into the environment; false when
// the section is empty.
bool ReadConnectionSection(AppEnvironment& env, int mode);
int ReadConnectMode(const AppEnvironment& env);
void SaveConnectMode(const AppEnvironment& env, int mode);
bool CreateDefaultConnectionIni(const AppEnvironment& env);

}  // namespace kerna
