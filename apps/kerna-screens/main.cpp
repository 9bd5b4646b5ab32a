// kerna-screens STATE: shows one of the program's dialogs in a realistic state and waits, so that
// scripts/screenshots.sh can take its picture for the README. A developer tool, not part of the
// product: it is built but never installed. The logon dialog is not here; the script takes it
// from kerna-rendo itself.
//
// States: data-server, data-selection, shared-area, confirmation, differences, state-box,
// db-error, progress, period-april-march, period-six-months, and the wizard window on the demo at
// each page (wizard-intro, wizard-data, wizard-conditions, wizard-equity, wizard-equity-medical,
// wizard-file, wizard-summary), logged on as KERNA_OPERATOR with KERNA_PASSWORD; on the file page
// the 参照 dialog (save-dialog) and its overwrite question (overwrite-question), and the box of a
// Finish whose folder went after the file page (finish-failed). The data-server dialog reads the
// AppInfo.ini that KERNA_APPINFO names (the demo's) for its data path.

#include <unistd.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/AppEnvironment.h"
#include "common/IniFile.h"
#include "common/MessageService.h"
#include "common/PeriodModel.h"
#include "db/TDM.h"
#include "platform/KnownFolders.h"
#include "selection/DataInfomation.h"
#include "selection/FolderCheck.h"
#include "selection/SharedArea.h"
#include "selection/dialogs/DataSentakuBox.h"
#include "selection/dialogs/SharedAreaBox.h"
#include "shell/AppInfo.h"
#include "shell/Logon.h"
#include "shell/ProcessLauncher.h"
#include "shell/Startup.h"
#include "shell/dialogs/AppIniCreateBox.h"
#include "shell/dialogs/LogonBox.h"
#include "ui/FocusMarkStyle.h"
#include "ui/KikanCells.h"
#include "ui/QtMessageService.h"
#include "ui/QtTranslations.h"
#include "ui/TMessageBox.h"
#include "ui/TxAnimeProgressDialog.h"
#include "ui/TxKikanPanel16.h"
#include "ui/WindowPlacement.h"
#include "wizard/CorporateExporter.h"
#include "wizard/FinishRun.h"
#include "wizard/dialogs/Form1.h"

namespace {

using namespace std::chrono;

constexpr const char* kAppDisplayName = "ケルナ連動コンポーネント";
// Cells of 24 pixels, so that the two-digit months stand apart in this font.
constexpr int kPanelWidth = 8 + kerna::kSlotCount * 24;
constexpr int kOwnerSettleMs = 500;

// The client/server section as an office with a data server would have it.
void WriteServerSection(const std::string& iniPath) {
    kerna::IniFile(iniPath).WriteStrings("SERVER", {{"HOSTNAME", "kaikei-sv01"},
                                                    {"GOGLOBAL", "NO"},
                                                    {"GROUP", "NO"},
                                                    {"SYSDIR", "d:\\beldadata\\zaimu\\data"},
                                                    {"USER", "BELDA"},
                                                    {"PASSWORD", "vorlin"}});
}

int ShowDataServer() {
    kerna::AppEnvironment& env = kerna::Env();
    kerna::TAppInfoRec info;
    if (kerna::ReadAppInfo(kerna::platform::AppInfoPath(), info) == kerna::kAppInfoRead) {
        kerna::ApplyAppInfo(info, env);
    }
    QTemporaryDir folder;
    env.ConnectionIniPath = QDir(folder.path()).filePath("BeldaZaimu.ini").toStdString();
    env.ConnectionMode = 1;
    WriteServerSection(env.ConnectionIniPath);
    kerna::TAppIniCreateBox box;
    return box.exec();
}

// The question of the wizard's cancel button, as the program's message service shows it.
int ShowConfirmation() {
    kerna::ShowMessage(kerna::MsgKind::Confirmation,
                       "[キャンセル]ボタンが押されました。\r"
                       "連動データの作成ウィザードを終了してもよろしいですか？\r",
                       kerna::MsgButtons::YesNo);
    return 0;
}

// The window the wizard shows while it writes the intermediate file, over a stand-in for the
// wizard window.
int ShowProgress() {
    QWidget owner;
    owner.setWindowTitle("連動ﾃﾞｰﾀの作成");
    owner.setFixedSize(677, 439);
    kerna::ui::CentreOn(&owner, QGuiApplication::primaryScreen()->availableGeometry());
    owner.show();
    kerna::ui::TxAnimeProgressDialog progress;
    progress.SetCaption("連動データの作成中");
    progress.SetInfoLabel("連動データの作成中です…");
    progress.SetCommonAVI(kerna::ui::TxCommonAvi::aviBusy);
    progress.SetCancelBtnShow(false);
    // As in the wizard, the owner is placed and framed on the screen before the work starts.
    QTimer::singleShot(kOwnerSettleMs, &owner, [&] { progress.ShowProgress(&owner); });
    return QApplication::exec();
}

// The conditions page's period group for a fiscal year with month-end closing, with the whole
// year chosen as the wizard sets it on leaving the data page.
int ShowPeriod(const kerna::Date& fiscalStart, const kerna::Date& fiscalEnd) {
    QWidget host;
    host.setWindowTitle("計算対象期間");
    auto* layout = new QVBoxLayout(&host);
    layout->addWidget(new QLabel("計算条件を指定してください。", &host));
    auto* group = new QGroupBox("計算対象期間", &host);
    auto* groupLayout = new QVBoxLayout(group);
    auto* panel = new kerna::ui::TxKikanPanel16(group);
    panel->setObjectName("xKikanPanel3a");
    panel->setFixedWidth(kPanelWidth);
    panel->SetKikanMove(false);
    panel->SetKikan(kerna::ui::kMonthEndClosing, fiscalStart, fiscalEnd, fiscalStart);
    // The year's closing period; a short year's end is held at its own closing cell.
    panel->SetEdno(kerna::kClosingSlot);
    groupLayout->addWidget(panel, 0, Qt::AlignLeft);
    auto* comment = new QLabel(
        "期首月～６ヶ月目までを選ぶと上期、７ヶ月目以降を選ぶと通期として処理します。", group);
    comment->setObjectName("lblKikanComment");
    groupLayout->addWidget(comment);
    layout->addWidget(group);
    host.show();
    return QApplication::exec();
}

kerna::Date Day(int y, unsigned m, unsigned d) {
    return kerna::Date{year{y}, month{m}, day{d}};
}

// The demo's data folder of a catalogue record.
std::string DemoDataDir(int rec) {
    char folder[8];
    std::snprintf(folder, sizeof folder, "%04d", rec);
    return kerna::platform::CommonAppDataDir() + "/Belda/Zaimu/data/" + folder;
}

// Chooses the demo data of ScreenSelection::Rec, as the user would in the data selection.
class ScreenSelection : public QObject, public kerna::ILaunchableProcess {
  public:
    static inline int Rec = 1;
    int Execute(bool) override {
        kerna::Env().CurrentDataDir = DemoDataDir(Rec);
        deleteLater();
        return 1;
    }
    void SetParams(const std::vector<std::string>&) override {}
};

std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void Click(QWidget& form, const char* button) {
    form.findChild<QPushButton*>(button)->click();
}

// A state stopped with SIGTERM would be held up by the database engine (the screenshot script
// kills outright): the logon record is given back once the page is up, and the signal ends the
// process at once.
void EndOnTerminate(kerna::TForm1& form) {
    kerna::db::DM().DeleteLogonInfo();
    form.LoggedOn = false;
    struct sigaction action {};
    action.sa_handler = [](int) { _exit(0); };
    sigaction(SIGTERM, &action, nullptr);
}

// Logs on through the logon dialog once it is up, then leads the wizard to page with rec and
// gives the window its caption back, so the picture is taken only there.
void LeadTo(kerna::TForm1& form, const QString& page, int rec, const QString& caption) {
    auto* logon = qobject_cast<kerna::TLogonBox*>(QApplication::activeModalWidget());
    if (!logon) {
        QTimer::singleShot(100, &form,
                           [&form, page, rec, caption] { LeadTo(form, page, rec, caption); });
        return;
    }
    logon->findChild<QLineEdit*>("txtCode")->setText(
        QString::fromStdString(EnvText("KERNA_OPERATOR")));
    logon->findChild<QLineEdit*>("txtPassword")
        ->setText(QString::fromStdString(EnvText("KERNA_PASSWORD")));
    Click(*logon, "OKBtn");
    QTimer::singleShot(0, &form, [&form, page, rec, caption] {
        const QStringList order = {"page1", "page2", "page3", "page9", "page4", "page5"};
        ScreenSelection::Rec = rec;
        form.findChild<QLineEdit*>("Edit4a")->setText(
            QString::fromStdString(form.DocumentsFolder + "/ベルダ商事_第12期.xml"));
        const int target = static_cast<int>(order.indexOf(page));
        for (int step = 0; step <= target; ++step) {
            if (order[step] == "page2") Click(form, "btnDataSentaku");
            if (step < target) Click(form, "Button2");
        }
        EndOnTerminate(form);
        form.setWindowTitle(caption);
    });
}

// Runs act once the wizard has been led to its page and has its caption back.
void WhenLed(kerna::TForm1& form, const QString& caption,
             const std::function<void(kerna::TForm1&)>& act) {
    if (form.windowTitle() != caption) {
        QTimer::singleShot(100, &form, [&form, caption, act] { WhenLed(form, caption, act); });
        return;
    }
    act(form);
}

int ShowWizard(const QString& page, int rec,
               const std::function<void(kerna::TForm1&)>& then = nullptr) {
    kerna::RegisterProcess<ScreenSelection>("BzDataSenkaku");
    auto* form = new kerna::TForm1;
    if (!form->FormCreate({}) || !form->InitApplication()) return 1;
    const QString caption = form->windowTitle();
    form->setWindowTitle("準備中");
    form->show();
    LeadTo(*form, page, rec, caption);
    if (then) WhenLed(*form, caption, then);
    return QApplication::exec();
}

// The 参照 dialog as the file page opens it; with overwrite, its question on the proposed name,
// a file written before (the script puts one in the documents folder).
void OpenSaveDialog(kerna::TForm1& form, bool overwrite) {
    if (overwrite) {
        QTimer::singleShot(kOwnerSettleMs, &form, [] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
            if (buttons) buttons->button(QDialogButtonBox::Save)->click();
        });
    }
    Click(form, "BitBtn4a");
}

// Finish into a folder that was removed after the file page accepted it: the write fails and
// the wizard says why.
void FinishIntoRemovedFolder(kerna::TForm1& form) {
    const std::filesystem::path folder = std::filesystem::path(form.DocumentsFolder) / "提出用";
    std::filesystem::create_directories(folder);
    Click(form, "Button1");
    form.findChild<QLineEdit*>("Edit4a")->setText(
        QString::fromStdString((folder / "ベルダ商事_第12期.xml").string()));
    Click(form, "Button2");
    std::filesystem::remove(folder);
    Click(form, "Button2");
}

// Starts up and logs on as KERNA_OPERATOR with KERNA_PASSWORD, without a window.
bool LogOnAsDemoOperator(kerna::StartupState& state) {
    if (!kerna::PrepareStartup({}, state, kerna::MakeCorporateExporter) ||
        !kerna::InitApplication(state))
        return false;
    kerna::LogonInput logon;
    logon.ConnectionMode = kerna::Env().ConnectionMode;
    logon.OperatorCode = EnvText("KERNA_OPERATOR");
    logon.Password = EnvText("KERNA_PASSWORD");
    return kerna::TryLogon(logon) == kerna::LogonOutcome::LoggedOn &&
           kerna::CompleteLogonSequence(true);
}

// The data selection as the wizard opens it on the demo, the focus on the data chosen last
// (area 1).
int ShowDataSelection() {
    kerna::StartupState state;
    if (!LogOnAsDemoOperator(state)) return 1;
    kerna::Env().CurrentDataDir = kerna::Env().DataRoot + "/data/0001";
    kerna::RegisterSelectionProcesses();
    return kerna::LaunchProcess("BzDataSenkaku", 1,
                                "SyoriType=3\rJyokenSet=1\rDataType=-13\rCodeType=0\r"
                                "DataVerMajor=10");
}

// The data selection's refusal of a demo data that another operator has open, by the check
// the selection runs on the data's own descriptor.
int ShowStateBox() {
    kerna::StartupState state;
    if (!LogOnAsDemoOperator(state)) return 1;
    const std::string folder = DemoDataDir(2);
    kerna::TDataInfomation descriptor;
    kerna::TDataInfomationRec rec;
    if (!descriptor.ReadIniFile({}, folder, rec)) return 1;
    rec.Status = 2;
    rec.OpCode = 100000011;
    rec.Operator = "山田　花子";
    descriptor.WriteIniFile(folder, "DATASTS", rec);
    kerna::CheckDataState(descriptor, folder, false);
    return 0;
}

// A database error as the database module reports it: the demo's data whose database file has
// gone, connected by the real client.
int ShowDbError() {
    kerna::StartupState state;
    if (!LogOnAsDemoOperator(state)) return 1;
    // As once the wizard window is up, the boxes carry the program's name.
    kerna::Env().AppDisplayName = kAppDisplayName;
    const std::string folder = DemoDataDir(3);
    std::filesystem::remove(kerna::UserDatabasePath(folder));
    kerna::db::DM().fnAccDatConnected({}, folder, false);
    return 0;
}

// "共有データの選択" as 共有取得 on a free row opens it, on the demo's file server (the folder
// shared-server beside AppInfo.ini, named as a network path).
int ShowSharedArea() {
    kerna::StartupState state;
    if (!LogOnAsDemoOperator(state)) return 1;
    const std::string demo =
        std::filesystem::path(kerna::platform::AppInfoPath()).parent_path().string();
    kerna::RememberSharedRoot("/" + demo + "/shared-server/BeldaData/Zaimu/data/0008");
    kerna::TDataInfomation descriptor(kerna::ProductLocationOf(state.AppInfo),
                                      kerna::platform::RegistryPath());
    std::string area;
    std::string name;
    kerna::ChooseSharedArea(nullptr, descriptor, area, name);
    return 0;
}

// The wizard's question when the statements disagree: the equity assignments leave an account
// with a balance out of the equity-change statement.
int ShowDifferences() {
    const kerna::StatementCheck unassigned{"「別途積立金」の期末残高",
                                           "貸借対照表",
                                           kerna::Currency::FromYen(3000000),
                                           "株主資本等変動計算書（割り当てなし）",
                                           {}};
    kerna::AskToSaveDespite({unassigned});
    return 0;
}

const std::map<std::string, std::function<int()>>& States() {
    static const std::map<std::string, std::function<int()>> states{
        {"data-server", ShowDataServer},
        {"data-selection", ShowDataSelection},
        {"confirmation", ShowConfirmation},
        {"differences", ShowDifferences},
        {"shared-area", ShowSharedArea},
        {"state-box", ShowStateBox},
        {"db-error", ShowDbError},
        {"progress", ShowProgress},
        {"period-april-march", [] { return ShowPeriod(Day(2025, 4, 1), Day(2026, 3, 31)); }},
        {"period-six-months", [] { return ShowPeriod(Day(2025, 10, 1), Day(2026, 3, 31)); }},
        {"wizard-intro", [] { return ShowWizard("page1", 1); }},
        {"wizard-data", [] { return ShowWizard("page2", 1); }},
        {"wizard-conditions", [] { return ShowWizard("page3", 1); }},
        {"wizard-equity", [] { return ShowWizard("page9", 1); }},
        {"wizard-equity-medical", [] { return ShowWizard("page9", 4); }},
        {"wizard-file", [] { return ShowWizard("page4", 1); }},
        {"wizard-summary", [] { return ShowWizard("page5", 1); }},
        {"save-dialog",
         [] { return ShowWizard("page4", 1, [](auto& form) { OpenSaveDialog(form, false); }); }},
        {"overwrite-question",
         [] { return ShowWizard("page4", 1, [](auto& form) { OpenSaveDialog(form, true); }); }},
        {"finish-failed", [] { return ShowWizard("page5", 1, FinishIntoRemovedFolder); }},
        {"statements-view",
         [] {
             return ShowWizard("page5", 1, [](auto& form) { Click(form, "btnNaiyouKakunin"); });
         }},
    };
    return states;
}

int Usage() {
    std::fputs("usage: kerna-screens STATE\nstates:", stderr);
    for (const auto& [name, show] : States()) std::fprintf(stderr, " %s", name.c_str());
    std::fputs("\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kerna::ui::InstallQtTranslations();
    kerna::ui::InstallFocusMarks();
    if (argc != 2) return Usage();
    const auto state = States().find(argv[1]);
    if (state == States().end()) return Usage();
    kerna::SetMessageService(std::make_unique<kerna::ui::QtMessageService>());
    kerna::Env().AppDisplayName = kAppDisplayName;
    return state->second();
}
