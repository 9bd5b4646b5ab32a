#include "selection/dialogs/DataSentakuBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "common/AppEnvironment.h"
#include "common/MessageService.h"
#include "db/OperatorSettings.h"
#include "db/TDM.h"
#include "selection/dialogs/DataDialogLook.h"
#include "selection/dialogs/DataListModel.h"
#include "selection/dialogs/DataPlaceBox.h"
#include "selection/dialogs/DataShosaiBox.h"
#include "selection/dialogs/SharedAreaBox.h"
#include "selection/dialogs/VirtualKey.h"
#include "ui/WindowPlacement.h"

namespace kerna {
namespace {

constexpr int kWidth = 992;
constexpr int kHeight = 564;
constexpr int kColumnWidths[kColumnCount] = {40, 70, 280, 80, 180, 200, 90, 32, 32};
constexpr int kNameWidthWithIcons = 248;
// Rows kept above the previous data's row when the window opens.
constexpr int kRowsAbovePrevious = 6;
constexpr int kSearchBoxAbove = 12;
constexpr int kSearchBoxLeft = 4;
// The longest hint, the stand-alone one, takes five lines at this width.
constexpr int kHintLines = 5;
constexpr const char* kKeyNames[kKeyCount] = {"btnEsc", "btnF1", "btnF2", "btnF3", "btnF4",
                                              "btnF5",  "btnF6", "btnF7", "btnF8", "btnF12"};
constexpr const char* kHintProperty = "hint";
// The host menu's question: how many processes other than the menu are open.
constexpr int kOpenProcessesQuery = 10;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The hint text as the memo shows it: the system's "\r\n" as line breaks.
QString HintText(const std::string& hint) {
    QString text = Q(LongHint(hint));
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}

}  // namespace

TDataSentakuBox::TDataSentakuBox(QWidget* parent)
    : QDialog(parent),
      model_(new TDataListModel(selection_, this)),
      grid_(new QTableView(this)),
      btnInfo_(Button("情報", "btnInfo", this)),
      btnRefresh_(Button("更新", "btnRefresh", this)),
      btnSearch_(Button("検索", "btnSearch", this)),
      btnSearchCancel_(Button("検索解除", "btnSearchCancel", this)),
      btnShareGet_(Button("共有取得", "btnShareGet", this)),
      btnShareStore_(Button("共有保管", "btnShareStore", this)),
      chkShareAuto_(new QCheckBox("共有データの取得と保管を自動化する", this)),
      lblDataPlace_(new QLabel("データの場所:", this)),
      cmbDataPlace_(new QComboBox(this)),
      btnDataPlace_(Button("設定", "btnDataPlace", this)),
      memoHint_(new QPlainTextEdit(this)),
      lblSearch_(new QLabel(this)) {
    FormCreate();
}

TDataSentakuBox::~TDataSentakuBox() = default;

void TDataSentakuBox::FormCreate() {
    setObjectName("DataSentakuBox");
    setWindowTitle(selection_.Mode() == 1 ? "データ選択（サーバー）" : "データ選択");
    ui::FixDialogSize(this, QSize(kWidth, kHeight));
    // Before the grid and the hint take their heights from the font.
    ApplyDataDialogLook(*this, {grid_});
    SetupGrid();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeTools());
    layout->addWidget(grid_, 1);
    layout->addWidget(MakeBottomPanel());

    lblSearch_->setObjectName("lblIncSearch");
    lblSearch_->setStyleSheet(
        "QLabel { background: #ffffc0; border: 1px solid #808080; padding: 1px 4px; }");
    lblSearch_->hide();
    searchTimer_.setSingleShot(true);
    // The pauses of the search are part of its feel: kept to the millisecond.
    searchTimer_.setTimerType(Qt::PreciseTimer);
    connect(&searchTimer_, &QTimer::timeout, this, &TDataSentakuBox::IncrementalTimeout);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now)) {
            ShowHint(now);
            UpdateKeys();
        }
    });
    UpdateKeys();
}

QWidget* TDataSentakuBox::MakeTools() {
    auto* tools = new QWidget(this);
    auto* row = new QHBoxLayout(tools);
    row->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* button : {btnInfo_, btnRefresh_, btnSearch_, btnSearchCancel_}) {
        row->addWidget(button);
    }
    row->addStretch(1);
    MakeDataPlaces(row);
    chkShareAuto_->setObjectName("chkShareAuto");
    for (QWidget* shared :
         {static_cast<QWidget*>(btnShareGet_), static_cast<QWidget*>(btnShareStore_),
          static_cast<QWidget*>(chkShareAuto_)}) {
        row->addWidget(shared);
        shared->setVisible(selection_.Mode() == 0);
    }
    connect(btnRefresh_, &QPushButton::clicked, this, &TDataSentakuBox::DataListRefresh);
    connect(btnInfo_, &QPushButton::clicked, this, &TDataSentakuBox::ShowDetails);
    connect(btnShareGet_, &QPushButton::clicked, this, &TDataSentakuBox::ShareGetClick);
    connect(btnShareStore_, &QPushButton::clicked, this, &TDataSentakuBox::ShareStoreClick);
    connect(chkShareAuto_, &QCheckBox::toggled, this, [this](bool on) {
        selection_.SetShareAuto(on);
        UpdateKeys();
    });
    return tools;
}

void TDataSentakuBox::MakeDataPlaces(QHBoxLayout* row) {
    lblDataPlace_->setObjectName("lblDataPlace");
    lblDataPlace_->setBuddy(cmbDataPlace_);
    cmbDataPlace_->setObjectName("cmbDataPlace");
    cmbDataPlace_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbDataPlace_->installEventFilter(this);
    for (QWidget* place :
         {static_cast<QWidget*>(lblDataPlace_), static_cast<QWidget*>(cmbDataPlace_),
          static_cast<QWidget*>(btnDataPlace_)}) {
        row->addWidget(place);
        place->setVisible(selection_.IsServer());
    }
    // A place picked from the list is the change done: the list follows at once.
    connect(cmbDataPlace_, &QComboBox::activated, this, [this] {
        LeaveDataPlace();
        grid_->setFocus();
    });
    connect(btnDataPlace_, &QPushButton::clicked, this, &TDataSentakuBox::ShowDataPlaceBox);
}

QWidget* TDataSentakuBox::MakeBottomPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName("pnlBottom");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    memoHint_->setObjectName("memoHint");
    memoHint_->setReadOnly(true);
    memoHint_->setFocusPolicy(Qt::NoFocus);
    const int margins =
        2 * (memoHint_->frameWidth() + static_cast<int>(memoHint_->document()->documentMargin()));
    memoHint_->setFixedHeight(memoHint_->fontMetrics().lineSpacing() * kHintLines + margins);
    column->addWidget(memoHint_);
    auto* keys = new QHBoxLayout;
    for (int key = 0; key < kKeyCount; ++key) {
        QPushButton* button = Button("", kKeyNames[key], panel);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, key] { FunctionKeyClick(key); });
        keys_[key] = button;
        keys->addWidget(button);
    }
    column->addLayout(keys);
    return panel;
}

void TDataSentakuBox::SetupGrid() {
    grid_->setObjectName("gridDataList");
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setAlternatingRowColors(true);
    grid_->setWordWrap(false);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    QHeaderView* header = grid_->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    const bool server = selection_.Mode() == 1 || selection_.Mode() == 2;
    const bool standAlone = selection_.Mode() == 0;
    grid_->setColumnHidden(kColLock, !server);
    grid_->setColumnHidden(kColShare, !standAlone);
    for (int column = 0; column < kColumnCount; ++column) {
        grid_->setColumnWidth(column, kColumnWidths[column]);
    }
    if (server || standAlone) grid_->setColumnWidth(kColName, kNameWidthWithIcons);
    grid_->setProperty(kHintProperty, Q(selection_.Hint()));
    grid_->installEventFilter(this);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { UpdateKeys(); });
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (column > kColVersion) return;
        Rebuild([this, column] { selection_.SortByColumn(column); });
        FocusRow(0);
        UpdateKeys();
    });
    connect(grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == kColLock && selection_.ClickLock(index.row())) {
            model_->RowChanged(index.row());
        }
    });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) Choose();
    });
}

void TDataSentakuBox::SetParams(const std::vector<std::string>& lines) {
    setAttribute(Qt::WA_DeleteOnClose);
    try {
        selection_.SetParams(lines);
    } catch (const SelectionParamError& e) {
        paramsError_ = e.what();
        ShowMessage(MsgKind::Error, paramsError_);
        return;
    }
    const SelectionParams& params = selection_.Params();
    const int style = params.FormStyle;
    setWindowFlag(Qt::WindowStaysOnTopHint, style != 0 && style != 1 && style != 2);
    UpdateKeys();
}

int TDataSentakuBox::Execute(bool modal) {
    if (!paramsError_.empty() || !Prepare()) {
        if (testAttribute(Qt::WA_DeleteOnClose)) deleteLater();
        return -1;
    }
    if (!modal) {
        show();
        return 1;
    }
    // The window may delete itself when the run ends: nothing of it is touched afterwards.
    return exec();
}

bool TDataSentakuBox::Prepare() {
    const auto& menuQuery = Hooks().MenuQueryHook;
    if (menuQuery && menuQuery(kOpenProcessesQuery, {}) > 0) {
        ShowMessage(
            MsgKind::Warning,
            "メニュー以外の処理が開いています。\r全ての処理を閉じてから処理を実行してください。");
        return false;
    }
    if (!db::DM().IBDatabaseDEF.Connected()) {
        ShowMessage(MsgKind::Error, windowTitle().toStdString() +
                                        "画面の初期化に失敗しました。\r処理を終了します。");
        return false;
    }
    LoadList();
    return true;
}

void TDataSentakuBox::LoadList() {
    UpdateKeys();
    Rebuild([this] { selection_.LoadList(); });
    FillDataPlaces();
    UpdateSearchButtons();
    chkShareAuto_->blockSignals(true);
    chkShareAuto_->setChecked(db::OpeInfo().KyoyuDataAuto);
    chkShareAuto_->blockSignals(false);
    FocusRow(0);
    UpdateKeys();
}

void TDataSentakuBox::UpdateSearchButtons() {
    const bool searchable = selection_.SyoriType() != 3 && !placeChanging_;
    btnSearch_->setEnabled(searchable);
    btnSearchCancel_->setEnabled(searchable && selection_.Conditions().Active == 1);
}

void TDataSentakuBox::FillDataPlaces() {
    const QSignalBlocker quiet(cmbDataPlace_);
    cmbDataPlace_->clear();
    const std::vector<TDataPlace>& places = selection_.Places();
    for (const TDataPlace& place : places) {
        cmbDataPlace_->addItem(Q(place.NAME), place.REC);
    }
    cmbDataPlace_->setCurrentIndex(DataPlaceIndex(places, selection_.DataPlace()));
}

void TDataSentakuBox::EnterDataPlace() {
    if (placeChanging_) return;
    placeChanging_ = true;
    grid_->setEnabled(false);
    UpdateSearchButtons();
    UpdateKeys();
}

void TDataSentakuBox::LeaveDataPlace() {
    if (!placeChanging_) return;
    placeChanging_ = false;
    grid_->setEnabled(true);
    UpdateSearchButtons();
    const QVariant chosen = cmbDataPlace_->currentData();
    if (chosen.isValid() && chosen.toInt() != selection_.DataPlace()) {
        Rebuild([this, place = chosen.toInt()] { selection_.ChangeDataPlace(place); });
        FocusRow(0);
        grid_->setFocus();
    }
    UpdateKeys();
}

void TDataSentakuBox::ShowDataPlaceBox() {
    TDataPlaceBox box(selection_.Places(), this);
    box.exec();
}

void TDataSentakuBox::Rebuild(const std::function<void()>& change) {
    model_->Rebuild(change);
}

void TDataSentakuBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    const int previous = selection_.PreviousRow();
    FocusRow(previous >= 0 ? previous : 0, kRowsAbovePrevious);
    grid_->setFocus();
    ShowHint(grid_);
    UpdateKeys();
}

void TDataSentakuBox::FocusRow(int row, int rowsAbove) {
    if (row < 0 || row >= model_->rowCount()) return;
    if (rowsAbove > 0) {
        grid_->scrollTo(model_->index(std::max(0, row - rowsAbove), 0),
                        QAbstractItemView::PositionAtTop);
    }
    const QModelIndex index = model_->index(row, 0);
    grid_->setCurrentIndex(index);
    grid_->scrollTo(index, QAbstractItemView::EnsureVisible);
}

int TDataSentakuBox::FocusedRow() const {
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TDataSentakuBox::UpdateKeys() {
    captions_ = selection_.Keys(FocusedRow(), grid_->isEnabled());
    for (int key = 0; key < kKeyCount; ++key) keys_[key]->setText(Q(captions_[key]));
    UpdateTools();
}

void TDataSentakuBox::UpdateTools() {
    const int row = FocusedRow();
    btnInfo_->setEnabled(row >= 0);
    btnShareGet_->setEnabled(selection_.ShareGetEnabled(row));
    btnShareStore_->setEnabled(selection_.ShareStoreEnabled(row));
}

bool TDataSentakuBox::GridResponds() {
    if (grid_->isEnabled()) return true;
    ShowMessage(MsgKind::Warning, "データリストが応答状態ではないので処理は行えません。");
    return false;
}

void TDataSentakuBox::RebuildKeepingFocus(const std::function<void()>& change) {
    const int focused = FocusedRow();
    Rebuild(change);
    FocusRow(std::clamp(focused, 0, std::max(0, model_->rowCount() - 1)));
    grid_->setFocus();
    UpdateKeys();
}

void TDataSentakuBox::DataListRefresh() {
    if (!GridResponds()) return;
    if (ShowMessage(MsgKind::Confirmation, "データリストの更新をおこないます。\rよろしいですか？",
                    MsgButtons::YesNo) != MsgResult::Yes) {
        return;
    }
    progress_.SetCaption("更新中");
    progress_.SetInfoLabel("データリストの更新中…");
    progress_.SetCommonAVI(ui::TxCommonAvi::aviBusy);
    progress_.SetAnimeActive(true);
    progress_.SetCancelBtnShow(true);
    {
        ui::ProgressGuard shown(progress_, this);
        RebuildKeepingFocus([this] { selection_.RefreshBegin(); });
        const int rows = selection_.RowCount();
        for (int row = 0; row < rows && !progress_.CancelPressed(); ++row) {
            progress_.SetInfoLabel(QString("データリスト（%1行目）の更新中…").arg(row + 1));
            selection_.RefreshRow(row);
            QApplication::processEvents();
        }
    }
    RebuildKeepingFocus([this] { selection_.Rebuild(); });
}

void TDataSentakuBox::ShowDetails() {
    const int row = FocusedRow();
    if (row < 0 || !GridResponds()) return;
    TDataDetails details;
    const bool read = selection_.ReadDetails(row, details);
    model_->RowChanged(row);
    if (!read) return;
    TDataShosaiBox box(details, this);
    if (box.exec() != QDialog::Accepted) return;
    RebuildKeepingFocus([&] { selection_.ApplyDetails(row, details, box.Change()); });
}

SharedProgress TDataSentakuBox::SharedProgressWindow() {
    return {[this](const std::string& caption, const std::string& info) {
                progress_.SetCaption(Q(caption));
                progress_.SetInfoLabel(Q(info));
                progress_.SetCommonAVI(ui::TxCommonAvi::aviBusy);
                progress_.SetAnimeActive(true);
                progress_.SetCancelBtnShow(false);
                progress_.ShowProgress(this);
            },
            [this] { progress_.KeepAlive(); }, [this] { progress_.CloseProgress(); }, nullptr};
}

void TDataSentakuBox::ShareGetClick() {
    const int row = FocusedRow();
    if (row < 0) return;
    const auto choose = [this](std::string& area, std::string& name) {
        return ChooseSharedArea(this, selection_.Descriptor(), area, name);
    };
    if (selection_.FetchShared(row, SharedProgressWindow(), choose)) {
        RebuildKeepingFocus([this] { selection_.Rebuild(); });
    }
}

void TDataSentakuBox::ShareStoreClick() {
    const int row = FocusedRow();
    if (row < 0) return;
    if (selection_.StoreShared(row, SharedProgressWindow())) {
        RebuildKeepingFocus([this] { selection_.Rebuild(); });
    }
}

void TDataSentakuBox::ShowHint(QWidget* focused) {
    const QVariant hint = focused->property(kHintProperty);
    memoHint_->setPlainText(hint.isValid() ? HintText(hint.toString().toStdString()) : QString());
}

void TDataSentakuBox::FunctionKeyClick(int key) {
    UpdateKeys();
    if (!KeyIsOn(captions_[key])) return;
    if (key == kKeyEsc) {
        reject();
    } else if (key == kKeyF12) {
        Choose();
    }
}

void TDataSentakuBox::Choose() {
    const int row = FocusedRow();
    if (row < 0) return;
    const ChooseOutcome outcome = selection_.Choose(row);
    if (outcome == ChooseOutcome::Chosen) {
        done(kSelectChosen);
        return;
    }
    model_->RowChanged(row);
    UpdateKeys();
}

void TDataSentakuBox::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held == Qt::NoModifier) {
        if (event->key() == Qt::Key_Escape) {
            FunctionKeyClick(kKeyEsc);
            return;
        }
        if (event->key() == Qt::Key_F12) {
            FunctionKeyClick(kKeyF12);
            return;
        }
        if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F8) {
            FunctionKeyClick(kKeyF1 + (event->key() - Qt::Key_F1));
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

bool TDataSentakuBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmbDataPlace_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The selector's own list and another window taking the focus for a while are no
        // entering or leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (event->type() == QEvent::FocusIn) {
                EnterDataPlace();
            } else {
                LeaveDataPlace();
            }
        }
    }
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        return GridKeyPress(static_cast<QKeyEvent*>(event));
    }
    if (watched == grid_ && event->type() == QEvent::Resize) PlaceSearchBox();
    return QDialog::eventFilter(watched, event);
}

bool TDataSentakuBox::GridKeyPress(QKeyEvent* event) {
    if (model_->rowCount() == 0) return false;
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        Choose();
        return true;
    }
    const int pause = search_.AddKey(VirtualKeyOf(key, event->modifiers()));
    if (pause == 0) return false;
    lblSearch_->setText(Q(search_.Text()));
    lblSearch_->setVisible(search_.Shown());
    if (search_.Shown()) {
        lblSearch_->adjustSize();
        PlaceSearchBox();
        lblSearch_->raise();
    }
    searchTimer_.start(pause);
    return true;
}

void TDataSentakuBox::IncrementalTimeout() {
    std::vector<std::string> codes;
    codes.reserve(selection_.RowCount());
    for (int row = 0; row < selection_.RowCount(); ++row) {
        codes.push_back(selection_.Row(row).DATACODE);
    }
    const int found = FindCodeRow(codes, FocusedRow(), search_.Text());
    if (found >= 0) FocusRow(found);
    searchTimer_.stop();
    search_.Clear();
    lblSearch_->hide();
    UpdateKeys();
}

void TDataSentakuBox::PlaceSearchBox() {
    const QRect area = grid_->geometry();
    lblSearch_->move(area.left() + kSearchBoxLeft + area.width() / 10,
                     area.top() - kSearchBoxAbove);
}

void TDataSentakuBox::done(int result) {
    if (result != kSelectChosen && !selection_.CloseWithoutChoice()) return;
    searchTimer_.stop();
    selection_.SaveOnClose();
    QDialog::done(result);
}

void TDataSentakuBox::reject() {
    done(kSelectCancelled);
}

void RegisterSelectionProcesses() {
    RegisterProcess<TDataSentakuBox>("BzDataSenkaku");
}

}  // namespace kerna
