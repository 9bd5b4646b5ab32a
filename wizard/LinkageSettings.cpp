#include "wizard/LinkageSettings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/FileFailure.h"
#include "common/MessageService.h"
#include "common/Sjis.h"
#include "db/AccReg.h"
#include "db/ErrorBoundary.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"
#include "platform/AtomicFile.h"
#include "taxdata/KabunusiSihonHendou.h"

namespace kerna {
namespace {

// Group and key address the stored item; with other values, settings saved earlier would no longer
// be found.
constexpr const char* kGroup = "ケルナ連動";
constexpr const char* kKey = "設定情報";
constexpr const char* kMemo = "メモ";

bool UsesLinkageSettings(const std::string& targetKind) {
    return targetKind == "HJ" || targetKind == "RC";
}

// The text of the older place; the last row wins. Reading it never stops the wizard.
std::string ReadLegacyText() {
    db::TDM& dm = db::DM();
    db::OwnTransaction own(dm.IBTransactionDAT);
    std::string text;
    try {
        own.Start(db::AccessMode::ReadOnly);
        db::Query query(dm.IBDatabaseDAT, dm.IBTransactionDAT);
        query.SetSQL("SELECT XSTR7 FROM SISETUMST WHERE SCODE=' '");
        query.Open();
        while (query.Next()) {
            text = query.IsNull("XSTR7") ? std::string() : Cp932ToUtf8(query.AsBlob("XSTR7"));
        }
        query.Close();
    } catch (const std::exception&) {
        // What was read so far is used; the older place is optional.
    }
    own.CommitQuietly();
    return text;
}

void ClearLegacyText() {
    db::TDM& dm = db::DM();
    db::OwnTransaction own(dm.IBTransactionDAT);
    try {
        own.Start();
        db::Query query(dm.IBDatabaseDAT, dm.IBTransactionDAT);
        query.SetSQL("UPDATE SISETUMST SET XSTR7='' WHERE SCODE=' '");
        query.ExecSQL();
        own.Commit();
    } catch (const std::exception&) {
        // Clearing the older place is optional; it stays as it was.
    }
}

void MoveLegacySettings() {
    const std::string legacy = ReadLegacyText();
    // Text without the equity section is not moved. Once the older place has been cleared, this
    // test also makes later calls do nothing.
    if (legacy.find(kEquitySettingsSection) == std::string::npos) return;
    // Stored before the older place is cleared: if this write throws, the older text is still
    // there.
    db::WriteAccRegBlob(kGroup, kKey, kMemo, legacy);
    ClearLegacyText();
}

// Returns an empty string when the file cannot be opened; binary mode keeps the line ends as they
// are.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Only the store's own errors are told here; any other goes to the caller.
db::Failure StoreFailure(const char* location) {
    return {location, "連動設定情報の読み書きに失敗しました。", false,
            db::PassOn::AllButDatabaseErrors};
}

}  // namespace

void LoadLinkageSettings(const std::string& targetKind) {
    if (!UsesLinkageSettings(targetKind)) return;
    std::string text;
    db::Guarded(StoreFailure("LoadLinkageSettings"), [&] {
        MoveLegacySettings();
        db::ReadAccRegBlob(kGroup, kKey, text);
    });
    const std::string path = KrRendoIniPath();
    try {
        platform::UpdateFileAtomically(path, Utf8ToCp932(text));
    } catch (const std::filesystem::filesystem_error& e) {
        // Told, and the data stays chosen: Finish writes the file again before it needs it.
        ShowMessage(MsgKind::Warning,
                    FailureText("連動設定ファイル(" + path + ")を保存できませんでした。", path, e));
    }
}

void SaveLinkageSettings(const std::string& targetKind) {
    if (!UsesLinkageSettings(targetKind)) return;
    const std::string text = Cp932ToUtf8(ReadWholeFile(KrRendoIniPath()));
    db::Guarded(StoreFailure("SaveLinkageSettings"),
                [&] { db::WriteAccRegBlob(kGroup, kKey, kMemo, text); });
}

}  // namespace kerna
