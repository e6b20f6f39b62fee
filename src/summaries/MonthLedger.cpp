#include "summaries/MonthLedger.h"

#include "infobase/InfoBaseDb.h"
#include "infobase/PayKindCodes.h"
#include "payroll/CalcThread.h"
#include "payroll/Contributions.h"
#include "payroll/PayKinds.h"
#include "payroll/Settlement.h"
#include "summaries/MonthMoneyRows.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <span>

namespace kalvor::summaries {

using infobase::AccrualRow;

namespace {

constexpr int kAccountMask = 0x3FFF;

LedgerAccount AccountOfRow(const AccrualRow& row) { return {row.spzCh, row.spzSc, row.spzAu}; }

LedgerAccount AccountOfKind(const infobase::PayKind* kind)
{
    return kind != nullptr ? LedgerAccount{kind->spzCh, kind->spzSc, kind->spzAu} : LedgerAccount{};
}

// The row's own account, or the pay kind's where the row names none.
LedgerAccount OwnAccount(const AccrualRow& row, const PayrollDoc& doc)
{
    return row.spzCh != 0 ? AccountOfRow(row) : AccountOfKind(PayKindOf(doc, row.kod));
}

// The account a carried debt clears: the one of the claim it comes from
// (CarriedClaimCode); a row that does not say (a month stored before rows
// kept it) goes to the account the pay-kind book gives the debt's own kind,
// and where the book gives none, to the row's own account as stored.
LedgerAccount CarriedDebtAccount(const AccrualRow& row, const PayrollDoc& doc)
{
    if (const int claim = CarriedClaimCode(row); claim != 0) {
        if (const LedgerAccount account = AccountOfKind(PayKindOf(doc, claim)); account.account != 0)
            return account;
    }
    if (const LedgerAccount account = AccountOfKind(PayKindOf(doc, row.kod)); account.account != 0)
        return account;
    return AccountOfRow(row);
}

// What a row of the code posts, if anything.
std::optional<LedgerEntry> EntryOf(int code)
{
    if (IsCarriedPayCode(code))
        return std::nullopt; // a balance carried in: already on the pay account
    if (IsPaidAccrualCode(code))
        return LedgerEntry::Accrual;
    if (code == kCodeTaxRow)
        return LedgerEntry::IncomeTax;
    if (IsContributionCode(code))
        return LedgerEntry::Contribution;
    // The pay left over and the remainder stay on the pay account: they come
    // back next month as 151 and 150.
    if (code == kCodeRestPay || code == kCodeRemainder)
        return std::nullopt;
    if (IsPayReducingCode(code))
        return LedgerEntry::Deduction;
    return std::nullopt;
}

std::int64_t Kopecks(double amount) { return std::llround(amount); }

// The accruals a contribution of the code is charged on: those its kind's
// base takes (the contribution file names the base), else every accrual.
std::vector<const AccrualRow*> ContributionBase(std::span<const AccrualRow* const> accruals, int code,
                                                const PayrollDoc& doc)
{
    std::vector<const AccrualRow*> base;
    const auto& kinds = doc.refFiles.sbor;
    const int count = std::min<int>(doc.refFiles.sborCount, int(kinds.size()));
    for (int k = 0; k < count && base.empty(); ++k) {
        if (kinds[std::size_t(k)].code != code)
            continue;
        for (const AccrualRow* row : accruals) {
            const infobase::PayKind* kind = PayKindOf(doc, row->kod);
            if (kind != nullptr && ContributionBaseAdmits(kinds[std::size_t(k)].baseSelector, *kind, doc))
                base.push_back(row);
        }
    }
    std::int64_t total = 0;
    for (const AccrualRow* row : base) total += Kopecks(row->sum);
    if (total == 0)
        base.assign(accruals.begin(), accruals.end());
    return base;
}

// `amount` shared out over the weights in proportion to them, each share
// rounded so that the shares add up to the amount: share k is the rounded
// part of the weights up to k less the rounded part of those before it.
std::vector<std::int64_t> SharedOut(std::int64_t amount, const std::vector<std::int64_t>& weights)
{
    std::int64_t whole = 0;
    for (std::int64_t weight : weights) whole += weight;
    std::vector<std::int64_t> shares;
    std::int64_t before = 0, partBefore = 0;
    for (std::int64_t weight : weights) {
        before += weight;
        const std::int64_t part = std::llround(static_cast<long double>(amount) * before / whole);
        shares.push_back(part - partBefore);
        partBefore = part;
    }
    return shares;
}

class EmployeeLedgerBuilder {
public:
    EmployeeLedgerBuilder(const LedgerEmployee& employee, const LedgerAccount& pay, const PayrollDoc& doc)
        : m_employee(employee), m_pay(pay), m_doc(doc)
    {}

    std::vector<LedgerPosting> Build(const std::vector<AccrualRow>& rows)
    {
        for (const AccrualRow& row : rows)
            if (row.sum != 0 && EntryOf(row.kod) == LedgerEntry::Accrual)
                m_accruals.push_back(&row);
        for (const AccrualRow& row : rows) {
            const std::optional<LedgerEntry> entry = EntryOf(row.kod);
            if (row.sum == 0 || !entry)
                continue;
            switch (*entry) {
            case LedgerEntry::Accrual: Add(*entry, row, CostOf(row), m_pay, Kopecks(row.sum), ShopOf(row)); break;
            case LedgerEntry::Contribution: AddContribution(row); break;
            case LedgerEntry::IncomeTax:
                Add(*entry, row, m_pay, OwnAccount(row, m_doc), Kopecks(row.sum), ShopOf(row));
                break;
            case LedgerEntry::Deduction:
                Add(*entry, row, m_pay, DeductionAccount(row), Kopecks(row.sum), ShopOf(row));
                break;
            }
        }
        return std::move(m_postings);
    }

private:
    int ShopOf(const AccrualRow& row) const { return row.otd != 0 ? row.otd : m_employee.shop; }
    LedgerAccount CostOf(const AccrualRow& row) const
    {
        return row.spzCh != 0 ? AccountOfRow(row) : m_employee.ownCost;
    }
    LedgerAccount DeductionAccount(const AccrualRow& row) const
    {
        return row.kod == kCodeDebtCarried ? CarriedDebtAccount(row, m_doc) : OwnAccount(row, m_doc);
    }

    void Add(LedgerEntry entry, const AccrualRow& row, const LedgerAccount& debit, const LedgerAccount& credit,
             std::int64_t kopecks, int shop)
    {
        if (kopecks == 0)
            return;
        m_postings.push_back({entry, row.kod, debit, credit, kopecks, m_employee.tabN, m_employee.slot, shop,
                              m_employee.brigade, m_employee.profession});
    }

    // The contribution shared out over the accruals of its base, each share
    // to the cost of the accrual; with no accrual in the month, to the
    // employee's own cost.
    void AddContribution(const AccrualRow& row)
    {
        const LedgerAccount fund = OwnAccount(row, m_doc);
        const std::vector<const AccrualRow*> base = ContributionBase(m_accruals, row.kod, m_doc);
        std::vector<std::int64_t> weights;
        std::int64_t whole = 0;
        for (const AccrualRow* accrual : base) {
            weights.push_back(Kopecks(accrual->sum));
            whole += weights.back();
        }
        if (whole == 0) {
            Add(LedgerEntry::Contribution, row, m_employee.ownCost, fund, Kopecks(row.sum), ShopOf(row));
            return;
        }
        const std::vector<std::int64_t> shares = SharedOut(Kopecks(row.sum), weights);
        for (std::size_t k = 0; k < base.size(); ++k)
            Add(LedgerEntry::Contribution, row, CostOf(*base[k]), fund, shares[k], ShopOf(*base[k]));
    }

    const LedgerEmployee& m_employee;
    const LedgerAccount& m_pay;
    const PayrollDoc& m_doc;
    std::vector<const AccrualRow*> m_accruals;
    std::vector<LedgerPosting> m_postings;
};

LedgerEmployee EmployeeOf(const infobase::CInfoBase& base, const infobase::EmployeeListEntry& entry)
{
    const auto& own = base.current.head.spz[0];
    const infobase::EmployeeAttributes& attributes = base.attributesOf(entry.slot);
    return {entry.tabN(),
            entry.slot,
            base.shopOf(entry.slot),
            attributes.brig,
            attributes.prof,
            {own[0] & kAccountMask, own[1] & kAccountMask, own[2] & kAccountMask}};
}

// Whether the filter takes the employee; the shop is a row's, so every
// employee's rows are read and those of other shops left out.
bool Takes(const LedgerFilter& filter, const infobase::CInfoBase& base, const infobase::EmployeeListEntry& entry)
{
    if (filter.markedOnly && !entry.marked())
        return false;
    if (filter.personnelNumber != 0 && entry.tabN() != filter.personnelNumber)
        return false;
    return base.EmployeeInGroup(entry.slot, 0, filter.brigade, filter.profession);
}

} // namespace

std::vector<LedgerPosting> EmployeeLedger(const std::vector<AccrualRow>& monthRows, const LedgerEmployee& employee,
                                          const LedgerAccount& pay, const PayrollDoc& doc)
{
    return EmployeeLedgerBuilder(employee, pay, doc).Build(monthRows);
}

bool ForEachEmployeeLedger(PayrollDoc& doc, const LedgerFilter& filter, const LedgerAccount& pay,
                           std::stop_token stop,
                           const std::function<void(const LedgerEmployee&, std::vector<LedgerPosting>)>& take)
{
    infobase::CInfoBase& base = doc.infoBase;
    const std::vector<infobase::EmployeeListEntry> list = base.list;
    for (const infobase::EmployeeListEntry& entry : list) {
        if (stop.stop_requested())
            return false;
        // One the run leaves out has no money of the month: what was entered
        // for him (a debt carried from before) is never withheld.
        if (!Takes(filter, base, entry) || LeftOutOfTheRun(base, entry.slot))
            continue;
        infobase::LoadEmployee(base, entry.slot);
        const LedgerEmployee employee = EmployeeOf(base, entry);
        const std::vector<AccrualRow> rows = MonthMoneyRows(base.current, base.attributesOf(entry.slot).kvProizv);
        std::vector<LedgerPosting> postings = EmployeeLedger(rows, employee, pay, doc);
        std::erase_if(postings, [&](const LedgerPosting& posting) {
            return filter.shop != 0 && posting.shop != filter.shop;
        });
        take(employee, std::move(postings));
    }
    return true;
}

std::vector<LedgerPosting> MonthLedger(PayrollDoc& doc, const LedgerFilter& filter, const LedgerAccount& pay,
                                       std::stop_token stop, bool& stopped)
{
    std::vector<LedgerPosting> ledger;
    stopped = !ForEachEmployeeLedger(doc, filter, pay, std::move(stop),
                                     [&](const LedgerEmployee&, std::vector<LedgerPosting> postings) {
                                         ledger.insert(ledger.end(), postings.begin(), postings.end());
                                     });
    return stopped ? std::vector<LedgerPosting>{} : ledger;
}

} // namespace kalvor::summaries
