#pragma once
// The operator's logon to the accounting system database: the checks and the logon procedure
// behind the logon dialog's OK button, and the loading of the operator's settings and the era
// table that follows a successful logon. The dialog and the headless export both use it.

#include <string>

#include "common/AppEnvironment.h"

namespace kerna {

struct LogonInput {
    int ConnectionMode = 0;  // 0 stand-alone, 1 client/server
    std::string OperatorCode;
    std::string Password;
    // Headless only: replaces the host name of the mode's connection-ini section.
    std::string HostOverride;
};

enum class LogonOutcome {
    LoggedOn,  // operator fields set, APPLICATION/CONNECT written
    Refused,   // a message was shown; the dialog stays open for another try
    Failed,    // a message was shown; the dialog closes with Cancel and the program ends
};

// Where the dialog puts the focus after a refusal.
enum class RefusalFocus {
    Unchanged,
    OperatorCode,  // the code or the password was wrong
};

// One press of OK. Every refusal and failure has shown its message before this returns.
LogonOutcome TryLogon(const LogonInput& input, RefusalFocus* focus = nullptr);

// The values of a mode's connection-ini section (0 LOCAL, 1 SERVER), with the built-in
// database login where the section names none.
void ReadLogonSettings(AppEnvironment& env, int mode);

// After the dialog: the operator's settings and the era table. False when the logon did not
// succeed or the settings could not be loaded (the logon record is then deleted); the system
// database is disconnected in that case and the application is to end.
bool CompleteLogonSequence(bool loggedOn);

}  // namespace kerna
