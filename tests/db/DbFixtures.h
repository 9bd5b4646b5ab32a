#pragma once
// Shared fixtures of the database tests: a small items table with procedures, and a way to
// damage a database file.

#include <string>

#include "db/Firebird.h"

namespace kerna::test {

// A table of every column type the wrapper reads, a selectable and an executable procedure.
extern const char* const kItemsDdl;

// Name and the test login's parameters, as the database module sets them.
void ConfigureLocal(db::Database& db, const std::string& path);
// Fills the items table so that its data pages come last in the file.
void Fill(const std::string& path);
// Overwrites some of the last pages of the file (the table's data) with junk.
void Damage(const std::string& path);

}  // namespace kerna::test
