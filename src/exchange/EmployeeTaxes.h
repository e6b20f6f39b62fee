#pragma once
// Which of the books' contributions are one employee's own: the
// contribution tables of his age group, and the contribution kinds that are
// parts of another kind's total (posted within that total, never again
// beside it).
#include "payroll/PayrollDocument.h"

namespace kalvor::exchange {

// Whether contribution kind `index` (from 0) of the "sbor" list is a part of
// another kind's total: a kind computed by table (no code of its own) whose
// credit account and sub-account (the parentheses of its name) are those of a
// kind with rows of its own, as the insurance and funded parts are of the
// pension contribution.
bool IsPartOfContributionTotal(int index, const PayrollDoc& doc);

// The tax table by which contribution kind `index` charges the employee in
// the year: the kind's own table; for the pension contribution and the
// accident insurance (IsByAgeGroupCode) and for the parts of their totals the
// table of his age group (ContributionAgeGroup tables after the kind's). 0
// when the kind has no table; the negative code of ContributionAgeGroup when
// his group cannot be told.
int EmployeeContributionTable(int index, const infobase::EmployeeHead& head, int year, const PayrollDoc& doc);

} // namespace kalvor::exchange
