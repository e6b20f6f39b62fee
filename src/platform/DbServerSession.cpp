// A server base's connection as QtSql holds it: a libpq session that the
// program opened itself (platform/DbServer.cpp, within its bound and giving
// up at once on the worker's stop), named like every other connection of
// the thread. The program's statements run on the session through libpq
// (platform/DbServerStatements.cpp); a QSqlQuery on the connection runs
// through the same ServerQuery.
#include "platform/Db.h"

#include "platform/DbInternal.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <libpq-fe.h>

#include <memory>

namespace kalvor::db::detail {

namespace {

class ServerDriver final : public QSqlDriver {
public:
    ServerDriver(QString connectionName, PGconn* session)
        : m_connectionName(std::move(connectionName)), m_session(session)
    {
        setOpen(true);
        setOpenError(false);
    }
    ~ServerDriver() override { close(); }

    PGconn* session() const { return m_session; }
    const QString& connectionName() const { return m_connectionName; }

    bool hasFeature(DriverFeature feature) const override
    {
        return feature == Unicode || feature == PositionalPlaceholders;
    }
    // The session is opened before the driver exists, never by QtSql.
    bool open(const QString&, const QString&, const QString&, const QString&, int, const QString&) override
    {
        return isOpen();
    }
    void close() override
    {
        if (m_session)
            PQfinish(m_session);
        m_session = nullptr;
        setOpen(false);
    }
    QSqlResult* createResult() const override;

private:
    const QString m_connectionName;
    PGconn* m_session;
};

// A query of QtSql on the session: its text and bound values run as a
// ServerQuery, its rows read forward.
class ServerResult final : public QSqlResult {
public:
    explicit ServerResult(const ServerDriver* driver) : QSqlResult(driver) {}

protected:
    QVariant data(int column) override { return m_query ? m_query->value(column) : QVariant(); }
    bool isNull(int column) override { return !data(column).isValid(); }
    bool reset(const QString& sql) override { return prepare(sql) && exec(); }
    bool prepare(const QString& sql) override
    {
        m_query.reset();
        m_sql = sql;
        return true;
    }
    bool exec() override
    {
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        const auto* driver = static_cast<const ServerDriver*>(this->driver());
        try {
            m_query = std::make_unique<ServerQuery>(QSqlDatabase::database(driver->connectionName(), false), m_sql);
            const QVariantList values = boundValues();
            for (int i = 0; i < values.size(); ++i) m_query->values.set(i, values[i]);
            m_query->exec();
        } catch (const DbError& e) {
            m_query.reset();
            setLastError(QSqlError(e.message(), e.description(), QSqlError::StatementError));
            return false;
        }
        setSelect(!m_query->columnNames().isEmpty());
        setActive(true);
        return true;
    }
    bool fetch(int row) override { return row == at() + 1 && fetchNext(); }
    bool fetchNext() override
    {
        if (!m_query || !m_query->next())
            return false;
        setAt(at() + 1);
        return true;
    }
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
    bool fetchLast() override { return false; }
    int size() override { return -1; }
    int numRowsAffected() override { return m_query ? m_query->affected() : -1; }
    QSqlRecord record() const override
    {
        QSqlRecord record;
        if (m_query)
            for (const QString& name : m_query->columnNames()) record.append(QSqlField(name));
        return record;
    }

private:
    QString m_sql;
    std::unique_ptr<ServerQuery> m_query;
};

QSqlResult* ServerDriver::createResult() const { return new ServerResult(this); }

} // namespace

pg_conn* serverSession(const QSqlDatabase& db)
{
    const auto* driver = dynamic_cast<const ServerDriver*>(db.driver());
    return driver ? driver->session() : nullptr;
}

bool isServerDriver(const QSqlDriver* driver) { return dynamic_cast<const ServerDriver*>(driver) != nullptr; }

QSqlDatabase adoptServerSession(const QString& connectionName, const QString& database, pg_conn* session)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(new ServerDriver(connectionName, session), connectionName);
    db.setDatabaseName(database);
    return db;
}

} // namespace kalvor::db::detail
