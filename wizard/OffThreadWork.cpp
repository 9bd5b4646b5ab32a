#include "wizard/OffThreadWork.h"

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
        QCoreApplication* app = QCoreApplication::instance();
        // A blocking queued call to one's own thread would deadlock, so a box from the interface
        // thread is shown directly.
        if (!app || QThread::currentThread() == app->thread()) {
            return shown_.Show(kind, title, text, buttons);
        }
        MsgResult answer = MsgResult::Ok;
        // Capturing locals by reference is sound because this call returns only after the lambda
        // has run.
        QMetaObject::invokeMethod(
            app, [&] { answer = shown_.Show(kind, title, text, buttons); },
            Qt::BlockingQueuedConnection);
        return answer;
    }

  private:
    MessageService& shown_;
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
    std::unique_ptr<MessageService> previous = SetMessageService(nullptr);
    SetMessageService(std::make_unique<InterfaceThreadMessages>(*previous));
    QEventLoop waiting;
    std::exception_ptr failure;
    ++workRunning;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        --workRunning;
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    worker.join();
    SetMessageService(std::move(previous));
    if (failure) std::rethrow_exception(failure);
}

}  // namespace kerna
