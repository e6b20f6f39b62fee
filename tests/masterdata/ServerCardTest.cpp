// The record card on a server whose COMMIT it holds (a synchronous standby
// that does not exist must confirm it; run by tools/test.sh against a
// throw-away cluster, skipped without one): a card made or removed whose
// outcome is not known is brought into memory as the base holds it once the
// server tells, never made twice; a new card's number is looked up among the
// base's numbers (one only the base holds refused naming it, one that is
// only a list place made); the month change and the calculation after
// it leave the base as one that took each once; the exit after a save the
// base holds asks nothing about an unsaved screen; and the card's load and
// save and the firm's data cost a few round trips whatever the base's size.
#include "EmployeeScreensWorld.h"

#include "grid/FldHlpGridCtrl.h"
#include "infobase/BaseEmployees.h"
#include "infobase/BaseWrites.h"
#include "infobase/FirmParameters.h"
#include "masterdata/EmployeeCard.h"
#include "masterdata/ui/CRefGridBookView.h"
#include "masterdata/ui/CWorkerUchKartPage.h"
#include "masterdata/ui/CWorkerUchKartView.h"
#include "payroll/FixtureBaseFile.h"
#include "payroll/MonthChange.h"
#include "payroll/ui/CCalcZarpDlg.h"
#include "payroll/ui/CCalcZarpView.h"
#include "platform/BaseLock.h"
#include "platform/Db.h"
#include "platform/DbServerWork.h"
#include "platform/DbTestHooks.h"
#include "platform/DbTransaction.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/CommandRegistry.h"
#include "shell/ui/InfoBaseService.h"
#include "shell/ui/MonthChange.h"
#include "support/DelayingProxy.h"
#include "support/HangingServer.h"
#include "support/SlotArrays.h"
#include "support/WireCounts.h"

#include <QDateTime>

#include <array>
#include <map>
#include <optional>
#include <string>

using namespace kalvor;
using namespace kalvor::infobase;
using employeetest::PressKey;
using employeetest::TypeKeys;
using servertest::WaitUntil;

namespace {

constexpr int kEmployees = 20;
const char* const kCreateQuestion = "Создать новую запись?";
const char* const kNotSavedQuestion = "Введенное на экране не сохранено.\nВыйти из программы без сохранения?";

class ServerCard : public servertest::ClusterTest {
protected:
    void Prepare() override { BuildFixture(doc, QStringLiteral("card")); }
    void TearDown() override
    {
        if (server.isEmpty())
            return;
        HoldCommits(false);
        frame.reset();
        CloseBase(base());
    }

    void BuildFixture(CKalvorDoc& d, const QString& name)
    {
        payrolltest::BuildMonthReadyBase(d, dir.path(), name, kEmployees);
    }

    // The card on the screen of a frame over the base.
    void ShowCard()
    {
        frame = std::make_unique<CMainFrame>(&doc, &registry);
        frame->resize(1200, 860);
        ASSERT_TRUE(ShowActive(frame.get()));
        view = frame->SwitchView<CWorkerUchKartView>();
        ASSERT_NE(view, nullptr);
        Settle();
    }
    void ApplyNumber(int number)
    {
        QLineEdit* field = view->Strip()->Field(CTabelFilterDlg::IdTabN);
        field->setFocus();
        field->selectAll();
        QApplication::processEvents();
        TypeKeys(QString::number(number));
        PressKey(Qt::Key_Return);
        Settle();
    }

    // The server holds the COMMITs of the sessions that ask for a
    // synchronous one; the screen's own session (the thread's) asks.
    void HoldCommits(bool hold)
    {
        if (hold) {
            ASSERT_TRUE(servertest::HoldAskedCommitsOnceHeld(Db(base()), BaseFile(base())));
            db::Execute(Db(base()), QStringLiteral("SET synchronous_commit = on"));
        } else {
            ASSERT_TRUE(servertest::HoldSynchronousCommits(Db(base()), false, false));
            ASSERT_TRUE(servertest::OnlyIdleSessionsAreLeft(Db(base())));
        }
    }

    // The backends whose COMMIT the server holds are ended, as an
    // administrator ends them: their writes stay made, and once they have
    // gone the server tells so.
    void KillHeldCommits()
    {
        const QString waiting = QStringLiteral("FROM pg_stat_activity WHERE wait_event = 'SyncRep'");
        db::Recordset(Db(base()), QStringLiteral("SELECT pg_terminate_backend(pid) ") + waiting).exec();
        EXPECT_TRUE(WaitUntil([&] { return Count(QStringLiteral("SELECT COUNT(*) ") + waiting) == 0; },
                              servertest::kHelperReadyMs));
    }

    // How many entries of each list hold the number, in the base.
    std::map<int, int> StoredEntries(int number)
    {
        std::map<int, int> entries;
        db::Recordset q(Db(base()), QStringLiteral("SELECT mass, COUNT(*) FROM dbo.simp WHERE tabN = ? GROUP BY mass"));
        q.run(number);
        while (q.next()) entries[q.toInt(0)] = q.toInt(1);
        return entries;
    }
    qint64 Count(const QString& sql)
    {
        db::Recordset q(Db(base()), sql);
        q.exec();
        return q.next() ? q.toInt64(0) : -1;
    }
    int FreeNumber()
    {
        int highest = 0;
        for (const EmployeeListEntry& e : base().list) highest = std::max(highest, int(e.tabN()));
        return highest + 7;
    }

    // Memory and the base agree: the lists, the short names, the status
    // words and the amounts to pay of a fresh reading equal memory's.
    void ExpectMemoryAsStored()
    {
        PayrollDoc after;
        payrolltest::ReloadStored(after, base());
        EXPECT_EQ(after.infoBase.list, base().list);
        EXPECT_EQ(after.infoBase.otherList, base().otherList);
        EXPECT_EQ(EveryShortName(after.infoBase), EveryShortName(base()));
        EXPECT_EQ(EveryAttributes(after.infoBase), EveryAttributes(base()));
        EXPECT_EQ(EveryPayout(after.infoBase), EveryPayout(base()));
        EXPECT_EQ(after.infoBase.config.kolRab, base().config.kolRab);
        CloseBase(after.infoBase);
    }

    // The month changed and the month calculated, as the screens run them.
    static void ChangeMonthAndCalculate(CKalvorDoc& d)
    {
        const int next = d.infoBase.config.reportingKey().next().value();
        EXPECT_GE(MoveEmployeesToNextMonth(next, [] {}, d), 0);
        CCalcZarpView calc(&d);
        calc.OnInitialUpdate();
        int done = 0;
        QObject::connect(calc.CalcDlg(), &CCalcZarpDlg::calculationDone, &calc, [&](int, int) { ++done; });
        calc.CalcDlg()->SetSelection(0, 0, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return done == 1; }, 60000));
    }

    CInfoBase& base() { return doc.infoBase; }

    kalvor::ScopedToday today{QDate(2026, 3, 15)};
    CKalvorDoc doc;
    CommandRegistry registry;
    std::unique_ptr<CMainFrame> frame;
    CWorkerUchKartView* view = nullptr;
};

} // namespace

// A card made while the server holds its COMMIT: the program says the
// outcome is not known and memory stays without him. His number typed again
// while the server still holds it is refused before it is looked up (no
// second card is offered); once the server lets go, the number finds the
// card the base holds: one entry in each list, memory as the base.
TEST_F(ServerCard, ACardMadeInDoubtIsFoundByItsNumberAndNeverMadeTwice)
{
    ShowCard();
    const int number = FreeNumber();
    MessageRecorder boxes; // Yes to the new card's question
    HoldCommits(true);
    ApplyNumber(number);
    ASSERT_EQ(boxes.Texts().count(QString::fromUtf8(kCreateQuestion)), 1);
    // The box names the card by the number typed, and says the outcome is
    // not known, never that the card was not made.
    EXPECT_EQ(boxes.Texts().last(), QStringLiteral("ОБНАРУЖЕНА ОШИБКА:\nНовая карточка работника Таб.N %1.\n%2")
                                         .arg(number)
                                         .arg(QString::fromUtf8(db::kCommitHeldText)));
    EXPECT_LT(base().FindEmployee(number), 0);

    // Not known yet: refused, nothing offered, nothing made; said in the
    // program's words alone, without the error box's code and source.
    ApplyNumber(number);
    EXPECT_TRUE(boxes.Texts().last().contains(
        QString::fromUtf8(kEarlierWriteNotKnownText).arg(QString::fromUtf8(db::kCommitHeldReason))))
        << boxes.Texts().join(QLatin1Char('|')).toStdString();
    for (const char* code : {"Error", "80004005", "Source", "Kalvor.Base"})
        EXPECT_FALSE(boxes.Texts().last().contains(QString::fromUtf8(code))) << boxes.Texts().last().toStdString();
    EXPECT_EQ(boxes.Texts().count(QString::fromUtf8(kCreateQuestion)), 1);
    EXPECT_LT(base().FindEmployee(number), 0);

    // Made: the number finds him.
    HoldCommits(false);
    const std::size_t said = boxes.boxes.size();
    ApplyNumber(number);
    EXPECT_EQ(boxes.boxes.size(), said) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_GE(base().FindEmployee(number), 0);
    EXPECT_EQ(view->m_tabN, unsigned(number));
    EXPECT_EQ(StoredEntries(number), (std::map<int, int>{{1, 1}, {2, 1}}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM dbo.konst")), kEmployees + 1);
    EXPECT_EQ(base().employeeCount(), kEmployees + 1);
    ExpectMemoryAsStored();
}

// The shops' book left (and so saved) while the server holds its COMMIT: the
// box names the book and says that the server holds the write, never that
// the book was not saved nor that the line was lost; memory goes back to
// the shops the base held while it is not known. Once the server lets go,
// the book opened again shows the shop without a box, the write made taken
// first: memory holds it, as the base does.
TEST_F(ServerCard, AShopsBookSavedWhileTheServerHoldsItsCommitIsNotSaidUnsavedAndMemoryFollowsTheBase)
{
    ShowCard();
    CRefGridBookView* shops = frame->SwitchView<CRefOtdelView>();
    ASSERT_NE(shops, nullptr);
    Settle();
    const auto before = EveryShop(base());
    const int row = shops->Grid()->GetRowCount();
    QTest::mouseClick(shops->control(CRefGridBookView::IdAdd), Qt::LeftButton);
    for (const auto& [col, text] : {std::pair{0, QStringLiteral("9")}, std::pair{1, QStringLiteral("Sklad")}}) {
        shops->Grid()->setFocus();
        shops->Grid()->SetFocusCell(row, col);
        QApplication::processEvents();
        TypeKeys(text);
        PressKey(Qt::Key_Return);
    }
    MessageRecorder boxes;
    HoldCommits(true);
    QTest::keyClick(shops->Grid(), Qt::Key_Escape);
    Settle();
    EXPECT_EQ(boxes.Texts(),
              QStringList(QStringLiteral("ОБНАРУЖЕНА ОШИБКА:\nСправочник \"Цех/Отдел\".\nСервер базы данных получил "
                                         "запись, но не подтверждает ее: он ждет ответа резервного сервера, который не "
                                         "отвечает. Сохранены ли изменения, пока не известно.")));
    EXPECT_EQ(EveryShop(base()), before);

    HoldCommits(false);
    boxes.boxes.clear();
    shops = frame->SwitchView<CRefOtdelView>();
    ASSERT_NE(shops, nullptr);
    Settle();
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(shops->Grid()->GetRowCount(), row + 1);
    EXPECT_EQ(shops->Grid()->GetItemText(row, 1), QStringLiteral("Sklad"));
    PayrollDoc stored;
    payrolltest::ReloadStored(stored, base());
    const auto made = EveryShop(stored.infoBase);
    EXPECT_NE(std::find(made.begin(), made.end(), ShopRecord{9, QStringLiteral("Sklad")}), made.end());
    EXPECT_EQ(EveryShop(base()), made);
    CloseBase(stored.infoBase);
}

// A free number no higher than the number of employees (a list holds it as
// a place, not as a number) makes a new card: one entry in each list, memory
// as the base.
TEST_F(ServerCard, AFreeNumberNoHigherThanTheListsLengthMakesACard)
{
    ShowCard();
    const int number = 7;
    ASSERT_LT(base().FindEmployee(number), 0);
    ASSERT_LE(number, base().employeeCount());
    MessageRecorder boxes; // Yes to the new card's question
    ApplyNumber(number);
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(kCreateQuestion)});
    EXPECT_GE(base().FindEmployee(number), 0);
    EXPECT_EQ(view->m_tabN, unsigned(number));
    EXPECT_EQ(StoredEntries(number), (std::map<int, int>{{1, 1}, {2, 1}}));
    EXPECT_EQ(base().employeeCount(), kEmployees + 1);
    ExpectMemoryAsStored();
}

// A card another program made meanwhile: the base's lists hold its number,
// memory's do not. Made again here, it is refused naming the number; the
// base keeps the one card, memory stays without him.
TEST_F(ServerCard, ANumberOnlyTheStoredListHoldsIsRefusedNamingIt)
{
    ShowCard();
    const int number = FreeNumber();
    {
        PayrollDoc other;
        payrolltest::ReloadStored(other, base());
        ASSERT_GT(masterdata::CreateEmployeeCard(other.infoBase, number), 0);
        CloseBase(other.infoBase);
    }
    MessageRecorder boxes; // Yes to the new card's question
    ApplyNumber(number);
    EXPECT_EQ(boxes.Texts().count(QString::fromUtf8(kCreateQuestion)), 1);
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_TRUE(boxes.Texts().last().contains(NumberInBaseRefusal(number)))
        << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_LT(base().FindEmployee(number), 0);
    EXPECT_EQ(base().employeeCount(), kEmployees);
    EXPECT_EQ(StoredEntries(number), (std::map<int, int>{{1, 1}, {2, 1}}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM dbo.konst")), kEmployees + 1);
}

// A card made and a card removed, each while the server holds its COMMIT
// and made once it lets go; then the month change and the calculation: the
// base equals one that took each once (a twin base made alike without a
// hold), and memory equals the base.
TEST_F(ServerCard, ACardMadeAndOneRemovedInDoubtThenTheMonthAndItsCalculationAreTakenOnce)
{
    const int number = FreeNumber(), removed = base().list[3].tabN();
    CKalvorDoc twin;
    BuildFixture(twin, QStringLiteral("twin"));
    ASSERT_GT(masterdata::CreateEmployeeCard(twin.infoBase, number), 0);
    masterdata::DeleteEmployeeCard(twin.infoBase, twin.infoBase.FindEmployee(removed));
    ChangeMonthAndCalculate(twin);
    const std::map<std::string, std::string> takenOnce = servertest::StoredTables(Db(twin.infoBase));
    CloseBase(twin.infoBase);

    ShowCard();
    MessageRecorder boxes; // Yes to the questions: the new card, the removal
    HoldCommits(true);
    ApplyNumber(number);
    ASSERT_TRUE(boxes.Texts().last().contains(QString::fromUtf8(db::kCommitHeldText)))
        << boxes.Texts().join(QLatin1Char('|')).toStdString();
    HoldCommits(false);
    ApplyNumber(removed);
    ASSERT_EQ(view->m_tabN, unsigned(removed));
    HoldCommits(true);
    PressKey(Qt::Key_F10, Qt::AltModifier);
    ASSERT_TRUE(boxes.Texts().last().contains(QString::fromUtf8(db::kCommitHeldText)))
        << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_GE(base().FindEmployee(removed), 0); // memory put back while not known
    HoldCommits(false);

    ChangeMonthAndCalculate(doc);
    EXPECT_GE(base().FindEmployee(number), 0);
    EXPECT_LT(base().FindEmployee(removed), 0);
    EXPECT_EQ(StoredEntries(number), (std::map<int, int>{{1, 1}, {2, 1}}));
    EXPECT_TRUE(StoredEntries(removed).empty());
    EXPECT_EQ(servertest::StoredTables(Db(base())), takenOnce);
    ExpectMemoryAsStored();
}

// The exit while the screen's save is held by the server: the save is cut
// with its outcome not known, and no box says that the card was not saved.
// Made by the time the program asks again (the server let go while its box
// was shown, or the save's backend was killed at its COMMIT, the write made):
// the program ends without asking whether to leave unsaved, and the base
// holds what was typed. Still not known: the program says so and asks
// whether to leave, no "not saved" question; answered No, it stays.
TEST_F(ServerCard, TheExitAfterASaveTheBaseHoldsAsksNothingAboutAnUnsavedScreen)
{
    enum class Held { LetGo, Killed, Kept };
    struct Row {
        const char* what;
        Held held;
        int index;
    };
    for (const Row row :
         {Row{"made", Held::LetGo, 2}, Row{"killed at its commit", Held::Killed, 3}, Row{"not known", Held::Kept, 4}}) {
        SCOPED_TRACE(row.what);
        ShowCard();
        const bool made = row.held != Held::Kept;
        const int slot = base().list[std::size_t(row.index)].slot;
        ApplyNumber(base().list[std::size_t(row.index)].tabN());
        QLineEdit* name = view->Page()->controlAs<QLineEdit>(1077);
        name->setFocus();
        name->selectAll();
        TypeKeys(QStringLiteral("Ivanov Ivan"));
        QStringList texts;
        const MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
            texts << r.text;
            if (r.text.contains(QString::fromUtf8(db::kCommitHeldText))) {
                if (row.held == Held::LetGo)
                    HoldCommits(false);
                else if (row.held == Held::Killed)
                    KillHeldCommits();
            }
            return r.buttons == MB_OK ? IDOK : IDNO;
        });
        HoldCommits(true);
        const bool closed = frame->close();
        SetMessageBoxHandler(previous);
        HoldCommits(false);
        const QString said = texts.join(QLatin1Char('|'));
        EXPECT_FALSE(texts.contains(QString::fromUtf8(kNotSavedQuestion))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("не сохранен"))) << said.toStdString();
        ASSERT_FALSE(texts.isEmpty());
        // The short name ends the sentence with its own period.
        ASSERT_TRUE(base().employeeNamed(slot).endsWith(QLatin1Char('.')));
        EXPECT_EQ(texts.first(), QStringLiteral("ОБНАРУЖЕНА ОШИБКА:\nКарточка работника %1\n%2")
                                     .arg(base().employeeNamed(slot), QString::fromUtf8(db::kCommitHeldText)));
        EXPECT_EQ(closed, made);
        EXPECT_EQ(texts.size(), made ? 1 : 2) << said.toStdString();
        if (!made) {
            EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Сохранено ли введенное на экране, пока не известно")));
        } else {
            LoadEmployee(base(), slot);
            EXPECT_EQ(base().current.head.fio, QStringLiteral("Ivanov Ivan"));
        }
        frame.reset();
    }
}

namespace {

// The lease renewed just before, as the watcher keeps it on a workstation,
// then its renewals held, so that only the screen's own round trips are
// counted.
struct HeldRenewals {
    HeldRenewals()
    {
        db::AwaitServerLeaseRound();
        db::HoldServerLeaseRenewals(true);
    }
    ~HeldRenewals() { db::HoldServerLeaseRenewals(false); }
};

} // namespace

// Over a slow network (a proxy that holds every packet 50 ms each way): the
// real card screen shows an employee, takes a salary typed into "Оклад", and
// the frame closes without a box, the salary stored; neither the card's load
// nor its save is cut, however long they take. Going from one employee to
// the next and saving him costs eight round trips at most (counted on the
// wire), under a second over that line.
TEST_F(ServerCard, OverASlowNetworkTheCardSavesATypedSalaryAndItsWindowClosesWithoutABox)
{
    servertest::DelayingProxy proxy(server, 50);
    ASSERT_NE(proxy.port(), 0) << "the delaying proxy did not start";
    // The base was opened on the cluster's socket; the screens' connection
    // is opened anew through the proxy.
    db::Connection::closeForThread(BaseFile(base()));
    proxy.use();
    ShowCard();
    ApplyNumber(base().list[4].tabN()); // the screen's connection made through the proxy
    const int slot = base().list[5].slot;
    long trips = 0;
    MessageRecorder boxes;
    {
        const HeldRenewals held;
        const wirecount::Counts start = wirecount::Counts::now();
        ApplyNumber(base().list[5].tabN());
        ASSERT_EQ(view->m_tabN, unsigned(base().list[5].tabN()));
        QLineEdit* salary = view->Page()->controlAs<QLineEdit>(1004);
        salary->setFocus();
        salary->selectAll();
        TypeKeys(QStringLiteral("23456.78"));
        EXPECT_TRUE(frame->close());
        trips = (wirecount::Counts::now() - start).trips;
    }
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_GE(trips, 2);
    EXPECT_LE(trips, 8);
    frame.reset();
    LoadEmployee(base(), slot);
    EXPECT_EQ(base().current.head.oklad, 2'345'678);
    db::Connection::closeForThread(BaseFile(base()));
}

// The line cut (the proxy killed, every connection through it ended) in the
// card's save as the screen leaves the card: the box says the connection was
// lost in Russian alone. Once the line is back, the screen's next save opens
// a new session in place of the one the cut ended and stores the salary
// typed at the first try, without a box.
TEST_F(ServerCard, OnceACutLineIsBackTheCardIsSavedAtTheFirstTry)
{
    servertest::DelayingProxy proxy(server, 25);
    ASSERT_NE(proxy.port(), 0) << "the delaying proxy did not start";
    db::Connection::closeForThread(BaseFile(base()));
    proxy.use();
    ShowCard();
    const int slot = base().list[5].slot;
    ApplyNumber(base().list[5].tabN());
    auto typeSalary = [&](const QString& text) {
        QLineEdit* salary = view->Page()->controlAs<QLineEdit>(1004);
        salary->setFocus();
        salary->selectAll();
        TypeKeys(text);
    };
    MessageRecorder boxes;
    typeSalary(QStringLiteral("12345.67"));
    db::CallBeforeStatement(QStringLiteral("UPDATE dbo.konst"), 1, [&] { proxy.cut(); });
    ApplyNumber(base().list[4].tabN());
    db::CallBeforeStatement(QString(), 0, {});
    ASSERT_FALSE(boxes.boxes.empty()) << "the line was not cut in the save";
    for (const QString& text : boxes.Texts()) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(db::kConnectionLostText))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("80040E4F"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("ErrorMessage"))) << text.toStdString();
    }
    ASSERT_TRUE(proxy.back());
    boxes.boxes.clear();
    ApplyNumber(base().list[5].tabN());
    ASSERT_EQ(view->m_tabN, unsigned(base().list[5].tabN()));
    typeSalary(QStringLiteral("23456.78"));
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    frame.reset();
    LoadEmployee(base(), slot);
    EXPECT_EQ(base().current.head.oklad, 2'345'678);
    db::Connection::closeForThread(BaseFile(base()));
}

// A card's save whose COMMIT the server holds, through a slow line: the box
// names the card once, its short name ending with one period, and says that
// the outcome is not known. The line then cut and the same card's save tried
// again: the server cannot be reached, and the box still says that the
// outcome is not known, never that the card was not saved. Once the line is
// back and the server lets go, the salary is in the base.
TEST_F(ServerCard, ACardsSaveInDoubtTriedAgainWhileTheLineIsDownIsStillNotKnown)
{
    servertest::DelayingProxy proxy(server, 25);
    ASSERT_NE(proxy.port(), 0) << "the delaying proxy did not start";
    db::Connection::closeForThread(BaseFile(base()));
    proxy.use();
    ShowCard();
    const EmployeeListEntry shown = base().list[5];
    ApplyNumber(shown.tabN());
    QLineEdit* salary = view->Page()->controlAs<QLineEdit>(1004);
    salary->setFocus();
    salary->selectAll();
    TypeKeys(QStringLiteral("12345.67"));
    MessageRecorder boxes;
    HoldCommits(true);
    ApplyNumber(base().list[4].tabN());
    ASSERT_FALSE(WriteInDoubt(base()).isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    const QString card = QStringLiteral("Карточка работника ") + base().employeeNamed(shown.slot);
    ASSERT_TRUE(card.endsWith(QLatin1Char('.')));
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.boxes[0].text,
              QStringLiteral("ОБНАРУЖЕНА ОШИБКА:\n") + card + QLatin1Char('\n') + QString::fromUtf8(db::kCommitHeldText));

    ASSERT_TRUE(proxy.cut());
    boxes.boxes.clear();
    ApplyNumber(base().list[4].tabN());
    ASSERT_FALSE(boxes.boxes.empty());
    const QString tried = boxes.Texts().join(QLatin1Char('|'));
    EXPECT_TRUE(tried.startsWith(QStringLiteral("ОБНАРУЖЕНА ОШИБКА:\n") + card + QLatin1Char('\n')))
        << tried.toStdString();
    EXPECT_TRUE(tried.contains(QStringLiteral("Сохранены ли изменения, пока не известно"))) << tried.toStdString();
    EXPECT_FALSE(tried.contains(QStringLiteral("не сохранена"))) << tried.toStdString();
    EXPECT_FALSE(tried.contains(QStringLiteral(".."))) << tried.toStdString();

    ASSERT_TRUE(proxy.back());
    HoldCommits(false);
    frame.reset();
    LoadEmployee(base(), shown.slot);
    EXPECT_EQ(base().current.head.oklad, 1'234'567);
    db::Connection::closeForThread(BaseFile(base()));
}

namespace {

// The card's quick button: the card opened on the employee shown last.
constexpr int kCardOnLastEmployee = 1042;

// The document served by a base service for the guard's lifetime.
struct ServedBy {
    ServedBy(CKalvorDoc& d, BaseService& service) : doc(d) { doc.SetBase(&service); }
    ~ServedBy() { doc.SetBase(nullptr); }
    ServedBy(const ServedBy&) = delete;
    ServedBy& operator=(const ServedBy&) = delete;
    CKalvorDoc& doc;
};

CommandInfo CardOnLastEmployee()
{
    CommandInfo card;
    card.id = kCardOnLastEmployee;
    card.caption = QStringLiteral("Учетная карточка работника");
    card.quickButton = true;
    card.quickOpen = 1;
    card.makeView = [](CKalvorDoc* d) -> CCommonFormView* { return new CWorkerUchKartView(d); };
    return card;
}

} // namespace

// The line cut as the card opens on the employee shown last (its first
// statement the cut's moment), then the card's command given again while
// the line is still down, its session then opened anew and refused: each
// says the server cannot be reached, and the base stays open in the
// program's eyes (the command is not greyed, the title keeps the firm and
// the month). Once the line is back the same command opens the card at the
// first try, and a salary typed into it is saved without a box: a new
// session, the base's lock asked about again.
TEST_F(ServerCard, AScreenOpenedWhileTheLineIsDownLeavesTheBaseOpenAndTheNextCommandGoesThrough)
{
    servertest::DelayingProxy proxy(server, 25);
    ASSERT_NE(proxy.port(), 0) << "the delaying proxy did not start";
    const QString name = base().baseName;
    CloseBase(base());
    proxy.use();
    InfoBaseService service(base(), folder);
    const ServedBy served(doc, service);
    const BaseFailure opened = service.Open(name);
    ASSERT_FALSE(opened.failed) << opened.message.toStdString();
    registry.AddCommand(CardOnLastEmployee());
    ShowCard();
    const QString title = frame->windowTitle();
    ApplyNumber(base().list[4].tabN());
    ASSERT_EQ(view->m_tabN, unsigned(base().list[4].tabN()));
    const int slot = base().list[4].slot;

    MessageRecorder boxes;
    db::CallBeforeStatement(QString(), 1, [&] { proxy.cut(); });
    EXPECT_TRUE(frame->RunCommand(kCardOnLastEmployee));
    db::CallBeforeStatement(QString(), 0, {});
    ASSERT_FALSE(boxes.boxes.empty()) << "the card's opening sent nothing";
    EXPECT_TRUE(doc.BaseOpen());
    EXPECT_TRUE(frame->RunCommand(kCardOnLastEmployee)); // refused again while the line is down
    ASSERT_GE(boxes.boxes.size(), 2u);
    EXPECT_TRUE(doc.BaseOpen());
    frame->UpdateCommands();
    EXPECT_EQ(frame->windowTitle(), title);

    ASSERT_TRUE(proxy.back());
    boxes.boxes.clear();
    ASSERT_TRUE(frame->RunCommand(kCardOnLastEmployee));
    view = qobject_cast<CWorkerUchKartView*>(frame->CurrentView());
    ASSERT_NE(view, nullptr);
    Settle();
    EXPECT_EQ(view->m_tabN, unsigned(base().list[4].tabN()));
    QLineEdit* salary = view->Page()->controlAs<QLineEdit>(1004);
    salary->setFocus();
    salary->selectAll();
    TypeKeys(QStringLiteral("34567.89"));
    ApplyNumber(base().list[5].tabN());
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(doc.BaseOpen());
    frame.reset();
    LoadEmployee(base(), slot);
    EXPECT_EQ(base().current.head.oklad, 3'456'789);
}

// A base closed while the line is down (its release not answered) is shown
// closed, and its lease is renewed no more: the holder's row keeps the time
// it had at the close until it is removed once the server answers, and
// another workstation then takes the base at once.
TEST_F(ServerCard, ABaseClosedWhileTheLineIsDownHasItsLeaseRenewedNoMore)
{
    servertest::DelayingProxy proxy(server, 25);
    ASSERT_NE(proxy.port(), 0) << "the delaying proxy did not start";
    const QString name = base().baseName;
    CloseBase(base());
    proxy.use();
    InfoBaseService service(base(), folder);
    const ServedBy served(doc, service);
    ASSERT_FALSE(service.Open(name).failed);
    MessageRecorder boxes;
    db::HoldServerLeaseRenewals(true); // no round until the row is read
    proxy.cut();
    service.Close();
    EXPECT_FALSE(doc.BaseOpen());
    // The holder's row as the server keeps it, read on a session of the
    // cluster's own socket.
    db::UseServer({server, 0, QString()});
    const QString locator = db::ServerBaseLocator(name);
    auto until = [&]() -> std::optional<QDateTime> {
        db::Recordset q(db::Connection::forThread(locator), QStringLiteral("SELECT until FROM dbo.lock_holder"));
        q.exec();
        std::optional<QDateTime> at;
        if (q.next())
            at = q.value(0).toDateTime();
        q.finish();
        return at;
    };
    const std::optional<QDateTime> atClose = until();
    db::HoldServerLeaseRenewals(false);
    ASSERT_TRUE(atClose.has_value()) << "the close's removal was answered through a cut line";
    db::AwaitServerLeaseRound();
    ASSERT_TRUE(proxy.back());
    std::optional<QDateTime> last = atClose;
    EXPECT_TRUE(WaitUntil(
        [&] {
            db::AwaitServerLeaseRound();
            last = until();
            return !last || *last > *atClose;
        },
        servertest::kHelperReadyMs));
    EXPECT_FALSE(last.has_value()) << "the lease was renewed after the close";
    platform::BaseLock other;
    EXPECT_EQ(other.acquire(locator), platform::BaseLock::Result::Taken);
    other.release();
    db::Connection::closeForThread(locator);
}

// The card's load and save and the firm's data's save each cost a few round
// trips to the server, the same on a base of 50 employees and on one of 200
// (counted on the wire: support/WireCounts.h, the lease's renewals held):
// over a line whose round trip takes 100 ms the card is loaded in 0.4 s and
// saved in one second at most. The salary saved is read back.
TEST_F(ServerCard, TheCardAndTheFirmsDataCostAFewRoundTripsWhateverTheNumberOfEmployees)
{
    std::vector<std::array<long, 3>> trips; // load, save, the firm's data
    for (const int employees : {50, 200}) {
        CKalvorDoc d;
        payrolltest::BuildMonthReadyBase(d, dir.path(), QStringLiteral("trips%1").arg(employees), employees);
        CInfoBase& b = d.infoBase;
        const int slot = b.list[b.list.size() / 2].slot;
        const double salary = 1234500;
        std::array<long, 3> counted{};
        {
            const HeldRenewals held;
            wirecount::Counts start = wirecount::Counts::now();
            LoadEmployee(b, slot);
            LoadWarDat(b, slot, 0, 0, 0);
            counted[0] = (wirecount::Counts::now() - start).trips;
            b.current.head.oklad = salary;
            start = wirecount::Counts::now();
            db::WriteTogether(Db(b), [&] {
                SaveEmployeeFull(b, slot);
                SaveFio(b);
                SaveComp(b);
            });
            counted[1] = (wirecount::Counts::now() - start).trips;
            start = wirecount::Counts::now();
            b.firm.texts[FirmInfo::firmName] = QStringLiteral("ООО Ромашка %1").arg(employees);
            StoreFirmParameters(b);
            counted[2] = (wirecount::Counts::now() - start).trips;
        }
        // The configuration's row written in place kept the base's
        // generation: the next write is not refused as one over a base that
        // moved.
        EXPECT_NO_THROW(StoreFirmParameters(b));
        b.current.head.oklad = 0;
        LoadEmployee(b, slot);
        EXPECT_EQ(b.current.head.oklad, salary) << employees;
        CloseBase(b);
        trips.push_back(counted);
    }
    // Each of them reaches the server (the counting sees the calls), and
    // within its bound.
    for (const long counted : trips[0]) EXPECT_GE(counted, 1);
    EXPECT_LE(trips[0][0], 4);
    EXPECT_LE(trips[0][1], 10);
    // Loaded and saved in eight round trips, under a second at 100 ms each:
    // the write asks nothing of the lock's session while its lease is fresh,
    // and the answers of the record's, the names' and the list's rows are
    // read together.
    EXPECT_LE(trips[0][0] + trips[0][1], 8);
    // The firm's data: the opening, the rows of every table of the record
    // and of the configuration, the COMMIT.
    EXPECT_LE(trips[0][2], 3);
    EXPECT_EQ(trips[1], trips[0]);
}
