#include "exchange/PostingsTurbo.h"

#include "exchange/Postings1C.h"
#include "infobase/InfoBaseDb.h"
#include "infobase/PayKindCodes.h"
#include "payroll/PayKinds.h"
#include "platform/CodePage.h"
#include "platform/SavedFile.h"
#include "summaries/MonthLedger.h"
#include "values/Messages.h"
#include "values/RoundText.h"

#include <QFileInfo>

#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

namespace kalvor::exchange {

namespace {

constexpr int kNameWidth = 20;
// The pay kind (by its number in the book) whose name stands for a code without one.
constexpr int kStandInNumber = 996;
constexpr TurboAccount kPayAccount{summaries::kPaySettlement.account, summaries::kPaySettlement.subaccount};

const char* const kQuestion = "Коммутация с Турбо-бухгалтером ?";
const char* const kDone = "Порядок!";

const char* const kChartHeader = "-- Для использования данного плана счетов при составлении баланса\r\n"
                                 "-- предприятия необходимо символы '000 000' заменить на реальные\r\n"
                                 "-- коды строк баланса для отнесения остатков. Пример:\r\n\r\n"
                                 "-- До:\r\n"
                                 "-- 0026  000 000\r\n\r\n"
                                 "-- После:\r\n"
                                 "-- 0026  214  000\r\n\r\n";

// What a posting is, in the order the journal gives them: the pay
// credited to 70, the contributions charged to costs, the deductions debited
// to 70.
enum class TurboPart { Pay, Contributions, Deductions };

// The key of a record: its part, credit, debit and analytics (one summed
// line), then its code (one line per pay kind).
using RecordKey = std::tuple<TurboPart, TurboAccount, TurboAccount, int, int>;

QByteArray FourDigits(int number) { return QByteArray::number(number).rightJustified(4, '0', true); }

TurboPart PartOf(const TurboRecord& record)
{
    return record.credit == kPayAccount  ? TurboPart::Pay
           : record.debit == kPayAccount ? TurboPart::Deductions
                                         : TurboPart::Contributions;
}

// One group of summed lines or one pay kind's line: its accounts, analytics
// and amount.
struct TurboLine {
    TurboAccount credit, debit;
    int analytics = 0;
    std::int64_t kopecks = 0;
};

class TurboWriter {
public:
    explicit TurboWriter(const PayrollDoc& doc);
    TurboFiles Write(const std::map<RecordKey, std::int64_t>& records);

private:
    QByteArray Slot(const TurboAccount& account) const;
    QByteArray KindName(int code) const;
    QByteArray GroupText(const TurboLine& line) const;
    void WriteLine(const TurboLine& line, const QByteArray& text);

    const PayrollDoc& m_doc;
    const char m_separator;
    const bool m_perKind;
    const QByteArray m_baseName;
    TurboFiles m_files;
};

TurboWriter::TurboWriter(const PayrollDoc& doc)
    : m_doc(doc)
    , m_separator(doc.infoBase.firm.versTurboBuh() ? '.' : '_')
    , m_perKind(doc.infoBase.firm.c1TypProv())
    , m_baseName(codepage::toCp1251(doc.infoBase.baseName))
{
    const MonthKey month = doc.infoBase.config.reportingKey();
    m_files.journal = LastDayText(month.year(), month.month()) + "\r\n";
    m_files.chart = codepage::toCp1251(QString::fromUtf8(kChartHeader));
}

QByteArray TurboWriter::Slot(const TurboAccount& account) const
{
    if (account == kPayAccount)
        return "  70     ";
    return FourDigits(account.account) + m_separator + FourDigits(account.subaccount);
}

QByteArray TurboWriter::KindName(int code) const
{
    const infobase::PayKind* kind = PayKindOf(m_doc, code);
    if (kind == nullptr && m_doc.infoBase.holdsPayKind(kStandInNumber))
        kind = &m_doc.infoBase.payKindAt(kStandInNumber);
    const QString name = kind != nullptr ? kind->name : QString();
    return codepage::toCp1251(name).leftJustified(kNameWidth, ' ', true);
}

// The text of a summed line: the pay credited to 70, the deductions debited
// to it, or the employer's contributions, which touch neither.
QByteArray TurboWriter::GroupText(const TurboLine& line) const
{
    static const char* const kTexts[] = {"Начисления по з/п", "Взносы с з/п", "Удержания из з/п"};
    const char* what = kTexts[std::size_t(PartOf({line.credit, line.debit}))];
    return codepage::toCp1251(QString::fromUtf8(what) + QStringLiteral(" (база данных '")) + m_baseName + "')";
}

void TurboWriter::WriteLine(const TurboLine& line, const QByteArray& text)
{
    if (line.kopecks == 0)
        return;
    m_files.journal += ": " + FormatFixed8(double(line.kopecks) / 100, 2, 16) + "    " + Slot(line.credit) + "    " +
                       Slot(line.debit) + "    {" + FourDigits(line.analytics) + "} -- " + text + "\r\n";
}

TurboFiles TurboWriter::Write(const std::map<RecordKey, std::int64_t>& records)
{
    std::set<TurboAccount> accounts;
    std::set<int> analytics;
    TurboLine group;
    bool open = false;
    for (const auto& [key, kopecks] : records) {
        const auto& [part, credit, debit, analyticsCode, code] = key;
        for (const TurboAccount& account : {credit, debit})
            if (account != kPayAccount)
                accounts.insert(account);
        analytics.insert(analyticsCode);
        const TurboLine line{credit, debit, analyticsCode, kopecks};
        if (m_perKind) {
            WriteLine(line, KindName(code));
            continue;
        }
        if (open && group.credit == credit && group.debit == debit && group.analytics == analyticsCode) {
            group.kopecks += kopecks;
            continue;
        }
        if (open)
            WriteLine(group, GroupText(group));
        group = line;
        open = true;
    }
    if (open)
        WriteLine(group, GroupText(group));
    for (const TurboAccount& account : accounts)
        m_files.chart += FourDigits(account.account) + m_separator + FourDigits(account.subaccount) + " 000 000\r\n";
    for (const int code : analytics)
        m_files.analytics += FourDigits(code) + "\r\n";
    return m_files;
}

// The journal's records of the month's account: each posting under its
// credit and debit, with the analytics of the account that is not the pay's
// (the cost's for a contribution).
std::vector<TurboRecord> TurboRecordsOf(const std::vector<summaries::LedgerPosting>& ledger)
{
    std::vector<TurboRecord> records;
    records.reserve(ledger.size());
    for (const summaries::LedgerPosting& posting : ledger) {
        const bool fromPay = posting.entry == summaries::LedgerEntry::IncomeTax ||
                             posting.entry == summaries::LedgerEntry::Deduction;
        records.push_back({{posting.credit.account, posting.credit.subaccount},
                           {posting.debit.account, posting.debit.subaccount},
                           fromPay ? posting.credit.analytics : posting.debit.analytics,
                           posting.code,
                           posting.kopecks});
    }
    return records;
}

// Writes the three files under temporary names; renames them only when all
// are written.
void WriteTurboFiles(const PayrollDoc& doc, const TurboFiles& files)
{
    const std::pair<const char*, const QByteArray*> parts[] = {
        {"sig", &files.analytics}, {"lis", &files.chart}, {"jur", &files.journal}};
    std::vector<std::unique_ptr<platform::SavedFile>> saved;
    for (const auto& [extension, bytes] : parts) {
        auto file = std::make_unique<platform::SavedFile>(TurboFilePath(doc, QString::fromLatin1(extension)));
        if (!file->open(QIODevice::WriteOnly) || file->write(*bytes) != bytes->size())
            throw TextError(file->failureText());
        saved.push_back(std::move(file));
    }
    for (const auto& file : saved)
        if (!file->commit())
            throw TextError(file->failureText());
}

} // namespace

QString TurboBasePath(const PayrollDoc& doc)
{
    QString report = doc.FormatBaseFileName();
    const QString suffix = QFileInfo(report).suffix();
    if (!suffix.isEmpty())
        report.chop(suffix.size() + 1);
    return report;
}

QString TurboFilePath(const PayrollDoc& doc, const QString& extension)
{
    return TurboBasePath(doc) + QLatin1Char('.') + extension;
}

TurboFiles ConvertToTurbo(const std::vector<TurboRecord>& records, const PayrollDoc& doc)
{
    std::map<RecordKey, std::int64_t> summed;
    for (const TurboRecord& record : records)
        summed[{PartOf(record), record.credit, record.debit, record.analytics, record.code}] += record.kopecks;
    return TurboWriter(doc).Write(summed);
}

int ExportPostingsTurbo(std::stop_token stop, PayrollDoc& doc, const PostingsSelection& selection,
                        PostingsConversation& owner)
{
    if (!owner.Ask(QString::fromUtf8(kQuestion)))
        return 0;
    bool stopped = false;
    const std::vector<summaries::LedgerPosting> ledger =
        summaries::MonthLedger(doc, LedgerFilterOf(selection), summaries::kPaySettlement, stop, stopped);
    if (stopped)
        return 1;
    WriteTurboFiles(doc, ConvertToTurbo(TurboRecordsOf(ledger), doc));
    owner.Tell(QString::fromUtf8(kDone));
    infobase::SaveFirm(doc.infoBase);
    return 0;
}

} // namespace kalvor::exchange
