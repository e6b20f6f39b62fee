// The month change and the calculation stopped while their server hangs
// (its processes stopped with SIGSTOP in the middle of the work; run by
// tools/test.sh against a throw-away cluster, skipped without one): each
// window's stop ends the work within 5 s, and once the server answers again
// the base is as it was before the work began.
#include "payroll/CalcThread.h"
#include "payroll/MonthChange.h"
#include "payroll/ui/CCalcZarpDlg.h"
#include "payroll/ui/CCalcZarpView.h"
#include "payroll/ui/RunMonthChange.h"

#include "infobase/BaseWrites.h"
#include "infobase/InfoBaseDb.h"
#include "payroll/FixtureBaseFile.h"
#include "platform/Db.h"
#include "platform/DbServerLock.h"
#include "platform/DbServerWork.h"
#include "platform/DbTestHooks.h"
#include "platform/DbTransaction.h"
#include "platform/WorkerThread.h"
#include "shell/UiTestSupport.h"
#include "shell/ui/CChgRepPerDlg.h"
#include "shell/ui/CKalvorDoc.h"
#include "shell/ui/InfoBaseService.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/MonthChange.h"
#include "support/HangingServer.h"
#include "support/SlotArrays.h"
#include "support/Slowness.h"
#include "support/StoredBase.h"
#include "support/TestFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

using namespace kalvor;
using namespace kalvor::infobase;
using servertest::HangingServer;
using servertest::WaitUntil;

namespace {

using servertest::kStopLimitMs;
constexpr int kStopBaseEmployees = 30;
// When a hung server resumes whatever happened: three times the stop's bound
// at its most stretched (servertest::kMostSlowness).
constexpr int kResumeAnywayMs = 120'000;
// A session's opening gives up on its own 5 s after it began.
constexpr qint64 kOpeningGivesUpMs = 5000;
// How soon a stop ends a run whose COMMIT the server holds, on an idle
// machine: about what a user expects of a stop.
constexpr qint64 kHeldCommitStopMs = 2000;
constexpr const char* kWaitedForTheServer =
    "the work ended only once the server resumed: the program waited on the server, not on the machine";

MonthMover SynchronousCommitMover();

class ServerStop : public servertest::ClusterTest {
protected:
    void Prepare() override { BuildFixture(doc, QStringLiteral("hung")); }

    void BuildFixture(CKalvorDoc& d, const QString& name)
    {
        payrolltest::BuildMonthReadyBase(d, dir.path(), name, kStopBaseEmployees);
    }

    // The server holds every COMMIT of a session that asks for a synchronous
    // one (a standby that does not exist must confirm it); the sessions open
    // so far and the system's default commit locally.
    void HoldSynchronousCommits(bool hold)
    {
        ASSERT_TRUE(hold ? servertest::HoldAskedCommitsOnceHeld(Db(base()), BaseFile(base()))
                         : servertest::HoldSynchronousCommits(Db(base()), false, false));
    }
    qint64 HeldCommits() { return servertest::HeldCommits(Db(base())); }
    // The number of sessions by which the program asks the server what became
    // of a cut COMMIT.
    qint64 CommitQuestionsAsked()
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE query LIKE 'SELECT pg_xact_status%'"));
    }
    void TearDown() override
    {
        db::CallBeforeStatement(QString(), 0, {});
        if (!server.isEmpty())
            CloseBase(base());
    }

    CInfoBase& base() { return doc.infoBase; }

    qint64 Count(const QString& sql)
    {
        db::Recordset q(Db(base()), sql);
        q.exec();
        return q.next() ? q.toInt64(0) : -1;
    }

    std::vector<EmployeeRecord> StoredRecords(CInfoBase& b)
    {
        std::vector<EmployeeRecord> records;
        for (const EmployeeListEntry& e : b.list) {
            LoadEmployee(b, e.slot);
            LoadWarDat(b, e.slot, 0, 0, 0);
            records.push_back(b.current);
        }
        return records;
    }

    // Every session of the base asks for a synchronous COMMIT (the base
    // opened anew after the setting, the lock's session too), and the server
    // then holds them.
    void HoldEveryCommitOfTheBase(const QString& database)
    {
        db::Execute(Db(base()), QStringLiteral("ALTER DATABASE \"%1\" SET synchronous_commit = on").arg(database));
        CloseBase(base());
        OpenBase(base());
        LoadAll(base());
        const QSqlDatabase db = Db(base());
        db::Execute(db, QStringLiteral("SET synchronous_commit = local"));
        ASSERT_TRUE(servertest::HoldSynchronousCommits(db, true, false));
    }
    // The setting reset on a session that commits locally (the COMMITs
    // already held stay held).
    void AskForLocalCommitsAgain(const QString& database)
    {
        const QSqlDatabase db = Db(base());
        db::Execute(db, QStringLiteral("SET synchronous_commit = local"));
        db::Execute(db, QStringLiteral("ALTER DATABASE \"%1\" RESET synchronous_commit").arg(database));
    }
    // The month change as the command runs it, Yes to the change and to the
    // stop, No to the copy, "Остановить" pressed once its COMMIT is held;
    // the boxes' texts into `said`, whether Esc was pressed into `escaped`.
    int ChangeTheMonthStoppingItsHeldCommit(QStringList& said, bool& escaped)
    {
        const MonthMover mover = SynchronousCommitMover();
        const MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
            said << r.text;
            if (r.buttons == MB_OK)
                return IDOK;
            return r.text.startsWith(QStringLiteral("Хотите ли Вы сделать копию")) ? IDNO : IDYES;
        });
        const auto answered = qScopeGuard([&] { SetMessageBoxHandler(previous); });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* progress = qobject_cast<CChgRepPerDlg*>(QApplication::activeModalWidget());
            if (!escaped && progress && HeldCommits() > 0) {
                escaped = true;
                QTest::keyClick(progress, Qt::Key_Escape);
            }
        });
        poll.start(20);
        return ChangeReportingMonth(doc, nullptr, mover);
    }
    // An opening while the server holds the change's COMMIT is refused,
    // saying that the server does not confirm writes.
    void ExpectTheOpeningRefusedWhileCommitsAreHeld()
    {
        try {
            OpenBase(base());
            LoadAll(base());
            ADD_FAILURE() << "opened while the server holds the change's COMMIT";
            CloseBase(base());
        } catch (const db::DbError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("не подтверждает запись: он ждет ответа "
                                                                            "резервного сервера")))
                << e.what();
        }
    }
    // The server confirms COMMITs again, and the held sessions end.
    static void LetTheHeldCommitsGo(const QString& locator)
    {
        const QSqlDatabase own = db::Connection::forThread(locator);
        ASSERT_TRUE(servertest::HoldSynchronousCommits(own, false, false));
        ASSERT_TRUE(servertest::OnlyIdleSessionsAreLeft(own));
        db::Connection::closeForThread(locator);
    }

    CKalvorDoc doc;
};

// The server confirms COMMITs again after kResumeAnywayMs whatever happened,
// so that a step that cannot end ends at last (and fails on its time);
// `resumedAnyway` says whether it had to.
class ResumeAnyway {
public:
    explicit ResumeAnyway(const QString& locator)
        : m_thread([this, locator] {
            for (int waited = 0; !m_done && waited < kResumeAnywayMs; waited += 50)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (m_done)
                return;
            resumedAnyway = true;
            {
                const QSqlDatabase own = db::Connection::forThread(locator);
                db::Execute(own, QStringLiteral("SET synchronous_commit = local"));
                servertest::HoldSynchronousCommits(own, false, false);
            }
            db::Connection::closeAllForThread();
        })
    {}
    ~ResumeAnyway()
    {
        m_done = true;
        m_thread.join();
    }
    ResumeAnyway(const ResumeAnyway&) = delete;
    ResumeAnyway& operator=(const ResumeAnyway&) = delete;

    std::atomic<bool> resumedAnyway{false};

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread; // last: it starts once the flags are made
};

// The month change as the program makes it, its own session asking for a
// synchronous COMMIT once its first step is taken.
MonthMover SynchronousCommitMover()
{
    return [](int key, const std::function<void()>& stepIt, KalvorDocData& data) {
        bool asked = false;
        return PayrollMonthMover()(
            key,
            [&] {
                stepIt();
                if (!std::exchange(asked, true))
                    db::Execute(Db(data.infoBase), QStringLiteral("SET synchronous_commit = on"));
            },
            data);
    };
}

} // namespace

// The month change's main phase, the server hung after the copy and a few
// employees: Esc asks whether to stop, and the stop ends the change within
// 5 s as a stopped change; the base and the program stay in the old month,
// every row as it was.
TEST_F(ServerStop, TheMonthChangeOnAHungServerStopsWithinFiveSecondsAndLeavesTheMonth)
{
    const int month = base().config.tekMes;
    const auto attributes = EveryAttributes(base());
    const auto tabel = EveryTabel(base());
    const std::vector<EmployeeRecord> records = StoredRecords(base());

    HangingServer hanging(server);
    const MonthMover mover = [&](int key, const std::function<void()>& stepIt, KalvorDocData& d) {
        int steps = 0;
        return PayrollMonthMover()(
            key,
            [&] {
                stepIt();
                if (++steps == 3)
                    hanging.hang();
            },
            d);
    };
    MessageRecorder boxes; // Yes to every question: the change, the copy, the stop
    QElapsedTimer sinceStop;
    servertest::Slowness slowness;
    bool escaped = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* progress = qobject_cast<CChgRepPerDlg*>(QApplication::activeModalWidget());
        if (escaped || !progress || !hanging.hung())
            return;
        escaped = true;
        slowness.restart();
        QTest::keyClick(progress, Qt::Key_Escape);
        sinceStop.start();
    });
    // The server resumes after a while whatever happened, so that a change
    // that cannot be stopped ends at last (and the test fails on its time),
    // long after any bound a loaded machine stretches the stop's to.
    bool resumedAnyway = false;
    QTimer::singleShot(kResumeAnywayMs, &poll, [&] {
        resumedAnyway = true;
        hanging.resume();
    });
    poll.start(20);
    const int result = ChangeReportingMonth(doc, nullptr, mover);
    const qint64 stopMs = sinceStop.isValid() ? sinceStop.elapsed() : -1;
    poll.stop();
    hanging.resume();
    ASSERT_TRUE(escaped) << "the server never hung";
    EXPECT_GE(stopMs, 0);
    EXPECT_FALSE(resumedAnyway) << kWaitedForTheServer;
    EXPECT_TRUE(slowness.within("the stop", stopMs, kStopLimitMs));
    EXPECT_EQ(result, -1);
    const QStringList texts = boxes.Texts();
    EXPECT_TRUE(texts.contains(CChgRepPerDlg::StopQuestion())) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts.value(texts.size() - 1), QString::fromUtf8(kMonthChangeCancelledText));
    EXPECT_EQ(base().config.tekMes, month);
    EXPECT_EQ(EveryAttributes(base()), attributes);

    ASSERT_TRUE(servertest::OnlyIdleSessionsAreLeft(Db(base())));
    PayrollDoc after;
    payrolltest::ReloadStored(after, base());
    EXPECT_EQ(after.infoBase.config.tekMes, month);
    EXPECT_EQ(EveryAttributes(after.infoBase), attributes);
    EXPECT_EQ(EveryTabel(after.infoBase), tabel);
    EXPECT_EQ(StoredRecords(after.infoBase), records);
    CloseBase(after.infoBase);
}

// A run reads its employees' records on the base's record readers, each of
// which opens its session on the server the first time it reads. A server
// that takes no new session then (its postmaster stalled, the run's own
// session answering) holds such an opening until the stop: the run's stop
// ends the readers' openings at once, so the run is said as stopped (not as
// the server out of reach once the openings give up), its readers are free
// at once for the next run, and the base closes and its document ends (as at
// the program's exit) at once, all while the server still takes no new
// session; once it does, a run reads every employee. A run whose stop waited
// for its readers' openings would end only as they give up on their own,
// kOpeningGivesUpMs after they began: the run ends before that, counted from
// before its readers were asked, however slow the machine (a stretched bound
// could reach past it).
TEST_F(ServerStop, ARunsStopEndsItsRecordReadersOpeningsAndLeavesThemFreeAtOnce)
{
    auto opened = std::make_unique<PayrollDoc>(); // its record readers have opened no session yet
    PayrollDoc& fresh = *opened;
    payrolltest::ReloadStored(fresh, base());
    std::vector<int> employees;
    for (int i = 0; i < fresh.infoBase.employeeCount(); ++i)
        employees.push_back(fresh.infoBase.list[std::size_t(i)].slot);
    ASSERT_EQ(employees.size(), std::size_t(kStopBaseEmployees));

    HangingServer hanging(server);
    std::stop_source stop;
    std::atomic<bool> waiting{false};
    std::uint32_t code = 0;
    qint64 sinceAskedMs = -1; // from before the readers were asked to the run's end
    std::thread run([&] {
        const db::ServerStopScope scope(stop.get_token());
        QElapsedTimer sinceAsked;
        try {
            const QSqlDatabase db = Db(fresh.infoBase);
            db::Transaction reading(db, db::Transaction::Read);
            // The postmaster stalls as the run's view is exported, before
            // the readers are asked for the records.
            db::CallBeforeStatement(QStringLiteral("pg_export_snapshot"), 1, [&] { hanging.hangNewSessions(); });
            sinceAsked.start();
            EmployeeRecordFeed feed(fresh.infoBase, employees);
            waiting = true;
            feed.makeCurrent(employees.front());
        } catch (const db::DbError& e) {
            code = e.code();
        }
        sinceAskedMs = sinceAsked.isValid() ? sinceAsked.elapsed() : -1;
        db::Connection::closeForThread(BaseFile(fresh.infoBase));
    });
    const bool asked = WaitUntil([&] { return waiting.load(); }, servertest::kHelperReadyMs);
    servertest::Slowness slowness;
    QElapsedTimer sinceStop;
    sinceStop.start();
    stop.request_stop();
    run.join();
    const qint64 runMs = sinceStop.elapsed();
    QElapsedTimer free;
    free.start();
    const bool readersFree = platform::WorkerThread::runOnEach(
        fresh.infoBase.recordReaders, [] {}, std::chrono::milliseconds(kResumeAnywayMs));
    const qint64 freeMs = free.elapsed();
    QElapsedTimer closing;
    closing.start();
    CloseBase(fresh.infoBase);
    const qint64 closeMs = closing.elapsed();
    // The document goes as at the program's exit: its readers' threads end.
    QElapsedTimer ending;
    ending.start();
    opened.reset();
    const qint64 endMs = ending.elapsed();
    const bool stalled = hanging.hung();
    hanging.resume();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(stalled) << "the server took new sessions again before the readers ended";
    EXPECT_EQ(code, db::E_DB_STOPPED);
    EXPECT_TRUE(slowness.within("the run's end after its stop", runMs, db::kServerStopCutMilliseconds));
    EXPECT_GE(sinceAskedMs, 0);
    EXPECT_LT(sinceAskedMs, kOpeningGivesUpMs) << "the run's stop waited for its readers' openings to give up";
    EXPECT_TRUE(readersFree);
    EXPECT_TRUE(slowness.within("the readers free after the run", freeMs, 1000));
    EXPECT_TRUE(slowness.within("the base's close", closeMs, 1000));
    EXPECT_TRUE(slowness.within("the document's end", endMs, 1000));

    PayrollDoc next;
    payrolltest::ReloadStored(next, base());
    const std::vector<EmployeeRecord> records = StoredRecords(next.infoBase);
    {
        const QSqlDatabase db = Db(next.infoBase);
        db::Transaction reading(db, db::Transaction::Read);
        EmployeeRecordFeed feed(next.infoBase, employees);
        for (std::size_t i = 0; i < employees.size(); ++i) {
            feed.makeCurrent(employees[i]);
            EXPECT_EQ(next.infoBase.current.head, records[i].head);
        }
    }
    CloseBase(next.infoBase);
}

// The calculation's store, the server hung as the fifth employee's rows are
// sent: the screen's stop (Esc) ends the run within 5 s, saying that nothing
// of it was kept, and the month's stored results, status words and amounts
// to pay are those of before the run.
TEST_F(ServerStop, TheCalculationsStoreOnAHungServerStopsWithinFiveSecondsAndKeepsTheResultsOfBefore)
{
    db::Execute(Db(base()), QStringLiteral("UPDATE dbo.zarp SET sum = sum + 1")); // results unlike the run's
    const qint64 rowsBefore = Count(QStringLiteral("SELECT COUNT(*) FROM dbo.zarp"));
    const qint64 sumBefore = Count(QStringLiteral("SELECT CAST(SUM(sum) * 100 AS BIGINT) FROM dbo.zarp"));
    const qint64 marksBefore = Count(QStringLiteral("SELECT COUNT(*) FROM dbo.comp WHERE err <> 0"));
    const auto attributesBefore = EveryAttributes(base());
    const auto toPayBefore = EveryPayout(base());
    ASSERT_GT(rowsBefore, 0);

    HangingServer hanging(server);
    db::CallBeforeStatement(QStringLiteral("unnest("), 5, [&] { hanging.hang(); });
    CCalcZarpView view(&doc);
    view.OnInitialUpdate();
    std::vector<std::pair<int, int>> done;
    QObject::connect(view.CalcDlg(), &CCalcZarpDlg::calculationDone, &view,
                     [&](int result, int errors) { done.emplace_back(result, errors); });
    MessageRecorder boxes;
    qint64 stopMs = -1;
    servertest::Slowness slowness;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (stopMs >= 0 || !hanging.hung())
            return;
        poll.stop();
        QElapsedTimer sinceStop;
        slowness.restart();
        sinceStop.start();
        QTest::keyClick(view.CalcDlg(), Qt::Key_Escape); // waits for the worker to end
        stopMs = sinceStop.elapsed();
    });
    bool resumedAnyway = false;
    QTimer::singleShot(kResumeAnywayMs, &poll, [&] {
        resumedAnyway = true;
        hanging.resume();
    });
    poll.start(20);
    view.CalcDlg()->SetSelection(0, 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !done.empty(); }, 2 * kResumeAnywayMs));
    hanging.resume();
    ASSERT_GE(stopMs, 0) << "the server never hung";
    EXPECT_FALSE(resumedAnyway) << kWaitedForTheServer;
    EXPECT_TRUE(slowness.within("the stop", stopMs, kStopLimitMs));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].first, platform::TASK_FAILED);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              QStringLiteral("Расчет зарплаты не выполнен.\nРасчет остановлен. Результаты расчета и признаки ошибок "
                             "работников остались такими, какими были до расчета."));
    EXPECT_EQ(EveryAttributes(base()), attributesBefore);
    EXPECT_EQ(EveryPayout(base()), toPayBefore);

    ASSERT_TRUE(servertest::OnlyIdleSessionsAreLeft(Db(base())));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM dbo.zarp")), rowsBefore);
    EXPECT_EQ(Count(QStringLiteral("SELECT CAST(SUM(sum) * 100 AS BIGINT) FROM dbo.zarp")), sumBefore);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM dbo.comp WHERE err <> 0")), marksBefore);
}

// The month change stopped while the server holds its COMMIT (a synchronous
// standby that does not exist must confirm it): the stop cuts the session and
// the program asks the server what became of the change. While the server
// still holds it, the program says that it is not known; once the COMMIT has
// gone through, the next command reads the change from the base and goes
// through at the first try: the calculation computes the new month (the base
// changed once, table by table, before it), and the month change after it
// moves on to the month after, never the same month twice. When the hold ends
// while the program asks, it says the month changed, its memory in the new
// month, and the base opened anew equals a base changed once.
TEST_F(ServerStop, AMonthChangeStoppedWhileTheServerHoldsItsCommitIsNeverMadeTwice)
{
    CKalvorDoc twin;
    BuildFixture(twin, QStringLiteral("twin"));
    const int oldKey = base().config.tekMes, newKey = MonthKey::of(oldKey).next().value();
    ASSERT_GE(MoveEmployeesToNextMonth(
                  newKey, [] {}, twin),
              0);
    const std::map<std::string, std::string> changedOnce = servertest::StoredTables(Db(twin.infoBase));
    CloseBase(twin.infoBase);

    struct Row {
        const char* base;
        bool releasedWhileAsked;
        int result;
        QString said;
    };
    const Row rows[] = {
        {"hung", false, -1,
         QStringLiteral("Переход на следующий месяц прерван, когда запись уже была отправлена серверу базы данных. "
                        "Изменен ли отчетный месяц, пока не известно: сервер базы данных ждет ответа резервного "
                        "сервера, который не отвечает, и не подтверждает запись. Перед следующим переходом и "
                        "расчетом отчетный месяц будет прочитан из базы заново.")},
        {"released", true, 0,
         QStringLiteral("Отчетный месяц изменен на апрель 2026 года: переход был записан в базу данных до того, "
                        "как его остановили.\nОшибочных  ситуаций:  0")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.base);
        CKalvorDoc other;
        if (row.releasedWhileAsked)
            BuildFixture(other, QString::fromLatin1(row.base));
        CKalvorDoc& d = row.releasedWhileAsked ? other : doc;
        HoldSynchronousCommits(true);
        // The change's own session asks for a synchronous COMMIT.
        const MonthMover mover = SynchronousCommitMover();
        MessageRecorder boxes; // Yes to every question: the change, the copy, the stop
        bool escaped = false, released = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* progress = qobject_cast<CChgRepPerDlg*>(QApplication::activeModalWidget());
            if (!escaped && progress && HeldCommits() > 0) {
                escaped = true;
                QTest::keyClick(progress, Qt::Key_Escape);
            } else if (escaped && !released && row.releasedWhileAsked && CommitQuestionsAsked() > 0) {
                released = true;
                servertest::LetHeldCommitsGo(Db(base()));
                HoldSynchronousCommits(false);
            }
        });
        poll.start(20);
        const int result = ChangeReportingMonth(d, nullptr, mover);
        poll.stop();
        HoldSynchronousCommits(false);
        ASSERT_TRUE(escaped) << "the server never held the change's COMMIT";
        EXPECT_EQ(released, row.releasedWhileAsked);
        EXPECT_EQ(result, row.result);
        QStringList texts = boxes.Texts();
        EXPECT_TRUE(texts.contains(CChgRepPerDlg::StopQuestion())) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(texts.value(texts.size() - 1).startsWith(row.said)) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(d.infoBase.config.tekMes, row.releasedWhileAsked ? newKey : oldKey);

        // The COMMIT has gone through; the user changes the month again, and
        // the program reads the base first and moves nothing twice.
        ASSERT_TRUE(servertest::OnlyIdleSessionsAreLeft(Db(d.infoBase)));
        if (!row.releasedWhileAsked) {
            EXPECT_EQ(servertest::StoredTables(Db(d.infoBase)), changedOnce);
            // The next change reads April and goes on to May.
            const int nextKey = MonthKey::of(newKey).next().value();
            boxes.boxes.clear();
            EXPECT_GE(ChangeReportingMonth(d, nullptr), 0) << boxes.Texts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(boxes.Texts().contains(MonthChangeQuestion(nextKey)))
                << boxes.Texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(d.infoBase.config.tekMes, nextKey);
            EXPECT_TRUE(WriteInDoubt(d.infoBase).isEmpty());
            // A calculation goes through in May.
            boxes.boxes.clear();
            CCalcZarpView view(&d);
            view.OnInitialUpdate();
            std::vector<int> done;
            QObject::connect(view.CalcDlg(), &CCalcZarpDlg::calculationDone, &view,
                             [&](int result, int) { done.push_back(result); });
            view.CalcDlg()->SetSelection(0, 0, 0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !done.empty(); }, 60000));
            EXPECT_EQ(done, std::vector<int>{platform::TASK_DONE})
                << boxes.Texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(d.infoBase.config.tekMes, nextKey);
        }
        PayrollDoc after;
        payrolltest::ReloadStored(after, d.infoBase);
        EXPECT_EQ(after.infoBase.config.tekMes, row.releasedWhileAsked ? newKey : MonthKey::of(newKey).next().value());
        if (row.releasedWhileAsked) {
            EXPECT_EQ(servertest::StoredTables(Db(after.infoBase)), changedOnce);
        }
        EXPECT_EQ(EveryAttributes(d.infoBase), EveryAttributes(after.infoBase));
        EXPECT_EQ(EveryTabel(d.infoBase), EveryTabel(after.infoBase));
        CloseBase(after.infoBase);
        if (row.releasedWhileAsked)
            CloseBase(other.infoBase);
    }
}

// The title after a month change in doubt: the change of March 2026 stopped
// while the server holds its COMMIT leaves memory and the title in March
// (not known yet); the server then lets the COMMIT go. The calculation
// started on the screen already open settles the change as made and
// computes April: the window's title says "Апрель 2026" (March 2026 + one
// month) as the run ends, with no other screen opened and no command of the
// frame run, and the calculation screen heard of the month as well.
TEST_F(ServerStop, AfterAMonthChangeInDoubtTheTitleShowsTheMonthTheBaseHolds)
{
    const QString name = base().baseName;
    CloseBase(base());
    InfoBaseService service(base(), folder);
    doc.SetBase(&service);
    const auto served = qScopeGuard([&] { doc.SetBase(nullptr); });
    ASSERT_FALSE(service.Open(name).failed);
    ASSERT_EQ(base().config.reportingKey(), MonthKey(2026, 3));
    CommandRegistry registry;
    CMainFrame frame(&doc, &registry);
    ASSERT_TRUE(ShowActive(&frame));
    auto* calc = frame.SwitchView<CCalcZarpView>();
    ASSERT_NE(calc, nullptr);
    Settle();
    ASSERT_TRUE(frame.windowTitle().endsWith(QStringLiteral(" - Март 2026"))) << frame.windowTitle().toStdString();
    int monthHeard = 0;
    QObject::connect(&doc, &CKalvorDoc::reportingMonthChanged, &frame, [&] { ++monthHeard; });

    HoldSynchronousCommits(true);
    QStringList said;
    bool escaped = false;
    EXPECT_EQ(ChangeTheMonthStoppingItsHeldCommit(said, escaped), -1);
    ASSERT_TRUE(escaped) << "the server never held the change's COMMIT";
    ASSERT_TRUE(said.last().startsWith(QStringLiteral("Переход на следующий месяц прерван")))
        << said.join(QLatin1Char('|')).toStdString();
    Settle();
    EXPECT_TRUE(frame.windowTitle().endsWith(QStringLiteral(" - Март 2026"))) << frame.windowTitle().toStdString();
    EXPECT_EQ(monthHeard, 0);

    HoldSynchronousCommits(false); // the COMMIT goes through
    std::vector<int> done;
    QObject::connect(calc->CalcDlg(), &CCalcZarpDlg::calculationDone, &frame,
                     [&](int result, int) { done.push_back(result); });
    MessageRecorder boxes;
    calc->CalcDlg()->SetSelection(0, 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !done.empty(); }, 60000));
    EXPECT_EQ(done, std::vector<int>{platform::TASK_DONE}) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(base().config.reportingKey(), MonthKey(2026, 4));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.windowTitle().endsWith(QStringLiteral(" - Апрель 2026")); }, 5000))
        << frame.windowTitle().toStdString();
    EXPECT_EQ(monthHeard, 1);
    EXPECT_EQ(frame.CurrentView(), calc);
}

// The calculation stopped while the server holds its COMMIT ends within
// about two seconds of the stop, as a stop is expected to: the program
// cannot learn yet whether the results were kept and says so, its memory as
// before the run. Once the COMMIT has gone through, the base holds the whole
// run, every employee as a complete run stores him: a run made again changes
// nothing.
TEST_F(ServerStop, ACalculationStoppedWhileTheServerHoldsItsCommitEndsInAStopsTimeSayingTheOutcomeIsNotKnown)
{
    db::Execute(Db(base()), QStringLiteral("UPDATE dbo.zarp SET sum = sum + 1")); // results unlike the run's
    const std::map<std::string, std::string> before = servertest::StoredTables(Db(base()));
    const auto attributesBefore = EveryAttributes(base());
    const auto toPayBefore = EveryPayout(base());
    HoldSynchronousCommits(true);
    // The run's session, new, asks for a synchronous COMMIT.
    db::Execute(Db(base()),
                QStringLiteral("ALTER DATABASE \"%1\" SET synchronous_commit = on").arg(Db(base()).databaseName()));
    CCalcZarpView view(&doc);
    view.OnInitialUpdate();
    std::vector<std::pair<int, int>> done;
    servertest::Slowness slowness;
    QElapsedTimer sinceStop;
    qint64 stopMs = -1;
    QObject::connect(view.CalcDlg(), &CCalcZarpDlg::calculationDone, &view, [&](int result, int errors) {
        if (done.empty() && sinceStop.isValid())
            stopMs = sinceStop.elapsed();
        done.emplace_back(result, errors);
    });
    MessageRecorder boxes;
    bool escaped = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (escaped || HeldCommits() == 0)
            return;
        escaped = true;
        slowness.restart();
        sinceStop.start();
        QTest::keyClick(view.CalcDlg(), Qt::Key_Escape); // waits for the worker to end
    });
    poll.start(20);
    view.CalcDlg()->SetSelection(0, 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !done.empty(); }, 60000));
    poll.stop();
    // The stop ends the run about as soon as the user expects of a stop.
    EXPECT_TRUE(slowness.within("the stop", stopMs, kHeldCommitStopMs));
    db::Execute(Db(base()),
                QStringLiteral("ALTER DATABASE \"%1\" RESET synchronous_commit").arg(Db(base()).databaseName()));
    HoldSynchronousCommits(false);
    ASSERT_TRUE(escaped) << "the server never held the run's COMMIT";
    ASSERT_EQ(done.size(), 1u);
    // Neither headed as done nor as not done: the headline says what the
    // lines under it say, that the outcome is not known yet.
    EXPECT_EQ(done[0].first, platform::TASK_NOT_KNOWN);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              QStringLiteral("Сохранены ли результаты расчета зарплаты, пока не известно.\nРасчет остановлен. "
                             "Запись результатов уже была отправлена серверу базы данных; сохранены ли они, пока "
                             "не известно: сервер базы данных ждет ответа резервного сервера, который не отвечает, "
                             "и не подтверждает запись. Рассчитайте месяц снова, когда сервер ответит."));
    EXPECT_EQ(view.CalcDlg()->findChild<QLabel*>(QStringLiteral("outcome"))->text(),
              QStringLiteral("Сохранены ли результаты расчета зарплаты, пока не известно."));
    EXPECT_EQ(EveryAttributes(base()), attributesBefore);
    EXPECT_EQ(EveryPayout(base()), toPayBefore);

    ASSERT_TRUE(servertest::OnlyIdleSessionsAreLeft(Db(base())));
    const std::map<std::string, std::string> stored = servertest::StoredTables(Db(base()));
    EXPECT_NE(stored, before);
    view.CalcDlg()->SetSelection(0, 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.size() == 2; }, 60000));
    EXPECT_EQ(done.back().first, platform::TASK_DONE);
    EXPECT_EQ(servertest::StoredTables(Db(base())), stored);
}

// The server holds every COMMIT (a synchronous standby lost) for longer than
// the base lock's lease may go unrenewed: the watcher's renewal is held, its
// session shut at its bound, and the lock cannot be taken again while that
// session waits on the server. The calculation then started is refused at
// once, saying in Russian alone that the server does not confirm writes,
// never that the connection was lost; the base keeps its results. Once the
// server confirms COMMITs again, the next calculation goes through.
TEST_F(ServerStop, ACalculationWhileTheServerHoldsCommitsPastTheLeaseIsRefusedSayingWhyAndTheNextGoesThrough)
{
    db::Execute(Db(base()), QStringLiteral("UPDATE dbo.zarp SET sum = sum + 1")); // results unlike the run's
    const std::map<std::string, std::string> before = servertest::StoredTables(Db(base()));
    db::SetServerLease(3000);
    // The base's new sessions ask for a synchronous COMMIT; the lock's own
    // is ended, and the watcher takes the lock again on a new one.
    const QString database = Db(base()).databaseName();
    db::Execute(Db(base()), QStringLiteral("ALTER DATABASE \"%1\" SET synchronous_commit = on").arg(database));
    db::Recordset(Db(base()), QStringLiteral("SELECT pg_terminate_backend(l.pid) FROM pg_locks l JOIN pg_database d "
                                             "ON d.oid = l.database WHERE l.locktype = 'advisory' AND l.objid = 1 "
                                             "AND d.datname = current_database()"))
        .exec();
    const auto leaseRenewed = [&] {
        db::AwaitServerLeaseRound();
        return Count(QStringLiteral("SELECT COUNT(*) FROM dbo.lock_holder WHERE until > clock_timestamp() + "
                                    "interval '2 seconds'")) == 1;
    };
    ASSERT_TRUE(WaitUntil(leaseRenewed, servertest::kHelperReadyMs));
    HoldSynchronousCommits(true);
    // The watcher's renewal held, then cut at its bound: the lease ages
    // past a fifth of its length while the earlier session waits.
    EXPECT_TRUE(WaitUntil([&] { return HeldCommits() >= 1; }, servertest::kHelperReadyMs));
    db::AwaitServerLeaseRound();
    db::AwaitServerLeaseRound();

    CCalcZarpView view(&doc);
    view.OnInitialUpdate();
    std::vector<int> done;
    QObject::connect(view.CalcDlg(), &CCalcZarpDlg::calculationDone, &view,
                     [&](int result, int) { done.push_back(result); });
    MessageRecorder boxes;
    QElapsedTimer clock;
    servertest::Slowness slowness;
    clock.start();
    view.CalcDlg()->SetSelection(0, 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !done.empty(); }, 60000));
    const qint64 refusedIn = clock.elapsed();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], platform::TASK_FAILED);
    EXPECT_TRUE(slowness.within("the refusal", refusedIn, kStopLimitMs));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Расчет зарплаты не выполнен.\n") +
                                       QString::fromUtf8(db::kCommitsHeldText).arg(db::Server().host));
    EXPECT_EQ(servertest::StoredTables(Db(base())), before);

    db::Execute(Db(base()), QStringLiteral("ALTER DATABASE \"%1\" RESET synchronous_commit").arg(database));
    HoldSynchronousCommits(false);
    servertest::LetHeldCommitsGo(Db(base()));
    // The held session ends, and the watcher takes the lock again and
    // renews its lease.
    EXPECT_TRUE(WaitUntil(leaseRenewed, servertest::kHelperReadyMs));
    boxes.boxes.clear();
    view.CalcDlg()->SetSelection(0, 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.size() == 2; }, 60000));
    EXPECT_EQ(done.back(), platform::TASK_DONE);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_NE(servertest::StoredTables(Db(base())), before);
    db::SetServerLease(0);
}

// The month change stopped while the server holds its COMMIT on a base whose
// every session asks for a synchronous one (the base lock's too): "Остановить"
// pressed once the change's COMMIT waits, the setting reset once the command
// returns (the COMMITs already held stay held), then the base settled,
// closed and opened again while the server still holds them, and once more
// after it confirms them. Each step ends within the stop's bound, none waits
// for a held COMMIT: the close says that its mark was not removed, the
// opening while the COMMITs are held is refused saying that the server does
// not confirm writes, and the opening after they went through opens the base
// in the new month.
TEST_F(ServerStop, AMonthChangeStoppedWhileTheServerHoldsItsCommitIsClosedAndOpenedAgainInTime)
{
    const int newKey = MonthKey::of(base().config.tekMes).next().value();
    const QString locator = BaseFile(base());
    const QString database = Db(base()).databaseName();
    HoldEveryCommitOfTheBase(database);
    const ResumeAnyway resume(locator);

    QStringList said;
    bool escaped = false;
    const int result = ChangeTheMonthStoppingItsHeldCommit(said, escaped);
    ASSERT_TRUE(escaped) << "the server never held the change's COMMIT: " << said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(result, -1);
    ASSERT_FALSE(WriteInDoubt(base()).isEmpty()) << said.join(QLatin1Char('|')).toStdString();
    AskForLocalCommitsAgain(database);

    servertest::Slowness slowness;
    QElapsedTimer took;
    took.start();
    EXPECT_TRUE(SettleWriteInDoubt(base()).has_value());
    EXPECT_TRUE(slowness.within("the settling", took.restart(), kStopLimitMs));
    const QString closed = CloseBase(base());
    EXPECT_TRUE(slowness.within("the close", took.restart(), kStopLimitMs));
    EXPECT_EQ(closed, QString::fromUtf8(db::kReleaseNotKnownText).arg(base().baseName).arg(45));
    // The mark lapses with the lease, 45 s after its last renewal.
    EXPECT_TRUE(closed.endsWith(QStringLiteral("истечет не позже чем через 45 с."))) << closed.toStdString();

    // Opened again while the server still holds the COMMITs: refused in time.
    slowness.restart();
    took.restart();
    ExpectTheOpeningRefusedWhileCommitsAreHeld();
    EXPECT_TRUE(slowness.within("the opening while held", took.elapsed(), kStopLimitMs));
    EXPECT_FALSE(resume.resumedAnyway) << kWaitedForTheServer;

    // The server confirms COMMITs again: the next opening takes the base, in
    // the month the change made.
    LetTheHeldCommitsGo(locator);
    slowness.restart();
    took.restart();
    EXPECT_NO_THROW({
        OpenBase(base());
        LoadAll(base());
    });
    EXPECT_TRUE(slowness.within("the opening", took.elapsed(), kStopLimitMs));
    EXPECT_EQ(base().config.tekMes, newKey);
}
