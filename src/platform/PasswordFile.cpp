#include "platform/PasswordFile.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace kalvor::platform {

namespace {

// The password file's path on disk.
QString passwordFilePath()
{
    const QString named = qEnvironmentVariable("PGPASSFILE");
    return named.isEmpty() ? QDir::homePath() + QStringLiteral("/.pgpass") : named;
}

} // namespace

QString PasswordFileShown()
{
    const QString named = qEnvironmentVariable("PGPASSFILE");
    return named.isEmpty() ? QStringLiteral("~/.pgpass") : named;
}

bool PasswordFileOpenToOthers()
{
    struct stat status {};
    if (::stat(QFile::encodeName(passwordFilePath()).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

} // namespace kalvor::platform
