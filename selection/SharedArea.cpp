/*
 * Checks a folder on the shared server and ties it to a row of the data catalogue. CheckSharedArea
 * reads the folder's descriptor and answers with a name or a refusal. AssignSharedArea does not
 * repeat that check: it fills in the row, stores it, fetches the data and reads the row back. The
 * root functions keep the parent of the chosen folder in the operator's settings, so that the next
 * choice can start there.
 */
#include "selection/SharedArea.h"

#include <filesystem>

#include "common/AppEnvironment.h"
#include "db/TDM.h"
#include "platform/NetworkPath.h"
#include "selection/Blanks.h"
#include "selection/DataState.h"

namespace kerna {
namespace {

namespace fs = std::filesystem;

// The operator's SYSREG value that keeps the server root.
constexpr const char* kRootKey = "共有サーバールート";
constexpr const char* kTextType = "文字";
constexpr const char* kNotNetwork = "共有サーバー上のフォルダを指定して下さい。";
constexpr const char* kAreaInUse =
    "この領域は、現在データが作成されている可能性があるため選択できません。";
constexpr const char* kAreaUnreadable =
    "共有サーバーが起動していない、接続が切断されている または "
    "共有サーバー上のデータ領域が削除された可能性があります。\r"
    "共有サーバーが起動している場合は [更新]ボタンを押しデータリストの再作成を行って下さい。";

std::string WithoutTrailingSeparator(std::string folder) {
    // The size test keeps a lone "/" from being reduced to an empty path.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    return folder;
}

}  // namespace

bool CheckSharedArea(TDataInfomation& descriptor, const std::string& area, std::string& name,
                     std::string& refusal) {
    // Cleared before any test, so a refused area leaves the name empty; the selection box relies
    // on this to blank its label.
    name.clear();
    const std::string folder = WithoutTrailingSeparator(TrimBlanks(area));
    if (folder.empty() || !platform::IsNetworkPath(folder)) {
        refusal = kNotNetwork;
        return false;
    }
    // The caller's descriptor object is changed here and keeps mode 0 after the call.
    descriptor.Mode = 0;
    TDataInfomationRec info;
    std::error_code ec;
    // The order matters: the folder test comes before the read, and the status is looked at only
    // after the read succeeded. The error code overload makes an unreachable server a refusal
    // instead of an exception.
    if (!fs::is_directory(folder, ec) || !descriptor.ReadIniFile({}, folder, info) ||
        info.Status == kDataUnreadable) {
        refusal = kAreaUnreadable;
        return false;
    }
    // Being written (7), open somewhere (2) or fetched by an operator: another workstation
    // is making or holding the data.
    if (info.Status == kDataInUse || info.Status == kDataPasting || info.ShareStatus == 2) {
        refusal = kAreaInUse;
        return false;
    }
    name = !info.DataListName.empty() ? info.DataListName
           : !info.Shougou.empty()    ? info.Shougou
                                      : "空き領域";
    refusal.clear();
    return true;
}

std::string LastSharedRoot() {
    const db::SettingValue value =
        db::DM().funcGetSysReg(kRootKey, kTextType, Env().OperatorKey, "");
    // The setting is a variant; a value of another type counts as no root.
    const std::string* root = std::get_if<std::string>(&value);
    return root ? TrimBlanks(*root) : std::string();
}

void RememberSharedRoot(const std::string& area) {
    // The trailing separator must go first: the parent of "//srv/data/a/" would be "//srv/data/a"
    // itself, not "//srv/data".
    const std::string root =
        fs::path(WithoutTrailingSeparator(TrimBlanks(area))).parent_path().string();
    db::DM().funcPutSysReg(kRootKey, kTextType, Env().OperatorKey, root);
}

int AssignSharedArea(TDataSentakuListCtl& list, TDataInfomation& descriptor, TDataSentakuRec& row,
                     const std::string& area, const std::string& name,
                     const CopyProgress& progress) {
    const std::string server = WithoutTrailingSeparator(TrimBlanks(area));
    row.NETDRIVE = 1;
    row.PASNAME = server;
    row.ENTTEXT = name;
    row.KYOYULOCK = 0;
    row.WorkFolder = MakeWorkFolder(row);
    // Kept apart from the row, as the key for reading it back after the fetch.
    const std::string work = row.WorkFolder;
    // The row is stored as shared but not fetched before the transfer starts, and this function
    // does not undo that when the fetch fails.
    list.UpdateDataListRecord(row);
    const int answer = FetchSharedRow(list, descriptor, row, false, progress);
    // An answer of 0 means the fetch failed, so the server copy's share status goes back to 1,
    // free.
    if (answer == 0) SetServerShareStatus(descriptor, server, 1);
    TDataSentakuRec shown;
    // Reading into a separate record leaves the caller's row as filled in above if the read back
    // fails.
    if (GetSharedRow(list, work, shown)) row = shown;
    return answer;
}

}  // namespace kerna
