// The server's name looked up before a session to it opens: on a thread of
// its own, which the opening leaves behind at its stop or its bound, and
// which later openings of the same name wait for while it runs. libpq
// looks a name up inside its opening (PQconnectStartParams), where nothing
// cuts the wait for a resolver that does not answer; given the addresses
// found (`hostaddr`, beside the name in `host`), it looks nothing up.
#include "platform/DbInternal.h"
#include "platform/DbServerWork.h"
#include "platform/DbTestHooks.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <map>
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

// A lookup's answer, handed over by its thread.
struct Answer {
    bool done = false;
    QStringList addresses;
};

// The lookups under way, one a name: an opening that asks for a name whose
// lookup has not answered yet waits for that one instead of starting
// another, and no more than kMostLookups run at once, so that a name
// service that hangs holds up a few threads however many openings ask.
// Made once and never destroyed: a lookup's thread that answers as the
// program exits, its statics gone, touches nothing but this.
struct Lookups {
    std::mutex mutex;
    std::condition_variable given;
    std::map<QString, std::shared_ptr<Answer>> underWay;
};
constexpr std::size_t kMostLookups = 4;

Lookups& lookups()
{
    static Lookups* const all = new Lookups;
    return *all;
}

// Starts the lookup of the name on a thread of its own, under the lock of
// `all`; null when no thread is to be had.
std::shared_ptr<Answer> startLookup(Lookups& all, const QString& name, NameLookup lookup)
{
    auto answer = std::make_shared<Answer>();
    try {
        std::thread([&all, answer, name, lookup = std::move(lookup)] {
            QStringList found = lookup(name);
            {
                std::lock_guard lock(all.mutex);
                answer->addresses = std::move(found);
                answer->done = true;
                if (const auto it = all.underWay.find(name); it != all.underWay.end() && it->second == answer)
                    all.underWay.erase(it);
            }
            all.given.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    all.underWay[name] = answer;
    return answer;
}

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
    Lookups& all = lookups();
    std::unique_lock lock(all.mutex);
    std::shared_ptr<Answer> answer;
    for (;;) {
        if (!answer) {
            // The name's lookup under way, or a new one while fewer run.
            if (const auto it = all.underWay.find(name); it != all.underWay.end())
                answer = it->second;
            else if (all.underWay.size() < kMostLookups && !(answer = startLookup(all, name, currentLookup())))
                return LookedUp::NotFound; // no thread to be had: nothing looked up
        }
        if (answer && answer->done)
            break;
        if (stop.stop_requested())
            return LookedUp::Stopped;
        const auto left = TimeLeft(deadline);
        if (left.count() == 0)
            return LookedUp::TimedOut;
        all.given.wait_for(lock, std::min(left, kLookupStopLook));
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
