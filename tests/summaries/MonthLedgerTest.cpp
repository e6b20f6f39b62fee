// The postings of one employee's month: every money row once, debit and
// credit by what its code means in the books; the contributions shared out
// over the costs of the accruals their base takes, to the kopeck; the rows
// that are no money of the pay post nothing.
#include "summaries/MonthLedger.h"

#include "infobase/PayKindCodes.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace kalvor;
using namespace kalvor::summaries;
using namespace kalvor::infobase;

namespace {

PayKind Kind(int code, int fund, LedgerAccount account = {})
{
    PayKind kind;
    kind.kod = u16(code);
    kind.fond = u8(fund);
    kind.spzCh = u16(account.account);
    kind.spzSc = u16(account.subaccount);
    kind.spzAu = u16(account.analytics);
    return kind;
}

AccrualRow Row(int code, double kopecks, LedgerAccount account = {}, int shop = 0)
{
    AccrualRow row;
    row.kod = u16(code);
    row.sum = kopecks;
    row.mes = 4;
    row.otd = u8(shop);
    row.spzCh = u16(account.account);
    row.spzSc = u16(account.subaccount);
    row.spzAu = u16(account.analytics);
    return row;
}

constexpr LedgerAccount kMain{26, 1, 1}, kAssembly{20, 1, 2}, kPay{70, 0, 0}, kTax{68, 1, 0}, kPension{69, 2, 0},
                        kSocial{69, 1, 0}, kCash{50, 1, 0}, kDamage{73, 2, 0}, kWrits{76, 41, 0};

class MonthLedgerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Salary (4), bonus (7) and the payment for a day off (38) are wages
        // (fund 1); sick pay (110) is of fund 2, on which no contribution is
        // charged.
        doc.infoBase.setPayKinds({Kind(4, 1), Kind(7, 1), Kind(38, 1), Kind(110, 2), Kind(150, 0), Kind(600, 1),
                                  Kind(901, 0, kCash), Kind(902, 0, kTax), Kind(907, 0, kDamage),
                                  Kind(912, 0, kWrits), Kind(915, 0), Kind(920, 0), Kind(870, 0), Kind(945, 0),
                                  Kind(990, 0, kPension), Kind(992, 0, kSocial)});
        doc.refFiles.sbor = {};
        doc.refFiles.sbor[0] = {QStringLiteral("Пенсионный фонд (006900020000)"), 990, 6, 0};
        doc.refFiles.sbor[1] = {QStringLiteral("Фонд социального страхования (006900010000)"), 992, 8, 0};
        doc.refFiles.sborCount = 2;
    }
    std::vector<LedgerPosting> Ledger(const std::vector<AccrualRow>& rows) const
    {
        return EmployeeLedger(rows, employee, kPay, doc);
    }

    PayrollDoc doc;
    LedgerEmployee employee{104, 7, 1, 3, 12, kMain};
};

struct Expected {
    LedgerEntry entry;
    int code;
    LedgerAccount debit, credit;
    std::int64_t kopecks;
    int shop;
};

void ExpectPostings(const std::vector<LedgerPosting>& postings, const std::vector<Expected>& expected)
{
    ASSERT_EQ(postings.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        const LedgerPosting& p = postings[k];
        const Expected& e = expected[k];
        EXPECT_EQ(p.entry, e.entry);
        EXPECT_EQ(p.code, e.code);
        EXPECT_EQ(p.debit, e.debit);
        EXPECT_EQ(p.credit, e.credit);
        EXPECT_EQ(p.kopecks, e.kopecks);
        EXPECT_EQ(p.shop, e.shop);
        EXPECT_EQ(p.tabN, 104);
        EXPECT_EQ(p.slot, 7);
        EXPECT_EQ(p.brigade, 3);
        EXPECT_EQ(p.profession, 12);
    }
}

// A salary of 30,000.00 on the shop's cost 26.1.1, a bonus of 10,000.00
// earned in the assembly shop (2) on 20.1.2 and sick pay of 3,000.00 with no
// account of its own (the employee's cost 26.1.1). The tax 13 % of 43,000.00
// = 5,590.00 is withheld from the pay, never a cost. The pension
// contribution 26 % of the wages 40,000.00 = 10,400.00 falls on the costs of
// the wages: 30,000 / 40,000 of it = 7,800.00 on 26.1.1, 10,000 / 40,000 =
// 2,600.00 on 20.1.2 (shop 2); the social insurance 2.9 % = 1,160.00 the
// same: 870.00 and 290.00. The advance 15,000.00 to the cash desk, the
// damage 1,250.00 to 73.2, a writ 2,000.00 to the kind's account 76.41 (the
// row names none).
TEST_F(MonthLedgerTest, EachRowPostedOnceByWhatItsCodeMeans)
{
    const std::vector<AccrualRow> rows = {
        Row(4, 3'000'000, kMain),       Row(7, 1'000'000, kAssembly, 2), Row(110, 300'000),
        Row(902, 559'000, kTax),        Row(990, 1'040'000, kPension),   Row(992, 116'000, kSocial),
        Row(901, 1'500'000, kCash),     Row(907, 125'000, kDamage),      Row(912, 200'000),
    };
    ExpectPostings(Ledger(rows), {
                                     {LedgerEntry::Accrual, 4, kMain, kPay, 3'000'000, 1},
                                     {LedgerEntry::Accrual, 7, kAssembly, kPay, 1'000'000, 2},
                                     {LedgerEntry::Accrual, 110, kMain, kPay, 300'000, 1},
                                     {LedgerEntry::IncomeTax, 902, kPay, kTax, 559'000, 1},
                                     {LedgerEntry::Contribution, 990, kMain, kPension, 780'000, 1},
                                     {LedgerEntry::Contribution, 990, kAssembly, kPension, 260'000, 2},
                                     {LedgerEntry::Contribution, 992, kMain, kSocial, 87'000, 1},
                                     {LedgerEntry::Contribution, 992, kAssembly, kSocial, 29'000, 2},
                                     {LedgerEntry::Deduction, 901, kPay, kCash, 1'500'000, 1},
                                     {LedgerEntry::Deduction, 907, kPay, kDamage, 125'000, 1},
                                     {LedgerEntry::Deduction, 912, kPay, kWrits, 200'000, 1},
                                 });
}

// Rows that are no money of the pay account post nothing: the pay left over
// carried in (150) and out (920), the unpaid days (600), an information
// deduction (870), a cost-allocation row (945), a row of no amount.
TEST_F(MonthLedgerTest, RowsThatAreNoMoneyOfThePayPostNothing)
{
    const std::vector<AccrualRow> rows = {Row(150, 250'000, kMain), Row(920, 250'000), Row(600, 100),
                                          Row(870, 50'000),         Row(945, 70'000),  Row(4, 0, kMain)};
    EXPECT_TRUE(Ledger(rows).empty());
}

// Three payments for a day off of 1,000.00 each on three costs, and a
// pension contribution of 1.00: a third of it is 33 1/3 kopecks, so the
// shares are 33, 34 and 33 kopecks (the parts up to each: 33.33 -> 33,
// 66.67 -> 67, 100), which add up to the row's 1.00 exactly.
TEST_F(MonthLedgerTest, AContributionSharedOutAddsUpToTheKopeck)
{
    const LedgerAccount third{20, 1, 3};
    const std::vector<AccrualRow> rows = {Row(38, 100'000, kMain), Row(38, 100'000, kAssembly),
                                          Row(38, 100'000, third), Row(990, 100, kPension)};
    std::map<LedgerAccount, std::int64_t> charged;
    std::int64_t total = 0;
    for (const LedgerPosting& p : Ledger(rows)) {
        if (p.entry != LedgerEntry::Contribution)
            continue;
        EXPECT_EQ(p.credit, kPension);
        charged[p.debit] += p.kopecks;
        total += p.kopecks;
    }
    EXPECT_EQ(total, 100);
    EXPECT_EQ(charged, (std::map<LedgerAccount, std::int64_t>{{kAssembly, 34}, {third, 33}, {kMain, 33}}));
}

// A contribution with no wages in the month to be charged on: a month of
// sick pay only puts it on the accruals there are; a month of no accrual
// (a contribution returned, -52.00) on the employee's own cost.
TEST_F(MonthLedgerTest, AContributionWithoutWagesFallsOnTheAccrualsThereAreOrTheOwnCost)
{
    ExpectPostings(Ledger({Row(110, 500'000, kAssembly, 2), Row(992, 14'500, kSocial)}),
                   {{LedgerEntry::Accrual, 110, kAssembly, kPay, 500'000, 2},
                    {LedgerEntry::Contribution, 992, kAssembly, kSocial, 14'500, 2}});
    ExpectPostings(Ledger({Row(990, -5'200, kPension)}),
                   {{LedgerEntry::Contribution, 990, kMain, kPension, -5'200, 1}});
}

// A carried debt (915) that does not say which claim it comes from goes to
// the account the pay-kind book gives the debt's kind; where the book gives
// none, to the row's own account as stored.
TEST_F(MonthLedgerTest, ACarriedDebtOfUnknownClaimTakesTheBooksAccountOfTheDebt)
{
    const LedgerAccount debts{73, 3, 0};
    ExpectPostings(Ledger({Row(915, 216'700, kMain)}), {{LedgerEntry::Deduction, 915, kPay, kMain, 216'700, 1}});
    doc.infoBase.setPayKinds({Kind(915, 0, debts)});
    ExpectPostings(Ledger({Row(915, 216'700, kMain)}), {{LedgerEntry::Deduction, 915, kPay, debts, 216'700, 1}});
}

} // namespace
