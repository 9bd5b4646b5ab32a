#include "tests/support/DemoInstallation.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace kerna::test {

DemoInstallation::DemoInstallation(const std::string& options) {
    const std::string command = "bash " + std::string(KERNA_SOURCE_DIR) + "/dbschema/make-demo " +
                                options + (options.empty() ? "" : " ") + dir_.Path() +
                                " >/dev/null";
    ok_ = std::system(command.c_str()) == 0;
    std::istringstream env(ReadFile(dir_.File("demo.env")));
    for (std::string line; std::getline(env, line);) {
        const size_t eq = line.find('=');
        if (line.rfind("export ", 0) == 0 && eq != std::string::npos) {
            env_[line.substr(7, eq - 7)] = line.substr(eq + 1);
        }
    }
    // A documents folder of the installation's own: start-up makes its folder below it, never
    // in the home folder of whoever runs the tests.
    env_["XDG_DOCUMENTS_DIR"] = dir_.File("documents");
}

DemoInstallation::~DemoInstallation() {
    const auto server = env_.find("KERNA_DEMO_SERVER_DATA");
    if (server == env_.end()) return;
    std::error_code ec;
    std::filesystem::remove_all(server->second, ec);
}

std::string DemoInstallation::SystemDir() const {
    const auto server = env_.find("KERNA_DEMO_SERVER_DATA");
    if (server != env_.end()) return server->second + "/data";
    return dir_.File("common/Belda/Zaimu/data");
}

std::string DemoInstallation::DataDir(int rec) const {
    char area[8];
    // Pads to four digits: 1 becomes "0001".
    std::snprintf(area, sizeof area, "%.4d", rec);
    return SystemDir() + "/" + area;
}

}  // namespace kerna::test
