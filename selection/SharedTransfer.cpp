#include "selection/SharedTransfer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "platform/AtomicFile.h"
#include "selection/Blanks.h"
#include "selection/DataState.h"
#include "selection/DescriptorFile.h"
#include "selection/FolderCheck.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;

constexpr int kShareFree = 1;
// A server copy with this state turns further fetches away until a store, or the release after a
// failed fetch, sets it back to kShareFree.
constexpr int kShareFetched = 2;
constexpr const char* kStateTitle = "選択データの状態";
constexpr const char* kBrokenServer =
    "共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
    "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。";
constexpr const char* kServerGone =
    "共有サーバーが起動していない、接続が切断されている \rまたは "
    "共有サーバー上のデータ領域が削除された可能性があります。\r処理を中止します。";
constexpr const char* kServerUnreachable =
    "共有サーバーが起動していない、接続が切断されている または "
    "共有サーバー上のデータ領域が削除された可能性があります。";
constexpr const char* kAreaGone =
    "共有サーバー上のデータ領域が削除された可能性があります。\r"
    "現在の領域設定情報でデータ領域を作成します。";
constexpr const char* kInUse = "共有データは現在使用されています。";
constexpr const char* kCopyFailed = "共有データの複写に失敗しました。";
constexpr const char* kBackupNote =
    "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。";

bool IsDir(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Brings a catalogue path into one form, without surrounding blanks or closing slashes, so that
// names can be appended and the last part read.
std::string Folder(const std::string& path) {
    std::string folder = NativeCatalogPath(TrimBlanks(path));
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string LastName(const std::string& folder) {
    // Folder must come first: with a closing slash left on, filename() would be empty.
    return fs::path(Folder(folder)).filename().string();
}

// Waits, keeping the window alive.
void Pause(int milliseconds, const CopyProgress& progress) {
    // Sleeps in steps of 20 ms with a progress call after each: 300 gives 15 steps, and 50 is
    // rounded up to three, or 60 ms.
    for (int waited = 0; waited < milliseconds; waited += 20) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (progress) progress();
    }
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Compares the files themselves, so links and different spellings match. When the file system
    // cannot answer, the normalised path texts decide.
    const bool same = fs::equivalent(a, b, ec);
    return ec ? fs::path(a).lexically_normal() == fs::path(b).lexically_normal() : same;
}

// Whether an attachment holds the folder's user database: this process's own, or any that
// marked the data in use in its descriptor. Overwriting or reading a database under an
// attachment would copy or replace pages the engine still writes.
bool HeldOpen(const std::string& folder, TDataInfomationRec& state) {
    // This process's own attachment is tested first and needs no descriptor. In that case only
    // Status is filled in state.
    const db::Database& attached = db::DM().IBDatabaseDAT;
    if (attached.Connected() && SameFile(attached.DatabaseName(), UserDatabasePath(folder))) {
        state.Status = kDataInUse;
        return true;
    }
    std::error_code ec;
    // Without a descriptor there is no in-use mark to read, so the folder counts as not held.
    if (!fs::is_regular_file(DescriptorPath(folder), ec)) return false;
    ReadDescriptorFile(DescriptorPath(folder), state);
    return state.Status == kDataInUse;
}

// The descriptor file's bytes before a transfer, put back when the transfer fails.
class DescriptorSnapshot {
  public:
    // Must be built before the first status change of a transfer, because Restore writes back
    // exactly what was read here.
    explicit DescriptorSnapshot(const std::string& folder) : path_(DescriptorPath(folder)) {
        std::error_code ec;
        if (fs::is_regular_file(path_, ec)) {
            std::ifstream in(path_, std::ios::binary);
            bytes_.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    void Restore() const {
        std::error_code ec;
        // An empty optional means there was no descriptor, so one created since is removed. A
        // descriptor that existed but was empty is written back empty.
        if (bytes_) {
            platform::WriteFileAtomically(path_, *bytes_);
        } else {
            fs::remove(path_, ec);
        }
    }

  private:
    std::string path_;
    std::optional<std::string> bytes_;
};

// Whether an attachment holds either side; tells which unless silent.
bool EitherHeld(const std::string& from, const std::string& to, bool silent) {
    for (const std::string& folder : {from, to}) {
        // A fresh record for each folder, so nothing read from the first side shows up in the box
        // for the second.
        TDataInfomationRec state;
        if (HeldOpen(folder, state)) {
            if (!silent) ShowDataStateBox(folder, state);
            return true;
        }
    }
    return false;
}

// Copies the data files; tells why it failed unless silent.
bool CopyTold(const std::string& from, const std::string& to, bool silent,
              const CopyProgress& progress) {
    std::string error;
    if (CopyDataFiles(from, to, progress, error)) return true;
    if (!silent) {
        // A refused folder already has a complete text for the user; other failures give a
        // technical reason, shown under the general copy message.
        if (IsRootOrSystemFolder(from) || IsRootOrSystemFolder(to)) {
            ShowMessage(MsgKind::Error, error);
        } else {
            db::ShowError(kCopyFailed, error);
        }
    }
    return false;
}

// The subfolders of folder that hold a user database, sorted by name.
std::vector<std::string> MemberFolders(const std::string& folder) {
    std::vector<std::string> members;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec) && UserDatabaseExists(0, it->path().string())) {
            members.push_back(it->path().string());
        }
    }
    // The sorted order matters to RebuildMembers, which numbers the members as they come.
    std::sort(members.begin(), members.end());
    return members;
}

bool IsMerged(const TDataListRec& row) {
    return row.GASSAN == 1 || row.GASSAN == 2;
}

std::string WorkOf(const TDataListRec& row) {
    return row.WorkFolder.empty() ? MakeWorkFolder(row) : Folder(row.WorkFolder);
}

// The state box of a shared data that cannot be fetched.
void ShowShareStateBox(const std::string& server, const TDataInfomationRec& info,
                       const std::string& message) {
    const int64_t group = static_cast<int64_t>(Env().GroupId) * 10000;
    const int64_t code = group > 0 ? info.ShareOpCode % group : info.ShareOpCode;
    ShowStateReport(
        {kStateTitle,
         HolderLines(server, code > 0 ? std::to_string(code) : std::string(), info.ShareOperator),
         message});
}

// A name or company name the descriptor leaves empty.
std::string OrRowName(const std::string& value, const std::string& rowName) {
    if (!value.empty()) return value;
    return rowName.empty() ? "空き領域" : rowName;
}

// The row takes the server copy's facts (step before any copy).
void TakeServerFacts(TDataSentakuListCtl& list, TDataInfomationRec info, TDataSentakuRec& row) {
    // Both fallbacks read the row's old ENTTEXT, so they must run before it is overwritten below.
    // info is taken by value because it is changed here.
    info.DataListName = OrRowName(info.DataListName, row.ENTTEXT);
    info.Shougou = OrRowName(info.Shougou, row.ENTTEXT);
    row.ENTTEXT = info.DataListName;
    row.UPDATE_LOCK = info.UpdateLock;
    row.GASSAN = info.GassanKbn;
    list.CopyInfoToDataListRec(info, row);
    // The facts are written before any file has arrived, so the row must not count as fetched yet;
    // FetchSharedRow sets the lock after the copy.
    row.KYOYULOCK = 0;
    list.UpdateDataListRecord(row);
    // Copies just the TDataListRec part, so that ROWNO and GASSAN can be changed for the delete
    // without touching row.
    TDataListRec all = row;
    all.ROWNO = 0;
    all.GASSAN = kGassanMember;
    list.DeleteDataListChildRecord(all);
}

// Members of a merged data read from the server's subfolders; true when one is broken.
bool RebuildMembers(TDataSentakuListCtl& list, TDataInfomation& descriptor, TDataSentakuRec& row,
                    const std::string& server) {
    row.Child.clear();
    bool broken = false;
    int rowNo = 0;
    // A broken member does not stop the loop: the rest are still listed, so the catalogue and
    // Child show the complete set. Numbering starts at 1, in folder name order.
    for (const std::string& folder : MemberFolders(server)) {
        TDataInfomationRec info;
        descriptor.ReadIniFile({}, folder, info);
        broken = broken || info.Status == kDataBroken;
        TDataListRec member;
        member.REC = row.REC;
        member.ROWNO = ++rowNo;
        member.GROUPID = Env().GroupId;
        member.NETDRIVE = row.NETDRIVE;
        member.PASNAME = folder;
        member.GASSAN = kGassanMember;
        list.CopyInfoToDataListRec(info, member);
        member.UPDATE_LOCK = info.UpdateLock;
        member.KYOYULOCK = 0;
        member.WorkFolder = MakeWorkFolder(member);
        list.UpdateDataListChildRecord(member);
        row.Child.push_back(member);
    }
    row.ChildCnt = static_cast<int>(row.Child.size());
    return broken;
}

// The members' files after the parent's; false (members released again) when one fails.
bool FetchMembers(TDataSentakuListCtl& list, TDataInfomation& descriptor, TDataSentakuRec& row,
                  const std::string& work, const CopyProgress& progress) {
    std::string error;
    // Clears the member folders of an earlier fetch, so that a member since removed from the
    // server does not live on in the working copy. This relies on the parent's fetch having
    // succeeded already.
    for (const std::string& folder : MemberFolders(work)) DeleteDataFolder(folder, error);
    std::vector<std::string> fetched;
    for (TDataListRec& member : row.Child) {
        const std::string server = Folder(member.PASNAME);
        if (!UserDatabaseExists(0, server)) continue;
        const std::string memberWork = work + "/" + LastName(server);
        // Anything but 1 fails the whole set, a refusal included. The members fetched so far are
        // then set free on the server again, so that they do not stay marked as taken.
        if (FetchSharedFiles(descriptor, server, memberWork, true, progress) != 1) {
            for (const std::string& done : fetched) SetServerShareStatus(descriptor, done, 1);
            return false;
        }
        fetched.push_back(server);
        // The parent's lock is passed on, so the caller must have set it on row before calling.
        member.KYOYULOCK = row.KYOYULOCK;
        list.UpdateDataListChildRecord(member);
    }
    return true;
}

// Shows and closes the progress window of a wizard-side step.
class ProgressScope {
  public:
    ProgressScope(const SharedProgress& progress, const std::string& caption,
                  const std::string& info)
        : progress_(progress) {
        if (progress_.Show) progress_.Show(caption, info);
    }
    ~ProgressScope() { Close(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void Close() {
        if (open_ && progress_.Close) progress_.Close();
        open_ = false;
    }
    CopyProgress KeepAlive() const { return progress_.KeepAlive; }
    void Run(const std::function<void()>& transfer) const {
        if (progress_.Run) {
            progress_.Run(transfer);
        } else {
            transfer();
        }
    }

  private:
    const SharedProgress& progress_;
    bool open_ = true;
};

}  // namespace

bool SetServerShareStatus(TDataInfomation& descriptor, const std::string& server, int code) {
    descriptor.Mode = 0;
    TDataInfomationRec rec;
    // False covers three cases: the descriptor cannot be read, it already has this state, or the
    // write below throws. Callers here ignore the answer.
    if (!descriptor.ReadIniFile({}, server, rec) || rec.ShareStatus == code) return false;
    try {
        descriptor.SetShareStatus(server, code);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

int FetchSharedFiles(TDataInfomation& descriptor, const std::string& server,
                     const std::string& work, bool silent, const CopyProgress& progress) {
    if (TrimBlanks(server).empty() || TrimBlanks(work).empty()) return 0;
    descriptor.Mode = 0;
    std::error_code ec;
    fs::create_directories(work, ec);
    // Tests the folder itself rather than ec, so one that was already there passes.
    if (!IsDir(work)) {
        if (!silent) ShowMessage(MsgKind::Warning, "\"" + work + "\"の作成に失敗しました。");
        return 0;
    }
    TDataInfomationRec rec;
    const bool readable = descriptor.ReadIniFile({}, server, rec);
    if (readable && rec.Status == kDataBroken) {
        if (silent) return -1;
        throw ESharedTransferError(kBrokenServer);
    }
    // The data is already marked as fetched. Its files are still copied into the working folder
    // when neither side is held, but the answer stays -1 and no share state is changed here.
    if (readable && rec.ShareStatus == kShareFetched) {
        if (IsDir(server)) {
            if (!EitherHeld(server, work, silent)) CopyTold(server, work, silent, progress);
        } else if (!silent) {
            throw ESharedTransferError(kServerGone);
        }
        return -1;
    }
    if (!IsDir(server)) {
        if (!silent) throw ESharedTransferError(kServerGone);
        return 0;
    }
    // Must come before the status is set below, since that would overwrite the very in-use mark
    // this check reads.
    if (EitherHeld(server, work, silent)) return 0;
    // Taken while the descriptor still has its old status, so a failed copy can put that back
    // instead of leaving the data marked as pasting.
    const DescriptorSnapshot before(server);
    descriptor.SetStatus(server, kDataPasting);
    if (!CopyTold(server, work, silent, progress)) {
        // A failed fetch leaves the data stored, the server copy as it was.
        before.Restore();
        return 0;
    }
    Pause(300, progress);
    // The descriptor travels with the files and was copied while marked as pasting, so both sides
    // have to be set free. The server is marked as fetched last, once the working copy is
    // complete.
    descriptor.SetStatus(work, kDataFree);
    descriptor.SetStatus(server, kDataFree);
    descriptor.SetShareStatus(work, kShareFetched);
    SetServerShareStatus(descriptor, server, kShareFetched);
    return 1;
}

int StoreSharedFiles(TDataInfomation& descriptor, const std::string& server,
                     const std::string& work, bool silent, const CopyProgress& progress) {
    if (TrimBlanks(server).empty() || TrimBlanks(work).empty()) return 0;
    descriptor.Mode = 0;
    if (EitherHeld(work, server, silent)) return 0;
    const DescriptorSnapshot before(work);
    // The working copy's descriptor goes to the server with the files, so the server copy turns
    // free only together with its new files; until then it stays fetched.
    descriptor.SetShareStatus(work, kShareFree);
    // A missing server folder is only reported, not refused: the copy creates it.
    if (!IsDir(server) && !silent) ShowMessage(MsgKind::Warning, kAreaGone);
    if (!CopyTold(work, server, silent, progress)) {
        // Brings back the fetched state that was cleared above, so the working copy still counts
        // as taken and can be stored again.
        before.Restore();
        return 0;
    }
    descriptor.SetStatus(work, kDataFree);
    descriptor.SetStatus(server, kDataFree);
    // Normally the copied descriptor says free already and nothing is written; this catches the
    // case where it does not.
    SetServerShareStatus(descriptor, server, kShareFree);
    return 1;
}

bool GetSharedRow(TDataSentakuListCtl& list, const std::string& workFolder, TDataSentakuRec& row) {
    row = TDataSentakuRec{};
    TDataListRec found;
    found.PASNAME = workFolder;
    bool ok = list.GetDataListRecord(1, found) && found.REC > 0;
    if (!ok) {
        // A member's working folder lies inside its parent's.
        found = TDataListRec{};
        // Goes up one level: for "/work/5/01" the row of "/work/5" is looked up, so a member's
        // folder leads to the row of its parent data.
        found.PASNAME = fs::path(Folder(workFolder)).parent_path().string();
        ok = list.GetDataListRecord(1, found) && found.REC > 0;
    }
    if (!ok) return false;
    // Assigns just the base part; Child stays empty until the child records are read below.
    static_cast<TDataListRec&>(row) = found;
    row.GASSAN = 0;
    if (!list.GetDataListRecord(0, row)) {
        row = TDataSentakuRec{};
        return false;
    }
    list.GetDataListChildRecord(row);
    return true;
}

int FetchSharedRow(TDataSentakuListCtl& list, TDataInfomation& descriptor, TDataSentakuRec& row,
                   bool silent, const CopyProgress& progress) {
    descriptor.Mode = 0;
    const std::string server = Folder(row.PASNAME);
    const std::string work = WorkOf(row);
    TDataInfomationRec info;
    bool readable = descriptor.ReadIniFile({}, server, info);
    if (!readable && (row.ENTTEXT == "空き領域" || row.ENTTEXT == "新しい領域")) {
        TDataInfomation::ClearDataInfoRec(info);
        readable = true;
    }
    if (!readable) {
        if (!silent) {
            ShowStateReport(
                {kStateTitle, {"【共有データパス】", "　" + server}, kServerUnreachable});
        }
        return 0;
    }
    TakeServerFacts(list, info, row);
    const bool memberBroken = IsMerged(row) && RebuildMembers(list, descriptor, row, server);
    if (info.Status == kDataBroken || memberBroken) {
        ShowShareStateBox(server, info, kBrokenServer);
        return -1;
    }
    int answer = FetchSharedFiles(descriptor, server, work, silent, progress);
    if (answer == -1) {
        ShowShareStateBox(server, info, info.Status == kDataBroken ? kBrokenServer : kInUse);
    }
    row.KYOYULOCK = answer == 1 ? 1 : 0;
    list.UpdateDataListRecord(row);
    if (answer == 1 && IsMerged(row) && !FetchMembers(list, descriptor, row, work, progress)) {
        answer = 0;
        row.KYOYULOCK = 0;
        list.UpdateDataListRecord(row);
    }
    if (answer == 0) SetServerShareStatus(descriptor, server, kShareFree);
    return answer;
}

int StoreSharedRow(TDataSentakuListCtl& list, TDataInfomation& descriptor, TDataSentakuRec& row,
                   bool silent, const CopyProgress& progress) {
    descriptor.Mode = 0;
    const std::string server = Folder(row.PASNAME);
    const std::string work = WorkOf(row);
    // Members first: the data turns free on the server only when all of it is there.
    std::vector<std::string> stored;
    if (IsMerged(row)) {
        for (const std::string& memberWork : MemberFolders(work)) {
            const std::string name = LastName(memberWork);
            std::string shared = server;
            shared.append("/").append(name);
            if (StoreSharedFiles(descriptor, shared, memberWork, true, progress) != 1) {
                return 0;
            }
            stored.push_back(name);
        }
    }
    if (StoreSharedFiles(descriptor, server, work, silent, progress) != 1) return 0;
    row.KYOYULOCK = 0;
    list.UpdateDataListRecord(row);
    for (TDataListRec& member : row.Child) {
        member.KYOYULOCK = 0;
        list.UpdateDataListChildRecord(member);
    }
    std::string error;
    for (const std::string& old : MemberFolders(server)) {
        if (std::find(stored.begin(), stored.end(), LastName(old)) != stored.end()) continue;
        DeleteDataFolder(old, error);
        Pause(500, progress);
    }
    return 1;
}

int FetchSharedData(bool automatic, TDataSentakuListCtl& list, TDataInfomation& descriptor,
                    const SharedProgress& progress, std::string* previousDataDir) {
    const AppEnvironment& env = Env();
    if (env.ConnectionMode != 0) return 1;
    std::string sharePath;
    int kyoyuLock = 0;
    int netDrive = 0;
    if (!list.ConvLocalPathToSharePath(env.CurrentDataDir, sharePath, kyoyuLock, netDrive)) {
        ShowMessage(MsgKind::Warning,
                    "共有データパスの変換に失敗しました。データ選択画面を開きます。");
        return 0;
    }
    if (netDrive != 1 || kyoyuLock == 1) return 1;
    if (!automatic) {
        ShowMessage(MsgKind::Warning,
                    "このデータは共有取得が行われていません。データ選択画面を開きます。");
        return 0;
    }
    int answer = 0;
    {
        ProgressScope scope(progress, "共有データ受信中", "共有データから受信中…");
        try {
            scope.Run([&] {
                TDataSentakuRec row;
                GetSharedRow(list, env.CurrentDataDir, row);
                answer = FetchSharedRow(list, descriptor, row, true, scope.KeepAlive());
            });
        } catch (const std::exception& e) {
            scope.Close();
            ShowMessage(MsgKind::Warning, e.what());
            return 0;
        }
    }
    if (answer == 1 && UserDatabaseExists(0, env.CurrentDataDir)) return 1;
    if (previousDataDir) *previousDataDir = env.CurrentDataDir;
    ShowMessage(MsgKind::Information,
                std::string(kServerUnreachable) + "\r共有データパス: " + sharePath);
    return 0;
}

int StoreSharedData(TDataSentakuListCtl& list, TDataInfomation& descriptor,
                    const SharedProgress& progress) {
    const AppEnvironment& env = Env();
    if (env.ConnectionMode != 0 || env.CurrentDataDir.empty()) return 1;
    if (env.DataDamaged) return 0;
    if (!db::OpeInfo().KyoyuDataAuto) return 1;
    std::string sharePath;
    int kyoyuLock = 0;
    int netDrive = 0;
    if (!list.ConvLocalPathToSharePath(env.CurrentDataDir, sharePath, kyoyuLock, netDrive)) {
        ShowMessage(MsgKind::Warning,
                    "共有データパスの変換に失敗しました。共有データの自動保管は行えませんでした。");
        return 0;
    }
    if (netDrive != 1 || kyoyuLock != 1) return 1;
    ProgressScope scope(progress, "共有データ送信中", "共有データへ送信中…");
    try {
        bool sound = true;
        int answer = 0;
        scope.Run([&] {
            TDataSentakuRec row;
            GetSharedRow(list, env.CurrentDataDir, row);
            db::TDM& dm = db::DM();
            sound = dm.VerifyData({}, WorkOf(row), false, true);
            for (const TDataListRec& member : row.Child) {
                sound = dm.VerifyData({}, WorkOf(member), false, true) && sound;
            }
            if (sound) answer = StoreSharedRow(list, descriptor, row, true, scope.KeepAlive());
        });
        if (!sound) {
            scope.Close();
            ShowMessage(MsgKind::Information,
                        std::string("合算・分散データに破損したデータが存在するため、"
                                    "共有データの自動保管を中止します。\r") +
                            kBackupNote);
            return 0;
        }
        return answer;
    } catch (const std::exception& e) {
        scope.Close();
        ShowMessage(MsgKind::Warning, e.what());
        return 0;
    }
}

}  // namespace kerna
