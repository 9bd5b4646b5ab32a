#pragma once
// The manifest beside every written intermediate file ("NAME.xml.manifest.json"): the program,
// the data and the conditions the file came from, the equity assignments, the results of the
// cross-statement checks, a fingerprint of the data's books and the SHA-256 of the file. It is
// written after the file, and a file can later be verified against it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "taxdata/StatementChecks.h"

namespace kerna {

class THojinZeiDataExport;

// One table of the books at one moment. The newest record version is the number of the
// transaction that last wrote a row of it, so a row changed in place changes it too.
struct TableFingerprint {
    std::string Table;
    int64_t Rows = 0;
    int64_t HighestKey = 0;  // the journal's highest REC; 0 for the other tables
    int64_t LatestVersion = 0;
    bool operator==(const TableFingerprint&) const = default;
};

struct SourceFingerprint {
    std::vector<TableFingerprint> Tables;
    // The user database file's size and modification time (UTC, ISO 8601), kept for the reader:
    // every attachment writes the file's header, so they do not tell whether the books changed
    // and no comparison uses them. -1 and empty when the file is not reachable (a server path).
    int64_t DatabaseFileSize = -1;
    std::string DatabaseFileTime;
};

// The same books: the same tables with the same counts, keys and versions.
bool SameBooks(const SourceFingerprint& a, const SourceFingerprint& b);

struct EquityAssignmentEntry {
    std::string Key;           // account: KGROUP + SUBREC; change reason: REC
    std::string SourceName;    // the name in the data
    std::string AssignedName;  // the target name; empty when none
    bool operator==(const EquityAssignmentEntry&) const = default;
};

// What the file was made from and how.
struct ManifestConditions {
    std::string DataDir;
    int CatalogueRec = 0;  // 0 when the catalogue does not list the folder
    std::string Company;
    std::string FiscalYearFrom, FiscalYearTo;  // "yyyy-mm-dd"
    int StartSlot = 0, EndSlot = 0, LastSlot = 0;
    std::string FirstMonth, LastMonth;  // "yyyy-mm" of the range's first and last slot
    std::string TaxMode;                // "exclusive" or "inclusive"
    int EquityMakeFlag = 0;
    std::vector<EquityAssignmentEntry> EquityAccounts;
    std::vector<EquityAssignmentEntry> EquityReasons;
    bool operator==(const ManifestConditions&) const = default;
};

struct Manifest {
    std::string ProgramVersion;
    std::string WrittenAt;  // UTC, ISO 8601
    std::string FileName;   // the written file's name, without its folder
    ManifestConditions Conditions;
    std::vector<StatementCheck> Checks;
    bool DifferencesAccepted = false;  // written although a check found a difference
    SourceFingerprint Source;
    std::string FileSha256;  // lower-case hex
};

// This program's version, as the manifest and the printed statements record it.
std::string ProgramVersion();

// "NAME.xml.manifest.json" beside xmlPath.
std::string ManifestPath(const std::string& xmlPath);
// Lower-case hex SHA-256 of a file's bytes; empty when it cannot be read.
std::string FileSha256(const std::string& path);

// The manifest beside xmlPath; nothing (and why in error) when it is missing or unreadable.
std::optional<Manifest> ReadManifest(const std::string& xmlPath, std::string* error = nullptr);
// Writes the manifest beside xmlPath in one step (temporary file, flushed, renamed); throws
// std::runtime_error naming the path on failure.
void WriteManifest(const std::string& xmlPath, const Manifest& manifest);
// Removes the manifest beside xmlPath, if any, before that file is written again; a failure is
// thrown as std::runtime_error with the user's text (FileFailureText of a removal).
void RemoveManifest(const std::string& xmlPath);

// The fingerprint of the opened data (the database module's user database connection).
// Database errors pass on.
SourceFingerprint CurrentFingerprint();
// The fingerprint of a data folder on a read-only connection of its own, by the connection
// settings start-up has read (mode, host, database user, file name). Database errors pass on.
SourceFingerprint FingerprintOfData(const std::string& dataDir);

// The conditions an exporter holds once they are set for a run (needs the system database for
// the catalogue REC).
ManifestConditions CurrentConditions(const THojinZeiDataExport& exporter);

// The manifest was made from the same books under the same conditions.
bool SameSourceAndConditions(const Manifest& manifest, const SourceFingerprint& source,
                             const ManifestConditions& conditions);

// For a repeated run, once the data is opened and the conditions are set: the file beside the
// manifest still has its hash and the manifest shows the same books and conditions.
bool UpToDate(const std::string& xmlPath, const THojinZeiDataExport& exporter);

enum class VerifyOutcome { Matches, FileChanged, SourceChanged, CannotVerify };
struct VerifyResult {
    VerifyOutcome Outcome = VerifyOutcome::CannotVerify;
    std::string Reason;  // what differs, or why it cannot be verified
};

// Recomputes the file's hash and the data's fingerprint (FingerprintOfData on the manifest's data
// folder) and compares them with the manifest. Call after start-up has read the connection
// settings; no logon is needed.
VerifyResult VerifyWrittenFile(const std::string& xmlPath);
// "matches", "file changed", "source changed", "cannot verify".
std::string VerifyOutcomeText(VerifyOutcome outcome);

// The manifest of a file Finish has just written: the exporter's conditions, the checks, the
// fingerprint taken before the write and the file's hash.
Manifest MakeManifest(const std::string& xmlPath, const THojinZeiDataExport& exporter,
                      const SourceFingerprint& source, bool differencesAccepted);

}  // namespace kerna
