// The demo firm taken from April 2011 to January 2012 by the program's own
// calculation and month change, nothing new entered: every month computes
// for everyone without errors and every change succeeds. The changes into
// November, December and January make the five-day week's month from the
// weekly pattern by the Labour Code and say so; the change into January and
// January's calculation say that the tax tables hold nothing of 2012. 105
// Широков's property deduction (1,850,000.00 from May 2011) leaves 2011 with
// what the year used taken off, and January 2012 taxes him in full until a
// notice of 2012 is entered.
#include "DemoFirm.h"
#include "infobase/InfoBaseDb.h"
#include "payroll/Bases.h"
#include "payroll/CalcThread.h"
#include "payroll/IncomeTax.h"
#include "payroll/MonthChange.h"
#include "payroll/MonthMoney.h"
#include "payroll/PayKinds.h"
#include "payroll/Settlement.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <map>
#include <vector>

#ifdef KALVOR_DATA_DIR
#include "support/DemoDocument.h"

using namespace kalvor;
using namespace kalvor::infobase;

namespace {

constexpr int kShirokov = 105;
constexpr int kBystrova = 104; // a salary of 9,000.00 at half a rate ("Ставка" 0.50)

// One employee's income tax of the month as he is stored: what the month
// asked (the tax the law computes since January less what was withheld
// before the month, the tax rows the month computed left out), what the
// month's computed tax rows withheld, and what is still not withheld after
// them; and the month's final payment, the accruals less the advance, the
// payouts and what was withheld already (a tax or pension contribution
// entered, the pension contribution).
struct MonthTax {
    double asked = 0, withheld = 0, notWithheld = 0, finalPayment = 0;
};

// The tax still due on the rows, counted since January.
double TaxDue(PayrollDoc& doc, std::vector<AccrualRow> rows)
{
    const int count = int(rows.size());
    rows.resize(std::size_t(EmployeeRecord::RowCount));
    const std::uint32_t propertyLeft = doc.infoBase.current.head.imvichOst;
    const int added = CalcIncomeTax(0, rows.data(), count, doc, EmployeeRecord::RowCount);
    doc.infoBase.current.head.imvichOst = propertyLeft;
    EXPECT_GE(added, 0);
    double due = 0;
    for (int i = count; i < count + std::max(0, added); ++i) due += rows[std::size_t(i)].sum;
    return due;
}

MonthTax TaxOfRecord(PayrollDoc& doc, int slot)
{
    LoadEmployee(doc.infoBase, slot);
    const EmployeeRecord& rec = doc.infoBase.current;
    std::vector<AccrualRow> all, untaxed;
    MonthTax t;
    for (int i = doc.infoBase.attributesOf(slot).kvProizv; i < EmployeeRecord::MonthRowCount; ++i) {
        const AccrualRow& r = rec.rows[std::size_t(i)];
        if (r.kod == 0)
            continue;
        all.push_back(r);
        const bool computedTax = r.kod == kCodeIncomeTax && OriginOf(r.hrRest) == RowOrigin::Tax;
        if (computedTax)
            t.withheld += r.sum;
        else
            untaxed.push_back(r);
        if (IsAccruedCode(r.kod))
            t.finalPayment += r.sum;
        else if (!computedTax && (r.kod == kCodeAdvance || r.kod == kCodePayout || r.kod == kCodeIncomeTax ||
                                  r.kod == kCodePensionTaxed || r.kod == kCodePensionOther))
            t.finalPayment -= r.sum;
    }
    t.asked = TaxDue(doc, untaxed);
    t.notWithheld = TaxDue(doc, all);
    return t;
}

class DemoYear : public testsupport::DemoBaseTest {
protected:
    // The month of everyone computed and stored; the run's message.
    QString ComputeMonth()
    {
        const CalcInPlaceRun run = CalcWholeMonthInPlace(doc);
        EXPECT_EQ(run.outcome.result, platform::TASK_DONE) << base().config.tekMes;
        EXPECT_EQ(run.outcome.detail, 0) << base().config.tekMes << ": employee " << run.failedTabN << ", error "
                                         << run.failedCode;
        return run.outcome.message;
    }
    MonthTax TaxOf(int slot) { return TaxOfRecord(doc, slot); }
    // 104 Быстрова given a standing deduction of damage of 10,000.00 (907,
    // the employer's own in the demo's book), above her whole pay; her slot.
    int GiveBystrovaDamage()
    {
        const int slot = Slot(kBystrova);
        LoadEmployee(base(), slot);
        base().current.postDopl[1].kod = 907;
        base().current.postDopl[1].sum = 1'000'000;
        SaveEmployee(base(), slot);
        return slot;
    }
};

constexpr int kGolubev = 113; // 1,500.00 a month paid out by a statement of its own (904)

// What one employee's month owes and what its settlement took, read from his
// stored record before the month change: the month's entered deductions
// (what they asked, what their own rows took), what the standing deductions
// took and what the run recorded as their rest, and the postal fees' rest,
// for the next month, the month's net (accrued less deducted), what the
// claims' rows took in all, each loan's debt and what its own row took, and
// what the run recorded as owed on the writs for the next month. With them,
// what the claims under the law's limits took: the pay after tax (the pay of
// the kinds writs are taken from less the income tax), the alimony, the
// other writs, the employer's own deductions.
struct MonthOwed {
    double entered = 0, enteredTaken = 0;
    double standingTaken = 0, standingRest = 0;
    double net = 0, claimsTaken = 0;
    std::array<double, 4> debt{}, loanTaken{};
    double owedOnWrits = 0;
    double payAfterTax = 0, alimony = 0, writs = 0, employersOwn = 0;
};

// What is recorded of the origin among the rows from `first` to `end`.
double RecordedOf(const EmployeeRecord& rec, RowOrigin origin, int first, int end)
{
    double sum = 0;
    for (int i = first; i < end; ++i)
        if (OriginOf(rec.rows[std::size_t(i)].hrRest) == origin)
            sum += rec.rows[std::size_t(i)].sum;
    return sum;
}

// What is owed on the writs among the rows from `first` to `end`.
double OwedOnWrits(const EmployeeRecord& rec, int first, int end)
{
    return RecordedOf(rec, RowOrigin::WritArrears, first, end);
}

// The pay after tax the law's limits are shares of, of the month's stored
// rows: the pay of the kinds writs are taken from (base selector 6) less
// the income tax.
double PayAfterTaxOf(const EmployeeRecord& rec, const PayrollDoc& doc)
{
    int count = 0;
    double time = 0;
    const double pay =
        CalcBaseBySelector(kBaseRowsOnly, 0, 6, count, time, rec.rows.data(), EmployeeRecord::MonthRowCount, doc);
    EXPECT_GE(count, 0);
    double tax = 0;
    for (int i = 0; i < EmployeeRecord::MonthRowCount; ++i)
        if (rec.rows[std::size_t(i)].kod == kCodeIncomeTax)
            tax += rec.rows[std::size_t(i)].sum;
    return pay - tax;
}

MonthOwed OwedOf(const EmployeeRecord& rec, int inputs, const PayrollDoc& doc)
{
    MonthOwed o;
    std::map<int, double> took;
    for (int i = inputs; i < 60; ++i) {
        const AccrualRow& r = rec.rows[std::size_t(i)];
        const RowOrigin origin = OriginOf(r.hrRest);
        took[r.hrRest] += r.sum;
        const PayKind* kind = PayKindOf(doc, r.kod);
        const std::optional<Claim> claim = ClaimOf(origin, r.kod, kind && kind->udRabotod);
        if (claim || origin == RowOrigin::Writ)
            o.claimsTaken += r.sum;
        if (claim == Claim::EmployersDeduction)
            o.employersOwn += r.sum;
        if (origin == RowOrigin::Permanent && claim)
            o.standingTaken += r.sum;
        if (origin == RowOrigin::Writ && r.kod != kCodePostalFee)
            (r.kod == kCodeAlimony ? o.alimony : o.writs) += r.sum;
    }
    o.payAfterTax = PayAfterTaxOf(rec, doc);
    o.standingRest =
        RecordedOf(rec, RowOrigin::StandingDebt, EmployeeRecord::MonthRowCount, EmployeeRecord::RowCount);
    for (int i = 0; i < inputs; ++i) {
        const AccrualRow& r = rec.rows[std::size_t(i)];
        if (EnteredClaim(r.kod) != Claim::Deduction || r.sum <= 0 || OriginOf(r.hrRest) == RowOrigin::WritArrears)
            continue; // what a writ owed from before its writ asks
        o.entered += r.sum;
        o.enteredTaken += took[OriginTag(RowOrigin::Entered, i)];
    }
    for (int l = 0; l < 4; ++l) {
        o.debt[std::size_t(l)] = rec.ssud.loans[std::size_t(l)].sumDolg;
        o.loanTaken[std::size_t(l)] = took[OriginTag(RowOrigin::Loan, l)];
    }
    o.net = MonthMoneyOfRecord(rec, inputs).net();
    o.owedOnWrits = OwedOnWrits(rec, EmployeeRecord::MonthRowCount, EmployeeRecord::RowCount);
    return o;
}

// The employee's debt the change carried into the new month (915), and
// whether any of it is a cost group's.
double CarriedDebt(const EmployeeRecord& rec, int inputs, bool& ofGroup)
{
    double sum = 0;
    for (int i = 0; i < inputs; ++i) {
        const AccrualRow& r = rec.rows[std::size_t(i)];
        if (r.kod != kCodeDebtCarried)
            continue;
        sum += r.sum;
        ofGroup = ofGroup || r.spzCh != 0 || r.spzSc != 0 || r.spzAu != 0;
    }
    return sum;
}

QString PatternNote(const char* month)
{
    return QStringLiteral("Календарь на %1 составлен по недельному шаблону графиков: 1 (праздники, совпавшие с "
                          "выходными, перенесены на следующий рабочий день, предпраздничные дни сокращены на час). "
                          "Дни, перенесенные постановлением Правительства, внесите в справочник графиков.")
        .arg(QString::fromUtf8(month));
}

} // namespace

TEST_F(DemoYear, AprilToJanuaryComputesChangesAndSaysWhatItMadeByRule)
{
    for (int month = 4; month <= 12; ++month) {
        ASSERT_EQ(base().config.tekMes, MonthKey(2011, month).value());
        EXPECT_EQ(ComputeMonth(), QString()) << month; // the tables hold 2011
        const int next = month == 12 ? MonthKey(2012, 1).value() : MonthKey(2011, month + 1).value();
        ASSERT_EQ(MoveEmployeesToNextMonth(next, {}, doc), 1) << month; // no error situation
        if (month < 10) {
            EXPECT_EQ(doc.monthChangeNotes, QStringList()) << month; // the months the firm typed
        }
        if (month == 10) {
            EXPECT_EQ(doc.monthChangeNotes, QStringList{PatternNote("ноябрь 2011 года")});
            // 21 days, 3 November an hour shorter: 167 hours.
            const ScheduleMonth& november = base().scheduleAt(1).months[WorkSchedule::ReportingMonth];
            EXPECT_EQ(november.rDn, 21);
            EXPECT_EQ(november.rMin, 167 * 60);
        }
        if (month == 11) {
            EXPECT_EQ(doc.monthChangeNotes, QStringList{PatternNote("декабрь 2011 года")});
        }
    }
    EXPECT_EQ(doc.monthChangeNotes,
              (QStringList{PatternNote("январь 2012 года"),
                           QStringLiteral("Справочник налогов не содержит таблиц на 2012 год")}));
    // 1 and 7 January's days off moved to 6 and 9 January: 16 days, 128 hours,
    // on 105's new time sheet too.
    const ScheduleMonth& january = base().scheduleAt(1).months[WorkSchedule::ReportingMonth];
    EXPECT_EQ(january.rDn, 16);
    EXPECT_EQ(january.rMin, 128 * 60);
    EXPECT_EQ(base().tabelOf(Slot(kShirokov)).rabDn, 16);

    // 2011 withheld 11,908.00 from 105 by April (2,938 + 2,990 + 2,990 +
    // 2,990); from May the deduction took his base: 24,000.00 a month less
    // 1,000.00 for his child up to November (income within 280,000), the
    // full 24,000.00 in December: 7 x 23,000 + 24,000 = 185,000.00 used,
    // 1,665,000.00 left for the year to come.
    LoadEmployee(base(), Slot(kShirokov));
    double withheld = 0;
    for (int i = 0; i < base().current.warKv; ++i) {
        const WariaEntry& e = base().current.waria[std::size_t(i)];
        if (e.kod == 902 && e.god == 2011)
            withheld += e.sum;
    }
    EXPECT_EQ(withheld, 1'190'800);
    const EmployeeHead& head = base().current.head;
    EXPECT_EQ(head.imvichBeg & 0x1FFFFFFFu, 185'000'000u);
    EXPECT_EQ(head.imvichNY & 0x1FFFFFFFu, 166'500'000u);
    EXPECT_EQ(head.imvichOst & 0x1FFFFFFFu, 166'500'000u);

    // January 2012 without a notice of 2012: 13 % of 24,000.00, the standing
    // deductions having ended with 2011; the remainder kept whole.
    EXPECT_EQ(ComputeMonth(), QStringLiteral("Справочник налогов не содержит таблиц на 2012 год"));
    EXPECT_EQ(StoredRows(kShirokov, 902), 312'000);
    EXPECT_EQ(base().current.head.imvichOst & 0x1FFFFFFFu, 166'500'000u);

    // The notice of 2012 entered: the deduction takes January's 24,000.00.
    base().current.head.imvichSprNom = QStringLiteral("31");
    base().current.head.imvichSprDat = QStringLiteral("16.1.12");
    SaveEmployee(base(), Slot(kShirokov));
    ComputeMonth();
    EXPECT_EQ(StoredRows(kShirokov, 902), 0);
    EXPECT_EQ(base().current.head.imvichOst & 0x1FFFFFFFu, 164'100'000u);
}

// Every employee of every month from April 2011 to January 2012, through
// the program's calculation and month change: what he owed at the month's
// start is what the month took plus what it carried, to the kopeck. An
// entered deduction's rest, a standing one's and a postal fee's, and a net
// below zero come to the next month as his debt (915); a loan's debt falls
// by what its own row took; what a writ of a fixed sum could not take comes
// as owed on it, never as his debt. The claims never take the amount to pay
// below zero: a net below zero (an advance or a payout larger than the pay)
// is left by claims that took nothing. Each claim under the law's limits
// took at most its cap of the pay after tax P (Labour Code art. 138, 229-FZ
// art. 99): alimony 70 % of P; the other writs what the alimony leaves of
// half of P; the employer's own deductions (the demo's damage 907 and debt
// 915) a fifth of P and what the writs leave of half of P. 104 Быстрова
// is given a standing deduction of damage of 10,000.00, above her whole
// pay, for the year to try the fifth: each month it and the debts it
// leaves take 10,000.00 - rest, what they asked, to the kopeck.
TEST_F(DemoYear, EveryEmployeesMonthTakesAndCarriesWhatHeOwes)
{
    const int bystrova = GiveBystrovaDamage();
    for (int month = 4; month <= 12; ++month) {
        ComputeMonth();
        std::map<int, MonthOwed> owed;
        for (const EmployeeListEntry& e : base().list) {
            LoadEmployee(base(), e.slot);
            owed[e.slot] = OwedOf(base().current, base().attributesOf(e.slot).kvProizv, doc);
        }
        const int next = month == 12 ? MonthKey(2012, 1).value() : MonthKey(2011, month + 1).value();
        ASSERT_EQ(MoveEmployeesToNextMonth(next, {}, doc), 1) << month;
        for (const EmployeeListEntry& e : base().list) {
            SCOPED_TRACE(testing::Message() << "month " << month << " employee " << e.tabN());
            const MonthOwed& o = owed[e.slot];
            if (o.net < 0) {
                EXPECT_EQ(o.claimsTaken, 0);
            }
            LoadEmployee(base(), e.slot);
            bool ofGroup = false;
            const double carried = CarriedDebt(base().current, base().attributesOf(e.slot).kvProizv, ofGroup);
            const double owedOn = (o.entered - o.enteredTaken) + o.standingRest + std::max(0.0, -o.net);
            const double pay = std::max(0.0, o.payAfterTax);
            EXPECT_LE(o.alimony, pay * 70 / 100);
            EXPECT_LE(o.writs, std::max(0.0, pay / 2 - o.alimony));
            EXPECT_LE(o.employersOwn, std::min(pay / 5, std::max(0.0, pay / 2 - o.alimony - o.writs)));
            if (e.slot == bystrova) {
                EXPECT_GT(o.employersOwn, 0);
                EXPECT_DOUBLE_EQ(o.standingTaken + o.standingRest, 1'000'000);
            }
            if (ofGroup) {
                EXPECT_GE(carried, owedOn);
            } else {
                EXPECT_DOUBLE_EQ(carried, owedOn);
            }
            for (std::size_t l = 0; l < 4; ++l)
                EXPECT_DOUBLE_EQ(o.debt[l] - base().current.ssud.loans[l].sumDolg, o.loanTaken[l]) << "loan " << l;
            EXPECT_DOUBLE_EQ(OwedOnWrits(base().current, 0, base().attributesOf(e.slot).kvProizv), o.owedOnWrits);
        }
    }
}

// 104 Быстрова holds half a rate of a salary of 9,000.00: each month pays
// her 9,000.00 x 0.50 = 4,500.00 for a month worked whole. April's sheet,
// as the demo entered it, holds her 21 days and 84 hours (half of April's
// 168 planned hours): 9,000.00 x 84 / 168 = 4,500.00. The change into May
// makes May's sheet of her 20 days by the schedule (May 2011: 22 weekdays
// less the 2nd and the 9th) and no hours, a salaried card's sheet: 9,000.00
// x 0.50 x 20 / 20 = 4,500.00, not the whole salary; June the same (21 of 21
// days).
TEST_F(DemoYear, APartTimeSalaryPaysItsShareAfterTheMonthChange)
{
    const int slot = Slot(kBystrova);
    ComputeMonth();
    EXPECT_EQ(StoredRows(kBystrova, 4), 450'000);
    for (const auto& [month, days] : {std::pair{5, 20}, std::pair{6, 21}}) {
        SCOPED_TRACE(month);
        ASSERT_EQ(MoveEmployeesToNextMonth(MonthKey(2011, month).value(), {}, doc), 1);
        EXPECT_EQ(base().tabelOf(slot).rabDn, days);
        EXPECT_EQ(base().tabelOf(slot).rabHr, 0);
        ComputeMonth();
        EXPECT_EQ(StoredRows(kBystrova, 4), 450'000);
    }
}

// 104 Быстрова, given a standing deduction of damage of 10,000.00 (907,
// the employer's own in the demo's book, as is the debt carried, 915): her
// pay after tax is 9,000.00 x 0.50 = 4,500.00 less the tax 13 % x (4,500.00
// - 400.00 of her own allowance) = 533.00, 3,967.00, of which the damage
// takes a fifth, 793.40, every month (Labour Code art. 138), not the
// 2,167.00 her advance leaves. Carried as her debt: after April 10,000.00 -
// 793.40 = 9,206.60; after May, the debt brought in and the damage asking
// 19,206.60, 18,413.20; after June 27,619.80.
TEST_F(DemoYear, BystrovasDamageTakesAFifthOfHerPayAfterTaxAndCarriesTheRest)
{
    const int slot = GiveBystrovaDamage();
    bool ofGroup = false;
    for (const auto& [month, carried] : {std::pair{4, 920'660.0}, std::pair{5, 1'841'320.0}, {6, 2'761'980.0}}) {
        SCOPED_TRACE(month);
        ComputeMonth();
        LoadEmployee(base(), slot);
        const EmployeeRecord& rec = base().current;
        EXPECT_EQ(PayAfterTaxOf(rec, doc), 396'700);
        double taken = 0;
        for (int i = base().attributesOf(slot).kvProizv; i < EmployeeRecord::MonthRowCount; ++i)
            if (rec.rows[std::size_t(i)].kod == 907 || rec.rows[std::size_t(i)].kod == kCodeDebtCarried)
                taken += rec.rows[std::size_t(i)].sum;
        EXPECT_EQ(taken, 79'340);
        ASSERT_EQ(MoveEmployeesToNextMonth(MonthKey(2011, month + 1).value(), {}, doc), 1);
        LoadEmployee(base(), slot);
        EXPECT_EQ(CarriedDebt(base().current, base().attributesOf(slot).kvProizv, ofGroup), carried);
    }
    EXPECT_FALSE(ofGroup);
}

// 113 Голубев, a piece worker, has piece work entered up to April 2011
// only; from May he is paid 1,500.00 a month by a statement of its own (a
// payment with its payout, 904) and his advance. The tax on the payment,
// 13 % x 1,500.00 = 195.00, is computed every month, but no final payment is
// left to withhold it from (1,500.00 - 1,500.00 less the advance): nothing
// is withheld (the law lets no tax be withheld from money paid out before
// it, nor paid from the employer's own), and it is no debt of his. It stays
// tax not withheld, counted since January: 195.00 after May, 390.00 after
// June, ..., 1,560.00 after December. Each month's net is his advance below
// zero, and only that is carried as his debt.
TEST_F(DemoYear, ATaxNoPaymentCanBearStaysNotWithheldAndIsNoDebt)
{
    const int slot = Slot(kGolubev);
    LoadEmployee(base(), slot);
    for (int m = 1; m <= 3; ++m) {
        double tax = 0;
        for (int i = 0; i < base().current.warKv; ++i) {
            const WariaEntry& e = base().current.waria[std::size_t(i)];
            if (e.kod == 902 && e.god == 2011 && e.mes == m)
                tax += e.sum;
        }
        EXPECT_GT(tax, 0) << m;
    }
    ComputeMonth();
    EXPECT_GT(StoredRows(kGolubev, 902), 0);
    EXPECT_EQ(TaxOf(slot).notWithheld, 0);
    ASSERT_EQ(MoveEmployeesToNextMonth(MonthKey(2011, 5).value(), {}, doc), 1);
    bool ofGroup = false;
    LoadEmployee(base(), slot);
    double owed = CarriedDebt(base().current, base().attributesOf(slot).kvProizv, ofGroup);
    for (int month = 5; month <= 12; ++month) {
        const double advance = base().avOf(slot);
        ComputeMonth();
        EXPECT_EQ(StoredRows(kGolubev, 902), 0) << month;
        EXPECT_EQ(StoredRows(kGolubev, 904), 150'000) << month;
        EXPECT_EQ(MonthMoneyOfRecord(base().current, base().attributesOf(slot).kvProizv).net(), -advance) << month;
        const MonthTax tax = TaxOf(slot);
        EXPECT_EQ(tax.asked, 19'500.0 * (month - 4)) << month;
        EXPECT_EQ(tax.notWithheld, 19'500.0 * (month - 4)) << month;
        const int next = month == 12 ? MonthKey(2012, 1).value() : MonthKey(2011, month + 1).value();
        ASSERT_EQ(MoveEmployeesToNextMonth(next, {}, doc), 1) << month;
        owed += advance;
        LoadEmployee(base(), slot);
        EXPECT_EQ(CarriedDebt(base().current, base().attributesOf(slot).kvProizv, ofGroup), owed) << month;
    }
    EXPECT_FALSE(ofGroup);
    ComputeMonth();
    EXPECT_EQ(StoredRows(kGolubev, 902), 0);
}

// Every employee of every month from April to December 2011: the tax the
// month computes (the year's tax, counted since January, less what was
// withheld before the month) is the tax it withheld and the tax it left not
// withheld, to the kopeck; and the tax it withheld is at most half of its
// final payment (what the accruals leave once the advance, the payouts and
// what was withheld already are taken), none when nothing is left.
TEST_F(DemoYear, EveryMonthsTaxIsWithheldWithinHalfThePaymentOrLeftNotWithheld)
{
    for (int month = 4; month <= 12; ++month) {
        ComputeMonth();
        for (const EmployeeListEntry& e : base().list) {
            SCOPED_TRACE(testing::Message() << "month " << month << " employee " << e.tabN());
            const MonthTax tax = TaxOf(e.slot);
            EXPECT_DOUBLE_EQ(tax.asked, tax.withheld + tax.notWithheld);
            EXPECT_LE(tax.withheld, std::max(0.0, tax.finalPayment) / 2);
            EXPECT_GE(tax.notWithheld, 0);
        }
        const int next = month == 12 ? MonthKey(2012, 1).value() : MonthKey(2011, month + 1).value();
        ASSERT_EQ(MoveEmployeesToNextMonth(next, {}, doc), 1) << month;
    }
}

#endif
