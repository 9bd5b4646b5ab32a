#include "tests/support/FbDatabase.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kerna::test {
namespace {

// Makes one shell word of any text. A single quote closes the quoting, adds an escaped quote and
// reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// Runs a shell command; throws with its output when it does not exit with 0.
void Run(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    // The output is read to its end first, so the command cannot block on a full pipe while it is
    // waited for.
    int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(command + " failed:\n" + output);
    }
}

}  // namespace

void RunIsql(const std::string& script, const std::string& database) {
    TempDir dir;
    std::string file = dir.File("script.sql");
    WriteFile(file, script);
    // -b stops at the first error, so that a broken statement makes the run fail instead of being
    // passed over.
    std::string command = "isql-fb -q -b -ch UTF8 -user BELDA -i " + Quote(file);
    // Without a database the script has to create or connect to one itself, as CreateDatabase
    // does.
    if (!database.empty()) command += " " + Quote(database);
    Run(command);
}

void CreateDatabase(const std::string& path, const std::string& ddl) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // isql stays connected to the database it has just created, so the appended ddl runs inside
    // it.
    RunIsql("SET SQL DIALECT 3;\nCREATE DATABASE '" + path +
            "' USER 'BELDA' PAGE_SIZE 8192 DEFAULT CHARACTER SET SJIS_0208;\n" + ddl);
}

void CreateSchemaDatabase(const std::string& kind, const std::string& path) {
    Run("bash " + Quote(std::string(KERNA_SOURCE_DIR) + "/dbschema/create-db.sh") + " " +
        Quote(kind) + " " + Quote(path));
}

void FbServer(const std::string& command, const std::string& buildDir) {
    std::string line = "bash " +
                       Quote(std::string(KERNA_SOURCE_DIR) + "/tests/support/fbserver.sh") + " " +
                       Quote(command);
    if (!buildDir.empty()) line += " " + Quote(buildDir);
    Run(line);
}

ServerDir::ServerDir() {
    Run("chown firebird:firebird " + Quote(dir_.Path()));
}

void ServerDir::Share(const std::string& path) const {
    Run("chown firebird:firebird " + Quote(path));
}

std::string ServerDataRoot() {
    const char* root = std::getenv("KERNA_FB_DATAROOT");
    return root && *root ? root : "/tmp/kerna-fbdata";
}

void ShareWithServer(const std::string& path) {
    passwd* user = getpwnam("firebird");
    if (!user || lchown(path.c_str(), user->pw_uid, user->pw_gid) != 0) {
        throw std::runtime_error("cannot hand " + path + " to the firebird user");
    }
}

DataRootDir::DataRootDir() {
    std::string pattern = ServerDataRoot() + "/test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp in " + ServerDataRoot());
    path_ = pattern;
    ShareWithServer(path_);
}

DataRootDir::~DataRootDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

AppEnvironment& ResetTestEnvironment() {
    AppEnvironment& env = Env();
    // Assigning a fresh object clears everything an earlier test left in the global.
    env = AppEnvironment{};
    env.ComputerName = "PC-KERNA";
    env.GroupId = 10000;
    env.DbUser = kDbUser;
    env.DbPassword = kDbPassword;
    env.DataDefFile = "bdaccdef.fdb";
    env.DataFile = "bdacc.fdb";
    return env;
}

}  // namespace kerna::test
