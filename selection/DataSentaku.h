#pragma once
// What the data selection window does, without the window: the caller's parameter lines, the
// search conditions, the list as the grid shows it (rows with their members, column texts,
// sort), the function keys of the focused row, choosing a row with the folder and state checks,
// and the previous-data rule when the window closes without a choice.

#include <memory>
#include <string>
#include <vector>

#include "selection/DataInfomation.h"
#include "selection/DataKensaku.h"
#include "selection/DataPlaces.h"
#include "selection/DataSentakuListCtl.h"
#include "selection/FunctionKeys.h"
#include "selection/SelectionParams.h"
#include "selection/SharedArea.h"

namespace kerna {

// The refusal of a shared data that has not been fetched to this workstation.
inline constexpr const char* kSharedNotFetched =
    "このデータは共有サーバーに保管されています。\r共有取得を実行してから選択して下さい。";

// Columns of the grid.
enum DataListColumn {
    kColNo = 0,
    kColCode,
    kColName,
    kColNendo,
    kColKikan,
    kColFolder,
    kColVersion,
    kColLock,   // server installations only
    kColShare,  // stand-alone installations only
    kColumnCount,
};

// The modal results of the window.
enum DataSelectModalResult { kSelectNone = 0, kSelectChosen = 1, kSelectCancelled = 2 };

// A grid row: a listed row, or one of its members.
struct TDataListDispRow {
    int DataIndex = -1;
    int ChildIndex = -1;  // -1 for the listed row itself
};

// What choosing a row led to.
enum class ChooseOutcome {
    Nothing,  // the key is off or no row is focused
    Refused,  // told why (or silently refused); the window stays open
    Chosen,   // the environment holds the choice; the window closes with 1
};

// What the details window shows of a row.
struct TDataDetails {
    std::string Folder;
    bool Broken = false;
    TDataInfomationRec Info;  // state and facts from the descriptor
};

// What the details window's OK hands back.
struct TDataDetailsChange {
    std::string DataListName;
    bool UpdateLock = false;
    bool ClearState = false;  // the state back to free, the lock and the broken mark removed
};

class TDataSentaku {
  public:
    // The catalogue controller and the descriptor take the environment's ConnectionMode.
    explicit TDataSentaku(std::shared_ptr<TDataInfomation> descriptor = {});

    // Applies the caller's lines; throws SelectionParamError for a processing type above 5.
    void SetParams(const std::vector<std::string>& lines);
    const SelectionParams& Params() const { return params_; }
    int SyoriType() const { return params_.SyoriType; }
    int Mode() const { return ctl_.Mode; }
    bool IsServer() const { return ctl_.Mode == 1 || ctl_.Mode == 2; }

    // Conditions (saved or the caller's), the list, and the previous data folder.
    void LoadList();
    // The list again in the current order under the current conditions.
    void Rebuild();
    const TDataKensakuRec& Conditions() const { return conditions_; }

    // Server installations: the registered data places (read by LoadList) and the one listed.
    const std::vector<TDataPlace>& Places() const { return places_; }
    int DataPlace() const { return ctl_.DataPlace(); }
    // Lists the areas of the place with number rec.
    void ChangeDataPlace(int rec);

    int SortColumn() const { return conditions_.SortColumn; }
    bool SortDescending() const { return conditions_.SortDescending; }
    // A header click: sets the column or flips the direction, and builds the list again.
    void SortByColumn(int column);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    const TDataListDispRow& DispRow(int gridRow) const { return rows_[gridRow]; }
    const TDataListRec& Row(int gridRow) const;
    bool IsMember(int gridRow) const { return rows_[gridRow].ChildIndex >= 0; }
    std::string ColumnText(int gridRow, int column) const;
    std::string HeaderText(int column) const;
    // The first row of the previous data folder, -1 when it is not listed.
    int PreviousRow() const;
    const std::string& PreviousDataDir() const { return previousDir_; }

    FunctionKeyCaptions Keys(int focusedRow, bool gridResponds = true) const;
    std::string Hint() const { return GridHint(ctl_.Mode); }

    // Chooses the row (F12, Enter, double-click).
    ChooseOutcome Choose(int gridRow);
    const std::string& ChosenFolder() const { return chosenFolder_; }
    const std::string& ChosenPath() const { return chosenPath_; }

    // An attempt to close without a choice: checks the previous data again and puts it back
    // into the environment when it is still there. Answers whether the window may close.
    bool CloseWithoutChoice();
    // Closing: the sort is saved and the operator's last data stored.
    void SaveOnClose();

    // Refresh ("更新"): server installations renumber the added areas first; then each grid
    // row in turn is brought in line with its folder and written to the catalogue. The list
    // itself changes only with the next Rebuild.
    void RefreshBegin();
    void RefreshRow(int gridRow);

    // Details ("情報"): the row verified first (a broken one marked), then its descriptor.
    // False, after a message, when the folder holds no data.
    bool ReadDetails(int gridRow, TDataDetails& details);
    // The new name, the update prohibition and the cleared state into the descriptor, the user
    // database and the catalogue; the list is built again.
    void ApplyDetails(int gridRow, const TDataDetails& details, const TDataDetailsChange& change);

    // Server installations: a click in the lock column locks or unlocks the row for the
    // current operator (written to the catalogue) or tells why not. True when the row changed.
    bool ClickLock(int gridRow);

    // Stand-alone shared data ("共有取得", "共有保管") of the row's data (a member's parent).
    bool ShareGetEnabled(int gridRow) const;
    bool ShareStoreEnabled(int gridRow) const;
    // Each asks first; true when it ran (the catalogue changed: build the list again). A free
    // row is given the area the chooser names, then fetched.
    bool FetchShared(int gridRow, const SharedProgress& progress,
                     const SharedAreaChooser& choose = {});
    bool StoreShared(int gridRow, const SharedProgress& progress);
    // The auto checkbox: the operator's KyoyuDataAuto, stored with the settings at close.
    void SetShareAuto(bool on);

    TDataSentakuListCtl& Ctl() { return ctl_; }
    TDataInfomation& Descriptor() { return *descriptor_; }

  private:
    TDataListRec& MutableRow(int gridRow);
    TDataSentakuRec& DataOf(int gridRow) { return ctl_.DataList[rows_[gridRow].DataIndex]; }
    const TDataSentakuRec& DataOf(int gridRow) const {
        return ctl_.DataList[rows_[gridRow].DataIndex];
    }
    void RefreshStandAlone(TDataListRec row, bool member);
    void RefreshServer(TDataListRec row);
    bool StoreBlockedByBreakage(TDataSentakuRec& row);
    void Show();
    bool SharedNotFetched(const TDataListRec& row) const;

    SelectionParams params_;
    std::vector<TDataPlace> places_;
    std::shared_ptr<TDataInfomation> descriptor_;
    TDataSentakuListCtl ctl_;
    TDataKensakuRec conditions_;
    TDataSentakuRecDispArray shown_;
    std::vector<TDataListDispRow> rows_;
    std::string previousDir_;
    std::string chosenFolder_;
    std::string chosenPath_;
};

// What a click in the lock column ("鍵") of a server installation does.
enum class LockClick {
    Lock,         // the row locked for the current operator
    Unlock,       // the current operator's lock removed
    HeldByOther,  // another operator's lock: refused
    WrongState,   // the data's state allows no lock change
};
// By the data's state, the row's DATALOCK (an operator number, 0 none) and the current
// operator's number.
LockClick DecideLockClick(int status, int dataLock, int operatorNumber);

// The sort kind of the catalogue controller for a grid column (none and 0: by number).
int SortKindOfColumn(int column);

}  // namespace kerna
