// The equity assignment page of the wizard window: the make flag, the two grids of the data's
// equity lines and change reasons with their targets, the selection dialog and the Delete key.

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "db/DataSettings.h"
#include "db/TDM.h"
#include "selection/Blanks.h"
#include "taxdata/KabunusiSihonHendou.h"
#include "taxdata/hj21.h"
#include "wizard/CorporateExporter.h"
#include "wizard/EquityAssignments.h"
#include "wizard/PageRules.h"
#include "wizard/dialogs/Form1.h"
#include "wizard/dialogs/JiyuuSentakuDialog.h"

namespace kerna {
namespace {

constexpr int kMedicalDataType = 3;

std::vector<THojinZeiWariateItem>& LinesOf(THojinZeiKabunusiSihonHendouKeisansyo& equity,
                                           bool accounts) {
    return accounts ? equity.Accounts : equity.Reasons;
}

}  // namespace

bool TForm1::PrepareEquityPage() {
    const db::DataSettings& data = db::AccInfo();
    THojinZeiKabunusiSihonHendouKeisansyo& equity = *CorporateExporter(state_).EquityStatement;
    if (data.DATATYPE == kMedicalDataType) {
        SakuseiCheck9->setChecked(false);
        SakuseiCheck9->setEnabled(false);
        pnlHojinIryou->show();
        pnlHojinIryou->raise();
        return PrepareEquityAssignments(equity, data.DATATYPE);
    }
    SakuseiCheck9->setEnabled(true);
    pnlHojinIryou->hide();
    if (!DataConnected) {
        DataConnected = db::DM().fnAccDatConnected(Env().ServerHost, Env().CurrentDataDir, true);
    }
    if (!PrepareEquityAssignments(equity, data.DATATYPE)) return false;
    SakuseiCheck9->setChecked(equity.MakeFlag == 1);
    SakuseiCheck9Click();
    FillEquityGrid(KamokuList9a, true);
    FillEquityGrid(KamokuList9b, false);
    return true;
}

void TForm1::FillEquityGrid(QTableWidget* grid, bool accounts) {
    const QString program = QString::fromStdString(state_.Exporter->ProgramName);
    grid->setHorizontalHeaderLabels(
        {program + (accounts ? "　印刷名称" : "　変動事由"),
         accounts ? "法人税のケルナ　使用できる勘定科目" : "法人税のケルナ　使用できる変動事由"});
    const auto& lines = LinesOf(*CorporateExporter(state_).EquityStatement, accounts);
    grid->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < grid->rowCount(); ++row) {
        const THojinZeiWariateItem& line = lines[static_cast<size_t>(row)];
        grid->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(line.SourceName)));
        grid->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(line.AssignedName)));
    }
}

void TForm1::SakuseiCheck9Click() {
    const bool on = SakuseiCheck9->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{Label1, Label2, Label3, Memo1,
                                                           KamokuList9a, KamokuList9b}) {
        widget->setEnabled(on);
    }
    for (QTableWidget* grid : {KamokuList9a, KamokuList9b}) {
        QPalette colours = grid->palette();
        colours.setColor(QPalette::Text, on ? QColor(Qt::black)
                                            : colours.color(QPalette::Disabled, QPalette::Text));
        grid->setPalette(colours);
    }
}

void TForm1::JiyuuList8DblClick(QTableWidget* grid, int row) {
    if (row < 0 || row >= grid->rowCount()) return;
    const QString printName = grid->item(row, 0)->text();
    if (TrimBlanks(printName.toStdString()).empty() &&
        ShowMessage(MsgKind::Confirmation,
                    "決算書の印刷名称は空白ですが使用できる勘定科目を設定しますか？",
                    MsgButtons::YesNo) != MsgResult::Yes) {
        return;
    }
    const bool accounts = grid == KamokuList9a;
    TJiyuuSentakuDialog dialog(this, printName, accounts ? "Kamoku" : "Jiyuu");
    dialog.PreselectName(grid->item(row, 1)->text());
    if (dialog.exec() != QDialog::Accepted) return;
    THojinZeiWariateItem& line =
        LinesOf(*CorporateExporter(state_).EquityStatement, accounts)[static_cast<size_t>(row)];
    line.AssignedName = dialog.SelectedName.toStdString();
    line.AssignedIndex = dialog.SelectedIndex;
    grid->item(row, 1)->setText(dialog.SelectedName);
}

void TForm1::JiyuuList8KeyUp(QTableWidget* grid, int key, Qt::KeyboardModifiers modifiers) {
    if (key != Qt::Key_Delete ||
        (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        return;
    }
    const int row = grid->currentRow();
    if (row < 0 || row >= grid->rowCount()) return;
    THojinZeiWariateItem& line = LinesOf(*CorporateExporter(state_).EquityStatement,
                                         grid == KamokuList9a)[static_cast<size_t>(row)];
    line.AssignedName.clear();
    line.AssignedIndex = -1;
    grid->item(row, 1)->setText(QString());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease &&
        (watched == KamokuList9a || watched == KamokuList9b)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        JiyuuList8KeyUp(static_cast<QTableWidget*>(watched), key->key(), key->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::LeaveEquityPage() {
    THojinZeiKabunusiSihonHendouKeisansyo& equity = *CorporateExporter(state_).EquityStatement;
    equity.MakeFlag = 0;
    if (!SakuseiCheck9->isChecked()) return true;
    equity.MakeFlag = 1;
    const std::string refusal = EquityAssignmentRefusal(equity);
    if (refusal.empty()) return true;
    ShowMessage(MsgKind::Warning, refusal);
    return false;
}

}  // namespace kerna
