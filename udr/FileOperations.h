#pragma once
// What the server's file procedures do, on paths inside the data root only. Every answer is
// true or false; a refused path, an unknown command or a failed file-system call is false.
// Nothing here runs a shell.

#include <string>

#include "udr/DataRoot.h"

namespace kerna::udr {

// "FEXIST" (a file exists), "FCOPY" (path1 copied to path2, whose folder must exist: a new
// file, flushed, takes path2's name, so that another name of the file it replaces keeps its
// content), "FDEL" (a file deleted); commands in either case. A file that a database engine
// holds open (the server's attached databases) is neither replaced nor deleted.
bool FileOperation(const DataRoot& root, const std::string& mode, const std::string& path1,
                   const std::string& path2);

// "DEXIST" (a folder exists), "MKDIR" (a folder with its parents; true when it exists
// afterwards), "RMDIR" (an empty folder removed, never the root); commands in either case.
bool DirectoryTest(const DataRoot& root, const std::string& mode, const std::string& path);

// The server's own form of a path: its canonical form (links resolved); empty when refused.
std::string ShortName(const DataRoot& root, const std::string& path);

}  // namespace kerna::udr
