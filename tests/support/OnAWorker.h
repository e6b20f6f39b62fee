#pragma once
// Server work run as the screens' workers run the calculation and the month
// change: on a thread of its own, its server work under a stop (never set
// here), the event loop turning meanwhile.
#include "platform/Db.h"
#include "platform/DbServerWork.h"

#include <QCoreApplication>

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

namespace servertest {

inline void OnAWorker(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        {
            std::stop_source never;
            const kalvor::db::ServerStopScope stop(never.get_token());
            work();
        }
        kalvor::db::Connection::closeAllForThread();
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    worker.join();
}

} // namespace servertest
