#pragma once
// The state report box: a title, a main message in colour, a scrollable list of detail lines
// and an optional agreement check box. The data selection uses it to explain why a data
// cannot be used; it may keep one box and fill it again for each report.

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/ModalResult.h"
#include "ui/TColor.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace kerna::ui {

// 0 OK and cancel; 1 a single OK; 2 agreement required for OK; 3 agreement box shown but not
// required.
enum TMessageMode : std::uint8_t {
    mmOkCancel = 0,
    mmOk = 1,
    mmAgreeRequired = 2,
    mmAgreeShown = 3
};
enum TMessagePosition : std::uint8_t { mpOwnerCenter = 0, mpScreenCenter = 1 };

struct TMessageInfoRec {
    std::uint8_t Mode = mmOkCancel;
    std::uint8_t Position = mpOwnerCenter;
    std::string Title;
    std::string Message;
    TColor MessageColor = clRed;
    std::vector<std::string> Lines;
    std::string AgreeCaption;  // empty: "同意する"
};

void InitMessageInfoRec(TMessageInfoRec& rec);

// Shows the box modally over the active window and returns its result (1 OK, 2 cancel).
int ShowMessageBox(const TMessageInfoRec& rec);

class TMessageBox : public QDialog {
    Q_OBJECT

  public:
    explicit TMessageBox(QWidget* parent = nullptr);

    // The agreement box keeps its state from one filling to the next.
    void Fill(const TMessageInfoRec& rec);
    bool AgreeChecked() const;

  public slots:
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FillMessage(const TMessageInfoRec& rec, int width);
    int FillLines(const std::vector<std::string>& lines);
    void FillButtons(std::uint8_t mode);
    void UpdateOkButton();
    void Place(std::uint8_t position);

    QLabel* message_;
    QScrollArea* messageArea_;
    QPlainTextEdit* lines_;
    QCheckBox* agree_;
    QPushButton* ok_;
    QPushButton* cancel_;
    std::uint8_t mode_ = mmOkCancel;
};

}  // namespace kerna::ui
