#pragma once
// Which of an employee's month rows are the month's money. The record keeps
// the rows entered for the month first and the rows the month's run computed
// after them; the run takes every entered row again among its own (as
// RowOrigin::Entered), so reading both would count each entry twice. A row
// says where it comes from by its origin (OriginOf of its hrRest): one table
// decides, origin by origin, whether the row is money, for a month the run
// computed and for one it has not. A month computed before rows kept their
// origin is read by its layout: the run's rows follow the entered ones.
#include "infobase/EmployeeRecord.h"

#include <vector>

namespace kalvor::summaries {

// The month's rows of the record (none of the rows kept for later months)
// that are the month's money: once the run computed the month (a row holds
// one of the run's origins) the rows it stored, the entered ones left out;
// before that the rows as entered. A month whose rows hold no origin but
// which has rows after its first `enteredCount` (the slot's kvProizv, the
// rows entered for the month) was computed before rows kept their origin:
// those rows after the entered ones are its money. Rows of no amount are
// among them.
std::vector<infobase::AccrualRow> MonthMoneyRows(const infobase::EmployeeRecord& record, int enteredCount);

} // namespace kalvor::summaries
