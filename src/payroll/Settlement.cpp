#include "payroll/Settlement.h"

#include "infobase/EmployeeRecord.h"
#include "infobase/PayKindCodes.h"
#include "payroll/PayKinds.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace kalvor {

namespace {

using C = Claim;
using B = ClaimBase;
using S = ClaimShare;
using R = RestGoes;
constexpr ClaimCut Roubles = ClaimCut::WholeRoubles, Kopecks = ClaimCut::Kopecks;

// The income tax is withheld first, from the final payment (Tax Code art.
// 226 p. 4). The writs come after it, alimony before the others, the claims
// of one priority in proportion (229-FZ art. 99, 111); their postal fees,
// the cost of sending what they took, after all of them. The Labour Code's
// limits of deductions at each payment (art. 138), as percents of the pay
// after tax: alimony to minor children at most 70 %, the other writs with
// it at most half, the employer's own deductions at most a fifth and, with
// the writs, at most half. What the employee himself instructed (union
// dues, any other deduction, a loan's instalment, a transfer) takes what is
// left, the transfers last.
constexpr std::array<ClaimRule, kClaimCount> kRules{{
    {C::IncomeTax, 1, B::FinalPayment, S::InOrder, Roubles, R::NextMonthsTax},
    {C::Alimony, 2, B::PayAfterTax, S::InProportion, Kopecks, R::OwedOnWrit, 70, 70},
    {C::Writ, 3, B::PayAfterTax, S::InProportion, Kopecks, R::OwedOnWrit, 50, 50},
    {C::PostalFee, 4, B::LeftToPay, S::InOrder, Kopecks, R::CarriedDebt},
    {C::EmployersDeduction, 5, B::PayAfterTax, S::InOrder, Kopecks, R::CarriedDebt, 20, 50},
    {C::SecondTax, 6, B::LeftToPay, S::InOrder, Kopecks, R::NextMonthsTax},
    {C::Deduction, 7, B::LeftToPay, S::InOrder, Kopecks, R::CarriedDebt},
    {C::Loan, 8, B::LeftToPay, S::InOrder, Kopecks, R::LoanDebt},
    {C::FixedTransfer, 9, B::LeftToPay, S::InOrder, Kopecks, R::Nothing},
    {C::Commission, 10, B::OwnRow, S::InOrder, Kopecks, R::Nothing},
}};

// Each claim's rule stands at the claim's own place of the table, the places
// in the order of the claims' priority.
constexpr bool InClaimOrder()
{
    for (std::size_t i = 0; i < kRules.size(); ++i)
        if (std::size_t(kRules[i].claim) != i || (i > 0 && kRules[i].priority <= kRules[i - 1].priority))
            return false;
    return true;
}
static_assert(InClaimOrder());

// Only a claim of the pay after tax has caps, each a share of 1 to 100 %,
// the claim's own never above the joint one.
constexpr bool CapsOfThePayAfterTaxOnly()
{
    for (const ClaimRule& r : kRules) {
        const bool capped = r.base == ClaimBase::PayAfterTax;
        if (capped != (r.ownCap > 0) || capped != (r.jointCap > 0) || r.ownCap > r.jointCap || r.jointCap > 100)
            return false;
    }
    return true;
}
static_assert(CapsOfThePayAfterTaxOnly());

// The unit a claim's cut takes what it takes in (kopecks).
double CutUnit(Claim claim) { return RuleOf(claim).cut == ClaimCut::WholeRoubles ? 100 : 1; }

// The share of the pay after tax (kopecks), none when nothing is left after
// the tax.
double ShareOf(int percent, double payAfterTax) { return std::max(0.0, payAfterTax) * percent / 100; }

// Each ask's share of `room` (cut to the claim's unit) in proportion to
// what it asks of `asked` in all: each share cut down, then the units they
// leave of the room one each to the shares cut the most (the largest
// remainders, the earlier ask first among equal ones), so that the shares
// add up to the room.
std::vector<double> SharesInProportion(Claim claim, const std::vector<double>& asks, double asked, double room)
{
    const double unit = CutUnit(claim);
    const double units = std::floor(std::max(0.0, room) / unit);
    std::vector<double> shares(asks.size(), 0), cutOff(asks.size(), 0);
    double given = 0;
    for (std::size_t k = 0; k < asks.size(); ++k) {
        if (asks[k] <= 0)
            continue;
        const double exact = asks[k] * units / asked;
        shares[k] = std::floor(exact);
        cutOff[k] = exact - shares[k];
        given += shares[k];
    }
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < asks.size(); ++k)
        if (asks[k] > 0)
            order.push_back(k);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cutOff[a] > cutOff[b]; });
    for (std::size_t n = 0; n < order.size() && given < units; ++n, ++given) shares[order[n]] += 1;
    for (double& share : shares) share *= unit;
    return shares;
}

} // namespace

const std::array<ClaimRule, kClaimCount>& ClaimRules() { return kRules; }

const ClaimRule& RuleOf(Claim claim) { return ClaimRules()[std::size_t(claim)]; }

double ClaimTakes(Claim claim, double asked, double most)
{
    if (asked <= 0 || asked <= most)
        return asked;
    const double unit = CutUnit(claim);
    return std::floor(std::max(0.0, most) / unit) * unit;
}

double ClaimCap(Claim claim, double payAfterTax)
{
    const ClaimRule& rule = RuleOf(claim);
    return rule.base == ClaimBase::PayAfterTax ? ShareOf(rule.ownCap, payAfterTax) : 0;
}

double ClaimRoom(const ClaimRule& rule, const ClaimMoney& money)
{
    double room = 0;
    switch (rule.base) {
    case ClaimBase::FinalPayment: room = IncomeTaxCap(money.finalPayment); break;
    case ClaimBase::PayAfterTax:
        room = std::min({ClaimCap(rule.claim, money.payAfterTax),
                         ShareOf(rule.jointCap, money.payAfterTax) - money.limitedTaken, money.leftToPay});
        break;
    case ClaimBase::LeftToPay: room = money.leftToPay; break;
    case ClaimBase::OwnRow: room = money.ownRow; break;
    }
    return std::max(0.0, room);
}

std::vector<ClaimTaken> TakeClaims(Claim claim, const std::vector<double>& asks, double room)
{
    double asked = 0;
    for (const double a : asks) asked += std::max(0.0, a);
    const bool inProportion = RuleOf(claim).share == ClaimShare::InProportion && asked > room;
    const std::vector<double> shares = inProportion ? SharesInProportion(claim, asks, asked, room) : asks;
    std::vector<ClaimTaken> taken;
    for (std::size_t k = 0; k < asks.size(); ++k) {
        const double took = ClaimTakes(claim, asks[k], inProportion ? shares[k] : room);
        taken.push_back({took, std::max(0.0, asks[k] - took)});
        if (!inProportion)
            room -= std::max(0.0, took);
    }
    return taken;
}

double IncomeTaxCap(double finalPayment) { return std::max(0.0, finalPayment) / 2; }

Claim WritClaim(int kind) { return kind == 1 ? Claim::Alimony : Claim::Writ; }

namespace {

// Each origin's first record and how many places it holds (seven bits in
// all). The records of entered rows, loans and writs are those the run has
// kept since it first kept any, so that a month stored then reads the same.
struct OriginRange {
    RowOrigin origin;
    int first, places;
};
constexpr std::array<OriginRange, 13> kOriginRanges{{
    {RowOrigin::Entered, 1, 60},
    {RowOrigin::Permanent, 61, 21},
    {RowOrigin::StandingDebt, 82, 1},
    {RowOrigin::WritArrears, 83, 3},
    {RowOrigin::EnteredDebt, 86, 1},
    {RowOrigin::WritShortfall, 87, 3},
    {RowOrigin::MonthDebt, 90, 1},
    {RowOrigin::Loan, 100, 4},
    {RowOrigin::Writ, 110, 3},
    {RowOrigin::Transfer, 113, 1},
    {RowOrigin::Tax, 114, 1},
    {RowOrigin::Advance, 115, 1},
    {RowOrigin::Computed, 127, 1},
}};

// The range of an origin's records.
constexpr OriginRange RangeOf(RowOrigin origin)
{
    for (const OriginRange& r : kOriginRanges)
        if (r.origin == origin)
            return r;
    return {origin, 0, 0};
}
constexpr int PlacesOf(RowOrigin origin) { return RangeOf(origin).places; }

// The records fit the seven spare bits (1-127; 0 is no origin), and no two
// origins share one.
constexpr bool RangesFitSevenBitsApart()
{
    for (std::size_t i = 0; i < kOriginRanges.size(); ++i) {
        const OriginRange& a = kOriginRanges[i];
        if (a.first < 1 || a.places < 1 || a.first + a.places > 128)
            return false;
        for (std::size_t j = i + 1; j < kOriginRanges.size(); ++j) {
            const OriginRange& b = kOriginRanges[j];
            if (a.first < b.first + b.places && b.first < a.first + a.places)
                return false;
        }
    }
    return true;
}
static_assert(RangesFitSevenBitsApart());

// Each origin with places has one for every entry of its area of the record:
// the month's rows, the standing entries, the loans, the writs.
template <typename Area>
constexpr int AreaSize = int(std::tuple_size_v<Area>);
static_assert(PlacesOf(RowOrigin::Entered) == infobase::EmployeeRecord::MonthRowCount);
static_assert(PlacesOf(RowOrigin::Permanent) == AreaSize<decltype(infobase::EmployeeRecord::postDopl)>);
static_assert(PlacesOf(RowOrigin::Loan) == AreaSize<decltype(infobase::SsudBlock::loans)>);
static_assert(PlacesOf(RowOrigin::Writ) == AreaSize<decltype(infobase::IspolBlock::writs)>);
static_assert(PlacesOf(RowOrigin::WritArrears) == AreaSize<decltype(infobase::IspolBlock::writs)>);
static_assert(PlacesOf(RowOrigin::WritShortfall) == AreaSize<decltype(infobase::IspolBlock::writs)>);
// The rows only the run records are of records that follow one another.
static_assert(RangeOf(RowOrigin::StandingDebt).first + PlacesOf(RowOrigin::StandingDebt) ==
                  RangeOf(RowOrigin::WritArrears).first &&
              RangeOf(RowOrigin::WritArrears).first + PlacesOf(RowOrigin::WritArrears) ==
                  RangeOf(RowOrigin::EnteredDebt).first &&
              RangeOf(RowOrigin::EnteredDebt).first + PlacesOf(RowOrigin::EnteredDebt) ==
                  RangeOf(RowOrigin::WritShortfall).first &&
              RangeOf(RowOrigin::WritShortfall).first + PlacesOf(RowOrigin::WritShortfall) ==
                  RangeOf(RowOrigin::MonthDebt).first);

// The codes whose entered rows record what was paid or withheld already, and
// are no claim on what is left to pay.
constexpr std::array<int, 5> kPaidOrWithheldCodes{
    kCodeAdvance, kCodePayout, kCodeTaxRow, kCodePensionTaxed, kCodePensionOther,
};

} // namespace

infobase::RunRecordedRows RunRecordedOrigins()
{
    return {RangeOf(RowOrigin::StandingDebt).first,
            RangeOf(RowOrigin::MonthDebt).first + PlacesOf(RowOrigin::MonthDebt) - 1};
}

int OriginTag(RowOrigin origin, int place)
{
    for (const OriginRange& r : kOriginRanges)
        if (r.origin == origin && place >= 0 && place < r.places)
            return r.first + place;
    return 0;
}

RowOrigin OriginOf(int tag)
{
    for (const OriginRange& r : kOriginRanges)
        if (tag >= r.first && tag < r.first + r.places)
            return r.origin;
    return RowOrigin::None;
}

std::optional<Claim> EnteredClaim(int code)
{
    if (!IsPayReducingCode(code) ||
        std::find(kPaidOrWithheldCodes.begin(), kPaidOrWithheldCodes.end(), code) != kPaidOrWithheldCodes.end())
        return std::nullopt;
    return IsTransferCode(code) ? Claim::FixedTransfer : Claim::Deduction;
}

bool OwedOnStandingWrit(const infobase::AccrualRow& entered, const infobase::IspolBlock& writs)
{
    for (std::size_t n = 0; n < writs.writs.size(); ++n)
        if (entered.hrRest == OriginTag(RowOrigin::WritArrears, int(n)))
            return WritDeductionCode(writs.writs[n].vid) != 0 && writs.writs[n].sum > 0;
    return false;
}

int ShortfallWritOf(const infobase::AccrualRow& row)
{
    return OriginOf(row.hrRest) == RowOrigin::WritShortfall ? row.hrRest - RangeOf(RowOrigin::WritShortfall).first + 1
                                                            : 0;
}

QString ShortfallName(const infobase::AccrualRow& row)
{
    const int writ = ShortfallWritOf(row);
    return writ != 0 ? QStringLiteral("Не удержано по и/л %1").arg(writ) : QString();
}

int CarriedClaimCode(const infobase::AccrualRow& row)
{
    const int code = row.hr * 60 + row.min;
    return row.kod == kCodeDebtCarried && row.dn == 0 && code != kCodeDebtCarried && IsPayReducingCode(code) ? code
                                                                                                                : 0;
}

infobase::AccrualRow CarriedDebtRow(int claimCode, double sum, int month, int origin)
{
    infobase::AccrualRow row;
    row.kod = std::uint16_t(kCodeDebtCarried);
    row.sum = sum;
    row.mes = std::uint16_t(month);
    row.hrRest = std::uint16_t(origin);
    if (claimCode != kCodeDebtCarried && IsPayReducingCode(claimCode)) {
        row.hr = std::uint16_t(claimCode / 60);
        row.min = std::uint16_t(claimCode % 60);
    }
    return row;
}

std::vector<infobase::AccrualRow> MonthsOwnDebts(std::span<const infobase::AccrualRow> rows, const PayrollDoc& doc,
                                                 int month, int origin, double besides)
{
    const auto debt = [&](double amount, const infobase::PayKind& costCodes) {
        infobase::AccrualRow r = CarriedDebtRow(0, amount, month, origin);
        r.spzCh = costCodes.spzCh;
        r.spzSc = costCodes.spzSc;
        r.spzAu = costCodes.spzAu;
        return r;
    };
    const auto accrued = [](const infobase::AccrualRow& r) { return IsPaidAccrualCode(r.kod) ? r.sum : 0.0; };
    const auto deducted = [](const infobase::AccrualRow& r) { return IsMonthDeductionCode(r.kod) ? r.sum : 0.0; };
    std::vector<infobase::AccrualRow> debts;
    double accruals = 0, deductions = 0;
    for (const infobase::AccrualRow& r : rows) {
        accruals += accrued(r);
        deductions += deducted(r);
    }
    for (int code = kFirstCostGroupCode; code <= kLastCostGroupCode; ++code) {
        const infobase::PayKind* group = PayKindOf(doc, code);
        if (!group || (group->spzCh == 0 && group->spzSc == 0 && group->spzAu == 0))
            continue;
        double balance = 0;
        for (const infobase::AccrualRow& r : rows)
            if ((group->spzCh == 0 || group->spzCh == r.spzCh) && (group->spzSc == 0 || group->spzSc == r.spzSc) &&
                (group->spzAu == 0 || group->spzAu == r.spzAu))
                balance += accrued(r) - deducted(r);
        if (balance < 0) {
            debts.push_back(debt(-balance, *group));
            deductions += balance;
        }
    }
    const double acc = std::trunc(accruals), ded = std::trunc(deductions), more = std::trunc(besides);
    if (acc < ded || more > 0)
        debts.push_back(debt(std::max(0.0, ded - acc) + more, infobase::PayKind{}));
    return debts;
}

int RestClaimCode(const infobase::AccrualRow& row)
{
    return row.kod == kCodeDebtCarried ? CarriedClaimCode(row) : row.kod;
}

bool EnteredRowLeavesDebt(const infobase::AccrualRow& entered, const infobase::IspolBlock& writs)
{
    const std::optional<Claim> claim = EnteredClaim(entered.kod);
    return entered.sum > 0 && claim && RuleOf(*claim).rest == RestGoes::CarriedDebt &&
           !OwedOnStandingWrit(entered, writs);
}

std::optional<Claim> ClaimOf(RowOrigin origin, int code, bool employersOwn)
{
    switch (origin) {
    case RowOrigin::Entered:
    case RowOrigin::Permanent: {
        const std::optional<Claim> claim = EnteredClaim(code);
        return claim == Claim::Deduction && employersOwn ? std::optional(Claim::EmployersDeduction) : claim;
    }
    case RowOrigin::Loan: return IsPayReducingCode(code) ? std::optional(Claim::Loan) : std::nullopt;
    case RowOrigin::Transfer: return IsPayReducingCode(code) ? std::optional(Claim::FixedTransfer) : std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace kalvor
