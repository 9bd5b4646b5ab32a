#pragma once
// Database fixtures for tests: real Firebird files made with isql-fb (embedded) from inline
// scripts or from the project's schema scripts, and the local test server.

#include <string>

#include "common/AppEnvironment.h"
#include "tests/support/TempDir.h"

namespace kerna::test {

// Login of the test installation (created in the server's security database by fbserver.sh).
inline constexpr const char* kDbUser = "BELDA";
inline constexpr const char* kDbPassword = "vorlin";

// Env() cleared for a test on our databases: computer "PC-KERNA", group 10000, the test login and
// the usual database file names. Folders and the operator are each test's own.
AppEnvironment& ResetTestEnvironment();

// Runs isql-fb embedded on a UTF-8 script; throws with isql's output when it fails.
void RunIsql(const std::string& script, const std::string& database = {});

// Creates an empty database with default character set SJIS_0208, then runs ddl in it.
void CreateDatabase(const std::string& path, const std::string& ddl = {});

// Creates a "system" or "user" database with dbschema/create-db.sh.
void CreateSchemaDatabase(const std::string& kind, const std::string& path);

// Runs tests/support/fbserver.sh with start, stop, restart or kill; start and restart may
// name the build folder whose file procedures' module the server is to load. Throws when it
// fails.
void FbServer(const std::string& command, const std::string& buildDir = {});

// A temporary folder that the server's firebird user owns, for files used over the server.
class ServerDir {
  public:
    ServerDir();
    const std::string& Path() const { return dir_.Path(); }
    std::string File(const std::string& name) const { return dir_.File(name); }
    // Hands a file made here (by root, embedded) over to the server.
    void Share(const std::string& path) const;

  private:
    TempDir dir_;
};

// The data root that tests/support/fbserver.sh gives the server's file procedures.
std::string ServerDataRoot();

// Hands a file or folder over to the server's firebird user, without following a link.
void ShareWithServer(const std::string& path);

// A fresh folder inside the server's data root, owned by the firebird user, removed with
// everything in it at the end.
class DataRootDir {
  public:
    DataRootDir();
    ~DataRootDir();
    DataRootDir(const DataRootDir&) = delete;
    DataRootDir& operator=(const DataRootDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace kerna::test
