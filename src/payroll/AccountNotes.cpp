#include "payroll/AccountNotes.h"

#include "infobase/PayKindCodes.h"
#include "payroll/IncomeTax.h"
#include "payroll/Settlement.h"

#include <algorithm>

namespace kalvor {

using infobase::AccrualRow;
using infobase::EmployeeRecord;

namespace {

// Whether the run computed the month: it stores an origin with every row it
// computes.
bool ComputedByTheRun(const EmployeeRecord& record, int firstRow)
{
    return std::any_of(record.rows.begin() + std::clamp(firstRow, 0, EmployeeRecord::MonthRowCount),
                       record.rows.begin() + EmployeeRecord::MonthRowCount,
                       [](const AccrualRow& row) { return row.kod != 0 && OriginOf(row.hrRest) != RowOrigin::None; });
}

// The tax the month's rows still owe, counted since January: what the income
// tax would add to them, the property deduction left as the record holds it.
int TaxStillDue(PayrollDoc& doc, int firstRow, double& due)
{
    EmployeeRecord& record = doc.infoBase.current;
    std::vector<AccrualRow> rows;
    for (int i = std::max(0, firstRow); i < EmployeeRecord::MonthRowCount; ++i)
        if (record.rows[std::size_t(i)].kod != 0)
            rows.push_back(record.rows[std::size_t(i)]);
    const int count = int(rows.size());
    rows.resize(std::size_t(EmployeeRecord::RowCount));
    const std::uint32_t propertyLeft = record.head.imvichOst;
    const int added = CalcIncomeTax(0, rows.data(), count, doc, EmployeeRecord::RowCount);
    record.head.imvichOst = propertyLeft;
    if (added < 0)
        return added;
    due = 0;
    for (int i = count; i < count + added; ++i) due += rows[std::size_t(i)].sum;
    return 0;
}

} // namespace

int AccountNotesOf(PayrollDoc& doc, int firstRow, std::vector<AccountNote>& notes)
{
    notes.clear();
    const EmployeeRecord& record = doc.infoBase.current;
    const int month = doc.infoBase.config.reportingMonth();
    const int nextMonth = doc.infoBase.config.reportingKey().next().month();
    for (int i = EmployeeRecord::MonthRowCount; i < EmployeeRecord::RowCount; ++i) {
        const AccrualRow& row = record.rows[std::size_t(i)];
        if (ShortfallWritOf(row) != 0 && row.mes == month)
            notes.push_back({i, row.kod, row.mes, ShortfallName(row), row.sum});
        else if (row.kod == kCodeDebtCarried && row.mes == nextMonth && row.sum != 0)
            notes.push_back({i, row.kod, row.mes, QString::fromUtf16(kDebtCarriedName), row.sum});
    }
    if (!ComputedByTheRun(record, firstRow))
        return 0;
    double due = 0;
    if (const int result = TaxStillDue(doc, firstRow, due); result < 0) {
        notes.clear();
        return result;
    }
    if (due > 0)
        notes.push_back({-1, kCodeIncomeTax, month, QString::fromUtf16(kTaxNotWithheldName), due});
    return 0;
}

const AccountNote* NoteOfRow(const std::vector<AccountNote>& notes, int row)
{
    const auto found = std::find_if(notes.begin(), notes.end(), [row](const AccountNote& n) { return n.row == row; });
    return found != notes.end() ? &*found : nullptr;
}

} // namespace kalvor
