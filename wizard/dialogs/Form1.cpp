#include "wizard/dialogs/Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <filesystem>

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "db/DataSettings.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "platform/KnownFolders.h"
#include "platform/Secrets.h"
#include "selection/Blanks.h"
#include "selection/DataSentakuListCtl.h"
#include "selection/DataVerify.h"
#include "selection/SharedTransfer.h"
#include "shell/AppInfo.h"
#include "shell/Logon.h"
#include "shell/ProcessLauncher.h"
#include "shell/dialogs/LogonBox.h"
#include "taxdata/hj21.h"
#include "ui/TxAnimeProgressDialog.h"
#include "ui/TxKikanPanel16.h"
#include "ui/TxWizard.h"
#include "wizard/CorporateExporter.h"
#include "wizard/DataOpen.h"
#include "wizard/DataSelection.h"
#include "wizard/FinishRun.h"
#include "wizard/LinkageSettings.h"
#include "wizard/Manifest.h"
#include "wizard/PageRules.h"
#include "wizard/StatementsPreview.h"
#include "wizard/SummaryText.h"
#include "wizard/dialogs/OffThreadWork.h"
#include "wizard/dialogs/StatementsViewDialog.h"

namespace kerna {
namespace {

constexpr int kClientWidth = 677;
constexpr int kClientHeight = 439;
constexpr const char* kSelectionProcess = "BzDataSenkaku";
constexpr int kModalLaunch = 1;

bool IsHojinKind(const std::string& kind) {
    return kind == "HJ" || kind == "RC";
}

bool IsGroupKind(const std::string& kind) {
    return kind == "HJ_G" || kind == "ST_G" || kind == "RC_G";
}

QString JoinLines(const std::vector<std::string>& lines) {
    QStringList joined;
    for (const std::string& line : lines) joined.append(QString::fromStdString(line));
    return joined.join('\n');
}

// The hourglass while the file is written, restored however the scope is left.
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName("Form1");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    BuildPages();
}

TForm1::~TForm1() {
    // Freeing the exporter writes "Kerna.ini" back; a failure is in the program's log, as
    // the window is already gone.
    FreeExporter(state_);
    ClearWizardHooks();
    NotifyCaller(state_);
}

bool TForm1::FormCreate(const std::vector<std::string>& args) {
    InstallWizardHooks();
    if (!PrepareStartup(args, state_, MakeCorporateExporter)) return false;
    if (state_.HandOff.HasParameter) RemovePage("page4");
    const std::string documents = platform::UserDocumentsDir();
    DocumentsFolder = documents.empty()
                          ? std::filesystem::path(platform::ExecutablePath()).parent_path().string()
                          : documents;
    setWindowTitle(QString::fromStdString(state_.Exporter->Caption));
    RemovePages();
    SetCreationTexts();
    Wizard1->SetActivePage("page1");
    return true;
}

bool TForm1::InitApplication() {
    if (!kerna::InitApplication(state_)) return false;
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QString::fromStdString(state_.Exporter->Caption));
    setWindowTitle(QString::fromStdString(state_.Exporter->Caption));
    return true;
}

const std::string& TForm1::TargetKind() const {
    return state_.Exporter->TargetKind;
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    repaint();
    Env().AppDisplayName = "ケルナ連動コンポーネント";
    // Queued, so the window is on screen behind the logon dialog.
    QMetaObject::invokeMethod(this, &TForm1::RunLogonSequence, Qt::QueuedConnection);
}

bool TForm1::ShowLogon() {
    TLogonBox box(this);
    return box.exec() == QDialog::Accepted;
}

void TForm1::RunLogonSequence() {
    LoggedOn = CompleteLogonSequence(ShowLogon());
    if (!LoggedOn) {
        TerminateApplication();
        return;
    }
    Wizard1->SetActivePage("page1");
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Under long work the window is disabled and refuses the window manager's close, as a
    // disabled window does: the work ends first, then its own end or a stop closes the window.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // A close that the wizard did not ask for is the title-bar button or a stop: a cancel.
    if (!closed_ && !closeRequestedByWizard_) state_.ResultCode = RunResult::Cancelled;
    CloseSteps();
    event->accept();
}

void TForm1::CloseSteps() {
    if (closed_) return;
    // Set first: a box or progress window of the steps runs the event loop, and a close
    // arriving then must not start them again.
    closed_ = true;
    if (DataConnected || LoggedOn) {
        CloseConnections(DataConnected, LoggedOn, [this] { StoreSharedData(); });
    }
    DataConnected = false;
    LoggedOn = false;
    // Nothing connects again after the closing steps.
    platform::WipeText(Env().DbPassword);
}

void TForm1::EndWithoutDisplay() {
    displayLost_ = true;
    // For the caller the window went away as by its close button.
    if (shownOnce_ && !closed_ && !closeRequestedByWizard_)
        state_.ResultCode = RunResult::Cancelled;
    CloseSteps();
    FreeExporter(state_);
    NotifyCaller(state_);
}

QStringList TForm1::DataInfoLines() const {
    QStringList lines;
    for (int row = 0; row < listDataInfo->rowCount(); ++row) {
        lines.append(listDataInfo->item(row, 0)->text() + "=" + listDataInfo->item(row, 1)->text());
    }
    return lines;
}

void TForm1::ReleaseData() {
    db::DM().AccDatRelease(Env().CurrentDataDir, true, false);
    DataConnected = false;
}

void TForm1::EnsureSharedObjects() {
    if (!dataList_) {
        dataList_ = std::make_unique<TDataSentakuListCtl>();
        dataList_->Mode = Env().ConnectionMode;
    }
    if (!descriptor_) {
        descriptor_ = std::make_unique<TDataInfomation>(ProductLocationOf(state_.AppInfo),
                                                        platform::RegistryPath());
        descriptor_->Mode = Env().ConnectionMode;
    }
}

SharedProgress TForm1::SharedProgressWindow() {
    // With the display gone no window can be shown; the transfer runs without one.
    if (displayLost_) return {};
    // The transfer runs off the interface thread, which keeps the window painted meanwhile: the
    // loss of the display, noticed there, then waits for the copy instead of ending under it.
    return {[this](const std::string& caption, const std::string& info) {
                xAnimeProgressDialog1->SetCaption(QString::fromStdString(caption));
                xAnimeProgressDialog1->SetInfoLabel(QString::fromStdString(info));
                xAnimeProgressDialog1->ShowProgress(this);
            },
            {},
            [this] { xAnimeProgressDialog1->CloseProgress(); },
            RunOffThreadVoid};
}

int TForm1::FetchSharedData(std::string* sharedRowFolder) {
    EnsureSharedObjects();
    return kerna::FetchSharedData(db::OpeInfo().KyoyuDataAuto, *dataList_, *descriptor_,
                                  SharedProgressWindow(), sharedRowFolder);
}

int TForm1::StoreSharedData() {
    EnsureSharedObjects();
    return kerna::StoreSharedData(*dataList_, *descriptor_, SharedProgressWindow());
}

bool TForm1::SharedPathFound(bool& again) {
    EnsureSharedObjects();
    std::string sharePath;
    int kyoyuLock = 0;
    int netDrive = 0;
    if (dataList_->ConvLocalPathToSharePath(Env().CurrentDataDir, sharePath, kyoyuLock, netDrive)) {
        return true;
    }
    again =
        ShowMessage(
            MsgKind::Confirmation,
            "共有データパスの変換に失敗しました。\rデータ選択画面を開き、選択しなおしますか？\r",
            MsgButtons::OkCancel) == MsgResult::Ok;
    return false;
}

void TForm1::btnDataSentakuClick() {
    if (DataConnected) {
        ReleaseData();
        StoreSharedData();
    }
    if (SelectData(3, true) == 1) {
        listDataInfo->setRowCount(0);
        const DateStyle dates{db::OpeInfo().EraDisplay, nullptr};
        for (const std::string& line : kerna::DataInfoLines(db::AccInfo(), dates)) {
            const size_t equals = line.find('=');
            const int row = listDataInfo->rowCount();
            listDataInfo->insertRow(row);
            listDataInfo->setItem(
                row, 0, new QTableWidgetItem(QString::fromStdString(line.substr(0, equals))));
            listDataInfo->setItem(
                row, 1, new QTableWidgetItem(QString::fromStdString(line.substr(equals + 1))));
        }
        LoadLinkageSettings(TargetKind());
    }
    if (TrimBlanks(Env().CurrentDataDir).empty()) listDataInfo->setRowCount(0);
}

int TForm1::SelectData(int /*mode*/, bool openDialog) {
    AppEnvironment& env = Env();
    if (TrimBlanks(env.CurrentDataDir).empty()) openDialog = true;
    env.DataVersion.clear();
    SavedDataDir = env.CurrentDataDir;
    const std::string params = SelectionParameters(state_.Exporter->DataKindFilter);
    SelectionSteps steps;
    steps.runSelection = [&] { return LaunchProcess(kSelectionProcess, kModalLaunch, params); };
    steps.sharedPathFound = [this](bool& again) { return SharedPathFound(again); };
    steps.fetchShared = [this](std::string& sharedRow) { return FetchSharedData(&sharedRow); };
    steps.openData = [this] {
        xAnimeProgressDialog1->SetCaption("接続中");
        xAnimeProgressDialog1->SetInfoLabel("会計データに接続中です…");
        ui::ProgressGuard progress(*xAnimeProgressDialog1, this);
        return OpenSelectedData(state_.Exporter->RequiredVersion, DataConnected);
    };
    steps.storeShared = [this] { StoreSharedData(); };
    return RunDataSelection(openDialog, SavedDataDir, steps);
}

bool TForm1::AcceptDataPage() {
    if (Env().CurrentDataDir.empty() || listDataInfo->rowCount() == 0) {
        ShowMessage(MsgKind::Warning,
                    "会計データの選択が行われていません。\r「データ選択を開く」ボタンを押して選択し"
                    "て下さい。");
        btnDataSentaku->setFocus();
        return false;
    }
    const db::DataSettings& data = db::AccInfo();
    if (HasPage("page3")) {
        xKikanPanel3a->SetKikan(data.SIME, data.KAISI, data.KIMATU, data.KISHU);
        xKikanPanel3a->SetStno(data.DataStartSlot);
        xKikanPanel3a->SetEdno(data.DataLastSlot);
        if (data.TAXDEFUH == 0) RadioButton3a->setChecked(true);
        if (data.TAXDEFUH == 1) RadioButton3b->setChecked(true);
    }
    HandOverDataSettings(*state_.Exporter);
    const std::string& kind = TargetKind();
    if ((kind == "ST" || kind == "ST_G") && data.DATATYPE != 2) {
        ShowMessage(
            MsgKind::Warning,
            "指定された会計データは個人データではありません。\rもう一度、選びなおしてください。\r");
        return false;
    }
    return true;
}

void TForm1::Wizard1PageChanged() {
    if (Wizard1->ActivePage() == "page2" && listDataInfo->rowCount() == 0) {
        btnDataSentaku->setFocus();
    }
}

void TForm1::Wizard1NextClicking(QObject* /*sender*/, bool /*finalState*/, bool& allowChange) {
    allowChange = false;
    allowChange = NextAllowed(Wizard1->ActivePage());
}

bool TForm1::NextAllowed(const QString& page) {
    const std::string& kind = TargetKind();
    if (page == "page2") {
        if (!AcceptDataPage()) return false;
        if (IsHojinKind(kind)) {
            lblKikanComment->show();
            if (!PrepareEquityPage()) return false;
        }
        if (CallerMode() && IsGroupKind(kind)) BuildSummary();
        return true;
    }
    if (page == "page3") return LeaveConditionsPage();
    if (page == "page4") return LeaveFilePage();
    if (page == "page9") return LeaveEquityPage();
    if (page == "page7" && CallerMode()) BuildSummary();
    return true;
}

bool TForm1::LeaveConditionsPage() {
    if (IsHojinKind(TargetKind())) {
        const PeriodRange range =
            ApplyHojinPeriodRule({xKikanPanel3a->Stno(), xKikanPanel3a->Edno()}, db::AccInfo());
        xKikanPanel3a->SetStno(range.StartSlot);
        xKikanPanel3a->SetEdno(range.EndSlot);
    }
    if (CallerMode()) BuildSummary();
    return true;
}

bool TForm1::LeaveFilePage() {
    const std::string refusal =
        OutputFileRefusal(Edit4a->text().toStdString(), SystemDrive, DocumentsFolder);
    if (!refusal.empty()) {
        ShowMessage(MsgKind::Warning, refusal);
        Button2->setText("次へ(&N) >");
        Edit4a->setFocus();
        return false;
    }
    BuildSummary();
    return true;
}

void TForm1::xKikanPanel3aMouseUp() {
    const db::DataSettings& data = db::AccInfo();
    if (!xKikanPanel3a->KikanMove()) xKikanPanel3a->SetStno(data.DataStartSlot);
    if (!IsHojinKind(TargetKind())) return;
    const PeriodRange range =
        ApplyHojinPanelRule({xKikanPanel3a->Stno(), xKikanPanel3a->Edno()}, data);
    xKikanPanel3a->SetStno(range.StartSlot);
    xKikanPanel3a->SetEdno(range.EndSlot);
}

void TForm1::BitBtn4aClick() {
    QFileDialog dialog(this, "中間ﾌｧｲﾙの指定", QString::fromStdString(DocumentsFolder),
                       "中間ﾌｧｲﾙ (*.xml *.XML);;すべてのﾌｧｲﾙ(*.*) (*)");
    dialog.setObjectName("SaveDialog4a");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix("xml");
    const QString current = Edit4a->text();
    if (!current.isEmpty() && std::filesystem::is_regular_file(current.toStdString())) {
        dialog.selectFile(current);
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        Edit4a->setText(dialog.selectedFiles().first());
    }
}

void TForm1::BuildSummary() {
    THojinZeiDataExport& exporter = CorporateExporter(state_);
    if (IsGroupKind(TargetKind())) {
        const db::DataSettings& data = db::AccInfo();
        exporter.StartPeriod = data.DataStartSlot;
        exporter.EndPeriod = data.DataLastSlot;
        exporter.LastPeriod = data.DataLastSlot;
    } else {
        exporter.StartPeriod = xKikanPanel3a->Stno();
        exporter.EndPeriod = xKikanPanel3a->Edno();
        exporter.LastPeriod = xKikanPanel3a->LastNo();
        exporter.TaxExclusive =
            RadioButton3a->isChecked() ? TaxMode::Inclusive : TaxMode::Exclusive;
    }
    if (!CallerMode()) {
        // A name without a full path goes to the documents folder, where the summary says.
        exporter.ExportFileName = OutputFilePath(Edit4a->text().toStdString(), DocumentsFolder);
    }
    const SummaryContext context{
        CallerMode(), DocumentsFolder, {db::OpeInfo().EraDisplay, nullptr}};
    Memo5b->setPlainText(JoinLines(SummaryLines(exporter, context)));
}

void TForm1::Wizard1NextClick(QObject* /*sender*/, bool finalState) {
    if (finalState) Finish();
}

void TForm1::Finish() {
    WriteResult written = WriteResult::Failed;
    try {
        WaitCursor hourglass;
        xAnimeProgressDialog1->SetCaption("連動データの作成中");
        xAnimeProgressDialog1->SetInfoLabel("連動データの作成中です…");
        ui::ProgressGuard progress(*xAnimeProgressDialog1, this);
        written = RunOffThread<WriteResult>(
            [this] { return RunFinish(CorporateExporter(state_), DifferencePolicy::Ask); });
    } catch (const std::exception& e) {
        // Not an export error: the general error display; no result, the window stays.
        ShowMessage(MsgKind::Error, FinishErrorText(state_.Exporter->ExportFileName, e));
        return;
    }
    state_.ResultCode = FinishResultCode(written, CallerMode());
    if (written == WriteResult::Notice) return;
    closeRequestedByWizard_ = true;
    close();
}

void TForm1::btnNaiyouKakuninClick() {
    std::optional<StatementsPreview> preview;
    try {
        WaitCursor hourglass;
        xAnimeProgressDialog1->SetCaption("決算書の作成中");
        xAnimeProgressDialog1->SetInfoLabel("決算書を作成しています…");
        ui::ProgressGuard progress(*xAnimeProgressDialog1, this);
        preview = RunOffThread<std::optional<StatementsPreview>>(
            [this] { return PreviewStatements(CorporateExporter(state_)); });
    } catch (const std::exception& e) {
        ShowMessage(MsgKind::Error, std::string("決算書を作成できませんでした。\r") + e.what());
        return;
    }
    if (!preview) return;
    const std::string hash = QCryptographicHash::hash(QByteArray::fromStdString(preview->Bytes),
                                                      QCryptographicHash::Sha256)
                                 .toHex()
                                 .toStdString();
    TStatementsViewDialog view(std::move(preview->Report),
                               {hash, "kerna-rendo " + ProgramVersion()}, this);
    view.exec();
}

void TForm1::btnCancelClick() {
    const std::string ask =
        "[キャンセル]"
        "ボタンが押されました。\r連動データの作成ウィザードを終了してもよろしいですか？\r";
    if (ShowMessage(MsgKind::Information, ask, MsgButtons::YesNo) != MsgResult::Yes) return;
    state_.ResultCode = RunResult::Cancelled;
    closeRequestedByWizard_ = true;
    close();
}

}  // namespace kerna
