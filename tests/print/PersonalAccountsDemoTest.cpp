// The demo firm's month computed by the engine and printed as personal
// accounts in all three variants: one account per employee with a result.
// With LibreOffice installed both templates are rendered to PDF, which stay
// in the build folder for a look ("personal-accounts-1.pdf",
// "personal-accounts-1_1.pdf"; tools/render_personal_accounts.sh makes them
// and their pictures).
#include "infobase/InfoBaseDb.h"
#include "payroll/CalcEmployeeMonth.h"
#include "payroll/CalcOptions.h"
#include "payroll/CalcThread.h"
#include "platform/CodePage.h"
#include "platform/DocumentOpener.h"
#include "platform/WorkingFolder.h"
#include "print/PersonalAccounts.h"
#include "support/DemoDocument.h"
#include "support/FileBytes.h"
#include "support/MonthRun.h"
#include "support/OfficeConvert.h"
#include "values/Clock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace kalvor;
using namespace kalvor::infobase;
using namespace kalvor::print;

#ifdef KALVOR_DATA_DIR

using namespace kalvor::testsupport;

namespace {

class DemoPersonalAccounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QLatin1Char('/');
        ASSERT_NO_FATAL_FAILURE(testsupport::OpenDemoDocument(doc, folder));
        ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("Shablon")));
        for (const char* form : {kPersonalAccountTemplate, kPersonalAccountLandscapeTemplate})
            ASSERT_TRUE(QFile::copy(QStringLiteral(KALVOR_DATA_DIR "/Shablon/%1.rtf").arg(form),
                                    folder + QStringLiteral("Shablon/%1.rtf").arg(form)));
        platform::SetWorkingFolder(folder);
        platform::DocumentOpener::SetCommand(QStringLiteral("true"));
        ComputeMonth();
        // The print thread writes the computed month into the work file.
        ASSERT_TRUE(SelectAllToSwap(base(), Selection{}));
        base().OpenSwapFile();
    }
    void TearDown() override
    {
        base().CloseSwapFile();
        CloseBase(base());
        platform::SetWorkingFolder(QString());
        platform::DocumentOpener::SetCommand(platform::DocumentOpener::DefaultCommand());
    }
    CInfoBase& base() { return doc.infoBase; }

    void ComputeMonth() { kalvor::testsupport::ComputeAndStoreMonth(doc); }

    // The personnel numbers that get an account: every employee but those
    // dismissed earlier (sign 4) without a result.
    QList<int> EmployeesWithAccounts()
    {
        QList<int> numbers;
        EmployeeRecord record;
        for (const EmployeeListEntry& entry : base().list) {
            EXPECT_TRUE(base().swap.readSlot(entry.slot, record));
            bool result = false;
            for (const AccrualRow& row : record.rows)
                result = result || (row.sum != 0 && row.kod != 150 && row.kod != 921 && row.kod != 600);
            if (result || base().attributesOf(entry.slot).priznUv != 4)
                numbers << entry.tabN();
        }
        return numbers;
    }

    QTemporaryDir dir;
    QString folder;
    PayrollDoc doc;
    ScopedToday today{QDate(2011, 4, 29)};
};

} // namespace

TEST_F(DemoPersonalAccounts, EveryVariantPrintsOneAccountPerEmployeeWithAResult)
{
    const QList<int> numbers = EmployeesWithAccounts();
    ASSERT_GT(numbers.size(), 20);

    StatementPrintParams params;
    params.variant = AccountText;
    QString error;
    ASSERT_EQ(PrintPersonalAccounts(doc, folder + QStringLiteral("demo.typ"), params, 0, &error), 0)
        << error.toStdString();
    const QByteArray text = FileBytes(folder + QStringLiteral("demo.typ"));
    EXPECT_EQ(text.count(codepage::toCp1251(QStringLiteral("Лицевой счет за"))), numbers.size());
    for (const int number : numbers)
        EXPECT_TRUE(text.contains(codepage::toCp1251(QStringLiteral("Табель=%1\r\n").arg(number)))) << number;

    for (const int variant : {AccountPortrait, AccountLandscape}) {
        SCOPED_TRACE(variant);
        params.variant = std::uint8_t(variant);
        ASSERT_EQ(PrintPersonalAccounts(doc, folder + QStringLiteral("demo.typ"), params, 0, &error), 0)
            << error.toStdString();
        EXPECT_EQ(FileBytes(folder + QStringLiteral("demo.rtf")).count("\\pagebb"), numbers.size());
    }
}

// 141 Игнатьев, April 2011: salary 23,000.00 and a bonus of 3,500.00,
// 26,500.00 accrued; tax 13 % of it, 3,445.00; advance 9,200.00; the pay
// after tax 26,500.00 - 3,445.00 = 23,055.00, whose half, 11,527.50, the
// writs take at most (229-FZ art. 99). Alimony of 25 % comes first:
// 5,763.75. The second writ, 50 %, asks 11,527.50 and is left 11,527.50 -
// 5,763.75 = 5,763.75 of the half: 5,763.75 not taken, a line after the
// deduction total. To pay: 26,500.00 - 3,445.00 - 9,200.00 - 11,527.50 =
// 2,327.50, printed in its place after that line, with its words, in the
// text and in the document alike.
TEST_F(DemoPersonalAccounts, TheWritsShortfallKeepsTheAmountToPayInItsPlace)
{
    base().CloseSwapFile();
    int slot = 0;
    for (const EmployeeListEntry& entry : base().list)
        if (entry.tabN() == 141)
            slot = entry.slot;
    ASSERT_NE(slot, 0);
    LoadEmployee(base(), slot);
    IspolBlock::Writ& alimony = base().current.ispol.writs[0];
    alimony.vid = 1;
    alimony.priznUd = 1;
    alimony.sum = 2'500; // 25 %
    alimony.fio = QStringLiteral("Игнатьева Анна Петровна");
    IspolBlock::Writ& writ = base().current.ispol.writs[1];
    writ.vid = 3;
    writ.priznUd = 1;
    writ.sum = 5'000; // 50 %
    writ.fio = QStringLiteral("ООО \"Кредит\"");
    SaveEmployee(base(), slot);
    ComputeMonth();
    ASSERT_TRUE(SelectAllToSwap(base(), Selection{}));
    base().OpenSwapFile();

    StatementPrintParams params;
    params.variant = AccountText;
    params.personnelNumber = 141;
    QString error;
    ASSERT_EQ(PrintPersonalAccounts(doc, folder + QStringLiteral("one.typ"), params, 0, &error), 0)
        << error.toStdString();
    const QList<QByteArray> lines = FileBytes(folder + QStringLiteral("one.typ")).split('\n');
    const qsizetype at =
        lines.indexOf(codepage::toCp1251(QStringLiteral("| Не удержано по и/л 2 ............       5763.75            |  "
                                                        "| Не удержано по и/л 2 ......       5763.75            |\r")));
    ASSERT_GT(at, 0);
    EXPECT_TRUE(lines[at - 1].startsWith(codepage::toCp1251(QStringLiteral("|  итого  удержано "))));
    EXPECT_EQ(lines[at + 1].left(62), QByteArray(62, '-'));
    EXPECT_EQ(lines[at + 2], codepage::toCp1251(QStringLiteral("| К     В Ы Д А Ч Е                       2327.50  "
                                                               "          |  | К     В Ы Д А Ч Е                 "
                                                               "2327.50            |\r")));
    const QString words = QStringLiteral("Две тысячи триста двадцать семь рублей 50 копеек");
    EXPECT_TRUE(lines[at + 3].startsWith(codepage::toCp1251(QStringLiteral("| ") + words)));

    const EmployeeListEntry& entry = base().list[std::size_t(base().FindEmployee(141))];
    ASSERT_TRUE(base().swap.readSlot(entry.slot, base().current));
    PersonalAccount account;
    ASSERT_EQ(BuildPersonalAccount(doc, entry, account), 0);
    CTree tree(kPersonalAccountTemplate, folder + QStringLiteral("one.typ"));
    AddPersonalAccountPage(tree, account);
    const QDomElement page = tree.DataDocument().documentElement().firstChildElement("doc").firstChildElement();
    QDomElement lastRow;
    for (QDomElement row = page.firstChildElement(); !row.isNull(); row = row.nextSiblingElement())
        if (row.tagName().startsWith("row"))
            lastRow = row;
    EXPECT_EQ(lastRow.tagName(), "row1");
    EXPECT_EQ(lastRow.firstChildElement("par27").text(), QStringLiteral("  Не удержано по и/л 2 "));
    EXPECT_EQ(page.firstChildElement("par31").text(), QStringLiteral(" К     В Ы Д А Ч Е                 "));
    EXPECT_EQ(page.firstChildElement("par32").text(), QStringLiteral("      2327.50"));
    EXPECT_EQ(page.firstChildElement("par35").text(), words);
    EXPECT_EQ(page.firstChildElement("par37").text(), QString::number(account.yearIncome / 100, 'f', 2).rightJustified(13));
    EXPECT_GT(account.yearIncome, 26'500'00); // January to March and April's 26,500.00
}

// Both templates as LibreOffice renders them: one sheet per account, on A4,
// with the employee's name and the payout on it.
TEST_F(DemoPersonalAccounts, TemplatesRenderToPdf)
{
    if (OfficeProgram().isEmpty() || !PdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils are not installed: the PDF forms are not checked";
    const QString buildFolder = QStringLiteral(KALVOR_DATA_DIR "/../");
    const EmployeeListEntry& first = base().list.front();
    const QString name = base().shortNameOf(first.slot).section(QLatin1Char(' '), 0, 0);
    for (const char* form : {kPersonalAccountTemplate, kPersonalAccountLandscapeTemplate}) {
        SCOPED_TRACE(form);
        StatementPrintParams params;
        params.variant =
            std::uint8_t(QByteArray(form) == kPersonalAccountTemplate ? AccountPortrait : AccountLandscape);
        const QString stem = QStringLiteral("personal-accounts-%1").arg(form);
        ASSERT_EQ(PrintPersonalAccounts(doc, folder + stem + QStringLiteral(".typ"), params, 0), 0);

        const QString pdf = ConvertWithOffice(folder + stem + QStringLiteral(".rtf"), QStringLiteral("pdf"));
        ASSERT_FALSE(pdf.isEmpty());
        KeepCopy(pdf, buildFolder + stem + QStringLiteral(".pdf"));

        const QString pdfText = PdfText(pdf);
        EXPECT_TRUE(pdfText.contains(QStringLiteral("Лицевой счет за"))) << pdfText.left(400).toStdString();
        EXPECT_TRUE(pdfText.contains(QStringLiteral("Расчетный лист за")));
        EXPECT_TRUE(pdfText.contains(name)) << name.toStdString();
        // The letter-spaced payout caption comes out of the PDF without its blanks.
        const QString joined = QString(pdfText).remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_TRUE(joined.contains(QStringLiteral("ВЫДАЧЕ")));
        // Long texts wrap in their cells, whole.
        EXPECT_TRUE(joined.contains(QStringLiteral("Налогнадоходыфизическихлиц")));
        EXPECT_TRUE(joined.contains(QStringLiteral("Должность:Инженерпоохранетруда")));
        EXPECT_EQ(pdfText.count(QLatin1Char('\f')), EmployeesWithAccounts().size());
    }
}

#endif
