// The 1C and BEST posting files made from the export view, driven by keys,
// on the demo base's April 2011 and June 2011 (April, May and June computed
// in turn, each month changed to the next: June holds the debts carried
// from May and a writ's arrears), each read back as its accounting program
// reads it into a trial balance, account by account against the month's
// stored rows added up here. Beside it: the posting file's bytes are those
// of its code page whichever button the print dialog that follows is left
// with.
#include "PostingsExportViewTest.h"
#include "support/FileBytes.h"

#include "exchange/Postings1C.h"
#include "exchange/PostingsExport.h"
#include "infobase/InfoBaseDb.h"
#include "payroll/MonthChange.h"
#include "payroll/PayKinds.h"
#include "platform/CodePage.h"
#include "support/CodePages.h"
#include "support/MonthRun.h"
#include "support/PostingFileReaders.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QLineEdit>

#include <memory>

#ifdef KALVOR_DATA_DIR

namespace ib = kalvor::infobase;

using kalvor::testsupport::Ansi;
using kalvor::testsupport::TrialAccount;

namespace {

constexpr int kProgramBest = 0, kProgram1C = 1;

// The demo's funds in its books: 990 the pension fund 69.2, 992 the social
// insurance 69.1, 993 and 994 the medical funds 69.3, 995 the accident
// insurance 69.11.
const std::map<int, TrialAccount> kDemoFunds = {
    {990, {69, 2}}, {992, {69, 1}}, {993, {69, 3}}, {994, {69, 3}}, {995, {69, 11}}};

// The person at the print dialog who presses OK with the command offered.
struct AcceptingPrompt : kalvor::print::PrintCommandPrompt {
    std::optional<QString> ConfirmCommand(const QString& reportPath, const QString&) override
    {
        offered << reportPath;
        return QStringLiteral("true");
    }
    QStringList offered;
};

class UiOneCBestLedger : public kalvor::testsupport::PostingsExportViewTest<> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PostingsExportViewTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(CopyOneCFiles());
        ASSERT_NO_FATAL_FAILURE(kalvor::testsupport::ComputeAndStoreMonth(*doc));
    }
    // May and June after April: each month changed to the next, opened again
    // and computed.
    void ComputeMayAndJune()
    {
        for (const int month : {5, 6}) {
            ASSERT_EQ(kalvor::MoveEmployeesToNextMonth(2011 * 16 + month, {}, *doc), 1);
            ib::CloseBase(doc->infoBase);
            doc = std::make_unique<CKalvorDoc>();
            ASSERT_NO_FATAL_FAILURE(kalvor::testsupport::OpenDemoBase(*doc, folder));
            ASSERT_EQ(doc->infoBase.config.reportingMonth(), month);
            ASSERT_NO_FATAL_FAILURE(kalvor::testsupport::ComputeAndStoreMonth(*doc));
        }
    }
    // Types the program into a new export view whose print dialog is
    // `printPrompt`, presses Enter there and waits for the run; the work file
    // it wrote.
    QByteArray Export(int program, kalvor::print::PrintCommandPrompt& printPrompt)
    {
        ShowExportView(printPrompt);
        TypeText(view->controlAs<QLineEdit>(CEFuncProvodExportView::IdProgramField), QString::number(program));
        ExportWithEnter();
        EXPECT_TRUE(recorder.Texts().isEmpty()) << recorder.Texts().join('|').toStdString();
        return kalvor::testsupport::WrittenFile(doc->TypWorkFile());
    }
    void ExpectMonthOf1C(const QByteArray& file, const QByteArray& lastDay)
    {
        EXPECT_TRUE(file.startsWith('"' + lastDay + "\",\"" + lastDay + "\",\"zp\" \r\n"));
        EXPECT_FALSE(file.contains(folder.toUtf8()));
        int unread = 0;
        const auto balance = kalvor::testsupport::Read1CPostings(file, &unread);
        EXPECT_EQ(unread, 0);
        kalvor::testsupport::ExpectMonthInTrialBalance(balance, kalvor::testsupport::ComputedMonthFigures(*doc),
                                                       kDemoFunds);
    }
    void ExpectMonthOfBest(const QByteArray& file, const QByteArray& lastDay)
    {
        EXPECT_EQ(file.mid(19, 8), lastDay);
        EXPECT_FALSE(file.contains(folder.toUtf8()));
        int unread = 0;
        const auto balance = kalvor::testsupport::ReadBestPostings(file, &unread);
        EXPECT_EQ(unread, 0);
        // BEST's account field joins the account and its sub-account ("6911"
        // is 69.11): the rows' accounts are compared as it shows them.
        kalvor::testsupport::ExpectMonthInTrialBalance(balance, kalvor::testsupport::ComputedMonthFigures(*doc),
                                                       kDemoFunds, kalvor::testsupport::BestAccountKey);
    }
};

// April: 104's damage (907) credits 73.2; every row once (the tax on 68.1
// once, the contributions from the costs, never from 70).
TEST_F(UiOneCBestLedger, AprilOneCAndBestAreTheMonthsLedger)
{
    ExpectMonthOf1C(Export(kProgram1C, prompt), "30.04.11");
    ExpectMonthOfBest(Export(kProgramBest, prompt), "20110430");
}

// June, with the debts carried from May (915) and a writ's arrears: the
// carried debt is withheld from the pay (70 debited) and never credits a
// cost account (ExpectMonthInTrialBalance: no cost account credited).
TEST_F(UiOneCBestLedger, JuneWithCarriedDebtsOneCAndBestAreTheMonthsLedger)
{
    ASSERT_NO_FATAL_FAILURE(ComputeMayAndJune());
    const auto june = kalvor::testsupport::ComputedMonthFigures(*doc);
    EXPECT_GT(june.toPay, 0);
    ExpectMonthOf1C(Export(kProgram1C, prompt), "30.06.11");
    ExpectMonthOfBest(Export(kProgramBest, prompt), "20110630");
}

// The print dialog after the export prints a copy: OK there (which prints it
// in the printer's code page) and Отмена leave the posting file the same
// windows-1251 bytes.
TEST_F(UiOneCBestLedger, ThePostingFileKeepsItsCodePageWhicheverButtonIsPressed)
{
    for (const int program : {kProgram1C, kProgramBest}) {
        SCOPED_TRACE(program);
        const QByteArray cancelled = Export(program, prompt);
        AcceptingPrompt accepting;
        const QByteArray printed = Export(program, accepting);
        EXPECT_EQ(accepting.offered.size(), 1);
        EXPECT_EQ(printed, cancelled);
        // The text of the pay in windows-1251: the salary's name (kind 4) in
        // 1С, "ШПЗ" in BEST.
        const ib::PayKind* salary = kalvor::PayKindOf(*doc, 4);
        ASSERT_NE(salary, nullptr);
        EXPECT_TRUE(printed.contains(program == kProgramBest ? Ansi(QStringLiteral("ШПЗ")) : Ansi(salary->name.left(5))));
    }
}

// The employees chosen in the list (the marked ones) alone, in both files:
// 104's April (her salary 4,500.00, tax 533.00, contributions on 26.1),
// her figures added up from her rows alone.
TEST_F(UiOneCBestLedger, TheEmployeesChosenInTheListAlone)
{
    ib::CInfoBase& base = doc->infoBase;
    const int index = base.FindEmployee(104);
    ASSERT_GE(index, 0);
    base.list[std::size_t(index)].setFlag(0, true);
    kalvor::exchange::PostingsSelection selection;
    selection.markedOnly = true;
    const auto figures = kalvor::testsupport::ComputedMonthFigures(*doc, [](int tabN) { return tabN == 104; });
    EXPECT_EQ(figures.accrued, 4'500'00);
    EXPECT_EQ(figures.taxWithheld, 533'00);
    for (const int program : {kProgram1C, kProgramBest}) {
        SCOPED_TRACE(program);
        QByteArray file;
        QBuffer out(&file);
        out.open(QIODevice::WriteOnly);
        selection.program = std::int8_t(program);
        const int result = program == kProgram1C ? kalvor::exchange::ExportPostings1C(selection, {}, out, *doc)
                                                 : kalvor::exchange::ExportPostingsBest({}, *doc, out, selection);
        ASSERT_EQ(result, 0);
        if (program == kProgram1C)
            kalvor::testsupport::ExpectMonthInTrialBalance(kalvor::testsupport::Read1CPostings(file), figures,
                                                           kDemoFunds);
        else
            kalvor::testsupport::ExpectMonthInTrialBalance(kalvor::testsupport::ReadBestPostings(file), figures,
                                                           kDemoFunds, kalvor::testsupport::BestAccountKey);
    }
}

} // namespace

#endif
