#pragma once
// Work that waits on something slow (a server that may not answer) kept off
// the interface thread, so that the window keeps turning while it waits.
#include <condition_variable>
#include <functional>
#include <mutex>

namespace kalvor::platform {

// Runs `work` so that the interface thread does not wait on it: called on
// the interface thread, on a thread of its own while the interface thread's
// events (user input aside) keep turning, until it has ended; called on any
// other thread, or where no thread is to be had, at once. What `work` throws
// is thrown again to the caller. `work` bounds its own waits.
void RunOffTheInterfaceThread(const std::function<void()>& work);

// Waits until `ended` holds (read under `mutex`, woken by `changed` and
// looked at every 10 ms), the calling thread's events (user input aside)
// turning meanwhile when `turnEvents`.
void WaitTurningEvents(std::mutex& mutex, std::condition_variable& changed, const std::function<bool()>& ended,
                       bool turnEvents = true);

// The same for work with a result.
template <class Result, class Work>
Result OffTheInterfaceThread(Work&& work)
{
    Result result{};
    RunOffTheInterfaceThread([&] { result = work(); });
    return result;
}

} // namespace kalvor::platform
