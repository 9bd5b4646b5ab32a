#pragma once
// Long work of the wizard (writing the intermediate file) runs on a thread of its own while the
// interface thread waits in an event loop, so the window and the progress animation keep
// painting. The boxes the work shows are shown on the interface thread, where they belong.

#include <chrono>
#include <functional>

namespace kerna {

// Runs work to its end and returns its result; an exception of work is thrown again here.
// Called on the interface thread; the caller keeps the user away from the window meanwhile.
template <typename Result>
Result RunOffThread(const std::function<Result()>& work);

void RunOffThreadVoid(const std::function<void()>& work);

// Waits up to the given time for long work running off the interface thread to end; true when
// none runs (any more). For an end of the process that cannot return to the event loop.
bool WaitForOffThreadWork(std::chrono::milliseconds deadline);

template <typename Result>
Result RunOffThread(const std::function<Result()>& work) {
    Result result{};
    RunOffThreadVoid([&] { result = work(); });
    return result;
}

}  // namespace kerna
