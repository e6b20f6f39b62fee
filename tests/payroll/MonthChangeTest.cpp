// The change of the reporting month over a fixture base stored in a base
// file: what the new month holds, read back from the base, and a change that
// fails halfway leaving base and memory in the old month.
#include "payroll/MonthChange.h"
#include "payroll/ui/RunMonthChange.h"

#include "infobase/BaseWrites.h"
#include "infobase/InfoBaseDb.h"
#include "payroll/FixtureBaseFile.h"
#include "payroll/ScheduleNorm.h"
#include "payroll/Settlement.h"
#include "platform/Db.h"
#include "platform/DbBases.h"
#include "platform/DbTestHooks.h"
#include "shell/UiTestSupport.h"
#include "shell/ui/CKalvorDoc.h"
#include "shell/ui/MonthChange.h"
#include "support/DelayingProxy.h"
#include "support/RefusingTrigger.h"
#include "support/SlotArrays.h"
#include "support/StoredBase.h"
#include "support/TableRows.h"
#include "support/TestBaseName.h"
#include "support/TestFixture.h"
#include "values/Messages.h"
#include "values/Values.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <tuple>

using namespace kalvor;
using namespace kalvor::infobase;

namespace {

constexpr int kMarch = 2026 * 16 + 3;
constexpr int kApril = 2026 * 16 + 4;

AccrualRow RowOfMonth(int kod, double sum, int mes, int ch = 0)
{
    AccrualRow r;
    r.kod = u16(kod);
    r.sum = sum;
    r.mes = u16(mes);
    r.spzCh = u16(ch);
    return r;
}

// The row as the run stores it, with the record of its origin and place.
AccrualRow Tagged(AccrualRow row, RowOrigin origin, int place = 0)
{
    row.hrRest = u16(OriginTag(origin, place));
    return row;
}

// A carried debt (915) as the run records it: of its origin, keeping the code
// of the claim whose rest it is in its time word, hours x 60 + minutes
// (810 = 13 h 30 min, 907 = 15 h 7 min, 911 = 15 h 11 min).
AccrualRow DebtOf(int claim, double sum, int mes, RowOrigin origin)
{
    AccrualRow r = Tagged(RowOfMonth(915, sum, mes), origin);
    r.hr = u16(claim / 60);
    r.min = u16(claim % 60);
    return r;
}

class MonthChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        doc.setWorkFolder(dir.path() + QLatin1Char('/'));
        base().baseName = testsupport::TestBaseName(dir.path(), QStringLiteral("mc"));
        CreateSchemaBase(dir.path(), base().baseName);
        OpenBase(base());
        fx = BuildFixtureBase(base(), 12, 5);
        BuildFixtureRefFiles(doc.refFiles);
        // Cost-allocation group 940 collects the rows of cost code 7.
        PayKind group;
        group.kod = 940;
        group.name = QStringLiteral("Затраты цеха 7");
        group.spzCh = 7;
        base().addPayKind(group);
        for (int slot = 1; slot <= base().slotCount(); ++slot) base().attributesOf(slot).err = 0;
        for (auto& r : fx.records) r.head.flags &= ~0x604u; // no foreign-worker flags
    }
    void TearDown() override
    {
        db::InjectFailureAfter(0);
        CloseBase(base());
    }

    CInfoBase& base() { return doc.infoBase; }
    EmployeeRecord& rec(int slot) { return fx.records[std::size_t(slot - 1)]; }
    EmployeeAttributes& attr(int slot) { return base().attributesOf(slot); }

    void SaveAll() { payrolltest::SaveFixtureToBase(base(), fx); }

    // Everything the base file holds, loaded into a fresh in-memory base.
    void Reload(PayrollDoc& other) { payrolltest::ReloadStored(other, base()); }

    // The fixture saved, moved to April and read back into `after` from the
    // base file.
    void ChangeToApril(PayrollDoc& after)
    {
        SaveAll();
        MoveEmployeesToNextMonth(kApril, {}, doc);
        CloseBase(base());
        Reload(after);
        ASSERT_EQ(after.infoBase.config.tekMes, kApril);
    }

    static EmployeeRecord LoadRecord(CInfoBase& b, int slot)
    {
        LoadEmployee(b, slot);
        LoadWarDat(b, slot, 0, 0, 0);
        return b.current;
    }

    // A standing unpaid leave (600) from one day of 2026 to another.
    static PostDoplEntry UnpaidLeave(int firstDay, int firstMonth, int lastDay, int lastMonth)
    {
        PostDoplEntry p;
        p.kod = 600;
        p.dBegin = u8(firstDay);
        p.mBegin = u8(firstMonth);
        p.gBegin = 2026;
        p.dEnd = u8(lastDay);
        p.mEnd = u8(lastMonth);
        p.gEnd = 2026;
        return p;
    }

    // A vacation of 14 days from 25 March 2026, 7 of them in April, in
    // calendar days and paid before the month's pay, as the vacation screen
    // enters it.
    static VacationNote VacationFrom25March(double sum)
    {
        VacationNote v;
        v.dBegin = 25;
        v.mBegin = 3;
        v.gBegin = 2026;
        v.dlin = 14;
        v.kalend = 1;
        v.mrp = 1;
        v.sum = sum;
        return v;
    }

    // March of the scenario: employee 1 with a group debt, a future row, a
    // loan and two writs; 2 dismissed; 3 with an error; 4 with a standing
    // unpaid leave; 5 with a vacation reaching into April.
    void PrepareMarch()
    {
        // Employee 1: a group debt, a future row, a loan and two writs.
        {
            EmployeeRecord& r = rec(1);
            // The month's calculated rows: salary, tax, the amount to pay, and a
            // group accrual and deduction that leave the group 2,000 roubles short.
            const AccrualRow salary = r.rows[0], tax = r.rows[1], pay = r.rows[2];
            r.rows[1] = salary;
            r.rows[2] = tax;
            r.rows[3] = pay;
            r.rows[4] = RowOfMonth(101, 1'000'00, 3, 7);
            r.rows[5] = RowOfMonth(800, 3'000'00, 3, 7);
            r.rows[6] = RowOfMonth(850, 4'000'00, 3); // the loan's instalment, deducted whole
            r.rows[3].sum -= 4'000'00; // from the pay
            r.rows[60] = RowOfMonth(300, 500'00, 4); // belongs to April
            r.rows[61] = RowOfMonth(301, 700'00, 6); // belongs to June
            auto& loan = r.ssud.loans[0];
            loan.kod = 850;
            loan.kvMes = 1;
            loan.sumDolg = 10'000'00;
            loan.mes = {3, 0, 0};
            loan.sum = {4'000'00, 0, 0};
            r.ispol.writs[0].vid = 1;
            r.ispol.writs[0].dataEnd = PackedDate::make(15, 2, 2026).value;
            r.ispol.writs[0].sum = 2'500;
            r.ispol.writs[1].vid = 0;
            r.ispol.writs[1].sum = 3'300;
            r.ispol.writs[1].fio = QStringLiteral("Иванова Мария Петровна");
        }
        // Employee 2 was dismissed in March.
        attr(2).priznUv = 1;
        rec(2).nalvich[0] = NalvichEntry{103, u16(2026 * 16 + 1), 0, 1'400'00, 1};
        rec(2).postDopl[0].kod = 210;
        rec(2).postDopl[0].sum = 1'000'00;
        // Employee 3 enters the change with an error, taken out of the
        // calculation by his status (dismissed before, no bonus lines nor an
        // advance paid him in the month).
        attr(3).err = 5;
        attr(3).priznUv = 4;
        base().avOf(3) = 0;
        ASSERT_TRUE(base().prem.replaceRun(3, std::vector<BonusLine>{}));
        // Employee 4: a standing unpaid leave over 10-20 March is recorded in the dated archive.
        rec(4).postDopl[0] = UnpaidLeave(10, 3, 20, 3);
        // Employee 5: a vacation of 14 days from 25 March, 7 of them in April.
        ASSERT_TRUE(base().otp.replaceRun(5, std::vector<VacationNote>{VacationFrom25March(30'000'00)}));
        attr(5).sistOpl = 1;
    }

    // Employee 1 in April: his rows carried, archived, the loan and writs moved on.
    void ExpectEmployeeOneMovedOn(CInfoBase& b)
    {
        // Employee 1.
        const EmployeeRecord r1 = LoadRecord(b, 1);
        const EmployeeAttributes& a1 = b.attributesOf(1);
        ASSERT_EQ(a1.kvProizv, 3);
        // 920 -> 151, the negative balance of group 940, the April row.
        EXPECT_EQ(r1.rows[0].kod, 151);
        EXPECT_EQ(r1.rows[0].sum, rec(1).rows[3].sum);
        EXPECT_EQ(r1.rows[1].kod, 915);
        EXPECT_EQ(r1.rows[1].sum, 2'000'00);
        EXPECT_EQ(r1.rows[1].spzCh, 7);
        EXPECT_EQ(r1.rows[1].mes, 3);
        EXPECT_EQ(r1.rows[2].kod, 300);
        EXPECT_TRUE(r1.rows[3].isEmpty());
        EXPECT_EQ(r1.rows[60].kod, 301); // June waits, in the first row of later months
        // The archive: the salary, the tax and the group row of March 2026 appended.
        int found101 = 0, found902 = 0;
        for (int i = 0; i < r1.warKv; ++i) {
            const WariaEntry& e = r1.waria[std::size_t(i)];
            if (e.god == 2026 && e.mes == 3 && e.kod == 101 && e.sum == 1'000'00)
                ++found101;
            if (e.god == 2026 && e.mes == 3 && e.kod == 902)
                ++found902;
        }
        EXPECT_EQ(found101, 1);
        EXPECT_EQ(found902, 1);
        EXPECT_EQ(r1.warKv, rec(1).warKv + 3); // 1, 902 and 101; 920 and the deduction 800 are not archived
        // The loan: one month of 4,000 roubles deducted and repaid.
        EXPECT_EQ(r1.ssud.loans[0].sumDolg, 6'000'00);
        EXPECT_EQ(r1.ssud.loans[0].mes[0], 2);
        // The limited writ ended in February; the other stays.
        EXPECT_EQ(r1.ispol.writs[0].sum, 0);
        EXPECT_EQ(r1.ispol.writs[1].sum, 3'300);
        EXPECT_EQ(r1.ispol.writs[1].fio, QStringLiteral("Иванова Мария Петровна"));
        // Rate history one place older.
        EXPECT_EQ(r1.rates[1].rate, rec(1).rates[0].rate);
    }

    // Employees 2-4 in April: the dismissal, the error, the dated archive.
    void ExpectEmployeesTwoToFourMovedOn(CInfoBase& b, double avans4)
    {
        // Employee 2: dismissed, deduction closed at March, standing entries gone, no time sheet.
        const EmployeeRecord r2 = LoadRecord(b, 2);
        EXPECT_EQ(b.attributesOf(2).priznUv, 4);
        EXPECT_EQ(r2.nalvich[0].end, kMarch);
        EXPECT_EQ(r2.postDopl[0].kod, 0);
        EXPECT_EQ(b.tabelOf(2).rabDn, 0);
        EXPECT_EQ(b.avOf(2), 0);

        // Employee 3: his input row carried again, none of his computed rows
        // (the tax 902 and the pay 920 would be paid twice), nothing archived.
        const EmployeeRecord r3 = LoadRecord(b, 3);
        EXPECT_EQ(b.attributesOf(3).err, 5);
        ASSERT_EQ(b.attributesOf(3).kvProizv, 1);
        EXPECT_EQ(r3.rows[0], rec(3).rows[0]);
        EXPECT_TRUE(r3.rows[1].isEmpty());
        EXPECT_EQ(r3.warKv, rec(3).warKv);

        // Employee 4: the unpaid leave is in the dated archive; its entry has ended.
        const EmployeeRecord r4 = LoadRecord(b, 4);
        ASSERT_EQ(b.warDat.warDatKv, 1);
        EXPECT_EQ(b.warDat.entries[0].kod, 600);
        EXPECT_EQ(b.warDat.entries[0].mes, 3);
        EXPECT_EQ(b.warDat.entries[0].god, 26);
        EXPECT_EQ(b.warDat.entries[0].start, PackedDate::make(10, 3, 2026).value);
        EXPECT_EQ(r4.postDopl[0].kod, 0);
        EXPECT_EQ(b.avOf(4), avans4);
    }

    // The schedules one month on and April's time sheets made from them.
    void ExpectAprilTimeSheets(PayrollDoc& after, const WorkSchedule& oldSchedule)
    {
        CInfoBase& b = after.infoBase;
        // Schedules one month on; the new time sheet from schedule rows of April.
        EXPECT_EQ(b.scheduleAt(1).months[14], oldSchedule.months[15]);
        EXPECT_EQ(b.scheduleAt(1).months[21], ScheduleMonth{});
        for (int slot = 4; slot <= 12; ++slot) {
            const EmployeeAttributes& a = b.attributesOf(slot);
            if (a.priznUv != 0 || a.err != 0 || slot == 5)
                continue;
            WorkSchedule s = b.scheduleAt(std::max(1, int(a.graph)));
            int days = 0, minutes = 0;
            ASSERT_EQ(CalcScheduleNorm(15, s, 1, 0, days, minutes, after), 0);
            const TabelRecord& t = b.tabelOf(slot);
            EXPECT_EQ(t.rabDn, days) << slot;
            // Hours for those paid by the hour: a half-rate card (the
            // fixture's cards hold a full rate or half of one) half of them.
            const int worked = rec(slot).head.stavka == 50 ? (minutes + 1) / 2 : minutes;
            EXPECT_EQ(t.rabHr, a.sistOpl < 3 ? worked : 0) << slot;
            EXPECT_EQ(CountDayBits(31, 1, after, slot), days) << slot;
            EXPECT_EQ(t.prDn + t.bezsodDn + t.sverhHr, 0) << slot; // nothing else carried over
        }
        // The vacation takes 1-7 April off the sheet: Wednesday to Tuesday, five working days.
        {
            const EmployeeAttributes& a = b.attributesOf(5);
            WorkSchedule s = b.scheduleAt(std::max(1, int(a.graph)));
            int days = 0, minutes = 0, vd = 0, vm = 0;
            ASSERT_EQ(CalcScheduleNorm(15, s, 1, 0, days, minutes, after), 0);
            ASSERT_EQ(ScheduleNormDayByDay(15, s, 1, 7, vd, vm, after), 0);
            EXPECT_EQ(vd, 5);
            EXPECT_EQ(b.tabelOf(5).rabDn, days - 5);
            EXPECT_EQ(b.tabelOf(5).rabHr, minutes - vm);
            // The vacation's days are unmarked too: the marks are the days.
            EXPECT_EQ(CountDayBits(31, 1, after, 5), days - 5);
            EXPECT_EQ(CountDayBits(7, 1, after, 5), 0);
        }
        // Sick leave and vacations of March are gone; advances of the month cleared.
        EXPECT_EQ(b.bln.usedLines(), 0);
        EXPECT_EQ(b.otp.usedLines(), 0);
        for (double z : EveryPayout(b)) EXPECT_EQ(z, 0);
    }

    // Cost-allocation groups 941 on, one for each cost code 101 on.
    void AddCostGroups(int count)
    {
        for (int g = 0; g < count; ++g) {
            PayKind group;
            group.kod = u16(941 + g);
            group.name = QStringLiteral("Затраты %1").arg(101 + g);
            group.spzCh = u16(101 + g);
            base().addPayKind(group);
        }
    }

    // The month-change command refuses in its box, the month unchanged.
    void ExpectTheCommandRefuses(const QString& expected)
    {
        MessageRecorder boxes;
        int asked = 0;
        SetMessageBoxHandler([&](const MessageBoxRequest& r) {
            boxes.boxes.push_back({r.text, r.buttons | r.icon, r.secondIsDefault});
            return r.buttons == MB_OK ? IDOK : ++asked == 1 ? IDYES : IDNO; // no copy
        });
        EXPECT_EQ(ChangeReportingMonth(doc, nullptr), -1);
        ASSERT_FALSE(boxes.boxes.empty());
        EXPECT_EQ(boxes.boxes.back().text, expected);
        EXPECT_EQ(base().config.tekMes, kMarch);
    }

    // April after the change of 26 inputs of employee 3 and 22 cost codes
    // short of employee 12: each has 28 rows, in order, and nothing after.
    void ExpectTheRowsThatFitCameIn(CInfoBase& b)
    {
        const EmployeeRecord r3 = LoadRecord(b, 3);
        ASSERT_EQ(b.attributesOf(3).kvProizv, 28);
        EXPECT_EQ(r3.rows[25], RowOfMonth(126, 26 * 100'00, 3));
        EXPECT_EQ(r3.rows[26], RowOfMonth(915, 1'500'00, 4));
        EXPECT_EQ(r3.rows[27], RowOfMonth(300, 500'00, 4));
        for (int i = 28; i < EmployeeRecord::RowCount; ++i) EXPECT_TRUE(r3.rows[std::size_t(i)].isEmpty()) << i;
        const EmployeeRecord r12 = LoadRecord(b, 12);
        ASSERT_EQ(b.attributesOf(12).kvProizv, 28);
        for (int g = 0; g < 22; ++g) EXPECT_EQ(r12.rows[std::size_t(g)], RowOfMonth(915, 100'00, 3, 101 + g)) << g;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(r12.rows[std::size_t(22 + i)], RowOfMonth(300 + i, (i + 1) * 100'00, 4)) << i;
        for (int i = 28; i < EmployeeRecord::RowCount; ++i) EXPECT_TRUE(r12.rows[std::size_t(i)].isEmpty()) << i;
    }

    QTemporaryDir dir;
    CKalvorDoc doc;
    FixtureBase fx;
};

TEST_F(MonthChangeTest, MovesTheBaseToTheNextMonth)
{
    ASSERT_NO_FATAL_FAILURE(PrepareMarch());
    const WorkSchedule oldSchedule = base().scheduleAt(1);
    const double avans4 = rec(4).head.avans;
    SaveAll();
    ASSERT_EQ(base().config.tekMes, kMarch);

    int steps = 0;
    const int result = MoveEmployeesToNextMonth(
        kApril, [&] { ++steps; }, doc);
    EXPECT_EQ(result, -1); // employee 3
    EXPECT_EQ(steps, 12);
    CloseBase(base());

    PayrollDoc after;
    Reload(after);
    CInfoBase& b = after.infoBase;
    EXPECT_EQ(b.config.tekMes, kApril);

    ASSERT_NO_FATAL_FAILURE(ExpectEmployeeOneMovedOn(b));
    ASSERT_NO_FATAL_FAILURE(ExpectEmployeesTwoToFourMovedOn(b, avans4));
    ASSERT_NO_FATAL_FAILURE(ExpectAprilTimeSheets(after, oldSchedule));
    CloseBase(b);
}

// Employee 5's vacation of 4 calendar days from Monday 27 April 2026 reaches
// the new month's last day, Thursday the 30th: the four working days 27-30
// come off his April sheet and are unmarked, the 24th (a Friday) stays.
TEST_F(MonthChangeTest, AVacationToTheNewMonthsLastDayTakesThatDayOff)
{
    ASSERT_NO_FATAL_FAILURE(PrepareMarch());
    VacationNote v;
    v.dBegin = 27;
    v.mBegin = 4;
    v.gBegin = 2026;
    v.dlin = 4;
    v.kalend = 1;
    ASSERT_TRUE(base().otp.replaceRun(5, std::vector<VacationNote>{v}));
    SaveAll();
    MoveEmployeesToNextMonth(kApril, {}, doc);
    CloseBase(base());

    PayrollDoc after;
    Reload(after);
    CInfoBase& b = after.infoBase;
    WorkSchedule s = b.scheduleAt(std::max(1, int(b.attributesOf(5).graph)));
    int days = 0, minutes = 0;
    ASSERT_EQ(CalcScheduleNorm(15, s, 1, 0, days, minutes, after), 0);
    EXPECT_EQ(b.tabelOf(5).rabDn, days - 4);
    EXPECT_EQ(CountDayBits(31, 1, after, 5), days - 4);
    EXPECT_EQ(CountDayBits(31, 27, after, 5), 0);
    EXPECT_EQ(CountDayBits(24, 24, after, 5), 1);
    CloseBase(b);
}

// Employee 6 works by schedule 20, the book's last, whose April has every
// day working; his standing unpaid leave of 1-5 April takes five days off his
// new sheet, by his own schedule (by the first one's it would be three, the
// 1st to the 3rd: the 4th and 5th are its Saturday and Sunday).
TEST_F(MonthChangeTest, AStandingUnpaidLeaveComesOffTheNewSheetByTheEmployeesOwnSchedule)
{
    ASSERT_NO_FATAL_FAILURE(PrepareMarch());
    attr(6).graph = 20;
    ScheduleMonth& april = base().scheduleAt(20).months[WorkSchedule::ReportingMonth + 1];
    april = {};
    for (int d = 0; d < 30; ++d) april.d[std::size_t(d)] = 8 * 60;
    april.rDn = 30;
    april.rMin = 30 * 8 * 60;
    rec(6).postDopl[0] = UnpaidLeave(1, 4, 5, 4);
    SaveAll();
    MoveEmployeesToNextMonth(kApril, {}, doc);
    CloseBase(base());

    PayrollDoc after;
    Reload(after);
    EXPECT_EQ(after.infoBase.tabelOf(6).rabDn, 25);
    CloseBase(after.infoBase);
}

// The new sheet holds the hours the card works. April 2026 by schedule 1:
// 22 working days, 175 hours (30 April an hour shorter). Employee 7, paid by
// the hour at half a rate ("Ставка" 0.50), works half of them: 87 hours 30
// minutes (5,250 minutes); employee 9, by the hour at a full rate, all 175
// hours (10,500 minutes); employee 8, salaried at half a rate, his 22 days
// and no hours (the salary pays its share of the days). Employee 10, by the
// hour at half a rate, is on a vacation of 14 calendar days from 25 March:
// 1-7 April, five working days of 8 hours (1-3, 6, 7), come off his sheet,
// 22 - 5 = 17 days, and half of their 40 hours: 5,250 - 1,200 = 4,050
// minutes.
TEST_F(MonthChangeTest, ThePartTimeCardsNewSheetHoldsItsShareOfTheSchedulesHours)
{
    for (const auto& [slot, system, rate] :
         {std::tuple{7, 2, 50}, std::tuple{8, 4, 50}, std::tuple{9, 2, 100}, std::tuple{10, 2, 50}}) {
        attr(slot).sistOpl = u8(system);
        attr(slot).graph = 1;
        attr(slot).priznUv = 0;
        rec(slot).head.stavka = rate;
        rec(slot).postDopl = {};
    }
    ASSERT_TRUE(base().otp.replaceRun(10, std::vector<VacationNote>{VacationFrom25March(10'000'00)}));
    SaveAll();
    MoveEmployeesToNextMonth(kApril, {}, doc);
    CloseBase(base());

    PayrollDoc after;
    Reload(after);
    CInfoBase& b = after.infoBase;
    ASSERT_EQ(b.config.tekMes, kApril);
    ASSERT_EQ(b.scheduleAt(1).months[WorkSchedule::ReportingMonth].rMin, 175 * 60);
    for (const auto& [slot, days, minutes] :
         {std::tuple{7, 22, 5'250}, std::tuple{8, 22, 0}, std::tuple{9, 22, 10'500}, std::tuple{10, 17, 4'050}}) {
        EXPECT_EQ(b.tabelOf(slot).rabDn, days) << slot;
        EXPECT_EQ(b.tabelOf(slot).rabHr, minutes) << slot;
    }
    CloseBase(b);
}

TEST_F(MonthChangeTest, AFailureHalfwayLeavesTheBaseInTheOldMonth)
{
    SaveAll();
    PayrollDoc before;
    Reload(before);
    std::vector<EmployeeRecord> stored;
    for (const EmployeeListEntry& e : before.infoBase.list) stored.push_back(LoadRecord(before.infoBase, e.slot));
    const auto attributes = EveryAttributes(base());
    const auto tabel = EveryTabel(base());
    const auto schedules = EverySchedule(base());

    // The write breaks while the employees are written (on a base file
    // after a few of them, each written as he is moved; on a server in the
    // group written once all twelve are moved), and again while the common
    // tables are written after every employee has been moved.
    CloseBase(before.infoBase);
    const bool server = db::ServerInUse();
    for (const int failAt : {server ? 20 : 200, server ? 300 : 800}) {
        SCOPED_TRACE(failAt);
        db::InjectFailureAfter(failAt);
        int steps = 0;
        EXPECT_THROW(MoveEmployeesToNextMonth(
                         kApril, [&] { ++steps; }, doc),
                     db::DbError);
        db::InjectFailureAfter(0);
        EXPECT_GT(steps, 0);
        EXPECT_EQ(steps < 12, failAt == 200);

        // Memory is back in March.
        EXPECT_EQ(base().config.tekMes, kMarch);
        EXPECT_EQ(EveryAttributes(base()), attributes);
        EXPECT_EQ(EveryTabel(base()), tabel);
        EXPECT_EQ(EverySchedule(base()), schedules);

        // And so is the base.
        PayrollDoc after;
        after.setWorkFolder(base().workFolder);
        after.infoBase.baseName = base().baseName;
        OpenStoredBase(after.infoBase);
        LoadAll(after.infoBase);
        EXPECT_EQ(after.infoBase.config.tekMes, kMarch);
        EXPECT_EQ(EveryAttributes(after.infoBase), attributes);
        EXPECT_EQ(EveryTabel(after.infoBase), tabel);
        for (std::size_t i = 0; i < after.infoBase.list.size(); ++i)
            EXPECT_EQ(LoadRecord(after.infoBase, after.infoBase.list[i].slot), stored[i]) << i;
    }
}

TEST_F(MonthChangeTest, AConnectionKilledHalfwayLeavesTheServerBaseInTheOldMonth)
{
    if (!db::ServerInUse())
        GTEST_SKIP() << "a base on a server only";
    SaveAll();
    const auto attributes = EveryAttributes(base());
    const auto tabel = EveryTabel(base());

    // The server ends the connection while the moved employees are written
    // (by groups, once they are all moved).
    db::InjectDisconnectAfter(20);
    int steps = 0;
    try {
        MoveEmployeesToNextMonth(
            kApril, [&] { ++steps; }, doc);
        ADD_FAILURE() << "the month change went through a dropped connection";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.code(), db::E_DB_CONNECTION_LOST);
        EXPECT_EQ(e.message(), QStringLiteral("Связь с сервером базы данных прервана. Изменения не сохранены."));
    }
    db::InjectDisconnectAfter(0);
    EXPECT_EQ(steps, 12);
    EXPECT_EQ(base().config.tekMes, kMarch);

    // The thread's next use connects anew and finds the base in March.
    PayrollDoc after;
    Reload(after);
    EXPECT_EQ(after.infoBase.config.tekMes, kMarch);
    EXPECT_EQ(EveryAttributes(after.infoBase), attributes);
    EXPECT_EQ(EveryTabel(after.infoBase), tabel);
}

// The command with the real mover: the questions ("Нет" the default of
// both), the copy of the base, the progress dialog and the count of error
// situations; the move runs on the dialog's worker.
TEST_F(MonthChangeTest, TheCommandCopiesMovesAndReportsTheErrorSituations)
{
    // An error of an employee the calculation leaves out by his status.
    attr(3).err = 5;
    attr(3).priznUv = 4;
    base().avOf(3) = 0; // and paid no advance in the month
    ASSERT_TRUE(base().prem.replaceRun(3, std::vector<BonusLine>{}));
    // Employee 2 dismissed on 20 March by the date alone: he goes on working,
    // and the change says so by name.
    rec(2).head.datUv1 = PackedDate::make(20, 3, 2026).value;
    attr(2).priznUv = 0;
    SaveAll();
    MessageRecorder boxes; // Yes to every question
    int monthChanged = 0; // the open screens are told
    QObject::connect(&doc, &CKalvorDoc::reportingMonthChanged, [&] { ++monthChanged; });
    EXPECT_EQ(ChangeReportingMonth(doc, nullptr), 1);
    EXPECT_EQ(monthChanged, 1);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("Изменить отчетный месяц на апрель 2026 года ?")));
    EXPECT_TRUE(boxes.boxes[0].secondIsDefault);
    EXPECT_EQ(boxes.boxes[1].text, QStringLiteral("Хотите ли Вы сделать копию Ваших данных за прошедший месяц ?"));
    EXPECT_TRUE(boxes.boxes[1].secondIsDefault);
    // The outcome names the folder of the copy.
    const QString archive = base().workFolder + QStringLiteral("archive/mc_2026_03/");
    auto named = [&](int slot) {
        const auto entry = std::find_if(base().list.begin(), base().list.end(),
                                        [slot](const EmployeeListEntry& e) { return e.slot == slot; });
        return QStringLiteral("Таб.N %1 %2").arg(entry->tabN()).arg(base().shortNameOf(slot).trimmed());
    };
    EXPECT_EQ(boxes.boxes[2].text,
              QStringLiteral("Ошибочных  ситуаций:  1\nКопия данных за прошедший месяц: %1\n\n"
                             "%2 - предупреждение: Указана дата увольнения 20.03.2026, но не указан признак "
                             "увольнения: переведен в новый месяц как работающий\n"
                             "%3 - ошибка: В данных отчетного месяца обнаружен неизв. код\n\n"
                             // Then what the change made from the schedules' pattern.
                             "Календарь на апрель 2026 года составлен по недельному шаблону графиков: 1, 2 "
                             "(праздники, совпавшие с выходными, перенесены на следующий рабочий день, "
                             "предпраздничные дни сокращены на час). Дни, перенесенные постановлением "
                             "Правительства, внесите в справочник графиков.")
                  .arg(QDir::toNativeSeparators(QDir::cleanPath(archive)), named(2), named(3)));
    EXPECT_EQ(base().config.tekMes, kApril);
    // The copy of March is in the archive folder, in March.
    ASSERT_TRUE(QFileInfo::exists(archive + QStringLiteral("mc.sqlite")));
    CInfoBase copy;
    copy.workFolder = archive;
    copy.baseName = QStringLiteral("mc");
    LoadConfig(copy);
    EXPECT_EQ(copy.config.tekMes, kMarch);
    CloseBase(copy);
    // And the base itself is in April, with nothing saved after the move.
    PayrollDoc after;
    Reload(after);
    EXPECT_EQ(after.infoBase.config.tekMes, kApril);
    EXPECT_EQ(EveryAttributes(after.infoBase), EveryAttributes(base()));
    EXPECT_EQ(EveryTabel(after.infoBase), EveryTabel(base()));
    CloseBase(after.infoBase);
}

// What the change says beyond its error situations: the weekday schedules
// whose new month it made from the weekly pattern (a month the firm typed is
// not named), and, into a year whose law the tax tables do not hold, that
// year.
TEST_F(MonthChangeTest, SaysWhichMonthsItMadeFromThePatternAndAYearWithoutTaxTables)
{
    // April typed into schedule 2: only schedule 1's April is made.
    base().scheduleAt(2).months[16] = base().scheduleAt(2).months[15];
    SaveAll();
    SaveGraph(base());
    MoveEmployeesToNextMonth(kApril, {}, doc);
    EXPECT_EQ(doc.monthChangeNotes,
              QStringList{QStringLiteral(
                  "Календарь на апрель 2026 года составлен по недельному шаблону графиков: 1 (праздники, совпавшие с "
                  "выходными, перенесены на следующий рабочий день, предпраздничные дни сокращены на час). Дни, "
                  "перенесенные постановлением Правительства, внесите в справочник графиков.")});
    // 30 April, before the 1 May holiday, an hour shorter: 22 days, 175 hours.
    EXPECT_EQ(base().scheduleAt(1).months[15].rDn, 22);
    EXPECT_EQ(base().scheduleAt(1).months[15].rMin, 175 * 60);
    EXPECT_EQ(base().scheduleAt(1).months[15].d[29], 7 * 60);

    // December to January 2027: the fixture's tables are those of 2026.
    base().config.tekMes = u16(2026 * 16 + 12);
    SaveConfig(base()); // the base is moved only from the month it holds
    base().scheduleAt(2).months[16] = base().scheduleAt(2).months[15];
    MoveEmployeesToNextMonth(2027 * 16 + 1, {}, doc);
    ASSERT_EQ(doc.monthChangeNotes.size(), 2);
    EXPECT_TRUE(doc.monthChangeNotes[0].startsWith(
        QStringLiteral("Календарь на январь 2027 года составлен по недельному шаблону графиков: 1 (")));
    EXPECT_EQ(doc.monthChangeNotes[1], QStringLiteral("Справочник налогов не содержит таблиц на 2027 год"));
}

// While an employee's calculation stands failed the command names him (number,
// name, the error) before anything is asked, and neither the command nor the
// move changes anything; errors that pass with the month, and an employee
// the calculation leaves out by his status, do not hold the change.
TEST_F(MonthChangeTest, TheChangeWaitsForEveryFailedCalculation)
{
    attr(3).err = 33;
    attr(5).err = 24; // passes with the month
    attr(7).err = 5;
    attr(7).priznUv = 4; // dismissed before, no bonus lines: not computed
    base().avOf(7) = 0; // nor an advance
    ASSERT_TRUE(base().prem.replaceRun(7, std::vector<BonusLine>{}));
    SaveAll();
    const auto entry =
        std::find_if(base().list.begin(), base().list.end(), [](const EmployeeListEntry& e) { return e.slot == 3; });
    const QString expected =
        QStringLiteral("Переход на следующий месяц не выполнен: расчет работников ниже завершился ошибкой.\n"
                       "Исправьте их данные и рассчитайте месяц снова (или укажите признак увольнения), "
                       "затем повторите переход.\n\nТаб.N %1 %2 - ошибка: Не указана дата рождения")
            .arg(entry->tabN())
            .arg(base().shortNameOf(3).trimmed());
    MessageRecorder boxes;
    EXPECT_EQ(ChangeReportingMonth(doc, nullptr), -1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, expected);
    try {
        MoveEmployeesToNextMonth(kApril, {}, doc);
        ADD_FAILURE() << "the month changed over a failed calculation";
    } catch (const TextError& e) {
        EXPECT_EQ(e.message(), expected);
    }
    EXPECT_EQ(base().config.tekMes, kMarch);
    PayrollDoc after;
    Reload(after);
    EXPECT_EQ(after.infoBase.config.tekMes, kMarch);
    CloseBase(after.infoBase);

    // Mended and computed (his error code cleared), the change goes through.
    attr(3).err = 0;
    SaveAll();
    boxes.boxes.clear();
    EXPECT_EQ(ChangeReportingMonth(doc, nullptr), 1); // employee 7's error
    EXPECT_EQ(base().config.tekMes, kApril);
}

// Another writer changed the base after the program read it (its generation
// raised, its month still the one in memory): the command says so in its
// first and only box, before the question, and makes no copy of the month;
// the base and memory stay in the old month.
TEST_F(MonthChangeTest, ABaseThatMovedUnderMemoryIsSaidBeforeTheQuestionAndNothingIsCopied)
{
    SaveAll();
    // Another connection's write: no transaction of this program.
    db::Execute(Db(base()), QStringLiteral("UPDATE dbo.config SET generation = generation + 1"));
    MessageRecorder boxes; // Yes to every question
    EXPECT_EQ(ChangeReportingMonth(doc, nullptr), -1);
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8(kBaseMovedText));
    EXPECT_EQ(boxes.boxes[0].flags, MB_OK | MB_ICONWARNING);
    EXPECT_FALSE(QFileInfo::exists(base().workFolder + QStringLiteral("archive")));
    EXPECT_EQ(base().config.tekMes, kMarch);
    PayrollDoc after;
    Reload(after);
    EXPECT_EQ(after.infoBase.config.tekMes, kMarch);
    CloseBase(after.infoBase);
}

// On a server the month's copy is a base file of the base's rows as they
// were before the change; restored onto the server it is a base in the old
// month holding every row of every table as the base held them.
TEST_F(MonthChangeTest, TheServerBaseCopyRestoresEveryRowOfTheMonthBefore)
{
    if (!db::ServerInUse())
        GTEST_SKIP() << "a base on a server only";
    SaveAll();
    const std::map<QString, QStringList> before = testsupport::TableRows(Db(base()));
    ASSERT_FALSE(before.at(QStringLiteral("konst")).isEmpty());
    MessageRecorder boxes; // Yes to every question
    EXPECT_EQ(ChangeReportingMonth(doc, nullptr), 0); // no error situations
    EXPECT_EQ(base().config.tekMes, kApril);
    const QString archive = base().workFolder + QStringLiteral("archive/%1_2026_03/").arg(base().baseName);
    const QString copyFile = archive + db::ServerDatabaseOf(BaseFile(base())) + QStringLiteral(".sqlite");
    ASSERT_TRUE(QFileInfo::exists(copyFile));
    EXPECT_EQ(QFileInfo(copyFile).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    const QString copyName = testsupport::TestBaseName(dir.path(), QStringLiteral("mc_march"));
    DeleteBase(base().workFolder, copyName);
    RestoreBaseFile(base().workFolder, copyName, copyFile);
    CInfoBase copy;
    copy.workFolder = base().workFolder;
    copy.baseName = copyName;
    OpenBase(copy);
    EXPECT_EQ(copy.config.tekMes, kMarch);
    const std::map<QString, QStringList> restored = testsupport::TableRows(Db(copy));
    for (const auto& [table, rows] : before) EXPECT_EQ(restored.at(table), rows) << table.toStdString();
    CloseBase(copy);
    DeleteBase(base().workFolder, copyName);
}

// On a server reached over a line of 25 ms each way, the line cut just as
// the copy reads the base: the copy is said as not made for the lost line,
// and "Нет" to going on without it leaves the month, in memory and in the
// base, and no copy.
TEST_F(MonthChangeTest, AServerCopyCutByTheLineIsSaidAndTheMonthStays)
{
    const QString server = qEnvironmentVariable("KALVOR_TEST_SERVER");
    if (!db::ServerInUse() || server.isEmpty())
        GTEST_SKIP() << "a base on a server only";
    SaveAll();
    servertest::DelayingProxy proxy(server, 25);
    ASSERT_NE(proxy.port(), 0) << "the delaying proxy did not start";
    proxy.use(); // the copy's worker opens its session through the line
    bool cut = false;
    db::CallBeforeStatement(QStringLiteral("FROM dbo.konst"), 1, [&] { cut = proxy.cut(); });
    MessageRecorder boxes;
    int asked = 0;
    SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        boxes.boxes.push_back({r.text, r.buttons | r.icon, r.secondIsDefault});
        return r.buttons == MB_OK ? IDOK : ++asked <= 2 ? IDYES : IDNO;
    });
    EXPECT_EQ(ChangeReportingMonth(doc, nullptr), -1);
    db::CallBeforeStatement(QString(), 0, {});
    EXPECT_TRUE(cut) << "the copy never read the base";
    ASSERT_EQ(boxes.boxes.size(), 4u) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    const QString failed = boxes.boxes[2].text;
    EXPECT_EQ(failed, QStringLiteral("Копия Ваших данных за прошедший месяц не сделана, отчетный месяц не изменен.\n"
                                     "Связь с сервером базы данных прервана.\n"
                                     "Перейти на следующий месяц без копии?"));
    EXPECT_EQ(boxes.boxes[3].text, QStringLiteral("Переход на следующий месяц отменен. Отчетный месяц не изменен."));
    EXPECT_EQ(base().config.tekMes, kMarch);
    EXPECT_FALSE(QFileInfo::exists(base().workFolder + QStringLiteral("archive/%1_2026_03").arg(base().baseName)));
    EXPECT_FALSE(
        QFileInfo::exists(base().workFolder + QStringLiteral("archive/%1_2026_03.tmp").arg(base().baseName)));
    PayrollDoc after;
    Reload(after);
    EXPECT_EQ(after.infoBase.config.tekMes, kMarch);
    CloseBase(after.infoBase);
}

// "Нет" to the month question does nothing; a copy that fails says why, and
// "Нет" to going on without it says that the month stays.
TEST_F(MonthChangeTest, NoOrAFailedCopyLeavesTheMonthAndSaysSo)
{
    SaveAll();
    MessageRecorder boxes;
    boxes.answer = IDNO;
    EXPECT_EQ(ChangeReportingMonth(doc, nullptr), -1);
    EXPECT_EQ(boxes.boxes.size(), 1u);

    // A file named "archive" stands where the archive folder goes.
    QFile blocker(base().workFolder + QStringLiteral("archive"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    boxes.boxes.clear();
    int asked = 0;
    SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        boxes.boxes.push_back({r.text, r.buttons | r.icon, r.secondIsDefault});
        return r.buttons == MB_OK ? IDOK : ++asked <= 2 ? IDYES : IDNO;
    });
    EXPECT_EQ(ChangeReportingMonth(doc, nullptr), -1);
    ASSERT_EQ(boxes.boxes.size(), 4u);
    const QString failed = boxes.boxes[2].text;
    EXPECT_TRUE(failed.startsWith(
        QStringLiteral("Копия Ваших данных за прошедший месяц не сделана, отчетный месяц не изменен.\n")));
    EXPECT_TRUE(failed.endsWith(QStringLiteral("\nПерейти на следующий месяц без копии?")));
    EXPECT_TRUE(failed.contains(QStringLiteral("Ошибка записи в файл"))) << failed.toStdString();
    EXPECT_TRUE(boxes.boxes[2].secondIsDefault);
    EXPECT_EQ(boxes.boxes[3].text, QStringLiteral("Переход на следующий месяц отменен. Отчетный месяц не изменен."));
    EXPECT_EQ(base().config.tekMes, kMarch);
    PayrollDoc after;
    Reload(after);
    EXPECT_EQ(after.infoBase.config.tekMes, kMarch);
    CloseBase(after.infoBase);
}

// A deduction entered for March (907) larger than what is left to pay: the
// run took 26,100.00 of its 30,000.00 (the salary of 30,000.00 less the tax
// of 3,900.00), so the rest, 30,000.00 - 26,100.00 = 3,900.00, comes to April
// as the employee's debt (915 of March). Employee 7's deduction of 1,000.00
// was taken whole: no debt, and his amount to pay of 30,000.00 - 3,900.00 -
// 1,000.00 = 25,100.00 comes back as 151. Both months are read as a program
// that did not record the rest stored them. Employee 8 has employee 6's month
// as the run stores it now: its rows with their record, the rest of 3,900.00
// recorded for April (915 of April, origin EnteredDebt). It comes in once,
// as it is, and the change adds nothing of its own: one row of 3,900.00.
TEST_F(MonthChangeTest, AnEnteredDeductionsRestIsCarriedAsTheDebt)
{
    const auto month = [&](int slot, double entered, double taken, double pay) {
        EmployeeRecord& r = rec(slot);
        r.rows = {};
        r.rows[0] = RowOfMonth(907, entered, 3);
        r.rows[1] = RowOfMonth(1, 30'000'00, 3);
        r.rows[2] = RowOfMonth(902, 3'900'00, 3);
        r.rows[3] = RowOfMonth(907, taken, 3);
        if (pay != 0)
            r.rows[4] = RowOfMonth(920, pay, 3);
        attr(slot).kvProizv = 1;
    };
    month(6, 30'000'00, 26'100'00, 0);
    month(7, 1'000'00, 1'000'00, 25'100'00);
    month(8, 30'000'00, 26'100'00, 0);
    {
        EmployeeRecord& r = rec(8);
        r.rows[1] = Tagged(r.rows[1], RowOrigin::Computed);
        r.rows[2] = Tagged(r.rows[2], RowOrigin::Tax);
        r.rows[3] = Tagged(r.rows[3], RowOrigin::Entered, 0);
        r.rows[60] = Tagged(RowOfMonth(915, 3'900'00, 4), RowOrigin::EnteredDebt);
        r.ssud.loans = {};
        r.postDopl = {};
    }
    SaveAll();
    MoveEmployeesToNextMonth(
        kApril, [] {}, doc);
    CloseBase(base());

    PayrollDoc after;
    Reload(after);
    CInfoBase& b = after.infoBase;
    ASSERT_EQ(b.config.tekMes, kApril);
    const EmployeeRecord r6 = LoadRecord(b, 6);
    ASSERT_EQ(b.attributesOf(6).kvProizv, 1);
    EXPECT_EQ(r6.rows[0].kod, 915);
    EXPECT_EQ(r6.rows[0].sum, 3'900'00);
    EXPECT_EQ(r6.rows[0].mes, 3);
    EXPECT_TRUE(r6.rows[1].isEmpty());
    const EmployeeRecord r7 = LoadRecord(b, 7);
    ASSERT_EQ(b.attributesOf(7).kvProizv, 1);
    EXPECT_EQ(r7.rows[0].kod, 151);
    EXPECT_EQ(r7.rows[0].sum, 25'100'00);
    EXPECT_TRUE(r7.rows[1].isEmpty());
    const EmployeeRecord r8 = LoadRecord(b, 8);
    ASSERT_EQ(b.attributesOf(8).kvProizv, 1);
    EXPECT_EQ(r8.rows[0], Tagged(RowOfMonth(915, 3'900'00, 4), RowOrigin::EnteredDebt));
    EXPECT_TRUE(r8.rows[1].isEmpty());
    for (int i = 60; i < EmployeeRecord::RowCount; ++i) EXPECT_TRUE(r8.rows[std::size_t(i)].isEmpty()) << i;
    CloseBase(b);
}

// Two claims of one code, each carried by what its own row took (the record
// the run keeps with each row, OriginTag). Both months: a salary of
// 50,000.00 and its tax of 6,500.00 leave 43,500.00 to pay.
// Employee 6: an alimony writ of 25 % takes 43,500.00 x 25 % = 10,875.00
// (911); 40,000.00 of arrears entered under the same 911 take the 32,625.00
// left (43,500.00 - 10,875.00). What the entered row did not take,
// 40,000.00 - 32,625.00 = 7,375.00, the run recorded as his debt of April
// (915 of claim 911), and it comes to April as it is: the change adds
// nothing of its own (by code the writ's and the entered rows took all
// 40,000.00 of 911, and a judge by code would carry nothing).
// Employee 8: a loan under 810 of 60,000.00 at 30,000.00 a month beside
// 20,000.00 entered under 810: the entered row takes 20,000.00 and the
// loan's row the 23,500.00 left. The loan's debt falls by what its own row
// took, to 60,000.00 - 23,500.00 = 36,500.00, the 6,500.00 of the month's
// instalment still owed and the stage's month still due; the entered row
// was taken whole, so no debt. (Read by code, the loan would have taken all
// 43,500.00 of 810: its whole instalment, and 6,500.00 lost.)
// Employee 9: two loans under 850, a salary of 20,000.00 and its tax of
// 2,600.00 leaving 17,400.00. The first loan (30,000.00 at 5,000.00 a month,
// 6 months) takes its 5,000.00; the second (50,000.00 at 15,000.00, 4 months)
// the 12,400.00 left (17,400.00 - 5,000.00). Each falls by its own row: the
// first to 30,000.00 - 5,000.00 = 25,000.00, 5 months left; the second to
// 50,000.00 - 12,400.00 = 37,600.00, its 4 months still due. Nothing is
// left to pay and nothing owed: 20,000.00 = 2,600.00 + 5,000.00 + 12,400.00.
// Employee 10: two deductions entered under 907, at places 0 and 1: the
// first, 1,000.00, taken whole; the second, 30,000.00, takes the 25,100.00
// left of 30,000.00 - 3,900.00 (the salary and its tax) - 1,000.00. Its own
// rest, 30,000.00 - 25,100.00 = 4,900.00, the run recorded as his debt of
// April (915 of claim 907), which comes in as it is, once; the first left
// none.
TEST_F(MonthChangeTest, TwoClaimsOfOneCodeCarryWhatEachOfTheirOwnRowsLeft)
{
    {
        EmployeeRecord& r = rec(6);
        r.rows = {};
        r.rows[0] = RowOfMonth(911, 40'000'00, 3);
        r.rows[1] = RowOfMonth(1, 50'000'00, 3);
        r.rows[2] = RowOfMonth(902, 6'500'00, 3);
        r.rows[3] = Tagged(RowOfMonth(911, 10'875'00, 3), RowOrigin::Writ, 0);
        r.rows[4] = Tagged(RowOfMonth(911, 32'625'00, 3), RowOrigin::Entered, 0);
        r.rows[60] = DebtOf(911, 7'375'00, 4, RowOrigin::EnteredDebt); // what the run recorded
        attr(6).kvProizv = 1;
    }
    {
        EmployeeRecord& r = rec(8);
        r.rows = {};
        r.rows[0] = RowOfMonth(810, 20'000'00, 3);
        r.rows[1] = RowOfMonth(1, 50'000'00, 3);
        r.rows[2] = Tagged(RowOfMonth(810, 20'000'00, 3), RowOrigin::Entered, 0);
        r.rows[3] = Tagged(RowOfMonth(810, 23'500'00, 3), RowOrigin::Loan, 0);
        r.rows[4] = RowOfMonth(902, 6'500'00, 3);
        r.ssud.loans[0] = SsudBlock::Loan{};
        auto& loan = r.ssud.loans[0];
        loan.kod = 810;
        loan.sumDolg = 60'000'00;
        loan.kvMes = 1;
        loan.mes = {2, 0, 0};
        loan.sum = {30'000'00, 0, 0};
        attr(8).kvProizv = 1;
    }
    {
        EmployeeRecord& r = rec(9);
        r.rows = {};
        r.rows[0] = Tagged(RowOfMonth(4, 20'000'00, 3), RowOrigin::Computed);
        r.rows[1] = Tagged(RowOfMonth(902, 2'600'00, 3), RowOrigin::Tax);
        r.rows[2] = Tagged(RowOfMonth(850, 5'000'00, 3), RowOrigin::Loan, 0);
        r.rows[3] = Tagged(RowOfMonth(850, 12'400'00, 3), RowOrigin::Loan, 1);
        r.ssud.loans = {};
        r.ssud.loans[0].kod = 850;
        r.ssud.loans[0].sumDolg = 30'000'00;
        r.ssud.loans[0].kvMes = 1;
        r.ssud.loans[0].mes = {6, 0, 0};
        r.ssud.loans[0].sum = {5'000'00, 0, 0};
        r.ssud.loans[1].kod = 850;
        r.ssud.loans[1].sumDolg = 50'000'00;
        r.ssud.loans[1].kvMes = 1;
        r.ssud.loans[1].mes = {4, 0, 0};
        r.ssud.loans[1].sum = {15'000'00, 0, 0};
        attr(9).kvProizv = 0;
    }
    {
        EmployeeRecord& r = rec(10);
        r.rows = {};
        r.rows[0] = RowOfMonth(907, 1'000'00, 3);
        r.rows[1] = RowOfMonth(907, 30'000'00, 3);
        r.rows[2] = Tagged(RowOfMonth(1, 30'000'00, 3), RowOrigin::Computed);
        r.rows[3] = Tagged(RowOfMonth(902, 3'900'00, 3), RowOrigin::Tax);
        r.rows[4] = Tagged(RowOfMonth(907, 1'000'00, 3), RowOrigin::Entered, 0);
        r.rows[5] = Tagged(RowOfMonth(907, 25'100'00, 3), RowOrigin::Entered, 1);
        r.rows[60] = DebtOf(907, 4'900'00, 4, RowOrigin::EnteredDebt); // what the run recorded
        r.ssud.loans = {};
        attr(10).kvProizv = 2;
    }
    SaveAll();
    MoveEmployeesToNextMonth(
        kApril, [] {}, doc);
    CloseBase(base());

    PayrollDoc after;
    Reload(after);
    CInfoBase& b = after.infoBase;
    ASSERT_EQ(b.config.tekMes, kApril);
    const EmployeeRecord r6 = LoadRecord(b, 6);
    ASSERT_EQ(b.attributesOf(6).kvProizv, 1);
    EXPECT_EQ(r6.rows[0], DebtOf(911, 7'375'00, 4, RowOrigin::EnteredDebt));
    const EmployeeRecord r8 = LoadRecord(b, 8);
    EXPECT_EQ(b.attributesOf(8).kvProizv, 0);
    EXPECT_EQ(r8.ssud.loans[0].kod, 810);
    EXPECT_EQ(r8.ssud.loans[0].sumDolg, 36'500'00);
    EXPECT_EQ(r8.ssud.loans[0].mes[0], 2);
    const EmployeeRecord r9 = LoadRecord(b, 9);
    EXPECT_EQ(b.attributesOf(9).kvProizv, 0);
    EXPECT_EQ(r9.ssud.loans[0].sumDolg, 25'000'00);
    EXPECT_EQ(r9.ssud.loans[0].mes[0], 5);
    EXPECT_EQ(r9.ssud.loans[1].sumDolg, 37'600'00);
    EXPECT_EQ(r9.ssud.loans[1].mes[0], 4);
    const EmployeeRecord r10 = LoadRecord(b, 10);
    ASSERT_EQ(b.attributesOf(10).kvProizv, 1);
    EXPECT_EQ(r10.rows[0], DebtOf(907, 4'900'00, 4, RowOrigin::EnteredDebt));
    EXPECT_TRUE(r10.rows[1].isEmpty());
    CloseBase(b);
}

// An employee in error (taken out of the calculation by his status) has no
// rows of the month: his input rows come to April again as they were, and
// each loan is repaid by its parts, whatever rows stand after his inputs.
// Both: a loan under 850 of 10,000.00 at 2,000.00 a month for 5 months, and
// the rows of a calculation made earlier in the month, before his error: his
// piece work of 10,000.00, its tax of 1,300.00 and 300.00 of the loan.
// Employee 9's rows keep their record (the loan's row names the loan),
// employee 10's were computed before the rows kept it (read by code). Each
// loan falls by its instalment, to 10,000.00 - 2,000.00 = 8,000.00, 4 months
// left (by the stale row it would fall by 300.00, to 9,700.00, 5 months
// left); no debt is carried.
TEST_F(MonthChangeTest, AnEmployeeInErrorRepaysEachLoanByItsParts)
{
    for (const int slot : {9, 10}) {
        const RowOrigin kept = slot == 9 ? RowOrigin::Computed : RowOrigin::None;
        EmployeeRecord& r = rec(slot);
        r.rows = {};
        r.rows[0] = RowOfMonth(1, 10'000'00, 3);
        r.rows[1] = Tagged(RowOfMonth(1, 10'000'00, 3), kept);
        r.rows[2] = Tagged(RowOfMonth(902, 1'300'00, 3), slot == 9 ? RowOrigin::Tax : RowOrigin::None);
        r.rows[3] = Tagged(RowOfMonth(850, 300'00, 3), slot == 9 ? RowOrigin::Loan : RowOrigin::None);
        r.ssud.loans = {};
        auto& loan = r.ssud.loans[0];
        loan.kod = 850;
        loan.sumDolg = 10'000'00;
        loan.kvMes = 1;
        loan.mes = {5, 0, 0};
        loan.sum = {2'000'00, 0, 0};
        attr(slot).kvProizv = 1;
        attr(slot).err = 5;
        attr(slot).priznUv = 4; // dismissed before: not computed, moved on in error
        base().avOf(slot) = 0; // and paid no advance in the month
        ASSERT_TRUE(base().prem.replaceRun(slot, std::vector<BonusLine>{}));
    }
    SaveAll();
    EXPECT_EQ(MoveEmployeesToNextMonth(kApril, {}, doc), -2);
    CloseBase(base());

    PayrollDoc after;
    Reload(after);
    CInfoBase& b = after.infoBase;
    ASSERT_EQ(b.config.tekMes, kApril);
    for (const int slot : {9, 10}) {
        SCOPED_TRACE(testing::Message() << "employee " << slot);
        const EmployeeRecord r = LoadRecord(b, slot);
        EXPECT_EQ(r.ssud.loans[0].kod, 850);
        EXPECT_EQ(r.ssud.loans[0].sumDolg, 8'000'00);
        EXPECT_EQ(r.ssud.loans[0].mes[0], 4);
        ASSERT_EQ(b.attributesOf(slot).kvProizv, 1);
        EXPECT_EQ(r.rows[0], RowOfMonth(1, 10'000'00, 3));
        EXPECT_TRUE(r.rows[1].isEmpty());
    }
    CloseBase(b);
}

// A month that uses every one of its 60 rows: employee 11's 28 input rows of
// piece work (100.00 each), then the 32 rows computed from them, the last in
// row 59: the 28 pieces (2,800.00), a bonus of 10 %, 280.00, the tax of 13 %
// of 3,080.00, 400.40, withheld as 400.00, the pension contribution of 22 %,
// 677.60, and in row 59 the accident insurance of 0.2 %, 6.16. Every computed
// row is the month's: all 32 go into the archive, row 59's last, and none
// waits among the rows of later months (it would come in as a row of March a
// year on). The accruals, 3,080.00, pass the deductions, 400.00: April
// starts with no row.
TEST_F(MonthChangeTest, AMonthOfSixtyRowsArchivesItsLastRow)
{
    EmployeeRecord& r = rec(11);
    r.rows = {};
    for (int i = 0; i < 28; ++i) {
        r.rows[std::size_t(i)] = RowOfMonth(1, 100'00, 3);
        r.rows[std::size_t(28 + i)] = Tagged(RowOfMonth(1, 100'00, 3), RowOrigin::Computed);
    }
    r.rows[56] = Tagged(RowOfMonth(35, 280'00, 3), RowOrigin::Computed);
    r.rows[57] = Tagged(RowOfMonth(902, 400'00, 3), RowOrigin::Tax);
    r.rows[58] = Tagged(RowOfMonth(990, 677'60, 3), RowOrigin::Computed);
    r.rows[59] = Tagged(RowOfMonth(995, 6'16, 3), RowOrigin::Computed);
    r.ssud.loans = {};
    attr(11).kvProizv = 28;
    const int archived = r.warKv;
    SaveAll();
    MoveEmployeesToNextMonth(kApril, {}, doc);
    CloseBase(base());

    PayrollDoc after;
    Reload(after);
    CInfoBase& b = after.infoBase;
    ASSERT_EQ(b.config.tekMes, kApril);
    const EmployeeRecord r11 = LoadRecord(b, 11);
    EXPECT_EQ(b.attributesOf(11).kvProizv, 0);
    for (int i = 0; i < EmployeeRecord::RowCount; ++i) EXPECT_TRUE(r11.rows[std::size_t(i)].isEmpty()) << i;
    ASSERT_EQ(r11.warKv, archived + 32);
    const WariaEntry& last = r11.waria[std::size_t(r11.warKv - 1)];
    EXPECT_EQ(last.kod, 995);
    EXPECT_EQ(last.sum, 6'16);
    EXPECT_EQ(last.mes, 3);
    EXPECT_EQ(last.god, 2026);
    CloseBase(b);
}

// A standing deduction's rest comes to April as the employee's debt by the
// row the run recorded for it among the rows of later months
// (EngineSettlement.AStandingDeductionsRestIsRecordedAsTheNextMonthsDebt),
// and by nothing else. March as the run stores it: a salary of 10,000.00,
// its tax of 1,300.00 and a standing deduction of 12,000.00 (810) that took
// the 8,700.00 left; the rest, 3,300.00, recorded for April. The accruals
// (10,000.00) are the deductions (1,300.00 + 8,700.00): the month leaves no
// debt of its own, so April enters the 3,300.00 once, and what the deduction
// asked is what it took and what April carries: 8,700.00 + 3,300.00 =
// 12,000.00.
TEST_F(MonthChangeTest, AStandingDeductionsRestComesAsTheNewMonthsDebt)
{
    const double asked = 12'000'00, took = 8'700'00;
    EmployeeRecord& r = rec(6);
    r.rows = {};
    r.rows[0] = Tagged(RowOfMonth(4, 10'000'00, 3), RowOrigin::Computed);
    r.rows[1] = Tagged(RowOfMonth(810, took, 3), RowOrigin::Permanent, 0);
    r.rows[2] = Tagged(RowOfMonth(902, 1'300'00, 3), RowOrigin::Tax);
    r.rows[60] = Tagged(RowOfMonth(915, 3'300'00, 4), RowOrigin::StandingDebt);
    r.postDopl = {};
    r.postDopl[0].kod = 810;
    r.postDopl[0].sum = asked;
    attr(6).kvProizv = 0;
    SaveAll();
    MoveEmployeesToNextMonth(
        kApril, [] {}, doc);
    CloseBase(base());

    PayrollDoc after;
    Reload(after);
    CInfoBase& b = after.infoBase;
    ASSERT_EQ(b.config.tekMes, kApril);
    const EmployeeRecord r6 = LoadRecord(b, 6);
    ASSERT_EQ(b.attributesOf(6).kvProizv, 1);
    EXPECT_EQ(r6.rows[0].kod, 915);
    EXPECT_EQ(r6.rows[0].sum, 3'300'00);
    EXPECT_EQ(r6.rows[0].mes, 4);
    EXPECT_TRUE(r6.rows[1].isEmpty());
    for (int i = 60; i < EmployeeRecord::RowCount; ++i) EXPECT_TRUE(r6.rows[std::size_t(i)].isEmpty()) << i;
    EXPECT_EQ(took + r6.rows[0].sum, asked);
    EXPECT_EQ(r6.postDopl[0].kod, 810); // the standing deduction stands
    CloseBase(b);
}

// A transfer to the bank sends what there is: what it could not send is no
// debt, and April carries none. March: 30,000.00 entered to be transferred
// (903) on a salary of 30,000.00 less its tax of 3,900.00 sent the 26,100.00
// left; the accruals are the deductions, so nothing is left to pay and
// nothing is owed. Employee 6's month was stored by a program that kept no
// record of the rows' origins (read by code), employee 8's as the run stores
// it now (read by record); neither brings a row into April.
TEST_F(MonthChangeTest, WhatATransferCouldNotSendComesAsNoDebt)
{
    for (const int slot : {6, 8}) {
        EmployeeRecord& r = rec(slot);
        r.rows = {};
        r.rows[0] = RowOfMonth(903, 30'000'00, 3);
        r.rows[1] = RowOfMonth(1, 30'000'00, 3);
        r.rows[2] = RowOfMonth(902, 3'900'00, 3);
        r.rows[3] = RowOfMonth(903, 26'100'00, 3);
        r.ssud.loans = {};
        r.postDopl = {};
        attr(slot).kvProizv = 1;
    }
    EmployeeRecord& kept = rec(8);
    kept.rows[1] = Tagged(kept.rows[1], RowOrigin::Computed);
    kept.rows[2] = Tagged(kept.rows[2], RowOrigin::Tax);
    kept.rows[3] = Tagged(kept.rows[3], RowOrigin::Entered, 0);
    SaveAll();
    MoveEmployeesToNextMonth(
        kApril, [] {}, doc);
    CloseBase(base());

    PayrollDoc after;
    Reload(after);
    CInfoBase& b = after.infoBase;
    ASSERT_EQ(b.config.tekMes, kApril);
    for (const int slot : {6, 8}) {
        SCOPED_TRACE(slot);
        const EmployeeRecord r = LoadRecord(b, slot);
        EXPECT_EQ(b.attributesOf(slot).kvProizv, 0);
        for (int i = 0; i < EmployeeRecord::RowCount; ++i) EXPECT_TRUE(r.rows[std::size_t(i)].isEmpty()) << i;
    }
    CloseBase(b);
}

// A standing entry recalculated (mode 2) takes the month's rows of its code
// out of the pass, a deduction entered under that code among them
// (EngineSettlement.ARecalculatedStandingEntryTakesOutTheDeductionEnteredUnderItsCode):
// March as the run stores it, a salary of 50,000.00, its tax of 6,500.00 and
// the standing 2,000.00 (810), while the 5,000.00 entered under 810 has no
// row. Its own row took nothing, so the run recorded all of it, 5,000.00, as
// the employee's debt of April (915 of claim 810), which comes to April as it
// is; the month's accruals (50,000.00) pass its deductions (8,500.00), so
// nothing else is carried.
TEST_F(MonthChangeTest, AnEnteredDeductionARecalculatedStandingEntryTookOutIsCarriedWhole)
{
    EmployeeRecord& r = rec(8);
    r.rows = {};
    r.rows[0] = RowOfMonth(810, 5'000'00, 3);
    r.rows[1] = Tagged(RowOfMonth(4, 50'000'00, 3), RowOrigin::Computed);
    r.rows[2] = Tagged(RowOfMonth(810, 2'000'00, 3), RowOrigin::Permanent, 0);
    r.rows[3] = Tagged(RowOfMonth(902, 6'500'00, 3), RowOrigin::Tax);
    r.rows[60] = DebtOf(810, 5'000'00, 4, RowOrigin::EnteredDebt);
    r.postDopl = {};
    r.postDopl[0].kod = 810;
    r.postDopl[0].sum = 2'000'00;
    r.postDopl[0].perer = 2;
    r.ssud.loans = {};
    attr(8).kvProizv = 1;
    SaveAll();
    MoveEmployeesToNextMonth(
        kApril, [] {}, doc);
    CloseBase(base());

    PayrollDoc after;
    Reload(after);
    CInfoBase& b = after.infoBase;
    ASSERT_EQ(b.config.tekMes, kApril);
    const EmployeeRecord r8 = LoadRecord(b, 8);
    ASSERT_EQ(b.attributesOf(8).kvProizv, 1);
    EXPECT_EQ(r8.rows[0], DebtOf(810, 5'000'00, 4, RowOrigin::EnteredDebt));
    EXPECT_TRUE(r8.rows[1].isEmpty());
    CloseBase(b);
}

// Whether the month's record was kept is told by the rows themselves: the
// run stores an origin with every row (OriginTag), the month's own rules'
// where no other. Both employees: a salary of 10,000.00 paid out by a
// statement of its own (904, 10,000.00) and its tax of 1,300.00, a loan under
// 904 of 5,000.00 at 1,000.00 a month (a code the loans' screen takes) whose
// row the pay left nothing to: no claim took anything.
// Employee 6, a month of today's program: its rows are read by their record;
// the loan took nothing, so its debt stays 5,000.00 and its month stays due.
// Employee 8, the same month computed before the record was kept (no row
// names an origin): read by code as before, the 10,000.00 of 904 repay the
// month's 1,000.00, to 4,000.00.
// Each carries the net of 10,000.00 - 10,000.00 - 1,300.00 as his debt,
// 1,300.00: 6's the run recorded (915 of April, the month's own debt), 8's
// the change works out of the month's rows as it always did (915 of March).
TEST_F(MonthChangeTest, AMonthWhoseClaimsTookNothingIsToldFromAnOlderOneByItsRows)
{
    for (const int slot : {6, 8}) {
        const bool kept = slot == 6;
        EmployeeRecord& r = rec(slot);
        r.rows = {};
        r.rows[0] = Tagged(RowOfMonth(4, 10'000'00, 3), kept ? RowOrigin::Computed : RowOrigin::None);
        r.rows[1] = Tagged(RowOfMonth(902, 1'300'00, 3), kept ? RowOrigin::Tax : RowOrigin::None);
        r.rows[2] = Tagged(RowOfMonth(904, 10'000'00, 3), kept ? RowOrigin::Computed : RowOrigin::None);
        if (kept)
            r.rows[60] = Tagged(RowOfMonth(915, 1'300'00, 4), RowOrigin::MonthDebt);
        r.ssud.loans[0] = SsudBlock::Loan{};
        auto& loan = r.ssud.loans[0];
        loan.kod = 904;
        loan.sumDolg = 5'000'00;
        loan.kvMes = 1;
        loan.mes = {2, 0, 0};
        loan.sum = {1'000'00, 0, 0};
        attr(slot).kvProizv = 0;
    }
    SaveAll();
    MoveEmployeesToNextMonth(
        kApril, [] {}, doc);
    CloseBase(base());

    PayrollDoc after;
    Reload(after);
    CInfoBase& b = after.infoBase;
    ASSERT_EQ(b.config.tekMes, kApril);
    for (const auto& [slot, debt, monthsDue, debtRow] :
         {std::tuple{6, 5'000'00, 2, Tagged(RowOfMonth(915, 1'300'00, 4), RowOrigin::MonthDebt)},
          std::tuple{8, 4'000'00, 1, RowOfMonth(915, 1'300'00, 3)}}) {
        SCOPED_TRACE(testing::Message() << "employee " << slot);
        const EmployeeRecord r = LoadRecord(b, slot);
        EXPECT_EQ(r.ssud.loans[0].sumDolg, debt);
        EXPECT_EQ(r.ssud.loans[0].mes[0], monthsDue);
        ASSERT_EQ(b.attributesOf(slot).kvProizv, 1);
        EXPECT_EQ(r.rows[0], debtRow);
    }
    CloseBase(b);
}

// Employee 3 leaves March in error (taken out of the calculation by his
// status), so his 28 input rows come to April again and fill the new
// month's 28 input rows; two rows wait for April among the rows of later
// months, a debt of 1,200.00 (915) and a payment of 500.00 (300): 28 + 2 = 30
// rows for 28 places. The change is refused before anything moves: the
// refusal names him and the two rows that do not fit, and the base (his rows
// among it) and memory stay in March. A second debt entered for April (915
// of 300.00) merges into the first, one row of its code, origin and month of
// 1,200.00 + 300.00 = 1,500.00: 28 + 1 + 1 = 30 rows still; with 27 inputs
// 27 + 1 + 1 = 29, the payment past the area; with 26 inputs 26 + 1 + 1 = 28
// fit, the two debts coming in as one of 1,500.00.
// Employee 12, computed before the rows kept their origin (so the change
// works his debts out of the month's rows), brings in rows of his own: a salary of 30,000.00,
// its tax of 3,900.00, and 100.00 deducted under 800 on each of 23 cost
// codes (101-123), each code a cost-allocation group of its own (941-963)
// that earned nothing. Each group is 100.00 short: 23 debts (915 of March,
// each on its cost code), then his six rows entered for April (300-305, of
// 100.00 to 600.00): 23 + 6 = 29 rows, the last, 305 of 600.00, past the
// area; the rest of the month is none (30,000.00 earned, 3,900.00 withheld
// besides the groups' own). With 22 codes short, 22 + 6 = 28 rows fit: the
// debts in the groups' order, then April's rows in theirs.
TEST_F(MonthChangeTest, RowsThatDoNotFitTheNewMonthRefuseTheChangeByName)
{
    AddCostGroups(23);
    const auto computed = [&](int codesShort) {
        EmployeeRecord& r = rec(12);
        r.rows = {};
        r.rows[0] = RowOfMonth(4, 30'000'00, 3);
        r.rows[1] = RowOfMonth(902, 3'900'00, 3);
        for (int g = 0; g < codesShort; ++g) r.rows[std::size_t(2 + g)] = RowOfMonth(800, 100'00, 3, 101 + g);
        for (int i = 0; i < 6; ++i) r.rows[std::size_t(60 + i)] = RowOfMonth(300 + i, (i + 1) * 100'00, 4);
        r.ssud.loans = {};
        attr(12).kvProizv = 0;
    };
    computed(22);
    attr(3).err = 5;
    attr(3).priznUv = 4; // dismissed before: not computed, moved on in error
    base().avOf(3) = 0; // and paid no advance in the month
    ASSERT_TRUE(base().prem.replaceRun(3, std::vector<BonusLine>{}));
    const auto fill = [&](int inputs, bool secondDebt) {
        EmployeeRecord& r = rec(3);
        r.rows = {};
        for (int i = 0; i < inputs; ++i) r.rows[std::size_t(i)] = RowOfMonth(101 + i, (i + 1) * 100'00, 3);
        r.rows[60] = RowOfMonth(915, 1'200'00, 4);
        r.rows[61] = RowOfMonth(300, 500'00, 4);
        if (secondDebt)
            r.rows[62] = RowOfMonth(915, 300'00, 4);
        attr(3).kvProizv = u16(inputs);
    };
    fill(28, false);
    SaveAll();
    const auto attributes = EveryAttributes(base());
    const auto tabel = EveryTabel(base());
    const EmployeeRecord stored = LoadRecord(base(), 3);
    const auto named = [&](int slot) {
        const auto entry = std::find_if(base().list.begin(), base().list.end(),
                                        [slot](const EmployeeListEntry& e) { return e.slot == slot; });
        return QStringLiteral("Таб.N %1 %2").arg(entry->tabN()).arg(base().shortNameOf(slot).trimmed());
    };
    const QString who = named(3);
    const QString refusal = QStringLiteral(
        "Переход на следующий месяц не выполнен: строки начислений и удержаний, переносимые в новый месяц, не "
        "помещаются во вводимые строки работников ниже. Отчетный месяц не изменен.\nСократите строки работника и "
        "повторите переход.\n\n%1 - ошибка: в новый месяц переносится строк: %2, вводимых строк не более 28; не "
        "помещаются: %3");
    const auto refused = [&](const QString& expected) {
        const auto before = EveryAttributes(base());
        try {
            MoveEmployeesToNextMonth(kApril, {}, doc);
            ADD_FAILURE() << "the month changed with rows that do not fit";
        } catch (const TextError& e) {
            EXPECT_EQ(e.message(), expected);
        }
        EXPECT_EQ(base().config.tekMes, kMarch);
        EXPECT_EQ(EveryAttributes(base()), before);
    };
    refused(refusal.arg(who, QStringLiteral("30"), QStringLiteral("код 915 за апрель 1200.00; код 300 за апрель 500.00")));
    // The command says the same in its box, the month unchanged.
    ExpectTheCommandRefuses(
        refusal.arg(who, QStringLiteral("30"), QStringLiteral("код 915 за апрель 1200.00; код 300 за апрель 500.00")));
    {
        PayrollDoc after;
        Reload(after);
        EXPECT_EQ(after.infoBase.config.tekMes, kMarch);
        EXPECT_EQ(EveryAttributes(after.infoBase), attributes);
        EXPECT_EQ(EveryTabel(after.infoBase), tabel);
        const EmployeeRecord r3 = LoadRecord(after.infoBase, 3);
        EXPECT_EQ(r3.rows, stored.rows);
        CloseBase(after.infoBase);
    }
    fill(28, true);
    SaveAll();
    refused(refusal.arg(who, QStringLiteral("30"), QStringLiteral("код 915 за апрель 1500.00; код 300 за апрель 500.00")));
    fill(27, true);
    SaveAll();
    refused(refusal.arg(who, QStringLiteral("29"), QStringLiteral("код 300 за апрель 500.00")));

    fill(26, true);
    computed(23);
    SaveAll();
    refused(refusal.arg(named(12), QStringLiteral("29"), QStringLiteral("код 305 за апрель 600.00")));

    computed(22);
    SaveAll();
    MoveEmployeesToNextMonth(kApril, {}, doc);
    CloseBase(base());
    PayrollDoc after;
    Reload(after);
    CInfoBase& b = after.infoBase;
    ASSERT_EQ(b.config.tekMes, kApril);
    ExpectTheRowsThatFitCameIn(b);
    CloseBase(b);
}

// What a writ's ended term or its removal leaves is never charged again. A
// fixed alimony of 3,000.00 a month, with 2,000.00 owed on it from February
// (the row February's run recorded, 911 of origin WritArrears, brought into
// March among the entered rows): March's run asks 3,000.00 + 2,000.00 =
// 5,000.00 of a salary of 30,000.00 less its tax of 3,900.00 = 26,100.00
// (the writs' half, 13,050.00, holds it) and takes it whole: 911 of
// 5,000.00, and 26,100.00 - 5,000.00 = 21,100.00 to pay (920). The run left
// no rest, so it recorded none. Employee 6's writ ends on 31 March, and the
// change clears it; employee 8's was taken off the card after the run. Either
// way the 2,000.00 was paid in March: April holds the amount to pay brought
// in (151 of 21,100.00) and no debt (915) at all.
TEST_F(MonthChangeTest, AnEndedOrRemovedWritsArrearsPaidInTheMonthAreNotCarried)
{
    for (const int slot : {6, 8}) {
        EmployeeRecord& r = rec(slot);
        r.rows = {};
        r.rows[0] = Tagged(RowOfMonth(911, 2'000'00, 3), RowOrigin::WritArrears, 0);
        r.rows[1] = Tagged(RowOfMonth(1, 30'000'00, 3), RowOrigin::Computed);
        r.rows[2] = Tagged(RowOfMonth(902, 3'900'00, 3), RowOrigin::Tax);
        r.rows[3] = Tagged(RowOfMonth(911, 5'000'00, 3), RowOrigin::Writ, 0);
        r.rows[4] = Tagged(RowOfMonth(920, 21'100'00, 3), RowOrigin::Computed);
        r.ssud.loans = {};
        r.postDopl = {};
        r.ispol = {};
        attr(slot).kvProizv = 1;
    }
    IspolBlock::Writ& ending = rec(6).ispol.writs[0];
    ending.vid = 1;
    ending.sum = 3'000'00;
    ending.dataEnd = PackedDate::make(31, 3, 2026).value;
    PayrollDoc after;
    ASSERT_NO_FATAL_FAILURE(ChangeToApril(after));
    CInfoBase& b = after.infoBase;
    for (const int slot : {6, 8}) {
        SCOPED_TRACE(slot);
        const EmployeeRecord r = LoadRecord(b, slot);
        EXPECT_EQ(r.ispol.writs[0].sum, 0); // the ended writ is cleared
        ASSERT_EQ(b.attributesOf(slot).kvProizv, 1);
        EXPECT_EQ(r.rows[0].kod, 151);
        EXPECT_EQ(r.rows[0].sum, 21'100'00);
        for (int i = 1; i < EmployeeRecord::RowCount; ++i) EXPECT_TRUE(r.rows[std::size_t(i)].isEmpty()) << i;
    }
    CloseBase(b);
}

// Rows that wait for April come in merged only where they are one of a kind:
// of one code, origin, month, claim and cost codes, and their time together
// within what a row holds.
// Employee 6: what a writ owed (911 of 2,000.00, origin WritArrears, which
// the writ asks with its sum) and 500.00 typed under 911 for April (no
// origin, a deduction of its own): two rows, each of its origin; merged, the
// writ would ask the 500.00 too, or the 2,000.00 would be deducted by itself.
// Two debts of April of one origin but of two claims (810 of 300.00, 907 of
// 400.00) stay two, each keeping its claim; two of one claim (907, 400.00 +
// 100.00) come in as one of 500.00, still of 907.
// Employee 8: two rows of code 53 for April of 300 h and 250 h: 550 h
// together pass the 511 h a row's hours word holds (nine bits), so they come
// in as two rows of 300 h and 250 h; two of 200 h and 100 h come in as one of
// 300 h, their amounts 1,000.00 + 500.00 = 1,500.00.
TEST_F(MonthChangeTest, RowsComeInMergedOnlyWhereTheyAreOneOfAKind)
{
    const auto hours = [](AccrualRow r, int h) {
        r.hr = u16(h);
        return r;
    };
    {
        EmployeeRecord& r = rec(6);
        r.rows = {};
        r.rows[60] = Tagged(RowOfMonth(911, 2'000'00, 4), RowOrigin::WritArrears, 0);
        r.rows[61] = RowOfMonth(911, 500'00, 4);
        r.rows[62] = DebtOf(810, 300'00, 4, RowOrigin::EnteredDebt);
        r.rows[63] = DebtOf(907, 400'00, 4, RowOrigin::EnteredDebt);
        r.rows[64] = DebtOf(907, 100'00, 4, RowOrigin::EnteredDebt);
        r.ssud.loans = {};
        r.postDopl = {};
        attr(6).kvProizv = 0;
    }
    {
        EmployeeRecord& r = rec(8);
        r.rows = {};
        r.rows[60] = hours(RowOfMonth(53, 3'000'00, 4), 300);
        r.rows[61] = hours(RowOfMonth(53, 2'500'00, 4), 250);
        r.rows[62] = hours(RowOfMonth(54, 1'000'00, 4), 200);
        r.rows[63] = hours(RowOfMonth(54, 500'00, 4), 100);
        r.ssud.loans = {};
        r.postDopl = {};
        attr(8).kvProizv = 0;
    }
    PayrollDoc after;
    ASSERT_NO_FATAL_FAILURE(ChangeToApril(after));
    CInfoBase& b = after.infoBase;
    const EmployeeRecord r6 = LoadRecord(b, 6);
    ASSERT_EQ(b.attributesOf(6).kvProizv, 4);
    EXPECT_EQ(r6.rows[0], Tagged(RowOfMonth(911, 2'000'00, 4), RowOrigin::WritArrears, 0));
    EXPECT_EQ(r6.rows[1], RowOfMonth(911, 500'00, 4));
    EXPECT_EQ(r6.rows[2], DebtOf(810, 300'00, 4, RowOrigin::EnteredDebt));
    EXPECT_EQ(r6.rows[3], DebtOf(907, 500'00, 4, RowOrigin::EnteredDebt));
    EXPECT_EQ(CarriedClaimCode(r6.rows[3]), 907);
    const EmployeeRecord r8 = LoadRecord(b, 8);
    ASSERT_EQ(b.attributesOf(8).kvProizv, 3);
    EXPECT_EQ(r8.rows[0], hours(RowOfMonth(53, 3'000'00, 4), 300));
    EXPECT_EQ(r8.rows[1], hours(RowOfMonth(53, 2'500'00, 4), 250));
    EXPECT_EQ(r8.rows[2], hours(RowOfMonth(54, 1'500'00, 4), 300));
    CloseBase(b);
}

// Rows entered for later months all wait, however many: in March, rows for
// May (two months on), June and July (three and four) and a second one for
// May of another code; April's comes in as an input row. The four wait in
// the rows of later months in their order, from the first; two of one code,
// origin and month for June (400.00 and 250.00) wait as one of 650.00.
// Employee 7's row of March that only informs, what a percent writ could not
// take (5,763.75 of 912, recorded by the run), goes with March: it is neither
// brought in nor kept waiting (it would come in as a deduction a year on),
// and his row for May waits in the first place.
// Employee 8 fills the six rows of later months: two for April (300.00 of
// 300 and 600.00 of 305), two for May and two for June, of four codes. The
// two for April come in as his input rows in their order; the four of the
// two later months wait in theirs, in the first four rows of later months.
TEST_F(MonthChangeTest, RowsOfLaterMonthsAllWaitForTheirMonths)
{
    {
        EmployeeRecord& r7 = rec(7);
        r7.rows = {};
        r7.rows[60] = Tagged(RowOfMonth(912, 5'763'75, 3), RowOrigin::WritShortfall, 0);
        r7.rows[61] = RowOfMonth(301, 700'00, 5);
        attr(7).kvProizv = 0;
    }
    {
        EmployeeRecord& r8 = rec(8);
        r8.rows = {};
        r8.rows[60] = RowOfMonth(301, 100'00, 5);
        r8.rows[61] = RowOfMonth(302, 200'00, 6);
        r8.rows[62] = RowOfMonth(300, 300'00, 4);
        r8.rows[63] = RowOfMonth(303, 400'00, 5);
        r8.rows[64] = RowOfMonth(304, 500'00, 6);
        r8.rows[65] = RowOfMonth(305, 600'00, 4);
        attr(8).kvProizv = 0;
    }
    EmployeeRecord& r = rec(6);
    r.rows = {};
    r.rows[60] = RowOfMonth(301, 700'00, 5);
    r.rows[61] = RowOfMonth(302, 400'00, 6);
    r.rows[62] = RowOfMonth(300, 500'00, 4);
    r.rows[63] = RowOfMonth(303, 900'00, 7);
    r.rows[64] = RowOfMonth(302, 250'00, 6);
    r.rows[65] = RowOfMonth(915, 1'000'00, 5);
    attr(6).kvProizv = 0;
    SaveAll();
    MoveEmployeesToNextMonth(kApril, {}, doc);
    CloseBase(base());

    PayrollDoc after;
    Reload(after);
    CInfoBase& b = after.infoBase;
    ASSERT_EQ(b.config.tekMes, kApril);
    const EmployeeRecord r6 = LoadRecord(b, 6);
    ASSERT_EQ(b.attributesOf(6).kvProizv, 1);
    EXPECT_EQ(r6.rows[0], RowOfMonth(300, 500'00, 4));
    EXPECT_EQ(r6.rows[60], RowOfMonth(301, 700'00, 5));
    EXPECT_EQ(r6.rows[61], RowOfMonth(302, 650'00, 6));
    EXPECT_EQ(r6.rows[62], RowOfMonth(303, 900'00, 7));
    EXPECT_EQ(r6.rows[63], RowOfMonth(915, 1'000'00, 5));
    EXPECT_TRUE(r6.rows[64].isEmpty());
    EXPECT_TRUE(r6.rows[65].isEmpty());
    const EmployeeRecord r7 = LoadRecord(b, 7);
    EXPECT_EQ(b.attributesOf(7).kvProizv, 0);
    EXPECT_EQ(r7.rows[60], RowOfMonth(301, 700'00, 5));
    for (int i = 61; i < EmployeeRecord::RowCount; ++i) EXPECT_TRUE(r7.rows[std::size_t(i)].isEmpty()) << i;
    const EmployeeRecord r8 = LoadRecord(b, 8);
    ASSERT_EQ(b.attributesOf(8).kvProizv, 2);
    EXPECT_EQ(r8.rows[0], RowOfMonth(300, 300'00, 4));
    EXPECT_EQ(r8.rows[1], RowOfMonth(305, 600'00, 4));
    EXPECT_EQ(r8.rows[60], RowOfMonth(301, 100'00, 5));
    EXPECT_EQ(r8.rows[61], RowOfMonth(302, 200'00, 6));
    EXPECT_EQ(r8.rows[62], RowOfMonth(303, 400'00, 5));
    EXPECT_EQ(r8.rows[63], RowOfMonth(304, 500'00, 6));
    EXPECT_TRUE(r8.rows[64].isEmpty());
    EXPECT_TRUE(r8.rows[65].isEmpty());
    CloseBase(b);
}

// A base without employees moves to the next month all the same.
TEST_F(MonthChangeTest, AnEmptyBaseMovesToTheNextMonth)
{
    base().list.clear();
    SaveAll();
    MessageRecorder boxes;
    int asked = 0;
    SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        boxes.boxes.push_back({r.text, r.buttons | r.icon, r.secondIsDefault});
        return r.buttons == MB_OK ? IDOK : ++asked == 1 ? IDYES : IDNO; // no copy
    });
    EXPECT_EQ(ChangeReportingMonth(doc, nullptr), 0);
    EXPECT_EQ(boxes.boxes.back().text, QStringLiteral("Ошибочных  ситуаций:  0"));
    EXPECT_EQ(base().config.tekMes, kApril);
    PayrollDoc after;
    Reload(after);
    EXPECT_EQ(after.infoBase.config.tekMes, kApril);
    CloseBase(after.infoBase);
}

namespace {

// A second connection of the test to the base file, as another program's.
class OtherConnection {
public:
    explicit OtherConnection(const QString& file) : name(QStringLiteral("other-%1").arg(++serial))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
    }
    ~OtherConnection()
    {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    bool exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(name, false));
        const bool ok = q.exec(sql);
        if (!ok)
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return ok;
    }
    QStringList tables()
    {
        QStringList names;
        QSqlQuery q(QSqlDatabase::database(name, false));
        q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        while (q.next()) names << q.value(0).toString();
        return names;
    }
    // Every write into the table fails from now on, as a full disk would make it.
    void breakTable(const QString& table)
    {
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            exec(QStringLiteral(
                     "CREATE TRIGGER broken_%1_%2 BEFORE %2 ON \"%1\" BEGIN SELECT RAISE(ABORT, 'injected'); END")
                     .arg(table, QLatin1String(op)));
    }
    void mendTable(const QString& table)
    {
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            exec(QStringLiteral("DROP TRIGGER IF EXISTS broken_%1_%2").arg(table, QLatin1String(op)));
    }

private:
    static inline int serial = 0;
    QString name;
};

} // namespace

// Every table the change writes is written in its one transaction: a write
// that fails in any of them leaves the base and the memory in the old month.
TEST_F(MonthChangeTest, AFailedWriteOfAnyTableLeavesBaseAndMemoryInTheOldMonth)
{
    SaveAll();
    const QString file = BaseFile(base());
    const QString pristine = dir.path() + QStringLiteral("/pristine.sqlite");
    db::BackupFileTo(file, pristine);
    const auto attributes = EveryAttributes(base());
    const auto tabel = EveryTabel(base());
    const auto schedules = EverySchedule(base());
    QStringList failing, untouched;
    for (const QString& table : OtherConnection(file).tables()) {
        SCOPED_TRACE(table.toStdString());
        {
            OtherConnection breaker(file);
            breaker.breakTable(table);
            try {
                MoveEmployeesToNextMonth(kApril, {}, doc);
                untouched << table;
            } catch (const db::DbError&) {
                failing << table;
            }
            breaker.mendTable(table);
        }
        if (untouched.contains(table)) {
            // Back to March from the copy for the next table.
            CloseBase(base());
            QFile::remove(file + QStringLiteral("-wal"));
            QFile::remove(file + QStringLiteral("-shm"));
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::copy(pristine, file));
            OpenBase(base());
            LoadAll(base());
            continue;
        }
        EXPECT_EQ(base().config.tekMes, kMarch);
        EXPECT_EQ(EveryAttributes(base()), attributes);
        EXPECT_EQ(EveryTabel(base()), tabel);
        EXPECT_EQ(EverySchedule(base()), schedules);
        PayrollDoc after;
        Reload(after);
        EXPECT_EQ(after.infoBase.config.tekMes, kMarch);
        EXPECT_EQ(EveryAttributes(after.infoBase), attributes);
        CloseBase(after.infoBase);
    }
    // The tables of the employees and of the month are among them.
    for (const char* table :
         {"config", "konst", "proizv", "waria", "comp", "tabel", "graph", "AvZar1", "entree", "ceh"})
        EXPECT_TRUE(failing.contains(QLatin1String(table)))
            << table << " untouched: " << untouched.join(QLatin1Char(' ')).toStdString();
}

// The base's write lock held by another program during the change: the
// screen stays responsive, the change fails saying in the program's own
// words that the base is busy (as every screen says it, without the error
// box's code and source) and nothing has moved.
TEST_F(MonthChangeTest, ABaseLockedByAnotherProgramLeavesTheOldMonthAndAResponsiveScreen)
{
    SaveAll();
    OtherConnection other(BaseFile(base()));
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    MessageRecorder boxes;
    int asked = 0;
    SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        boxes.boxes.push_back({r.text, r.buttons | r.icon, r.secondIsDefault});
        return r.buttons == MB_OK ? IDOK : ++asked == 1 ? IDYES : IDNO; // no copy
    });
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ChangeReportingMonth(doc, nullptr), -1);
    // The event loop turned throughout the wait for the lock.
    EXPECT_GE(ticks, int(clock.elapsed() / 50) / 2);
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().text, QStringLiteral("ОБНАРУЖЕНА ОШИБКА:\n%1\nБаза данных отказала в записи: %2")
                                           .arg(QString::fromUtf8(kMonthChangeFailedText),
                                                QString::fromUtf8(db::kBusyText)));
    EXPECT_EQ(base().config.tekMes, kMarch);
    other.exec(QStringLiteral("ROLLBACK"));
    PayrollDoc after;
    Reload(after);
    EXPECT_EQ(after.infoBase.config.tekMes, kMarch);
    CloseBase(after.infoBase);
}

WariaEntry archiveEntry(int code, double sum)
{
    WariaEntry e;
    e.kod = std::uint16_t(code);
    e.sum = sum;
    return e;
}

TEST(MonthChangeRules, LoansArchiveYearsSickLeaveCodesAndTables)
{
    PayrollDoc doc;
    // Two parts: 2 months of 300 and 4 of 500, three months due: 300 + 300 + 500.
    auto& loan = doc.infoBase.current.ssud.loans[1];
    loan.kod = 851;
    loan.kvMes = 3;
    loan.sumDolg = 5'000;
    loan.mes = {2, 4, 0};
    loan.sum = {300, 500, 0};
    EXPECT_EQ(monthchange::RepayLoan(doc, 1), 1'100);
    EXPECT_EQ(loan.sumDolg, 3'900);
    EXPECT_EQ(loan.mes[0], 0);
    EXPECT_EQ(loan.sum[0], 0);
    EXPECT_EQ(loan.mes[1], 3);
    // The month's rows took 700 of the 800 due (the amount to pay had no
    // more room): the debt goes down by 700 and the parts keep their months.
    EXPECT_EQ(monthchange::RepayLoan(doc, 1, 700), 700);
    EXPECT_EQ(loan.sumDolg, 3'200);
    EXPECT_EQ(loan.mes[1], 3);
    EXPECT_EQ(loan.sum[1], 500);
    // Nothing taken: nothing repaid; the whole instalment taken: as due.
    EXPECT_EQ(monthchange::RepayLoan(doc, 1, 0), 0);
    EXPECT_EQ(loan.sumDolg, 3'200);
    EXPECT_EQ(monthchange::RepayLoan(doc, 1, 1'500), 1'500);
    EXPECT_EQ(loan.sumDolg, 1'700);
    EXPECT_EQ(loan.mes[1], 0);
    // The last repayment is cut to the debt and clears the loan.
    loan.mes[1] = 3;
    loan.sum[1] = 500;
    loan.sumDolg = 800;
    EXPECT_EQ(monthchange::RepayLoan(doc, 1), 800);
    EXPECT_EQ(loan.kod, 0);

    const int nov = 2026 * 16 + 11;
    EXPECT_EQ(monthchange::ArchiveYear(1, 11, nov), 2026);
    EXPECT_EQ(monthchange::ArchiveYear(1, 2, nov), 2027); // one of the next five months
    EXPECT_EQ(monthchange::ArchiveYear(1, 6, nov), 2026); // earlier in the year
    EXPECT_EQ(monthchange::ArchiveYear(1, 12, kMarch), 2025);
    EXPECT_EQ(monthchange::ArchiveYear(157, 12, kMarch), 2026);
    EXPECT_EQ(monthchange::ArchiveYear(157, 1, kMarch), 2027);

    EXPECT_EQ(monthchange::SickLeaveArchiveCode(0, 0), 156);
    EXPECT_EQ(monthchange::SickLeaveArchiveCode(3, -1), 155);
    EXPECT_EQ(monthchange::SickLeaveArchiveCode(1, 1), 197);
    EXPECT_EQ(monthchange::SickLeaveArchiveCode(10, -1), 695);
    EXPECT_EQ(monthchange::SickLeaveArchiveCode(2, 1), 159);
    EXPECT_EQ(monthchange::SickLeaveArchiveCode(2, -1), 158);
    EXPECT_EQ(monthchange::SickLeaveArchiveCode(7, 1), 170);
    EXPECT_EQ(monthchange::SickLeaveArchiveCode(11, 0), 156);

    // December to January: last year's table takes this year's.
    auto& c = doc.infoBase.config;
    for (int i = 0; i < 12; ++i) c.mrot[std::size_t(i)] = 100 + i;
    monthchange::ShiftMonthlyTables(doc, 2027 * 16 + 1);
    EXPECT_EQ(c.mrotPrev[11], 111);
    EXPECT_EQ(c.mrot[0], 111);
    EXPECT_EQ(c.mrot[1], 0);
    // April: the empty slots before it take the slot before them; a month
    // ahead keeps its minimum wage, an empty one takes the last before it
    // when the base reaches it.
    c.mrot[1] = 0;
    c.mrot[2] = 130;
    c.mrot[5] = 7;
    monthchange::ShiftMonthlyTables(doc, 2027 * 16 + 4);
    EXPECT_EQ(c.mrot[1], 111);
    EXPECT_EQ(c.mrot[2], 130);
    EXPECT_EQ(c.mrot[3], 130);
    EXPECT_EQ(c.mrot[4], 0);
    EXPECT_EQ(c.mrot[5], 7);
    monthchange::ShiftMonthlyTables(doc, 2027 * 16 + 7);
    EXPECT_EQ(c.mrot[4], 130);
    EXPECT_EQ(c.mrot[5], 7);
    EXPECT_EQ(c.mrot[6], 7);
    EXPECT_EQ(c.mrot[7], 0);

    // The archive holds 1,200 entries: the 1,200th joins, the 1,201st drops the oldest.
    EmployeeRecord rec;
    for (int i = 0; i < 1'199; ++i) monthchange::AppendArchiveEntry(rec, archiveEntry(1, 100 + i));
    monthchange::AppendArchiveEntry(rec, archiveEntry(2, 5));
    EXPECT_EQ(rec.warKv, 1'200);
    EXPECT_EQ(rec.waria[0].sum, 100);
    EXPECT_EQ(rec.waria[1'199].kod, 2);
    monthchange::AppendArchiveEntry(rec, archiveEntry(3, 7));
    EXPECT_EQ(rec.warKv, 1'200);
    EXPECT_EQ(rec.waria[0].sum, 101);
    EXPECT_EQ(rec.waria[1'198].kod, 2);
    EXPECT_EQ(rec.waria[1'199].kod, 3);
    EXPECT_EQ(rec.waria[1'199].sum, 7);

    // More than 21 months: every schedule row is empty.
    doc.infoBase.scheduleAt(4).months[15].rDn = 20;
    monthchange::ShiftSchedules(doc, 22);
    for (const ScheduleMonth& m : doc.infoBase.scheduleAt(4).months) EXPECT_EQ(m, ScheduleMonth{});
}

} // namespace

// The base refuses one employee's rows in the new month (a trigger on his
// master row): the change is not made, the base and the program stay in the
// old month, and the box names the month, the employee refused (Таб.N and
// name) and the base's own line, in a few lines without the statement and
// without asking to try again.
TEST_F(MonthChangeTest, ARefusalOfOneEmployeesRowsNamesHimAndLeavesTheOldMonth)
{
    SaveAll();
    const auto attributes = EveryAttributes(base());
    const auto tabel = EveryTabel(base());
    const EmployeeListEntry victim = base().list[4];
    const QString words = QStringLiteral("Работник переводится приказом отдела кадров");
    MessageRecorder boxes;
    int asked = 0;
    SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        boxes.boxes.push_back({r.text, r.buttons | r.icon, r.secondIsDefault});
        return r.buttons == MB_OK ? IDOK : ++asked == 1 ? IDYES : IDNO; // no copy
    });
    {
        const testsupport::RefusingTrigger refusal(Db(base()), QStringLiteral("konst"), words,
                                                   QStringLiteral("NEW.rec = %1").arg(victim.slot));
        EXPECT_EQ(ChangeReportingMonth(doc, nullptr), -1);
    }
    ASSERT_FALSE(boxes.boxes.empty());
    const QString said = boxes.boxes.back().text;
    EXPECT_EQ(said, QStringLiteral("ОБНАРУЖЕНА ОШИБКА:\nПереход на апрель 2026 года не записан в базу данных; отчетный "
                                   "месяц не изменен.\nРаботник Таб.N %1 %2 не переведен в новый месяц.\nБаза "
                                   "данных отказала в записи: %3")
                        .arg(victim.tabN())
                        .arg(base().shortNameOf(victim.slot).trimmed(), words));
    // A short name ends with its initials' period: no second one follows it.
    EXPECT_FALSE(said.contains(QStringLiteral(".."))) << said.toStdString();
    EXPECT_TRUE(testsupport::SaysNoStatement(said)) << said.toStdString();
    EXPECT_EQ(base().config.tekMes, kMarch);
    EXPECT_EQ(EveryAttributes(base()), attributes);
    PayrollDoc after;
    Reload(after);
    EXPECT_EQ(after.infoBase.config.tekMes, kMarch);
    EXPECT_EQ(EveryAttributes(after.infoBase), attributes);
    EXPECT_EQ(EveryTabel(after.infoBase), tabel);
    CloseBase(after.infoBase);

    // Without the trigger the same change goes through.
    asked = 0;
    EXPECT_GE(ChangeReportingMonth(doc, nullptr), 0);
    EXPECT_EQ(base().config.tekMes, kApril);
}
