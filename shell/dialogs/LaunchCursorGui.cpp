#include "shell/dialogs/LaunchCursorGui.h"

#include <QCursor>
#include <QGuiApplication>

#include "shell/ProcessLauncher.h"

namespace kerna {
namespace {

// Busy whenever the screen shows the hourglass, whoever set it.
class OverrideCursor : public LaunchCursor {
  public:
    bool IsBusy() const override {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
    }
    void SetBusy() override { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    void Restore() override { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

void InstallGuiLaunchCursor() {
    SetLaunchCursor(std::make_unique<OverrideCursor>());
}

}  // namespace kerna
