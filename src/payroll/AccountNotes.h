#pragma once
// What the personal account says below the month's money, screen and print
// alike: what the month could not withhold and what it leaves owed. Each is
// a line of its own that no total counts:
//   - the income tax not withheld: the tax the month's rows still owe,
//     counted since January, once the month's tax rows are taken (what no
//     payment could bear; the next months' tax takes it);
//   - what a percent writ could not take of the month (its row of origin
//     WritShortfall among the rows of later months, ShortfallName);
//   - the employee's debt carried to the next month: each row of code 915
//     of the next month among the rows of later months, as the run recorded
//     it.
#include "payroll/PayrollDocument.h"

#include <QString>

#include <vector>

namespace kalvor {

struct AccountNote {
    int row = -1; // the record's row the line stands for; -1 for the tax
    int code = 0;
    int month = 0;
    QString name; // at most 20 characters, as the printed column holds
    double amount = 0; // kopecks
};

// The name of the income tax's line.
inline constexpr char16_t kTaxNotWithheldName[] = u"Не удержан налог";
// The name of a line of the debt carried to the next month.
inline constexpr char16_t kDebtCarriedName[] = u"Долг на след. месяц";

// The notes of the document's current employee record, whose month rows
// begin at firstRow (his kvProizv): the rows' lines in the record's order,
// then the tax not withheld. A month the run did not compute (no row holds
// an origin) leaves no tax not withheld. Returns 0, or the negative code of
// the income-tax arithmetic (CalcIncomeTax), with no notes. The record is
// as it was after the call.
int AccountNotesOf(PayrollDoc& doc, int firstRow, std::vector<AccountNote>& notes);

// The note of a row of the record (index `row`), or none (null).
const AccountNote* NoteOfRow(const std::vector<AccountNote>& notes, int row);

} // namespace kalvor
