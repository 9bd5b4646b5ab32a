#include "tests/wizard/DemoExport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "common/Sjis.h"

namespace kerna::test {

DemoInstallation::DemoInstallation() {
    const std::string command = "bash " + std::string(KERNA_SOURCE_DIR) + "/dbschema/make-demo " +
                                dir_.Path() + " >/dev/null";
    ok_ = std::system(command.c_str()) == 0;
    std::istringstream env(ReadFile(dir_.File("demo.env")));
    for (std::string line; std::getline(env, line);) {
        const size_t eq = line.find('=');
        if (line.rfind("export ", 0) == 0 && eq != std::string::npos) {
            env_[line.substr(7, eq - 7)] = line.substr(eq + 1);
        }
    }
}

std::string DemoInstallation::DataDir(int rec) const {
    char area[8];
    std::snprintf(area, sizeof area, "%.4d", rec);
    return dir_.File("common/Belda/Zaimu/data/") + area;
}

std::string DemoInstallation::SystemDb() const {
    return dir_.File("common/Belda/Zaimu/data/bdaccdef.fdb");
}

pid_t DemoInstallation::Start(const std::vector<std::string>& args, const std::string& outPath,
                              const std::string& errPath,
                              const std::map<std::string, std::string>& overrides) const {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setsid();
    for (const auto& [k, v] : env_) setenv(k.c_str(), v.c_str(), 1);
    for (const auto& [k, v] : overrides) {
        if (v.empty())
            unsetenv(k.c_str());
        else
            setenv(k.c_str(), v.c_str(), 1);
    }
    dup2(open("/dev/null", O_RDONLY), 0);
    dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    std::vector<char*> argv{const_cast<char*>(KERNA_EXPORT_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KERNA_EXPORT_PATH, argv.data());
    _exit(127);
}

ExportRun DemoInstallation::Run(const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& overrides) const {
    const std::string outPath = logs_.File("stdout"), errPath = logs_.File("stderr");
    int status = 0;
    waitpid(Start(args, outPath, errPath, overrides), &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128, ReadFile(outPath), ReadFile(errPath)};
}

bool LoadIntermediateFile(const std::string& bytes, pugi::xml_document& doc) {
    std::string text = Cp932ToUtf8(bytes);
    const std::string declared = "encoding=\"Shift_JIS\"";
    const size_t pos = text.find(declared);
    if (pos == std::string::npos) return false;
    text.replace(pos, declared.size(), "encoding=\"UTF-8\"");
    return doc.load_string(text.c_str(), pugi::parse_default | pugi::parse_declaration);
}

}  // namespace kerna::test
