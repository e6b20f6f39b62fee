#pragma once
// The server a server benchmark measures on, and the sizes of its bases:
// KALVOR_BENCH_SERVER names the server (a socket folder as tools/pgtest.sh
// start prints it, a host, or host:port), KALVOR_BENCH_THROUGH a delaying
// proxy in front of it (tools/netdelay.py) that the measured operations go
// through, KALVOR_BENCH_EMPLOYEES the sizes ("1000", "50,1000") in place of
// the benchmark's own.
#include "payroll/FixtureBaseFile.h"
#include "platform/Db.h"
#include "values/Clock.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

// The server address of the text: a socket folder, a host, or host:port.
inline kalvor::db::ServerAddress BenchServerOf(const QString& text)
{
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return {text, 0, QString()};
    return {text.left(colon), text.mid(colon + 1).toInt(), QString()};
}

// Uses the server of KALVOR_BENCH_SERVER and gives the address the measured
// operations go through; nothing (and says why) when no server is named.
inline std::optional<kalvor::db::ServerAddress> UseBenchServer()
{
    const QString host = qEnvironmentVariable("KALVOR_BENCH_SERVER");
    if (host.isEmpty()) {
        std::fprintf(stderr, "KALVOR_BENCH_SERVER names no server (sh tools/pgtest.sh start)\n");
        return std::nullopt;
    }
    kalvor::db::UseServer(BenchServerOf(host));
    const QString through = qEnvironmentVariable("KALVOR_BENCH_THROUGH");
    return through.isEmpty() ? kalvor::db::Server() : BenchServerOf(through);
}

// The sizes of KALVOR_BENCH_EMPLOYEES, or the benchmark's own.
inline std::vector<int> BenchSizes(std::vector<int> sizes)
{
    if (const QString wanted = qEnvironmentVariable("KALVOR_BENCH_EMPLOYEES"); !wanted.isEmpty()) {
        sizes.clear();
        for (const QString& size : wanted.split(QLatin1Char(','), Qt::SkipEmptyParts)) sizes.push_back(size.toInt());
    }
    return sizes;
}

// What a server benchmark's main sets up once its application is made: the
// server (no address to go through when none is named), the day its bases
// are made on and a temporary working folder for them.
struct ServerBenchSetup {
    std::optional<kalvor::db::ServerAddress> operations = UseBenchServer();
    kalvor::ScopedToday today{QDate(2026, 3, 15)};
    QTemporaryDir folder;
};

// A month-ready base of that many fixture employees made on the server
// directly and closed, the measured operations then sent through `through`:
// the direct address, to go back to.
inline kalvor::db::ServerAddress BuildBaseThenGoThrough(kalvor::PayrollDoc& doc, const QString& folder,
                                                        const QString& name, int employees,
                                                        const kalvor::db::ServerAddress& through)
{
    payrolltest::BuildMonthReadyBase(doc, folder, name, employees);
    kalvor::infobase::CloseBase(doc.infoBase);
    const kalvor::db::ServerAddress direct = kalvor::db::Server();
    kalvor::db::UseServer(through);
    return direct;
}
