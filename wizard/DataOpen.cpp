/*
 * Connects to the data folder in Env().CurrentDataDir and decides whether that data may be used.
 * OpenSelectedData makes the connection, then has RefusalOf read settings, right and version
 * inside one transaction; a non-empty text from it leads to the release of the data. Both failure
 * paths end in AskToSelectAgain, whose answer becomes the result. HandOverDataSettings copies from
 * db::AccInfo(), so it belongs after a successful open.
 */
#include "wizard/DataOpen.h"

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "db/DataSettings.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"
#include "export/ComDataExp.h"
#include "selection/DataMarks.h"
#include "shell/Version.h"

namespace kerna {
namespace {

constexpr const char* kAskAgain = "データ選択画面を開き、別のデータを選択しますか？";
constexpr const char* kConnectFailed = "データの接続に失敗しました。\r";
constexpr const char* kNoRight = "このデータを扱う権限がありません。\r";

// Why the opened data cannot be used; empty when it can.
std::string RefusalOf(const std::string& requiredVersion) {
    db::TDM& dm = db::DM();
    if (!dm.fnGetAccInfo()) return std::string(kConnectFailed) + kAskAgain + "\r";
    if (!dm.fnGetExistsOpeDefSisetu()) return std::string(kNoRight) + kAskAgain + "\r";
    // Stored before the comparison, so Env().DataVersion also holds the version of a data that is
    // then refused as too old.
    Env().DataVersion = dm.fnGetDataBaseVer();
    if (!IsVersionAtLeast(Env().DataVersion, requiredVersion)) {
        return DataVersionMessage(requiredVersion);
    }
    return {};
}

DataOpenResult AskToSelectAgain(const std::string& text) {
    if (ShowMessage(MsgKind::Confirmation, text, MsgButtons::OkCancel) == MsgResult::Ok) {
        return DataOpenResult::SelectAgain;
    }
    // On Ok the folder stays set; only this branch empties it, and callers read an empty folder as
    // no data chosen.
    Env().CurrentDataDir.clear();
    return DataOpenResult::Stopped;
}

}  // namespace

std::string DataVersionMessage(const std::string& requiredVersion) {
    return "このプログラムで処理できるデータバージョンに達していません。\rデータバージョン:" +
           requiredVersion + "以降のデータを選択して下さい。\r\r" + kAskAgain + "\r";
}

DataOpenResult OpenSelectedData(const std::string& requiredVersion, bool& dataConnected) {
    AppEnvironment& env = Env();
    db::TDM& dm = db::DM();
    env.DataVersion.clear();
    EnsureDataMarks();
    dataConnected = dm.fnAccDatConnected(env.ServerHost, env.CurrentDataDir, true);
    if (!dataConnected) return AskToSelectAgain(std::string(kConnectFailed) + kAskAgain + "\r");
    // The lambda only gathers the refusal text; the release and the question wait until
    // InOneTransaction has returned.
    const std::string refusal =
        db::InOneTransaction(dm.IBTransactionDAT, [&] { return RefusalOf(requiredVersion); });
    if (refusal.empty()) return DataOpenResult::Opened;
    // A refused data is never left open.
    dm.AccDatRelease(env.CurrentDataDir, true, false);
    dataConnected = false;
    return AskToSelectAgain(refusal);
}

void HandOverDataSettings(TComDataExport& exporter) {
    const db::DataSettings& data = db::AccInfo();
    // DataCode takes the folder string from the environment, not a field of the settings.
    exporter.DataCode = Env().CurrentDataDir;
    exporter.KomonsakiName = data.SHOUGOU;
    exporter.FiscalTerm = data.NENDO;
    exporter.FiscalYearFrom = data.KISHU;
    exporter.FiscalYearTo = data.KIMATU;
    exporter.ClosingDay = data.SIME;
    exporter.StartPeriod = data.DataStartSlot;
    exporter.EndPeriod = data.DataLastSlot;
    // Both end fields start at the last slot; TForm1::BuildSummary may replace them with the
    // period chosen in the panel.
    exporter.LastPeriod = data.DataLastSlot;
    exporter.TaxExclusive = TaxModeOf(data.TAXDEFUH);
    exporter.CorporationKind = data.DATATYPE;
}

}  // namespace kerna
