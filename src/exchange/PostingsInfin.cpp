#include "exchange/PostingsInfin.h"

#include "infobase/InfoBaseDb.h"
#include "infobase/PayKindCodes.h"
#include "payroll/PayKinds.h"
#include "platform/CodePage.h"
#include "platform/CommandLine.h"
#include "platform/Console.h"
#include "platform/SavedFile.h"
#include "summaries/MonthLedger.h"
#include "values/Messages.h"
#include "values/Values.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace kalvor::exchange {

using summaries::LedgerAccount;
using summaries::LedgerEntry;
using summaries::LedgerPosting;

namespace {

constexpr int kSectionOneKinds = 8;
constexpr int kProductionAccount = 20;
// The social insurance fund's kinds of pay (the fund of their pay kind).
constexpr int kSocialInsuranceFund = 4;
constexpr int kWagesFund = 1;

// One line kind of section 1: the kind account by staff category
// (production, non-production), the marker and the text (%1: the category).
struct SectionOneKind {
    const char* productionAccount;
    const char* otherAccount;
    const char* marker;
    const char* text;
};

// clang-format off
const SectionOneKind kSectionOne[kSectionOneKinds] = {
    {"2055", "2601", "",  "Начисления по оплате труда %1ого персонала;"},
    {"2664", "2663", "",  "Больничный %1ого персонала за счет ср-в предприятия;"},
    {"2056", "2056", "",  "Оплата по договору в %1ых подразделениях;"},
    {"2610", "2610", "",  "Взносы в ПФР (ФБ+СП+НП) с оплаты %1ого персонала;"},
    {"2609", "2609", "",  "Взносы в ФСС с оплаты %1ого персонала;"},
    {"2611", "2611", "",  "Взносы в ФСС (травматизм) с оплаты %1ого персонала;"},
    {"2613", "2613", "1", "Взносы в ФФОМС с оплаты %1ого персонала;"},
    {"2613", "2613", "2", "Взносы в ТФОМС с оплаты %1ого персонала;"},
};
// clang-format on
constexpr int kKindWages = 0, kKindSickPay = 1, kKindContract = 2, kKindPension = 3, kKindSocial = 4,
              kKindAccidents = 5, kKindFederalMedical = 6, kKindTerritorialMedical = 7;

// The line of each contribution code, 990-995.
constexpr int kContributionKinds[] = {kKindPension,            kKindPension,        kKindSocial,
                                      kKindTerritorialMedical, kKindFederalMedical, kKindAccidents};

// One line kind of section 2: the codes it takes, the number written after 4
// (0: the kind has none) and the text.
struct SectionTwoKind {
    std::vector<int> codes;
    int number;
    const char* text;
};

// clang-format off
const std::vector<SectionTwoKind> kSectionTwo = {
    {{24},             9, "Выплаты за счет прибыли (оплата путевок);"},
    {{71},             7, "Выплаты за счет прибыли (пособие по уходу на пенсию);"},
    {{15},             6, "Выплаты за счет прибыли (премия юбилярам);"},
    {{23},            17, "Выплаты за счет прибыли (дополнительный доход);"},
    {{68, 72, 75, 78}, 5, "Выплаты за счет прибыли (материальная помощь);"},
    {{25, 29},        33, "Выплаты за счет прибыли (поликлинника);"},
    {{14, 92},         8, "Выплаты за счет прибыли (особо важные);"},
    {{8, 66, 76},     41, "Выплаты за счет прибыли (средняя зараб.плата);"},
    {{31, 153, 155, 156, 157, 158, 159, 195, 196, 197},
                       0, "Начисления по больничному за счет ср-в ФСС;"},
    {{152, 160, 161, 164, 165},
                       0, "Пособия из ср-в ФСС;"},
    {{kCodeTaxRow},    0, "Подоходный налог;"},
    {{919},            0, "Проф взносы;"},
};
// clang-format on
constexpr int kProfitKinds = 8, kKindFundBenefits = 9;
// The lines of section 2 after its kinds: each other deduction by its code.
constexpr int kDeductionLines = 1000;

// The places of the books ("sbor", from 0; the books use their kinds by
// place) whose kinds the lines of section 1 take: the pension contribution,
// the social insurance, the federal and the territorial medical funds, the
// accident insurance. A kind at any other place (the parts of the pension
// contribution, a kind of the firm's own after the seventh) has no line.
constexpr std::array<int, 5> kPlacesWithLines{0, 1, 2, 3, 6};

// The place in the books of the kind of the code, -1 when they name none.
int BookPlaceOf(int code, const PayrollDoc& doc)
{
    const int count = std::min<int>(doc.refFiles.sborCount, infobase::CRefFiles::SborCapacity);
    for (int k = 0; k < count; ++k)
        if (doc.refFiles.sbor[std::size_t(k)].code == code)
            return k;
    return -1;
}

// Whether the books give the contribution code a meaning no line has: its
// kind stands at a place without a line. A code the books name no kind of
// keeps the line of its code.
bool ContributionWithoutLine(int code, const PayrollDoc& doc)
{
    const int place = BookPlaceOf(code, doc);
    return place >= 0 && std::find(kPlacesWithLines.begin(), kPlacesWithLines.end(), place) == kPlacesWithLines.end();
}

// The shop under which the export reports a shop number.
int ReportedShop(int shop) { return shop == 37 || shop == 39 || shop == 40 ? 1 : shop; }

// An account as the format writes it: the account and the sub-account in two
// digits each, or an account of four digits (the format's account and
// sub-account already, such as 2001) as it stands, without a further
// sub-account, which the line has no place for; empty when the four
// characters cannot hold it.
QByteArray InfinAccount(const LedgerAccount& account)
{
    if (account.account >= 1000 && account.account <= 9999)
        return QByteArray::number(account.account);
    if (account.account < 0 || account.account > 99 || account.subaccount < 0 || account.subaccount > 99)
        return QByteArray();
    return QByteArray::number(account.account).rightJustified(2, '0') +
           QByteArray::number(account.subaccount).rightJustified(2, '0');
}

// The staff category of a cost account: 0 production, 1 the others.
int CategoryOf(const LedgerAccount& cost)
{
    const int account = cost.account >= 1000 ? cost.account / 100 : cost.account;
    return account == kProductionAccount ? 0 : 1;
}

// Where a posting stands in the file: section 1 by category, kind and shop,
// section 2 by kind (or, past its kinds, the deduction's code); then its
// accounts.
struct InfinLineKey {
    int section = 1;
    int category = 0;
    int kind = 0;
    int shop = 0;
    std::string debit, credit;
    auto operator<=>(const InfinLineKey&) const = default;
};

// The line's first two fields: "<debit>;<credit>;".
QByteArray Accounts(const InfinLineKey& key)
{
    return QByteArray::fromStdString(key.debit) + ';' + QByteArray::fromStdString(key.credit) + ';';
}

// One run of the export: the month's account gathered into the lines.
class InfinRun {
public:
    explicit InfinRun(const PayrollDoc& doc) : m_doc(doc) {}
    void Add(const LedgerPosting& posting);
    QByteArray Lines() const;
    // The codes the run did not post, why, and each employee's sums under
    // them; empty when it posted all.
    QString Unposted() const;

private:
    int SectionTwoKindOf(int code) const;
    void Unplaced(const LedgerPosting& posting, const QString& why);
    QByteArray SectionOneLine(const InfinLineKey& key, std::int64_t kopecks) const;
    QByteArray SectionTwoLine(const InfinLineKey& key, std::int64_t kopecks) const;

    const PayrollDoc& m_doc;
    std::map<InfinLineKey, std::int64_t> m_lines;
    std::map<int, QString> m_why; // by code
    std::map<int, std::map<int, std::int64_t>> m_unposted; // by code, by personnel number: kopecks
};

// The kind of section 2 of an accrual or a deduction, -1 for section 1: the
// format's profit kinds that are no pay of the wages fund here, the social
// insurance fund's codes and kinds, the tax and the union dues; every other
// deduction has a line of its own.
int InfinRun::SectionTwoKindOf(int code) const
{
    const infobase::PayKind* kind = PayKindOf(m_doc, code);
    const int fund = kind != nullptr ? kind->fond : 0;
    for (int k = 0; k < int(kSectionTwo.size()); ++k) {
        const std::vector<int>& codes = kSectionTwo[std::size_t(k)].codes;
        if (std::find(codes.begin(), codes.end(), code) != codes.end() && (k >= kProfitKinds || fund != kWagesFund))
            return k;
    }
    if (!IsAccrualCode(code))
        return kDeductionLines + code;
    if (fund == kSocialInsuranceFund)
        return kKindFundBenefits;
    return -1;
}

void InfinRun::Unplaced(const LedgerPosting& posting, const QString& why)
{
    m_why.emplace(posting.code, why);
    m_unposted[posting.code][posting.tabN] += posting.kopecks;
}

void InfinRun::Add(const LedgerPosting& posting)
{
    if (posting.entry == LedgerEntry::Contribution && !IsContributionCode(posting.code)) {
        Unplaced(posting, QStringLiteral("Код %1 не выгружен: в формате ИНФИН нет строки для него").arg(posting.code));
        return;
    }
    if (posting.entry == LedgerEntry::Contribution && ContributionWithoutLine(posting.code, m_doc)) {
        const QString name = m_doc.refFiles.sbor[std::size_t(BookPlaceOf(posting.code, m_doc))].name.trimmed();
        Unplaced(posting, QStringLiteral("Код %1 (%2) не выгружен: в формате ИНФИН нет строки для него")
                              .arg(posting.code)
                              .arg(name));
        return;
    }
    InfinLineKey key;
    key.debit = InfinAccount(posting.debit).toStdString();
    key.credit = InfinAccount(posting.credit).toStdString();
    if (key.debit.empty() || key.credit.empty()) {
        const LedgerAccount& wide = key.debit.empty() ? posting.debit : posting.credit;
        Unplaced(posting, QStringLiteral("Код %1 не выгружен: счет %2.%3 не записывается в формате ИНФИН (четыре "
                                         "цифры: счет и субсчет)")
                              .arg(posting.code)
                              .arg(wide.account)
                              .arg(wide.subaccount));
        return;
    }
    if (posting.entry == LedgerEntry::Contribution) {
        key.kind = kContributionKinds[std::size_t(posting.code - kFirstContributionCode)];
    } else {
        const int sectionTwo = SectionTwoKindOf(posting.code);
        if (sectionTwo >= 0) {
            key.section = 2;
            key.kind = sectionTwo;
            m_lines[key] += posting.kopecks;
            return;
        }
        key.kind = IsSickPayBlockCode(posting.code)        ? kKindSickPay
                   : posting.code == kCodeBrigadeContract ? kKindContract
                                                          : kKindWages;
    }
    key.category = CategoryOf(posting.debit);
    key.shop = ReportedShop(posting.shop);
    m_lines[key] += posting.kopecks;
}

// One line of section 1: the accounts, the kind account, the shop, the
// marker, the amount and the text.
QByteArray InfinRun::SectionOneLine(const InfinLineKey& key, std::int64_t kopecks) const
{
    static const char* const kCategoryTexts[2] = {"производственн", "непроизводственн"};
    const SectionOneKind& line = kSectionOne[key.kind];
    const QByteArray account = key.category == 0 ? line.productionAccount : line.otherAccount;
    const QString text = QString::fromUtf8(line.text).arg(QString::fromUtf8(kCategoryTexts[key.category]));
    return Accounts(key) + account + ';' + QByteArray::number(key.shop) + ";;;;;;" +
           line.marker + ";;;;;;;" + InfinAmountText(kopecks) + ';' + codepage::toCp1251(text) + "\r\n";
}

// One line of section 2: the accounts, 4 and the kind's number where it has
// one, the amount and the text (a deduction's own name).
QByteArray InfinRun::SectionTwoLine(const InfinLineKey& key, std::int64_t kopecks) const
{
    QByteArray numbers(";;");
    QString text;
    if (key.kind < int(kSectionTwo.size())) {
        const SectionTwoKind& kind = kSectionTwo[std::size_t(key.kind)];
        if (kind.number != 0)
            numbers = "4;" + QByteArray::number(kind.number) + ';';
        text = QString::fromUtf8(kind.text);
    } else {
        const infobase::PayKind* kind = PayKindOf(m_doc, key.kind - kDeductionLines);
        text = (kind != nullptr ? kind->name.trimmed() : QString::number(key.kind - kDeductionLines)) +
               QLatin1Char(';');
    }
    return Accounts(key) + numbers + ";;;;;;;;;;;;" + InfinAmountText(kopecks) + ';' +
           codepage::toCp1251(text) + "\r\n";
}

QByteArray InfinRun::Lines() const
{
    QByteArray lines;
    for (const auto& [key, kopecks] : m_lines) {
        if (kopecks == 0)
            continue;
        lines += key.section == 1 ? SectionOneLine(key, kopecks) : SectionTwoLine(key, kopecks);
    }
    return lines;
}

// Each code not posted, why, and the sums of each employee under it: "Код
// 995 (<name>) не выгружен: в формате ИНФИН нет строки для него; не
// выгружены суммы: таб. № 104 - 9.00, ...".
QString InfinRun::Unposted() const
{
    QStringList lines;
    for (const auto& [code, employees] : m_unposted) {
        QStringList sums;
        for (const auto& [number, kopecks] : employees)
            sums << QStringLiteral("таб. № %1 - %2").arg(number).arg(FormatMoney(kopecks));
        lines << m_why.at(code) + QStringLiteral("; не выгружены суммы: ") + sums.join(QStringLiteral(", ")) +
                     QLatin1Char('.');
    }
    return lines.join(QLatin1Char('\n'));
}

// A month other than the reporting one is refused by name: its rows are kept
// in the archive without the accounts of their costs.
void RefuseAnotherMonth(const PayrollDoc& doc)
{
    const MonthKey month = InfinExportMonth(doc);
    const MonthKey reporting = doc.infoBase.config.reportingKey();
    if (month == reporting)
        return;
    const auto text = [](MonthKey key) { return QStringLiteral("%1 %2 г.").arg(MonthName(key.month())).arg(key.year()); };
    throw TextError(QStringLiteral("Выгрузка за %1 в ИНФИН не сделана: проводки пишутся по строкам отчетного месяца "
                                   "(%2) со счетами затрат; строки прошлых месяцев хранятся в архиве без счетов. "
                                   "Укажите первым месяцем отчетного периода отчетный месяц (\"Генератор отчетов\" "
                                   "→ \"Параметры работы генератора\").")
                        .arg(text(month), text(reporting)));
}

} // namespace

QByteArray InfinAmountText(std::int64_t kopecks)
{
    const std::uint64_t magnitude = kopecks < 0 ? std::uint64_t(-kopecks) : std::uint64_t(kopecks);
    QByteArray text = kopecks < 0 ? QByteArray("-") : QByteArray();
    if (magnitude >= 100)
        text += QByteArray::number(qulonglong(magnitude / 100));
    text += ',';
    text += char('0' + magnitude % 100 / 10);
    text += char('0' + magnitude % 10);
    return text;
}

MonthKey InfinExportMonth(const PayrollDoc& doc)
{
    const infobase::InfoBaseConfig& config = doc.infoBase.config;
    if (config.r_g == 0 || config.r_m1 < 1 || config.r_m1 > 12)
        return config.reportingKey();
    return MonthKey(1900 + config.r_g, config.r_m1);
}

QString RunInfinLoader(const QString& loaderCommand, const QString& folder)
{
    const QStringList arguments = platform::SplitCommandLine(loaderCommand);
    if (arguments.isEmpty())
        return QString();
    // The loader finds "infin.txt" in its current folder.
    const platform::ConsoleRun run = platform::RunConsoleProgram(arguments, folder, {}, folder);
    if (platform::ConsoleRunSucceeded(run))
        return QString();
    static const platform::ConsoleFailureWords words{QStringLiteral("Не удалось запустить загрузчик ИНФИН:"),
                                                     QStringLiteral("Загрузчик ИНФИН остановлен:"),
                                                     QStringLiteral("Загрузчик ИНФИН завершился аварийно:"),
                                                     QStringLiteral("Загрузчик ИНФИН завершился с кодом %1:")};
    return platform::ConsoleFailureText(words, arguments, run);
}

int ExportPostingsInfin(std::stop_token stop, PayrollDoc& doc, const PostingsSelection& selection,
                        const QString& loaderCommand, InfinNotes* notes)
{
    RefuseAnotherMonth(doc);
    InfinRun run(doc);
    const bool finished = summaries::ForEachEmployeeLedger(
        doc, LedgerFilterOf(selection), summaries::kPaySettlement, stop,
        [&](const summaries::LedgerEmployee&, std::vector<LedgerPosting> postings) {
            for (const LedgerPosting& posting : postings)
                run.Add(posting);
        });
    if (!finished)
        return 1;

    const QString path = doc.infoBase.workFolder + QString::fromLatin1(kInfinFileName);
    if (QString written; !platform::WriteWholeFile(path, run.Lines(), &written))
        throw TextError(written);

    // A file without some of the month's money is not handed to the loader.
    InfinNotes said;
    said.unposted = run.Unposted();
    if (said.unposted.isEmpty())
        said.loaderFailure = RunInfinLoader(loaderCommand, doc.infoBase.workFolder);
    if (notes != nullptr)
        *notes = said;
    return 0;
}

} // namespace kalvor::exchange
