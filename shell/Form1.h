#pragma once
// The wizard's main window. For now it carries the start-up and closing behaviour: the caller's
// hand-off, the exporter, the operator's logon at its first showing, the result code reported to
// the caller, and the release of the connections when it closes. The wizard pages come with the
// wizard itself.

#include <QWidget>
#include <string>
#include <vector>

#include "shell/Startup.h"

namespace kerna {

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
    std::string DocumentsFolder;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Logon, operator settings and era table; any failure ends the program.
    void RunLogonSequence();

    StartupState state_;
    bool shownOnce_ = false;
    bool closed_ = false;
    bool closeRequestedByWizard_ = false;
};

}  // namespace kerna
