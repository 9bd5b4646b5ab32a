// The list tools of the data selection: the refresh of the rows from their folders, the data
// details and the shared-data transfers of a stand-alone installation.

#include <filesystem>
#include <system_error>

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "db/ErrorBoundary.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "selection/Blanks.h"
#include "selection/DataListFilter.h"
#include "selection/DataSentaku.h"
#include "selection/DataState.h"
#include "selection/FolderCheck.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;

// Carries out what the user does to a grid row: clicking its lock, refreshing it from its folder,
// editing its details, and fetching or storing shared data. The methods check the grid index, work
// on the listed row or a copy of it, and write through ctl_ to the catalogue and through
// descriptor_ to the data's descriptor. RefreshBegin may rebuild the list, so indexes for
// RefreshRow must be taken after it, and ApplyDetails expects the details that ReadDetails filled.
// Env().DataDamaged is shared state that is cleared before a check.
constexpr size_t kDataListNameBytes = 40;
constexpr const char* kNoData = "このフォルダには財務データがありません。\r";
constexpr const char* kAlreadyNamed = "選択したフォルダには既にデータが登録されています。\r";
constexpr const char* kFetchQuestion = "共有データの取得を行います。よろしいですか？";
constexpr const char* kStoreQuestion = "共有データの保管を行います。よろしいですか？";
constexpr const char* kMemberBroken =
    "合算・分散データに破損したデータが存在するため、共有データの保管を中止します。\r"
    "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。\r"
    "ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。";
constexpr const char* kRefreshFailed = "データリストの更新に失敗しました。";

// Together with kGassanMember these are the kinds RefreshRow handles; a row with any other GASSAN
// is left alone.
bool IsParentKind(int gassan) {
    return gassan == 0 || gassan == 1 || gassan == 2;
}

bool Sound(const std::string& dataDir, bool silent) {
    Env().DataDamaged = false;
    return db::DM().VerifyData(Env().ServerHost, dataDir, false, silent);
}

// Closes the progress window however the transfer ends.
class ProgressShown {
  public:
    // Only a reference to progress is kept, so the caller's object must outlive this one. Show and
    // Close may each be unset and are tested before use.
    ProgressShown(const SharedProgress& progress, const char* caption, const char* info)
        : progress_(progress) {
        if (progress_.Show) progress_.Show(caption, info);
    }
    ~ProgressShown() {
        if (progress_.Close) progress_.Close();
    }
    // A copy would call Close a second time, so copying is ruled out.
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

  private:
    const SharedProgress& progress_;
};

// A transfer's own conditions are told as warnings; the list is built again either way.
template <typename Transfer>
int RunTransfer(const Transfer& transfer) {
    try {
        return transfer();
    } catch (const std::exception& e) {
        // The exception ends here and the answer is 0, the same as a transfer that did not
        // succeed. FetchShared relies on this to reach its follow-up step after a failure.
        ShowMessage(MsgKind::Warning, e.what());
        return 0;
    }
}

// The operator number of an operator key: the key without its group part.
int OperatorNumberOf(int64_t key) {
    // With GroupId 2 the group part is 20000, so key 20015 gives operator 15. The product is
    // formed in 64 bits so that a large group number cannot overflow.
    const int64_t group = static_cast<int64_t>(Env().GroupId) * 10000;
    return static_cast<int>(group > 0 ? key % group : key);
}

// The lock box: the folder and the operator whose lock it is.
void ShowLockHolder(const std::string& dataDir, const TDataInfomationRec& state) {
    ShowStateReport(
        {"ロックデータの状態",
         HolderLines(dataDir, std::to_string(OperatorNumberOf(state.OpCode)), state.Operator),
         "このデータは違うオペレータによりロックされているため解除は行えません。"});
}

}  // namespace

// The state is checked first, so a status outside the range gives WrongState whoever holds the
// lock. Otherwise holder 0 gives Lock, holder 15 gives Unlock to operator 15 and HeldByOther to
// operator 12.
LockClick DecideLockClick(int status, int dataLock, int operatorNumber) {
    if (status < kDataFree || status > kDataLocked) return LockClick::WrongState;
    if (dataLock == 0) return LockClick::Lock;
    return dataLock == operatorNumber ? LockClick::Unlock : LockClick::HeldByOther;
}

bool TDataSentaku::ClickLock(int gridRow) {
    if (!IsServer() || gridRow < 0 || gridRow >= RowCount()) return false;
    TDataListRec& row = MutableRow(gridRow);
    TDataInfomationRec state;
    descriptor_->ReadIniFile(Env().ServerHost, row.PASNAME, state);
    // The catalogue as it is now decides, not the row as the list was read: another operator
    // may have locked or unlocked the data since.
    const int holder = state.Status == kDataLocked ? OperatorNumberOf(state.OpCode) : 0;
    const int me = OperatorNumberOf(Env().OperatorKey);
    switch (DecideLockClick(state.Status, holder, me)) {
        case LockClick::Lock:
            row.DATALOCK = me;
            break;
        case LockClick::Unlock:
            row.DATALOCK = 0;
            break;
        case LockClick::HeldByOther:
            ShowLockHolder(row.PASNAME, state);
            // The listed row now shows the real holder, but the return skips the catalogue write,
            // which only a lock or unlock of one's own reaches. True is answered because the row
            // may have changed.
            row.DATALOCK = holder;
            return true;
        case LockClick::WrongState:
            ShowDataStateBox(row.PASNAME, state);
            return false;
    }
    ctl_.UpdateDataListRecord(row);
    return true;
}

void TDataSentaku::RefreshBegin() {
    if (!IsServer()) return;
    db::Guarded({"TDataSentakuBox.DataListRefresh", kRefreshFailed, true},
                [&] { ctl_.RenumberDataList(); });
    Rebuild();
}

void TDataSentaku::RefreshRow(int gridRow) {
    if (gridRow < 0 || gridRow >= RowCount()) return;
    const TDataListRec& row = Row(gridRow);
    // A broken row keeps its mark until the details clear it.
    if (row.DATA_STATUS == 1) return;
    if (!IsParentKind(row.GASSAN) && row.GASSAN != kGassanMember) return;
    if (Mode() == 0) {
        // The row is handed over by value, so the refresh changes the catalogue and its own copy,
        // not the row in the grid.
        RefreshStandAlone(row, IsMember(gridRow));
    } else {
        RefreshServer(row);
    }
}

void TDataSentaku::RefreshStandAlone(TDataListRec row, bool member) {
    const std::string& dataDir = row.WorkFolder;
    if (!UserDatabaseExists(0, dataDir)) {
        if (row.NETDRIVE == 1) {
            // The data of a shared row lives on the server; without a working copy it is
            // simply not fetched, never an empty area.
            if (row.KYOYULOCK == 1) {
                row.KYOYULOCK = 0;
                ctl_.UpdateDataListRecord(row);
            }
            return;
        }
        std::error_code ignored;
        fs::remove(DescriptorPath(dataDir), ignored);
        if (IsFreeArea(row)) return;
        if (member) {
            ctl_.DeleteDataListChildRecord(row);
            return;
        }
        TDataListRec emptied;
        ctl_.InitDataListRec(emptied, row.PASNAME);
        emptied.REC = row.REC;
        ctl_.UpdateDataListRecord(emptied);
        return;
    }
    TDataInfomationRec state;
    descriptor_->ReadIniFile({}, dataDir, state);
    db::TDM& dm = db::DM();
    Env().DataDamaged = false;
    TDataInfomationRec facts;
    bool read = false;
    if (dm.fnAccDatConnected({}, dataDir, false)) {
        read = descriptor_->GetDataInfoRec(facts);
        dm.AccDatRelease(dataDir, false, false);
    }
    if (!read) {
        if (Env().DataDamaged) {
            row.DATA_STATUS = 1;
            ctl_.UpdateDataListRecord(row);
        }
        return;
    }
    // The state and its holders stay as the descriptor has them; the facts are the database's.
    facts.Status = state.Status;
    facts.OpCode = state.OpCode;
    facts.Operator = state.Operator;
    facts.ShareStatus = state.ShareStatus;
    facts.ShareOpCode = state.ShareOpCode;
    facts.ShareOperator = state.ShareOperator;
    try {
        descriptor_->WriteIniFile(dataDir, {}, facts);
    } catch (const std::exception& e) {
        db::ShowError(kRefreshFailed, e.what());
        return;
    }
    ctl_.CopyInfoToDataListRec(facts, row);
    ctl_.UpdateDataListRecord(row);
}

// On a server the facts come from the descriptor alone, and the database is not opened. If the
// descriptor cannot be read, the row stays unchanged.
void TDataSentaku::RefreshServer(TDataListRec row) {
    if (UserDatabaseExists(Mode(), row.PASNAME)) {
        TDataInfomationRec state;
        if (!descriptor_->ReadIniFile(Env().ServerHost, row.PASNAME, state)) return;
        ctl_.CopyInfoToDataListRec(state, row);
        ctl_.UpdateDataListRecord(row);
        return;
    }
    if (IsFreeArea(row)) return;
    TDataListRec emptied;
    ctl_.InitDataListRec(emptied, row.PASNAME);
    emptied.REC = row.REC;
    // ROWNO is restored along with REC because a member is identified by both.
    emptied.ROWNO = row.ROWNO;
    ctl_.UpdateDataListRecord(emptied);
}

bool TDataSentaku::ReadDetails(int gridRow, TDataDetails& details) {
    if (gridRow < 0 || gridRow >= RowCount()) return false;
    TDataListRec& row = MutableRow(gridRow);
    details = {};
    details.Folder = row.WorkFolder;
    // A row without a user database has no facts to show, and the box's OK would write its
    // name into a database that is not there: it is refused with the missing-data notice.
    if (!UserDatabaseExists(Mode(), details.Folder)) {
        ShowMessage(MsgKind::Warning, kNoData);
        return false;
    }
    // The check is skipped for a free area and for a row already marked broken. A new mark goes
    // into the listed row, from where ApplyDetails takes it along when it writes the row.
    if (!IsFreeArea(row) && row.DATA_STATUS == 0 && !Sound(details.Folder, false)) {
        row.DATA_STATUS = 1;
    }
    // A broken data is not refused here; the details are still read so that its state can be shown
    // and cleared.
    details.Broken = row.DATA_STATUS != 0;
    const std::string server = Mode() == 0 ? std::string() : Env().ServerHost;
    if (!descriptor_->ReadIniFile(server, details.Folder, details.Info)) {
        ShowMessage(MsgKind::Warning, kNoData);
        return false;
    }
    return true;
}

void TDataSentaku::ApplyDetails(int gridRow, const TDataDetails& details,
                                const TDataDetailsChange& change) {
    if (gridRow < 0 || gridRow >= RowCount()) return;
    TDataListRec row = Row(gridRow);
    // The limit is counted in Shift-JIS bytes, so 40 bytes hold 20 two-byte characters. Trimming
    // comes after the cut, which also removes blanks left at the new end, and a name of blanks
    // only keeps the old one.
    const std::string name = TrimBlanks(CutToSjisBytes(change.DataListName, kDataListNameBytes));
    TDataInfomationRec info = details.Info;
    if (!name.empty()) info.DataListName = name;
    info.UpdateLock = change.UpdateLock ? 1 : 0;
    const bool changed = info.DataListName != details.Info.DataListName ||
                         info.UpdateLock != details.Info.UpdateLock;
    const std::string server = Mode() == 0 ? std::string() : Env().ServerHost;
    // The order of the conditions matters: nothing is written without a change, the data itself is
    // updated in either mode, and the descriptor follows only in a stand-alone installation after
    // that update succeeded.
    if (changed && descriptor_->UpdateDataInfomation(server, details.Folder, info) && Mode() == 0) {
        try {
            descriptor_->WriteIniFile(details.Folder, {}, info);
        } catch (const std::exception& e) {
            db::ShowError(kRefreshFailed, e.what());
        }
    }
    if (changed) {
        if (!name.empty()) row.ENTTEXT = row.DispName = name;
        row.UPDATE_LOCK = info.UpdateLock;
    }
    if (change.ClearState) {
        if (Mode() == 0) descriptor_->SetStatus(details.Folder, kDataFree);
        row.DATALOCK = 0;
        // Until this mark is 0 again, RefreshRow skips the row.
        row.DATA_STATUS = 0;
    }
    ctl_.UpdateDataListRecord(row);
    // The grid may be arranged differently after this, so gridRow need not point to the same data
    // any more.
    Rebuild();
}

bool TDataSentaku::ShareGetEnabled(int gridRow) const {
    if (Mode() != 0 || gridRow < 0 || gridRow >= RowCount()) return false;
    const TDataSentakuRec& row = DataOf(gridRow);
    // A free row takes an area of the server; a shared row not fetched is fetched.
    if (row.NETDRIVE != 1) return IsFreeArea(row);
    return !IsFreeArea(row) && row.KYOYULOCK == 0;
}

bool TDataSentaku::ShareStoreEnabled(int gridRow) const {
    if (Mode() != 0 || gridRow < 0 || gridRow >= RowCount()) return false;
    const TDataSentakuRec& row = DataOf(gridRow);
    // Fetching a shared row needs KYOYULOCK 0 and storing needs 1, so the two buttons are not
    // enabled together for the same row.
    return row.NETDRIVE == 1 && !IsFreeArea(row) && row.KYOYULOCK == 1 && row.DATA_STATUS == 0;
}

bool TDataSentaku::FetchShared(int gridRow, const SharedProgress& progress,
                               const SharedAreaChooser& choose) {
    if (gridRow < 0 || gridRow >= RowCount()) return false;
    TDataSentakuRec row = DataOf(gridRow);
    if (row.NETDRIVE != 1) {
        if (!IsFreeArea(row)) {
            ShowMessage(MsgKind::Warning, kAlreadyNamed);
            return false;
        }
        std::string area, name;
        // Without a chooser, or when it answers false, the method ends before the progress window
        // opens and nothing has changed.
        if (Mode() != 0 || !choose || !choose(area, name)) return false;
        ProgressShown shown(progress, "共有データ受信中", "共有データから受信中…");
        RunTransfer([&] {
            return AssignSharedArea(ctl_, *descriptor_, row, area, name, progress.KeepAlive);
        });
        // True even when the transfer failed, since it may have changed the catalogue before it
        // stopped.
        return true;
    }
    if (!ShareGetEnabled(gridRow)) return false;
    if (ShowMessage(MsgKind::Confirmation, kFetchQuestion, MsgButtons::OkCancel) != MsgResult::Ok) {
        return false;
    }
    int answer = 0;
    {
        // The inner block ends the window's lifetime, so it is closed before the descriptor is
        // touched below.
        ProgressShown shown(progress, "共有データ受信中", "共有データから受信中…");
        answer = RunTransfer(
            [&] { return FetchSharedRow(ctl_, *descriptor_, row, false, progress.KeepAlive); });
    }
    // Covers both an answer other than 1 and an exception turned into 0. The status can be set
    // only where a database is present in the working folder.
    if (answer != 1 && UserDatabaseExists(0, row.WorkFolder)) {
        descriptor_->SetShareStatus(row.WorkFolder, 1);
    }
    return true;
}

// The parent is verified with its own messages, the members silently, with one common message at
// the first broken one. A member without a database does not block the transfer.
bool TDataSentaku::StoreBlockedByBreakage(TDataSentakuRec& row) {
    if (!Sound(row.WorkFolder, false)) {
        row.DATA_STATUS = 1;
        return true;
    }
    for (const TDataListRec& member : row.Child) {
        if (member.DATA_STATUS != 0 ||
            (UserDatabaseExists(0, member.WorkFolder) && !Sound(member.WorkFolder, true))) {
            ShowMessage(MsgKind::Information, kMemberBroken);
            return true;
        }
    }
    return false;
}

bool TDataSentaku::StoreShared(int gridRow, const SharedProgress& progress) {
    if (!ShareStoreEnabled(gridRow)) return false;
    TDataSentakuRec row = DataOf(gridRow);
    // Checked before the question, so the user is not asked about a transfer that cannot run. True
    // is answered although nothing was sent; false is left for a disabled row or a declined
    // question.
    if (StoreBlockedByBreakage(row)) return true;
    if (ShowMessage(MsgKind::Confirmation, kStoreQuestion, MsgButtons::OkCancel) != MsgResult::Ok) {
        return false;
    }
    {
        ProgressShown shown(progress, "共有データ送信中", "共有データへ送信中…");
        // The answer is not needed, as RunTransfer has already shown an exception as a warning.
        RunTransfer(
            [&] { return StoreSharedRow(ctl_, *descriptor_, row, false, progress.KeepAlive); });
    }
    return true;
}

void TDataSentaku::SetShareAuto(bool on) {
    db::OpeInfo().KyoyuDataAuto = on;
}

}  // namespace kerna
