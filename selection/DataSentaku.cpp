#include "selection/DataSentaku.h"

#include <cstdio>

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "common/TextCase.h"
#include "db/ErrorBoundary.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "selection/DataListFilter.h"
#include "selection/FolderCheck.h"

namespace kerna {
namespace {

constexpr const char* kHeaders[kColumnCount] = {"No",         "コード",   "データ名  ",
                                                "会計年度",   "会計期間", "データフォルダ",
                                                "バージョン", "鍵",       "共有"};
constexpr const char* kPreviousDeleted = "前回、選択したデータは削除されています。\r";
constexpr const char* kLastDataFailed = "システム情報の保存に失敗しました。";

// The folder as the grid shows it: the data root replaced by "~", ignoring case.
std::string ShortFolder(const std::string& path) {
    // The root is searched for anywhere in the path: with root "/data", "/Data/A" shows as "~/A".
    // The position found in the upper-case copy is used on the original, so UpperAscii must keep
    // the length.
    const std::string& root = Env().DataRoot;
    if (root.empty()) return path;
    const size_t at = UpperAscii(path).find(UpperAscii(root));
    if (at == std::string::npos) return path;
    return path.substr(0, at) + "~" + path.substr(at + root.size());
}

bool IsParentKind(int gassan) {
    return gassan == 0 || gassan == 1 || gassan == 2;
}

// The operator's last data and the shared-data switch (bit 1 of RESERVE4) in the system
// settings.
void StoreLastData(const std::string& dataDir) {
    db::TDM& dm = db::DM();
    db::OperatorSettings& settings = db::OpeInfo();
    const int reserve4 = (settings.Reserve4 & ~1) | (settings.KyoyuDataAuto ? 1 : 0);
    const bool stored = db::GuardedIn(
        dm.IBTransactionDEF, {"TDataSentakuBox.SaveSysDef", kLastDataFailed, true}, [&] {
            db::Query update(
                dm.IBDatabaseDEF, dm.IBTransactionDEF,
                "UPDATE SYSDEF SET DATADIR=:DATADIR,RESERVE4=:RESERVE4 WHERE OPCODE=:OPCODE");
            update.SetString("DATADIR", dataDir);
            update.SetInteger("RESERVE4", reserve4);
            update.SetInt64("OPCODE", Env().OperatorKey);
            update.ExecSQL();
        });
    if (!stored) return;
    settings.DATADIR = dataDir;
    settings.Reserve4 = reserve4;
}

}  // namespace

int SortKindOfColumn(int column) {
    switch (column) {
        case kColCode:
            return kSortCode;
        case kColName:
        case kColNendo:
        case kColKikan:
        case kColFolder:
        case kColVersion:
            return column;  // the kinds 2 to 6 follow the columns 2 to 6
        default:
            return kSortRec;
    }
}

TDataSentaku::TDataSentaku(std::shared_ptr<TDataInfomation> descriptor)
    : descriptor_(descriptor ? std::move(descriptor) : InstalledDataInfomation()) {
    ctl_.Mode = Env().ConnectionMode;
    descriptor_->Mode = Env().ConnectionMode;
}

void TDataSentaku::SetParams(const std::vector<std::string>& lines) {
    params_ = ParseSelectionParams(lines);
}

void TDataSentaku::LoadList() {
    conditions_.OpCode = Env().OperatorKey;
    conditions_.ListType = 0;
    // Without a stored record the list starts sorted by column 0; a stored record that is not
    // active loses its conditions on the next line.
    if (!SelectKensakuRecord(conditions_)) conditions_.SortColumn = 0;
    if (conditions_.Active != 1) ClearConditions(conditions_);
    // Conditions given by the caller replace the operator's stored ones completely and are always
    // active.
    if (params_.JyokenSet) {
        ClearConditions(conditions_);
        conditions_.Active = 1;
        conditions_.DataType = params_.DataType;
        conditions_.CodeType = params_.CodeType;
        conditions_.Version = params_.VersionText;
        conditions_.VersionMode = params_.VersionMode;
    }
    places_.clear();
    int place = 0;
    if (IsServer()) {
        // The place of the last selection, or the standard one when it is gone.
        places_ = ReadDataPlaces();
        const int index = DataPlaceIndex(places_, Env().CurrentDataPlace);
        // An index of -1 leaves place 0, the standard one.
        if (index >= 0) place = places_[index].REC;
    }
    ctl_.SetDataPlace(place);
    Rebuild();
    // Kept because Choose overwrites Env().CurrentDataDir; PreviousRow and CloseWithoutChoice need
    // the folder from before.
    previousDir_ = Env().CurrentDataDir;
}

void TDataSentaku::ChangeDataPlace(int rec) {
    if (!IsServer()) return;
    ctl_.SetDataPlace(rec);
    Rebuild();
}

// The order matters: Execute refills DataList, shown_ holds indexes into it, and Show turns those
// into grid rows. References from Row and grid row numbers taken earlier are no longer valid, so a
// grid attached through TDataListModel needs this call wrapped in the model's Rebuild.
void TDataSentaku::Rebuild() {
    ctl_.Execute(0, SortKindOfColumn(conditions_.SortColumn), {}, conditions_.SortDescending);
    for (TDataSentakuRec& row : ctl_.DataList) TDataSentakuListCtl::NumberChildNames(row);
    shown_ = FilterRows(conditions_, ctl_.DataList);
    Show();
}

// A child index of -1 marks the area itself. An area at index 4 with two members gives {4,-1},
// {4,0} and {4,1}.
void TDataSentaku::Show() {
    rows_.clear();
    rows_.reserve(shown_.size());
    for (const int32_t index : shown_) {
        rows_.push_back({index, -1});
        const TDataSentakuRec& row = ctl_.DataList[index];
        if (!IsParentKind(row.GASSAN)) continue;
        for (int child = 0; child < static_cast<int>(row.Child.size()); ++child) {
            rows_.push_back({index, child});
        }
    }
}

void TDataSentaku::SortByColumn(int column) {
    if (column < kColNo || column > kColVersion) return;
    const int current = conditions_.SortColumn;
    // An unsorted list counts as sorted by number, so a click on "No" then reverses the direction
    // instead of setting ascending again. A click on another column starts ascending.
    const bool flips = column == current || (column == kColNo && current == kNoSortColumn);
    conditions_.SortDescending = flips ? !conditions_.SortDescending : false;
    conditions_.SortColumn = column;
    Rebuild();
}

// gridRow is not checked; callers keep it within 0 to RowCount() - 1.
const TDataListRec& TDataSentaku::Row(int gridRow) const {
    const TDataListDispRow& disp = rows_[gridRow];
    const TDataSentakuRec& row = ctl_.DataList[disp.DataIndex];
    if (disp.ChildIndex < 0) return row;
    return row.Child[disp.ChildIndex];
}

TDataListRec& TDataSentaku::MutableRow(int gridRow) {
    return const_cast<TDataListRec&>(Row(gridRow));
}

// Free areas get no period number and a bare "～". The key and shared columns fall to the empty
// default, as the model draws icons there.
std::string TDataSentaku::ColumnText(int gridRow, int column) const {
    const TDataListRec& row = Row(gridRow);
    const bool free = IsFreeArea(row);
    switch (column) {
        case kColNo:
            return IsMember(gridRow) ? std::string() : std::to_string(row.REC);
        case kColCode:
            return row.DATACODE;
        case kColName:
            return row.DispName;
        case kColNendo:
            return free ? std::string() : std::to_string(row.NENDO) + " 期";
        case kColKikan:
            return free ? std::string("～") : row.KikanText;
        case kColFolder:
            return ShortFolder(row.PASNAME);
        case kColVersion:
            return row.VER_TEXT;
        default:
            return {};
    }
}

std::string TDataSentaku::HeaderText(int column) const {
    if (column < 0 || column >= kColumnCount) return {};
    std::string header = kHeaders[column];
    if (column == conditions_.SortColumn) header += conditions_.SortDescending ? "▼" : "▲";
    return header;
}

int TDataSentaku::PreviousRow() const {
    if (previousDir_.empty()) return -1;
    const std::string wanted = UpperAscii(previousDir_);
    for (int row = 0; row < RowCount(); ++row) {
        // Compared with WorkFolder, not PASNAME, because Choose stores the working folder as the
        // current one.
        if (UpperAscii(Row(row).WorkFolder) == wanted) return row;
    }
    return -1;
}

bool TDataSentaku::SharedNotFetched(const TDataListRec& row) const {
    return row.NETDRIVE == 1 && row.KYOYULOCK == 0;
}

FunctionKeyCaptions TDataSentaku::Keys(int focusedRow, bool gridResponds) const {
    FunctionKeyState state;
    state.SyoriType = params_.SyoriType;
    state.Mode = ctl_.Mode;
    state.GridResponds = gridResponds;
    // A row out of range, such as -1 for no focus, leaves the row's part of the state at its
    // defaults.
    if (focusedRow >= 0 && focusedRow < RowCount()) {
        const TDataListRec& row = Row(focusedRow);
        state.RowBroken = row.DATA_STATUS != 0;
        state.RowSharedNotFetched = SharedNotFetched(row);
    }
    state.AutoCheckShown = ctl_.Mode == 0;
    state.KyoyuDataAuto = db::OpeInfo().KyoyuDataAuto;
    return MakeFunctionKeyCaptions(state);
}

ChooseOutcome TDataSentaku::Choose(int gridRow) {
    if (gridRow < 0 || gridRow >= RowCount()) return ChooseOutcome::Nothing;
    // Follows the same key state as the screen, so a row whose F12 is off cannot be chosen another
    // way.
    if (!KeyIsOn(Keys(gridRow)[kKeyF12])) return ChooseOutcome::Nothing;
    TDataListRec& row = MutableRow(gridRow);
    chosenFolder_ = row.WorkFolder;
    chosenPath_ = row.PASNAME;
    const int type = params_.SyoriType;
    const bool opens = type == 0 || type == 1 || type == 3 || type == 5;
    if (opens && SharedNotFetched(row)) {
        if (!db::OpeInfo().KyoyuDataAuto) {
            ShowMessage(MsgKind::Information, kSharedNotFetched);
            return ChooseOutcome::Refused;
        }
        // Fetched automatically by the wizard before it is opened, and checked then: its
        // working copy need not exist yet.
        if (type != 5) {
            Env().CurrentDataDir = chosenFolder_;
            Env().CurrentDataListPath = chosenPath_;
            return ChooseOutcome::Chosen;
        }
    }
    const FolderCheck check = CheckDataFolderVerifying(*descriptor_, chosenFolder_, type);
    // Only types 0, 1 and 3 can end as Chosen here. In every other case the choice is cleared and
    // Env() stays as it was.
    if (check.Result != kFolderHasData || !(type == 0 || type == 1 || type == 3)) {
        // The mark is set in memory only; the grid shows it once the model's RowChanged is called
        // for this row.
        if (check.Result == kFolderBroken) row.DATA_STATUS = 1;
        chosenFolder_.clear();
        chosenPath_.clear();
        return ChooseOutcome::Refused;
    }
    Env().CurrentDataDir = chosenFolder_;
    Env().CurrentDataListPath = chosenPath_;
    return ChooseOutcome::Chosen;
}

// Answers whether the window may close. Types 1 and 3 need a data to go on with, so the previous
// one is checked again. If it cannot be used, type 1 gets false and type 3 still gets true.
bool TDataSentaku::CloseWithoutChoice() {
    const int type = params_.SyoriType;
    if (type != 1 && type != 3) return true;
    FolderCheck check;
    try {
        check = CheckDataFolder(*descriptor_, previousDir_, type);
    } catch (const std::exception&) {
        // An exception during the check counts as a refusal, so the message about deleted data is
        // not shown for it.
        check.Result = kFolderRefused;
    }
    if (check.Result == kFolderHasData) {
        Env().CurrentDataDir = previousDir_;
        Env().CurrentDataListPath.clear();
        return true;
    }
    if (check.Result == kFolderNoData) ShowMessage(MsgKind::Information, kPreviousDeleted);
    chosenFolder_.clear();
    chosenPath_.clear();
    return type != 1;
}

// The sort is stored for every type. Type 5 leaves the remembered place alone, and types 2 and 5
// leave the operator's last data alone.
void TDataSentaku::SaveOnClose() {
    UpdateKensakuSort(conditions_);
    const int type = params_.SyoriType;
    if (type != 5) Env().CurrentDataPlace = IsServer() ? ctl_.DataPlace() : 0;
    if (type != 2 && type != 5) StoreLastData(Env().CurrentDataDir);
}

}  // namespace kerna
