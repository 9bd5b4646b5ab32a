#pragma once
// The general message and confirmation box: a typed icon, up to ten coloured lines (optionally
// links), up to three buttons and an optional agreement check box. Every message of the
// program is shown through it (see QtMessageService).

#include <QDialog>
#include <QStringList>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ui/ModalResult.h"
#include "ui/TColor.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kerna::ui {

class LinkLabel;

enum TMsg2Type : std::uint8_t {
    mt2Warning = 0,
    mt2Error = 1,
    mt2Information = 2,
    mt2Confirmation = 3
};

enum TMsg2ButtonKind : int {
    mb2Yes = 0,
    mb2No,
    mb2Ok,
    mb2Cancel,
    mb2Abort,
    mb2Retry,
    mb2Ignore,
    mb2All,
    mb2NoToAll,
    mb2YesToAll,
    mb2Help,
};
constexpr int kMsg2ButtonKindCount = 11;

// A set of button kinds: bit n stands for kind n.
using TMsg2Buttons = std::uint16_t;

constexpr TMsg2Buttons Msg2Buttons(std::initializer_list<TMsg2ButtonKind> kinds) {
    TMsg2Buttons set = 0;
    for (TMsg2ButtonKind kind : kinds) set |= static_cast<TMsg2Buttons>(1u << kind);
    return set;
}

constexpr int kMessage2LineCount = 10;

struct TMessage2CaptionRec {
    std::string Text;
    TColor Color = clBlack;
    std::string Link;  // empty: plain text
};

struct TMessage2InfoRec {
    std::int32_t Code = 0;  // 0: the content is the record's own
    std::uint8_t Type = mt2Warning;
    TMsg2Buttons Buttons = 0;
    std::string Title;
    std::array<TMessage2CaptionRec, kMessage2LineCount> Lines;
    // 0 no agreement box; 1 the first button is enabled only while it is checked; any other
    // value shows the box without that rule.
    std::int32_t AgreeMode = 0;
    std::string AgreeCaption;
    std::uint8_t AgreeResult = 0;    // the box's state when the dialog closed
    std::uint8_t DefaultButton = 0;  // the shown button Enter presses, counted from 0
    // Lines beyond what the ten lines hold (a database error's details): a scrolling area below
    // them shows every one.
    std::vector<std::string> Details;
};

void InitMessage2InfoRec(std::uint8_t type, TMessage2InfoRec& rec);

// Shows the box modally and returns the result; the agreement box's state goes back into rec.
int ShowMessageBox2(TMessage2InfoRec& rec);

class TMessageBox2 : public QDialog {
    Q_OBJECT

  public:
    explicit TMessageBox2(QWidget* parent = nullptr);

    void Fill(const TMessage2InfoRec& rec);
    bool AgreeChecked() const;

  public slots:
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void FillLines(const TMessage2InfoRec& rec);
    int ClientWidth() const;
    int MessageAreaBottom() const;
    void FillDetails(const QStringList& details);
    bool MoveWideLines(int room, QStringList& details);
    QStringList DetailLines() const;
    int PlaceDetails(int top, int clientWidth);
    bool PressMnemonic(const QKeyEvent* event);
    void FillButtons(TMsg2Buttons buttons, size_t defaultButton, int top, int clientWidth);
    int FillAgreement(const TMessage2InfoRec& rec, int top);
    void UpdateFirstButton();
    void CopyToClipboard() const;

    QLabel* icon_;
    QPushButton* default_ = nullptr;
    std::array<LinkLabel*, kMessage2LineCount> lines_{};
    std::array<QString, kMessage2LineCount> texts_;
    QPlainTextEdit* details_;
    QCheckBox* agree_;
    std::vector<QPushButton*> buttons_;
    std::int32_t agreeMode_ = 0;
    bool agreeShown_ = false;
    QString title_;
};

}  // namespace kerna::ui
