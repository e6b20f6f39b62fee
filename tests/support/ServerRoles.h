#pragma once
// The login roles of a throw-away cluster (tools/pgtest.sh) as a firm sets
// them up from README: a maker that may create databases, and a
// workstation's role given its rights in a base by
// tools/workstation-grants.sql, run with psql as it stands; and the
// program's login switched to one of them for a while.
#include "platform/Db.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace servertest {

// Makes the login role when the cluster has none of that name (as the
// tests' own login, the cluster's superuser); `maker`: it may create
// databases.
inline void MakeLoginRole(const QString& role, bool maker)
{
    const QString maintenance = kalvor::db::ServerBaseLocator(QStringLiteral("postgres"));
    kalvor::db::Execute(kalvor::db::Connection::forThread(maintenance),
                        QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') THEN "
                                       "CREATE ROLE %1 LOGIN%2; END IF; END$$")
                            .arg(role, maker ? QStringLiteral(" CREATEDB") : QString()));
    kalvor::db::Connection::closeForThread(maintenance);
}

// The program logs in as the role while the object lives (the libpq
// environment's PGUSER, which tools/test.sh sets for the tests); the calling
// thread's connections are closed at each change, so that none of the other
// login serves it.
class LoggedInAs {
public:
    explicit LoggedInAs(const QString& role) : before_(qgetenv("PGUSER"))
    {
        kalvor::db::Connection::closeAllForThread();
        qputenv("PGUSER", role.toUtf8());
    }
    ~LoggedInAs()
    {
        kalvor::db::Connection::closeAllForThread();
        qputenv("PGUSER", before_);
    }
    LoggedInAs(const LoggedInAs&) = delete;
    LoggedInAs& operator=(const LoggedInAs&) = delete;

private:
    QByteArray before_;
};

// Runs tools/workstation-grants.sql as README gives it (psql connected to
// the base as its maker, the workstation's role as the variable "role"):
// empty when psql ended well, else what it said.
inline QString GiveWorkstationRights(const QString& database, const QString& role, const QString& maker)
{
    const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
    if (psql.isEmpty())
        return QStringLiteral("no psql");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const kalvor::db::ServerAddress server = kalvor::db::Server();
    env.insert(QStringLiteral("PGHOST"), server.host);
    if (server.port > 0)
        env.insert(QStringLiteral("PGPORT"), QString::number(server.port));
    env.insert(QStringLiteral("PGUSER"), maker);
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(psql, {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                     QStringLiteral("-d"), database, QStringLiteral("-v"), QStringLiteral("role=") + role,
                     QStringLiteral("-f"), QStringLiteral(KALVOR_SOURCE_DIR "/tools/workstation-grants.sql")});
    if (!run.waitForFinished(120'000))
        return QStringLiteral("psql did not end");
    const QString said = QString::fromUtf8(run.readAll());
    return run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 ? QString() : said + QStringLiteral(" ");
}

} // namespace servertest
