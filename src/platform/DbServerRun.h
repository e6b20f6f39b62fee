#pragma once
// Which run of the program opened a base on a server: the token of an
// opening, recorded with its lease in the base, names this machine and its
// user, the program's process on it (its id and its start) and the opening.
// A row left by a run of this machine is then taken over only once that run
// is gone, never while it still runs (a second program of the same user).
#include <QByteArray>

namespace kalvor::db::detail {

// A token for a new opening of this run: 32 characters, unlike every other
// opening's (this machine and user, this run, a number of the opening).
QByteArray newOpeningToken();

// Whose opening a holder's token names, as seen from this run: this run's
// own, a run of this machine and user that has ended (its process gone),
// one that still runs, or one of another machine or user (or a token of
// another form).
enum class TokenRun { ThisRun, GoneHere, RunningHere, Elsewhere };
TokenRun runOfToken(const QByteArray& token);

} // namespace kalvor::db::detail
