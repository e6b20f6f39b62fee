#pragma once
// A trial balance of a posting file: the debit and credit turnover of every
// account and sub-account, built from the postings as a reader of the
// accounting program's file gives them back. Beside it, the month's figures
// the file must show, added up from the month's stored rows: what the books
// of the month must hold whatever the format.
#include "infobase/EmployeeRecord.h"
#include "infobase/InfoBaseDb.h"
#include "infobase/MonthResultSaver.h"
#include "infobase/PayKindCodes.h"
#include "payroll/PayKinds.h"
#include "payroll/PayrollDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace kalvor::testsupport {

// An account and sub-account of a trial balance (a sub-account of 0 where the
// file names none).
using TrialAccount = std::pair<int, int>;

struct Turnover {
    std::int64_t debit = 0; // kopecks
    std::int64_t credit = 0;
    std::int64_t balance() const { return credit - debit; } // credit balance of the month
};

class TrialBalance {
public:
    void Post(TrialAccount debit, TrialAccount credit, std::int64_t kopecks)
    {
        m_turnover[debit].debit += kopecks;
        m_turnover[credit].credit += kopecks;
    }
    // The turnover of one sub-account.
    Turnover Of(int account, int subaccount) const
    {
        const auto found = m_turnover.find({account, subaccount});
        return found != m_turnover.end() ? found->second : Turnover{};
    }
    // The turnover of an account, all its sub-accounts together.
    Turnover OfAccount(int account) const
    {
        Turnover total;
        for (const auto& [key, turnover] : m_turnover) {
            if (key.first != account)
                continue;
            total.debit += turnover.debit;
            total.credit += turnover.credit;
        }
        return total;
    }
    const std::map<TrialAccount, Turnover>& accounts() const { return m_turnover; }

private:
    std::map<TrialAccount, Turnover> m_turnover;
};

// What the month's books must hold, added up from the stored rows of a
// computed month (the rows the run stored: every row entered for the month
// is among them once), kopecks.
struct MonthFigures {
    std::int64_t taxWithheld = 0; // 902: 68 credit
    std::map<int, std::int64_t> contributions; // by code 990-995: 69.x credit
    std::int64_t accrued = 0; // the paid accruals: 70 credit
    std::int64_t deducted = 0; // the tax and every deduction that reduces the pay: 70 debit
    std::int64_t toPay = 0; // each employee's accrued less deducted (a debt below 0), added up: 70's balance
    // The debit of each cost account: its accruals, and the contributions
    // charged on them (an employee's contribution in proportion to his
    // accruals of the wages fund on each cost account, so unrounded).
    std::map<TrialAccount, double> costDebit;
    std::int64_t contributionTotal() const
    {
        std::int64_t total = 0;
        for (const auto& [code, amount] : contributions) total += amount;
        return total;
    }
    // How far a cost's debit may be from the unrounded figure: each share of
    // a contribution over more than one cost account is rounded to the
    // kopeck (a share at most one kopeck off, the shares of a row adding up
    // to it): one kopeck for each accrual and contribution row of those
    // employees.
    int sharedContributions = 0;
};

// Whether a month row is money of the pay account: the paid accruals less
// the balances carried in (150, 151), and the tax and deductions that reduce
// the pay less the pay left over and the remainder carried out (920, 921),
// which stay on the pay account.
inline bool AccruedOnPay(int code) { return IsPaidAccrualCode(code) && !IsCarriedPayCode(code); }
inline bool DeductedFromPay(int code)
{
    return IsPayReducingCode(code) && code != kCodeRestPay && code != kCodeRemainder;
}

// The figures of the base's computed month, read from its results table
// for every employee of the list (`takes` chooses by personnel number; none:
// all). Contributions go on the accruals of the wages fund (pay kinds of
// group 1), all accruals where there are none.
template <class Takes>
MonthFigures ComputedMonthFigures(PayrollDoc& doc, Takes takes)
{
    MonthFigures figures;
    infobase::CInfoBase& base = doc.infoBase;
    const std::vector<infobase::EmployeeListEntry> list = base.list;
    for (const infobase::EmployeeListEntry& entry : list) {
        if (!takes(int(entry.tabN())))
            continue;
        infobase::LoadEmployee(base, entry.slot);
        const auto& own = base.current.head.spz[0];
        const TrialAccount ownCost{own[0] & 0x3FFF, own[1] & 0x3FFF};
        infobase::LoadProizvZarpByMass(base, entry.slot, 2, infobase::kResultRowsTable);
        std::map<TrialAccount, double> accruals, wagesFund;
        std::int64_t net = 0, contributed = 0;
        int contributionRows = 0, accrualRows = 0;
        // The month's rows: those behind them wait for later months.
        for (const infobase::AccrualRow& row : infobase::MonthRowsOf(base.current)) {
            const std::int64_t kopecks = std::llround(row.sum);
            if (kopecks == 0)
                continue;
            const TrialAccount cost = row.spzCh != 0 ? TrialAccount{row.spzCh, row.spzSc} : ownCost;
            if (AccruedOnPay(row.kod)) {
                figures.accrued += kopecks;
                net += kopecks;
                accruals[cost] += double(kopecks);
                ++accrualRows;
                const infobase::PayKind* kind = PayKindOf(doc, row.kod);
                if (kind != nullptr && kind->fond == 1)
                    wagesFund[cost] += double(kopecks);
            } else if (DeductedFromPay(row.kod)) {
                figures.deducted += kopecks;
                net -= kopecks;
                if (row.kod == kCodeTaxRow)
                    figures.taxWithheld += kopecks;
            } else if (IsContributionCode(row.kod)) {
                figures.contributions[row.kod] += kopecks;
                contributed += kopecks;
                ++contributionRows;
            }
        }
        figures.toPay += net;
        for (const auto& [cost, amount] : accruals) figures.costDebit[cost] += amount;
        const auto& shareBy = wagesFund.empty() ? accruals : wagesFund;
        double whole = 0;
        for (const auto& [cost, amount] : shareBy) whole += amount;
        if (whole == 0)
            figures.costDebit[ownCost] += double(contributed);
        for (const auto& [cost, amount] : shareBy)
            if (whole != 0)
                figures.costDebit[cost] += double(contributed) * amount / whole;
        if (shareBy.size() > 1)
            figures.sharedContributions += contributionRows * accrualRows;
    }
    return figures;
}

inline MonthFigures ComputedMonthFigures(PayrollDoc& doc)
{
    return ComputedMonthFigures(doc, [](int) { return true; });
}

// How a format shows an account and sub-account of the base (one that
// joins them reads them back otherwise).
using AccountReading = std::function<TrialAccount(TrialAccount)>;
inline TrialAccount AsStored(TrialAccount account) { return account; }

// The trial balance against the month's figures: 68.1 credited with the tax
// withheld, each fund's sub-account of 69 (`funds`: the contribution codes
// and their accounts in the books) with its contributions, 70 credited with
// the accruals and debited with the tax and deductions (its balance what
// the employees are owed, a debt counted below zero), each cost account
// debited with its accruals and the contributions on them and never
// credited.
inline void ExpectMonthInTrialBalance(const TrialBalance& balance, const MonthFigures& month,
                                      const std::map<int, TrialAccount>& funds,
                                      const AccountReading& shown = AsStored)
{
    EXPECT_GT(month.taxWithheld, 0);
    EXPECT_EQ(balance.Of(68, 1).credit, month.taxWithheld) << "68.1 credit: the tax withheld";
    std::map<TrialAccount, std::int64_t> byFund;
    for (const auto& [code, amount] : month.contributions) {
        const auto fund = funds.find(code);
        ASSERT_NE(fund, funds.end()) << "no account for contribution " << code;
        byFund[shown(fund->second)] += amount;
    }
    for (const auto& [fund, amount] : byFund) {
        EXPECT_EQ(balance.Of(fund.first, fund.second).credit, amount) << fund.first << "." << fund.second;
        EXPECT_EQ(balance.Of(fund.first, fund.second).debit, 0) << fund.first << "." << fund.second;
    }
    EXPECT_EQ(balance.OfAccount(69).credit, month.contributionTotal()) << "69 credit: the contributions";
    const Turnover pay = balance.OfAccount(70);
    EXPECT_EQ(pay.credit, month.accrued) << "70 credit: the accruals";
    EXPECT_EQ(pay.debit, month.deducted) << "70 debit: the tax, deductions, advances and payouts";
    EXPECT_EQ(pay.balance(), month.toPay) << "70 balance: what every employee is to be paid";
    std::map<TrialAccount, double> costs;
    for (const auto& [cost, amount] : month.costDebit) costs[shown(cost)] += amount;
    std::int64_t debited = 0;
    for (const auto& [cost, amount] : costs) {
        const Turnover turnover = balance.Of(cost.first, cost.second);
        EXPECT_LE(std::abs(double(turnover.debit) - amount), month.sharedContributions + 0.5)
            << "cost " << cost.first << "." << cost.second << " debit " << turnover.debit << ", rows " << amount;
        EXPECT_EQ(turnover.credit, 0) << "cost " << cost.first << "." << cost.second << " credited";
        debited += turnover.debit;
    }
    EXPECT_EQ(debited, month.accrued + month.contributionTotal()) << "the costs: the accruals and contributions";
}

} // namespace kalvor::testsupport
