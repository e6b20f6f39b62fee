#include "summaries/MonthMoneyRows.h"

#include "payroll/Settlement.h"

#include <algorithm>
#include <array>
#include <span>

namespace kalvor::summaries {

using infobase::AccrualRow;

namespace {

// One origin's case: whether the month's run stores rows of it among its
// computed rows, and whether such a row is the month's money in a month the
// run computed and in one it has not.
struct OriginCase {
    RowOrigin origin;
    bool ofTheRun;
    bool moneyComputed;
    bool moneyEntered;
};

constexpr std::array<OriginCase, 14> kOriginCases{{
    // Entered for the month: the run holds it again as Entered.
    {RowOrigin::None, false, false, true},
    {RowOrigin::Computed, true, true, true},
    {RowOrigin::Entered, true, true, true},
    {RowOrigin::Permanent, true, true, true},
    {RowOrigin::Loan, true, true, true},
    {RowOrigin::Transfer, true, true, true},
    {RowOrigin::Writ, true, true, true},
    {RowOrigin::Tax, true, true, true},
    {RowOrigin::Advance, true, true, true},
    // The debt a run left for this month, brought in among the entered rows:
    // the run holds it again as Entered.
    {RowOrigin::StandingDebt, false, false, true},
    // What a writ owed from before, brought in among the entered rows: the
    // writ asks it again with its own sum; never deducted by this row.
    {RowOrigin::WritArrears, false, false, false},
    // An entered deduction's rest a run left for this month, brought in among
    // the entered rows: the run holds it again as Entered.
    {RowOrigin::EnteredDebt, false, false, true},
    // What a percent writ could not take: a row that only informs, never money.
    {RowOrigin::WritShortfall, false, false, false},
    // The month's own debt a run left for this month, brought in among the
    // entered rows: the run holds it again as Entered.
    {RowOrigin::MonthDebt, false, false, true},
}};

// Every origin has its case, in the order of the origins.
constexpr bool OneCaseForEachOrigin()
{
    for (std::size_t i = 0; i < kOriginCases.size(); ++i)
        if (kOriginCases[i].origin != RowOrigin(i))
            return false;
    return kOriginCases.back().origin == RowOrigin::MonthDebt;
}
static_assert(OneCaseForEachOrigin());

const OriginCase& CaseOf(const AccrualRow& row) { return kOriginCases[std::size_t(OriginOf(row.hrRest))]; }

bool HoldsRunRows(std::span<const AccrualRow> rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const AccrualRow& row) { return CaseOf(row).ofTheRun; });
}

// The rows the run left after the entered ones, when it ran before rows kept
// their origin: such a run stored its rows right after the first
// `enteredCount` rows, so a row there marks the month computed; none there
// (the month not computed) gives none.
std::span<const AccrualRow> RowsOfAnOldRun(std::span<const AccrualRow> rows, int enteredCount)
{
    const auto after = rows.subspan(std::size_t(std::clamp<int>(enteredCount, 0, int(rows.size()))));
    const bool computed = std::any_of(after.begin(), after.end(), [](const AccrualRow& row) { return !row.isEmpty(); });
    return computed ? after : std::span<const AccrualRow>{};
}

std::vector<AccrualRow> RowsOfTheirCase(std::span<const AccrualRow> rows, bool computed)
{
    std::vector<AccrualRow> money;
    for (const AccrualRow& row : rows) {
        const OriginCase& c = CaseOf(row);
        if (computed ? c.moneyComputed : c.moneyEntered)
            money.push_back(row);
    }
    return money;
}

} // namespace

std::vector<AccrualRow> MonthMoneyRows(const infobase::EmployeeRecord& record, int enteredCount)
{
    const auto rows = infobase::MonthRowsOf(record);
    if (HoldsRunRows(rows))
        return RowsOfTheirCase(rows, true);
    if (const auto oldRun = RowsOfAnOldRun(rows, enteredCount); !oldRun.empty())
        return {oldRun.begin(), oldRun.end()};
    return RowsOfTheirCase(rows, false);
}

} // namespace kalvor::summaries
