#include "wizard/dialogs/OffThreadWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

#include "common/MessageService.h"

namespace kerna {
namespace {

// Hands every box to the interface thread and waits for its answer.
class InterfaceThreadMessages : public MessageService {
  public:
    explicit InterfaceThreadMessages(MessageService& shown) : shown_(shown) {}
    MsgResult Show(MsgKind kind, const std::string& title, const std::string& text,
                   MsgButtons buttons) override {
        MsgResult answer = MsgResult::Ok;
        OnInterfaceThread([&] { answer = shown_.Show(kind, title, text, buttons); });
        return answer;
    }
    void ShowState(const StateReport& report) override {
        OnInterfaceThread([&] { shown_.ShowState(report); });
    }

  private:
    static void OnInterfaceThread(const std::function<void()>& show) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread()) {
            show();
            return;
        }
        QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
    }

    MessageService& shown_;
};

// The wrapper above installed for its lifetime; the service it wraps is installed again however
// the scope ends, also when the thread cannot be created (the wrapper must not outlive it).
class InterfaceThreadBoxes {
  public:
    InterfaceThreadBoxes() : previous_(SetMessageService(nullptr)) {
        SetMessageService(std::make_unique<InterfaceThreadMessages>(*previous_));
    }
    ~InterfaceThreadBoxes() { SetMessageService(std::move(previous_)); }
    InterfaceThreadBoxes(const InterfaceThreadBoxes&) = delete;
    InterfaceThreadBoxes& operator=(const InterfaceThreadBoxes&) = delete;

  private:
    std::unique_ptr<MessageService> previous_;
};

std::atomic<int> workRunning{0};

}  // namespace

bool WaitForOffThreadWork(std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (workRunning.load() != 0) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void RunOffThreadVoid(const std::function<void()>& work) {
    std::exception_ptr failure;
    {
        const InterfaceThreadBoxes boxes;
        QEventLoop waiting;
        ++workRunning;
        std::thread worker;
        try {
            worker = std::thread([&] {
                try {
                    work();
                } catch (...) {
                    failure = std::current_exception();
                }
                --workRunning;
                QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
            });
        } catch (...) {
            --workRunning;
            throw;
        }
        waiting.exec();
        worker.join();
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace kerna
