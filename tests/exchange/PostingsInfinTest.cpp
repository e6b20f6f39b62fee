// The postings for ИНФИН: the amount text and the whole "infin.txt" of a small
// base with both staff categories, three shops and a shop-37 employee, every
// kind of section 2 and deductions of their own accounts, its accounts from
// the books; the contributions as the rows hold them; a month other than the
// reporting one refused, a shop selected, a stop, a code the file could not
// place kept from the loader, the loader command and the worker's closing
// message.
#include "exchange/PostingsInfin.h"
#include "exchange/PostingsExport.h"
#include "shell/UiTestSupport.h"

#include "infobase/InfoBaseDb.h"
#include "platform/CodePage.h"
#include "platform/Db.h"
#include "print/PrintOutput.h"
#include "support/CodePages.h"
#include "support/TestFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace kalvor;
using namespace kalvor::exchange;
using namespace kalvor::infobase;

using kalvor::testsupport::Ansi;

namespace {

TEST(InfinAmount, RoublesCommaAndTwoDigitsOfKopecks)
{
    EXPECT_EQ(InfinAmountText(1234), QByteArray("12,34"));
    EXPECT_EQ(InfinAmountText(56), QByteArray(",56"));
    EXPECT_EQ(InfinAmountText(5), QByteArray(",05"));
    EXPECT_EQ(InfinAmountText(0), QByteArray(",00"));
    EXPECT_EQ(InfinAmountText(100), QByteArray("1,00"));
    EXPECT_EQ(InfinAmountText(123456789012), QByteArray("1234567890,12"));
    EXPECT_EQ(InfinAmountText(-5), QByteArray("-,05"));
    EXPECT_EQ(InfinAmountText(-56), QByteArray("-,56"));
    EXPECT_EQ(InfinAmountText(-123456), QByteArray("-1234,56"));
}

// ---------------------------------------------------------------- a small base

PayKind Kind(int code, const char* name, int group, int account = 0, int subaccount = 0)
{
    PayKind kind;
    kind.kod = u16(code);
    kind.name = QString::fromUtf8(name);
    kind.fond = u8(group);
    kind.spzCh = u16(account);
    kind.spzSc = u16(subaccount);
    return kind;
}

AccrualRow Row(int code, double kopecks, int department = 0)
{
    AccrualRow row;
    row.kod = u16(code);
    row.sum = kopecks;
    row.otd = u8(department);
    return row;
}

// Four employees in list order, March 2026, the month computed (rows of no
// origin, as a run stored them before rows kept it) with nothing entered;
// the costs of each on his own cost code:
// - A, production staff (20.1) of shop 1: salary 30,000, sick pay of the
//   first days 2,000, a monthly bonus (8, pay of the wages fund in these
//   books) 3,000, and salary of 5,000 earned in shop 2; contributions 990
//   8,000, 992 800 and 993 400; income tax 4,000;
// - B, non-production staff (26.1) of shop 2: salary 20,000, a brigade
//   contract 1,500; contributions 990 4,400, 994 500 and 993 300; union dues
//   200 and damages made good 300;
// - C, production staff (20.1) of shop 37 (reported as shop 1): salary
//   10,000, 991 1,000 and 995 100, a payment of each profit kind, the social
//   insurance fund's sick pay 600 and benefits 250 and 100 (169, a benefit
//   of that fund the format's list does not name);
// - D, production staff (20.1) of shop 120: salary 4,000, a benefit of 100,
//   income tax 520.
// The books: 68.1 for the tax, 76.1 the union dues, 73.2 the damages, 69.2
// the pension, 69.1 the social insurance, 69.3 both medical funds, 69.11 the
// accidents.
class InfinPostings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        doc.setWorkFolder(dir.path());
        CInfoBase& base = doc.infoBase;
        base.baseName = QStringLiteral("infin");
        CreateSchemaBase(dir.path(), base.baseName);
        OpenBase(base);
        fx = BuildFixtureBase(base, 4, 7);
        BuildFixtureRefFiles(doc.refFiles);
        base.config.tekMes = u16(MonthKey(2026, 3).value());
        base.config.r_g = 0;
        base.config.r_m1 = 0;
        SetKinds();
        SetContributions();

        Employee(0, 1, 20,
                 {Row(1, 3'000'000), Row(110, 200'000), Row(8, 300'000), Row(1, 500'000, 2), Row(990, 800'000),
                  Row(992, 80'000), Row(993, 40'000), Row(902, 400'000)});
        Employee(1, 2, 26,
                 {Row(1, 2'000'000), Row(2, 150'000), Row(990, 440'000), Row(994, 50'000), Row(993, 30'000),
                  Row(919, 20'000), Row(907, 30'000)});
        Employee(2, 37, 20,
                 {Row(1, 1'000'000), Row(991, 100'000), Row(995, 10'000), Row(24, 50'000), Row(71, 40'000),
                  Row(15, 30'000), Row(23, 20'000), Row(72, 5'000), Row(25, 7'000), Row(14, 6'000), Row(31, 60'000),
                  Row(152, 25'000), Row(169, 10'000)});
        Employee(3, 120, 20, {Row(1, 400'000), Row(152, 10'000), Row(902, 52'000)});
        SaveAll(base, fx.records);
    }
    void TearDown() override { CloseBase(doc.infoBase); }

    void SetKinds()
    {
        CInfoBase& base = doc.infoBase;
        base.setPayKinds({Kind(1, "Оклад", 1),
                          Kind(2, "Оплата по договору", 1),
                          Kind(8, "Премия ежемесячная", 1),
                          Kind(14, "Особо важные работы", 3),
                          Kind(15, "Премия юбилярам", 3),
                          Kind(23, "Дополнительный доход", 3),
                          Kind(24, "Оплата путевок", 3),
                          Kind(25, "Поликлиника", 3),
                          Kind(31, "Больничный за счет ФСС", 4),
                          Kind(71, "Пособие при уходе на пенсию", 3),
                          Kind(72, "Материальная помощь к отпуску", 3),
                          Kind(87, "Отпуск следующего месяца", 1),
                          Kind(110, "Больничный за счет предприятия", 1),
                          Kind(152, "Пособие на ребенка", 4),
                          Kind(169, "Пособие по уходу за ребенком", 4),
                          Kind(902, "Налог на доходы", 0, 68, 1),
                          Kind(907, "Возмещение ущерба", 0, 73, 2),
                          Kind(919, "Профсоюзные взносы", 0, 76, 1),
                          Kind(990, "Пенсионный фонд", 0, 69, 2),
                          Kind(991, "Пенсионный фонд (ФБ)", 0, 69, 2),
                          Kind(992, "Фонд соц. страхования", 0, 69, 1),
                          Kind(993, "ТФОМС", 0, 69, 3),
                          Kind(994, "ФФОМС", 0, 69, 3),
                          Kind(995, "Травматизм", 0, 69, 11)});
    }
    // The books' contributions, all on the wages fund: 990, 992, 993 at
    // their places and one charged by table (code 0) at the accidents'.
    void SetContributions()
    {
        CRefFiles& ref = doc.refFiles;
        TaxTable& table = ref.nalog[2];
        table = TaxTable{};
        table.variants[0].first = u16((2026 - 1900) * 12 + 1);
        table.variants[0].last = u16((2026 - 1900) * 12 + 12);
        table.variants[0].scale[0] = {0, 0, 10, 0, 0};
        ref.sbor = {};
        ref.sbor[0] = {QStringLiteral("Пенсионный фонд"), 990, 3, 0};
        ref.sbor[1] = {QStringLiteral("Социальное страхование"), 992, 3, 0};
        ref.sbor[2] = {QStringLiteral("ТФОМС"), 993, 3, 0};
        ref.sbor[3] = {QStringLiteral("Травматизм"), 0, 3, 0};
        ref.sborCount = 4;
    }
    EmployeeRecord& Employee(int position, int shop, int costAccount,
                             std::initializer_list<AccrualRow> rows)
    {
        CInfoBase& base = doc.infoBase;
        const int slot = base.list[std::size_t(position)].slot;
        base.shopOf(slot) = u8(shop);
        base.attributesOf(slot).brig = 0;
        base.attributesOf(slot).prof = 0;
        // Computed, nothing entered for the month: every row is the run's.
        base.attributesOf(slot).kvProizv = 0;
        EmployeeRecord& record = fx.records[std::size_t(slot - 1)];
        record.head.invDat1Begin = record.head.invDat1End = 0;
        record.head.invDat2Begin = record.head.invDat2End = 0;
        for (auto& code : record.head.spz) code = {0, 0, 0};
        record.head.spz[0] = {u16(costAccount), 1, 0};
        record.waria.assign(record.waria.size(), WariaEntry{});
        record.warKv = 0;
        record.rows.fill(AccrualRow{});
        std::copy(rows.begin(), rows.end(), record.rows.begin());
        return record;
    }
    QString InfinPath() const { return doc.infoBase.workFolder + QStringLiteral("infin.txt"); }
    QByteArray Written() const
    {
        QFile file(InfinPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    QTemporaryDir dir;
    PayrollDoc doc;
    FixtureBase fx;
};

// A line of section 1: debit, credit, kind account, shop, marker, amount and
// text.
QByteArray MonthLine(const char* debit, const char* credit, const char* kind, int shop, const char* marker,
                     const char* amount, const QString& text)
{
    return QByteArray(debit) + ';' + credit + ';' + kind + ';' + QByteArray::number(shop) + ";;;;" + ";;" + marker +
           ";;;;;;;" + amount + ';' + Ansi(text) + "\r\n";
}

// A line of section 2: debit, credit, the number after 4 (0: none), amount, text.
QByteArray ProfitLine(const char* debit, const char* credit, int number, const char* amount, const QString& text)
{
    const QByteArray numbers = number != 0 ? "4;" + QByteArray::number(number) + ';' : QByteArray(";;");
    return QByteArray(debit) + ';' + credit + ';' + numbers + ";;;;;;;;;;;;" + amount + ';' + Ansi(text) + "\r\n";
}

const QString kProd = QStringLiteral("производственного");
const QString kNonProd = QStringLiteral("непроизводственного");

QString Wages(const QString& staff) { return QStringLiteral("Начисления по оплате труда %1 персонала;").arg(staff); }
QString Pension(const QString& staff)
{
    return QStringLiteral("Взносы в ПФР (ФБ+СП+НП) с оплаты %1 персонала;").arg(staff);
}
QString Social(const QString& staff) { return QStringLiteral("Взносы в ФСС с оплаты %1 персонала;").arg(staff); }
QString Injury(const QString& staff)
{
    return QStringLiteral("Взносы в ФСС (травматизм) с оплаты %1 персонала;").arg(staff);
}
QString Territorial(const QString& staff) { return QStringLiteral("Взносы в ТФОМС с оплаты %1 персонала;").arg(staff); }

QByteArray ExpectedSectionOne()
{
    // Production staff (20.1, written 2001). Shop 1: the salaries of A
    // (30,000) and C (10,000, shop 37) and A's bonus 3,000: 43,000; shop 2:
    // A's 5,000; shop 120: D's 4,000. A's contributions fall on his pay by
    // shop: 5,000 of his 40,000 of the wages fund (30,000 + 2,000 + 3,000 +
    // 5,000) is shop 2's, an eighth: 990 8,000 = 7,000 + 1,000, 992 800 =
    // 700 + 100, 993 400 = 350 + 50. The pension fund's line of shop 1 takes
    // C's 991 too: 7,000 + 1,000 = 8,000.
    QByteArray lines =
        // A line in full, as the format gives it.
        QByteArray("2001;7000;2055;1;;;;;;;;;;;;;43000,00;") + Ansi(Wages(kProd)) + "\r\n" +
        MonthLine("2001", "7000", "2055", 2, "", "5000,00", Wages(kProd)) +
        MonthLine("2001", "7000", "2055", 120, "", "4000,00", Wages(kProd)) +
        MonthLine("2001", "7000", "2664", 1, "", "2000,00",
                  QStringLiteral("Больничный производственного персонала за счет ср-в предприятия;")) +
        MonthLine("2001", "6902", "2610", 1, "", "8000,00", Pension(kProd)) +
        MonthLine("2001", "6902", "2610", 2, "", "1000,00", Pension(kProd)) +
        MonthLine("2001", "6901", "2609", 1, "", "700,00", Social(kProd)) +
        MonthLine("2001", "6901", "2609", 2, "", "100,00", Social(kProd)) +
        MonthLine("2001", "6911", "2611", 1, "", "100,00", Injury(kProd)) +
        MonthLine("2001", "6903", "2613", 1, "2", "350,00", Territorial(kProd)) +
        MonthLine("2001", "6903", "2613", 2, "2", "50,00", Territorial(kProd));
    // Non-production staff (26.1) of shop 2: B's pay and the contributions
    // as his rows hold them.
    lines += MonthLine("2601", "7000", "2601", 2, "", "20000,00", Wages(kNonProd)) +
             MonthLine("2601", "7000", "2056", 2, "", "1500,00",
                       QStringLiteral("Оплата по договору в непроизводственных подразделениях;")) +
             MonthLine("2601", "6902", "2610", 2, "", "4400,00", Pension(kNonProd)) +
             MonthLine("2601", "6903", "2613", 2, "1", "500,00",
                       QStringLiteral("Взносы в ФФОМС с оплаты непроизводственного персонала;")) +
             MonthLine("2601", "6903", "2613", 2, "2", "300,00", Territorial(kNonProd));
    return lines;
}

QByteArray ExpectedSectionTwo()
{
    // C's payments of the profit kinds, from his cost account (20.1) to 70;
    // the social insurance fund's sick pay and benefits (C's 250 and 100 of
    // 169, D's 100); the tax of A and D, 4,000 + 520; B's union dues and
    // damages, each to its account.
    return QByteArray("2001;7000;4;9;;;;;;;;;;;;;500,00;") +
           Ansi(QStringLiteral("Выплаты за счет прибыли (оплата путевок);")) + "\r\n" +
           ProfitLine("2001", "7000", 7, "400,00",
                      QStringLiteral("Выплаты за счет прибыли (пособие по уходу на пенсию);")) +
           ProfitLine("2001", "7000", 6, "300,00", QStringLiteral("Выплаты за счет прибыли (премия юбилярам);")) +
           ProfitLine("2001", "7000", 17, "200,00", QStringLiteral("Выплаты за счет прибыли (дополнительный доход);")) +
           ProfitLine("2001", "7000", 5, "50,00", QStringLiteral("Выплаты за счет прибыли (материальная помощь);")) +
           ProfitLine("2001", "7000", 33, "70,00", QStringLiteral("Выплаты за счет прибыли (поликлинника);")) +
           ProfitLine("2001", "7000", 8, "60,00", QStringLiteral("Выплаты за счет прибыли (особо важные);")) +
           ProfitLine("2001", "7000", 0, "600,00", QStringLiteral("Начисления по больничному за счет ср-в ФСС;")) +
           ProfitLine("2001", "7000", 0, "450,00", QStringLiteral("Пособия из ср-в ФСС;")) +
           ProfitLine("7000", "6801", 0, "4520,00", QStringLiteral("Подоходный налог;")) +
           ProfitLine("7000", "7601", 0, "200,00", QStringLiteral("Проф взносы;")) +
           ProfitLine("7000", "7302", 0, "300,00", QStringLiteral("Возмещение ущерба;"));
}

void ExpectSameLines(const QByteArray& written, const QByteArray& expected)
{
    const QList<QByteArray> lines = written.split('\n');
    const QList<QByteArray> expectedLines = expected.split('\n');
    for (qsizetype i = 0; i < std::min(lines.size(), expectedLines.size()); ++i)
        ASSERT_EQ(codepage::fromCp1251(lines[i]).toStdString(), codepage::fromCp1251(expectedLines[i]).toStdString())
            << "line " << i + 1;
    EXPECT_EQ(written, expected);
}

TEST_F(InfinPostings, WholeFileOfBothSections)
{
    ASSERT_EQ(ExportPostingsInfin({}, doc, PostingsSelection{}, QString()), 0);
    ExpectSameLines(Written(), ExpectedSectionOne() + ExpectedSectionTwo());
    EXPECT_FALSE(QFile::exists(doc.infoBase.workFolder + QStringLiteral("console.log")));
}

TEST_F(InfinPostings, AMonthOtherThanTheReportingOneIsRefusedByName)
{
    QFile old(InfinPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier\r\n");
    old.close();
    // February 2026: its rows are archived without their cost accounts.
    doc.infoBase.config.r_g = 126;
    doc.infoBase.config.r_m1 = 2;
    EXPECT_EQ(InfinExportMonth(doc), MonthKey(2026, 2));
    try {
        ExportPostingsInfin({}, doc, PostingsSelection{}, QStringLiteral("touch loaded"));
        ADD_FAILURE() << "February was not refused";
    } catch (const TextError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral(
            "Выгрузка за Февраль 2026 г. в ИНФИН не сделана: проводки пишутся по строкам отчетного месяца (Март "
            "2026 г.)")))
            << error.message().toStdString();
    }
    EXPECT_EQ(Written(), QByteArray("earlier\r\n"));
    EXPECT_FALSE(QFile::exists(doc.infoBase.workFolder + QStringLiteral("loaded")));
    // Either of the two unset: the reporting month.
    doc.infoBase.config.r_m1 = 0;
    EXPECT_EQ(InfinExportMonth(doc), MonthKey(2026, 3));
}

TEST_F(InfinPostings, AShopSelectedTakesTheRowsOfThatShop)
{
    PostingsSelection selection;
    selection.shop = 2;
    ASSERT_EQ(ExportPostingsInfin({}, doc, selection, QString()), 0);
    const QByteArray written = Written();
    // A's 5,000 earned in shop 2 with the contributions charged on it, and
    // B of shop 2; none of shop 1.
    EXPECT_TRUE(written.startsWith(MonthLine("2001", "7000", "2055", 2, "", "5000,00", Wages(kProd)) +
                                   MonthLine("2001", "6902", "2610", 2, "", "1000,00", Pension(kProd))))
        << written.constData();
    EXPECT_TRUE(written.contains(MonthLine("2601", "7000", "2601", 2, "", "20000,00", Wages(kNonProd))));
    for (const QByteArray& line : written.split('\n'))
        EXPECT_NE(line.split(';').value(3), "1") << line.constData();
    EXPECT_FALSE(written.contains("43000,00"));
}

// The contributions are posted as the month's rows hold them: the disabled
// employee's and the foreigner's as charged, none charged anew by a table;
// the vacation pay of the next month stays in the month's pay of its cost
// account, with the contributions on it.
TEST_F(InfinPostings, ContributionsStandAsTheRowsHoldThem)
{
    CInfoBase& base = doc.infoBase;
    EmployeeRecord& b = fx.records[std::size_t(base.list[1].slot - 1)];
    b.head.invDat1Begin = u16(MonthKey(2026, 1).value()); // B disabled since January
    b.rows[7] = Row(87, 200'000); // and paid April's vacation in March
    SaveAll(base, fx.records);
    ASSERT_EQ(ExportPostingsInfin({}, doc, PostingsSelection{}, QString()), 0);
    const QByteArray written = Written();
    // 20,000 + 2,000 of the vacation; 990 4,400 as his row holds it.
    EXPECT_TRUE(written.contains(MonthLine("2601", "7000", "2601", 2, "", "22000,00", Wages(kNonProd))));
    EXPECT_TRUE(written.contains(MonthLine("2601", "6902", "2610", 2, "", "4400,00", Pension(kNonProd))));
    EXPECT_FALSE(written.contains("9701;"));
    // Only C's 995 on the accidents' line, nothing by table.
    EXPECT_EQ(written.count("2611;"), 1);
}

TEST_F(InfinPostings, AStopLeavesTheFileAsItWas)
{
    QFile old(InfinPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier\r\n");
    old.close();

    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(ExportPostingsInfin(stop.get_token(), doc, PostingsSelection{}, QStringLiteral("echo loaded")), 1);
    EXPECT_EQ(Written(), QByteArray("earlier\r\n"));
    EXPECT_FALSE(QFile::exists(doc.infoBase.workFolder + QStringLiteral("console.log")));
}

// A code the file could not place is never handed to the loader: books that
// keep a voluntary insurance under 995 at a place no line has, and an
// account the four characters cannot hold. The loader here leaves a mark.
TEST_F(InfinPostings, ACodeTheFileCannotPlaceNeverReachesTheLoader)
{
    const QString mark = doc.infoBase.workFolder + QStringLiteral("loaded");
    const QString loader = QStringLiteral("touch loaded");
    InfinNotes notes;
    ASSERT_EQ(ExportPostingsInfin({}, doc, PostingsSelection{}, loader, &notes), 0);
    EXPECT_EQ(notes.unposted, QString());
    ASSERT_TRUE(QFile::exists(mark));
    ASSERT_TRUE(QFile::remove(mark));

    CRefFiles& books = doc.refFiles;
    books.sbor[7] = {QStringLiteral("Добровольное страхование"), 995, 3, 0};
    books.sborCount = 8;
    ASSERT_EQ(ExportPostingsInfin({}, doc, PostingsSelection{}, loader, &notes), 0);
    EXPECT_EQ(notes.unposted, QStringLiteral("Код 995 (Добровольное страхование) не выгружен: в формате ИНФИН нет "
                                             "строки для него; не выгружены суммы: таб. № %1 - 100.00.")
                                  .arg(doc.infoBase.list[2].tabN()));
    EXPECT_FALSE(QFile::exists(mark));
    // The rest is written: the file lacks the 100 of the accidents alone.
    EXPECT_FALSE(Written().contains("6911"));
    EXPECT_TRUE(Written().contains("43000,00"));

    books.sborCount = 4;
    doc.infoBase.setPayKinds([&] {
        std::vector<PayKind> kinds = doc.infoBase.payKinds();
        for (PayKind& kind : kinds)
            if (kind.kod == 907)
                kind.spzCh = 731; // an account of three digits with a sub-account: no room
        return kinds;
    }());
    ASSERT_EQ(ExportPostingsInfin({}, doc, PostingsSelection{}, loader, &notes), 0);
    EXPECT_TRUE(notes.unposted.startsWith(QStringLiteral("Код 907 не выгружен: счет 731.2 не записывается")))
        << notes.unposted.toStdString();
    EXPECT_FALSE(QFile::exists(mark));
}

// The loader runs without a command interpreter, in the working folder where
// it finds the file: its words reach it as they stand (a ";" or "$(...)" is no
// command), a shell is asked for by name, and a loader that fails or cannot
// start is said with its code and its first lines.
TEST_F(InfinPostings, TheLoaderCommandRunsAfterTheFileIsWritten)
{
    InfinNotes notes;
    ASSERT_EQ(ExportPostingsInfin({}, doc, PostingsSelection{},
                                  QStringLiteral("sh -c \"echo loader saw $(wc -l < infin.txt)\""), &notes),
              0);
    EXPECT_EQ(notes.loaderFailure, QString());
    EXPECT_EQ(notes.unposted, QString());
    QFile log(doc.infoBase.workFolder + QStringLiteral("console.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The 28 lines of the whole file (WholeFileOfBothSections).
    EXPECT_EQ(log.readAll(), QByteArray("loader saw 28\n"));
    log.close();
    ASSERT_TRUE(log.remove());

    EXPECT_EQ(RunInfinLoader(QStringLiteral("echo $(touch hacked); touch hacked2"), doc.infoBase.workFolder), QString());
    EXPECT_FALSE(QFile::exists(doc.infoBase.workFolder + QStringLiteral("hacked")));
    EXPECT_FALSE(QFile::exists(doc.infoBase.workFolder + QStringLiteral("hacked2")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("$(touch hacked); touch hacked2\n"));

    EXPECT_EQ(RunInfinLoader(QStringLiteral("sh -c \"echo нет базы ИНФИН; exit 3\""), doc.infoBase.workFolder),
              QStringLiteral("Загрузчик ИНФИН завершился с кодом 3:\nsh -c \"echo нет базы ИНФИН; exit 3\"\nнет базы ИНФИН"));
    EXPECT_EQ(RunInfinLoader(QStringLiteral("/no/such/infin-loader infin.txt"), doc.infoBase.workFolder)
                  .section(QLatin1Char('\n'), 0, 1),
              QStringLiteral("Не удалось запустить загрузчик ИНФИН:\n/no/such/infin-loader infin.txt"));
}

// ---------------------------------------------------------------- the worker

// Records every box, an error marked as one, and answers yes to every
// question.
class AgreeingMessenger : public ExchangeMessenger {
public:
    void ShowError(const QString& text) const override { shown << QStringLiteral("error: ") + text; }
    void ShowInformation(const QString& text) const override { shown << text; }
    void ShowMessage(const QString& text) const override { shown << text; }
    bool AskYesNo(const QString& text) const override
    {
        shown << text;
        return true;
    }
    mutable QStringList shown;
};

struct OfferingPrompt : print::PrintCommandPrompt {
    std::optional<QString> ConfirmCommand(const QString& reportPath, const QString&) override
    {
        offered << reportPath;
        return std::nullopt;
    }
    QStringList offered;
};

QStringList RunExportWorker(PayrollDoc& doc, const PostingsTaskParams& params, OfferingPrompt& prompt)
{
    AgreeingMessenger messenger;
    platform::TaskThread thread;
    bool ended = false;
    QObject::connect(&thread, &platform::TaskThread::done, [&](int, int, const QString&) { ended = true; });
    thread.start([&](platform::TaskContext& context) {
        return ProvodExportThreadProc(context, params, doc, messenger, prompt);
    });
    EXPECT_TRUE(WaitFor([&] { return ended; }, 60'000));
    return messenger.shown;
}

TEST_F(InfinPostings, TheWorkerSaysTheMonthIsDoneOnlyAfterAFinishedRun)
{
    OfferingPrompt prompt;
    PostingsTaskParams params;
    params.program = 2;
    const QStringList shown = RunExportWorker(doc, params, prompt);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Выгрузка за Март месяц завершена!\nЗагрузчик ИНФИН не задан (параметр "
                                                "InfinLoader раздела [Application] файла настроек): файл infin.txt в "
                                                "программу ИНФИН не передан.")});
    EXPECT_TRUE(prompt.offered.isEmpty());
    EXPECT_EQ(Written(), ExpectedSectionOne() + ExpectedSectionTwo());
    EXPECT_TRUE(QFile::exists(doc.SummaryFile()));

    params.infinLoader = QStringLiteral("echo ИНФИН");
    EXPECT_EQ(RunExportWorker(doc, params, prompt), QStringList{QStringLiteral("Выгрузка за Март месяц завершена!")});
    // A loader that fails: the month is done, the loader's failure said with it.
    params.infinLoader = QStringLiteral("false");
    EXPECT_EQ(RunExportWorker(doc, params, prompt),
              QStringList{QStringLiteral("error: Выгрузка за Март месяц завершена!\nЗагрузчик ИНФИН завершился с кодом 1:\n"
                                         "false")});
    params.infinLoader = QStringLiteral("echo ИНФИН");

    // A month other than the reporting one: refused by name, and no "done".
    doc.infoBase.config.r_g = 126;
    doc.infoBase.config.r_m1 = 2;
    const QStringList refused = RunExportWorker(doc, params, prompt);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].startsWith(QStringLiteral("error: Выгрузка за Февраль 2026 г. в ИНФИН не сделана")))
        << refused[0].toStdString();
}

} // namespace
