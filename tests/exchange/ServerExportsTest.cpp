// The dBASE exports' round trips, counted on the wire (support/WireCounts.h),
// the same at 50 and at 200 employees. The exchange functions' reports and
// files (the dBASE export's among them) on a server reached through a
// loop-back proxy (tools/netdelay.py, 25 ms each way) whose line is cut
// while they read the base: each says what it did not make and that the line
// was cut, nothing of changes not saved (it made none), and once the line is
// back the same run reads the base again (run by tools/test.sh against a
// throw-away cluster; skipped without one).
#include "exchange/DbfExport.h"
#include "exchange/DbfWorkers.h"
#include "exchange/ExchangeWorker.h"
#include "exchange/PostingsExport.h"
#include "exchange/TotalSums.h"
#include "payroll/FixtureBaseFile.h"
#include "platform/Db.h"
#include "platform/DbTestHooks.h"
#include "platform/Dbf.h"
#include "platform/TaskThread.h"
#include "print/PrintOutput.h"
#include "support/DecliningPrompt.h"
#include "support/DelayingProxy.h"
#include "support/DemoDocument.h"
#include "support/OnAWorker.h"
#include "support/RecordingMessenger.h"
#include "support/WireCounts.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

using namespace kalvor;
using servertest::OnAWorker;
using testsupport::DecliningPrompt;
using testsupport::RecordingMessenger;

#ifdef KALVOR_DATA_DIR

namespace {

class ServerExports : public testsupport::DemoBaseTest {
protected:
    void SetUp() override
    {
        if (!db::ServerInUse())
            GTEST_SKIP() << "no PostgreSQL server for the tests";
        testsupport::DemoBaseTest::SetUp();
    }
};

} // namespace

TEST_F(ServerExports, AReportOrAFileCutByTheLineSaysWhatWasNotMade)
{
    const QString folder = base().workFolder;
    servertest::DelayingProxy proxy(qEnvironmentVariable("KALVOR_TEST_SERVER"), 25);
    ASSERT_NE(proxy.port(), 0) << "the delaying proxy did not start";
    infobase::CloseBase(base());
    proxy.use();
    ASSERT_NO_FATAL_FAILURE(testsupport::OpenDemoBase(doc, folder));
    DecliningPrompt prompt;
    exchange::PostingsTaskParams postings;
    postings.program = 0; // BEST: the postings read from the base, the month's account of every employee
    exchange::DbfTaskParams constantInformation; // everyone: the strip empty
    constantInformation.path = folder + QStringLiteral("konst.dbf");
    std::vector<int> reported; // the dBASE export's progress
    using Run = std::function<platform::TaskOutcome(platform::TaskContext&, const exchange::ExchangeMessenger&)>;
    struct Row {
        const char* run;
        const char* said;
        Run body;
    };
    const Row rows[] = {
        {"the total sums", "ОБНАРУЖЕНА ОШИБКА:\nОтчет не сформирован.\nСвязь с сервером базы данных прервана.",
         [&](platform::TaskContext& c, const exchange::ExchangeMessenger& m) {
             return exchange::ItogSumThreadProc(c, platform::TaskThreadParams{}, doc, m, prompt);
         }},
        {"the postings", "ОБНАРУЖЕНА ОШИБКА:\nФайл не сформирован.\nСвязь с сервером базы данных прервана.",
         [&](platform::TaskContext& c, const exchange::ExchangeMessenger& m) {
             return exchange::ProvodExportThreadProc(c, postings, doc, m, prompt);
         }},
        {"the dBASE export", "ОБНАРУЖЕНА ОШИБКА:\nФайл не сформирован.\nСвязь с сервером базы данных прервана.",
         [&](platform::TaskContext& c, const exchange::ExchangeMessenger& m) {
             return exchange::DbfCInfThreadProc(c, constantInformation, doc, m,
                                                [&](int position, int) { reported.push_back(position); });
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.run);
        RecordingMessenger cutBoxes;
        db::CallBeforeStatement(QStringLiteral("SELECT"), 1, [&] { proxy.cut(); });
        platform::TaskOutcome cut;
        OnAWorker([&] { cut = platform::TaskThread::runHere([&](auto& c) { return row.body(c, cutBoxes); }); });
        db::CallBeforeStatement(QString(), 0, {});
        EXPECT_EQ(cut.result, platform::TASK_FAILED);
        EXPECT_EQ(cutBoxes.shown, QStringList{QString::fromUtf8(row.said)});
        // A cut run reports no end, so its screen puts the strip back as typed.
        EXPECT_EQ(std::count(reported.begin(), reported.end(), -1), 0);
        ASSERT_TRUE(proxy.back());
        RecordingMessenger againBoxes;
        platform::TaskOutcome again;
        OnAWorker([&] { again = platform::TaskThread::runHere([&](auto& c) { return row.body(c, againBoxes); }); });
        EXPECT_NE(again.result, platform::TASK_FAILED) << againBoxes.shown.join(QLatin1Char('|')).toStdString();
    }
    // Once the line was back the dBASE export wrote every employee: a row of
    // each, and its end reported once.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), -1), 1);
    EXPECT_EQ(dbf::DbfTable::read(constantInformation.path).recordCount(), base().employeeCount());
}

// Each dBASE export of every employee reads the base in groups of rows, as
// the calculation and the prints do: the record readers take 16 employees,
// then the rest in three ranges of at most 128, so 50 and 200 employees are
// read in the same four ranges and each export's round trips are the same at
// both sizes (one read transaction an employee made 150 more employees cost
// 150 round trips more, and 1,000 employees 106.6 s at 25 ms each way).
TEST_F(ServerExports, TheDbaseExportsReadTheBaseInGroupsOfRows)
{
    struct Export {
        const char* name;
        int kind;
    };
    const Export exports[] = {{"constant information", exchange::DbfConstInfo},
                              {"archive data", exchange::DbfArchive},
                              {"accrued pay", exchange::DbfAccrued}};
    auto tripsOf = [&](int employees) {
        std::vector<long> trips;
        QTemporaryDir dir;
        PayrollDoc fixture;
        payrolltest::BuildMonthReadyBase(fixture, dir.path(), QStringLiteral("dbftrips"), employees);
        for (const Export& e : exports) {
            SCOPED_TRACE(e.name);
            const QString table = dir.filePath(QStringLiteral("table%1.dbf").arg(e.kind));
            int written = 0;
            exchange::DbfRunControl control;
            control.written = [&](const QString&, int records) { written = records; };
            db::HoldServerLeaseRenewals(true); // no renewal among the counted round trips
            const wirecount::Counts before = wirecount::Counts::now();
            int listChanged = 0;
            EXPECT_EQ(exchange::ExportDbf(fixture, infobase::Selection{}, e.kind, exchange::DbfWrite, table,
                                          listChanged, 0, control),
                      0);
            trips.push_back((wirecount::Counts::now() - before).trips);
            db::HoldServerLeaseRenewals(false);
            if (e.kind == exchange::DbfConstInfo) {
                EXPECT_EQ(written, employees); // a row of each
            }
            std::cout << employees << " employees, " << e.name << ": " << trips.back() << " round trips\n";
        }
        infobase::CloseBase(fixture.infoBase);
        infobase::DeleteBase(dir.path(), fixture.infoBase.baseName);
        return trips;
    };
    const std::vector<long> fifty = tripsOf(50);
    const std::vector<long> twoHundred = tripsOf(200);
    EXPECT_EQ(twoHundred, fifty);
    for (long trips : twoHundred) EXPECT_LT(trips, 50);
}

#endif
