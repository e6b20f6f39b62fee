// The settlement's table of claims: what each claim takes of what it asks
// when the pay holds all of it, part of it or nothing, each cut by its own
// rule; the income tax's cap of half the payment; the record a row keeps of
// its origin, and the claim its origin makes.
#include "payroll/Settlement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace kalvor;

namespace {

struct Case {
    Claim claim;
    double asked, most, takes; // kopecks
};

// The income tax is withheld in whole roubles, every other claim in kopecks.
const Case kCases[] = {
    // All it asks, when the pay holds it (to the kopeck) or more.
    {Claim::IncomeTax, 650'000, 650'000, 650'000},
    {Claim::IncomeTax, 650'000, 4'350'000, 650'000},
    {Claim::SecondTax, 43'500, 43'500, 43'500},
    {Claim::Alimony, 576'375, 1'152'750, 576'375},
    {Claim::Writ, 1'087'500, 2'175'000, 1'087'500},
    {Claim::PostalFee, 10'875, 99'999, 10'875},
    {Claim::EmployersDeduction, 79'340, 79'340, 79'340},
    {Claim::Deduction, 4'000'000, 4'000'000, 4'000'000},
    {Claim::Loan, 3'000'000, 3'000'001, 3'000'000},
    {Claim::FixedTransfer, 150'000, 9'999'999'900, 150'000},
    {Claim::Commission, 50'250, 3'350'000, 50'250},
    // Part of it: the tax of 1,150.00 with 1,000.99 of room withholds
    // 1,000.00 (whole roubles); the union dues of 100.00 with 60.99 of room
    // take 60.99 (kopecks); every other claim takes the room to the kopeck,
    // a half kopeck of room (a half of an odd amount) cut down.
    {Claim::IncomeTax, 115'000, 100'099, 100'000},
    {Claim::IncomeTax, 650'000, 99, 0},
    {Claim::SecondTax, 10'000, 6'099, 6'099},
    {Claim::SecondTax, 10'000, 6'099.5, 6'099},
    {Claim::Alimony, 1'152'750, 576'375, 576'375},
    {Claim::Writ, 1'087'500, 1'000'000.5, 1'000'000},
    {Claim::PostalFee, 10'875, 10'000, 10'000},
    {Claim::EmployersDeduction, 1'000'000, 79'340, 79'340},
    {Claim::Deduction, 4'000'000, 3'262'500, 3'262'500},
    {Claim::Loan, 3'000'000, 2'350'000, 2'350'000},
    {Claim::FixedTransfer, 9'999'999'900, 1'350'000, 1'350'000},
    {Claim::Commission, 5'025'000, 3'350'000, 3'350'000},
    // Nothing, when nothing is left or less than nothing.
    {Claim::IncomeTax, 650'000, 0, 0},
    {Claim::SecondTax, 43'500, -1'000, 0},
    {Claim::Writ, 1'087'500, -0.5, 0},
    {Claim::Deduction, 4'000'000, -4'000'000, 0},
    {Claim::Loan, 3'000'000, 0, 0},
    // What is asked below zero (a tax a reversal returns) stays as it is.
    {Claim::IncomeTax, -650'000, 0, -650'000},
    {Claim::SecondTax, -1'000, -5'000, -1'000},
};

TEST(Settlement, EachClaimTakesAtMostItsRoomCutByItsOwnRule)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "claim " << int(c.claim) << " asks " << c.asked << " room " << c.most);
        EXPECT_DOUBLE_EQ(ClaimTakes(c.claim, c.asked, c.most), c.takes);
    }
}

// The table lists every claim once, in the order of the law's priority,
// with the base its cap is taken from and the caps (percents of the pay
// after tax: alimony 70, the other writs with it 50, the employer's own
// deductions 20 and with the writs 50; Labour Code art. 138, 229-FZ art.
// 99), how its asks share it, how what it takes is cut and where what it
// cannot take goes. The postal fees follow every writ and their rest is the
// employee's debt; the union dues, the employee's own instruction, follow
// the writs and the employer's own deductions.
TEST(Settlement, TheClaimsTableSaysWhereEachRestGoes)
{
    using B = ClaimBase;
    using S = ClaimShare;
    constexpr ClaimCut Kop = ClaimCut::Kopecks;
    const struct {
        Claim claim;
        ClaimBase base;
        ClaimShare share;
        ClaimCut cut;
        RestGoes rest;
        int ownCap, jointCap;
    } want[] = {
        {Claim::IncomeTax, B::FinalPayment, S::InOrder, ClaimCut::WholeRoubles, RestGoes::NextMonthsTax, 0, 0},
        {Claim::Alimony, B::PayAfterTax, S::InProportion, Kop, RestGoes::OwedOnWrit, 70, 70},
        {Claim::Writ, B::PayAfterTax, S::InProportion, Kop, RestGoes::OwedOnWrit, 50, 50},
        {Claim::PostalFee, B::LeftToPay, S::InOrder, Kop, RestGoes::CarriedDebt, 0, 0},
        {Claim::EmployersDeduction, B::PayAfterTax, S::InOrder, Kop, RestGoes::CarriedDebt, 20, 50},
        {Claim::SecondTax, B::LeftToPay, S::InOrder, Kop, RestGoes::NextMonthsTax, 0, 0},
        {Claim::Deduction, B::LeftToPay, S::InOrder, Kop, RestGoes::CarriedDebt, 0, 0},
        {Claim::Loan, B::LeftToPay, S::InOrder, Kop, RestGoes::LoanDebt, 0, 0},
        {Claim::FixedTransfer, B::LeftToPay, S::InOrder, Kop, RestGoes::Nothing, 0, 0},
        {Claim::Commission, B::OwnRow, S::InOrder, Kop, RestGoes::Nothing, 0, 0},
    };
    ASSERT_EQ(ClaimRules().size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ClaimRules()[i].claim, want[i].claim);
        EXPECT_EQ(ClaimRules()[i].base, want[i].base);
        EXPECT_EQ(ClaimRules()[i].share, want[i].share);
        EXPECT_EQ(ClaimRules()[i].cut, want[i].cut);
        EXPECT_EQ(ClaimRules()[i].rest, want[i].rest);
        EXPECT_EQ(ClaimRules()[i].ownCap, want[i].ownCap);
        EXPECT_EQ(ClaimRules()[i].jointCap, want[i].jointCap);
        EXPECT_EQ(RuleOf(want[i].claim).claim, want[i].claim);
        if (i > 0) {
            EXPECT_GT(ClaimRules()[i].priority, ClaimRules()[i - 1].priority);
        }
    }
}

// The room each claim's base gives: the tax half of the final payment of
// 6,000.00, 3,000.00; the writs half of the pay after tax of 23,055.00,
// 11,527.50, less the 5,763.75 the alimony took, 5,763.75, or what is left
// to pay when less (1,000.00); a deduction what is left to pay; a commission
// its own row; never below zero.
// Alimony on a pay after tax of 20,000.00: 70 % = 14,000.00, not the half.
// The employer's own deduction on 3,967.00: 20 % = 793.40 of the 2,167.00
// left; on 20,000.00 after writs that took 8,000.00: the fifth, 4,000.00,
// and the half less the writs', 10,000.00 - 8,000.00 = 2,000.00, the
// smaller; after writs that took 10,000.00 or more, nothing.
TEST(Settlement, EachClaimsRoomIsTakenFromItsOwnBase)
{
    EXPECT_DOUBLE_EQ(ClaimRoom(RuleOf(Claim::IncomeTax), {.finalPayment = 600'000, .leftToPay = 1}), 300'000);
    EXPECT_DOUBLE_EQ(ClaimRoom(RuleOf(Claim::IncomeTax), {.finalPayment = -100'000}), 0);
    const ClaimMoney writs{.payAfterTax = 2'305'500, .limitedTaken = 576'375, .leftToPay = 1'729'125};
    EXPECT_DOUBLE_EQ(ClaimRoom(RuleOf(Claim::Writ), writs), 576'375);
    EXPECT_DOUBLE_EQ(ClaimRoom(RuleOf(Claim::Alimony), {.payAfterTax = 2'305'500, .leftToPay = 100'000}), 100'000);
    EXPECT_DOUBLE_EQ(ClaimRoom(RuleOf(Claim::Writ), {.payAfterTax = 2'305'500, .limitedTaken = 1'200'000,
                                                     .leftToPay = 100'000}),
                     0);
    EXPECT_DOUBLE_EQ(ClaimRoom(RuleOf(Claim::Deduction), {.finalPayment = 9, .leftToPay = 4'350'000}), 4'350'000);
    EXPECT_DOUBLE_EQ(ClaimRoom(RuleOf(Claim::Commission), {.leftToPay = 9, .ownRow = 1'000'000}), 1'000'000);
    EXPECT_DOUBLE_EQ(ClaimRoom(RuleOf(Claim::Loan), {.leftToPay = -500}), 0);

    EXPECT_DOUBLE_EQ(ClaimRoom(RuleOf(Claim::Alimony), {.payAfterTax = 2'000'000, .leftToPay = 2'000'000}),
                     1'400'000);
    EXPECT_DOUBLE_EQ(ClaimCap(Claim::Alimony, 2'000'000), 1'400'000);
    EXPECT_DOUBLE_EQ(ClaimCap(Claim::Writ, 2'000'000), 1'000'000);
    EXPECT_DOUBLE_EQ(ClaimCap(Claim::EmployersDeduction, 396'700), 79'340);
    EXPECT_DOUBLE_EQ(ClaimCap(Claim::Deduction, 396'700), 0);
    EXPECT_DOUBLE_EQ(ClaimCap(Claim::Alimony, -100), 0);
    const ClaimRule& own = RuleOf(Claim::EmployersDeduction);
    EXPECT_DOUBLE_EQ(ClaimRoom(own, {.payAfterTax = 396'700, .leftToPay = 216'700}), 79'340);
    EXPECT_DOUBLE_EQ(ClaimRoom(own, {.payAfterTax = 2'000'000, .leftToPay = 2'000'000}), 400'000);
    EXPECT_DOUBLE_EQ(ClaimRoom(own, {.payAfterTax = 2'000'000, .limitedTaken = 800'000, .leftToPay = 1'200'000}),
                     200'000);
    EXPECT_DOUBLE_EQ(ClaimRoom(own, {.payAfterTax = 2'000'000, .limitedTaken = 1'166'667, .leftToPay = 833'333}),
                     0);
}

// What each ask takes and leaves. In order: 30,000.00 and 20,000.00 of a
// room of 43,500.00 take 30,000.00 and 13,500.00, leaving 0.00 and 6,500.00.
// In proportion: 15,000.00 and 5,000.00 of 10,875.00 take 8,156.25 and
// 2,718.75 (three quarters and a quarter); 15,000.00 and 5,000.00 of
// 13,500.00 take 13,500 x 15,000 / 20,000 = 10,125.00 and 13,500 x 5,000 /
// 20,000 = 3,375.00. The shares add up to the room to the kopeck, the
// kopecks cut off going to the largest remainders: 1.00 and 2.00 of 2.00
// are 0.666... and 1.333..., cut to 0.66 and 1.33 (1.99); the kopeck left
// goes to the first (remainder 0.67 of a kopeck against 0.33): 0.67 + 1.33.
// 8,000.00 and 6,000.00 of 10,000.00 are 5,714.2857... and 4,285.7142...,
// cut to 5,714.28 + 4,285.71 = 9,999.99, and the kopeck goes to the first:
// 5,714.29 + 4,285.71 = 10,000.00. Three asks of 1.00 of 2.00 are 0.666...
// each: 0.66 x 3 = 1.98, and the two kopecks left go to the first two (equal
// remainders, the earlier first): 0.67 + 0.67 + 0.66. A room of 10.005
// kopecks shares 10 kopecks. Two alimony writs of 1/3 and 1/4 of a pay
// after tax of 20,000.00, 6,666.67 + 5,000.00 = 11,666.67, fit the 70 % of
// 14,000.00 and take all they ask. The tax of 4,030.00 with a room of
// 3,000.00 takes 3,000.00 and leaves 1,030.00; a tax returned (-500.00)
// stays, leaves nothing and takes no room. All of it when the asks fit.
TEST(Settlement, TheAsksOfAClaimTakeInOrderOrInProportion)
{
    const auto expect = [](Claim claim, std::vector<double> asks, double room, std::vector<ClaimTaken> want) {
        const std::vector<ClaimTaken> got = TakeClaims(claim, asks, room);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].took, want[i].took) << int(claim) << " ask " << i;
            EXPECT_DOUBLE_EQ(got[i].left, want[i].left) << int(claim) << " ask " << i;
        }
    };
    expect(Claim::Loan, {3'000'000, 2'000'000}, 4'350'000, {{3'000'000, 0}, {1'350'000, 650'000}});
    expect(Claim::Writ, {1'500'000, 500'000}, 1'087'500, {{815'625, 684'375}, {271'875, 228'125}});
    expect(Claim::Writ, {1'500'000, 500'000}, 1'350'000, {{1'012'500, 487'500}, {337'500, 162'500}});
    expect(Claim::Alimony, {100, 200}, 200, {{67, 33}, {133, 67}});
    expect(Claim::Writ, {800'000, 600'000}, 1'000'000, {{571'429, 228'571}, {428'571, 171'429}});
    expect(Claim::Alimony, {800'000, 600'000}, 1'000'000, {{571'429, 228'571}, {428'571, 171'429}});
    expect(Claim::Writ, {100, 100, 100}, 200, {{67, 33}, {67, 33}, {66, 34}});
    expect(Claim::Writ, {100, 100, 100}, 10.005, {{4, 96}, {3, 97}, {3, 97}});
    expect(Claim::Alimony, {666'667, 500'000}, ClaimCap(Claim::Alimony, 2'000'000), {{666'667, 0}, {500'000, 0}});
    expect(Claim::IncomeTax, {-50'000, 403'000}, 300'000, {{-50'000, 0}, {300'000, 103'000}});
    expect(Claim::Writ, {300'000, 100'000}, 1'087'500, {{300'000, 0}, {100'000, 0}});
    expect(Claim::Deduction, {}, 100, {});
}

// Half of the month's final payment: 50,000.00 left to pay, 25,000.00; with
// an advance of 40,000.00, 10,000.00 is left, 5,000.00. 31,000.00 accrued
// less the advance of 15,000.00 and 10,000.00 paid out apart leaves 6,000.00:
// 3,000.00, the money paid apart bearing none (nothing was withheld from it;
// halving 10,000.00 + 6,000.00 gave 8,000.00). 1,500.00 paid out apart and
// an advance of 6,400.00 above the rest leave nothing: 0 (not 750.00 of the
// payout). 50,000.01 gives 25,000.005 (the tax's whole roubles cut it).
TEST(Settlement, TheIncomeTaxTakesAtMostHalfOfTheFinalPayment)
{
    EXPECT_DOUBLE_EQ(IncomeTaxCap(5'000'000), 2'500'000);
    EXPECT_DOUBLE_EQ(IncomeTaxCap(5'000'000 - 4'000'000), 500'000);
    EXPECT_DOUBLE_EQ(IncomeTaxCap(3'100'000 - 1'500'000 - 1'000'000), 300'000);
    EXPECT_DOUBLE_EQ(IncomeTaxCap(150'000 - 150'000 - 640'000), 0);
    EXPECT_DOUBLE_EQ(IncomeTaxCap(5'000'001), 2'500'000.5);
    EXPECT_DOUBLE_EQ(ClaimTakes(Claim::IncomeTax, 2'600'000, IncomeTaxCap(5'000'001)), 2'500'000);
    EXPECT_DOUBLE_EQ(IncomeTaxCap(0), 0);
    EXPECT_DOUBLE_EQ(IncomeTaxCap(-1'000'000), 0);
}

// Each origin's places have a record of their own, of their origin, in
// the order of the places; a place out of its range and no origin have none. The records of
// entered rows, loans and writs stand where the run first kept them (1, 100,
// 110), so that a month stored then reads the same; the standing
// deductions' rest, recorded for the next month, has one of its own (82), and
// so has the entered deductions' (86).
TEST(Settlement, ARowsRecordNamesItsOriginAndPlace)
{
    const struct {
        RowOrigin origin;
        int places, first;
    } origins[] = {
        {RowOrigin::Entered, 60, 1}, {RowOrigin::Permanent, 21, 61}, {RowOrigin::StandingDebt, 1, 82},
        {RowOrigin::WritArrears, 3, 83}, {RowOrigin::EnteredDebt, 1, 86},
        {RowOrigin::Loan, 4, 100},   {RowOrigin::Writ, 3, 110},      {RowOrigin::Transfer, 1, 113},
        {RowOrigin::Tax, 1, 114},    {RowOrigin::Advance, 1, 115},   {RowOrigin::Computed, 1, 127},
    };
    std::vector<int> seen;
    for (const auto& o : origins) {
        EXPECT_EQ(OriginTag(o.origin), o.first);
        for (int place = 0; place < o.places; ++place) {
            const int tag = OriginTag(o.origin, place);
            EXPECT_GT(tag, 0);
            EXPECT_LT(tag, 128); // seven bits
            EXPECT_EQ(OriginOf(tag), o.origin);
            EXPECT_EQ(tag, o.first + place);
            EXPECT_EQ(std::count(seen.begin(), seen.end(), tag), 0);
            seen.push_back(tag);
        }
        EXPECT_EQ(OriginTag(o.origin, o.places), 0);
        EXPECT_EQ(OriginTag(o.origin, -1), 0);
    }
    EXPECT_EQ(OriginTag(RowOrigin::None), 0);
    EXPECT_EQ(OriginOf(0), RowOrigin::None);
    EXPECT_EQ(OriginOf(99), RowOrigin::None);
}

// The claim a row makes on the pay among those that give way to what is
// left to pay, by its origin: a loan's and a transfer's rows whatever their
// code (a loan under the pension contribution's 923 too), an entered or a
// standing row by what its code records, a deduction the employer's own
// where its pay kind says so (damage 907, a debt carried 915), never a
// transfer, a loan or what is no claim; a code that does not reduce the pay
// (information 866, the employer's contribution 990, 938) makes none; a
// writ, the tax, the advance, the month's own rows and the standing
// deductions' rest recorded for the next month make none.
TEST(Settlement, ARowsClaimIsAskedOfItsOrigin)
{
    const std::optional<Claim> none;
    const struct {
        RowOrigin origin;
        int code;
        bool employersOwn;
        std::optional<Claim> claim;
    } cases[] = {
        {RowOrigin::Entered, 911, false, Claim::Deduction},
        {RowOrigin::Entered, 915, false, Claim::Deduction},
        {RowOrigin::Entered, 915, true, Claim::EmployersDeduction},
        {RowOrigin::Entered, 907, true, Claim::EmployersDeduction},
        {RowOrigin::Permanent, 907, true, Claim::EmployersDeduction},
        {RowOrigin::Entered, 903, false, Claim::FixedTransfer},
        {RowOrigin::Entered, 903, true, Claim::FixedTransfer},
        {RowOrigin::Entered, 906, false, Claim::FixedTransfer},
        {RowOrigin::Entered, 901, false, none},
        {RowOrigin::Entered, 901, true, none},
        {RowOrigin::Entered, 904, false, none},
        {RowOrigin::Entered, 902, false, none},
        {RowOrigin::Entered, 922, false, none},
        {RowOrigin::Entered, 923, false, none},
        {RowOrigin::Entered, 4, false, none},
        {RowOrigin::Entered, 4, true, none},
        {RowOrigin::Entered, 866, false, none},
        {RowOrigin::Entered, 938, false, none},
        {RowOrigin::Permanent, 810, false, Claim::Deduction},
        {RowOrigin::Permanent, 53, false, none},
        {RowOrigin::Loan, 810, false, Claim::Loan},
        {RowOrigin::Loan, 810, true, Claim::Loan},
        {RowOrigin::Loan, 923, false, Claim::Loan},
        {RowOrigin::Loan, 904, false, Claim::Loan},
        {RowOrigin::Loan, 990, false, none},
        {RowOrigin::Transfer, 903, false, Claim::FixedTransfer},
        {RowOrigin::Transfer, 810, true, Claim::FixedTransfer},
        {RowOrigin::Writ, 911, false, none},
        {RowOrigin::Tax, 902, false, none},
        {RowOrigin::Advance, 901, false, none},
        {RowOrigin::Computed, 905, false, none},
        {RowOrigin::Computed, 907, true, none},
        {RowOrigin::StandingDebt, 915, true, none},
        {RowOrigin::EnteredDebt, 915, false, none},
        {RowOrigin::None, 911, false, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << int(c.origin) << " code " << c.code << " own "
                                        << c.employersOwn);
        EXPECT_EQ(ClaimOf(c.origin, c.code, c.employersOwn), c.claim);
    }
}

} // namespace
