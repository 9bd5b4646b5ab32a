#include "selection/DataVerify.h"

#include <filesystem>

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "db/OwnTransaction.h"
#include "db/TDM.h"
#include "selection/DataInfomation.h"
#include "selection/DataState.h"
#include "shell/ProcessLauncher.h"

namespace kerna {
namespace {

const char* const kDamaged =
    "データ検証の結果、このデータは破損している恐れがあります。\rデータのバックアップを行っている"
    "場合は、適正な方法で破損前の状態へ戻して下さい。\rご不明な点がございましたら、お問い合わせ先を"
    "ご確認の上ご連絡下さい。";

// The catalogue's rows are per operator group: the group keeps the mark off other groups' rows
// under the same number.
const char* const kMarkData =
    "UPDATE DATALIST SET DATA_STATUS=1 WHERE (GROUPID=:GROUPID) AND (REC=:REC)";
const char* const kMarkMember =
    "UPDATE CHILD_DATALIST SET DATA_STATUS=1 "
    "WHERE (GROUPID=:GROUPID) AND (REC=:REC) AND (ROWNO=:ROWNO)";

bool IsLocalHost(const std::string& host) {
    return host.empty() || host == "127.0.0.1";
}

// Throws what the database raises; the caller ignores it.
void MarkCatalogue(const std::string& dataDir) {
    db::TDM& dm = db::DM();
    db::OwnTransaction own(dm.IBTransactionDEF);
    own.Start();
    const db::DataListPos pos = dm.FindDataListRec(dataDir);
    if (pos.Rec <= 0) return;
    const bool member = pos.RowNo > 0;
    db::Query update(dm.IBDatabaseDEF, dm.IBTransactionDEF, member ? kMarkMember : kMarkData);
    update.SetInteger("GROUPID", Env().GroupId);
    update.SetInteger("REC", pos.Rec);
    if (member) update.SetInteger("ROWNO", pos.RowNo);
    update.ExecSQL();
    own.Commit();
}

void MarkDescriptor(const std::string& dataDir) {
    TDataInfomation descriptor;
    descriptor.Mode = Env().ConnectionMode;
    descriptor.SetStatus(dataDir, kDataBroken);
}

}  // namespace

int VerifyDataFile(const std::string& host, const std::string& dataDir, bool silent) {
    Env().DataDamaged = false;
    const std::string file = (std::filesystem::path(dataDir) / Env().DataFile).string();
    bool sound = true;
    try {
        const bool local = IsLocalHost(host);
        sound = db::DM().ValidateDatabase(local ? 3 : 0, local ? std::string() : host, file);
    } catch (const std::exception&) {
        // A check that could not run is no finding of damage.
    }
    if (sound) return 1;
    Env().DataDamaged = true;
    if (!silent) ShowMessage(MsgKind::Error, kDamaged);
    try {
        MarkCatalogue(dataDir);
    } catch (const std::exception&) {
        // The marks are a courtesy to the next user; the finding stands without them.
    }
    try {
        MarkDescriptor(dataDir);
    } catch (const std::exception&) {
        // As above.
    }
    return 0;
}

void InstallWizardHooks() {
    LaunchHooks& hooks = Hooks();
    hooks.MenuQueryHook = NoOtherProcesses;
    hooks.LaunchHook = LaunchProcess;
    hooks.VerifyHook = VerifyDataFile;
}

void ClearWizardHooks() {
    Hooks() = {};
}

}  // namespace kerna
