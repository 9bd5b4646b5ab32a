#pragma once
// The wizard's main window: the start-up and closing behaviour (the caller's hand-off, the
// exporter, the operator's logon at its first showing, the result reported to the caller, the
// release of the connections) and the wizard's pages: the data choice, the calculation
// conditions, the equity assignments, the output file, the summary and Finish.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "shell/Startup.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kerna {

class TDataInfomation;
class TDataSentakuListCtl;
struct SharedProgress;

namespace ui {
class TxAnimeProgressDialog;
class TxKikanPanel16;
class TxWizard;
}  // namespace ui

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Runs the start-up steps of the form; false when the program must end.
    bool FormCreate(const std::vector<std::string>& args);
    // Environment and database module; false when the program must end.
    bool InitApplication();
    // The logon dialog; true after a successful logon.
    bool ShowLogon();

    RunResult ResultCode() const { return state_.ResultCode; }
    const StartupState& State() const { return state_; }
    bool DataConnected = false;
    bool LoggedOn = false;
    std::string SavedDataDir;
    std::string DocumentsFolder;
    // The folder a file may not be put directly into (the system drive's root).
    std::string SystemDrive = "/";

    // The data page's list as "name=value" lines.
    QStringList DataInfoLines() const;

    // Operations of the wizard.
    int SelectData(int mode, bool openDialog);
    bool AcceptDataPage();
    bool PrepareEquityPage();
    void BuildSummary();
    // Shared-server data: fetched before a chosen data is connected, stored back after it has
    // been released; 1 ready or stored (or nothing to do), 0 not. sharedRowFolder receives the
    // working folder of a shared row whose fetch failed.
    int FetchSharedData(std::string* sharedRowFolder = nullptr);
    int StoreSharedData();

    // The closing steps, once however the run ends (a start-up that failed or a logon that was
    // refused included); the result stays as it is.
    void CloseSteps();
    // The closing steps once the display has gone (Qt is ending the process): the data
    // released, the logon record deleted, the shared data stored back without a progress window,
    // the settings written and the caller told; no widget is touched.
    void EndWithoutDisplay();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Logon, operator settings and era table; any failure ends the program.
    void RunLogonSequence();
    bool CallerMode() const { return state_.HandOff.CallerWindow != 0; }
    const std::string& TargetKind() const;

    // Pages (Form1Pages.cpp).
    void BuildPages();
    void BuildPage1(QWidget* page);
    void BuildPage2(QWidget* page);
    void BuildPage3(QWidget* page);
    void BuildPage9(QWidget* page);
    void BuildPage4(QWidget* page);
    void BuildPage5(QWidget* page);
    void BuildButtons();
    void RemovePages();
    void RemovePage(const QString& name);
    bool HasPage(const QString& name) const;
    void SetCreationTexts();

    // Event handlers.
    void Wizard1PageChanged();
    void Wizard1NextClicking(QObject* sender, bool finalState, bool& allowChange);
    void Wizard1NextClick(QObject* sender, bool finalState);
    void btnDataSentakuClick();
    void xKikanPanel3aMouseUp();
    void BitBtn4aClick();
    void btnCancelClick();
    bool NextAllowed(const QString& page);
    bool LeaveConditionsPage();
    bool LeaveFilePage();
    void ReleaseData();
    void EnsureSharedObjects();
    SharedProgress SharedProgressWindow();
    // False (after the user's answer) when the chosen folder's shared path cannot be found;
    // again tells whether the selection is to be opened again.
    bool SharedPathFound(bool& again);
    void Finish();
    // 「内容の確認」: the statements Finish would write, in their window.
    void btnNaiyouKakuninClick();

    // Equity page (Form1Equity.cpp).
    void SakuseiCheck9Click();
    void JiyuuList8DblClick(QTableWidget* grid, int row);
    void JiyuuList8KeyUp(QTableWidget* grid, int key, Qt::KeyboardModifiers modifiers);
    bool LeaveEquityPage();
    void FillEquityGrid(QTableWidget* grid, bool accounts);
    bool eventFilter(QObject* watched, QEvent* event) override;

    StartupState state_;
    std::unique_ptr<TDataSentakuListCtl> dataList_;
    std::unique_ptr<TDataInfomation> descriptor_;
    bool shownOnce_ = false;
    bool closed_ = false;
    bool displayLost_ = false;
    bool closeRequestedByWizard_ = false;

    ui::TxWizard* Wizard1 = nullptr;
    ui::TxAnimeProgressDialog* xAnimeProgressDialog1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* btnCancel = nullptr;
    QPlainTextEdit* Memo1a = nullptr;
    QPlainTextEdit* Memo1b = nullptr;
    QLabel* Label2a = nullptr;
    QPushButton* btnDataSentaku = nullptr;
    QTableWidget* listDataInfo = nullptr;
    QLabel* Label3a = nullptr;
    ui::TxKikanPanel16* xKikanPanel3a = nullptr;
    QLabel* lblKikanComment = nullptr;
    QRadioButton* RadioButton3a = nullptr;
    QRadioButton* RadioButton3b = nullptr;
    QCheckBox* SakuseiCheck9 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QTableWidget* KamokuList9a = nullptr;
    QTableWidget* KamokuList9b = nullptr;
    QFrame* pnlHojinIryou = nullptr;
    QLabel* Label4a = nullptr;
    QLineEdit* Edit4a = nullptr;
    QPushButton* BitBtn4a = nullptr;
    QPlainTextEdit* Memo5b = nullptr;
};

}  // namespace kerna
