#pragma once
// A server base's copy in pg_dump's archive, as the month change made its
// copy of a server base before that copy became a base file: the restore
// still reads such copies, and the tests make them with pg_dump itself on the
// program's server (its host and port as the program connects). The
// database's name goes in a connection string, so that no character of it is
// read as a setting; the open mark's rows stay out, as they did.
#include "platform/Db.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace kalvor::testsupport {

// Empty when the archive was made; else what went wrong (no pg_dump, or its
// own words).
inline QString DumpServerBaseWithPgDump(const QString& database, const QString& archive)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (program.isEmpty())
        return QStringLiteral("no pg_dump");
    const db::ServerAddress server = db::Server();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGHOST"), server.host);
    if (server.port > 0)
        environment.insert(QStringLiteral("PGPORT"), QString::number(server.port));
    QString quoted = database;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    QProcess dump;
    dump.setProcessEnvironment(environment);
    dump.setProcessChannelMode(QProcess::MergedChannels);
    dump.start(program, {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                         QStringLiteral("--exclude-table-data=dbo.lock_holder"), QStringLiteral("--file=") + archive,
                         QStringLiteral("--dbname=dbname='%1'").arg(quoted)});
    // A loaded machine takes seconds where an idle one takes a fraction.
    constexpr int kDumpWithin = 120'000;
    if (!dump.waitForFinished(kDumpWithin)) {
        dump.kill();
        dump.waitForFinished(kDumpWithin);
        return QStringLiteral("pg_dump did not end within %1 ms").arg(kDumpWithin);
    }
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0)
        return QString::fromLocal8Bit(dump.readAll());
    return QString();
}

} // namespace kalvor::testsupport
