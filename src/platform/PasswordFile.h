#pragma once
// The file a server's login takes its password from (libpq's password file):
// PGPASSFILE when set, else ~/.pgpass. libpq leaves the file unread when
// anyone but its owner may use it (any right of the group or the others),
// and says so only on the console; the program says it in its refusal of
// the login.
#include <QString>

namespace kalvor::platform {

// The password file as the user names it: PGPASSFILE's value, or
// "~/.pgpass".
QString PasswordFileShown();
// Whether the password file exists and others than its owner have a right
// to it, so that libpq does not read it.
bool PasswordFileOpenToOthers();

} // namespace kalvor::platform
