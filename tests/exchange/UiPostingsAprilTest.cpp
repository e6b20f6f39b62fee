// The postings of every accounting program driven from the export view on
// the demo base after the April 2011 calculation, each file read back: the
// money it posts, account by account, against the month's rows as they are
// stored (read here from the base and added up), for the whole firm and for
// 104 alone, who keeps a row of May (a debt the run recorded for the next
// month) that is none of April's money. Beside them: the month each program
// writes, said on the screen; the build's working folder holding the files
// the 1C export reads.
#include "DemoFirm.h"
#include "PostingsExportViewTest.h"
#include "support/FileBytes.h"

#include "exchange/PostingsExport.h"
#include "exchange/PostingsTurbo.h"
#include "infobase/EmployeeRecord.h"
#include "infobase/InfoBaseDb.h"
#include "infobase/MonthResultSaver.h"
#include "infobase/PayKindCodes.h"
#include "payroll/PayKinds.h"
#include "platform/CodePage.h"
#include "shell/ui/TaskView.h"
#include "support/CodePages.h"
#include "support/TrialBalance.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <cmath>
#include <map>
#include <set>

#ifdef KALVOR_DATA_DIR

namespace ib = kalvor::infobase;

using kalvor::testsupport::Ansi;
using kalvor::testsupport::WrittenFile;

namespace {

constexpr int kWithLaterRow = 104; // her May debt (915) waits among the rows of later months

// 104 Быстрова's April by hand: half a rate of a salary of 9,000.00 pays
// 4,500.00; the income tax is 13 % of 4,500.00 less the standard deduction
// of 400.00 (her income since January, four months of it, stays below
// 40,000.00):
// 533.00. Born in 1957, her pension contribution is 26 % of 4,500.00 =
// 1,170.00, all of it the insurance part; the social insurance 2.9 % =
// 130.50, the federal medical fund 3.1 % = 139.50, the territorial one 2 % =
// 90.00, the accident insurance (class I) 0.2 % = 9.00.
struct ByHand {
    double pay = 4'500'00;
    double tax = 533'00;
    double pension = 1'170'00;
    double social = 130'50;
    double federalMedical = 139'50;
    double territorialMedical = 90'00;
    double accidents = 9'00;
};
constexpr ByHand kBystrova;

// A figure of a file against the one worked by hand.
struct HandFigure {
    const char* what;
    double file;
    double byHand;
};

void ExpectByHand(std::initializer_list<HandFigure> figures)
{
    for (const HandFigure& figure : figures) EXPECT_DOUBLE_EQ(figure.file, figure.byHand) << figure.what;
}

// One employee's April as the base stores it: the month's rows added up by
// code (carried balances and rows of no amount left out), and what decides
// his taxes.
struct StoredEmployee {
    std::map<int, double> byCode; // kopecks
    bool laterRows = false; // rows kept for later months
    int born = 0;
    int taxTable = 0;
    bool foreign = false; // not resident
    int costAccount = 0; // the account of his own cost code 1 (ИНФИН's staff category: 2000, 2600)
    int brigade = 0;
    int profession = 0;
    int shop = 0;
    std::set<int> otherShops; // of his rows marked with a shop not his
};

double Sum(const std::map<int, double>& byCode, bool (*take)(int))
{
    double total = 0;
    for (const auto& [code, amount] : byCode) total += take(code) ? amount : 0;
    return total;
}
bool Accrual(int code) { return code < 700 && code != 600; }

class UiPostingsApril : public kalvor::testsupport::PostingsExportViewTest<> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PostingsExportViewTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(kalvor::testsupport::CalculateOnTheWorker(*doc));
        ASSERT_NO_FATAL_FAILURE(KeepMayDebt());
        ReadStored();
        ASSERT_NO_FATAL_FAILURE(ShowExportView());
    }
    // 104's debt of 7,833.00 for May in his first row of later months, as a
    // run records a standing deduction's rest that his pay did not cover.
    void KeepMayDebt()
    {
        ib::CInfoBase& base = doc->infoBase;
        const int index = base.FindEmployee(kWithLaterRow);
        ASSERT_GE(index, 0);
        const int slot = base.list[std::size_t(index)].slot;
        ib::LoadEmployee(base, slot);
        ib::AccrualRow& debt = base.current.rows[std::size_t(ib::EmployeeRecord::MonthRowCount)];
        ASSERT_TRUE(debt.isEmpty());
        debt.kod = 915;
        debt.sum = 783'300;
        debt.mes = 5;
        ib::SaveCalculatedMonth(base, slot, false);
    }
    void ReadStored()
    {
        ib::CInfoBase& base = doc->infoBase;
        for (int index = 0; index < base.employeeCount(); ++index) {
            const ib::EmployeeListEntry entry = base.list[std::size_t(index)];
            ib::LoadEmployee(base, entry.slot);
            ib::LoadProizvZarpByMass(base, entry.slot, 2, ib::kResultRowsTable);
            StoredEmployee& employee = stored[entry.tabN()];
            for (const ib::AccrualRow& row : ib::MonthRowsOf(base.current))
                if (row.sum != 0 && row.kod != 150 && row.kod != 151)
                    employee.byCode[row.kod] += row.sum;
            for (int k = ib::EmployeeRecord::MonthRowCount; k < ib::EmployeeRecord::RowCount; ++k)
                employee.laterRows = employee.laterRows || !base.current.rows[std::size_t(k)].isEmpty();
            employee.born = kalvor::PackedDate(base.current.head.datR).fullYear();
            employee.taxTable = base.current.head.tabPodoh & 31;
            // Not resident: a foreigner (bits 9 and 2) fewer than 183 days in Russia.
            const ib::EmployeeHead& head = base.current.head;
            employee.foreign = head.flag(9) && head.flag(2) && head.inostrDnPrRF < 183;
            employee.costAccount = head.spz[1][0] & 0x3FFF;
            employee.brigade = base.attributesOf(entry.slot).brig;
            employee.profession = base.attributesOf(entry.slot).prof;
            employee.shop = base.shopOf(entry.slot);
            for (const ib::AccrualRow& row : ib::MonthRowsOf(base.current))
                if (row.sum != 0 && row.otd != 0 && row.otd != employee.shop)
                    employee.otherShops.insert(row.otd);
        }
    }
    // The stored rows of the employees a personnel number selects (0 all).
    std::map<int, double> StoredRows(int personnelNumber, bool (*who)(const StoredEmployee&) = nullptr) const
    {
        std::map<int, double> byCode;
        for (const auto& [number, employee] : stored) {
            if ((personnelNumber != 0 && number != personnelNumber) || (who != nullptr && !who(employee)))
                continue;
            for (const auto& [code, amount] : employee.byCode) byCode[code] += amount;
        }
        return byCode;
    }
    QString MonthLine() const { return view->controlAs<QLabel>(IdComputedPeriod)->text(); }
    QByteArray KindText(int code, int length) const
    {
        const ib::PayKind* kind = kalvor::PayKindOf(*doc, code);
        return kind != nullptr ? Ansi(kind->name).left(length).trimmed() : QByteArray();
    }

    std::map<int, StoredEmployee> stored;
};

// ------------------------------------------------------------------ 1С

// One line of a 1C file: the account fields (quoted, before the amount),
// the amount in roubles and the text.
struct OneCLine {
    QList<QByteArray> accounts;
    double amount = 0;
    QByteArray text;
};

OneCLine ParseOneC(const QByteArray& line)
{
    QList<std::pair<QByteArray, bool>> fields; // text, quoted
    QByteArray field;
    bool quoted = false, inQuotes = false;
    for (const char c : line.trimmed()) {
        if (c == '"') {
            inQuotes = !inQuotes;
            quoted = true;
        } else if (c == ',' && !inQuotes) {
            fields.append({field, quoted});
            field.clear();
            quoted = false;
        } else {
            field += c;
        }
    }
    fields.append({field, quoted});
    OneCLine parsed;
    qsizetype k = 2; // after "zp" and the date
    while (k < fields.size() && fields[k].second) parsed.accounts << fields[k++].first;
    if (k + 1 < fields.size()) {
        parsed.amount = fields[k].first.toDouble();
        parsed.text = fields[k + 1].first.trimmed();
    }
    return parsed;
}

// The 1C file's amounts by kind of line, in kopecks: the pay (70 credited)
// and the deductions (70 debited) by their text, the income tax withheld
// (70 to 68), the contributions (a cost to 69.x) by their text, and any
// other line (a cost debited with what is no contribution: a tax's share,
// which the file must not hold) by its text; and the number of lines added
// into each, and of the contribution lines debiting 70.
struct OneCFile {
    std::map<QByteArray, double> pay, deductions, contributions, shares;
    double taxWithheld = 0;
    int lines = 0;
    int contributionsFromPay = 0;
};

OneCFile ReadOneC(const QByteArray& file)
{
    OneCFile read;
    QList<QByteArray> lines = file.split('\n');
    lines.removeFirst(); // the date line
    for (const QByteArray& text : lines) {
        if (text.trimmed().isEmpty())
            continue;
        const OneCLine line = ParseOneC(text);
        const double kopecks = std::round(line.amount * 100);
        ++read.lines;
        if (line.accounts.size() == 4 && line.accounts[2] == " 70")
            read.pay[line.text] += kopecks;
        else if (line.accounts.value(0) == " 70" && line.accounts.value(2).startsWith(" 68"))
            read.taxWithheld += kopecks;
        else if (line.accounts.value(2).startsWith(" 69.")) {
            read.contributions[line.text] += kopecks;
            read.contributionsFromPay += line.accounts.value(0) == " 70" ? 1 : 0;
        }
        else if (line.accounts.value(0) == " 70")
            read.deductions[line.text] += kopecks;
        else
            read.shares[line.text] += kopecks;
    }
    return read;
}

// Each line's amount is rounded to the kopeck on its own: the file's total
// of n lines lies within n half kopecks of the rows'.
void ExpectKopecks(double file, double rows, int lines, const char* what)
{
    EXPECT_LE(std::abs(file - rows), 0.5 * std::max(lines, 1) + 1e-6) << what << ": file " << file << ", rows " << rows;
}

bool BornAfter1966(const StoredEmployee& e) { return e.born > 1966; }

TEST_F(UiPostingsApril, OneCPostsEachEmployeesOwnTaxesOnceAndTheMonthsRowsAlone)
{
    // Every demo employee is on table 1 (13 %); 145 is a foreigner not
    // resident, taxed by the next table (30 %). Both age groups are there.
    for (const auto& [number, employee] : stored) {
        EXPECT_EQ(employee.taxTable, 1) << number;
        EXPECT_EQ(employee.foreign, number == 145) << number;
    }
    ASSERT_NO_FATAL_FAILURE(CopyOneCFiles());
    ASSERT_TRUE(stored.at(kWithLaterRow).laterRows);
    ASSERT_LE(stored.at(kWithLaterRow).born, 1966);
    ASSERT_GT(Sum(StoredRows(0, BornAfter1966), [](int code) { return code == 990; }), 0);

    for (const int number : {0, kWithLaterRow}) {
        SCOPED_TRACE(number);
        recorder.boxes.clear();
        ASSERT_NO_FATAL_FAILURE(Export(1, number));
        EXPECT_TRUE(recorder.Texts().isEmpty()) << recorder.Texts().join('|').toStdString();
        EXPECT_EQ(MonthLine(), QStringLiteral("Проводки за Апрель 2011 г. (отчетный месяц)"));
        const OneCFile file = ReadOneC(WrittenFile(doc->TypWorkFile()));
        const std::map<int, double> rows = StoredRows(number);
        const auto rowsOf = [&](int code) { return rows.count(code) != 0 ? rows.at(code) : 0.0; };
        const int n = file.lines;

        double pay = 0;
        for (const auto& [text, amount] : file.pay) pay += amount;
        ExpectKopecks(pay, Sum(rows, Accrual), 0, "pay");
        // The tax withheld, once, from the pay: 70 debited, 68 credited.
        ExpectKopecks(file.taxWithheld, rowsOf(kalvor::kCodeIncomeTax), n, "tax withheld");
        // Every deduction, advance and payout that reduces the pay, the tax
        // apart: each under its kind's text.
        double deductions = 0, deducted = 0;
        for (const auto& [text, amount] : file.deductions) deductions += amount;
        for (const auto& [code, amount] : rows)
            if (kalvor::testsupport::DeductedFromPay(code) && code != kalvor::kCodeIncomeTax)
                deducted += amount;
        if (number == 0) {
            EXPECT_GT(deducted, 0);
        }
        ExpectKopecks(deductions, deducted, 0, "deductions");
        // Each contribution: its rows, debited to the cost of the pay it is
        // charged on, never to 70.
        EXPECT_EQ(file.contributionsFromPay, 0);
        for (int code = 990; code <= 995; ++code) {
            const QByteArray text = KindText(code, 20);
            const double posted = file.contributions.count(text) != 0 ? file.contributions.at(text) : 0.0;
            ExpectKopecks(posted, rowsOf(code), 0, text.constData());
        }
        // No tax is charged to costs beside the contributions (the income
        // tax is withheld from the employee, never a cost): no other line.
        EXPECT_TRUE(file.shares.empty()) << file.shares.begin()->first.constData();
        if (number == kWithLaterRow) {
            const auto contribution = [&](int code) {
                const QByteArray text = KindText(code, 20);
                return file.contributions.count(text) != 0 ? file.contributions.at(text) : 0.0;
            };
            ExpectByHand({{"pay", pay, kBystrova.pay},
                          {"tax withheld", file.taxWithheld, kBystrova.tax},
                          {"pension", contribution(990), kBystrova.pension},
                          {"social", contribution(992), kBystrova.social},
                          {"accidents", contribution(995), kBystrova.accidents}});
        }
    }
}

// ------------------------------------------------------------------ BEST

// The BEST file's amounts in kopecks by the text of their lines (the first
// 20 characters), and the number of lines of each text.
struct BestFile {
    std::map<QByteArray, double> byText;
    std::map<QByteArray, int> lines;
};

BestFile ReadBest(const QByteArray& file)
{
    BestFile read;
    for (const QByteArray& line : file.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        // 10 blanks, then the record: the amount at 55 (19 characters), the text at 74.
        const QByteArray text = line.mid(10 + 74, 20).trimmed();
        read.byText[text] += std::round(line.mid(10 + 55, 19).trimmed().toDouble() * 100);
        ++read.lines[text];
    }
    return read;
}

TEST_F(UiPostingsApril, BestPostsTheMonthsRowsOfTheEmployeesSelected)
{
    ASSERT_TRUE(stored.at(kWithLaterRow).laterRows);
    for (const int number : {0, kWithLaterRow}) {
        SCOPED_TRACE(number);
        recorder.boxes.clear();
        ASSERT_NO_FATAL_FAILURE(Export(0, number));
        EXPECT_TRUE(recorder.Texts().isEmpty()) << recorder.Texts().join('|').toStdString();
        const BestFile file = ReadBest(WrittenFile(doc->TypWorkFile()));
        const std::map<int, double> rows = StoredRows(number);
        // The lines whose text begins so.
        const auto posted = [&](const QByteArray& text) {
            double total = 0;
            for (const auto& [written, amount] : file.byText) total += written.startsWith(text) ? amount : 0;
            return total;
        };
        const auto lines = [&](const QByteArray& text) {
            int count = 0;
            for (const auto& [written, number] : file.lines) count += written.startsWith(text) ? number : 0;
            return count;
        };
        // The pay: every accrual of the month.
        EXPECT_DOUBLE_EQ(posted(Ansi(QStringLiteral("ШПЗ"))), Sum(rows, Accrual));
        // Each contribution: its rows to the kopeck; the parts of the
        // pension within its total, never beside it.
        const std::pair<const char*, int> contributions[] = {{"Пенсионный фонд РФ", 990},
                                                             {"Фонд социального страхования", 992},
                                                             {"Федеральный фонд ОМС", 994},
                                                             {"Территориальный фонд ОМС", 993},
                                                             {"Страхование от несчастных", 995}};
        for (const auto& [name, code] : contributions) {
            const QByteArray text = Ansi(QString::fromUtf8(name)).left(20);
            const double expected = rows.count(code) != 0 ? rows.at(code) : 0.0;
            EXPECT_EQ(posted(text), expected) << name;
            EXPECT_GT(lines(text), 0) << name;
        }
        EXPECT_EQ(lines(Ansi(QStringLiteral("Страховая часть"))), 0);
        EXPECT_EQ(lines(Ansi(QStringLiteral("Накопительная часть"))), 0);
        // Each deduction that reduces the pay: its rows of the month; the
        // income tax among them.
        EXPECT_GT(rows.count(kalvor::kCodeIncomeTax), 0u);
        for (const auto& [code, amount] : rows) {
            if (kalvor::testsupport::DeductedFromPay(code)) {
                EXPECT_DOUBLE_EQ(posted(KindText(code, 20)), amount) << code;
            }
        }
        // 104's debt of May is no deduction of April.
        if (rows.count(915) == 0) {
            EXPECT_EQ(lines(KindText(915, 20)), 0);
        }
        if (number != 0) {
            EXPECT_LT(posted(Ansi(QStringLiteral("ШПЗ"))), Sum(StoredRows(0), Accrual)); // hers alone, not the firm's
            // To the kopeck: the social insurance's 130.50 too.
            ExpectByHand({{"pay", posted(Ansi(QStringLiteral("ШПЗ"))), kBystrova.pay},
                          {"tax", posted(KindText(kalvor::kCodeIncomeTax, 20)), kBystrova.tax},
                          {"pension", posted(Ansi(QStringLiteral("Пенсионный фонд РФ"))), kBystrova.pension},
                          {"social", posted(Ansi(QStringLiteral("Фонд социального страхования")).left(20)),
                           kBystrova.social},
                          {"territorial", posted(Ansi(QStringLiteral("Территориальный фонд ОМС")).left(20)),
                           kBystrova.territorialMedical},
                          {"accidents", posted(Ansi(QStringLiteral("Страхование от несчастных")).left(20)),
                           kBystrova.accidents}});
        }
    }
}

// ------------------------------------------------------------------ ИНФИН

// The amounts of "infin.txt" in kopecks by the kind of their lines: a line
// of section 1 by its kind account and marker, a line of section 2 with a
// kind's number ("4;<number>") as "profit", any other of section 2 by its
// debit and credit; and the number of lines of each.
struct InfinFile {
    std::map<QByteArray, double> byAccounts;
    std::map<QByteArray, int> lines;
};

InfinFile ReadInfin(const QByteArray& file)
{
    InfinFile read;
    for (const QByteArray& line : file.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(';');
        // The amount is the last field but the text: roubles, a comma, kopecks.
        const QByteArray amount = fields[fields.size() - 3];
        const double kopecks = amount.left(amount.size() - 3).toDouble() * 100 + amount.right(2).toDouble();
        QByteArray key;
        if (fields[2].size() == 4)
            key = fields[2] + ';' + fields[9]; // kind account; marker
        else if (fields[2] == "4")
            key = "profit";
        else
            key = fields[0] + ';' + fields[1];
        read.byAccounts[key] += kopecks;
        ++read.lines[key];
    }
    return read;
}

TEST_F(UiPostingsApril, InfinPostsTheReportPeriodsMonthEachContributionUnderItsLine)
{
    // The screen says the month before the run: the report generator's,
    // January, and where it is set.
    Type(CEFuncProvodExportView::IdProgramField, QStringLiteral("2"));
    EXPECT_EQ(MonthLine(), QStringLiteral("ИНФИН: выгрузка за Январь 2011 г., первый месяц отчетного периода (он "
                                          "задается в разделе \"Генератор отчетов\" → \"Параметры работы "
                                          "генератора\"); отчетный месяц Апрель 2011 г."));
    Type(CEFuncProvodExportView::IdProgramField, QStringLiteral("1"));
    EXPECT_EQ(MonthLine(), QStringLiteral("Проводки за Апрель 2011 г. (отчетный месяц)"));
    // January's rows are archived without their cost accounts: refused by name.
    ASSERT_NO_FATAL_FAILURE(Export(2));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_TRUE(recorder.boxes[0].text.startsWith(QStringLiteral("Выгрузка за Январь 2011 г. в ИНФИН не сделана")))
        << recorder.boxes[0].text.toStdString();

    // April, set as the report period's first month.
    doc->infoBase.config.r_m1 = 4;
    view->OnInitialUpdate();
    Type(CEFuncProvodExportView::IdProgramField, QStringLiteral("2"));
    EXPECT_TRUE(MonthLine().startsWith(QStringLiteral("ИНФИН: выгрузка за Апрель 2011 г.,")));
    ASSERT_TRUE(stored.at(kWithLaterRow).laterRows);
    for (const int number : {0, kWithLaterRow}) {
        SCOPED_TRACE(number);
        recorder.boxes.clear();
        ASSERT_NO_FATAL_FAILURE(Export(2, number));
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_TRUE(recorder.boxes[0].text.startsWith(QStringLiteral("Выгрузка за Апрель месяц завершена!")));
        const InfinFile file = ReadInfin(WrittenFile(folder + QStringLiteral("infin.txt")));
        const std::map<int, double> rows = StoredRows(number);
        const auto rowsOf = [&](int code) { return rows.count(code) != 0 ? rows.at(code) : 0.0; };
        const auto posted = [&](const char* key) {
            return file.byAccounts.count(key) != 0 ? file.byAccounts.at(key) : 0.0;
        };
        // Every amount to the kopeck: each row is posted once.
        const auto expectTied = [&](const char* key, double expected) {
            EXPECT_DOUBLE_EQ(posted(key), expected) << key;
        };
        // The tax withheld and the union fee: 70 to the accounts of the
        // books, 68.1 and 76.1.
        expectTied("7000;6801", rowsOf(902));
        expectTied("7000;7601", rowsOf(919));
        // Each contribution under the line it is: the pension fund's (with the
        // federal budget's part), the social insurance, the two medical funds
        // (markers 1 and 2) and the accident insurance (995).
        expectTied("2610;", rowsOf(990) + rowsOf(991));
        expectTied("2609;", rowsOf(992));
        expectTied("2613;1", rowsOf(994));
        expectTied("2613;2", rowsOf(993));
        expectTied("2611;", rowsOf(995));
        // The accruals by the format's groups: the sick pay paid by the firm
        // (110-117), the brigade contract (2), the profit kinds the books do
        // not count as wages (8, 66 and 72 are wages here), the social
        // insurance fund's, and the wages of the staff: the rest.
        const std::set<int> profitCodes{24, 71, 15, 23, 68, 72, 75, 78, 25, 29, 14, 92, 8, 66, 76};
        const std::set<int> fundCodes{31, 153, 155, 156, 157, 158, 159, 195, 196, 197, 152, 160, 161, 164, 165};
        double wages = 0, sickPay = 0, contract = 0, profit = 0, fund = 0;
        for (const auto& [code, amount] : rows) {
            const ib::PayKind* kind = kalvor::PayKindOf(*doc, code);
            const int group = kind != nullptr ? kind->fond : 0;
            if (!Accrual(code))
                continue;
            if (profitCodes.count(code) != 0 && group != 1)
                profit += amount;
            else if (fundCodes.count(code) != 0 || group == 4)
                fund += amount;
            else if (code >= 110 && code <= 117)
                sickPay += amount;
            else if (code == 2)
                contract += amount;
            else
                wages += amount;
        }
        ASSERT_GT(wages, 0);
        EXPECT_DOUBLE_EQ(posted("2055;") + posted("2601;"), wages);
        EXPECT_DOUBLE_EQ(posted("2664;") + posted("2663;"), sickPay);
        expectTied("2056;", contract);
        expectTied("profit", profit);
        double fundPosted = 0;
        for (const auto& [key, amount] : file.byAccounts)
            fundPosted += key.endsWith(";7000") && !key.startsWith("7000") ? amount : 0;
        EXPECT_DOUBLE_EQ(fundPosted, fund);
        // No line moves the pension within 69: its insurance and funded parts
        // are no rows of the month, they are within 990.
        EXPECT_EQ(file.lines.count("6902;6907"), 0u);
        EXPECT_EQ(file.lines.count("6902;6908"), 0u);
        if (number == kWithLaterRow) {
            // Her cost account is 26: the non-production staff's lines.
            ExpectByHand({{"wages", posted("2601;"), kBystrova.pay},
                          {"tax withheld", posted("7000;6801"), kBystrova.tax},
                          {"pension", posted("2610;"), kBystrova.pension},
                          {"social", posted("2609;"), kBystrova.social},
                          {"federal medical", posted("2613;1"), kBystrova.federalMedical},
                          {"territorial medical", posted("2613;2"), kBystrova.territorialMedical},
                          {"accidents", posted("2611;"), kBystrova.accidents}});
        }
    }
}

// A firm's own books that keep the accident insurance by table and give code
// 995 to a voluntary insurance, which ИНФИН has no line for: the export
// posts the rest, names the code and each employee's sums under it, and
// does not say it is done.
TEST_F(UiPostingsApril, InfinNamesTheCodeItCannotPlaceAndEachEmployeesSums)
{
    auto& books = doc->refFiles;
    ASSERT_EQ(books.sborCount, 7);
    ASSERT_EQ(books.sbor[6].code, 995);
    books.sbor[7] = books.sbor[6];
    books.sbor[7].name = QStringLiteral("Добровольное медицинское страхование (006900120000)");
    books.sbor[6].code = 0;
    books.sborCount = 8;
    doc->infoBase.config.r_m1 = 4;
    view->OnInitialUpdate();
    QStringList sums;
    for (const auto& [number, employee] : stored)
        if (employee.byCode.count(995) != 0 && std::round(employee.byCode.at(995)) != 0)
            sums << QStringLiteral("таб. № %1 - %2").arg(number).arg(employee.byCode.at(995) / 100, 0, 'f', 2);
    ASSERT_GT(sums.size(), 1);

    ASSERT_NO_FATAL_FAILURE(Export(2));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(recorder.boxes[0].text,
              QStringLiteral("Выгрузка за Апрель месяц не завершена!\nКод 995 (Добровольное медицинское страхование "
                             "(006900120000)) не выгружен: в формате ИНФИН нет строки для него; не выгружены "
                             "суммы: ") +
                  sums.join(QStringLiteral(", ")) +
                  QStringLiteral(".\nФайл infin.txt записан без этих сумм и в программу ИНФИН не передан."));
    // The other contributions stand under their lines as before.
    const InfinFile file = ReadInfin(WrittenFile(folder + QStringLiteral("infin.txt")));
    const std::map<int, double> rows = StoredRows(0);
    const auto rowsOf = [&](int code) { return rows.count(code) != 0 ? rows.at(code) : 0.0; };
    const std::pair<const char*, double> lines[] = {
        {"2610;", rowsOf(990) + rowsOf(991)}, {"2609;", rowsOf(992)}, {"2613;1", rowsOf(994)}, {"2613;2", rowsOf(993)}};
    for (const auto& [key, expected] : lines) {
        const double posted = file.byAccounts.count(key) != 0 ? file.byAccounts.at(key) : 0.0;
        EXPECT_LE(std::abs(posted - expected), 0.5 * std::max(file.lines.count(key) != 0 ? file.lines.at(key) : 0, 1))
            << key;
    }
}

// ------------------------------------------------------------------ Турбо-бухгалтер

TEST_F(UiPostingsApril, TurboPostsTheMonthsAccrualsAndDeductionsOfTheEmployeesSelected)
{
    // The whole firm, whose piece work and one-off deductions are entered
    // for the month and held again among the computed rows, and 104 alone.
    recorder.answer = IDYES;
    ASSERT_TRUE(stored.at(kWithLaterRow).laterRows);
    for (const int number : {0, kWithLaterRow}) {
        SCOPED_TRACE(number);
        recorder.boxes.clear();
        ASSERT_NO_FATAL_FAILURE(Export(3, number));
        ASSERT_EQ(recorder.Texts(),
                  (QStringList{QStringLiteral("Коммутация с Турбо-бухгалтером ?"), QStringLiteral("Порядок!")}));
        // Each line credits the account of its first slot and debits that of
        // its second: the pay credits 70, the deductions debit it, the
        // contributions go from a cost account to 69.
        double accruals = 0, deductions = 0, contributions = 0;
        QList<QByteArray> journal =
            WrittenFile(kalvor::exchange::TurboFilePath(*doc, QStringLiteral("jur"))).split('\n');
        journal.removeFirst(); // the date
        for (const QByteArray& line : journal) {
            if (line.trimmed().isEmpty())
                continue;
            const double kopecks = std::round(line.mid(2, 16).trimmed().toDouble() * 100);
            (line.mid(22, 9) == "  70     "   ? accruals
             : line.mid(35, 9) == "  70     " ? deductions
                                              : contributions) += kopecks;
        }
        const std::map<int, double> rows = StoredRows(number);
        // Amounts to the kopeck. The unpaid days (600, a row of 1.00 for
        // 144) are no money of the pay.
        EXPECT_DOUBLE_EQ(accruals, Sum(rows, Accrual));
        const double contributed = Sum(rows, [](int code) { return kalvor::IsContributionCode(code); });
        EXPECT_DOUBLE_EQ(contributions, contributed);
        EXPECT_DOUBLE_EQ(deductions, Sum(rows, [](int code) { return code >= 700; }) - contributed);
        if (number == kWithLaterRow) {
            ExpectByHand({{"accruals", accruals, kBystrova.pay},
                          {"contributions", contributions,
                           kBystrova.pension + kBystrova.social + kBystrova.federalMedical +
                               kBystrova.territorialMedical + kBystrova.accidents}});
        }
    }
}

// ------------------------------------------------------------------ the filters

// The brigade, the profession and the shop typed on the screen select the
// employees of every program's file: its pay (for ИНФИН, which posts the pay
// by staff category, the tax withheld) is theirs alone.
TEST_F(UiPostingsApril, EveryProgramTakesTheBrigadeAndTheProfessionTyped)
{
    ASSERT_NO_FATAL_FAILURE(CopyOneCFiles());
    doc->infoBase.config.r_m1 = 4; // ИНФИН writes April
    view->OnInitialUpdate();
    recorder.answer = IDYES;
    // Of each, the value typed: the one most employees share (not 0), some of
    // the firm, not all, or the one given. The shop is the administration
    // (1): none of its people has a row of another shop, nor anyone else a row
    // of it, so its money is the same whether one takes the employees of the
    // shop or the rows of it (as every program does, through the ledger).
    struct Filter {
        int field;
        int (*of)(const StoredEmployee&);
        int given = 0;
    };
    const Filter filters[] = {
        {IdBrigadeField, [](const StoredEmployee& e) { return e.brigade; }},
        {IdProfessionField, [](const StoredEmployee& e) { return e.profession; }},
        {IdShopField, [](const StoredEmployee& e) { return e.shop; }, 1},
    };
    for (const auto& [number, employee] : stored)
        ASSERT_TRUE(employee.shop == 1 ? employee.otherShops.empty() : !employee.otherShops.contains(1)) << number;
    for (const auto& [field, of, given] : filters) {
        std::map<int, int> counts;
        for (const auto& [number, employee] : stored) counts[of(employee)] += of(employee) != 0 ? 1 : 0;
        int value = given;
        for (const auto& [candidate, count] : counts) value = given == 0 && count > counts[value] ? candidate : value;
        SCOPED_TRACE(field);
        std::map<int, double> rows;
        int taken = 0;
        for (const auto& [number, employee] : stored) {
            if (of(employee) != value)
                continue;
            ++taken;
            for (const auto& [code, amount] : employee.byCode) rows[code] += amount;
        }
        ASSERT_GT(value, 0);
        ASSERT_GT(taken, 1);
        ASSERT_LT(taken, int(stored.size()));
        const double pay = Sum(rows, Accrual);
        const double tax = rows.count(kalvor::kCodeIncomeTax) != 0 ? rows.at(kalvor::kCodeIncomeTax) : 0.0;
        Type(field, QString::number(value));
        for (const int program : {0, 1, 2, 3}) {
            SCOPED_TRACE(program);
            recorder.boxes.clear();
            ASSERT_NO_FATAL_FAILURE(Export(program));
            if (program == 0) {
                const BestFile file = ReadBest(WrittenFile(doc->TypWorkFile()));
                double posted = 0;
                for (const auto& [text, amount] : file.byText)
                    posted += text.startsWith(Ansi(QStringLiteral("ШПЗ"))) ? amount : 0;
                EXPECT_DOUBLE_EQ(posted, pay);
            } else if (program == 1) {
                const OneCFile file = ReadOneC(WrittenFile(doc->TypWorkFile()));
                double posted = 0;
                for (const auto& [text, amount] : file.pay) posted += amount;
                ExpectKopecks(posted, pay, 0, "1C pay");
            } else if (program == 2) {
                const InfinFile file = ReadInfin(WrittenFile(folder + QStringLiteral("infin.txt")));
                // Withheld from 70 to the tax's account of the books, 68.1.
                ExpectKopecks(file.byAccounts.count("7000;6801") != 0 ? file.byAccounts.at("7000;6801") : 0.0, tax, 0,
                              "ИНФИН tax");
            } else {
                double accruals = 0;
                QList<QByteArray> journal =
                    WrittenFile(kalvor::exchange::TurboFilePath(*doc, QStringLiteral("jur"))).split('\n');
                journal.removeFirst(); // the date
                for (const QByteArray& line : journal) {
                    if (line.trimmed().isEmpty() || line.mid(18, 8) != "      70")
                        continue;
                    accruals += std::round(line.mid(2, 16).trimmed().toDouble() * 100);
                }
                // To the kopeck; the unpaid days (600) are no pay.
                ExpectKopecks(accruals, pay, 0, "Турбо pay");
            }
        }
        Type(field, QString());
    }
}

// ------------------------------------------------------------------ the working folder

TEST_F(UiPostingsApril, TheBuildsWorkingFolderHoldsWhatTheOneCExportReads)
{
    // The working folder the build makes holds the chart of accounts and the
    // transition tables: a folder set up from it exports at once.
    ASSERT_NO_FATAL_FAILURE(CopyOneCFiles());
    ASSERT_NO_FATAL_FAILURE(Export(1));
    EXPECT_TRUE(recorder.Texts().isEmpty()) << recorder.Texts().join('|').toStdString();
    EXPECT_TRUE(WrittenFile(doc->TypWorkFile()).startsWith("\"30.04.11\",\"30.04.11\",\"zp\" \r\n"));
}

} // namespace

#endif
