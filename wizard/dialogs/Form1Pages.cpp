// The wizard window's pages and buttons: their controls, texts and places, and the pages that
// the target kind and the caller's hand-off remove.

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "common/PeriodModel.h"
#include "taxdata/hj21.h"
#include "ui/TxAnimeProgressDialog.h"
#include "ui/TxKikanPanel16.h"
#include "ui/TxWizard.h"
#include "wizard/dialogs/Form1.h"

namespace kerna {
namespace {

constexpr int kPageHeight = 392;
constexpr int kLeft = 24;
constexpr int kWidth = 629;
constexpr int kLastLineTop = 352;
// Wide enough for "10 11 12" to stay apart.
constexpr int kPeriodCellWidth = 24;

const QStringList kAllPages = {"page1", "page2", "page3", "page10", "page6",
                               "page7", "page9", "page8", "page4",  "page5"};

template <typename Widget, typename... Args>
Widget* Make(QWidget* parent, const char* name, const QRect& place, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    widget->setGeometry(place);
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& place, const QString& text) {
    auto* label = Make<QLabel>(parent, name, place, text);
    label->setWordWrap(true);
    return label;
}

// A read-only text without frame, as the pages' explanations.
QPlainTextEdit* MakeNote(QWidget* parent, const char* name, const QRect& place) {
    auto* memo = Make<QPlainTextEdit>(parent, name, place);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->viewport()->setAutoFillBackground(false);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

QTableWidget* MakeEquityGrid(QWidget* parent, const char* name, const QRect& place) {
    auto* grid = Make<QTableWidget>(parent, name, place, 0, 2);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->horizontalHeader()->setDefaultSectionSize(190);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setWordWrap(false);
    return grid;
}

}  // namespace

void TForm1::BuildPages() {
    Wizard1 = Make<ui::TxWizard>(this, "Wizard1", QRect(0, 0, width(), kPageHeight));
    for (const QString& name : kAllPages) Wizard1->AddPage(name);
    BuildPage1(Wizard1->findChild<QWidget*>("page1"));
    BuildPage2(Wizard1->findChild<QWidget*>("page2"));
    BuildPage3(Wizard1->findChild<QWidget*>("page3"));
    BuildPage9(Wizard1->findChild<QWidget*>("page9"));
    BuildPage4(Wizard1->findChild<QWidget*>("page4"));
    BuildPage5(Wizard1->findChild<QWidget*>("page5"));
    BuildButtons();
    xAnimeProgressDialog1 = new ui::TxAnimeProgressDialog(this);
    xAnimeProgressDialog1->setObjectName("xAnimeProgressDialog1");
    xAnimeProgressDialog1->SetCommonAVI(ui::TxCommonAvi::aviBusy);
    xAnimeProgressDialog1->SetCancelBtnShow(false);
}

void TForm1::BuildPage1(QWidget* page) {
    Memo1a = MakeNote(page, "Memo1a", QRect(kLeft, 24, kWidth, 48));
    Memo1b = MakeNote(page, "Memo1b", QRect(kLeft, 88, kWidth, 220));
}

void TForm1::BuildPage2(QWidget* page) {
    Label2a = MakeLabel(page, "Label2a", QRect(kLeft, 24, kWidth, 20), QString());
    btnDataSentaku =
        Make<QPushButton>(page, "btnDataSentaku", QRect(kLeft, 56, 150, 28), "データ選択を開く");
    connect(btnDataSentaku, &QPushButton::clicked, this, [this] { btnDataSentakuClick(); });
    listDataInfo = Make<QTableWidget>(page, "listDataInfo", QRect(kLeft, 96, 415, 150), 0, 2);
    listDataInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    listDataInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    listDataInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listDataInfo->setHorizontalHeaderLabels({"項目", "内容"});
    listDataInfo->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    listDataInfo->horizontalHeader()->resizeSection(0, 150);
    listDataInfo->horizontalHeader()->resizeSection(1, 261);
    listDataInfo->verticalHeader()->hide();
    listDataInfo->verticalHeader()->setDefaultSectionSize(20);
    MakeLabel(page, "Label2c", QRect(kLeft, kLastLineTop, kWidth, 20),
              "対象のデータが正しく指定されているか確認し、[次へ]をクリックしてください。");
}

void TForm1::BuildPage3(QWidget* page) {
    Label3a =
        MakeLabel(page, "Label3a", QRect(kLeft, 24, kWidth, 20), "計算条件を指定してください。");
    auto* period =
        Make<QGroupBox>(page, "GroupBox3a", QRect(kLeft, 56, kWidth, 92), "計算対象期間");
    xKikanPanel3a = new ui::TxKikanPanel16(period);
    xKikanPanel3a->setObjectName("xKikanPanel3a");
    xKikanPanel3a->setGeometry(16, 28, 8 + kSlotCount * kPeriodCellWidth, 26);
    connect(xKikanPanel3a, &ui::TxKikanPanel16::MouseUp, this, [this] { xKikanPanel3aMouseUp(); });
    lblKikanComment =
        MakeLabel(period, "lblKikanComment", QRect(16, 62, kWidth - 32, 20),
                  "期首月～６ヶ月目までを選ぶと上期、７ヶ月目以降を選ぶと通期として処理します。");
    lblKikanComment->hide();
    auto* tax = Make<QGroupBox>(page, "GroupBox3b", QRect(kLeft, 160, 300, 60), "消費税計算区分");
    RadioButton3a = Make<QRadioButton>(tax, "RadioButton3a", QRect(16, 26, 100, 22), "税込み");
    RadioButton3b = Make<QRadioButton>(tax, "RadioButton3b", QRect(140, 26, 100, 22), "税抜き");
    MakeLabel(page, "Label3b", QRect(kLeft, kLastLineTop, kWidth, 20),
              "計算条件が正しく指定されているか確認し、[次へ]をクリックしてください。");
}

void TForm1::BuildPage9(QWidget* page) {
    Label1 = MakeLabel(page, "Label1", QRect(kLeft, 10, kWidth, 20),
                       "株主資本等変動計算書で使用する勘定科目と変動事由の割り当てを設定します。");
    SakuseiCheck9 = Make<QCheckBox>(page, "SakuseiCheck9", QRect(kLeft, 34, 360, 22),
                                    "株主資本等変動計算書を作成する");
    connect(SakuseiCheck9, &QCheckBox::clicked, this, [this] { SakuseiCheck9Click(); });
    Label2 = MakeLabel(page, "Label2", QRect(kLeft, 60, 200, 18), "[勘定科目]");
    KamokuList9a = MakeEquityGrid(page, "KamokuList9a", QRect(kLeft, 78, 430, 124));
    Label3 = MakeLabel(page, "Label3", QRect(kLeft, 208, 200, 18), "[変動事由]");
    KamokuList9b = MakeEquityGrid(page, "KamokuList9b", QRect(kLeft, 226, 430, 124));
    for (QTableWidget* grid : {KamokuList9a, KamokuList9b}) {
        connect(grid, &QTableWidget::cellDoubleClicked, this,
                [this, grid](int row) { JiyuuList8DblClick(grid, row); });
        grid->installEventFilter(this);
    }
    Memo1 = MakeNote(page, "Memo1", QRect(462, 78, 200, 230));
    Memo1->setPlainText(
        "設定方法について:"
        "\n①設定したい項目行でﾏｳｽをﾀﾞﾌﾞ\nﾙｸﾘｯｸすると「選択ﾀﾞｲｱﾛｸﾞ」が開\nきます。\n"
        "②「選択ﾀﾞｲｱﾛｸﾞ」のリストより\n対象項目を選んでください。\n\n\n設定した項目の削除について:"
        "\n"
        "①削除したい項目行で[Delete]\nｷｰを押してください。");
    QPalette blue = Memo1->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    Memo1->setPalette(blue);
    MakeLabel(
        page, "Label4", QRect(kLeft, 358, kWidth, 20),
        "勘定科目、変動事由が正しく割り当てられているか確認し、[次へ]をクリックしてください。");

    pnlHojinIryou = Make<QFrame>(page, "pnlHojinIryou", QRect(0, 0, width(), kPageHeight));
    pnlHojinIryou->setAutoFillBackground(true);
    auto* caution = MakeLabel(pnlHojinIryou, "lblIryou1", QRect(kLeft, 60, kWidth, 22), "※ 注意 ※");
    caution->setStyleSheet("color: red; font-weight: bold;");
    MakeLabel(pnlHojinIryou, "lblIryou2", QRect(kLeft, 92, kWidth, 40),
              "損益計算書の 「剰余金増加額」 または 「剰余金減少額」の 科目残高が発生して\n"
              "いる場合は該当科目の連動は行われません。");
    auto* input = MakeLabel(pnlHojinIryou, "lblIryou3", QRect(kLeft, 140, kWidth, 22),
                            "データ連動後に、「法人税のケルナ」より残高を入力する必要があります。");
    input->setStyleSheet("font-weight: bold;");
    pnlHojinIryou->hide();
}

void TForm1::BuildPage4(QWidget* page) {
    Label4a = MakeLabel(page, "Label4a", QRect(kLeft, 24, kWidth, 20), QString());
    auto* file = Make<QGroupBox>(page, "GroupBox4a", QRect(kLeft, 56, kWidth, 68), "中間ﾌｧｲﾙ");
    Edit4a = Make<QLineEdit>(file, "Edit4a", QRect(16, 28, 508, 26));
    BitBtn4a = Make<QPushButton>(file, "BitBtn4a", QRect(532, 27, 80, 28), "参照");
    connect(BitBtn4a, &QPushButton::clicked, this, [this] { BitBtn4aClick(); });
    MakeLabel(page, "Label4b", QRect(kLeft, kLastLineTop, kWidth, 20),
              "中間ファイル名が正しく指定されているか確認し、[次へ]をクリックしてください。");
}

void TForm1::BuildPage5(QWidget* page) {
    auto* memo5a = MakeNote(page, "Memo5a", QRect(kLeft, 16, kWidth, 44));
    memo5a->setPlainText(
        "以上で設定が完了しました。\n内容を確認し、よろしければ[完了]をクリックしてください。");
    Memo5b = Make<QPlainTextEdit>(page, "Memo5b", QRect(kLeft, 66, kWidth, 276));
    Memo5b->setReadOnly(true);
    Memo5b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo5b->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Fixed pitch, so that the colons line up.
    QFont fixed;
    fixed.setFamilies({"ＭＳ ゴシック", "Noto Sans Mono CJK JP", "Noto Sans CJK JP", "monospace"});
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    fixed.setPixelSize(12);
    Memo5b->setFont(fixed);
    QPalette face = Memo5b->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    Memo5b->setPalette(face);
    auto* check = Make<QPushButton>(page, "btnNaiyouKakunin",
                                    QRect(kLeft + kWidth - 130, kLastLineTop - 4, 130, 28),
                                    "内容の確認(&V)...");
    connect(check, &QPushButton::clicked, this, [this] { btnNaiyouKakuninClick(); });
}

void TForm1::BuildButtons() {
    auto* line = Make<QFrame>(this, "Bevel1", QRect(8, kPageHeight, width() - 16, 2));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    const int top = kPageHeight + 10;
    Button1 = Make<QPushButton>(this, "Button1", QRect(398, top, 86, 28), "< 戻る(&B)");
    Button2 = Make<QPushButton>(this, "Button2", QRect(486, top, 86, 28), "次へ(&N) >");
    btnCancel = Make<QPushButton>(this, "btnCancel", QRect(582, top, 86, 28), "ｷｬﾝｾﾙ");
    Button2->setDefault(true);
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    Wizard1->SetBackButton(Button1);
    Wizard1->SetNextButton(Button2);
    connect(Wizard1, &ui::TxWizard::PageChanged, this, [this] { Wizard1PageChanged(); });
    connect(Wizard1, &ui::TxWizard::NextClicking, this, &TForm1::Wizard1NextClicking,
            Qt::DirectConnection);
    connect(Wizard1, &ui::TxWizard::NextClick, this, &TForm1::Wizard1NextClick);
}

bool TForm1::HasPage(const QString& name) const {
    return Wizard1->Pages().contains(name);
}

void TForm1::RemovePage(const QString& name) {
    const int index = static_cast<int>(Wizard1->Pages().indexOf(name));
    if (index < 0) return;
    // Out of the page sequence for the whole run; kept hidden, so its controls stay valid.
    QWidget* page = Wizard1->widget(index);
    Wizard1->removeWidget(page);
    page->hide();
}

void TForm1::RemovePages() {
    const std::string& kind = TargetKind();
    const bool groupKind = kind == "HJ_G" || kind == "ST_G" || kind == "RC_G";
    for (const char* page : {"page6", "page7", "page8"}) RemovePage(page);
    if (kind != "HJ" && kind != "RC") RemovePage("page9");
    if (groupKind) RemovePage("page3");
    if (kind != "UG_G") RemovePage("page10");
}

void TForm1::SetCreationTexts() {
    const TComDataExport& exporter = *state_.Exporter;
    const QString program = QString::fromStdString(exporter.ProgramName);
    const QString target = QString::fromStdString(exporter.TargetName);
    if (CallerMode()) {
        Memo1a->setPlainText(
            QString("『%1』から『%2』へデータの連動をおこないます。").arg(program, target));
    } else {
        Memo1a->setPlainText(
            QString("『%1』から『%2』へデータを連動させるための\n中間ファイルを作成します。")
                .arg(program, target));
    }
    Memo1b->setPlainText(QString("『%1』が起動している場合は終了してください。\n\n\n\n\n\n"
                                 "作成を始めるには[次へ]をクリックしてください。")
                             .arg(program));
    Label2a->setText("連動元となる対象データを「データ選択を開く」ボタンを押して指定します。");
    Label4a->setText(QString("連動先となる『%1』で使用する中間ファイルを指定します。").arg(target));
    const std::string& kind = TargetKind();
    if (kind == "HJ" || kind == "RC") {
        // Disabled and enabled again, so the panel redraws its cells.
        xKikanPanel3a->setEnabled(false);
        xKikanPanel3a->setEnabled(true);
        xKikanPanel3a->SetKikanMove(false);
        SakuseiCheck9->setChecked(true);
        SakuseiCheck9Click();
    }
    Edit4a->setText(QString::fromStdString(exporter.ExportFileName));
}

}  // namespace kerna
