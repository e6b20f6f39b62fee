// The demo firm's month on a server reached over a slow network: a proxy
// that holds every packet 50 ms each way (tools/netdelay.py), as an office
// whose server is in another town reaches it (run by tools/test.sh against a
// throw-away cluster; skipped without one). The opening, the month's
// calculation and the month change, each on its thread as the program runs
// it, end without a lost connection, and the base holds the new month; a
// print cut by the line says that the report was not made.
#include "infobase/InfoBaseDb.h"
#include "payroll/CalcThread.h"
#include "payroll/MonthChange.h"
#include "platform/Db.h"
#include "platform/DbServerWork.h"
#include "platform/DbTestHooks.h"
#include "platform/TaskThread.h"
#include "print/PayrollPrintRuns.h"
#include "support/DelayingProxy.h"
#include "support/DemoDocument.h"
#include "support/OnAWorker.h"
#include "support/TableRows.h"
#include "values/Messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

using namespace kalvor;
using servertest::OnAWorker;

#ifdef KALVOR_DATA_DIR

namespace {

constexpr int kMay2011 = 2011 * 16 + 5;

class SlowNetwork : public testsupport::DemoBaseTest {
protected:
    void SetUp() override
    {
        if (!db::ServerInUse())
            GTEST_SKIP() << "no PostgreSQL server for the tests";
        testsupport::DemoBaseTest::SetUp();
    }
};

} // namespace

TEST_F(SlowNetwork, TheDemoMonthIsComputedAndChangedThroughADelayingProxy)
{
    const QString folder = base().workFolder;
    {
        servertest::DelayingProxy proxy(qEnvironmentVariable("KALVOR_TEST_SERVER"), 50);
        ASSERT_NE(proxy.port(), 0) << "the delaying proxy did not start";
        // The base opened on the cluster's socket; its work from now on
        // connects through the proxy.
        infobase::CloseBase(base());
        proxy.use();
        ASSERT_NO_FATAL_FAILURE(testsupport::OpenDemoBase(doc, folder));
        CalcInPlaceRun run;
        OnAWorker([&] { run = CalcWholeMonthInPlace(doc); });
        ASSERT_EQ(run.outcome.result, platform::TASK_DONE) << run.outcome.message.toStdString();
        ASSERT_EQ(run.outcome.detail, 0) << "employee " << run.failedTabN << ", error " << run.failedCode;
        int moved = 0;
        OnAWorker([&] { moved = MoveEmployeesToNextMonth(kMay2011, {}, doc); });
        EXPECT_EQ(moved, 1); // no error situation
        infobase::CloseBase(base());
    }
    ASSERT_NO_FATAL_FAILURE(testsupport::OpenDemoBase(doc, folder));
    EXPECT_EQ(base().config.tekMes, kMay2011);
}

// The line cut (the proxy killed, every connection through it ended) while
// the calculation sends its first employees' rows: that run fails and the
// base keeps what it held, every row of every table (read on a new session
// once the line is back). Once the line is back, the next run opens new
// sessions in place of those the cut ended (the run's, its record readers')
// and goes through, as does the month change after it.
TEST_F(SlowNetwork, OnceACutLineIsBackTheNextCalculationAndMonthChangeGoThrough)
{
    const QString folder = base().workFolder;
    servertest::DelayingProxy proxy(qEnvironmentVariable("KALVOR_TEST_SERVER"), 25);
    ASSERT_NE(proxy.port(), 0) << "the delaying proxy did not start";
    infobase::CloseBase(base());
    proxy.use();
    ASSERT_NO_FATAL_FAILURE(testsupport::OpenDemoBase(doc, folder));
    const QString locator = infobase::BaseFile(base());
    std::map<QString, QStringList> before, after;
    OnAWorker([&] { before = testsupport::TableRows(db::Connection::forThread(locator)); });
    ASSERT_FALSE(before[QStringLiteral("konst")].isEmpty());
    db::CallBeforeStatement(QStringLiteral("unnest("), 1, [&] { proxy.cut(); });
    CalcInPlaceRun cut;
    OnAWorker([&] { cut = CalcWholeMonthInPlace(doc); });
    db::CallBeforeStatement(QString(), 0, {});
    EXPECT_NE(cut.outcome.result, platform::TASK_DONE);
    ASSERT_TRUE(proxy.back());
    OnAWorker([&] { after = testsupport::TableRows(db::Connection::forThread(locator)); });
    for (const auto& [table, rows] : before) EXPECT_EQ(after[table], rows) << table.toStdString();
    CalcInPlaceRun again;
    OnAWorker([&] { again = CalcWholeMonthInPlace(doc); });
    ASSERT_EQ(again.outcome.result, platform::TASK_DONE) << again.outcome.message.toStdString();
    ASSERT_EQ(again.outcome.detail, 0) << "employee " << again.failedTabN << ", error " << again.failedCode;
    int moved = 0;
    OnAWorker([&] { moved = MoveEmployeesToNextMonth(kMay2011, {}, doc); });
    EXPECT_EQ(moved, 1);
    infobase::CloseBase(base());
    ASSERT_NO_FATAL_FAILURE(testsupport::OpenDemoBase(doc, folder));
    EXPECT_EQ(base().config.tekMes, kMay2011);
}

// A print whose reading of the base the line cuts (the proxy ends every
// connection before the run's first reading statement) says that the report
// was not made and that the line was cut, nothing of changes not saved (it
// made none) and no server's name; once the line is back the same print
// reads the base again (what it makes of the month is the print tests').
TEST_F(SlowNetwork, APrintCutByTheLineSaysTheReportWasNotMade)
{
    const QString folder = base().workFolder;
    servertest::DelayingProxy proxy(qEnvironmentVariable("KALVOR_TEST_SERVER"), 25);
    ASSERT_NE(proxy.port(), 0) << "the delaying proxy did not start";
    infobase::CloseBase(base());
    proxy.use();
    ASSERT_NO_FATAL_FAILURE(testsupport::OpenDemoBase(doc, folder));
    print::PrintLicschetParams accounts;
    accounts.document = &doc;
    print::PrintRaschVedParams settlement;
    settlement.document = &doc;
    print::PrintPlatVedParams statement;
    statement.document = &doc;
    struct Row {
        const char* print;
        std::function<platform::TaskOutcome(platform::TaskContext&)> run;
    };
    const Row rows[] = {
        {"the personal accounts",
         [&](platform::TaskContext& c) { return print::PrintLicschetThreadProc(c, accounts); }},
        {"the settlement statement",
         [&](platform::TaskContext& c) { return print::PrintRaschVedThreadProc(c, settlement); }},
        {"the pay statement", [&](platform::TaskContext& c) { return print::PrintPlatVedThreadProc(c, statement); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.print);
        db::CallBeforeStatement(QStringLiteral("SELECT"), 1, [&] { proxy.cut(); });
        platform::TaskOutcome cut;
        OnAWorker([&] { cut = platform::TaskThread::runHere(row.run); });
        db::CallBeforeStatement(QString(), 0, {});
        EXPECT_EQ(cut.result, platform::TASK_FAILED);
        EXPECT_EQ(cut.message, QStringLiteral("ОБНАРУЖЕНА ОШИБКА:\nОтчет не сформирован.\nСвязь с сервером базы данных "
                                              "прервана."));
        ASSERT_TRUE(proxy.back());
        platform::TaskOutcome again;
        OnAWorker([&] { again = platform::TaskThread::runHere(row.run); });
        EXPECT_NE(again.result, platform::TASK_FAILED) << again.message.toStdString();
    }
}

#endif
