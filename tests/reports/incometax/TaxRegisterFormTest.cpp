// The print form of the income-tax register: the spreading of the tax
// transferred to the tax office over the employees, the property deduction
// by months, the taxpayer status, and one employee's page against the row
// regions and value slots of "registr-ndfl-2011".
#include "reports/incometax/TaxRegisterForm.h"

#include "platform/CodePage.h"
#include "support/CodePages.h"
#include "support/StoredValues.h"
#include "values/Values.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>

using namespace kalvor;
using namespace kalvor::infobase;
using namespace kalvor::reports;

using kalvor::testsupport::Ansi;
using kalvor::testsupport::date;
using kalvor::testsupport::rub;

namespace {

// The value slots of the template: before the first row region, in each row
// region, and after the last one.
struct TemplateSlots {
    int head = 0;
    QMap<QByteArray, int> rows;
    int closing = 0;
};

TemplateSlots ReadTemplateSlots()
{
    QFile file(QStringLiteral(KALVOR_SOURCE_DIR "/data/Shablon/registr-ndfl-2011.rtf"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString rtf = QString::fromLatin1(file.readAll());
    const QRegularExpression region(QStringLiteral("\\{\\\\\\*\\\\bkmkstart (row\\d+)\\}"));
    const QString slot = QStringLiteral("\\bkmkstart par");
    TemplateSlots found;
    QList<QRegularExpressionMatch> starts;
    for (auto it = region.globalMatch(rtf); it.hasNext();) starts << it.next();
    EXPECT_FALSE(starts.isEmpty());
    if (starts.isEmpty())
        return found;
    found.head = int(rtf.left(starts.first().capturedStart()).count(slot));
    const qsizetype tableEnd = rtf.indexOf(QStringLiteral("\\bkmkend ") + starts.last().captured(1) + '}');
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype from = starts[i].capturedEnd();
        const qsizetype to = i + 1 < starts.size() ? starts[i + 1].capturedStart() : tableEnd;
        found.rows[starts[i].captured(1).toLatin1()] = int(rtf.mid(from, to - from).count(slot));
    }
    found.closing = int(rtf.mid(tableEnd).count(slot));
    return found;
}

// A register area with the given transferred amount (roubles) and withheld
// sum (kopecks) in month k.
void SetMonth(KalvorDocData& doc, int month, double transferred, double withheld)
{
    RegisterArea area(doc);
    area.transferred(month) = transferred;
    area.withheld(month) = withheld;
}

} // namespace

TEST(TransferShares, DifferenceSpreadWithinTheWindowAndScaledBeyondIt)
{
    KalvorDocData doc;
    SetMonth(doc, 0, 997, rub(1'000)); // 3 roubles short: within 5 roubles
    SetMonth(doc, 1, 900, rub(1'000)); // beyond: scaled by 0.9
    SetMonth(doc, 2, 500, 0); // a transfer without tax withheld
    SetMonth(doc, 3, 999.5, rub(1'000)); // 50 kopecks: no whole rouble to spread
    SetMonth(doc, 4, 1'002, rub(1'000)); // 2 roubles over
    TransferShares shares(doc);

    // The first three employees with tax give a rouble each; one without tax is passed over.
    EXPECT_EQ(shares.share(0, rub(400)), rub(399));
    EXPECT_EQ(shares.share(0, 0), 0);
    EXPECT_EQ(shares.share(0, 50), rub(1)); // less than a rouble withheld: his own tax
    EXPECT_EQ(shares.share(0, rub(300)), rub(299));
    EXPECT_EQ(shares.share(0, rub(200)), rub(199));
    EXPECT_EQ(shares.share(0, rub(100)), rub(100));

    EXPECT_DOUBLE_EQ(shares.ratio(1), 0.9);
    EXPECT_EQ(shares.share(1, rub(333)), rub(300)); // 299.70
    EXPECT_EQ(shares.share(1, rub(100)), rub(90));

    EXPECT_EQ(shares.ratio(2), 0);
    EXPECT_EQ(shares.share(2, rub(100)), 0);

    EXPECT_EQ(shares.share(3, rub(400)), rub(400));
    EXPECT_EQ(shares.share(3, rub(400)), rub(400));

    EXPECT_EQ(shares.share(4, rub(400)), rub(401));
    EXPECT_EQ(shares.share(4, rub(400)), rub(401));
    EXPECT_EQ(shares.share(4, rub(400)), rub(400));
}

TEST(TaxRegisterPage, PropertyDeductionByMonthsAndStatus)
{
    RegisterMonths months;
    months.start = MonthKey(2011, 1).value();
    months.end = MonthKey(2011, 6).value();
    for (int m = 0; m < 6; ++m) months.rows[std::size_t(m)].base = rub(10'000) * (m + 1);
    EmployeeHead head;
    head.imvichDat = date(15, 2, 2011);
    // From March, the first month on or after the notice: the base since
    // January (30,000), then April's growth as far as the amount reaches.
    std::array<double, 12> expected{};
    expected[2] = rub(30'000);
    expected[3] = rub(5'000);
    EXPECT_EQ(PropertyDeductionByMonth(months, rub(35'000), head), expected);
    head.imvichDat = date(1, 3, 2011);
    EXPECT_EQ(PropertyDeductionByMonth(months, rub(35'000), head), expected);
    head.imvichDat = 0;
    EXPECT_EQ(PropertyDeductionByMonth(months, rub(35'000), head), (std::array<double, 12>{}));

    const ReportPeriod quarter{2011, 1, 3};
    EmployeeHead foreign;
    foreign.flags = (1u << 9) | (1u << 2);
    foreign.inostrDnPrRF = 200;
    EXPECT_EQ(TaxpayerStatus(foreign, quarter), 1);
    foreign.inostrDnPrRF = 100;
    foreign.inostrDatPr = date(10, 2, 2011);
    EXPECT_EQ(TaxpayerStatus(foreign, quarter), 2);
    foreign.inostrDatPr = date(10, 4, 2011);
    EXPECT_EQ(TaxpayerStatus(foreign, quarter), 1);
}

// One employee with two income codes and no deductions of any kind.
class TaxRegisterPageValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        EmployeeHead& head = doc.infoBase.current.head;
        head.fio = QStringLiteral("Орлов Павел Семенович");
        head.propKodStr = QStringLiteral("643");
        head.datR = date(5, 7, 75);
        head.tabPodoh = 1;
        doc.infoBase.firm.texts[FirmInfo::fioBuh] = QStringLiteral("Смирнова Ольга Викторовна");
        months.start = MonthKey(2011, 1).value();
        months.end = MonthKey(2011, 3).value();
        for (int m = 0; m < 3; ++m) {
            IncomeMonthRow& row = months.rows[std::size_t(m)];
            row.taxable = rub(31'000);
            row.base = rub(31'000) * (m + 1);
            row.incomeByCode[0] = rub(30'000);
            row.incomeByCode[1] = rub(1'000);
            row.taxWithheld = rub(4'030);
        }
        months.rows[0].incomeCodes[0] = 2000;
        months.rows[0].incomeCodes[1] = 2010;
        IncomeMonthRow& total = months.rows[kRegisterTotalRow];
        total.taxable = rub(93'000);
        total.base = rub(93'000);
        total.incomeByCode[0] = rub(90'000);
        total.incomeByCode[1] = rub(3'000);
        total.taxWithheld = rub(12'090);
        SetMonth(doc, 0, 4'030, rub(4'030));
        SetMonth(doc, 12, 12'090, rub(12'090));
        RegisterArea(doc).transferDate(0) = date(5, 2, 2011);
        RegisterArea(doc).paymentOrder(0) = 17;
    }

    PayrollDoc doc;
    RegisterMonths months;
    const RegisterPageInput input{{2011, 1, 3}, 2011, QDate(2011, 4, 7)};
};

TEST_F(TaxRegisterPageValues, RowsAndValuesFitTheTemplate)
{
    TransferShares shares(doc);
    RegisterPage page;
    ASSERT_EQ(BuildRegisterPage(doc, &months, input, shares, page), 0);
    ASSERT_EQ(page.head.size(), 24);
    EXPECT_EQ(page.head[6], Ansi("Орлов Павел Семенович").leftJustified(50, ' '));
    EXPECT_EQ(page.head[9], "05.07.1975");
    EXPECT_EQ(page.head[11], Ansi("РФ"));
    EXPECT_EQ(page.head.mid(18), (QList<QByteArray>{"1", "0", Ansi("заявление"), "", "", ""}));

    QList<QByteArray> names;
    for (const RegisterRow& row : page.rows) names << row.name;
    QList<QByteArray> expected{"row0", "row1"};
    for (int n = 12; n <= 21; ++n) expected << "row" + QByteArray::number(n);
    expected << "row23"
             << "row22";
    for (int filler = 0; filler < 32; ++filler) expected << "row24";
    expected << "row25"
             << "row26"
             << "row27"
             << "row28"
             << "row29";
    for (int n = 40; n <= 49; ++n) expected << "row" + QByteArray::number(n);
    expected << "row51"
             << "row50"
             << "row52";
    EXPECT_EQ(names, expected);

    // January of income code 2000, and the cells of a month without income.
    EXPECT_EQ(page.rows[0].values.mid(0, 7), (QList<QByteArray>{"2000", "30000.00", "31.01.2011", "30000.00",
                                                                "28.02.2011", "30000.00", "31.03.2011"}));
    EXPECT_EQ(page.rows[0].values.mid(7, 2), (QList<QByteArray>{"0.00", "---"}));
    // Taxes of January: transferred on 5 February, calculated and withheld 4,030.
    EXPECT_EQ(page.rows[9].values.mid(0, 2), (QList<QByteArray>{"4030", "05.02.2011"}));
    // February: nothing entered as transferred, the month's own tax without a date.
    EXPECT_EQ(page.rows[9].values.mid(2, 2), (QList<QByteArray>{"4030", "---"}));
    EXPECT_EQ(page.rows[10].values.mid(0, 2), (QList<QByteArray>{"4030", "31.01.2011"}));
    EXPECT_EQ(page.rows[11].values.mid(0, 2), (QList<QByteArray>{"4030", "31.01.2011"}));
    // All the tax withheld: nothing is left not withheld at any month's end.
    EXPECT_EQ(page.rows[12].values, QList<QByteArray>(6, "0"));
    EXPECT_EQ(page.rows[13].values.mid(0, 2), (QList<QByteArray>{"17", ""}));
    // The second half's code row carries the period total.
    EXPECT_EQ(page.rows[49].values.last(), "90000.00");
    EXPECT_EQ(page.rows[49 + 12].values, QList<QByteArray>(7, "0"));

    ASSERT_EQ(page.closing.size(), 44);
    EXPECT_EQ(page.closing.mid(0, 2), (QList<QByteArray>{"0.00", "0.00"}));
    EXPECT_EQ(page.closing.mid(2, 6), QList<QByteArray>(6, "0")); // 9 %
    // The 13 % line: income, base, tax calculated, withheld, not withheld,
    // transferred, withheld by the ratio.
    EXPECT_EQ(page.closing.mid(8, 7),
              (QList<QByteArray>{"93000.00", "93000.00", "12090", "12090", "0", "12090", "12090"}));
    EXPECT_EQ(page.closing.mid(15, 7), QList<QByteArray>(7, "0"));
    EXPECT_EQ(page.closing.mid(41), (QList<QByteArray>{" 7.04.2011", Ansi("Главный бухгалтер"),
                                                       Ansi("Смирнова Ольга Викторовна").leftJustified(46, ' ')}));

    const TemplateSlots found = ReadTemplateSlots();
    EXPECT_EQ(found.head, 24);
    EXPECT_EQ(found.closing, 44);
    for (const RegisterRow& row : page.rows)
        EXPECT_EQ(row.values.size(), found.rows.value(row.name, -1)) << row.name.toStdString();
}

TEST_F(TaxRegisterPageValues, NonResidentFiguresStandInThe30PercentLine)
{
    EmployeeHead& head = doc.infoBase.current.head;
    head.flags = (1u << 9) | (1u << 2);
    head.inostrDnPrRF = 90;
    TransferShares shares(doc);
    RegisterPage page;
    ASSERT_EQ(BuildRegisterPage(doc, &months, input, shares, page), 0);
    EXPECT_EQ(page.head[18], "2");
    ASSERT_EQ(page.closing.size(), 44);
    EXPECT_EQ(page.closing.mid(8, 7), QList<QByteArray>(7, "0"));
    // 30 % of 93,000.00 is 27,900.00; 12,090.00 was withheld (at 13 %), and
    // 27,900 - 12,090 = 15,810.00 is not withheld.
    EXPECT_EQ(page.closing.mid(15, 5), (QList<QByteArray>{"93000.00", "93000.00", "27900", "12090", "15810"}));

    // Without an income-tax table, or without income, the page has values 1-19 only.
    ASSERT_EQ(BuildRegisterPage(doc, nullptr, input, shares, page), 0);
    EXPECT_EQ(page.head.size(), 19);
    EXPECT_TRUE(page.rows.isEmpty());
    EXPECT_TRUE(page.closing.isEmpty());

    // A standard deduction whose code the reference list lacks.
    doc.infoBase.current.nalvich[0].kod = 999;
    months.rows[kRegisterTotalRow].deductions[0] = rub(400);
    EXPECT_EQ(BuildRegisterPage(doc, &months, input, shares, page), -31);
}

// March's tax, 13 % x 31,000.00 = 4,030.00, was not withheld (no payment was
// left to withhold it from): the register states it calculated in March,
// withheld in January and February only, not withheld 0 at the end of
// January and February and 4,030 at the end of March, which is what the
// quarter leaves not withheld: 12,090 calculated, 8,060 withheld, 4,030 not.
// Then April withholds 2,000.00 of it with its own 4,030.00 (6,030.00): 2,030
// still not withheld at April's end.
TEST_F(TaxRegisterPageValues, TaxNotWithheldAtEachMonthsEndAndForThePeriod)
{
    months.rows[2].taxWithheld = 0;
    months.rows[kRegisterTotalRow].taxWithheld = rub(8'060);
    TransferShares shares(doc);
    RegisterPage page;
    ASSERT_EQ(BuildRegisterPage(doc, &months, input, shares, page), 0);
    ASSERT_EQ(page.rows[10].name, "row20");
    EXPECT_EQ(page.rows[10].values.mid(0, 6),
              (QList<QByteArray>{"4030", "31.01.2011", "4030", "28.02.2011", "4030", "31.03.2011"}));
    EXPECT_EQ(page.rows[11].values.mid(0, 6),
              (QList<QByteArray>{"4030", "31.01.2011", "4030", "28.02.2011", "0", "---"}));
    ASSERT_EQ(page.rows[12].name, "row23");
    EXPECT_EQ(page.rows[12].values, (QList<QByteArray>{"0", "0", "4030", "0", "0", "0"}));
    ASSERT_EQ(page.rows[61].name, "row51");
    EXPECT_EQ(page.rows[61].values, (QList<QByteArray>{"0", "0", "0", "0", "0", "0", "4030"}));
    EXPECT_EQ(page.closing.mid(8, 5), (QList<QByteArray>{"93000.00", "93000.00", "12090", "8060", "4030"}));
    // The line without the property deduction states the same tax not withheld.
    EXPECT_EQ(page.closing.mid(28, 5), (QList<QByteArray>{"93000.00", "93000.00", "12090", "8060", "4030"}));

    months.end = MonthKey(2011, 4).value();
    IncomeMonthRow& april = months.rows[3];
    april = months.rows[0];
    april.incomeCodes = {};
    april.base = rub(124'000);
    april.taxWithheld = rub(6'030);
    months.rows[kRegisterTotalRow].taxWithheld = rub(14'090);
    months.rows[kRegisterTotalRow].taxable = rub(124'000);
    months.rows[kRegisterTotalRow].base = rub(124'000);
    const RegisterPageInput fourMonths{{2011, 1, 4}, 2011, QDate(2011, 5, 7)};
    ASSERT_EQ(BuildRegisterPage(doc, &months, fourMonths, shares, page), 0);
    EXPECT_EQ(page.rows[11].values.mid(6, 2), (QList<QByteArray>{"6030", "30.04.2011"}));
    EXPECT_EQ(page.rows[12].values, (QList<QByteArray>{"0", "0", "4030", "2030", "0", "0"}));
    EXPECT_EQ(page.rows[61].values.last(), "2030");
    // 13 % x 124,000.00 = 16,120 calculated, 14,090 withheld: 2,030 not.
    EXPECT_EQ(page.closing.mid(8, 5), (QList<QByteArray>{"124000.00", "124000.00", "16120", "14090", "2030"}));
}

// The 13 % rows take their share of what was withheld, to the rouble.
// January withholds 4,029 of its 4,030 (13 % x 31,000.00): the tax calculated
// stays 4,030 and the rouble stands not withheld at every month's end; the
// quarter: 12,090 calculated, 12,089 withheld, 1 not.
// Then March also has a loan's benefit of 4,000.00 at 35 % (1,400) and
// withholds 4,530 in all: of the quarter's 4,030 + 4,030 + 4,530 = 12,590 the
// 13 % takes its 12,090 first and the 35 % the 500 left, so March shows 4,030
// withheld at 13 % and nothing not withheld (never 4,530 - 1,400 = 3,130
// withheld and 900 not).
TEST_F(TaxRegisterPageValues, TaxWithheldIsTheMainRatesShareToTheRouble)
{
    months.rows[0].taxWithheld = rub(4'029);
    months.rows[kRegisterTotalRow].taxWithheld = rub(12'089);
    TransferShares shares(doc);
    RegisterPage page;
    ASSERT_EQ(BuildRegisterPage(doc, &months, input, shares, page), 0);
    ASSERT_EQ(page.rows[10].name, "row20");
    EXPECT_EQ(page.rows[10].values.mid(0, 2), (QList<QByteArray>{"4030", "31.01.2011"}));
    EXPECT_EQ(page.rows[11].values.mid(0, 2), (QList<QByteArray>{"4029", "31.01.2011"}));
    ASSERT_EQ(page.rows[12].name, "row23");
    EXPECT_EQ(page.rows[12].values, (QList<QByteArray>{"1", "1", "1", "0", "0", "0"}));
    EXPECT_EQ(page.closing.mid(8, 5), (QList<QByteArray>{"93000.00", "93000.00", "12090", "12089", "1"}));

    months.rows[0].taxWithheld = rub(4'030);
    months.rows[2].thirdGroup = rub(4'000);
    months.rows[2].taxWithheld = rub(4'530);
    IncomeMonthRow& total = months.rows[kRegisterTotalRow];
    total.thirdGroup = rub(4'000);
    total.taxWithheld = rub(12'590);
    ASSERT_EQ(BuildRegisterPage(doc, &months, input, shares, page), 0);
    EXPECT_EQ(page.rows[11].values.mid(0, 6),
              (QList<QByteArray>{"4030", "31.01.2011", "4030", "28.02.2011", "4030", "31.03.2011"}));
    EXPECT_EQ(page.rows[12].values, QList<QByteArray>(6, "0"));
    EXPECT_EQ(page.closing.mid(8, 5), (QList<QByteArray>{"93000.00", "93000.00", "12090", "12090", "0"}));
}
