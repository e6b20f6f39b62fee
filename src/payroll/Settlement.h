#pragma once
// The settlement of the month's pay: what each claim on the pay takes of what
// it asks. The claims are a table, in the order the month takes them (the
// run settles them by one loop over it, each claim at most what the claims
// before it leave and its cap by the law); each says its cap, how its asks
// share what it may take, how what it takes is cut (whole roubles or
// kopecks) and where what it cannot take goes. One function (ClaimTakes)
// holds the rule "at most what is left, or the claim's own cap" for every
// claim of the month.
#include "infobase/MonthResultSaver.h"
#include "infobase/Records.h"
#include "payroll/PayrollDocument.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kalvor {

// Who claims a part of the month's pay, in the order the month takes them.
enum class Claim : std::uint8_t {
    IncomeTax, // the month's income tax: at most half of the payment (IncomeTaxCap)
    // alimony (a writ of kind 1): at most 70 % of the pay after tax (229-FZ
    // art. 99 p. 3, Labour Code art. 138); alimony first (229-FZ art. 111)
    Alimony,
    // any other writ (kinds 2 and 3): the writs together at most half of the
    // pay after tax (229-FZ art. 99 p. 2), in proportion to what each asks
    // when what the alimony leaves of it does not cover them all
    Writ,
    PostalFee, // the writs' postal fees, a cost of their sending: after every writ
    // a deduction the employer makes on its own (damage, Labour Code art.
    // 248; an unworked advance, art. 137), told by its pay kind
    // (PayKind::udRabotod): at most 20 % of the pay after tax, and with the
    // writs at most half of it (art. 138)
    EmployersDeduction,
    SecondTax, // the second tax of the employee's table (union dues): by his instruction
    Deduction, // any other deduction entered for the month or standing: by his instruction
    Loan, // a loan's instalment
    FixedTransfer, // a transfer of a fixed amount
    Commission, // the bank's commission: a share of the row it is taken from
};
inline constexpr int kClaimCount = 10;

// Where what a claim cannot take goes.
enum class RestGoes : std::uint8_t {
    NextMonthsTax, // the next months' tax, counted since January, takes it
    // the employee's debt, carried into the next month (915): the run records
    // it as a row of the next month, a standing deduction's rest and a
    // postal fee's (RowOrigin::StandingDebt) and an entered one's
    // (RowOrigin::EnteredDebt)
    CarriedDebt,
    LoanDebt, // the loan's debt stays and its instalment stays due
    // what a writ of a fixed sum could not take stays owed on it: the run
    // records it as a row of the next month (RowOrigin::WritArrears), which
    // the writ asks again with its sum; a percent writ's rest is recorded as
    // a row of the month that only informs (RowOrigin::WritShortfall), shown
    // on the personal account
    OwedOnWrit,
    Nothing, // nothing: a transfer sends what there is, a commission is a share
};

// How what a claim takes is cut when it cannot take all it asks.
enum class ClaimCut : std::uint8_t {
    WholeRoubles, // the income tax is withheld in whole roubles
    Kopecks,
};

// The base a claim's cap is taken from.
enum class ClaimBase : std::uint8_t {
    // half of the month's final payment (IncomeTaxCap): the income tax
    FinalPayment,
    // the law's shares of the pay after tax (ClaimRule::ownCap, jointCap),
    // at most what is left to pay
    PayAfterTax,
    LeftToPay, // what is left to pay
    OwnRow, // the row it is a share of: the bank's commission
};

// How the asks of one claim share what it may take when it cannot take all.
enum class ClaimShare : std::uint8_t {
    InOrder, // each at most what the asks before it leave
    // each in proportion to what it asks (229-FZ art. 111 p. 3), the shares
    // adding up to the room to the last unit of the claim's cut: the units
    // the shares cut down leave go one each to the largest remainders
    InProportion,
};

struct ClaimRule {
    Claim claim;
    int priority; // the law's order: a claim of a smaller number is taken first
    ClaimBase base;
    ClaimShare share;
    ClaimCut cut;
    RestGoes rest;
    // For the base PayAfterTax, percents of the pay after tax: the most the
    // claim's own asks take (ownCap), and the most the claims under the
    // law's limits take together, the claim and those before it (jointCap).
    int ownCap = 0, jointCap = 0;
};

// The claims' table, in the order of their priority.
const std::array<ClaimRule, kClaimCount>& ClaimRules();
const ClaimRule& RuleOf(Claim claim);

// The money the claims' caps are taken from, as the settlement stands when a
// claim comes (kopecks): the month's final payment, the pay after tax and
// what the claims under the law's limits before it took of it (the writs and
// the employer's own deductions, their postal fees none of it), what is left
// to pay (the claims that give way to the claim counted back), the row a
// share is taken of.
struct ClaimMoney {
    double finalPayment = 0;
    double payAfterTax = 0, limitedTaken = 0;
    double leftToPay = 0;
    double ownRow = 0;
};

// The most the asks of a claim take together: the cap its rule's base gives,
// never below zero.
double ClaimRoom(const ClaimRule& rule, const ClaimMoney& money);

// The most a claim of the base PayAfterTax takes by its own cap (ownCap) of
// the pay after tax, whatever the others took; 0 for a claim of another
// base, and when nothing is left after the tax.
double ClaimCap(Claim claim, double payAfterTax);

// What one ask of a claim took and what it left (kopecks).
struct ClaimTaken {
    double took = 0, left = 0;
};

// What each ask of the claim takes of `room`: all of them when they fit;
// else, by the claim's rule, each at most what the asks before it leave or
// each in proportion to what it asks, cut by the claim's rule (ClaimTakes),
// the shares adding up to the room so cut. An ask below zero (a tax a
// reversal returns) stays as it is, leaves nothing and takes no room.
std::vector<ClaimTaken> TakeClaims(Claim claim, const std::vector<double>& asks, double room);

// What a claim takes of what it asks (kopecks): all of it when `most` (what is
// left to pay, or the claim's own cap, the smaller) allows, else `most` cut
// down by the claim's rule, never below zero. What a claim asks below zero (a
// tax a reversal returns) is no claim on the pay: it stays as it is.
double ClaimTakes(Claim claim, double asked, double most);

// The claim a writ of the kind makes: alimony (kind 1) before any other writ.
Claim WritClaim(int kind);

// The most the month's income tax takes (kopecks): half of the payment it is
// withheld from (Tax Code art. 226 p. 4 as of 2010-2011: the tax withheld may
// not pass half of the payment), the month's final payment: what the accruals
// leave once the money paid already (the advance, the payouts) and what was
// withheld already are taken; none when nothing is left. The tax is never
// withheld from money paid out before it: what the final payment cannot
// bear stays tax not withheld, which the next months' tax takes.
double IncomeTaxCap(double finalPayment);

// Where a row of the month's pass comes from, kept with the row where the
// base keeps it (the spare bits of its hours word, hrRest): entered for the
// month (by its place among the month's entered rows), a standing payment or
// deduction (by its place among them), a loan (0-3), a transfer to a bank, a
// writ (0-2; its postal fee too), the tax, the advance, or the month's own
// rules (Computed: the accruals, a payout, the contributions and the rest).
// The settlement asks it which claim a row makes (ClaimOf); the month change
// carries what each claim left by what its own row took.
//
// Rows the run stores among the rows of later months: what the standing
// deductions asked and the pay could not take, the employee's debt (915) of
// the next month (StandingDebt), the same of the deductions entered for the
// month (EnteredDebt), what a writ of a fixed sum could not take, owed on
// it (WritArrears, by the writ's place, of the writ's code), which the writ
// asks again with its sum in the next month, and the month's own debt
// (MonthDebt): where the money paid already (an advance, a payout) and the
// rows withheld by hand pass the accruals, the difference, by cost group
// where the groups 940-964 are kept (MonthsOwnDebts). Among them too, of the month
// itself, what a percent writ could not take (WritShortfall, by the writ's
// place, of the writ's code): a row that only informs, shown on the personal
// account, which no sum counts (it is none of the month's rows) and the month
// change lets go with its month. The run tells its own rows by them, to put
// them in place of those an earlier run of the month stored.
//
// The run stores the origin of every row it computes, Computed where no other
// is, so that a month whose record was kept is told by its rows: a month
// computed before the record was kept holds no origin in any row (None).
enum class RowOrigin : std::uint8_t {
    None,
    Computed,
    Entered,
    Permanent,
    Loan,
    Transfer,
    Writ,
    Tax,
    Advance,
    StandingDebt,
    WritArrears,
    EnteredDebt,
    WritShortfall,
    MonthDebt
};
// The records of the rows of later months that only the run gives
// (StandingDebt, WritArrears, EnteredDebt, WritShortfall, MonthDebt): a month
// that keeps no results loses them.
infobase::RunRecordedRows RunRecordedOrigins();
// The record of a row of the origin and place (0 for None or a place out of
// range; the origins of one row a month take place 0).
int OriginTag(RowOrigin origin, int place = 0);
// The origin a row's record names.
RowOrigin OriginOf(int tag);

// The claim a row of the origin and code makes on the pay among those that
// give way to what is left to pay (a deduction, a loan, a fixed transfer),
// none for any other. A loan's and a transfer's rows give way whatever their
// code; an entered or a standing row by what its code records (EnteredClaim),
// a deduction the employer's own when its pay kind says so (`employersOwn`,
// PayKind::udRabotod). A code that does not reduce the pay makes no claim.
std::optional<Claim> ClaimOf(RowOrigin origin, int code, bool employersOwn);

// The claim a row entered for the month, or a standing one, makes by its
// code: none for the money paid out already (the advance, a payout) and for
// what the law withholds first (the income tax, the employee's pension
// contribution); a transfer sends what there is; any other deduction leaves
// the employee's debt where the pay is short.
std::optional<Claim> EnteredClaim(int code);

// Whether a row entered for the month is what a writ owed from before
// (RowOrigin::WritArrears) whose writ still stands on the card (a kind that
// deducts, an amount): the writ asks it with its own (WritArrearsOf), and the
// row deducts nothing by itself. A writ cleared since (its term ended at the
// month change, or taken off the card) leaves the row a deduction entered
// for the month: what was owed stays owed, never dropped.
bool OwedOnStandingWrit(const infobase::AccrualRow& entered, const infobase::IspolBlock& writs);

// Whether a row entered for the month leaves the employee's debt where the
// pay cannot hold it whole: a deduction that gives way (EnteredClaim), not a
// transfer, which sends what there is, nor what a standing writ asks
// (OwedOnStandingWrit).
bool EnteredRowLeavesDebt(const infobase::AccrualRow& entered, const infobase::IspolBlock& writs);

// A carried debt (915) holds no time: the run keeps in its time word (hours
// x 60 + minutes, RowMinutes) the code of the claim whose rest it carries,
// so that the debt is posted to that claim's account, and the month change
// and the next month's run carry the code on with the row. The code of the
// claim a carried-debt row comes from: a deduction's code (700-937, not the
// carried debt's own), 0 when the row does not say (a row of any other
// code, a debt entered by hand, one the month change carries of the month's
// own balance, or one stored before the code was kept).
int CarriedClaimCode(const infobase::AccrualRow& row);
// The carried debt (915) of `claimCode`'s rest: `sum` kopecks, of the month,
// with the record of its origin; no time but the claim's code (CarriedClaimCode).
infobase::AccrualRow CarriedDebtRow(int claimCode, double sum, int month, int origin);
// The code of the claim whose rest a deduction's row leaves: its own code, or
// for a carried debt the code of the claim it carries (CarriedClaimCode).
int RestClaimCode(const infobase::AccrualRow& row);

// The month's own debts, worked out of the month's computed rows: where the
// money paid already (an advance, a payout) and the rows withheld by hand
// pass the accruals. Each cost-allocation group (the pay kinds 940-964 that
// name cost codes) whose rows' balance, accruals (not the unpaid time) less
// deductions (IsMonthDeductionCode), is below zero gives a carried debt
// (915) of that much with the group's cost codes, and its balance counts
// among the deductions; where the accruals then fall short of the deductions
// (each cut to whole kopecks), one more 915 carries the difference, with
// `besides` (kopecks, what else the same row carries) added. Rows of month
// `month`, of origin record `origin`; they say no claim (CarriedClaimCode).
std::vector<infobase::AccrualRow> MonthsOwnDebts(std::span<const infobase::AccrualRow> rows, const PayrollDoc& doc,
                                                 int month, int origin, double besides = 0);

// The writ (1-3, its place on the screen) whose shortfall the row records,
// 0 for any other row (RowOrigin::WritShortfall).
int ShortfallWritOf(const infobase::AccrualRow& row);
// The personal account's name of a shortfall's row ("Не удержано по и/л 2",
// twenty characters, as the printed account's column holds); empty for any
// other row.
QString ShortfallName(const infobase::AccrualRow& row);

} // namespace kalvor
