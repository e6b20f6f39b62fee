#include "platform/OffTheInterface.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <exception>
#include <system_error>
#include <thread>

namespace kalvor::platform {

void WaitTurningEvents(std::mutex& mutex, std::condition_variable& changed, const std::function<bool()>& ended,
                       bool turnEvents)
{
    const bool turning = turnEvents && QCoreApplication::instance();
    for (;;) {
        {
            std::unique_lock lock(mutex);
            if (changed.wait_for(lock, std::chrono::milliseconds(10), ended))
                return;
        }
        if (turning)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void RunOffTheInterfaceThread(const std::function<void()>& work)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return work();
    // What the working thread gives back; it is joined before this returns.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr failure;
    std::thread working;
    try {
        working = std::thread([&] {
            std::exception_ptr thrown;
            try {
                work();
            } catch (...) {
                thrown = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex);
                failure = thrown;
                done = true;
            }
            ended.notify_all();
        });
    } catch (const std::system_error&) {
        return work(); // no thread to be had: done here
    }
    WaitTurningEvents(mutex, ended, [&] { return done; });
    working.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace kalvor::platform
