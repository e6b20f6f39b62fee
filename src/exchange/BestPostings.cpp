#include "exchange/BestPostings.h"

#include "infobase/PayKindCodes.h"
#include "payroll/PayKinds.h"
#include "platform/CodePage.h"
#include "platform/SavedFile.h"
#include "print/TextHelpers.h"
#include "summaries/SummaryHelpers.h"
#include "values/Messages.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace kalvor::exchange {

using infobase::PayKind;
using summaries::CodeSumTree;

namespace {

// The record every line starts from (the first 203 characters are used);
// "РУБ" in windows-1251.
constexpr char kRecordTemplate[] = "       14datedate000001debt            krdt                          0.000name50"
                                   "                                            \xD0\xD3\xC1              0.000      "
                                   "1.00000 datedate        0      0         0   0      \r\n";
static_assert(sizeof(kRecordTemplate) - 1 == 206);

// Offsets within the record.
constexpr int kDateAt = 9, kDebitAt = 23, kCreditAt = 39, kAmountAt = 55, kTextAt = 74, kAmountAgainAt = 127,
              kDateAgainAt = 160;
constexpr int kTextWidth = 50;
constexpr int kAccrualTextLength = 40, kDeductionTextLength = 20;

// The leaf of the pay itself among the contributions' codes.
constexpr int kPayLeaf = 0;
// The flag word's bits of a deduction exported to accounting.
constexpr int kExportFlag = 0x100, kSecondExportFlag = 0x200;

// The text of the pay posting.
QByteArray PayText()
{
    return codepage::toCp1251(QStringLiteral("ШПЗ                                              (007000000000)    "));
}

// The group without its leading blanks and then its leading zeros.
QByteArray Significant(QByteArrayView group)
{
    qsizetype at = 0;
    while (at < group.size() && group[at] == ' ') ++at;
    while (at < group.size() && group[at] == '0') ++at;
    return group.sliced(at).toByteArray();
}

} // namespace

QByteArray BestGroup(int value)
{
    char digits[16] = {};
    const int length = print::IntToDigitsZero(value, digits, 4);
    return QByteArray(digits, length);
}

QByteArray FormatBestAccount(QByteArrayView a, QByteArrayView b, QByteArrayView c)
{
    QByteArray field(16, ' ');
    const QByteArray leading = (Significant(a) + Significant(b)).left(10);
    field.replace(0, leading.size(), leading);
    const QByteArray last = Significant(c).right(6);
    if (!last.isEmpty())
        field.replace(10, 6, QByteArray(6 - last.size(), '0') + last);
    return field;
}

QByteArray FormatBestAmount(std::int64_t kopecks)
{
    QByteArray field("              0.000");
    const std::uint64_t magnitude = kopecks < 0 ? std::uint64_t(-kopecks) : std::uint64_t(kopecks);
    const std::uint64_t roubles = magnitude / 100, cents = magnitude % 100;
    field[16] = char('0' + cents / 10);
    field[17] = char('0' + cents % 10);
    int first = 14; // an amount below a rouble keeps the "0" there
    if (roubles > 0) {
        const QByteArray digits = QByteArray::number(qulonglong(roubles)).right(15);
        first = 15 - int(digits.size());
        field.replace(first, digits.size(), digits);
    }
    if (kopecks < 0 && first > 0)
        field[first - 1] = '-';
    return field;
}

QByteArray BestPostingDate(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int days = month == 2 && year % 4 == 0 ? 29 : kDays[std::clamp(month, 1, 12) - 1];
    return QByteArray::number(year).rightJustified(4, '0') + QByteArray::number(month).rightJustified(2, '0') +
           QByteArray::number(days);
}

QByteArray FormatBestRecord(const QByteArray& date, const BestAccount& debit, const BestAccount& credit,
                            QByteArrayView text, int textLength, std::int64_t kopecks)
{
    QByteArray record(kRecordTemplate, kBestRecordLength);
    const QByteArray amount = FormatBestAmount(kopecks);
    QByteArray textField = text.first(std::min<qsizetype>(text.size(), textLength)).toByteArray();
    textField = textField.leftJustified(textLength, ' ').leftJustified(kTextWidth, ' ');
    record.replace(kDateAt, 8, date);
    record.replace(kDebitAt, 16, FormatBestAccount(debit.a, debit.b, debit.c));
    record.replace(kCreditAt, 16, FormatBestAccount(credit.a, credit.b, credit.c));
    record.replace(kAmountAt, amount.size(), amount);
    record.replace(kTextAt, kTextWidth, textField);
    record.replace(kAmountAgainAt, amount.size(), amount);
    record.replace(kDateAgainAt, 8, date);
    return QByteArray(10, ' ') + record + " \r\n";
}

summaries::LedgerFilter LedgerFilterOf(const PostingsSelection& selection)
{
    return {selection.shop, selection.brigade, selection.profession, selection.personnelNumber,
            selection.markedOnly};
}

namespace {

// One run of the export: the month's ledger, its accruals and contributions
// by cost account, its tax and deductions by their accounts.
class BestPostingsRun {
public:
    BestPostingsRun(std::stop_token stop, PayrollDoc& doc, QIODevice& out, const PostingsSelection& selection);
    int Run();

private:
    void Take(const summaries::LedgerPosting& posting, const infobase::EmployeeHead& head);
    int DeductionAnalytics(const summaries::LedgerPosting& posting, const infobase::EmployeeHead& head) const;
    QByteArray ShopOr(int value) const { return m_selection.shop != 0 ? m_shopGroup : BestGroup(value); }
    std::vector<int> ContributionOrder() const;
    int WriteAccruals();
    void WriteAccrualNode(int first, int second, int third, const std::vector<int>& contributions);
    int WriteDeductions();
    void WriteLine(const BestAccount& debit, const BestAccount& credit, QByteArrayView text, int textLength,
                   std::int64_t kopecks);

    std::stop_token m_stop;
    PayrollDoc& m_doc;
    QIODevice& m_out;
    const PostingsSelection& m_selection;
    CodeSumTree m_costs; // the accruals (leaf 0) and the contributions (leaf: their code) by cost account
    CodeSumTree m_deductions; // the tax and deductions (leaf: their code) by the account credited
    std::map<int, summaries::LedgerAccount> m_funds; // the account of each contribution code
    QByteArray m_date;
    QByteArray m_shopGroup; // the selected shop in four digits, or four blanks
};

BestPostingsRun::BestPostingsRun(std::stop_token stop, PayrollDoc& doc, QIODevice& out,
                                 const PostingsSelection& selection)
    : m_stop(std::move(stop)), m_doc(doc), m_out(out), m_selection(selection)
{
    m_costs.growing = m_deductions.growing = true;
    const auto& config = doc.infoBase.config;
    m_date = BestPostingDate(config.reportingYear(), config.reportingMonth());
    m_shopGroup = selection.shop != 0 ? BestGroup(selection.shop) : QByteArray(kBestBlankGroup);
}

// The analytics of a deduction's credit: the row's, or that of the
// employee's own cost code 4 (a kind of flag bit 9) and then 5 (bit 8) where
// they have one; the union dues (922) the selected shop, the income tax
// none, the second tax (919) always the row's.
int BestPostingsRun::DeductionAnalytics(const summaries::LedgerPosting& posting,
                                        const infobase::EmployeeHead& head) const
{
    if (posting.code == kCodePensionTaxed)
        return m_selection.shop;
    if (posting.code == kCodeIncomeTax)
        return 0;
    int third = posting.credit.analytics;
    if (posting.code == kCodeSecondTax)
        return third;
    const PayKind* kind = PayKindOf(m_doc, posting.code);
    const int flags = kind != nullptr ? kind->flags : 0;
    if ((flags & kSecondExportFlag) != 0 && (head.spz[4][2] & 0x3FFF) != 0)
        third = head.spz[4][2] & 0x3FFF;
    if ((flags & kExportFlag) != 0 && (head.spz[5][2] & 0x3FFF) != 0)
        third = head.spz[5][2] & 0x3FFF;
    return third;
}

void BestPostingsRun::Take(const summaries::LedgerPosting& posting, const infobase::EmployeeHead& head)
{
    using summaries::LedgerEntry;
    const auto& debit = posting.debit;
    const auto& credit = posting.credit;
    switch (posting.entry) {
    case LedgerEntry::Accrual:
        summaries::InsertCodeSum(m_costs, debit.account, kPayLeaf, double(posting.kopecks), debit.subaccount,
                                 debit.analytics);
        break;
    case LedgerEntry::Contribution:
        m_funds[posting.code] = credit;
        summaries::InsertCodeSum(m_costs, debit.account, posting.code, double(posting.kopecks), debit.subaccount,
                                 debit.analytics);
        break;
    case LedgerEntry::IncomeTax:
    case LedgerEntry::Deduction:
        summaries::InsertCodeSum(m_deductions, credit.account, posting.code, double(posting.kopecks),
                                 credit.subaccount, DeductionAnalytics(posting, head));
        break;
    }
}

void BestPostingsRun::WriteLine(const BestAccount& debit, const BestAccount& credit, QByteArrayView text,
                                int textLength, std::int64_t kopecks)
{
    const QByteArray line = FormatBestRecord(m_date, debit, credit, text, textLength, kopecks);
    if (m_out.write(line) != line.size())
        throw TextError(platform::WriteFailureOf(m_out));
}

// The contribution codes of the month: those of the contribution file in
// its order, then any other in ascending order.
std::vector<int> BestPostingsRun::ContributionOrder() const
{
    std::vector<int> order;
    const auto& kinds = m_doc.refFiles.sbor;
    const int count = std::min<int>(m_doc.refFiles.sborCount, int(kinds.size()));
    for (int k = 0; k < count; ++k) {
        const int code = kinds[std::size_t(k)].code;
        if (m_funds.contains(code) && std::find(order.begin(), order.end(), code) == order.end())
            order.push_back(code);
    }
    for (const auto& [code, fund] : m_funds)
        if (std::find(order.begin(), order.end(), code) == order.end())
            order.push_back(code);
    return order;
}

// The name a contribution's posting carries: its kind's in the contribution
// file, else the pay kind's.
QByteArray ContributionText(int code, const PayrollDoc& doc)
{
    const auto& kinds = doc.refFiles.sbor;
    const int count = std::min<int>(doc.refFiles.sborCount, int(kinds.size()));
    for (int k = 0; k < count; ++k)
        if (kinds[std::size_t(k)].code == code)
            return codepage::toCp1251(kinds[std::size_t(k)].name);
    const PayKind* kind = PayKindOf(doc, code);
    return codepage::toCp1251(kind != nullptr ? kind->name : QString());
}

// The postings of one cost account: one per contribution, each credited to
// its fund's account and sub-account, then the pay, credited to 70.
void BestPostingsRun::WriteAccrualNode(int first, int second, int third, const std::vector<int>& contributions)
{
    const auto& nodes = m_costs.nodes;
    std::map<int, double> sums;
    for (int leaf = nodes[std::size_t(third)].child; leaf >= 0; leaf = m_costs.leaves[std::size_t(leaf)].next)
        sums[m_costs.leaves[std::size_t(leaf)].key] += m_costs.leaves[std::size_t(leaf)].amount;
    const BestAccount debit{BestGroup(nodes[std::size_t(first)].key), BestGroup(nodes[std::size_t(second)].key),
                            ShopOr(nodes[std::size_t(third)].key)};
    for (int code : contributions) {
        const std::int64_t kopecks = std::llround(sums[code]);
        if (kopecks == 0)
            continue;
        const summaries::LedgerAccount& fund = m_funds.at(code);
        const BestAccount credit{BestGroup(fund.account), BestGroup(fund.subaccount), ShopOr(fund.analytics)};
        WriteLine(debit, credit, ContributionText(code, m_doc), kAccrualTextLength, kopecks);
    }
    if (const std::int64_t pay = std::llround(sums[kPayLeaf]); pay != 0) {
        const QByteArray shopOrZero = BestGroup(m_selection.shop);
        WriteLine(debit, {BestGroup(summaries::kPaySettlement.account), shopOrZero, shopOrZero}, PayText(),
                  kAccrualTextLength, pay);
    }
}

int BestPostingsRun::WriteAccruals()
{
    const std::vector<int> contributions = ContributionOrder();
    const auto& nodes = m_costs.nodes;
    for (int first = m_costs.root; first >= 0 && nodes[std::size_t(first)].key != CodeSumTree::SentinelKey;
         first = nodes[std::size_t(first)].next) {
        for (int second = nodes[std::size_t(first)].child; second >= 0; second = nodes[std::size_t(second)].next) {
            for (int third = nodes[std::size_t(second)].child; third >= 0; third = nodes[std::size_t(third)].next) {
                if (m_stop.stop_requested())
                    return 1;
                WriteAccrualNode(first, second, third, contributions);
            }
        }
    }
    return 0;
}

int BestPostingsRun::WriteDeductions()
{
    const BestAccount debit{BestGroup(summaries::kPaySettlement.account), BestGroup(0), m_shopGroup};
    const auto& nodes = m_deductions.nodes;
    for (int first = m_deductions.root; first >= 0 && nodes[std::size_t(first)].key != CodeSumTree::SentinelKey;
         first = nodes[std::size_t(first)].next) {
        for (int second = nodes[std::size_t(first)].child; second >= 0; second = nodes[std::size_t(second)].next) {
            for (int third = nodes[std::size_t(second)].child; third >= 0; third = nodes[std::size_t(third)].next) {
                const BestAccount credit{BestGroup(nodes[std::size_t(first)].key),
                                         BestGroup(nodes[std::size_t(second)].key),
                                         BestGroup(nodes[std::size_t(third)].key)};
                for (int leaf = nodes[std::size_t(third)].child; leaf >= 0;
                     leaf = m_deductions.leaves[std::size_t(leaf)].next) {
                    if (m_stop.stop_requested())
                        return 1;
                    const auto& sum = m_deductions.leaves[std::size_t(leaf)];
                    const PayKind* kind = PayKindOf(m_doc, sum.key);
                    const QByteArray name = codepage::toCp1251(kind != nullptr ? kind->name : QString());
                    WriteLine(debit, credit, name, kDeductionTextLength, std::llround(sum.amount));
                }
            }
        }
    }
    return 0;
}

int BestPostingsRun::Run()
{
    const bool done = summaries::ForEachEmployeeLedger(
        m_doc, LedgerFilterOf(m_selection), summaries::kPaySettlement, m_stop,
        [&](const summaries::LedgerEmployee&, std::vector<summaries::LedgerPosting> postings) {
            for (const summaries::LedgerPosting& posting : postings) Take(posting, m_doc.infoBase.current.head);
        });
    if (!done)
        return 1;
    if (const int result = WriteAccruals(); result != 0)
        return result;
    return WriteDeductions();
}

} // namespace

int ExportPostingsBest(std::stop_token stop, PayrollDoc& doc, QIODevice& out, const PostingsSelection& selection)
{
    BestPostingsRun run(std::move(stop), doc, out, selection);
    return run.Run();
}

} // namespace kalvor::exchange
