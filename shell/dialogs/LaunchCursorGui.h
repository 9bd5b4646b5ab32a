#pragma once
// The launch's hourglass on the screen: the window program installs it so that a launch shows
// the busy cursor and a launch asked for while it shows is refused.

namespace kerna {

// Replaces the core's launch flag with the application's override cursor.
void InstallGuiLaunchCursor();

}  // namespace kerna
