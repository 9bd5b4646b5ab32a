/*
 * Reads the hosts file in one pass, dropping each line's address and gathering the words after it.
 */
#include "platform/HostNames.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kerna::platform {

std::vector<std::string> HostNames(const std::string& hostsFile) {
    std::vector<std::string> names;
    std::ifstream in(hostsFile);
    for (std::string line; std::getline(in, line);) {
        // Without a '#', find gives npos and substr keeps the whole line.
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string address, name;
        fields >> address;
        while (fields >> name) {
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    }
    return names;
}

}  // namespace kerna::platform
