#include "wizard/dialogs/JiyuuSentakuDialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "common/MessageService.h"
#include "taxdata/EquityTables.h"

namespace kerna {
namespace {

constexpr int kClientWidth = 367;
constexpr int kClientHeight = 340;

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <size_t N>
QStringList Entries(const std::array<std::string_view, N>& table) {
    QStringList names;
    for (std::string_view name : table) names.append(FromView(name));
    return names;
}

}  // namespace

TJiyuuSentakuDialog::TJiyuuSentakuDialog(QWidget* owner, const QString& printName,
                                         const QString& mode)
    : QDialog(owner), mode_(mode) {
    setObjectName("JiyuuSentakuDialog");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    const bool accounts = mode == "Kamoku";
    ItemWord = accounts ? "勘定科目" : "変動事由";
    setWindowTitle("使用できる" + ItemWord);
    const QStringList names = accounts ? Entries(EquityAccountTable) : Entries(ChangeReasonTable);

    Label1 = new QLabel(
        QString("[%1]欄に割り当てる%2を選択してください。").arg(printName, ItemWord), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(12, 10, kClientWidth - 24, 20);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setGeometry(12, 34, kClientWidth - 24, 256);
    ListView1->setColumnCount(1);
    ListView1->setHeaderLabels({ItemWord});
    ListView1->header()->resizeSection(0, 300);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < names.size(); ++i) {
        ListView1->addTopLevelItem(new QTreeWidgetItem(QStringList{names[i]}));
        positions_.append(QString("%1=%2").arg(names[i]).arg(i));
    }
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1DblClick(); });

    btnOK = new QPushButton("確定", this);
    btnOK->setObjectName("btnOK");
    btnOK->setGeometry(kClientWidth - 184, 302, 80, 26);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    btnCancel = new QPushButton("ｷｬﾝｾﾙ", this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setGeometry(kClientWidth - 92, 302, 80, 26);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ListView1->setFocus();
}

void TJiyuuSentakuDialog::PreselectName(const QString& name) {
    if (name.isEmpty()) return;
    const QList<QTreeWidgetItem*> found = ListView1->findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) return;
    ListView1->setCurrentItem(found.first());
    ListView1->scrollToItem(found.first(), QAbstractItemView::PositionAtTop);
}

int TJiyuuSentakuDialog::PositionOf(const QString& name) const {
    const QString prefix = name + "=";
    for (const QString& line : positions_) {
        if (line.startsWith(prefix)) return line.mid(prefix.size()).toInt();
    }
    return -1;
}

void TJiyuuSentakuDialog::btnOKClick() {
    SelectedName.clear();
    SelectedIndex = -1;
    // Of several selected items the first in the list counts.
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < ListView1->topLevelItemCount() && !first; ++i) {
        if (ListView1->topLevelItem(i)->isSelected()) first = ListView1->topLevelItem(i);
    }
    if (first) {
        SelectedName = first->text(0);
        SelectedIndex = PositionOf(SelectedName);
        accept();
        return;
    }
    const std::string ask =
        ItemWord.toStdString() + "が選択されていません。\r画面を閉じてもよろしいですか？\r";
    if (ShowMessage(MsgKind::Information, ask, MsgButtons::YesNo) == MsgResult::Yes) reject();
}

void TJiyuuSentakuDialog::ListView1DblClick() {
    btnOKClick();
}

}  // namespace kerna
