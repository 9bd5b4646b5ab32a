#pragma once
// The data selection window ("データ選択"): the catalogue as a list, the function-key row and
// the hint area, choosing a data with Enter, F12 or a double-click, cancelling with ESC, sorting
// by a header and typing a data code; the refresh under the progress window, the data details
// and the shared-data buttons of a stand-alone installation. Opened by name through the process
// launcher; its logic lives in TDataSentaku.

#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "selection/DataSentaku.h"
#include "selection/IncrementalSearch.h"
#include "shell/ProcessLauncher.h"
#include "ui/TxAnimeProgressDialog.h"

class QCheckBox;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace kerna {

class TDataListModel;

class TDataSentakuBox : public QDialog, public ILaunchableProcess {
    Q_OBJECT
  public:
    explicit TDataSentakuBox(QWidget* parent = nullptr);
    ~TDataSentakuBox() override;

    // The caller's lines; a processing type above 5 is told here and the run then refuses.
    // From here the window frees itself when it closes or refuses to run.
    void SetParams(const std::vector<std::string>& lines) override;
    // modal: runs the window and answers its result (1 chosen, 2 cancelled) or -1 when it
    // refuses to run; else shows it and answers 1.
    int Execute(bool modal) override;

    TDataSentaku& Selection() { return selection_; }

  public slots:
    void done(int result) override;
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    QWidget* MakeTools();
    void MakeDataPlaces(QHBoxLayout* row);
    QWidget* MakeBottomPanel();
    void SetupGrid();
    bool Prepare();
    void LoadList();
    void Rebuild(const std::function<void()>& change);
    void FocusRow(int row, int rowsAbove = 0);
    int FocusedRow() const;
    void UpdateKeys();
    void ShowHint(QWidget* focused);
    void FunctionKeyClick(int key);
    void Choose();
    bool GridKeyPress(QKeyEvent* event);
    void IncrementalTimeout();
    void PlaceSearchBox();
    void UpdateTools();
    void UpdateSearchButtons();
    // The data places: the selector filled and set to the listed place; while it is being
    // changed the grid and the search buttons are off; leaving it lists the chosen place.
    void FillDataPlaces();
    void EnterDataPlace();
    void LeaveDataPlace();
    void ShowDataPlaceBox();
    bool GridResponds();
    void DataListRefresh();
    void ShowDetails();
    void ShareGetClick();
    void ShareStoreClick();
    // The shared transfers' progress window over this one.
    SharedProgress SharedProgressWindow();
    // Runs change (which builds the list again) and keeps the focus on the same grid row.
    void RebuildKeepingFocus(const std::function<void()>& change);

    TDataSentaku selection_;
    TDataListModel* model_;
    QTableView* grid_;
    QPushButton* btnInfo_;
    QPushButton* btnRefresh_;
    QPushButton* btnSearch_;
    QPushButton* btnSearchCancel_;
    QPushButton* btnShareGet_;
    QPushButton* btnShareStore_;
    QCheckBox* chkShareAuto_;
    QLabel* lblDataPlace_;
    QComboBox* cmbDataPlace_;
    QPushButton* btnDataPlace_;
    bool placeChanging_ = false;
    QPlainTextEdit* memoHint_;
    std::array<QPushButton*, kKeyCount> keys_{};
    FunctionKeyCaptions captions_;
    QLabel* lblSearch_;
    QTimer searchTimer_;
    ui::TxAnimeProgressDialog progress_;
    TIncrementalSearch search_;
    std::string paramsError_;
    bool shownOnce_ = false;
};

// Registers the selection windows with the process launcher: this window as "BzDataSenkaku".
void RegisterSelectionProcesses();

}  // namespace kerna
