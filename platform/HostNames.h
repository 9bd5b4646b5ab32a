#pragma once
// Stand-in for the computer browser: the host names this machine knows from its hosts file,
// offered as a list to pick the data server from.

#include <string>
#include <vector>

namespace kerna::platform {

// The names of a hosts file ("address name alias..." lines, "#" comments) in file order,
// each once; an unreadable file gives none.
std::vector<std::string> HostNames(const std::string& hostsFile = "/etc/hosts");

}  // namespace kerna::platform
