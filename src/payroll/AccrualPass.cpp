#include "payroll/AccrualPass.h"

#include "infobase/InfoBaseDb.h"
#include "infobase/MonthResultSaver.h"
#include "infobase/PayKindCodes.h"
#include "payroll/AverageAbsences.h"
#include "payroll/AverageEarnings.h"
#include "payroll/Bases.h"
#include "payroll/Contributions.h"
#include "payroll/IncomeTax.h"
#include "payroll/MonthMoney.h"
#include "payroll/PayKinds.h"
#include "payroll/Regional.h"
#include "payroll/Settlement.h"
#include "payroll/ScheduleNorm.h"
#include "values/Values.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace kalvor {

using namespace infobase;

namespace {

// A row appended directly (its amount rounded by the caller), of the origin
// its record names (OriginTag; 0 for the month's own rules).
int DirectRow(CalcPass& p, int code, double amount, int month, int origin = 0)
{
    AccrualRow row;
    row.kod = u16(code);
    row.sum = amount;
    row.mes = u16(month);
    row.hrRest = u16(origin);
    return AppendRowRaw(p, row);
}

// The months of the accrual rows, each at its first row.
std::vector<int> RowMonths(const CalcPass& p)
{
    std::vector<int> months;
    for (int i = 0; i < p.count; ++i) {
        const AccrualRow& r = p.rows[i];
        if (r.kod != 0 && IsAccrualCode(r.kod) && r.mes != 0 &&
            std::find(months.begin(), months.end(), int(r.mes)) == months.end())
            months.push_back(r.mes);
    }
    return months;
}

double SumOfCode(const CalcPass& p, int code, int month = 0)
{
    double s = 0;
    for (int i = 0; i < p.count; ++i)
        if (p.rows[i].kod == code && (month == 0 || p.rows[i].mes == month))
            s += p.rows[i].sum;
    return s;
}

// What is left to pay of the rows made so far: the accruals less the
// deductions that the amount to pay is left after (IsPayReducingCode), in
// whole kopecks; below 0 when the deductions pass the accruals.
double LeftToPay(const CalcPass& p) { return MonthMoneyOf(p.rows, p.count, {.deducts = IsPayReducingCode}).net(); }

// Month index of an employee's date; a two-digit year through the program's window.
int DateMonthIndex(u16 packed)
{
    const PackedDate d(packed);
    return MonthIndex(d.fullYear(), d.month());
}

// --- stages

int Checks(CalcPass& p)
{
    const auto& h = p.rec().head;
    if (p.attr().priznUv == 4 && h.datUv1 == 0 && h.datUv2 == 0)
        return kCalcNoDismissalDate;
    if (h.datPr1 == 0)
        return kCalcNoHireDate;
    if (h.datUv1 != 0 && DateMonthIndex(h.datPr1) > DateMonthIndex(h.datUv1))
        return kCalcBadHireDismissal;
    if (h.datUv2 != 0 && (h.datUv1 == 0 || DateMonthIndex(h.datUv2) < DateMonthIndex(h.datUv1)))
        return kCalcBadHireDismissal;
    return 0;
}

int VacationPay(CalcPass& p)
{
    auto& doc = p.doc;
    const CalcOptions& caller = p.options;
    std::vector<VacationNote> notes;
    int current = -1;
    if (p.mode == CalcStore) {
        notes = p.base().otp.run(p.slot);
    } else if (caller.vacationNoteOnly == 0) {
        if (const VacationNote* note = caller.current()) {
            notes.push_back(*note);
            current = 0;
        }
    } else {
        for (int i = 0; i < int(caller.vacationNotes.size()); ++i)
            if (caller.vacationNotes[std::size_t(i)].dlin != 0) {
                if (i == caller.currentNote)
                    current = int(notes.size());
                notes.push_back(caller.vacationNotes[std::size_t(i)]);
            }
    }
    if (notes.size() >= 2) {
        std::vector<int> order(notes.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return ComparePeriodEntries(notes[std::size_t(a)], notes[std::size_t(b)]) < 0;
        });
        std::vector<VacationNote> sorted;
        int newCurrent = -1;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i] == current)
                newCurrent = int(i);
            sorted.push_back(notes[std::size_t(order[i])]);
        }
        notes = sorted;
        current = newCurrent;
    }
    for (int i = 0; i < int(notes.size()); ++i) {
        const VacationNote& n = notes[std::size_t(i)];
        const bool isCurrent = p.mode == CalcDisplay && i == current;
        if (n.mrp && !isCurrent) {
            const double amount = RoundPayout(RoundByPayKind(n.sum, kCodePayout, doc), doc);
            if (const int r = DirectRow(p, kCodePayout, amount, p.month); r < 0)
                return r;
        }
        if (n.dlin != 0) {
            const int r =
                CalcAverageEarnings(doc, n, p.schedule, p.paymentSystem, p.rows, p.count,
                                    isCurrent || p.mode == CalcStore ? p.workBuffer : nullptr, p.capacity, caller);
            if (r < 0)
                return r;
            p.count += r & 0xFF;
        }
    }
    return 0;
}

int PensionContribution(CalcPass& p)
{
    const auto& firm = p.base().firm;
    if (firm.procPens == 0 || p.rec().head.tabPodoh >= 19)
        return 0;
    if (p.mode == CalcDisplay && p.options.withoutEmployeePension)
        return 0;
    const double rate = firm.procPens / 10000.0;
    for (int m : RowMonths(p)) {
        double a1 = 0, a2 = 0;
        for (int i = 0; i < p.count; ++i) {
            const AccrualRow& r = p.rows[i];
            if (r.kod == 0 || !IsAccrualCode(r.kod) || r.mes != m)
                continue;
            const PayKind* k = PayKindOf(p.doc, r.kod);
            if (!k)
                return kCalcUnknownCode;
            if (k->g11)
                (k->oblPodoh ? a1 : a2) += r.sum;
        }
        // The employee's contribution on the taxed and on the other income;
        // the rows already there for the month are taken into account.
        if (const int r = AppendComputedRow(p, kCodePensionTaxed, a1 * rate - SumOfCode(p, kCodePensionTaxed, m), m);
            r < 0)
            return r;
        if (const int r = AppendComputedRow(p, kCodePensionOther, a2 * rate - SumOfCode(p, kCodePensionOther, m), m);
            r < 0)
            return r;
    }
    return 0;
}

// A loan's instalment, a fixed transfer and a writ stored below zero (a base
// of an older version may hold one; the screens refuse it) deduct nothing: a
// deduction that cannot be makes no row, where a negative one would pay out.
int Loans(CalcPass& p)
{
    const auto& firm = p.base().firm;
    const auto& loans = p.rec().ssud.loans;
    for (std::size_t l = 0; l < loans.size(); ++l) {
        const auto& loan = loans[l];
        if (loan.kod == 0 || loan.sumDolg == 0)
            continue;
        int n = loan.kvMes;
        if (n != 0) {
            double repay = 0;
            for (int s = 0; s < 3 && n > 0; ++s) {
                const int c = loan.mes[std::size_t(s)];
                if (c == 0)
                    continue;
                const double instalment = std::max(0.0, loan.sum[std::size_t(s)]);
                if (c < n) {
                    repay += c * instalment;
                    n -= c;
                } else {
                    repay += n * instalment;
                    n = 0;
                }
            }
            repay = RoundByPayKind(std::min(repay, loan.sumDolg), loan.kod, p.doc);
            if (repay > 0)
                if (const int r = DirectRow(p, loan.kod, repay, p.month, OriginTag(RowOrigin::Loan, int(l))); r < 0)
                    return r;
        }
        if (loan.nalog) {
            const double rate = firm.procSsudWhole * 100 + firm.procSsudHundredths;
            const double interest =
                RoundByPayKind(loan.sumDolg * rate / 10000.0 * p.days() / 365.0, kCodeLoanInterest, p.doc);
            if (interest != 0) {
                if (const int r = DirectRow(p, kCodeLoanInterest, interest, p.month); r < 0)
                    return r;
                if (const int r = DirectRow(p, kCodePayout, interest, p.month); r < 0)
                    return r;
            }
        }
    }
    return 0;
}

int FixedTransfers(CalcPass& p)
{
    const auto& sber = p.rec().sber;
    for (std::size_t i = 0; i < sber.size(); ++i)
        for (std::size_t j = i + 1; j < sber.size(); ++j)
            if (sber[i].kod != 0 && sber[i].kod == sber[j].kod && sber[i].sum == 0 && sber[j].sum == 0)
                return kCalcSameRestTransfers;
    for (const SberRow& s : sber)
        if (s.kod != 0 && s.sum > 0) // 0 is the rest, which BankTransfers sends
            if (const int r = DirectRow(p, s.kod, RoundByPayKind(s.sum, s.kod, p.doc), p.month,
                                        OriginTag(RowOrigin::Transfer));
                r < 0)
                return r;
    return 0;
}

// The claim a row makes on the pay among those that give way to what is left
// to pay, by the row's origin and its pay kind (ClaimOf): a deduction entered
// for the month or a standing one (the employer's own where its kind says
// so), a loan's repayment, a fixed transfer; none for a row that asks nothing.
std::optional<Claim> GivingWayClaim(const CalcPass& p, const AccrualRow& row)
{
    if (row.sum <= 0)
        return std::nullopt;
    const PayKind* kind = PayKindOf(p.doc, row.kod);
    return ClaimOf(OriginOf(row.hrRest), row.kod, kind && kind->udRabotod);
}

// The rows of the month's taxes: the income tax's from `first`, the second
// tax's from `second`, up to `end`.
struct TaxRows {
    int first = 0, second = 0, end = 0;
};

// The claim a row of the pass still asks by (kopecks): the second tax's rows
// and the rows that give way; none for any other (the income tax, taken
// first; a writ's or a fee's row, made when its claim is taken).
std::optional<Claim> AskingClaim(const CalcPass& p, int i, const TaxRows& tax)
{
    if (i >= tax.second && i < tax.end)
        return p.rows[i].sum > 0 ? std::optional(Claim::SecondTax) : std::nullopt;
    return GivingWayClaim(p, p.rows[i]);
}

// What is left to pay when the claim comes: what is left of the rows made
// so far, the rows of the claim and of the claims after it in the table
// (what they ask, in whole kopecks) counted back.
double LeftBefore(const CalcPass& p, Claim claim, const TaxRows& tax)
{
    double left = LeftToPay(p);
    for (int i = 0; i < p.count; ++i)
        if (const std::optional<Claim> c = AskingClaim(p, i, tax); c && *c >= claim)
            left += RoundWhole(p.rows[i].sum);
    return left;
}

// What one writ of the month asks: its place among the writs, its row code,
// whether it is of a fixed sum, and what it asks (ClaimAsks::asked): its percent of the pay
// after tax, at most its claim's cap (WritDeduction), or its fixed sum whole
// (WritAmount); either with what was owed on it before (WritArrearsOf).
struct WritAsk {
    int place = 0, code = 0;
    bool fixed = false;
};

// What the claims of the month ask: the rows that ask it (for a claim whose
// rows the pass made before the settlement, or the writs' rows a fee is
// taken on) or the writs' places, what each asks, and the money the claim's
// cap is taken from (ClaimRoom).
struct ClaimAsks {
    std::vector<int> rows;
    std::vector<WritAsk> writs;
    std::vector<double> asked;
    ClaimMoney money;
};

// The rows of a claim that gives way to what is left to pay (the employer's
// own deductions, the others, a loan, a fixed transfer) ask, in the order
// they were made, what the claims before it in the table leave: the claims
// after it give up first (a fixed transfer, then the loans, then the
// deductions the employee instructed, the union dues, the employer's own).
// An advance larger than the pay still leaves a debt.
ClaimAsks GivingWayAsks(const CalcPass& p, Claim claim)
{
    ClaimAsks a;
    for (int i = 0; i < p.count; ++i)
        if (GivingWayClaim(p, p.rows[i]) == claim) {
            a.rows.push_back(i);
            a.asked.push_back(p.rows[i].sum);
        }
    return a;
}

// Each row of the claim keeps what it took (a zero row goes at the
// compaction). A transfer sends what there is, the rest of a loan's debt
// stays for the next months (the month change takes off the debt what its
// row took), and the rest of a deduction goes to the next month as the debt:
// a standing one's the pass adds up here (p.standingLeft), where what it
// asked is known, for the store to record; an entered one's the store reads
// off the entered row and what its own row took (EnteredDeductionsLeft).
void StoreRowsTaken(CalcPass& p, Claim claim, const ClaimAsks& asks, const std::vector<ClaimTaken>& taken)
{
    const bool debt = RuleOf(claim).rest == RestGoes::CarriedDebt;
    for (std::size_t k = 0; k < asks.rows.size(); ++k) {
        AccrualRow& row = p.rows[asks.rows[k]];
        if (debt && OriginOf(row.hrRest) == RowOrigin::Permanent && taken[k].left > 0)
            p.standingLeft[RestClaimCode(row)] += taken[k].left;
        row.sum = taken[k].took;
    }
}

// The month's final payment, the one the income tax is withheld from: the
// accruals less the money paid already (the advance, a payout, 904; the
// loans' benefit in kind, paid as it is accrued, cancels its own income) and
// less what was withheld already (a tax or pension contribution entered for
// the month, the computed pension contribution); neither the month's computed
// tax rows nor the claims that come after the tax count.
double FinalPayment(const CalcPass& p, const TaxRows& tax)
{
    double before = 0;
    for (int i = 0; i < p.count; ++i) {
        const AccrualRow& row = p.rows[i];
        const bool taxRow = i >= tax.first && i < tax.end;
        if (!taxRow && IsPayReducingCode(row.kod) && !ClaimOf(OriginOf(row.hrRest), row.kod, false))
            before += RoundWhole(row.sum);
    }
    return MonthMoneyOf(p.rows, p.count).accrued - before;
}

// The rows of a tax from `first` to `end`, each asking its amount.
ClaimAsks TaxAsks(const CalcPass& p, int first, int end)
{
    ClaimAsks a;
    for (int i = first; i < end; ++i) {
        a.rows.push_back(i);
        a.asked.push_back(p.rows[i].sum);
    }
    return a;
}

// The income tax takes at most half of the month's final payment
// (IncomeTaxCap), in whole roubles; none when nothing is left to pay, so the
// tax is never booked as withheld from money paid out before it, nor made
// the employee's debt. What it cannot take is tax not withheld: the next
// months' tax, counted since January less the tax withheld, takes it, each
// month again at most half of its payment. A tax returned (a row below zero,
// by a reversal of earlier months) stays as it is.
ClaimAsks IncomeTaxAsks(const CalcPass& p, const TaxRows& tax)
{
    ClaimAsks a = TaxAsks(p, tax.first, tax.second);
    a.money.finalPayment = FinalPayment(p, tax);
    return a;
}

// The second tax (the union dues), by the employee's instruction, takes at
// most what is left to pay once the writs and the employer's own deductions
// are taken (LeftBefore); one returned stays as it is.
ClaimAsks SecondTaxAsks(const CalcPass& p, const TaxRows& tax) { return TaxAsks(p, tax.second, tax.end); }

// The income tax rows, then (from `second` on) those of the second tax.
int IncomeTaxRows(CalcPass& p, bool& saveMaster, int& second)
{
    const std::uint32_t propertyLeft = p.rec().head.imvichOst;
    const int first = p.count;
    int r = CalcIncomeTax(0, p.rows, p.count, p.doc, p.capacity, p.options.incomeTax);
    if (r < 0)
        return r;
    p.count += r;
    // The remaining property deduction lives in the master row: a month that
    // used some of it stores what is left, else the next year would start
    // from a stale remainder.
    saveMaster = p.rec().head.dedMonths != 0 || p.rec().head.imvichOst != propertyLeft;
    second = p.count;
    const int prof = p.attr().tabProf;
    if (prof != 0) {
        r = CalcIncomeTax(prof, p.rows, p.count, p.doc, p.capacity, p.options.incomeTax);
        if (r < 0)
            return r;
        p.count += r;
    }
    for (int i = first; i < p.count; ++i) p.rows[i].hrRest = u16(OriginTag(RowOrigin::Tax));
    return 0;
}

int Advance(CalcPass& p)
{
    if (p.mode == CalcDisplay && p.options.noteAlone())
        return 0;
    if (!p.base().holdsSlot(p.slot))
        return 0;
    const double amount = RoundPayout(RoundByPayKind(p.base().avOf(p.slot), kCodeAdvance, p.doc), p.doc);
    return std::min(0, DirectRow(p, kCodeAdvance, amount, p.month, OriginTag(RowOrigin::Advance)));
}

} // namespace

double WritDeduction(const IspolBlock::Writ& w, double base, double tax, double secondBases, int year, int month)
{
    return std::min(WritAmount(w, base, tax, secondBases, year, month), ClaimCap(WritClaim(w.vid), base - tax));
}

double WritAmount(const IspolBlock::Writ& w, double base, double tax, double secondBases, int year, int month)
{
    const double net = base - tax;
    double amount = w.sum; // a fixed sum
    if (w.priznUd) {
        // A percent of the pay after tax, kind 2 less its own bases.
        const double b = w.vid == 2 ? net - secondBases : net;
        amount = b > 0 ? b * w.sum / 10000.0 : 0;
    }
    if (w.vid == 1 && w.dataEnd != 0) {
        const PackedDate end(w.dataEnd);
        const int endKey = MonthKey(end.fullYear(), end.month()).value();
        const int key = MonthKey(year, month).value();
        if (endKey < key)
            amount = 0;
        else if (endKey == key)
            amount = RoundWhole(amount) * end.day() / DaysInMonth(year, month);
    }
    return amount;
}

namespace {

// The pay the law's limits of deductions are shares of: the pay of the kinds
// writs are taken from (`base`) and the month's income tax (`tax`); 0 or a
// negative code.
int PayAndTax(CalcPass& p, double& base, double& tax)
{
    int cnt = 0;
    double time = 0;
    base = PassBase(p, kBaseRowsOnly, 0, 6, cnt, time);
    tax = SumOfCode(p, kCodeTaxRow);
    return std::min(0, cnt);
}

// The bases a writ is worked out on: the pay and the month's income tax
// (PayAndTax) and, for a writ of kind 2 in percent, the bases of its own
// codes; 0 or a negative code.
int WritBases(CalcPass& p, const IspolBlock::Writ& w, double& base, double& tax, double& second)
{
    if (const int r = PayAndTax(p, base, tax); r < 0)
        return r;
    second = 0;
    if (w.vid == 2 && w.priznUd) {
        // The sick-leave benefits and the benefits for an accident at work,
        // each for the last month, the month and the next month.
        for (const int first : {kFirstSickBenefitCode, kFirstInjuryBenefitCode})
            for (int code = first; code < first + 3; ++code) {
                int c = 0;
                double t = 0;
                second += PassBase(p, kBaseRowsOnly, 0, -code, c, t);
                if (c < 0)
                    return c;
            }
    }
    return 0;
}

// What was owed on the writ at the place when the month began: the rows the
// run recorded for the month (RowOrigin::WritArrears), which the month change
// brought in among the month's entered rows.
double WritArrearsOf(const CalcPass& p, int place)
{
    const int tag = OriginTag(RowOrigin::WritArrears, place);
    double sum = 0;
    for (int i = 0; i < int(p.attr().kvProizv) && i < kStoredRowLimit; ++i)
        if (p.rec().rows[std::size_t(i)].hrRest == tag)
            sum += p.rec().rows[std::size_t(i)].sum;
    return sum;
}

// Whether the row is what a writ took (of the writ's origin, not its postal
// fee).
bool IsWritRow(const AccrualRow& row)
{
    return OriginOf(row.hrRest) == RowOrigin::Writ && row.kod != kCodePostalFee;
}

// What the claims under the law's limits took so far: the writs (their
// postal fees are none of it). The employer's own deductions come after
// them, and ask what they took of nothing before them.
double LimitedTaken(const CalcPass& p)
{
    double sum = 0;
    for (int i = 0; i < p.count; ++i)
        if (IsWritRow(p.rows[i]))
            sum += p.rows[i].sum;
    return sum;
}

// The money a claim of the pay after tax is capped by (ClaimRoom): the pay
// after tax and what the claims under the law's limits before it took.
int LimitedMoney(CalcPass& p, ClaimMoney& money)
{
    double base = 0, tax = 0;
    if (const int r = PayAndTax(p, base, tax); r < 0)
        return r;
    money.payAfterTax = base - tax;
    money.limitedTaken = LimitedTaken(p);
    return 0;
}

// What each writ of the claim asks this month, in the order of their places
// (alimony, then the others: 229-FZ art. 111).
int WritAsks(CalcPass& p, Claim claim, ClaimAsks& a)
{
    const auto& writs = p.rec().ispol.writs;
    for (std::size_t n = 0; n < writs.size(); ++n) {
        const auto& w = writs[n];
        const int code = WritDeductionCode(w.vid);
        if (code == 0 || w.sum <= 0 || WritClaim(w.vid) != claim) // below 0 it cannot be (see Loans)
            continue;
        double base = 0, tax = 0, second = 0;
        if (const int r = WritBases(p, w, base, tax, second); r < 0)
            return r;
        const double amount = w.priznUd ? WritDeduction(w, base, tax, second, p.year, p.month)
                                        : WritAmount(w, base, tax, second, p.year, p.month);
        a.writs.push_back({int(n), code, !w.priznUd});
        a.asked.push_back(RoundByPayKind(RoundWhole(amount), code, p.doc) + WritArrearsOf(p, int(n)));
    }
    return 0;
}

// Each writ's row keeps what it took, the writ's origin by its place. What a
// writ of a fixed sum could not take stays owed on it (p.writArrears, which
// the store records for the next month); what a percent writ could not take
// is recorded for the personal account to show (p.writShortfall), its
// percent asked again of the next month's pay.
int StoreWritsTaken(CalcPass& p, const ClaimAsks& asks, const std::vector<ClaimTaken>& taken)
{
    for (std::size_t k = 0; k < asks.writs.size(); ++k) {
        const WritAsk& w = asks.writs[k];
        if (p.count >= p.capacity)
            return kCalcTooManyRows;
        AccrualRow row;
        row.kod = u16(w.code);
        row.sum = taken[k].took;
        row.mes = u16(p.month);
        row.hrRest = u16(OriginTag(RowOrigin::Writ, w.place));
        p.rows[p.count++] = row; // a zero row goes at the compaction
        (w.fixed ? p.writArrears : p.writShortfall)[std::size_t(w.place)] = taken[k].left;
    }
    return 0;
}

// The writs' postal fees, each by its writ's table (0: none) on what the
// writ took, a cost of sending it: asked once every writ is taken, so that
// no writ gives way to another's fee.
int PostalFeeAsks(CalcPass& p, ClaimAsks& a)
{
    for (int i = 0; i < p.count; ++i) {
        if (!IsWritRow(p.rows[i]) || p.rows[i].sum <= 0)
            continue;
        const int place = p.rows[i].hrRest - OriginTag(RowOrigin::Writ);
        const int table = p.rec().ispol.writs[std::size_t(place)].tabPsbor;
        if (table == 0)
            continue;
        if (table > 20)
            return kCalcPostalFee;
        const double fee = TaxForMonth(table, p.rows[i].sum, p.doc);
        if (const int refused = std::min(0, int(fee)); refused < 0)
            return refused; // the table's error code
        if (fee <= 0)
            continue;
        a.rows.push_back(i);
        a.asked.push_back(RoundByPayKind(fee, kCodePostalFee, p.doc));
    }
    return 0;
}

// Each fee's row keeps what it took, of its writ's origin; what it could not
// take is the employee's debt, recorded with the standing deductions' rest
// (p.standingLeft) for the next month: owed, never dropped.
int StoreFeesTaken(CalcPass& p, const ClaimAsks& asks, const std::vector<ClaimTaken>& taken)
{
    for (std::size_t k = 0; k < asks.rows.size(); ++k) {
        if (taken[k].left > 0)
            p.standingLeft[kCodePostalFee] += taken[k].left;
        if (const int r = DirectRow(p, kCodePostalFee, taken[k].took, p.month, p.rows[asks.rows[k]].hrRest); r < 0)
            return r;
    }
    return 0;
}

// The rest of the pay sent to a bank (a transfer of no amount), then the
// bank's commission on the transfers.
int BankTransfers(CalcPass& p)
{
    const auto& sber = p.rec().sber;
    int restIndex = -1;
    bool cardTransfer = false;
    for (int i = 0; i < int(sber.size()); ++i) {
        const SberRow& s = sber[std::size_t(i)];
        if (s.kod == kCodeCardTransfer)
            cardTransfer = true;
        if (IsTransferCode(s.kod) && s.sum == 0 && restIndex < 0)
            restIndex = i;
    }
    int restRow = -1;
    if (restIndex >= 0) {
        // What is left to pay so far, before the bank's commissions.
        double rest = MonthMoneyOf(p.rows, p.count, {.deducts = IsRestReducingCode}).net();
        const int code = sber[std::size_t(restIndex)].kod;
        rest = RoundPayout(RoundByPayKind(rest, code, p.doc), p.doc);
        // Nothing is left to transfer when the deductions reach the accruals: a
        // negative transfer would hide the employee's debt from the amount to
        // pay and from the month change.
        const int r = rest > 0 ? DirectRow(p, code, rest, p.month, OriginTag(RowOrigin::Transfer)) : 0;
        if (r < 0)
            return r;
        if (r == 1)
            restRow = p.count - 1;
    }
    // The commission is a share of the row it is taken from, at most the
    // whole row: a rate stored above 100 % (an older base may hold one; the
    // firm's screen refuses it) takes the row, never more.
    const int rate = p.base().firm.sbProcSotr;
    if (cardTransfer && p.mode == CalcStore && rate != 0) {
        const int n = p.count;
        for (int i = 0; i < n; ++i) {
            const int code = p.rows[i].kod;
            int commission = 0;
            if (code == kCodeAdvance)
                commission = kCodeCommissionOnAdvance;
            else if (code == kCodePayout)
                commission = kCodeCommissionOnPayout;
            else if (i == restRow)
                commission = kCodeCommissionOnRest;
            if (commission == 0 || p.rows[i].sum <= 0 || FindPayKind(p.doc, commission) < 0)
                continue;
            const double c = ClaimTakes(Claim::Commission, RoundWhole(p.rows[i].sum * rate / 10000.0),
                                        ClaimRoom(RuleOf(Claim::Commission), {.ownRow = p.rows[i].sum}));
            if (c == 0)
                continue;
            p.rows[i].sum -= c;
            if (const int r = DirectRow(p, commission, c, p.month); r < 0)
                return r;
        }
    }
    return 0;
}

// What a claim of the month asks, gathered from the pass, and the money its
// cap is taken from: what is left to pay when it comes (LeftBefore) and, for
// a claim under the law's limits, the pay after tax and what those before it
// took (none for the commission, a share of each row sent, BankTransfers).
int AsksOf(CalcPass& p, Claim claim, const TaxRows& tax, ClaimAsks& asks)
{
    int r = 0;
    switch (claim) {
    case Claim::IncomeTax: asks = IncomeTaxAsks(p, tax); return 0;
    case Claim::SecondTax: asks = SecondTaxAsks(p, tax); break;
    case Claim::Alimony:
    case Claim::Writ: r = WritAsks(p, claim, asks); break;
    case Claim::PostalFee: r = PostalFeeAsks(p, asks); break;
    case Claim::EmployersDeduction:
    case Claim::Deduction:
    case Claim::Loan:
    case Claim::FixedTransfer: asks = GivingWayAsks(p, claim); break;
    case Claim::Commission: return 0;
    }
    if (r < 0)
        return r;
    asks.money.leftToPay = LeftBefore(p, claim, tax);
    return RuleOf(claim).base == ClaimBase::PayAfterTax ? LimitedMoney(p, asks.money) : 0;
}

// Where the pass keeps what each ask of the claim took and left.
int StoreTaken(CalcPass& p, Claim claim, const ClaimAsks& asks, const std::vector<ClaimTaken>& taken)
{
    switch (claim) {
    case Claim::Alimony:
    case Claim::Writ: return StoreWritsTaken(p, asks, taken);
    case Claim::PostalFee: return StoreFeesTaken(p, asks, taken);
    case Claim::Commission: return BankTransfers(p);
    default: StoreRowsTaken(p, claim, asks, taken); return 0;
    }
}

// The settlement of the month's pay: one loop over the claims' table
// (ClaimRules), in the order of their priority; each claim's asks take what
// its rule lets them of the room its base leaves (ClaimRoom, TakeClaims),
// and the pass stores what each took and keeps what each left where the
// rule says.
int Settle(CalcPass& p, const TaxRows& tax)
{
    for (const ClaimRule& rule : ClaimRules()) {
        ClaimAsks asks;
        if (const int r = AsksOf(p, rule.claim, tax, asks); r < 0)
            return r;
        const std::vector<ClaimTaken> taken = TakeClaims(rule.claim, asks.asked, ClaimRoom(rule, asks.money));
        if (const int r = StoreTaken(p, rule.claim, asks, taken); r < 0)
            return r;
    }
    return 0;
}

int NetPay(CalcPass& p, double& pay)
{
    int cnt = 0;
    double time = 0;
    const double b = PassBase(p, kBaseRowsOnly, 0, 0, cnt, time);
    if (cnt < 0)
        return cnt;
    double d = 0;
    for (int i = 0; i < p.count; ++i) {
        const int code = p.rows[i].kod;
        if (!IsPayReducingCode(code))
            continue;
        if (p.mode == CalcDisplay && IsTransferCode(code))
            continue;
        d += p.rows[i].sum;
    }
    pay = 0;
    if (d < b) {
        const double net = b - d;
        const int priznUv = p.attr().priznUv;
        if (priznUv == 0 || priznUv == 3) {
            pay = RoundPayout(net, p.doc);
            if (net - pay >= 1)
                if (const int r = DirectRow(p, kCodeRemainder, net - pay, p.month); r < 0)
                    return r;
        } else if (priznUv == 5) {
            if (const int r = DirectRow(p, kCodeRestPay, net, p.month); r < 0)
                return r;
            pay = net;
        } else {
            pay = net;
        }
    }
    if (p.mode == CalcDisplay && p.options.vacationCalcKind == 2)
        if (VacationNote* note = p.options.current())
            note->sum = pay;
    return 0;
}

int CompactAndCostCodes(CalcPass& p)
{
    int k = 0;
    for (int i = 0; i < p.count; ++i)
        if (p.rows[i].sum != 0 || p.rows[i].kod == kCodeUnpaid)
            p.rows[k++] = p.rows[i];
    for (int i = k; i < p.count; ++i) p.rows[i] = AccrualRow{};
    p.count = k;
    const int shop = p.base().holdsSlot(p.slot) ? p.base().shopOf(p.slot) : 0;
    const auto& spz = p.rec().head.spz;
    for (int i = 0; i < p.count; ++i) {
        AccrualRow& r = p.rows[i];
        // Every row the month keeps names its origin, the month's own rules
        // where no other: the month change tells by it that the record was kept.
        if (r.hrRest == 0)
            r.hrRest = u16(OriginTag(RowOrigin::Computed));
        if (r.otd == 0)
            r.otd = u8(shop);
        if (r.spzCh || r.spzSc || r.spzAu)
            continue;
        const PayKind* kind = PayKindOf(p.doc, r.kod);
        if (!kind)
            return kCalcUnknownCode;
        if (kind->spzCh == 0 && kind->spzSc == 0 && kind->spzAu <= 5) {
            const auto& set = spz[kind->spzAu];
            r.spzCh = set[0] & 0x3FFF;
            r.spzSc = set[1] & 0x3FFF;
            r.spzAu = set[2] & 0x3FFF;
        } else {
            r.spzCh = (kind->spzCh != 0 ? kind->spzCh : spz[0][0]) & 0x3FFF;
            r.spzSc = kind->spzSc;
            r.spzAu = kind->spzAu;
        }
    }
    return 0;
}

// Whether a pay kind's non-zero cost codes are those of the row.
bool KindMatchesRowCodes(const PayKind& k, const AccrualRow& r)
{
    return (!k.spzCh || r.spzCh == k.spzCh) && (!k.spzSc || r.spzSc == k.spzSc) && (!k.spzAu || r.spzAu == k.spzAu);
}

// The income tax spread over the cost codes: each allocation kind whose
// rows bear a share of the tax and whose cost codes are not those of the
// tax row gets a row of that share; the first kind of the tax row's cost
// codes takes the shares back, so that the rows of every cost code add up to
// what that code earned and the amount to pay stays as it is. Without such
// a kind nothing is written.
int CostAllocationRows(CalcPass& p)
{
    const AccrualRow* taxRow =
        std::find_if(p.rows, p.rows + p.count, [](const AccrualRow& r) { return r.kod == kCodeIncomeTax; });
    if (taxRow == p.rows + p.count)
        return 0;
    const AccrualRow tax = *taxRow;
    std::vector<AccrualRow> shares;
    int taxKind = 0;
    double moved = 0;
    for (const CostAllocation& a : CostAllocationSums(p)) {
        const PayKind& k = *PayKindOf(p.doc, a.kind);
        if (KindMatchesRowCodes(k, tax)) {
            taxKind = taxKind != 0 ? taxKind : a.kind;
            continue;
        }
        if (a.tax == 0)
            continue;
        AccrualRow row;
        row.kod = u16(a.kind);
        row.sum = a.tax;
        row.mes = u16(p.month);
        row.hrRest = u16(OriginTag(RowOrigin::Computed));
        row.otd = tax.otd;
        row.spzCh = k.spzCh;
        row.spzSc = k.spzSc;
        row.spzAu = k.spzAu;
        shares.push_back(row);
        moved += a.tax;
    }
    if (taxKind == 0 || shares.empty())
        return 0;
    AccrualRow back;
    back.kod = u16(taxKind);
    back.sum = -moved;
    back.mes = u16(p.month);
    back.hrRest = u16(OriginTag(RowOrigin::Computed));
    back.otd = tax.otd;
    back.spzCh = tax.spzCh;
    back.spzSc = tax.spzSc;
    back.spzAu = tax.spzAu;
    shares.push_back(back);
    for (const AccrualRow& row : shares)
        if (const int r = AppendRowRaw(p, row); r < 0)
            return r;
    return 0;
}

// The days of earlier months may not add up to more than the month has.
int DaysCheck(CalcPass& p)
{
    std::vector<int> months;
    for (int i = 0; i < p.count; ++i) {
        const AccrualRow& r = p.rows[i];
        if (r.kod == 0 || !IsAccrualCode(r.kod) || r.dn == 0 || r.mes == 0 || r.mes > 12 ||
            OpensNoDaysCheckMonth(r.kod))
            continue;
        if (r.mes == p.month || r.mes == p.nextMonth || r.mes == p.monthAfter)
            continue;
        if (std::find(months.begin(), months.end(), int(r.mes)) == months.end())
            months.push_back(r.mes);
    }
    const auto& rec = p.rec();
    for (int m : months) {
        const int y = m < p.month ? p.year : p.year - 1;
        const int len = DaysInMonth(y, m);
        int offset = m - p.month;
        if (offset > 0)
            offset -= 12;
        int pd = 0, pm = 0;
        CalcScheduleNorm(WorkSchedule::ReportingMonth + offset, p.workSchedule(), 1, 31, pd, pm, p.doc);
        double calendar = 0, other = 0;
        auto add = [&](int code, double sum, int days) {
            if (code == 0 || !IsAccrualCode(code) || (IsLeftOutOfDaysCheckCode(code) && !IsCalendarDaysCode(code)))
                return;
            const double signedDays = sum < 0 ? -days : days;
            (IsCalendarDaysCode(code) ? calendar : other) += signedDays;
        };
        for (int i = 0; i < p.count; ++i)
            if (p.rows[i].mes == m)
                add(p.rows[i].kod, p.rows[i].sum, p.rows[i].dn);
        for (int i = 0; i < rec.warKv && i < int(rec.waria.size()); ++i) {
            const WariaEntry& e = rec.waria[std::size_t(i)];
            if (e.inUse() && e.mes == m && e.god == y)
                add(e.kod, e.sum, e.dn);
        }
        const double total = calendar + (pd != 0 ? other * len / pd : 0.0);
        if (total > len + 1)
            return kCalcTooManyDays;
    }
    return 0;
}

// What the deductions entered for the month asked and their own rows did not
// take (kopecks), by the code of the claim (RestClaimCode): the employee's
// debt. Each asks its amount as the pass took it in (CarriedRows), and the
// rows of its place (OriginTag) hold what it took: nothing where a standing
// entry recalculated took it out of the pass (RemoveRowsOfCode), so that it
// is deferred a month, never lost.
std::map<int, double> EnteredDeductionsLeft(const CalcPass& p)
{
    std::map<int, double> took;
    for (int i = 0; i < p.count; ++i)
        if (OriginOf(p.rows[i].hrRest) == RowOrigin::Entered)
            took[p.rows[i].hrRest] += p.rows[i].sum;
    std::map<int, double> left;
    for (int i = 0; i < int(p.attr().kvProizv) && i < kStoredRowLimit; ++i) {
        const AccrualRow& entered = p.rec().rows[std::size_t(i)];
        if (!EnteredRowLeavesDebt(entered, p.rec().ispol))
            continue;
        const double rest =
            RoundByPayKind(entered.sum, entered.kod, p.doc) - took[OriginTag(RowOrigin::Entered, i)];
        if (rest > 0)
            left[RestClaimCode(entered)] += rest;
    }
    return left;
}

// The rows of the next month the run records, of no cost codes: what the
// standing deductions asked and the pay could not take, the employee's debt
// (915 of origin StandingDebt, a row for each claim's code, which it keeps:
// CarriedDebtRow), the same of the deductions entered for the month (915 of
// origin EnteredDebt, a row for each claim's code), and what each writ of a
// fixed sum could not take, owed on it (the writ's code, of origin
// WritArrears by its place);
// the month change makes them rows entered for that month; and the month's
// own debt, where the money paid already passes the accruals (915 of origin
// MonthDebt, by cost group where the groups are kept: MonthsOwnDebts). With
// them, of the month itself, what each percent writ could not take (the
// writ's code, of origin WritShortfall by its place), which only informs.
// Nothing left, no row.
std::vector<AccrualRow> RecordedRows(const CalcPass& p)
{
    std::vector<AccrualRow> rows;
    const auto add = [&](int code, double sum, int origin, int month) {
        if (sum <= 0)
            return;
        AccrualRow row;
        row.kod = u16(code);
        row.sum = sum;
        row.mes = u16(month);
        row.hrRest = u16(origin);
        rows.push_back(row);
    };
    for (const auto& [origin, left] : {std::pair{RowOrigin::StandingDebt, p.standingLeft},
                                        std::pair{RowOrigin::EnteredDebt, EnteredDeductionsLeft(p)}})
        for (const auto& [claim, sum] : left)
            if (sum > 0)
                rows.push_back(CarriedDebtRow(claim, sum, p.nextMonth, OriginTag(origin)));
    const auto& writs = p.rec().ispol.writs;
    for (std::size_t n = 0; n < writs.size(); ++n)
        add(WritDeductionCode(writs[n].vid), p.writArrears[n], OriginTag(RowOrigin::WritArrears, int(n)), p.nextMonth);
    const std::vector<AccrualRow> own =
        MonthsOwnDebts({p.rows, std::size_t(p.count)}, p.doc, p.nextMonth, OriginTag(RowOrigin::MonthDebt));
    rows.insert(rows.end(), own.begin(), own.end());
    for (std::size_t n = 0; n < writs.size(); ++n) // after what is owed (RecordRunRows)
        add(WritDeductionCode(writs[n].vid), p.writShortfall[n], OriginTag(RowOrigin::WritShortfall, int(n)),
            p.month);
    return rows;
}

// Whether a row of later months is one the run of the month recorded: of
// its origins, of the next month, or of the month itself for a shortfall.
bool IsRunRecordedRow(const AccrualRow& row, const CalcPass& p)
{
    const RunRecordedRows recorded = RunRecordedOrigins();
    const int month = OriginOf(row.hrRest) == RowOrigin::WritShortfall ? p.month : p.nextMonth;
    return row.hrRest >= recorded.first && row.hrRest <= recorded.last && row.mes == month;
}

// The run's recorded rows (RecordedRows, what is owed first) take the
// places, among the rows of later months (from kStoredRowLimit on), of those
// an earlier run of the month recorded, then free ones, so a month computed
// again keeps one of each; false, nothing changed, when what is owed does not
// fit: nothing owed is dropped. A row that only informs (a percent writ's
// shortfall) takes a place only where one is left: it never refuses the month.
bool RecordRunRows(CalcPass& p, const std::vector<AccrualRow>& recorded)
{
    auto& rows = p.rec().rows;
    std::vector<std::size_t> places;
    for (std::size_t i = kStoredRowLimit; i < rows.size(); ++i)
        if (rows[i].isEmpty() || IsRunRecordedRow(rows[i], p))
            places.push_back(i);
    const auto owed = std::count_if(recorded.begin(), recorded.end(), [](const AccrualRow& r) {
        return OriginOf(r.hrRest) != RowOrigin::WritShortfall;
    });
    if (places.size() < std::size_t(owed))
        return false;
    for (const std::size_t i : places) rows[i] = AccrualRow{};
    for (std::size_t k = 0; k < recorded.size() && k < places.size(); ++k) rows[places[k]] = recorded[k];
    return true;
}

int Store(CalcPass& p, bool saveMaster)
{
    auto& base = p.base();
    EmployeeAttributes& a = p.attr();
    const int stored = a.kvProizv;
    if (p.count > kStoredRowLimit - stored)
        return kCalcTooManyRows; // computed rows are never dropped silently
    // An amount that is not a finite number within the money range is never stored.
    const auto inRange = [](const AccrualRow& row) { return IsMoneyInRange(row.sum); };
    const std::vector<AccrualRow> recorded = RecordedRows(p);
    if (!std::all_of(p.rows, p.rows + p.count, inRange) || !std::all_of(recorded.begin(), recorded.end(), inRange))
        return kCalcMeaningMismatch;
    // Nor is what the employee owes ever dropped for want of a place.
    if (!RecordRunRows(p, recorded))
        return kCalcTooManyRows;
    auto& rows = p.rec().rows;
    for (int i = stored; i < kStoredRowLimit; ++i) rows[std::size_t(i)] = AccrualRow{};
    std::copy(p.rows, p.rows + p.count, rows.begin() + stored);
    std::stable_sort(rows.begin() + stored, rows.begin() + stored + p.count,
                     [](const AccrualRow& x, const AccrualRow& y) { return x.kod < y.kod; });
    // The amount to pay is the one every document works out of the stored
    // rows; a month stored has no error. The master row, the month's rows,
    // the status word and the amount to pay are stored together or not at all
    // (a refusal leaves memory to the caller to give back).
    a.err = 0;
    base.zar1Of(p.slot) = AmountToPay(MonthMoneyOfRecord(p.rec(), a.kvProizv), p.doc);
    SaveCalculatedMonth(base, p.slot, saveMaster, p.options.rowsGroup);
    return 0;
}

} // namespace

std::vector<CostAllocation> CostAllocationSums(const CalcPass& p)
{
    std::vector<CostAllocation> out;
    for (int code = kFirstCostGroupCode; code <= kLastCostGroupCode; ++code) {
        const PayKind* k = PayKindOf(p.doc, code);
        if (!k || (k->spzCh == 0 && k->spzSc == 0 && k->spzAu == 0))
            continue;
        CostAllocation a;
        a.kind = code;
        for (int i = 0; i < p.count; ++i) {
            const AccrualRow& r = p.rows[i];
            if (r.kod == 0 || r.kod == kCodeUnpaid)
                continue;
            if ((k->spzCh && r.spzCh != k->spzCh) || (k->spzSc && r.spzSc != k->spzSc) ||
                (k->spzAu && r.spzAu != k->spzAu))
                continue;
            const double amount = IsAccrualCode(r.kod) ? r.sum : -r.sum;
            a.total += amount;
            if (const PayKind* rk = PayKindOf(p.doc, r.kod)) {
                if (rk->oblProf)
                    a.profBase += amount;
                if (rk->oblPodoh)
                    a.taxBase += amount;
            }
        }
        a.tax = CalcContribution(0, a.taxBase / 100, p.doc);
        out.push_back(a);
    }
    return out;
}

int CalcAccrualsAndTaxes(CalcPass& p)
{
    auto& doc = p.doc;
    int r = Checks(p);
    if (r < 0)
        return r;

    // The supplements read the bases up to two months ahead.
    const bool callerWindow = p.vacationWindow;
    p.vacationWindow = true;
    if (p.count > 0)
        r = RegionalNorthernRows(p, false);
    p.vacationWindow = callerWindow;
    if (r < 0)
        return r;
    if ((r = AbsenceAverageRows(p)) < 0)
        return r;

    if (const VacationNote* note = p.options.current(); p.mode == CalcDisplay && note) {
        if ((note->dlin & 127) == 0)
            return kCalcNoPlannedTime;
        if (note->dlinHundredths != 0 && (note->dBegin != 0 || note->mBegin != 0))
            return kCalcPartMonthVacation;
    }
    if ((r = VacationPay(p)) < 0)
        return r;

    p.vacationWindow = true;
    r = RegionalNorthernRows(p, true);
    p.vacationWindow = callerWindow;
    if (r < 0)
        return r;

    bool saveMaster = false;
    p.standingLeft.clear();
    p.writArrears = {};
    p.writShortfall = {};
    if ((r = PensionContribution(p)) < 0)
        return r;
    if ((r = Loans(p)) < 0)
        return r;
    if ((r = FixedTransfers(p)) < 0)
        return r;
    TaxRows tax{.first = p.count};
    if ((r = IncomeTaxRows(p, saveMaster, tax.second)) < 0)
        return r;
    tax.end = p.count;
    if ((r = Advance(p)) < 0)
        return r;
    if ((r = Settle(p, tax)) < 0)
        return r;
    if (p.mode == CalcStore) {
        r = CalcMonthContributions(p.rows, p.count, doc, p.capacity);
        if (r < 0)
            return r;
        p.count += r;
    }
    double pay = 0;
    if ((r = NetPay(p, pay)) < 0)
        return r;
    if ((r = CompactAndCostCodes(p)) < 0)
        return r;
    if (p.mode == CalcDisplay)
        return p.count;
    if ((r = CostAllocationRows(p)) < 0)
        return r;

    // The days check comes before the store, so that a failed employee
    // stores nothing.
    if ((r = DaysCheck(p)) < 0)
        return r;
    if ((r = Store(p, saveMaster)) < 0)
        return r;
    return p.count;
}

} // namespace kalvor
