#pragma once
// Derives the application environment at start-up: folders, the connection ini and the
// connection values of stand-alone mode.

#include <stdexcept>
#include <string>

#include "common/AppEnvironment.h"
#include "shell/AppInfo.h"

namespace kerna {

// A start-up failure whose text is shown to the user as it stands.
class StartupError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws StartupError when the data folder cannot be named or the connection ini cannot be
// created.
void SetupEnvironment(const TAppInfoRec& info, AppEnvironment& env);

}  // namespace kerna
