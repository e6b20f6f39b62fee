// The Турбо-бухгалтер and ИНФИН files made through the export view on the
// demo base computed for April 2011 and, month by month, for June 2011 (with
// the debts carried from May and a writ's arrears), each read back as its
// accounting program reads it into a trial balance, which must hold the
// month's money as the stored rows give it, added up here: 68 credited with
// the tax withheld, each 69.x with its fund's contributions, 70 credited with
// the accruals and debited with the tax and the deductions (its balance the
// employees' pay to be paid), each cost account debited with its accruals and
// the contributions charged on them.
#include "DemoFirm.h"
#include "PostingsExportViewTest.h"
#include "support/FileBytes.h"
#include "support/TrialBalance.h"

#include "exchange/PostingsTurbo.h"
#include "payroll/CalcThread.h"
#include "payroll/MonthChange.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>

#ifdef KALVOR_DATA_DIR

namespace ib = kalvor::infobase;

using kalvor::testsupport::MonthFigures;
using kalvor::testsupport::TrialAccount;
using kalvor::testsupport::TrialBalance;
using kalvor::testsupport::WrittenFile;

namespace {

// ------------------------------------------------------------------ readers

// An account slot of the Турбо-бухгалтер journal: "  70     " is the pay
// account, "AAAA_SSSS" (or "AAAA.SSSS") an account and its sub-account.
TrialAccount TurboSlot(const QByteArray& slot)
{
    if (slot.trimmed() == "70")
        return {70, 0};
    return {slot.left(4).toInt(), slot.mid(5, 4).toInt()};
}

// The journal as Турбо-бухгалтер reads it: the date line, then ": amount
// credit debit {analytics} -- text" in fixed columns.
struct TurboBalance {
    QByteArray date;
    TrialBalance balance;
    int lines = 0;
};

TurboBalance ReadTurboJournal(const QByteArray& file)
{
    TurboBalance read;
    QList<QByteArray> lines = file.split('\n');
    read.date = lines.takeFirst().trimmed();
    for (const QByteArray& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        EXPECT_TRUE(line.startsWith(": ") && line.endsWith("\r") && line.mid(48, 1) == "{") << line.constData();
        const auto kopecks = std::llround(line.mid(2, 16).trimmed().toDouble() * 100);
        read.balance.Post(TurboSlot(line.mid(35, 9)), TurboSlot(line.mid(22, 9)), kopecks);
        ++read.lines;
    }
    return read;
}

// An account of "infin.txt": four digits, the account and the sub-account in
// two each ("7000" is 70, "6911" is 69.11).
TrialAccount InfinAccountOf(const QByteArray& text) { return {text.left(2).toInt(), text.mid(2, 2).toInt()}; }

// What ИНФИН's four characters show of an account of the books: an account
// of four digits is the format's account and sub-account already (2001 is
// 20.01) and its further sub-account has no place in the line.
TrialAccount InfinShown(const TrialAccount& account)
{
    return account.first >= 1000 ? TrialAccount{account.first / 100, account.first % 100} : account;
}

// "infin.txt" as ИНФИН reads it: each line debits the account of its first
// field and credits that of its second; the amount, roubles, a comma and two
// digits of kopecks, is the last field but the text.
struct InfinBalance {
    TrialBalance balance;
    int lines = 0;
};

InfinBalance ReadInfinBalance(const QByteArray& file)
{
    InfinBalance read;
    for (const QByteArray& line : file.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(';');
        EXPECT_TRUE(fields.size() >= 5 && fields.last() == "\r") << line.constData();
        const QByteArray amount = fields[fields.size() - 3];
        const bool negative = amount.startsWith('-');
        const QByteArray digits = negative ? amount.mid(1) : amount;
        const qsizetype comma = digits.indexOf(',');
        EXPECT_EQ(comma, digits.size() - 3) << line.constData();
        const std::int64_t kopecks = digits.left(comma).toLongLong() * 100 + digits.mid(comma + 1).toLongLong();
        read.balance.Post(InfinAccountOf(fields[0]), InfinAccountOf(fields[1]), negative ? -kopecks : kopecks);
        ++read.lines;
    }
    return read;
}

// ------------------------------------------------------------------ fixture

class UiInfinTurboLedger
    : public kalvor::testsupport::PostingsExportViewTest<CEFuncProvodExportView, ::testing::TestWithParam<int>> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PostingsExportViewTest::SetUp());
        // April, then month by month to the month of the case.
        for (int month = 4;; ++month) {
            const kalvor::CalcInPlaceRun run = kalvor::CalcWholeMonthInPlace(*doc);
            ASSERT_EQ(run.outcome.result, kalvor::platform::TASK_DONE) << month;
            ASSERT_EQ(run.outcome.detail, 0) << month << ": employee " << run.failedTabN;
            if (month == GetParam())
                break;
            ASSERT_EQ(kalvor::MoveEmployeesToNextMonth(kalvor::MonthKey(2011, month + 1).value(), {}, *doc), 1);
        }
        ASSERT_EQ(doc->infoBase.config.reportingKey(), kalvor::MonthKey(2011, GetParam()));
        ASSERT_NO_FATAL_FAILURE(ShowExportView());
    }
    MonthFigures Figures(int personnelNumber)
    {
        return kalvor::testsupport::ComputedMonthFigures(
            *doc, [&](int tabN) { return personnelNumber == 0 || tabN == personnelNumber; });
    }
    // The funds of the contribution codes in the base's books (their pay kinds).
    std::map<int, TrialAccount> BookFunds() const
    {
        std::map<int, TrialAccount> funds;
        for (int code = kalvor::kFirstContributionCode; code <= kalvor::kLastContributionCode; ++code)
            if (const ib::PayKind* kind = kalvor::PayKindOf(*doc, code))
                funds[code] = {kind->spzCh, kind->spzSc};
        return funds;
    }
    void ExpectTheMonth(const TrialBalance& balance, const MonthFigures& month,
                        const kalvor::testsupport::AccountReading& shown = kalvor::testsupport::AsStored)
    {
        kalvor::testsupport::ExpectMonthInTrialBalance(balance, month, BookFunds(), shown);
    }
    // 104 Быстрова's April by hand: half a rate of a salary of 9,000.00 pays
    // 4,500.00, on her cost account 26.1; the income tax 13 % of (4,500.00 -
    // the standard deduction of 400.00) = 533.00; born in 1957, her
    // contributions are 26 % + 2.9 % + 3.1 % + 2 % + 0.2 % (accidents, class
    // I) of 4,500.00 = 1,170.00 + 130.50 + 139.50 + 90.00 + 9.00 = 1,539.00,
    // charged to 26.1 beside her pay: 6,039.00.
    static void ExpectBystrovasApril(const TrialBalance& balance)
    {
        EXPECT_EQ(balance.OfAccount(70).credit, 4'500'00);
        EXPECT_EQ(balance.OfAccount(68).credit, 533'00);
        EXPECT_EQ(balance.OfAccount(69).credit, 1'539'00);
        EXPECT_EQ(balance.Of(26, 1).debit, 6'039'00);
    }
};

// ------------------------------------------------------------------ Турбо-бухгалтер

// The whole firm and 104 alone. The journal carries roubles with two
// decimals: every amount to the kopeck, so the balance holds exactly.
TEST_P(UiInfinTurboLedger, TurboJournalHoldsTheMonthsMoneyAccountByAccount)
{
    recorder.answer = IDYES;
    for (const int number : {0, 104}) {
        SCOPED_TRACE(number);
        ASSERT_NO_FATAL_FAILURE(Export(3, number));
        const QByteArray file = WrittenFile(kalvor::exchange::TurboFilePath(*doc, QStringLiteral("jur")));
        const TurboBalance journal = ReadTurboJournal(file);
        // The last day of the month computed, whatever the day of the export.
        EXPECT_EQ(journal.date, GetParam() == 4 ? QByteArray("30.04.11") : QByteArray("30.06.11"));
        EXPECT_GT(journal.lines, 3);
        ExpectTheMonth(journal.balance, Figures(number));
        if (number == 104 && GetParam() == 4)
            ExpectBystrovasApril(journal.balance);
        // No path of this machine in any line: not the base's folder.
        EXPECT_FALSE(file.contains(dir.path().toLocal8Bit())) << file.constData();
    }
}

// ------------------------------------------------------------------ ИНФИН

// The whole firm and 104 alone, the report period's first month set to the
// month computed. Amounts to the kopeck.
TEST_P(UiInfinTurboLedger, InfinFileHoldsTheMonthsMoneyAccountByAccount)
{
    doc->infoBase.config.r_g = 111;
    doc->infoBase.config.r_m1 = GetParam();
    for (const int number : {0, 104}) {
        SCOPED_TRACE(number);
        recorder.boxes.clear();
        ASSERT_NO_FATAL_FAILURE(Export(2, number));
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_TRUE(recorder.boxes[0].text.startsWith(QStringLiteral("Выгрузка за %1 месяц завершена!")
                                                          .arg(GetParam() == 4 ? QStringLiteral("Апрель")
                                                                               : QStringLiteral("Июнь"))))
            << recorder.boxes[0].text.toStdString();
        const InfinBalance file = ReadInfinBalance(WrittenFile(folder + QStringLiteral("infin.txt")));
        EXPECT_GT(file.lines, 3);
        ExpectTheMonth(file.balance, Figures(number), InfinShown);
        if (number == 104 && GetParam() == 4)
            ExpectBystrovasApril(file.balance);
    }
}

// A month other than the one computed is refused by name: its rows are kept
// in the archive without the accounts of their costs. Nothing is written.
TEST_P(UiInfinTurboLedger, InfinRefusesAMonthOtherThanTheOneComputed)
{
    doc->infoBase.config.r_g = 111;
    doc->infoBase.config.r_m1 = 1;
    ASSERT_NO_FATAL_FAILURE(Export(2));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_TRUE(recorder.boxes[0].text.startsWith(QStringLiteral("Выгрузка за Январь 2011 г. в ИНФИН не сделана")))
        << recorder.boxes[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("infin.txt")));
}

INSTANTIATE_TEST_SUITE_P(AprilAndJune, UiInfinTurboLedger, ::testing::Values(4, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 4 ? std::string("April") : std::string("June");
                         });

} // namespace

#endif
