#pragma once
// The database layer's base lock on a server: the lock taken, watched and
// released, the lease that records its holder in the base and the clock
// that the lease is timed by, and the table of the holder.
#include "platform/DbServerWork.h"

#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace kalvor::db {

// The base lock on the server: a session-level advisory lock taken in the
// base's own database (so that a login needs no right to any other one) and
// held by a connection of its own (libpq, usable from any thread). The server
// drops it when that session ends, a restart included; so the holder is also
// recorded in the base (dbo.lock_holder: the opening's token and a lease of
// 45 s by the server's clock), and an opening refuses a live lease that is not
// its own. While a lock is held a watcher thread renews its lease every
// fifteenth of the lease and, when the server dropped the lock's session,
// takes the lock again as soon as the server answers. Every write transaction
// into the base also first makes sure the lock's session lives, takes it
// again when it does not, and is refused when it cannot. A clean release
// removes the holder's row; a crashed holder's lease runs out.
// CommitsHeld: the lock is held by an earlier session of this opening whose
// COMMIT the server holds (a synchronous standby that does not answer), so
// that its lease can be neither renewed nor taken again until the server
// lets it go (errorText kCommitsHeldText).
enum class ServerLockResult { Taken, HeldElsewhere, Failed, CommitsHeld };
// The clock that a lock's lease is written and read by: the server's own
// clock, set ahead by what it was moved on. The program moves none; a test
// moves the clock of its workstations past a lease instead of waiting for it
// to run out.
class LeaseClock {
public:
    void moveOn(std::chrono::milliseconds by) { m_ahead += by.count(); }
    qint64 aheadMilliseconds() const { return m_ahead.load(); }

private:
    std::atomic<qint64> m_ahead{0};
};
// Takes the lock without waiting, its lease timed by clock (null: the
// server's own); on Taken, id names it for the release. The lease's write
// waits as a COMMIT does (kServerStopCutMilliseconds at most for its
// answer), as do its renewals and its removal at the release; a row of an
// ended opening of this program's own is taken over.
ServerLockResult TakeServerLock(const QString& database, std::shared_ptr<const LeaseClock> clock, int& id,
                                QString& errorText);
// notify is called (on the watcher's thread, once) when the lock of that id
// was lost and another opening holds the base: writes into it are refused
// from then on.
void OnServerLockHeldElsewhere(int id, std::function<void(const QString& database)> notify);
// The bound of a base's close as a whole, counted from now: the closes of
// its sessions and the release of its lock on a server end by then, also
// while the server does not answer, as a worker's work ends after its stop.
inline std::chrono::steady_clock::time_point CloseBound()
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(kServerStopCutMilliseconds);
}
// Lets the lock go and removes the holder's row by `by` (the bound of the
// close as a whole), also while the server does not answer: the watcher's
// renewal at work and the removal are cut short by then. Empty when done;
// kReleaseNotKnownText of the base when the removal's answer did not come:
// the watcher then removes the row once the server answers and every
// session of this opening has ended (so that a renewal in flight, made when
// the server lets it go, does not keep the base), until the lease such a
// renewal gives has run out. A row left naming an opening of this program
// that has ended never refuses this program's next opening.
QString ReleaseServerLock(int id, std::chrono::steady_clock::time_point by = CloseBound());
// The lease of a server base's lock: how long the mark of its holder keeps
// the base after the mark's last renewal.
inline constexpr int kServerLeaseMilliseconds = 45000;
// %1 the base, %2 the lease in seconds (kServerLeaseMilliseconds).
inline constexpr const char* kReleaseNotKnownText =
    "Связь с сервером базы данных прервана, когда база данных %1 закрывалась: сервер не ответил. Сохраненные "
    "изменения остаются в базе данных. Отметку о том, что база данных открыта, программа снимет, когда сервер "
    "ответит, а иначе срок отметки истечет не позже чем через %2 с.";
// The same said as the program ends, when nobody is left to remove the mark:
// it runs out (%1 the base, %2 the lease in seconds).
inline constexpr const char* kReleaseNotKnownAtExitText =
    "Связь с сервером базы данных прервана, когда база данных %1 закрывалась: сервер не ответил. Сохраненные "
    "изменения остаются в базе данных. Отметка о том, что база данных открыта, если она осталась на сервере, "
    "истечет не позже чем через %2 с.";
// The text of a release not known of the base: while the program goes on
// (the watcher removes the mark once the server answers), or as it ends.
enum class ReleaseLeft { ToTheWatcher, ToRunOut };
inline QString ReleaseNotKnownText(const QString& database, ReleaseLeft left)
{
    const char* text = left == ReleaseLeft::ToTheWatcher ? kReleaseNotKnownText : kReleaseNotKnownAtExitText;
    return QString::fromUtf8(text).arg(database).arg(kServerLeaseMilliseconds / 1000);
}
// The table of the base lock's holder, made by the schema's step on a server
// (nothing on a base file).
void MakeServerHolderTable(const QSqlDatabase& db);

} // namespace kalvor::db
