#include "wizard/Manifest.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "common/AppEnvironment.h"
#include "common/FileFailure.h"
#include "common/PeriodModel.h"
#include "db/Firebird.h"
#include "db/TDM.h"
#include "platform/AtomicFile.h"
#include "taxdata/hj21.h"

namespace kerna {
namespace {

constexpr const char* kManifestSuffix = ".manifest.json";
// Written into the manifest and compared for equality on reading. Raising it makes ReadManifest
// refuse the manifests already on disk, so UpToDate answers false for their files.
constexpr int kManifestFormat = 1;

// The tables whose rows make the statements; the settings the export writes back into the data
// (ACCREG, SISETUMST) are left out, or every run would change the fingerprint it records.
struct FingerprintedTable {
    const char* Name;
    // Must yield row count, highest key and newest record version in this order, because
    // ReadTables fetches them by position. The queries below give 0 for the key.
    const char* Sql;
};
constexpr const char* kJournalTable = "SIWAKE";
// The tables beside the journal, whose highest key is not kept.
constexpr FingerprintedTable kTables[] = {
    {"KAMOKUMST", "SELECT COUNT(*), 0, COALESCE(MAX(RDB$RECORD_VERSION), 0) FROM KAMOKUMST"},
    {"KAMOKUZAN", "SELECT COUNT(*), 0, COALESCE(MAX(RDB$RECORD_VERSION), 0) FROM KAMOKUZAN"},
    {"KES_HENDOUKEISAN",
     "SELECT COUNT(*), 0, COALESCE(MAX(RDB$RECORD_VERSION), 0) FROM KES_HENDOUKEISAN"},
    {"KES_HENDOUKAMOKU",
     "SELECT COUNT(*), 0, COALESCE(MAX(RDB$RECORD_VERSION), 0) FROM KES_HENDOUKAMOKU"},
};
// A snapshot lets the table queries see one committed state even while others are writing, so the
// figures belong together.
constexpr db::TransactionOptions kReadOnlySnapshot{
    db::Isolation::Snapshot, db::LockResolution::NoWait, db::AccessMode::ReadOnly};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A missing key or a value that is not a string becomes an empty string, so reading a manifest
// with gaps does not fail here.
std::string S(const QJsonValue& value) {
    return value.toString().toStdString();
}

std::string DataFilePath(const std::string& dataDir) {
    return dataDir + "/" + Env().DataFile;
}

// The books, read in one snapshot of database; the journal's part is taken from counts the
// connection already made when there are any, since a large journal takes long to count.
std::vector<TableFingerprint> ReadTables(db::Database& database,
                                         std::optional<db::JournalCounts> journal) {
    db::Transaction transaction(database, kReadOnlySnapshot);
    transaction.StartTransaction();
    if (!journal) journal = db::CountJournalOn(database, transaction);
    // The journal comes first and the others follow in the order of kTables. SameBooks compares
    // the lists position by position, so this order is part of the fingerprint.
    std::vector<TableFingerprint> tables{
        {kJournalTable, journal->Total, journal->HighestRec, journal->NewestVersion}};
    for (const FingerprintedTable& table : kTables) {
        db::Query query(database, transaction, table.Sql);
        query.Open();
        // An aggregate without GROUP BY returns exactly one row, even for an empty table, so the
        // result needs no test. MAX would be null there, which COALESCE turns into 0.
        query.Next();
        tables.push_back({table.Name, query.AsInt64(0), query.AsInt64(1), query.AsInt64(2)});
        query.Close();
    }
    transaction.Commit();
    return tables;
}

void AddFileFacts(const std::string& dataDir, SourceFingerprint& fingerprint) {
    struct stat facts {};
    // When the file cannot be examined, size and time keep their defaults. That does not disturb a
    // comparison, since SameBooks looks at the tables only.
    if (stat(DataFilePath(dataDir).c_str(), &facts) != 0) return;
    fingerprint.DatabaseFileSize = facts.st_size;
    fingerprint.DatabaseFileTime = QDateTime::fromSecsSinceEpoch(facts.st_mtim.tv_sec, Qt::UTC)
                                       .toString(Qt::ISODate)
                                       .toStdString();
}

// The first of April 2024 gives "2024-04-01"; a zero date gives an empty text.
std::string DateText(const Date& date) {
    if (IsZeroDate(date)) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// "yyyy-mm" of a period slot of the fiscal year starting on from.
std::string SlotMonth(const Date& from, int slot) {
    // The slot is checked before it is used as an index into KikanTukiTable; anything outside the
    // table gives an empty text.
    if (IsZeroDate(from) || slot < 0 || slot >= kSlotCount) return "";
    // The table holds month numbers within the fiscal year, counted from 1. For a year starting in
    // April 2024, the number 1 gives 2024-04 and 10 adds nine months, which carries over to
    // 2025-01.
    const std::chrono::year_month month =
        from.year() / from.month() +
        std::chrono::months(KikanTukiTable[static_cast<size_t>(slot)] - 1);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u", static_cast<int>(month.year()),
                  static_cast<unsigned>(month.month()));
    return text;
}

std::vector<EquityAssignmentEntry> Entries(const std::vector<THojinZeiWariateItem>& items) {
    std::vector<EquityAssignmentEntry> entries;
    entries.reserve(items.size());
    for (const THojinZeiWariateItem& item : items) {
        entries.push_back({item.Key, item.SourceName, item.AssignedName});
    }
    return entries;
}

QJsonArray EntriesJson(const std::vector<EquityAssignmentEntry>& entries) {
    QJsonArray array;
    for (const EquityAssignmentEntry& e : entries) {
        array.append(QJsonObject{
            {"key", Q(e.Key)}, {"source", Q(e.SourceName)}, {"assigned", Q(e.AssignedName)}});
    }
    return array;
}

std::vector<EquityAssignmentEntry> EntriesFrom(const QJsonArray& array) {
    std::vector<EquityAssignmentEntry> entries;
    for (const QJsonValue value : array) {
        const QJsonObject e = value.toObject();
        entries.push_back({S(e["key"]), S(e["source"]), S(e["assigned"])});
    }
    return entries;
}

// ConditionsFrom reads the same key names, so the two change together. What is written must come
// back unchanged, because UpToDate compares the conditions read from disk with freshly gathered
// ones; a field left out on one side could make them differ on each run.
QJsonObject ConditionsJson(const ManifestConditions& c) {
    return {
        {"data", QJsonObject{{"folder", Q(c.DataDir)},
                             {"catalogueRec", c.CatalogueRec},
                             {"company", Q(c.Company)}}},
        {"fiscalYear", QJsonObject{{"from", Q(c.FiscalYearFrom)}, {"to", Q(c.FiscalYearTo)}}},
        {"period", QJsonObject{{"startSlot", c.StartSlot},
                               {"endSlot", c.EndSlot},
                               {"lastSlot", c.LastSlot},
                               {"firstMonth", Q(c.FirstMonth)},
                               {"lastMonth", Q(c.LastMonth)}}},
        {"taxMode", Q(c.TaxMode)},
        {"equity", QJsonObject{{"makeFlag", c.EquityMakeFlag},
                               {"accounts", EntriesJson(c.EquityAccounts)},
                               {"reasons", EntriesJson(c.EquityReasons)}}},
    };
}

// Missing numbers become 0 and missing objects act as empty ones, so gaps show up as differing
// conditions and not as an error.
ManifestConditions ConditionsFrom(const QJsonObject& o) {
    ManifestConditions c;
    const QJsonObject data = o["data"].toObject();
    c.DataDir = S(data["folder"]);
    c.CatalogueRec = data["catalogueRec"].toInt();
    c.Company = S(data["company"]);
    const QJsonObject year = o["fiscalYear"].toObject();
    c.FiscalYearFrom = S(year["from"]);
    c.FiscalYearTo = S(year["to"]);
    const QJsonObject period = o["period"].toObject();
    c.StartSlot = period["startSlot"].toInt();
    c.EndSlot = period["endSlot"].toInt();
    c.LastSlot = period["lastSlot"].toInt();
    c.FirstMonth = S(period["firstMonth"]);
    c.LastMonth = S(period["lastMonth"]);
    c.TaxMode = S(o["taxMode"]);
    const QJsonObject equity = o["equity"].toObject();
    c.EquityMakeFlag = equity["makeFlag"].toInt();
    c.EquityAccounts = EntriesFrom(equity["accounts"].toArray());
    c.EquityReasons = EntriesFrom(equity["reasons"].toArray());
    return c;
}

// Amounts as exact decimal texts.
QJsonObject CheckJson(const StatementCheck& c) {
    // The difference and the agreement are derived from the two amounts and are written for
    // whoever reads the JSON; CheckFrom ignores them.
    return {{"what", Q(c.What)},
            {"left", QJsonObject{{"name", Q(c.LeftName)}, {"amount", Q(c.Left.ToString())}}},
            {"right", QJsonObject{{"name", Q(c.RightName)}, {"amount", Q(c.Right.ToString())}}},
            {"difference", Q(c.Difference().ToString())},
            {"agrees", c.Agrees()}};
}

StatementCheck CheckFrom(const QJsonObject& o) {
    const QJsonObject left = o["left"].toObject();
    const QJsonObject right = o["right"].toObject();
    // An amount that cannot be parsed becomes a default Currency and does not make the whole
    // manifest unreadable.
    return {S(o["what"]), S(left["name"]), Currency::Parse(S(left["amount"])).value_or(Currency()),
            S(right["name"]), Currency::Parse(S(right["amount"])).value_or(Currency())};
}

QJsonObject SourceJson(const SourceFingerprint& source) {
    QJsonArray tables;
    for (const TableFingerprint& t : source.Tables) {
        tables.append(QJsonObject{{"table", Q(t.Table)},
                                  {"rows", static_cast<qint64>(t.Rows)},
                                  {"highestKey", static_cast<qint64>(t.HighestKey)},
                                  {"latestVersion", static_cast<qint64>(t.LatestVersion)}});
    }
    return {{"tables", tables},
            {"databaseFile", QJsonObject{{"size", static_cast<qint64>(source.DatabaseFileSize)},
                                         {"modified", Q(source.DatabaseFileTime)}}}};
}

SourceFingerprint SourceFrom(const QJsonObject& o) {
    SourceFingerprint source;
    for (const QJsonValue value : o["tables"].toArray()) {
        const QJsonObject t = value.toObject();
        source.Tables.push_back({S(t["table"]), t["rows"].toInteger(), t["highestKey"].toInteger(),
                                 t["latestVersion"].toInteger()});
    }
    const QJsonObject file = o["databaseFile"].toObject();
    source.DatabaseFileSize = file["size"].toInteger(-1);
    source.DatabaseFileTime = S(file["modified"]);
    return source;
}

QJsonObject ManifestJson(const Manifest& m) {
    QJsonArray checks;
    for (const StatementCheck& c : m.Checks) checks.append(CheckJson(c));
    // The conditions form the top level of the manifest and the other parts are added beside them.
    // A new part must not reuse one of their keys (data, fiscalYear, period, taxMode, equity), or
    // it would replace it.
    QJsonObject o = ConditionsJson(m.Conditions);
    o["format"] = kManifestFormat;
    o["program"] = QJsonObject{{"version", Q(m.ProgramVersion)}};
    o["writtenAt"] = Q(m.WrittenAt);
    o["file"] = QJsonObject{{"name", Q(m.FileName)}, {"sha256", Q(m.FileSha256)}};
    o["checks"] = QJsonObject{{"allAgree", AllAgree(m.Checks)},
                              {"differencesAccepted", m.DifferencesAccepted},
                              {"items", checks}};
    o["source"] = SourceJson(m.Source);
    return o;
}

Manifest ManifestFrom(const QJsonObject& o) {
    Manifest m;
    m.ProgramVersion = S(o["program"].toObject()["version"]);
    m.WrittenAt = S(o["writtenAt"]);
    const QJsonObject file = o["file"].toObject();
    m.FileName = S(file["name"]);
    m.FileSha256 = S(file["sha256"]);
    m.Conditions = ConditionsFrom(o);
    const QJsonObject checks = o["checks"].toObject();
    m.DifferencesAccepted = checks["differencesAccepted"].toBool();
    for (const QJsonValue value : checks["items"].toArray()) {
        m.Checks.push_back(CheckFrom(value.toObject()));
    }
    m.Source = SourceFrom(o["source"].toObject());
    return m;
}

// Which tables differ, for the verification's answer.
std::string ChangedTables(const SourceFingerprint& then, const SourceFingerprint& now) {
    // A table counts as unchanged when an equal entry is found in the older list. If the journal
    // had 100 rows then and has 120 now, the answer is "changed: SIWAKE". A table found only in
    // the older list is not named, which leaves the general text.
    std::string names;
    for (const TableFingerprint& t : now.Tables) {
        const auto same = std::find(then.Tables.begin(), then.Tables.end(), t);
        if (same == then.Tables.end()) names += (names.empty() ? "" : ", ") + t.Table;
    }
    return names.empty() ? "the tables of the books differ" : "changed: " + names;
}

}  // namespace

// Compares the tables with their order and leaves out the database file's size and time, which can
// change when settings are written back although the books stay the same. Adding a table to
// kTables makes the manifests written before differ from the current books.
bool SameBooks(const SourceFingerprint& a, const SourceFingerprint& b) {
    return a.Tables == b.Tables;
}

std::string ProgramVersion() {
    return KERNA_PROGRAM_VERSION;
}

// The suffix follows the full file name: "a.xml" has its manifest in "a.xml.manifest.json".
std::string ManifestPath(const std::string& xmlPath) {
    return xmlPath + kManifestSuffix;
}

// An empty result means the file could not be read. It cannot be mistaken for a hash, since even
// an empty file has one of 64 hex digits.
std::string FileSha256(const std::string& path) {
    QFile file(Q(path));
    if (!file.open(QIODevice::ReadOnly)) return "";
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return "";
    return hash.result().toHex().toStdString();
}

std::optional<Manifest> ReadManifest(const std::string& xmlPath, std::string* error) {
    // The caller may pass no error text, as UpToDate does, so the reason is stored only when there
    // is a place for it.
    const auto fail = [error](const std::string& why) -> std::optional<Manifest> {
        if (error) *error = why;
        return std::nullopt;
    };
    QFile file(Q(ManifestPath(xmlPath)));
    if (!file.open(QIODevice::ReadOnly)) {
        return fail("cannot read " + ManifestPath(xmlPath) + ": " +
                    file.errorString().toStdString());
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        return fail(ManifestPath(xmlPath) +
                    " is no manifest: " + parseError.errorString().toStdString());
    }
    // A manifest without a format number reads as 0 and is refused here too, before any other
    // field is interpreted.
    if (document.object()["format"].toInt() != kManifestFormat) {
        return fail(ManifestPath(xmlPath) + " has an unknown format");
    }
    return ManifestFrom(document.object());
}

void WriteManifest(const std::string& xmlPath, const Manifest& manifest) {
    const QByteArray bytes = QJsonDocument(ManifestJson(manifest)).toJson(QJsonDocument::Indented);
    platform::WriteFileAtomically(ManifestPath(xmlPath),
                                  std::string_view(bytes.constData(), bytes.size()));
}

void RemoveManifest(const std::string& xmlPath) {
    std::error_code error;
    std::filesystem::remove(ManifestPath(xmlPath), error);
    if (error) {
        throw std::runtime_error(FileFailureText(FileAction::Remove, ManifestPath(xmlPath), error));
    }
}

// Reads through the connection of the opened data and reuses its journal counts when it has them,
// so a data must be open and CurrentDataDir must belong to it.
SourceFingerprint CurrentFingerprint() {
    SourceFingerprint fingerprint;
    db::TDM& dm = db::DM();
    fingerprint.Tables = ReadTables(dm.IBDatabaseDAT, dm.LastJournalCounts());
    AddFileFacts(Env().CurrentDataDir, fingerprint);
    return fingerprint;
}

// Uses a connection of its own, so it works for a folder that is not the opened data. The journal
// is counted afresh here, and connection or query errors pass to the caller.
SourceFingerprint FingerprintOfData(const std::string& dataDir) {
    const AppEnvironment& env = Env();
    db::Database database;
    database.SetDatabaseName(
        db::TDM::ConnectionString(env.ConnectionMode, env.ServerHost, dataDir, env.DataFile));
    database.AddParam("user_name=" + env.DbUser);
    database.AddParam("password=" + env.DbPassword);
    database.AddParam("lc_ctype=SJIS_0208");
    database.Connect();
    SourceFingerprint fingerprint;
    fingerprint.Tables = ReadTables(database, std::nullopt);
    database.Disconnect();
    AddFileFacts(dataDir, fingerprint);
    return fingerprint;
}

ManifestConditions CurrentConditions(const THojinZeiDataExport& exporter) {
    ManifestConditions c;
    c.DataDir = Env().CurrentDataDir;
    // Looks the folder up in the data list, so DataDir has to be set first.
    c.CatalogueRec = db::DM().FindDataListRec(c.DataDir).Rec;
    c.Company = exporter.KomonsakiName;
    c.FiscalYearFrom = DateText(exporter.FiscalYearFrom);
    c.FiscalYearTo = DateText(exporter.FiscalYearTo);
    c.StartSlot = exporter.StartPeriod;
    c.EndSlot = exporter.EndPeriod;
    c.LastSlot = exporter.LastPeriod;
    c.FirstMonth = SlotMonth(exporter.FiscalYearFrom, exporter.StartPeriod);
    c.LastMonth = SlotMonth(exporter.FiscalYearFrom, exporter.EndPeriod);
    // Any mode other than Exclusive is recorded as inclusive.
    c.TaxMode = exporter.TaxExclusive == TaxMode::Exclusive ? "exclusive" : "inclusive";
    // Without an equity statement the flag and both lists keep their defaults, so adding or
    // dropping the statement can change the conditions.
    if (const auto& equity = exporter.EquityStatement) {
        c.EquityMakeFlag = equity->MakeFlag;
        c.EquityAccounts = Entries(equity->Accounts);
        c.EquityReasons = Entries(equity->Reasons);
    }
    return c;
}

// Says nothing about the exported file itself; UpToDate checks its hash separately.
bool SameSourceAndConditions(const Manifest& manifest, const SourceFingerprint& source,
                             const ManifestConditions& conditions) {
    return SameBooks(manifest.Source, source) && manifest.Conditions == conditions;
}

bool UpToDate(const std::string& xmlPath, const THojinZeiDataExport& exporter) {
    const std::optional<Manifest> manifest = ReadManifest(xmlPath);
    // The tests run from cheap to costly, and the database is read only when the file still has
    // its recorded hash. The test for an empty hash is needed because FileSha256 returns an empty
    // text for an unreadable file, and two empty texts would count as a match. A missing manifest
    // gives false, so the export runs.
    return manifest && !manifest->FileSha256.empty() &&
           FileSha256(xmlPath) == manifest->FileSha256 &&
           SameSourceAndConditions(*manifest, CurrentFingerprint(), CurrentConditions(exporter));
}

// Checks the manifest, then the file, then the books, and returns at the first mismatch; a changed
// file is therefore reported without connecting to the database. Only the books are compared with
// the source, not the conditions.
VerifyResult VerifyWrittenFile(const std::string& xmlPath) {
    std::string error;
    const std::optional<Manifest> manifest = ReadManifest(xmlPath, &error);
    if (!manifest) return {VerifyOutcome::CannotVerify, error};
    const std::string hash = FileSha256(xmlPath);
    if (hash.empty()) return {VerifyOutcome::CannotVerify, "cannot read " + xmlPath};
    if (hash != manifest->FileSha256) {
        return {VerifyOutcome::FileChanged,
                "SHA-256 " + hash + ", manifest " + manifest->FileSha256};
    }
    SourceFingerprint now;
    try {
        // The folder comes from the manifest. If the data has moved or the server cannot be
        // reached, the exception becomes CannotVerify, which is kept apart from a change in the
        // books.
        now = FingerprintOfData(manifest->Conditions.DataDir);
    } catch (const std::exception& e) {
        return {VerifyOutcome::CannotVerify,
                "cannot read the data " + manifest->Conditions.DataDir + ": " + e.what()};
    }
    if (!SameBooks(manifest->Source, now)) {
        return {VerifyOutcome::SourceChanged, ChangedTables(manifest->Source, now)};
    }
    return {VerifyOutcome::Matches, ""};
}

std::string VerifyOutcomeText(VerifyOutcome outcome) {
    switch (outcome) {
        case VerifyOutcome::Matches:
            return "matches";
        case VerifyOutcome::FileChanged:
            return "file changed";
        case VerifyOutcome::SourceChanged:
            return "source changed";
        case VerifyOutcome::CannotVerify:
            break;
    }
    // Also answers for a value outside the enumeration.
    return "cannot verify";
}

Manifest MakeManifest(const std::string& xmlPath, const THojinZeiDataExport& exporter,
                      const SourceFingerprint& source, bool differencesAccepted) {
    Manifest m;
    m.ProgramVersion = ProgramVersion();
    m.WrittenAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    m.FileName = std::filesystem::path(xmlPath).filename().string();
    m.Conditions = CurrentConditions(exporter);
    m.Checks = exporter.Checks;
    m.DifferencesAccepted = differencesAccepted;
    m.Source = source;
    m.FileSha256 = FileSha256(xmlPath);
    if (m.FileSha256.empty()) throw std::runtime_error("cannot read " + xmlPath);
    return m;
}

}  // namespace kerna
