// The server's name looked up before a session to it opens: on a thread of
// its own, which the opening leaves behind at its stop or its bound. libpq
// looks a name up inside its opening (PQconnectStartParams), where nothing
// cuts the wait for a resolver that does not answer; given the addresses
// found (`hostaddr`, beside the name in `host`), it looks nothing up.
#include "platform/DbInternal.h"
#include "platform/DbTestHooks.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace kalvor::db {

namespace {

using NameLookup = std::function<QStringList(const QString& name)>;

// The system's resolver: the name's addresses as text, each once, in the
// resolver's order; none when it found none.
QStringList systemLookup(const QString& name)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    QStringList addresses;
    if (::getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found) != 0)
        return addresses;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        char text[NI_MAXHOST];
        if (::getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0 &&
            !addresses.contains(QString::fromLatin1(text)))
            addresses << QString::fromLatin1(text);
    }
    ::freeaddrinfo(found);
    return addresses;
}

std::mutex lookupMutex;
NameLookup lookupInUse; // empty: the system's

NameLookup currentLookup()
{
    std::lock_guard lock(lookupMutex);
    return lookupInUse ? lookupInUse : NameLookup(systemLookup);
}

// What the lookup's thread hands over, shared with it: the thread may
// outlive the opening that asked.
struct Answer {
    std::mutex mutex;
    std::condition_variable given;
    bool done = false;
    QStringList addresses;
};

// How often the wait for the answer looks at the stop.
constexpr std::chrono::milliseconds kLookupStopLook{20};

} // namespace

bool detail::isServerName(const QString& host)
{
    // A Unix socket's folder (or Linux's abstract one), or an address already.
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@')))
        return false;
    const QByteArray text = host.toLatin1();
    in6_addr address{};
    return ::inet_pton(AF_INET, text.constData(), &address) != 1 &&
           ::inet_pton(AF_INET6, text.constData(), &address) != 1;
}

detail::LookedUp detail::lookUpServerName(const QString& name, ServerDeadline deadline, const std::stop_token& stop,
                                          QStringList& addresses)
{
    const auto answer = std::make_shared<Answer>();
    try {
        std::thread([answer, name, lookup = currentLookup()] {
            QStringList found = lookup(name);
            {
                std::lock_guard lock(answer->mutex);
                answer->addresses = std::move(found);
                answer->done = true;
            }
            answer->given.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return LookedUp::NotFound; // no thread to be had: nothing looked up
    }
    std::unique_lock lock(answer->mutex);
    while (!answer->done) {
        if (stop.stop_requested())
            return LookedUp::Stopped;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return LookedUp::TimedOut;
        answer->given.wait_for(lock, std::min(left, kLookupStopLook));
    }
    addresses = answer->addresses;
    return addresses.isEmpty() ? LookedUp::NotFound : LookedUp::Found;
}

void LookUpServerNamesWith(std::function<QStringList(const QString& name)> lookup)
{
    std::lock_guard lock(lookupMutex);
    lookupInUse = std::move(lookup);
}

} // namespace kalvor::db
