#pragma once
// What keeps a password from outliving its use: the process cannot dump core (a core file would
// hold every copy of it), and a text that held one is overwritten before it is let go.

#include <string>

namespace kerna::platform {

// For the rest of the process's life no core file is written, whatever the core size limit.
void ForbidCoreDumps();

// Overwrites the text's characters, then empties it.
void WipeText(std::string& text);

// Overwrites the value of an environment variable in place, then removes the variable.
void WipeEnvironmentVariable(const char* name);

}  // namespace kerna::platform
