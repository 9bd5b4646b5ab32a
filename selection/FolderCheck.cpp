#include "selection/FolderCheck.h"

#include <stdexcept>

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "db/TDM.h"
#include "selection/Blanks.h"
#include "selection/DataState.h"

namespace kerna {
namespace {

constexpr const char* kNoData = "このフォルダには財務データがありません。\r";

// The operator number of a holder: the key without its group part.
int64_t OperatorNumber(int64_t opCode) {
    // With group 3 the divisor is 30000, so key 30012 gives 12. Widening before the multiplication
    // avoids int overflow, and a group of 0 or less returns the key whole, which also avoids
    // dividing by zero.
    const int64_t group = static_cast<int64_t>(Env().GroupId) * 10000;
    return group > 0 ? opCode % group : opCode;
}

// Records whether the verification call-back finds the data broken while the check runs.
class BrokenWatch {
  public:
    // Swaps in a call-back that forwards to the saved one and remembers a failed result; one later
    // success does not clear it. Without a call-back installed there is nothing to wrap.
    BrokenWatch() : dm_(db::DM()), saved_(dm_.VerifyCallback) {
        if (!saved_) return;
        dm_.VerifyCallback = [this](const std::string& host, const std::string& dir, bool silent) {
            const bool sound = saved_(host, dir, silent);
            if (!sound) broken_ = true;
            return sound;
        };
    }
    // Restores the call-back on every way out, exceptions included. The replacement captures this
    // object, so it must not outlive it; copying is disabled for the same reason.
    ~BrokenWatch() { dm_.VerifyCallback = saved_; }
    BrokenWatch(const BrokenWatch&) = delete;
    BrokenWatch& operator=(const BrokenWatch&) = delete;
    bool Broken() const { return broken_; }

  private:
    db::TDM& dm_;
    decltype(db::TDM::VerifyCallback) saved_;
    bool broken_ = false;
};

}  // namespace

std::string StateRefusalText(int status) {
    return "このデータは" + DataStateName(status) + "のため処理が行えません。";
}

std::vector<std::string> HolderLines(const std::string& dataDir, const std::string& operatorCode,
                                     const std::string& operatorName) {
    return {"【データフォルダ】", "　" + dataDir,     "", "【オペレータ】", "　" + operatorCode, "",
            "【オペレータ名】",   "　" + operatorName};
}

void ShowDataStateBox(const std::string& dataDir, const TDataInfomationRec& rec) {
    StateReport report{
        "選択データの状態",
        HolderLines(dataDir, std::to_string(OperatorNumber(rec.OpCode)), rec.Operator),
        StateRefusalText(rec.Status)};
    if (rec.Status == kDataInUse) {
        report.Message +=
            "\r前回、異常終了した場合は情報ボタンを押してデータの状態をクリアして下さい。";
    }
    ShowStateReport(report);
}

FolderCheck CheckDataState(TDataInfomation& descriptor, const std::string& dataDir,
                           bool inUseAllowed) {
    FolderCheck check;
    if (!UserDatabaseExists(descriptor.Mode, dataDir)) {
        ShowMessage(MsgKind::Warning, kNoData);
        check.Told = true;
        return check;
    }
    TDataInfomationRec& rec = descriptor.Rec;
    descriptor.ReadIniFile(Env().ServerHost, dataDir, rec);
    check.State = rec.Status;
    const bool allowed = rec.Status == kDataFree || (inUseAllowed && rec.Status == kDataInUse);
    if (allowed || rec.Status == kDataUnreadable || rec.Status == kDataBroken) return check;
    ShowDataStateBox(dataDir, rec);
    check.Told = true;
    return check;
}

FolderCheck CheckDataFolder(TDataInfomation& descriptor, const std::string& dataDir,
                            int processType) {
    FolderCheck check;
    const std::string trimmed = TrimBlanks(dataDir);
    if (trimmed.empty()) {
        if (processType != 3) {
            throw std::runtime_error("データフォルダパスが不正です。\r処理を中止します。");
        }
        check.Result = kFolderEmptyPath;
        return check;
    }
    const int mode = descriptor.Mode;
    if (mode != 0 && mode != 1 && mode != 2) {
        ShowMessage(MsgKind::Error, "製品タイプ不整合のためデータを起動できませんでした。\r");
        check.Told = true;
        return check;
    }
    BrokenWatch watch;
    check = CheckDataState(descriptor, trimmed, mode != 0);
    const bool allowed = check.State == kDataFree || (mode != 0 && check.State == kDataInUse);
    if (!allowed) {
        check.Result = watch.Broken() ? kFolderBroken : kFolderRefused;
        if (check.Result == kFolderBroken) check.State = kDataBroken;
        return check;
    }
    if (mode == 0) {
        check.Result = UserDatabaseExists(mode, trimmed) ? kFolderHasData : kFolderNoData;
    } else if (UserDatabaseExists(mode, trimmed)) {
        check.Result = kFolderHasData;
    } else {
        ShowMessage(MsgKind::Warning, kNoData);
        check.Told = true;
        check.Result = kFolderRefused;
    }
    return check;
}

FolderCheck CheckDataFolderVerifying(TDataInfomation& descriptor, const std::string& dataDir,
                                     int processType) {
    try {
        return CheckDataFolder(descriptor, dataDir, processType);
    } catch (const std::exception&) {
        FolderCheck check;
        const bool sound = db::DM().VerifyData(Env().ServerHost, dataDir, false, false);
        check.Result = sound ? kFolderRefused : kFolderBroken;
        check.State = sound ? kDataUnreadable : kDataBroken;
        return check;
    }
}

}  // namespace kerna
