#pragma once
// The month's pay as the books post it: each money row of the month
// (MonthMoneyRows) turned into postings once, debit and credit by what its
// code means in this base's books:
// - an accrual: D the cost account of the row, K the pay settlement (70);
// - the income tax withheld (902): D 70, K the tax's account (68);
// - a contribution (990-995): the employer's cost, D the cost account of the
//   pay it is charged on, K its fund's account (69.x); never from 70. An
//   employee's contribution row is shared out over the accruals its base
//   takes, in proportion to them, to the kopeck;
// - a deduction, an advance, a payout, a transfer: D 70, K its own account;
//   a carried debt (915) K the account of the claim it comes from.
// Every posting is plain data (accounts, amount in kopecks, who and where),
// so that each accounting program's file writes from it in its own layout.
#include "infobase/EmployeeRecord.h"
#include "payroll/PayrollDocument.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

namespace kalvor::summaries {

// An account of the books: account, sub-account, analytics value (the three
// parts of a row's cost code).
struct LedgerAccount {
    int account = 0;
    int subaccount = 0;
    int analytics = 0;
    friend auto operator<=>(const LedgerAccount&, const LedgerAccount&) = default;
};

// What a posting records, by the code of its row.
enum class LedgerEntry : std::uint8_t {
    Accrual, // D cost, K pay settlement
    IncomeTax, // D pay settlement, K the tax's account
    Contribution, // D the pay's cost, K the fund's account
    Deduction, // D pay settlement, K the deduction's account (advances, payouts, transfers, debts)
};

// One posting of one row (a contribution gives one per accrual it is
// charged on).
struct LedgerPosting {
    LedgerEntry entry = LedgerEntry::Accrual;
    int code = 0; // the pay kind of the row
    LedgerAccount debit;
    LedgerAccount credit;
    std::int64_t kopecks = 0; // the row's amount as stored (a reversal below zero)
    int tabN = 0; // personnel number
    int slot = 0; // the employee's slot in the base
    int shop = 0; // the row's shop, or the employee's where the row names none
    int brigade = 0;
    int profession = 0;
    friend bool operator==(const LedgerPosting&, const LedgerPosting&) = default;
};

// Who a month's rows are of.
struct LedgerEmployee {
    int tabN = 0;
    int slot = 0;
    int shop = 0;
    int brigade = 0;
    int profession = 0;
    // The employee's own cost code (the first of his cost codes): the cost of
    // an accrual row that names no account, and of a contribution where the
    // month holds no accrual to charge it on.
    LedgerAccount ownCost;
};

// The pay settlement account when the settings name none.
inline constexpr LedgerAccount kPaySettlement{70, 0, 0};

// The postings of one employee's month rows (the month's money, as
// MonthMoneyRows gives them), in the order of the rows. Rows of no amount,
// the balances carried in (150, 151) and the rows that are no money of the
// pay (the unpaid time 600, the information deductions, the cost-allocation
// rows, the rest of the pay carried on 920 and 921) post nothing.
std::vector<LedgerPosting> EmployeeLedger(const std::vector<infobase::AccrualRow>& monthRows,
                                          const LedgerEmployee& employee, const LedgerAccount& pay,
                                          const PayrollDoc& doc);

// Which employees of the base's list a month's ledger takes (0 = all); shop
// is a row's (LedgerPosting::shop), the others the employee's.
struct LedgerFilter {
    int shop = 0;
    int brigade = 0;
    int profession = 0;
    int personnelNumber = 0;
    bool markedOnly = false; // only the employees marked in the list
};

// The postings of each employee the filter takes, in the order of the
// base's list, handed to `take` with the employee loaded in the base's
// current record (a format that reads more of him reads it there); the
// filter's shop leaves out the postings of other shops. False when the stop
// is asked for between two employees.
bool ForEachEmployeeLedger(PayrollDoc& doc, const LedgerFilter& filter, const LedgerAccount& pay,
                           std::stop_token stop,
                           const std::function<void(const LedgerEmployee&, std::vector<LedgerPosting>)>& take);

// The month's ledger of the employees the filter takes, in the order of the
// base's list (ForEachEmployeeLedger). Empty (and `stopped` set) when the
// stop is asked for between two employees.
std::vector<LedgerPosting> MonthLedger(PayrollDoc& doc, const LedgerFilter& filter, const LedgerAccount& pay,
                                       std::stop_token stop, bool& stopped);

} // namespace kalvor::summaries
