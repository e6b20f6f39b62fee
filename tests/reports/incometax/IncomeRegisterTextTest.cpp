// The register of income certificates: the certificate totals of one person,
// and the text of both layouts byte for byte against the stored registers,
// with their page breaks and the count written back into the head.
#include "reports/incometax/IncomeRegisterText.h"

#include "platform/CodePage.h"
#include "support/CodePages.h"
#include "support/StoredValues.h"
#include "values/Values.h"

#include <gtest/gtest.h>

#include <QFile>

#include <vector>

using namespace kalvor;
using namespace kalvor::infobase;
using namespace kalvor::reports;

using kalvor::testsupport::Ansi;
using kalvor::testsupport::rub;

namespace {

const QString kGolden = QStringLiteral(KALVOR_SOURCE_DIR "/tests/reports/incometax/golden/");

// The stored register; KALVOR_UPDATE_GOLDEN=1 rewrites it with the text given.
QByteArray readGolden(const QString& name, const QByteArray& actual)
{
    QFile f(kGolden + name);
    if (qEnvironmentVariableIsSet("KALVOR_UPDATE_GOLDEN") && f.open(QIODevice::WriteOnly))
        f.write(actual);
    f.close();
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

FirmInfo Firm()
{
    FirmInfo firm;
    firm.texts[FirmInfo::firmName] = QStringLiteral("  ООО   \"Северный   ветер\"  ");
    firm.texts[FirmInfo::firmINN] = QStringLiteral("3525012345");
    firm.texts[FirmInfo::firmKPP] = QStringLiteral("352501001");
    firm.texts[FirmInfo::firmGNI] = QStringLiteral("3525");
    firm.texts[FirmInfo::fioBuh] = QStringLiteral("Смирнова Ольга Викторовна");
    firm.texts[FirmInfo::fioShef] = QStringLiteral("Волков Игорь Петрович");
    return firm;
}

RegisterPerson Person(int n, double income, double tax)
{
    CertificateTotals t;
    t.mainIncome = rub(income);
    t.mainTax = rub(tax);
    t.mainWithheld = rub(tax);
    return {QStringLiteral("Работник %1").arg(n), t};
}

QList<QByteArray> Lines(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast(); // after the last CR LF
    for (QByteArray& line : lines) {
        EXPECT_TRUE(line.endsWith('\r'));
        line.chop(1);
    }
    return lines;
}

// The places of the column bars of a line ('|' or '+').
std::vector<int> Bars(const QByteArray& line)
{
    std::vector<int> places;
    for (int i = 0; i < line.size(); ++i)
        if (line[i] == '|' || line[i] == '+')
            places.push_back(i);
    return places;
}

} // namespace

TEST(CertificateTotals, FromThePeriodRow)
{
    RegisterMonths months;
    IncomeMonthRow& total = months.rows[kRegisterTotalRow];
    total.taxable = rub(90'000);
    total.base = rub(84'600);
    total.secondGroup = rub(1'000.50);
    total.thirdGroup = rub(2'000);
    total.taxWithheld = rub(11'000 + 90 + 700) + 40;
    EmployeeHead head;
    const CertificateTotals t = CertificateTotalsOf(head, months, rub(4'600));
    EXPECT_FALSE(t.nonResident);
    EXPECT_EQ(t.mainIncome, rub(90'000));
    EXPECT_EQ(t.mainTax, rub(10'400)); // 80,000 * 0.13
    EXPECT_EQ(t.tax9, rub(90)); // 90.045 to whole roubles
    EXPECT_EQ(t.tax35, rub(700));
    EXPECT_EQ(t.mainWithheld, rub(11'000));
    EXPECT_EQ(t.mainNotWithheld(), 0); // withheld beyond what was computed: nothing not withheld
    CertificateTotals shortOfIt = t;
    shortOfIt.mainWithheld = rub(7'400);
    EXPECT_EQ(shortOfIt.mainNotWithheld(), rub(3'000)); // 10,400 - 7,400
    EXPECT_EQ(t.income(), rub(93'000.50));

    // Both flags and fewer than 183 days: the rate of 30 %.
    head.flags = (1u << 9) | (1u << 2);
    head.inostrDnPrRF = 182;
    EXPECT_TRUE(CertificateTotalsOf(head, months, 0).nonResident);
    EXPECT_EQ(CertificateTotalsOf(head, months, 0).mainTax, rub(25'380));
    head.inostrDnPrRF = 200;
    EXPECT_FALSE(RegisterNonResident(head));
}

// What was withheld goes to the main rate's tax first, then to the 9 % and
// the 35 % in turn, each at most its own tax; what is withheld beyond all of
// them stays on the main rate. No line's share, nor its tax not withheld, is
// below 0, and a rouble not withheld is shown.
TEST(CertificateTotals, WithheldSplitAmongTheRates)
{
    struct Case {
        const char* what;
        double withheld, mainTax, tax9, tax35;
        double main, rate9, rate35;
    };
    const Case cases[] = {
        // A loan's benefit 4,000.00 at 35 % (1,400) and a salary 2,000.00 at
        // 13 % (260), an advance of 1,000.00 paid: half of the 1,000.00 left,
        // 500, can be withheld. 13 %: min(500, 260) = 260, 240 left;
        // 35 %: min(240, 1,400) = 240, 1,400 - 240 = 1,160 not withheld.
        {"the benefit's tax short", 500, 260, 0, 1'400, 260, 0, 240},
        // 100 withheld of 260 at 13 %: 100, and nothing to the others.
        {"the main tax short", 100, 260, 90, 1'400, 100, 0, 0},
        // 260 + 90 + 700 = 1,050 computed, 1,049 withheld: the 35 % line short by a rouble.
        {"a rouble short", 1'049, 260, 90, 700, 260, 90, 699},
        // 1,100 withheld of 1,050: the 50 beyond stay on the main rate (310).
        {"withheld beyond the tax", 1'100, 260, 90, 700, 310, 90, 700},
        // A return of tax: nothing is withheld on any line.
        {"a return", -300, 260, 90, 700, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WithheldByRate split = SplitWithheld(rub(c.withheld), rub(c.mainTax), rub(c.tax9), rub(c.tax35));
        EXPECT_EQ(split.main, rub(c.main));
        EXPECT_EQ(split.rate9, rub(c.rate9));
        EXPECT_EQ(split.rate35, rub(c.rate35));
    }
    EXPECT_EQ(NotWithheld(rub(260), rub(310)), 0); // withheld beyond: nothing, never -50
    EXPECT_EQ(NotWithheld(rub(700), rub(699)), rub(1));
}

// The register's lines of the worked case above: per rate the tax computed,
// withheld and not withheld. Income 2,000.00 at 13 % and a loan's benefit
// 4,000.00 at 35 %, 500 withheld: 13 % 260 | 260 | (nothing not withheld),
// 35 % 1,400 | 240 | 1,160.
TEST(IncomeRegisterTextNew, TaxWithheldSplitAmongTheRateLines)
{
    RegisterMonths months;
    IncomeMonthRow& total = months.rows[kRegisterTotalRow];
    total.taxable = total.base = rub(2'000);
    total.thirdGroup = rub(4'000);
    total.taxWithheld = rub(500);
    const CertificateTotals t = CertificateTotalsOf(EmployeeHead{}, months, 0);
    EXPECT_EQ(t.mainTax, rub(260)); // 2,000 * 0.13
    EXPECT_EQ(t.tax35, rub(1'400)); // 4,000 * 0.35
    EXPECT_EQ(t.mainWithheld, rub(260));
    EXPECT_EQ(t.withheld35, rub(240));
    EXPECT_EQ(t.mainNotWithheld(), 0);
    const IncomeRegisterText text =
        BuildIncomeRegisterText(Firm(), 2011, QDate(2012, 3, 9), {{QStringLiteral("Работник 1"), t}});
    const QList<QByteArray> lines = Lines(text.text);
    EXPECT_EQ(lines[15].mid(48), "|  13  |      2000.00|         260|        260|           ");
    EXPECT_EQ(lines[17].mid(48), "|  35  |      4000.00|        1400|        240|       1160");
    // Totals: 6,000.00 income, 1,660 computed, 500 withheld, 1,160 not withheld.
    EXPECT_TRUE(text.text.contains("     6000.00         1660         500        1160\r\n"));
}

TEST(IncomeRegisterTextOld, HeadRowsPageBreaksAndCount)
{
    QList<RegisterPerson> persons;
    for (int n = 1; n <= 30; ++n) persons << Person(n, 10'000 + n, 1'300 + n);
    persons[4].totals = {}; // nothing to list
    persons[6].totals.mainTax = persons[6].totals.mainWithheld = -rub(5); // a refund prints as blanks
    const IncomeRegisterText text = BuildIncomeRegisterText(Firm(), 2004, QDate(2005, 3, 9), persons);
    EXPECT_EQ(text.certificates, 29);
    const QList<QByteArray> lines = Lines(text.text);
    EXPECT_EQ(lines[1], QByteArray(42, ' ') + Ansi("РЕЕСТР "));
    EXPECT_EQ(lines[5], QByteArray(27, ' ') + Ansi("Реестр N ____ от 09.03.2005 в 3525"));
    EXPECT_EQ(lines[7], Ansi("Налоговый агент: ООО \"Северный ветер\""));
    EXPECT_EQ(lines[9], Ansi("ИНН налогового агента: 3525012345 / 352501001"));
    EXPECT_EQ(lines[11], Ansi("Количество представленных документов: 29   "));
    EXPECT_EQ(lines[13], Ansi("ПРЕДСТАВЛЕННЫЕ ДОКУМЕНТЫ:") + QByteArray(61, ' ') + Ansi("стр. 1"));
    for (int i : {14, 15, 16, 17, 18}) EXPECT_EQ(lines[i].size(), 94) << i;
    EXPECT_EQ(lines[18],
              "1   |" + Ansi("Работник 1").leftJustified(50, ' ') + "|     10001.00|        1301|       1301");
    for (int i : {15, 16, 18}) EXPECT_EQ(Bars(lines[i]), Bars(lines[17])) << i;
    // Employee 7 lists his income only.
    EXPECT_EQ(lines[28].mid(56), "     10007.00|            |           ");
    // Line counter 18 + 22 rows of two lines: the 23rd certificate opens page 2.
    EXPECT_TRUE(lines[60].startsWith("22  |"));
    EXPECT_EQ(lines[61], QByteArray(94, '-'));
    EXPECT_EQ(lines[62], "");
    EXPECT_EQ(lines[63], Ansi("Реестр N ____ от 09.03.2005 в 3525") + QByteArray(52, ' ') + Ansi("стр. 2"));
    EXPECT_TRUE(lines[68].startsWith("23  |"));
    EXPECT_EQ(text.text, readGolden(QStringLiteral("register-2004.txt"), text.text));
}

TEST(IncomeRegisterTextNew, RateRowsPageBreaksAndCount)
{
    QList<RegisterPerson> persons;
    for (int n = 1; n <= 30; ++n) persons << Person(n, 20'000 + n, 2'600 + n);
    persons[0].totals.income9 = rub(1'000);
    persons[0].totals.tax9 = persons[0].totals.withheld9 = rub(90);
    persons[0].totals.income35 = rub(2'000);
    persons[0].totals.tax35 = persons[0].totals.withheld35 = rub(700);
    persons[1].totals.nonResident = true;
    persons[2].totals.mainWithheld = rub(1'000); // 2,603 computed: 1,603 not withheld
    const IncomeRegisterText text = BuildIncomeRegisterText(Firm(), 2011, QDate(2012, 3, 9), persons);
    EXPECT_EQ(text.certificates, 32); // rate rows, not persons
    const QList<QByteArray> lines = Lines(text.text);
    EXPECT_EQ(lines[4], QByteArray(39, ' ') + Ansi("в ИФНС 3525"));
    EXPECT_EQ(lines[8], Ansi("Отправитель: Должность главный бухгалтер  ФИО ") +
                            Ansi("Смирнова Ольга Викторовна").leftJustified(46, ' '));
    EXPECT_EQ(lines[10], Ansi("Количество представленных документов: 32   "));
    // The rules cross the columns at their bars: the name column (43) and
    // the rate column (6) each end at a '+'; the tax not withheld (11) follows
    // the tax withheld.
    EXPECT_EQ(lines[12], Ansi(" N  |                     Ф И О                 |Ставка| Общая сумма | Общ. сумма |"
                              "Общ. сумма |Общ. сумма "));
    EXPECT_EQ(lines[13], Ansi("спр.|                                           |налога|   дохода    | нал.исчисл |"
                              "нал.удерж. |нал.не уд. "));
    EXPECT_EQ(lines[14], "----+" + QByteArray(43, '-') + '+' + QByteArray(6, '-') + '+' + QByteArray(13, '-') + '+' +
                             QByteArray(12, '-') + '+' + QByteArray(11, '-') + '+' + QByteArray(11, '-'));
    for (int i : {12, 13, 15}) EXPECT_EQ(Bars(lines[i]), Bars(lines[14])) << i;
    // All his tax withheld: the column of the tax not withheld is blank.
    EXPECT_EQ(lines[15], "1   |" + Ansi("Работник 1").leftJustified(43, ' ') +
                             "|  13  |     20001.00|        2601|       2601|           ");
    EXPECT_EQ(lines[17], "2   |" + Ansi("Работник 1").leftJustified(43, ' ') +
                             "|   9  |      1000.00|          90|         90|           ");
    EXPECT_EQ(lines[19].mid(48), "|  35  |      2000.00|         700|        700|           ");
    EXPECT_EQ(lines[21].mid(48), "|  30  |     20002.00|        2602|       2602|           ");
    EXPECT_EQ(lines[23].mid(48), "|  13  |     20003.00|        2603|       1000|       1603");
    for (int i = 11; i < 24; ++i) EXPECT_EQ(lines[i].size(), 106) << i;
    // Counter 18 + 6 for the first person + 2 for each further one: the
    // 23rd person (certificate 25) opens page 2 once 65 is passed.
    EXPECT_TRUE(lines[61].startsWith("24  |")) << lines[61].toStdString();
    EXPECT_EQ(lines[62], QByteArray(106, '-'));
    EXPECT_EQ(lines[63], QByteArray(98, ' ') + Ansi("стр. 2"));
    EXPECT_EQ(lines[64], QByteArray(106, '-'));
    EXPECT_TRUE(lines[68].startsWith("25  |"));
    // The totals: 30 persons' 20,000.00 + n and 2,600 + n, person 1's 9 % and
    // 35 % lines (1,000.00 and 2,000.00; 90 and 700): 603,465.00 income,
    // 78,465 + 790 = 79,255 computed, less 1,603 = 77,652 withheld, and the
    // 1,603 not withheld.
    EXPECT_TRUE(text.text.contains(Ansi("     Итого") + QByteArray(46, ' ') +
                                   "    603465.00        79255       77652        1603\r\n"));
    EXPECT_TRUE(text.text.endsWith(Ansi("Подпись работника налогового органа   ________________") + "\r\n"));
    EXPECT_EQ(text.text, readGolden(QStringLiteral("register-2011.txt"), text.text));
}
