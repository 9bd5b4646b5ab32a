/*
 * Runs the exporter as a child process and reads back what it leaves. StartExport forks, sets up
 * the child's environment and standard streams and returns the pid at once, so its caller has to
 * wait for it. RunExport does that wait and collects both streams through temporary files.
 * LoadIntermediateFile is separate and turns an exported file's bytes into a parsed document.
 */
#include "tests/wizard/DemoExport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/Sjis.h"
#include "tests/support/TempDir.h"

namespace kerna::test {

pid_t StartExport(const DemoInstallation& demo, const std::vector<std::string>& args,
                  const std::string& outPath, const std::string& errPath,
                  const std::map<std::string, std::string>& overrides) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // A new session has no controlling terminal, so the child cannot prompt on the one running the
    // tests.
    setsid();
    for (const auto& [k, v] : demo.Env()) setenv(k.c_str(), v.c_str(), 1);
    // Applied after the demo's variables so that an override wins.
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
    // Reached only if execv fails; _exit keeps the forked copy from running on into the test
    // program.
    _exit(127);
}

ExportRun RunExport(const DemoInstallation& demo, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& overrides) {
    const TempDir logs;
    const std::string outPath = logs.File("stdout"), errPath = logs.File("stderr");
    int status = 0;
    waitpid(StartExport(demo, args, outPath, errPath, overrides), &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128, ReadFile(outPath), ReadFile(errPath)};
}

bool LoadIntermediateFile(const std::string& bytes, pugi::xml_document& doc) {
    std::string text = Cp932ToUtf8(bytes);
    const std::string declared = "encoding=\"Shift_JIS\"";
    const size_t pos = text.find(declared);
    if (pos == std::string::npos) return false;
    // The text is UTF-8 by now, so the declaration has to say so too.
    text.replace(pos, declared.size(), "encoding=\"UTF-8\"");
    return doc.load_string(text.c_str(), pugi::parse_default | pugi::parse_declaration);
}

}  // namespace kerna::test
