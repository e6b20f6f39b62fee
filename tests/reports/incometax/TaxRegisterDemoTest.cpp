// The demo base: the income-tax register of the first quarter of 2011 has a
// page for each employee the quarter reaches, and the register of income
// certificates of 2010 is written and handed to the print command.
#include "reports/incometax/IncomeRegisterText.h"
#include "reports/incometax/TaxRegisterForm.h"

#include "infobase/InfoBaseDb.h"
#include "payroll/MonthChange.h"
#include "platform/CodePage.h"
#include "platform/DocumentOpener.h"
#include "platform/WorkingFolder.h"
#include "print/PrintOutput.h"
#include "values/Clock.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#ifdef KALVOR_DATA_DIR
#include "support/DemoDocument.h"
#include "support/MonthRun.h"

#include <array>
#include <map>

using namespace kalvor;
using namespace kalvor::infobase;
using namespace kalvor::reports;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the print command with a copy of the report beside it.
struct CopyingPrompt : print::PrintCommandPrompt {
    std::optional<QString> ConfirmCommand(const QString& reportPath, const QString&) override
    {
        offered = reportPath;
        return QStringLiteral("cp %s %s.printed");
    }
    QString offered;
};

class TaxRegisterDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QLatin1Char('/');
        ASSERT_NO_FATAL_FAILURE(testsupport::OpenDemoDocument(doc, folder));
        platform::SetWorkingFolder(QStringLiteral(KALVOR_DATA_DIR));
        platform::DocumentOpener::SetCommand(QStringLiteral("true"));
    }
    void TearDown() override
    {
        platform::DocumentOpener::SetCommand(platform::DocumentOpener::DefaultCommand());
        platform::SetWorkingFolder(QString());
        CloseBase(doc.infoBase);
    }

    QTemporaryDir dir;
    QString folder;
    PayrollDoc doc;
};

TEST_F(TaxRegisterDemo, FirstQuarterOf2011PrintsOnePagePerEmployee)
{
    ASSERT_EQ(CalcNalRegistr({}, ReportSelection{}, 0, doc), GenrDone);
    EXPECT_GT(RegisterArea(doc).withheld(12), 0);
    int reached = 0;
    ASSERT_EQ(WalkRegisterEmployees({}, ReportSelection{}, 0, doc,
                                    [&](const RegisterEmployee&) {
                                        ++reached;
                                        return 0;
                                    }),
              GenrDone);
    ASSERT_GT(reached, 1);
    EXPECT_LT(reached, int(doc.infoBase.list.size())); // hired in April 2011: no page

    GenrRunDetail detail;
    ASSERT_EQ(PrintNalRegistr({}, ReportSelection{}, doc.TypWorkFile(), 0, doc, &detail), GenrDone)
        << detail.text.toStdString();
    const QByteArray rtf = readAll(folder + QStringLiteral("demo.rtf"));
    EXPECT_EQ(rtf.count("\\pagebb"), reached);
    EXPECT_FALSE(rtf.contains("bkmkstart par"));
    // Kept in the test's folder for a look.
    QFile::remove(QStringLiteral("tax-register-demo.rtf"));
    QFile::copy(folder + QStringLiteral("demo.rtf"), QStringLiteral("tax-register-demo.rtf"));
}

// The tax withheld of every employee in every month of the first quarter,
// and of the firm in each month, is the stored 902 rows of the month; so is
// April's, computed and stored, in the register of January to April.
TEST_F(TaxRegisterDemo, TaxWithheldOfEachEmployeeAndMonthIsTheStoredRows)
{
    auto walk = [&](int lastMonth) {
        std::map<int, std::array<double, 12>> withheld; // by slot, kopecks
        const int result = WalkRegisterEmployees({}, ReportSelection{}, 0, doc, [&](const RegisterEmployee& e) {
            auto& months = withheld[e.entry->slot];
            for (int m = 0; m < lastMonth; ++m)
                months[std::size_t(m)] = e.months ? e.months->rows[std::size_t(m)].taxWithheld : 0;
            return 0;
        });
        EXPECT_EQ(result, GenrDone);
        return withheld;
    };
    const std::map<int, std::array<double, 12>> quarter = walk(3);
    ASSERT_GT(quarter.size(), 40u);
    CInfoBase& base = doc.infoBase;
    std::array<double, 3> firm{};
    for (const auto& [slot, months] : quarter) {
        LoadEmployee(base, slot);
        std::array<double, 3> stored{};
        for (int i = 0; i < base.current.warKv; ++i) {
            const WariaEntry& e = base.current.waria[std::size_t(i)];
            if (e.kod == 902 && e.god == 2011 && e.mes >= 1 && e.mes <= 3)
                stored[std::size_t(e.mes - 1)] += e.sum;
        }
        for (int m = 0; m < 3; ++m) {
            EXPECT_DOUBLE_EQ(months[std::size_t(m)], stored[std::size_t(m)]) << "slot " << slot << " month " << m + 1;
            firm[std::size_t(m)] += stored[std::size_t(m)];
        }
    }
    ASSERT_EQ(CalcNalRegistr({}, ReportSelection{}, 0, doc), GenrDone);
    for (int m = 1; m <= 3; ++m) {
        const std::map<int, double> byCode = testsupport::StoredMonthByCode(doc, m);
        EXPECT_GT(byCode.at(902), 0);
        EXPECT_DOUBLE_EQ(byCode.at(902), firm[std::size_t(m - 1)]) << m;
        EXPECT_DOUBLE_EQ(RegisterArea(doc).withheld(m - 1), byCode.at(902)) << m;
    }

    ASSERT_NO_FATAL_FAILURE(testsupport::ComputeAndStoreMonth(doc));
    const std::map<int, double> april = testsupport::StoredMonthByCode(doc, 4);
    doc.infoBase.config.r_m2 = 4;
    double aprilWalked = 0;
    for (const auto& [slot, months] : walk(4)) aprilWalked += months[3];
    EXPECT_DOUBLE_EQ(aprilWalked, april.at(902));
    ASSERT_EQ(CalcNalRegistr({}, ReportSelection{}, 0, doc), GenrDone);
    EXPECT_DOUBLE_EQ(RegisterArea(doc).withheld(3), april.at(902));
}

TEST_F(TaxRegisterDemo, RegisterOfIncomeCertificatesOf2010OpensThroughThePrintCommand)
{
    doc.infoBase.config.r_g = 110;
    doc.infoBase.config.r_m1 = 0;
    doc.infoBase.config.r_m2 = 0;
    ScopedToday today(QDate(2011, 4, 7));
    const QString path = doc.TypWorkFile();
    const int result = PrintRegisterText({}, ReportSelection{}, path, 0, doc);
    ASSERT_TRUE(result == 0 || result == -1) << result;
    const QByteArray text = readAll(path);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(codepage::toCp1251(QStringLiteral(" СВЕДЕНИЙ О ДОХОДАХ ФИЗИЧЕСКИХ ЛИЦ ЗА 2010 ГОД"))));
    EXPECT_TRUE(text.contains(codepage::toCp1251(QStringLiteral("в ИФНС "))));
    EXPECT_TRUE(text.contains(codepage::toCp1251(QStringLiteral("\r\nНалоговый агент: ООО «Северная механика»\r\n"))));
    // A stopped run leaves no register behind (the file is written whole or not at all).
    QFile::remove(path);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(PrintRegisterText(stop.get_token(), ReportSelection{}, path, 0, doc), GenrStopped);
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(PrintRegisterText({}, ReportSelection{}, path, 0, doc), result);

    CopyingPrompt prompt;
    print::PrintTextFile(doc, path, prompt);
    EXPECT_EQ(prompt.offered, path);
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".printed")));
    // The print command reads the OEM page, which has no guillemets: the
    // firm's name keeps plain quotes there, not "?".
    EXPECT_TRUE(readAll(path).contains(
        codepage::toCp866(QStringLiteral("\r\nНалоговый агент: ООО \"Северная механика\"\r\n"))));
}

// The register's page of one employee (personnel number), built by the walk.
RegisterPage PageOf(PayrollDoc& doc, int tabN)
{
    RegisterPageInput input;
    EXPECT_EQ(RegisterPeriod(doc.infoBase.config, input.period), 0);
    input.baseYear = doc.infoBase.config.reportingYear();
    input.today = QDate(2011, 7, 1);
    TransferShares shares(doc);
    RegisterPage page;
    EXPECT_EQ(WalkRegisterEmployees({}, ReportSelection{}, 0, doc,
                                    [&](const RegisterEmployee& e) {
                                        RegisterPage built;
                                        const int result = BuildRegisterPage(doc, e.months, input, shares, built);
                                        if (e.entry->tabN() == tabN)
                                            page = built;
                                        return result;
                                    }),
              GenrDone);
    return page;
}

// The values of the page's row region `name` (the first half's or the second's).
QList<QByteArray> RowValues(const RegisterPage& page, const QByteArray& name)
{
    for (const RegisterRow& row : page.rows)
        if (row.name == name)
            return row.values;
    ADD_FAILURE() << name.toStdString();
    return {};
}

// The line of the register of income certificates that names the person.
QByteArray CertificateLine(const QByteArray& text, const char* name)
{
    for (const QByteArray& line : text.split('\n'))
        if (line.contains(codepage::toCp1251(QString::fromUtf8(name))))
            return line.endsWith('\r') ? line.chopped(1) : line;
    ADD_FAILURE() << name;
    return {};
}

} // namespace

// April to June 2011 computed and changed by the program, 109 Зуева given a
// permanent payment of 10,000.00 a month paid apart (code 6, "м/р" 1: a
// payout 904 of it) and an advance of 15,000.00 in April, 6,000.00 from May.
// By hand (13 %, her standard deduction spent by March's income):
//   April: accrued 15,000.00 + 10,000.00 = 25,000.00, tax 3,250.00; the final
//     payment 25,000.00 - 10,000.00 - 15,000.00 = 0.00 bears none of it:
//     withheld 0, not withheld 3,250 at April's end;
//   May: the same 25,000.00, tax 3,250.00; final payment 25,000.00 -
//     10,000.00 - 6,000.00 = 9,000.00, at most half of it, 4,500.00, is
//     withheld of the 3,250.00 + 3,250.00 due: 2,000 not withheld at May's end;
//   June: 3,250.00 + 2,000.00 due, 4,500.00 withheld: 750 at June's end.
// 113 Голубев from May is paid 1,500.00 a month apart (904) and nothing else:
// 13 % x 1,500.00 = 195.00 a month is computed and never withheld, 195 not
// withheld at May's end, 390 at June's. 101 Воронцов (salary 45,000.00) has
// all his tax withheld: 0 not withheld in every month and for the period.
TEST_F(TaxRegisterDemo, TaxNotWithheldAtEachMonthsEndAndForTheHalfYear)
{
    CInfoBase& base = doc.infoBase;
    const int zueva = base.list[std::size_t(base.FindEmployee(109))].slot;
    LoadEmployee(base, zueva);
    PostDoplEntry& payment = base.current.postDopl.back();
    ASSERT_TRUE(payment.isEmpty());
    payment.kod = 6;
    payment.sum = 1'000'000;
    payment.mrp = 1;
    SaveEmployeePostDopl(base, zueva);
    base.avOf(zueva) = 1'500'000;
    for (const int month : {4, 5, 6}) {
        ASSERT_NO_FATAL_FAILURE(testsupport::ComputeAndStoreMonth(doc));
        ASSERT_EQ(MoveEmployeesToNextMonth(MonthKey(2011, month + 1).value(), {}, doc), 1) << month;
        base.avOf(zueva) = 600'000;
    }
    base.config.r_g = 111;
    base.config.r_m1 = 1;
    base.config.r_m2 = 6;

    // 109: January and February (15,000.00 - 400.00) x 13 % = 1,898, March
    // 1,950 (her 400.00 a month ends once the year's income passes 40,000.00),
    // all withheld; then April to June as above. The half-year: 120,000.00 of
    // income, 119,200.00 of base, 13 % of it 15,496 calculated, 15,496 - 750
    // = 14,746 withheld, 750 not withheld.
    const RegisterPage zuevaPage = PageOf(doc, 109);
    EXPECT_EQ(RowValues(zuevaPage, "row20"),
              (QList<QByteArray>{"1898", "31.01.2011", "1898", "28.02.2011", "1950", "31.03.2011", "3250", "30.04.2011",
                                 "3250", "31.05.2011", "3250", "30.06.2011"}));
    EXPECT_EQ(RowValues(zuevaPage, "row21"),
              (QList<QByteArray>{"1898", "31.01.2011", "1898", "28.02.2011", "1950", "31.03.2011", "0", "---", "4500",
                                 "31.05.2011", "4500", "30.06.2011"}));
    EXPECT_EQ(RowValues(zuevaPage, "row23"), (QList<QByteArray>{"0", "0", "0", "3250", "2000", "750"}));
    EXPECT_EQ(RowValues(zuevaPage, "row51"), (QList<QByteArray>{"0", "0", "0", "0", "0", "0", "750"}));
    ASSERT_EQ(zuevaPage.closing.size(), 44);
    EXPECT_EQ(zuevaPage.closing.mid(8, 7),
              (QList<QByteArray>{"120000.00", "119200.00", "15496", "14746", "750", "14746", "14746"}));

    // 113: May and June 195 calculated, nothing withheld (no date).
    const RegisterPage golubevPage = PageOf(doc, 113);
    EXPECT_EQ(RowValues(golubevPage, "row20").mid(8), (QList<QByteArray>{"195", "31.05.2011", "195", "30.06.2011"}));
    EXPECT_EQ(RowValues(golubevPage, "row21").mid(8), (QList<QByteArray>{"0", "---", "0", "---"}));
    EXPECT_EQ(RowValues(golubevPage, "row23"), (QList<QByteArray>{"0", "0", "0", "0", "195", "390"}));
    EXPECT_EQ(RowValues(golubevPage, "row51"), (QList<QByteArray>{"0", "0", "0", "0", "0", "0", "390"}));
    ASSERT_EQ(golubevPage.closing.size(), 44);
    EXPECT_EQ(golubevPage.closing[12], "390");
    EXPECT_EQ(golubevPage.closing[10].toInt() - golubevPage.closing[11].toInt(), 390);

    // 101: 45,000.00 x 13 % = 5,850 a month calculated and withheld; six
    // months 270,000.00 and 35,100.
    const RegisterPage vorontsovPage = PageOf(doc, 101);
    EXPECT_EQ(RowValues(vorontsovPage, "row23"), QList<QByteArray>(6, "0"));
    EXPECT_EQ(RowValues(vorontsovPage, "row51"), QList<QByteArray>(7, "0"));
    ASSERT_EQ(vorontsovPage.closing.size(), 44);
    EXPECT_EQ(vorontsovPage.closing.mid(8, 5), (QList<QByteArray>{"270000.00", "270000.00", "35100", "35100", "0"}));

    // The register of income certificates of the half-year: the same figures,
    // the tax not withheld in its own column, blank for 101.
    const QString path = doc.TypWorkFile();
    ASSERT_EQ(PrintRegisterText({}, ReportSelection{}, path, 0, doc), 0);
    const QByteArray text = readAll(path);
    auto named = [](const char* name) { return codepage::toCp1251(QString::fromUtf8(name)).leftJustified(43, ' '); };
    EXPECT_EQ(CertificateLine(text, "Зуева"),
              "9   |" + named("Зуева Людмила Ивановна") + "|  13  |    120000.00|       15496|      14746|        750");
    const QByteArray golubev = CertificateLine(text, "Голубев");
    EXPECT_EQ(golubev.right(12), "|        390");
    EXPECT_EQ(golubev.mid(70, 12).trimmed().toInt() - golubev.mid(83, 11).trimmed().toInt(), 390);
    EXPECT_EQ(CertificateLine(text, "Воронцов"), "1   |" + named("Воронцов Андрей Викторович") +
                                                     "|  13  |    270000.00|       35100|      35100|" +
                                                     QByteArray(11, ' '));
}
#endif
