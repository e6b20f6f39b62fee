// The postings for Турбо-бухгалтер: the three files written from a month's
// account (pay credited to 70, deductions debited to it, contributions from a
// cost account to 69), one line per pay kind and summed by credit, debit and
// analytics, with both separators; the journal dated the last day of the
// reporting month and naming the base without a path; an empty month; the
// question answered Да and Нет; the files replaced whole, and kept when one
// cannot be written.
#include "exchange/PostingsTurbo.h"

#include "infobase/InfoBaseDb.h"
#include "platform/CodePage.h"
#include "support/CodePages.h"
#include "support/StoredBase.h"
#include "support/TestFixture.h"
#include "values/Clock.h"
#include "values/Messages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kalvor;
using namespace kalvor::exchange;
using namespace kalvor::infobase;

using kalvor::testsupport::Ansi;

namespace {

constexpr TurboAccount kPay{70, 0}, kProduction{20, 1}, kOffice{26, 1}, kTax{68, 1}, kWrit{76, 41}, kPension{69, 2};

// Nine records of a month: two kinds of pay and the tax under one analytics
// (the pay in two records of one kind, added together), a writ, pay of
// another cost account and analytics, a reversal there, the pension
// contribution on both accounts, and two deductions that cancel out.
const std::vector<TurboRecord> kRecords = {
    {kPay, kProduction, 5, 1, 20'000'00},  {kPay, kProduction, 5, 35, 10'000'00}, {kTax, kPay, 5, 902, 5'200'00},
    {kPay, kProduction, 5, 1, 10'000'00},  {kWrit, kPay, 5, 760, 1'000'00},      {kPay, kOffice, 7, 1, 2'000'50},
    {kPay, kOffice, 7, 1, -100'00},        {kPension, kProduction, 5, 990, 8'800'00},
    {kPension, kOffice, 7, 990, 493'13},   {kWrit, kPay, 7, 950, 100'00},        {kWrit, kPay, 7, 951, -100'00}};

const QByteArray kChartHeader =
    Ansi(QStringLiteral("-- Для использования данного плана счетов при составлении баланса\r\n"
                        "-- предприятия необходимо символы '000 000' заменить на реальные\r\n"
                        "-- коды строк баланса для отнесения остатков. Пример:\r\n\r\n"
                        "-- До:\r\n"
                        "-- 0026  000 000\r\n\r\n"
                        "-- После:\r\n"
                        "-- 0026  214  000\r\n\r\n"));

PayKind Kind(int code, const char* name)
{
    PayKind kind;
    kind.kod = u16(code);
    kind.name = QString::fromUtf8(name);
    return kind;
}

// Records what the export asks and says.
class RecordingConversation : public PostingsConversation {
public:
    explicit RecordingConversation(bool answer) : m_answer(answer) {}
    bool Ask(const QString& question) override
    {
        said << question;
        return m_answer;
    }
    void Tell(const QString& message) override { said << message; }
    QStringList said;

private:
    bool m_answer;
};

class TurboPostings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        doc.setWorkFolder(dir.path());
        CInfoBase& base = doc.infoBase;
        base.baseName = QStringLiteral("turbo");
        CreateSchemaBase(dir.path(), base.baseName);
        OpenBase(base);
        base.setPayKinds({Kind(1, "Оклад"), Kind(35, "Премия за перевыполнение плана"), Kind(110, "Больничный лист"),
                          Kind(760, "Алименты"), Kind(902, "Налог на доходы"),
                          Kind(990, "Взносы в Пенсионный фонд РФ")});
        base.firm.turboWord = 0;
        base.firm.c1Word = 0;
        base.config.tekMes = u16(MonthKey(2011, 4).value());
    }
    void TearDown() override { CloseBase(doc.infoBase); }

    QByteArray Read(const char* extension) const
    {
        QFile file(TurboFilePath(doc, QString::fromLatin1(extension)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    QTemporaryDir dir;
    PayrollDoc doc;
    ScopedToday today{QDate(2026, 12, 12)}; // the day of the export dates nothing
};

TEST_F(TurboPostings, GroupsSummedByCreditDebitAndAnalytics)
{
    const TurboFiles files = ConvertToTurbo(kRecords, doc);
    EXPECT_EQ(files.analytics, QByteArray("0005\r\n0007\r\n"));
    // Every account but the pay's, once, in order.
    EXPECT_EQ(files.chart, kChartHeader + "0020_0001 000 000\r\n0026_0001 000 000\r\n0068_0001 000 000\r\n"
                                          "0069_0002 000 000\r\n0076_0041 000 000\r\n");
    const QByteArray accruals = Ansi(QStringLiteral(" -- Начисления по з/п (база данных 'turbo')\r\n"));
    const QByteArray deductions = Ansi(QStringLiteral(" -- Удержания из з/п (база данных 'turbo')\r\n"));
    const QByteArray contributions = Ansi(QStringLiteral(" -- Взносы с з/п (база данных 'turbo')\r\n"));
    // April 2011 ends on the 30th. The credit stands first, then the debit;
    // the pay, then the contributions, then the deductions. Pay of 20:
    // 20,000.00 + 10,000.00 + 10,000.00 = 40,000.00; of 26: 2,000.50 -
    // 100.00 = 1,900.50. The writ's 100.00 and -100.00 cancel out: no line.
    const QByteArray expected = QByteArray("30.04.11\r\n") + ":         40000.00      70         0020_0001    {0005}" +
                                accruals + ":          1900.50      70         0026_0001    {0007}" + accruals +
                                ":          8800.00    0069_0002    0020_0001    {0005}" + contributions +
                                ":           493.13    0069_0002    0026_0001    {0007}" + contributions +
                                ":          5200.00    0068_0001      70         {0005}" + deductions +
                                ":          1000.00    0076_0041      70         {0005}" + deductions;
    EXPECT_EQ(codepage::fromCp1251(files.journal).toStdString(), codepage::fromCp1251(expected).toStdString());
    // No path of this machine in any line.
    EXPECT_FALSE(files.journal.contains(dir.path().toLocal8Bit()));
}

TEST_F(TurboPostings, OneLinePerPayKindWithItsName)
{
    doc.infoBase.firm.c1Word = 0x80; // c1TypProv
    doc.infoBase.firm.turboWord = 0x8000; // versTurboBuh: "." between account and sub-account
    doc.infoBase.config.tekMes = u16(MonthKey(2012, 2).value()); // a leap February ends on the 29th
    const TurboFiles files = ConvertToTurbo(kRecords, doc);
    EXPECT_EQ(files.chart, kChartHeader + "0020.0001 000 000\r\n0026.0001 000 000\r\n0068.0001 000 000\r\n"
                                          "0069.0002 000 000\r\n0076.0041 000 000\r\n");
    // Codes without a pay kind (950, 951) take the name of place 996, blank
    // here; 950 and 951 are kinds of their own: a line each.
    const QByteArray blank(20, ' ');
    const auto name = [](const char* text) { return Ansi(QString::fromUtf8(text)).leftJustified(20, ' ', true); };
    const QByteArray expected =
        QByteArray("29.02.12\r\n") + ":         30000.00      70         0020.0001    {0005} -- " + name("Оклад") +
        "\r\n" + ":         10000.00      70         0020.0001    {0005} -- " + name("Премия за перевыполнение") +
        "\r\n" + ":          1900.50      70         0026.0001    {0007} -- " + name("Оклад") + "\r\n" +
        ":          8800.00    0069.0002    0020.0001    {0005} -- " + name("Взносы в Пенсионный фонд РФ") + "\r\n" +
        ":           493.13    0069.0002    0026.0001    {0007} -- " + name("Взносы в Пенсионный фонд РФ") + "\r\n" +
        ":          5200.00    0068.0001      70         {0005} -- " + name("Налог на доходы") + "\r\n" +
        ":          1000.00    0076.0041      70         {0005} -- " + name("Алименты") + "\r\n" +
        ":           100.00    0076.0041      70         {0007} -- " + blank + "\r\n" +
        ":          -100.00    0076.0041      70         {0007} -- " + blank + "\r\n";
    EXPECT_EQ(codepage::fromCp1251(files.journal).toStdString(), codepage::fromCp1251(expected).toStdString());

    // A book of 996 kinds: the 996th names the codes without a kind.
    std::vector<PayKind> kinds = doc.infoBase.payKinds();
    for (int code = 2000; kinds.size() < 995; ++code) kinds.push_back(Kind(code, "Вид 995-й и ранее"));
    kinds.push_back(Kind(4000, "Прочие выплаты"));
    kinds.push_back(Kind(5000, "Вид 997-й"));
    doc.infoBase.setPayKinds(kinds);
    QByteArray named = expected;
    named.replace(" -- " + blank, " -- " + name("Прочие выплаты"));
    EXPECT_EQ(codepage::fromCp1251(ConvertToTurbo(kRecords, doc).journal).toStdString(),
              codepage::fromCp1251(named).toStdString());
}

TEST_F(TurboPostings, AnsweredYesWritesTheThreeFilesAndSavesTheFirm)
{
    doc.infoBase.firm.c1Ch70 = 68;
    RecordingConversation owner(true);
    ASSERT_EQ(ExportPostingsTurbo({}, doc, PostingsSelection{}, owner), 0);
    EXPECT_EQ(owner.said,
              (QStringList{QStringLiteral("Коммутация с Турбо-бухгалтером ?"), QStringLiteral("Порядок!")}));
    // A base without employees: the date and the header alone.
    EXPECT_EQ(Read("jur"), QByteArray("30.04.11\r\n"));
    EXPECT_EQ(Read("lis"), kChartHeader);
    EXPECT_EQ(Read("sig"), QByteArray());

    CInfoBase stored;
    stored.workFolder = doc.infoBase.workFolder;
    stored.baseName = doc.infoBase.baseName;
    OpenStoredBase(stored);
    EXPECT_EQ(stored.firm.c1Ch70, 68);
    CloseBase(stored);
}

TEST_F(TurboPostings, AnsweredNoWritesNothing)
{
    RecordingConversation owner(false);
    ASSERT_EQ(ExportPostingsTurbo({}, doc, PostingsSelection{}, owner), 0);
    EXPECT_EQ(owner.said, QStringList{QStringLiteral("Коммутация с Турбо-бухгалтером ?")});
    for (const char* extension : {"sig", "lis", "jur"}) EXPECT_EQ(Read(extension), QByteArray("(none)")) << extension;
}

TEST_F(TurboPostings, FilesAreReplacedWholeAndKeptWhenOneCannotBeWritten)
{
    for (const char* extension : {"sig", "lis"}) {
        QFile old(TurboFilePath(doc, QString::fromLatin1(extension)));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4000, 'x'));
    }
    // A folder where the journal goes: it cannot be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("turbo.jur")));
    RecordingConversation owner(true);
    EXPECT_THROW(ExportPostingsTurbo({}, doc, PostingsSelection{}, owner), TextError);
    EXPECT_EQ(Read("sig"), QByteArray(4000, 'x'));
    EXPECT_EQ(Read("lis"), QByteArray(4000, 'x'));
    EXPECT_EQ(owner.said, QStringList{QStringLiteral("Коммутация с Турбо-бухгалтером ?")});

    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("turbo.jur")));
    ASSERT_EQ(ExportPostingsTurbo({}, doc, PostingsSelection{}, owner), 0);
    EXPECT_EQ(Read("lis"), kChartHeader);
    EXPECT_EQ(Read("sig"), QByteArray());
    // No temporary file is left beside them.
    QStringList names = QDir(dir.path()).entryList({QStringLiteral("turbo.*")}, QDir::Files);
    names.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("turbo.sqlite")); });
    EXPECT_EQ(names, (QStringList{QStringLiteral("turbo.jur"), QStringLiteral("turbo.lis"), QStringLiteral("turbo.sig")}));
}

} // namespace
