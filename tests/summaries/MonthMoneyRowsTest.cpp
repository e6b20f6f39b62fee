// Which of a month's rows are its money: a month the run computed with rows
// that keep their origin, one computed before rows kept it (the run's rows
// after the entered ones, none of them marked), and one not computed yet;
// with the rests of the month before brought in, and a row that only informs.
#include "summaries/MonthMoneyRows.h"

#include "payroll/Settlement.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace kalvor;
using namespace kalvor::summaries;
using namespace kalvor::infobase;

namespace {

struct PlacedRow {
    int place;
    int code;
    double kopecks;
    RowOrigin origin = RowOrigin::None;
};

struct MoneyCase {
    const char* name;
    int enteredCount; // the slot's kvProizv
    std::vector<PlacedRow> rows;
    std::vector<std::pair<int, double>> money; // code, kopecks
};

EmployeeRecord RecordOf(const MoneyCase& c)
{
    EmployeeRecord record;
    for (const PlacedRow& placed : c.rows) {
        AccrualRow& row = record.rows[std::size_t(placed.place)];
        row.kod = u16(placed.code);
        row.sum = placed.kopecks;
        row.mes = 4;
        row.hrRest = u16(OriginTag(placed.origin));
    }
    return record;
}

// April 2011 of one employee: piece work of 20,000.10 and a writ's 1,200.00
// entered for the month; the run adds the salary of 30,000.00 and the tax,
// 13 % of 50,000.10 = 6,500.01, withheld in whole roubles: 6,500.00. The run
// holds both entered rows again among its own; a row of May (place 60) is no
// month's money. A fixed writ of 1,200.00 a month asks March's 1,200.00 with
// its own: 2,400.00.
TEST(MonthMoneyRows, EachAmountOnceWhateverTheMonthsState)
{
    const std::vector<MoneyCase> cases = {
        {"computed before rows kept their origin: the rows after the entered ones",
         2,
         {{0, 4, 2'000'010},
          {1, 905, 120'000},
          {2, 1, 3'000'000},
          {3, 4, 2'000'010},
          {4, 905, 120'000},
          {5, 902, 650'000},
          {60, 915, 783'300}},
         {{1, 3'000'000}, {4, 2'000'010}, {905, 120'000}, {902, 650'000}}},
        {"computed before rows kept their origin, nothing entered: every row",
         0,
         {{0, 1, 3'000'000}, {1, 902, 390'000}},
         {{1, 3'000'000}, {902, 390'000}}},
        {"not computed, rows of no origin: the rows as entered",
         2,
         {{0, 4, 2'000'010}, {1, 905, 120'000}, {60, 915, 783'300}},
         {{4, 2'000'010}, {905, 120'000}}},
        {"computed with origins: the run's rows, the entered ones left out",
         2,
         {{0, 4, 2'000'010},
          {1, 905, 120'000},
          {2, 1, 3'000'000, RowOrigin::Computed},
          {3, 4, 2'000'010, RowOrigin::Entered},
          {4, 905, 120'000, RowOrigin::Entered},
          {5, 902, 650'000, RowOrigin::Tax}},
         {{1, 3'000'000}, {4, 2'000'010}, {905, 120'000}, {902, 650'000}}},
        // March left 3,900.00 of an entered deduction unpaid (915) and 1,200.00
        // a fixed writ could not take (905): the month change brought both in
        // among April's entered rows. A percent writ's 5,763.75 April could not
        // take informs among the rows of later months.
        {"not computed, rests brought in: the entered deduction's rest is money, the writ's arrears not",
         3,
         {{0, 4, 2'000'010},
          {1, 915, 390'000, RowOrigin::EnteredDebt},
          {2, 905, 120'000, RowOrigin::WritArrears},
          {60, 912, 576'375, RowOrigin::WritShortfall}},
         {{4, 2'000'010}, {915, 390'000}}},
        {"computed with origins, rests brought in: the run takes the rest again, the writ asks its arrears",
         3,
         {{0, 4, 2'000'010},
          {1, 915, 390'000, RowOrigin::EnteredDebt},
          {2, 905, 120'000, RowOrigin::WritArrears},
          {3, 1, 3'000'000, RowOrigin::Computed},
          {4, 4, 2'000'010, RowOrigin::Entered},
          {5, 915, 390'000, RowOrigin::Entered},
          {6, 905, 240'000, RowOrigin::Writ},
          {7, 902, 650'000, RowOrigin::Tax},
          {60, 912, 576'375, RowOrigin::WritShortfall}},
         {{1, 3'000'000}, {4, 2'000'010}, {915, 390'000}, {905, 240'000}, {902, 650'000}}},
        // April's run was undone (its rows taken away, the month to be
        // computed again) but the standing deductions' debt of 7,833.00 it
        // recorded for May still waits among the rows of later months: it is
        // May's, none of April's money.
        {"not computed, a standing debt recorded for the next month waits: none of the month's money",
         2,
         {{0, 4, 2'000'010}, {1, 905, 120'000}, {60, 915, 783'300, RowOrigin::StandingDebt}},
         {{4, 2'000'010}, {905, 120'000}}},
        // March's standing deductions left 7,833.00 unpaid (915) and the month
        // change brought it in among April's entered rows: before April is
        // computed it is the month's deduction as entered, once the run
        // computed it the run's own row holds it again.
        {"not computed, a standing debt brought in: the month's deduction as entered",
         2,
         {{0, 4, 2'000'010}, {1, 915, 783'300, RowOrigin::StandingDebt}},
         {{4, 2'000'010}, {915, 783'300}}},
        {"computed, a standing debt brought in: the run's row, the entered one left out",
         2,
         {{0, 4, 2'000'010},
          {1, 915, 783'300, RowOrigin::StandingDebt},
          {2, 4, 2'000'010, RowOrigin::Entered},
          {3, 915, 783'300, RowOrigin::Entered}},
         {{4, 2'000'010}, {915, 783'300}}},
    };
    for (const MoneyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, double>> money;
        for (const AccrualRow& row : MonthMoneyRows(RecordOf(c), c.enteredCount))
            if (!row.isEmpty())
                money.emplace_back(row.kod, row.sum);
        EXPECT_EQ(money, c.money);
    }
}

} // namespace
