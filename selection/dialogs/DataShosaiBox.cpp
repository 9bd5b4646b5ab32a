#include "selection/dialogs/DataShosaiBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Date.h"
#include "db/DataSettings.h"
#include "selection/DataState.h"
#include "selection/dialogs/DataDialogLook.h"
#include "ui/WindowPlacement.h"

namespace kerna {
namespace {

constexpr int kNameChars = 40;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* Fact(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// "する（3）" for a data that manages branches or departments, else "しない".
QString Managed(int used, int count) {
    return used != 0 ? QString("する（%1）").arg(count) : QString("しない");
}

QString Period(const TDataInfomationRec& info) {
    return Q(MakeKikanText(ParseDate(info.Kishu), ParseDate(info.Kimatu)));
}

}  // namespace

TDataShosaiBox::TDataShosaiBox(const TDataDetails& details, QWidget* parent)
    : QDialog(parent),
      edtName_(new QLineEdit(this)),
      chkClearState_(new QCheckBox("データの状態をクリアする", this)),
      chkUpdateLock_(new QCheckBox("禁止する", this)) {
    setObjectName("DataShosaiBox");
    setWindowTitle("データの詳細情報");
    ApplyDataDialogLook(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeManagement(details));
    layout->addWidget(MakeBasics(details));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOk");
    buttons->button(QDialogButtonBox::Cancel)->setText("キャンセル");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    ui::FixDialogSize(this, {});
}

QWidget* TDataShosaiBox::MakeManagement(const TDataDetails& details) {
    auto* group = new QGroupBox("管理情報", this);
    auto* form = new QFormLayout(group);
    const TDataInfomationRec& info = details.Info;
    form->addRow("データフォルダ", Fact(Q(details.Folder), "lblFolder", group));
    QString state = Q(DataStateName(info.Status));
    if (details.Broken) state += "（破損）";
    form->addRow("データの状態", Fact(state, "lblState", group));
    chkClearState_->setObjectName("chkClearState");
    // Only a data held, locked or marked broken has a state to clear.
    chkClearState_->setEnabled(info.Status != kDataFree || details.Broken);
    form->addRow("", chkClearState_);
    chkUpdateLock_->setObjectName("chkUpdateLock");
    chkUpdateLock_->setChecked(info.UpdateLock != 0);
    form->addRow("データの更新", chkUpdateLock_);
    return group;
}

QWidget* TDataShosaiBox::MakeBasics(const TDataDetails& details) {
    auto* group = new QGroupBox("基本情報", this);
    auto* form = new QFormLayout(group);
    const TDataInfomationRec& info = details.Info;
    form->addRow("コード", Fact(Q(info.Code), "lblCode", group));
    form->addRow("データ種類", Fact(Q(db::DataTypeName(info.DataKbn)), "lblDataKind", group));
    form->addRow("会社名", Fact(Q(info.Shougou), "lblShougou", group));
    form->addRow("フリガナ", Fact(Q(info.Kana), "lblKana", group));
    edtName_->setObjectName("edtDataListName");
    edtName_->setMaxLength(kNameChars);
    edtName_->setText(Q(info.DataListName));
    form->addRow("データリスト名", edtName_);
    form->addRow("会計年度", Fact(QString("%1 期").arg(info.Nendo), "lblNendo", group));
    form->addRow("会計期間", Fact(Period(info), "lblKikan", group));
    form->addRow("担当者", Fact(QString::number(info.Tanto), "lblTanto", group));
    form->addRow("部門管理", Fact(Managed(info.Bumon, info.BumonCnt), "lblBumon", group));
    form->addRow("支店管理", Fact(Managed(info.Siten, info.SitenCnt), "lblSiten", group));
    form->addRow("仕訳件数", Fact(QString::number(info.Siwake), "lblSiwake", group));
    return group;
}

TDataDetailsChange TDataShosaiBox::Change() const {
    TDataDetailsChange change;
    change.DataListName = edtName_->text().toStdString();
    change.UpdateLock = chkUpdateLock_->isChecked();
    change.ClearState = chkClearState_->isChecked();
    return change;
}

}  // namespace kerna
