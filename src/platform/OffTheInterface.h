#pragma once
// Work that waits on something slow (a server that may not answer) kept off
// the interface thread, so that the window keeps turning while it waits.
#include <functional>

namespace kalvor::platform {

// Runs `work` so that the interface thread does not wait on it: called on
// the interface thread, on a thread of its own while the interface thread's
// events (user input aside) keep turning, until it has ended; called on any
// other thread, or where no thread is to be had, at once. What `work` throws
// is thrown again to the caller. `work` bounds its own waits.
void RunOffTheInterfaceThread(const std::function<void()>& work);

// The same for work with a result.
template <class Result, class Work>
Result OffTheInterfaceThread(Work&& work)
{
    Result result{};
    RunOffTheInterfaceThread([&] { result = work(); });
    return result;
}

} // namespace kalvor::platform
