// The round trips, statements and sessions of the three dBASE exports
// (constant information, archive data, accrued pay: every employee written
// into a new table) on a PostgreSQL server, at 50 and at 1,000 employees,
// with each export's time. The exports read the base in groups of rows, as
// the calculation and the prints do, so their round trips do not grow with
// the employees; one read transaction an employee had made 1,000 employees
// take 106.6 s at 25 ms each way.
//
// Counted on the wire (support/WireCounts.h), the lease watcher's renewals
// held while an export runs, as in bench/server_round_trips.
//
//   sh tools/pgtest.sh start   (prints the cluster's folder)
//   KALVOR_BENCH_SERVER=<folder> PGUSER=kalvor build/bench/dbf_export_round_trips
//
// Through a delaying proxy (python3 tools/netdelay.py 25 <folder>/.s.PGSQL.5432
// prints its port), KALVOR_BENCH_THROUGH=127.0.0.1:<port> besides: the bases
// are made on the server directly and the exports go through the proxy.
// KALVOR_BENCH_EMPLOYEES gives other sizes than 50 and 1,000 ("200,2000").
#include "BenchServer.h"
#include "support/WireCounts.h"
#include "exchange/DbfExport.h"
#include "infobase/InfoBaseDb.h"
#include "platform/Db.h"
#include "platform/DbBases.h"
#include "platform/DbTestHooks.h"
#include "values/Clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using namespace kalvor;
using namespace kalvor::infobase;

struct Export {
    const char* name;
    int kind;
    const char* file;
};
constexpr Export kExports[] = {
    {"constant information", exchange::DbfConstInfo, "konst.dbf"},
    {"archive data", exchange::DbfArchive, "arxiv.dbf"},
    {"accrued pay", exchange::DbfAccrued, "zarp.dbf"},
};

struct Measured {
    wirecount::Counts counts;
    long milliseconds = 0;
    int result = 0;
};

// One export of every employee into a new table in the folder.
Measured MeasureExport(PayrollDoc& doc, const Export& e, const QString& folder)
{
    const QString table = folder + QLatin1Char('/') + QLatin1String(e.file);
    QFile::remove(table);
    db::HoldServerLeaseRenewals(false);
    db::AwaitServerLeaseRound();
    db::HoldServerLeaseRenewals(true);
    Measured m;
    const wirecount::Counts before = wirecount::Counts::now();
    const auto start = std::chrono::steady_clock::now();
    try {
        int listChanged = 0;
        m.result = exchange::ExportDbf(doc, Selection{}, e.kind, exchange::DbfWrite, table, listChanged, 0);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s failed: %s\n", e.name, error.what());
        m.result = -1;
    }
    m.milliseconds = long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                              .count());
    m.counts = wirecount::Counts::now() - before;
    db::HoldServerLeaseRenewals(false);
    return m;
}

// Each export on a base of that many employees, opened through `through`.
std::vector<Measured> MeasureExports(const QString& folder, int employees, const db::ServerAddress& through)
{
    PayrollDoc doc;
    const QString name = QStringLiteral("dbf%1").arg(employees);
    const db::ServerAddress direct = BuildBaseThenGoThrough(doc, folder, name, employees, through);
    OpenBase(doc.infoBase);
    LoadAll(doc.infoBase);
    std::vector<Measured> measured;
    for (const Export& e : kExports) measured.push_back(MeasureExport(doc, e, folder));
    CloseBase(doc.infoBase);
    db::UseServer(direct);
    DeleteBase(folder, doc.infoBase.baseName);
    return measured;
}

// The counts and times of each export at each size, a line an export.
void MeasureAndPrint(const ServerBenchSetup& setup, const std::vector<int>& sizes)
{
    std::vector<std::vector<Measured>> bySize;
    for (const int employees : sizes)
        bySize.push_back(MeasureExports(setup.folder.path(), employees, *setup.operations));
    std::printf("%-24s", "trips / statements / sessions / ms");
    for (const int employees : sizes) std::printf(" %23d employees", employees);
    std::printf("\n");
    for (std::size_t i = 0; i < std::size(kExports); ++i) {
        std::printf("%-24s", kExports[i].name);
        for (const auto& measured : bySize) {
            const Measured& m = measured[i];
            std::printf(" %9ld %7ld %5ld %7ld%s", m.counts.trips, m.counts.sent, m.counts.opened, m.milliseconds,
                        m.result < 0 ? " (failed)" : "");
        }
        std::printf("\n");
    }
}

} // namespace

// KALVOR_BENCH_SERVER, KALVOR_BENCH_THROUGH and KALVOR_BENCH_EMPLOYEES as above.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const ServerBenchSetup setup;
    if (setup.operations)
        MeasureAndPrint(setup, BenchSizes({50, 1000}));
    return setup.operations ? 0 : 1;
}
