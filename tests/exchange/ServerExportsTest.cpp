// The exchange functions' reports and files on a server reached through a
// loop-back proxy (tools/netdelay.py, 25 ms each way) whose line is cut
// while they read the base: each says what it did not make and that the line
// was cut, nothing of changes not saved (it made none), and once the line is
// back the same run reads the base again (run by tools/test.sh against a
// throw-away cluster; skipped without one).
#include "exchange/ExchangeWorker.h"
#include "exchange/PostingsExport.h"
#include "exchange/TotalSums.h"
#include "platform/Db.h"
#include "platform/DbTestHooks.h"
#include "platform/TaskThread.h"
#include "print/PrintOutput.h"
#include "support/DecliningPrompt.h"
#include "support/DelayingProxy.h"
#include "support/DemoDocument.h"
#include "support/OnAWorker.h"
#include "support/RecordingMessenger.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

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
    postings.program = 3; // Турбо-бухгалтер: the postings read from the base through a summary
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
        ASSERT_TRUE(proxy.back());
        RecordingMessenger againBoxes;
        platform::TaskOutcome again;
        OnAWorker([&] { again = platform::TaskThread::runHere([&](auto& c) { return row.body(c, againBoxes); }); });
        EXPECT_NE(again.result, platform::TASK_FAILED) << againBoxes.shown.join(QLatin1Char('|')).toStdString();
    }
}

#endif
