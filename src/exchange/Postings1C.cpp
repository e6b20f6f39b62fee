#include "exchange/Postings1C.h"

#include "infobase/PayKindCodes.h"
#include "payroll/PayKinds.h"
#include "platform/CodePage.h"
#include "platform/SavedFile.h"
#include "platform/WorkingFolder.h"
#include "values/CScan.h"
#include "values/Messages.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <new>

namespace kalvor::exchange {

using infobase::PayKind;

namespace {

const char* const kMemoryErrorText = "Программная ошибка работы с памятью";
const QByteArray kSeparator = "\",\"";

constexpr int kTaxSplitSlot = 6; // the first level of "Субконто 4"
constexpr int kFederalPercent = 84; // of the income tax; the rest goes to the region's budget
constexpr int kKindTextLength = 20;
constexpr int kPayKindNameWidth = 119;

QByteArray Number(int value) { return QByteArray::number(value); }
// "%3d"
QByteArray AccountText(int account) { return Number(account).rightJustified(3, ' '); }
// Three characters right-aligned, or three blanks for 0 and above 99.
QByteArray SubaccountText(int subaccount)
{
    if (subaccount <= 0 || subaccount > 99)
        return QByteArray(3, ' ');
    return Number(subaccount).rightJustified(3, ' ');
}
// The amount in roubles with two decimals ("%.2f"), from whole kopecks.
QByteArray AmountText(std::int64_t kopecks)
{
    const std::uint64_t magnitude = kopecks < 0 ? std::uint64_t(-kopecks) : std::uint64_t(kopecks);
    return (kopecks < 0 ? "-" : "") + QByteArray::number(qulonglong(magnitude / 100)) + '.' +
           QByteArray::number(qulonglong(magnitude % 100)).rightJustified(2, '0');
}

// The text up to the first two blanks in a row that start within its first
// `limit` characters, else its first `limit` characters.
QByteArray CutAtDoubleBlank(const QByteArray& text, int limit)
{
    const qsizetype pair = text.indexOf("  ");
    if (pair >= 0 && pair < limit)
        return text.left(pair);
    return text.left(limit);
}

// The quoted fields of a line up to the one after the text:
// "zp","date",<accounts>,amount,"text","
QByteArray LineHead(const Postings1CSetup& setup, const QByteArray& accounts, std::int64_t kopecks,
                    const QByteArray& text)
{
    return '"' + QByteArray("zp") + kSeparator + setup.date + kSeparator + accounts + "\"," + AmountText(kopecks) +
           ",\"" + text + kSeparator;
}

// The rest of a line: the two first analytics texts (the second may be an
// empty field), five empty fields, the six further analytics texts.
QByteArray LineTail(const QByteArray& first, const QByteArray& second, const std::array<QByteArray, 6>& further)
{
    QByteArray tail = first + kSeparator + second + "\",,,,,\"";
    for (std::size_t k = 0; k < further.size(); ++k) tail += (k == 0 ? QByteArray() : kSeparator) + further[k];
    return tail + "\" \r\n";
}

// One side of a posting: its account, subaccount and analytics texts.
struct PostingSide {
    int account = 0;
    int subaccount = 0;
    SubcontoTexts texts;
    ChartLine line;
};

// The line of a side without a line in the chart: one analytics slot of
// kind 1 (the row's analytics value), or none.
ChartLine LineWithoutChart(bool rowSide)
{
    ChartLine line;
    if (rowSide) {
        line.text[8] = '1';
        line.text[9] = '0';
    }
    return line;
}

PostingSide MakeSide(int account, int subaccount, const SubcontoValues& values, const Postings1CSetup& setup,
                     bool rowSide)
{
    PostingSide side{account, subaccount, {}, LineWithoutChart(rowSide)};
    int index = FindPlanAccount(account, 0, setup.chart);
    if (index < 0)
        index = FindPlanAccount(account, subaccount, setup.chart);
    if (index >= 0)
        side.line = setup.chart[std::size_t(index)];
    side.texts = FormatSubconto(side.line, values, setup.transitions);
    return side;
}

// The pay kind of the code; null without one (or without a document).
const PayKind* KindOf(const Postings1CSetup& setup, int code)
{
    return setup.doc != nullptr ? PayKindOf(*setup.doc, code) : nullptr;
}

// The pay kind's name (8-bit, padded to 119) cut at two blanks within 20
// characters; "Зарплата" for no kind and for joined accruals.
QByteArray PostingText(const Postings1CSetup& setup, int code)
{
    const PayKind* kind = KindOf(setup, code);
    if (kind == nullptr || (setup.joinAccruals && IsPaidAccrualCode(code)))
        return codepage::toCp1251(QStringLiteral("Зарплата"));
    const QByteArray name = codepage::toCp1251(kind->name).leftJustified(kPayKindNameWidth, ' ', true);
    return CutAtDoubleBlank(name, kKindTextLength);
}

QByteArray AccrualLine(const PostingSide& row, const PostingSide& settings, const QByteArray& text, std::int64_t kopecks,
                       const Postings1CSetup& setup)
{
    const QByteArray accounts = AccountText(row.account) + kSeparator + SubaccountText(row.subaccount) + kSeparator +
                                AccountText(settings.account) + kSeparator + SubaccountText(settings.subaccount);
    return LineHead(setup, accounts, kopecks, text) +
           LineTail(
               row.texts[0], settings.texts[0],
               {row.texts[1], row.texts[2], row.texts[3], settings.texts[1], settings.texts[2], settings.texts[3]});
}

QByteArray SettingsFirstAccounts(const PostingSide& settings)
{
    return AccountText(settings.account) + kSeparator + SubaccountText(settings.subaccount) + kSeparator;
}

QByteArray DeductionLine(const PostingSide& row, const PostingSide& settings, const QByteArray& text, std::int64_t kopecks,
                         const Postings1CSetup& setup)
{
    QByteArray accounts = SettingsFirstAccounts(settings) + AccountText(row.account);
    if (row.subaccount != 0)
        accounts += '.' + Number(row.subaccount);
    return LineHead(setup, accounts, kopecks, text) + LineTail(row.texts[0], settings.texts[0],
                                                               {settings.texts[1], settings.texts[2], settings.texts[3],
                                                                row.texts[1], row.texts[2], row.texts[3]});
}

QByteArray ContributionLine(const PostingSide& row, const PostingSide& settings, const QByteArray& text, std::int64_t kopecks,
                            const Postings1CSetup& setup)
{
    const QByteArray accounts =
        SettingsFirstAccounts(settings) + AccountText(row.account) + '.' + Number(row.subaccount) + '.' + row.texts[0];
    return LineHead(setup, accounts, kopecks, text) + LineTail(settings.texts[0], QByteArray(),
                                                               {settings.texts[1], settings.texts[2], settings.texts[3],
                                                                row.texts[1], row.texts[2], row.texts[3]});
}

// The income tax on an account whose line splits it: 84 % (rounded to the
// kopeck) and the rest, so the two lines add up to the tax; the row's second
// analytics text is the number of the seventh slot, then of the eighth.
QByteArray TaxSplitLines(const PostingSide& row, const PostingSide& settings, const QByteArray& text,
                         std::int64_t kopecks, const Postings1CSetup& setup)
{
    const QByteArray accounts =
        SettingsFirstAccounts(settings) + AccountText(row.account) + kSeparator + SubaccountText(row.subaccount);
    const std::int64_t federal = std::llround(static_cast<long double>(kopecks) * kFederalPercent / 100);
    QByteArray lines;
    const std::pair<std::int64_t, int> parts[] = {{federal, kTaxSplitSlot}, {kopecks - federal, kTaxSplitSlot + 1}};
    for (const auto& [amount, slot] : parts) {
        lines += LineHead(setup, accounts, amount, text) +
                 LineTail(settings.texts[0], row.texts[0],
                          {settings.texts[1], settings.texts[2], settings.texts[3], Number(row.line.number(slot)),
                           row.texts[2], QByteArray()});
    }
    return lines;
}

// One side of the key's posting; the pay settlement side of an accrual, the
// income tax or a deduction has no analytics of its own where the chart has
// no line of it.
PostingSide SideOf(const summaries::LedgerAccount& account, const PostingKey1C& key, bool paySide,
                   const Postings1CSetup& setup)
{
    SubcontoValues values = key.values;
    values.analytics = account.analytics;
    return MakeSide(account.account, account.subaccount, values, setup, !paySide);
}

QByteArray PostingLines(const PostingKey1C& key, int code, std::int64_t kopecks, const Postings1CSetup& setup)
{
    using summaries::LedgerEntry;
    const bool payDebited = key.entry == LedgerEntry::IncomeTax || key.entry == LedgerEntry::Deduction;
    const PostingSide debit = SideOf(key.debit, key, payDebited, setup);
    const PostingSide credit = SideOf(key.credit, key, key.entry == LedgerEntry::Accrual, setup);
    const QByteArray text = PostingText(setup, code);
    switch (key.entry) {
    case LedgerEntry::Accrual: return AccrualLine(debit, credit, text, kopecks, setup);
    case LedgerEntry::Contribution: return ContributionLine(credit, debit, text, kopecks, setup);
    case LedgerEntry::IncomeTax:
        if (credit.line.kind(kTaxSplitSlot) == SubcontoBudgetSplit)
            return TaxSplitLines(credit, debit, text, kopecks, setup);
        break;
    case LedgerEntry::Deduction: break;
    }
    return DeductionLine(credit, debit, text, kopecks, setup);
}

} // namespace

QByteArray LastDayText(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int monthInRange = std::clamp(month, 1, 12);
    const int days = monthInRange == 2 && year % 4 == 0 ? 29 : kDays[monthInRange - 1];
    const auto twoDigits = [](int value) { return Number(value).rightJustified(2, '0'); };
    return twoDigits(days) + '.' + twoDigits(monthInRange) + '.' + twoDigits(year % 100);
}

int FindPlanAccount(int account, int subaccount, const Chart1C& chart, SubcontoKindsPresent* present)
{
    int found = -1;
    int lines = 0;
    for (std::size_t k = 0; k < chart.size(); ++k) {
        if (chart[k].account() != account)
            continue;
        if (++lines == 1)
            found = int(k);
    }
    if (lines > 1) {
        found = -1;
        for (std::size_t k = 0; k < chart.size() && found < 0; ++k)
            if (chart[k].account() == account && chart[k].subaccount() == subaccount)
                found = int(k);
    }
    if (present != nullptr) {
        present->fill(false);
        for (int slot = 0; found >= 0 && slot < kChartSlots; ++slot) {
            const int kind = chart[std::size_t(found)].kind(slot);
            if (kind >= SubcontoAnalytics && kind <= SubcontoPersonnelNumber)
                (*present)[std::size_t(kind - 1)] = true;
        }
    }
    return found;
}

int PickSubcontoValue(int value, char option, int kind, QByteArrayView numberText, const TransitionLines& transitions)
{
    if (option == ' ' || option == '\0')
        return 0;
    if (option < '0' || option > '9')
        return -1;
    const int slotNumber = AtoiC(numberText.data(), numberText.size());
    const bool translated = (option == '1' || option == '2') && (kind == SubcontoShop || kind == SubcontoBrigade);
    if (!translated || value == 0)
        return value != 0 ? value : slotNumber;
    for (const TransitionLine& line : transitions) {
        if (line.number != value)
            continue;
        // Each field is read with the blank after it: shops from column 5,
        // brigades from 15, field 2 five columns further.
        const int column = (kind == SubcontoShop ? 5 : 15) + (option == '2' ? 5 : 0);
        return AtoiC(line.text.constData() + column, 5);
    }
    return slotNumber;
}

SubcontoTexts FormatSubconto(const ChartLine& line, const SubcontoValues& values, const TransitionLines& transitions)
{
    std::array<int, kChartSlots> slotValues{};
    for (int slot = 0; slot < kChartSlots; ++slot) {
        const int kind = line.kind(slot);
        const int column = 8 + 7 * slot;
        const QByteArrayView numberText = QByteArrayView(line.text).sliced(column + 2, 4);
        int value = 0;
        switch (kind) {
        case SubcontoAnalytics: value = values.analytics; break;
        case SubcontoShop: value = values.shop; break;
        case SubcontoBrigade: value = values.brigade; break;
        case SubcontoPersonnelNumber: value = values.personnelNumber; break;
        case SubcontoSlotNumber: slotValues[std::size_t(slot)] = line.number(slot); continue;
        default: continue;
        }
        slotValues[std::size_t(slot)] = PickSubcontoValue(value, line.text[column + 1], kind, numberText, transitions);
    }
    SubcontoTexts texts;
    for (std::size_t pair = 0; pair < texts.size(); ++pair) {
        const int first = slotValues[2 * pair], second = slotValues[2 * pair + 1];
        if (first != 0 && second != 0)
            texts[pair] = Number(first) + ':' + Number(second);
        else if (first != 0 || second != 0)
            texts[pair] = Number(first != 0 ? first : second);
    }
    return texts;
}

void PostingsTree1C::AddPosting(const PostingKey1C& key, int code, std::int64_t kopecks)
{
    try {
        m_paths[key][code] += kopecks;
    } catch (const std::bad_alloc&) {
        throw TextError(kMemoryErrorText);
    }
}

int Write1CPostings(const PostingKey1C& key, int code, std::int64_t kopecks, const Postings1CSetup& setup,
                    QIODevice& out)
{
    const QByteArray lines = PostingLines(key, code, kopecks, setup);
    if (out.write(lines) != lines.size())
        throw TextError(platform::WriteFailureOf(out));
    return 0;
}

namespace {

QString InputFolder(const PayrollDoc& doc)
{
    const QString& folder = doc.infoBase.workFolder;
    return platform::WithSeparator(folder.isEmpty() ? platform::WorkingFolder() : folder);
}

// Throws "Не найден файл <name>" when the folder has no such file.
void RequireFile(const QString& path, const char* name)
{
    if (!QFile::exists(path))
        throw TextError(QStringLiteral("Не найден файл %1").arg(QLatin1String(name)));
}

class Postings1CRun {
public:
    Postings1CRun(const PostingsSelection& selection, std::stop_token stop, QIODevice& out, PayrollDoc& doc);
    int Run();

private:
    void ReadSetup();
    bool Stopped() const { return m_stop.stop_requested(); }
    SubcontoKindsPresent KindsOf(const summaries::LedgerAccount& account) const;
    void AddPosting(const summaries::LedgerPosting& posting, int employeeShop);
    int WriteTree();
    void Write(const QByteArray& bytes);

    const PostingsSelection& m_selection;
    std::stop_token m_stop;
    QIODevice& m_out;
    PayrollDoc& m_doc;
    Postings1CSetup m_setup;
    PostingsTree1C m_tree;
};

Postings1CRun::Postings1CRun(const PostingsSelection& selection, std::stop_token stop, QIODevice& out, PayrollDoc& doc)
    : m_selection(selection), m_stop(std::move(stop)), m_out(out), m_doc(doc)
{}

// The chart, the transition tables and the settings; nothing is written
// before both files have been read.
void Postings1CRun::ReadSetup()
{
    const QString folder = InputFolder(m_doc);
    const QString chartPath = ChartOfAccounts1CFile::PathIn(folder);
    RequireFile(chartPath, ChartOfAccounts1CFile::kFileName);
    m_setup.chart = ChartOfAccounts1CFile::Load(folder);
    RequireFile(TransitionTables1CFile::PathIn(folder), TransitionTables1CFile::kFileName);
    m_setup.transitions = TransitionTables1CFile::Load(folder);

    const auto& config = m_doc.infoBase.config;
    const infobase::FirmInfo& firm = m_doc.infoBase.firm;
    m_setup.date = LastDayText(config.reportingYear(), config.reportingMonth());
    // A stored account of 0 is the default 70 that the settings show.
    m_setup.settingsAccount = firm.c1Ch70 != 0 ? firm.c1Ch70 : 70;
    m_setup.settingsSubaccount = firm.c1Sub70();
    m_setup.joinAccruals = firm.c1TypProv();
    m_setup.doc = &m_doc;
}

// The analytics kinds 1-4 of the account's chart line; an account without
// one carries its own analytics value only.
SubcontoKindsPresent Postings1CRun::KindsOf(const summaries::LedgerAccount& account) const
{
    SubcontoKindsPresent present{};
    if (FindPlanAccount(account.account, account.subaccount, m_setup.chart, &present) < 0)
        present = {true, false, false, false};
    return present;
}

// The posting under its key: the analytics values of the kinds the chart
// lines of its sides name (the pay settlement side names none of its own);
// the shop analytics is the employee's shop, whichever shop the row is of.
void Postings1CRun::AddPosting(const summaries::LedgerPosting& posting, int employeeShop)
{
    using summaries::LedgerEntry;
    PostingKey1C key{posting.entry, posting.debit, posting.credit, {}};
    const bool payDebited = posting.entry == LedgerEntry::IncomeTax || posting.entry == LedgerEntry::Deduction;
    const bool payCredited = posting.entry == LedgerEntry::Accrual;
    SubcontoKindsPresent present{};
    const auto note = [&](summaries::LedgerAccount& side, bool paySide) {
        if (paySide)
            return;
        const SubcontoKindsPresent kinds = KindsOf(side);
        if (!kinds[0])
            side.analytics = 0;
        for (std::size_t k = 0; k < present.size(); ++k) present[k] = present[k] || kinds[k];
    };
    note(key.debit, payDebited);
    note(key.credit, payCredited);
    key.values.shop = present[1] ? employeeShop : 0;
    key.values.brigade = present[2] ? posting.brigade : 0;
    key.values.personnelNumber = present[3] ? posting.tabN : 0;
    const int code = m_setup.joinAccruals && posting.entry == LedgerEntry::Accrual ? kJoinedAccrualCode : posting.code;
    m_tree.AddPosting(key, code, posting.kopecks);
}

int Postings1CRun::WriteTree()
{
    for (const auto& [key, codes] : m_tree.paths()) {
        for (const auto& [code, amount] : codes) {
            if (Stopped())
                return 1;
            Write1CPostings(key, code, amount, m_setup, m_out);
        }
    }
    return 0;
}

void Postings1CRun::Write(const QByteArray& bytes)
{
    if (m_out.write(bytes) != bytes.size())
        throw TextError(platform::WriteFailureOf(m_out));
}

int Postings1CRun::Run()
{
    ReadSetup();
    const QByteArray quotedDate = '"' + m_setup.date + '"';
    Write(quotedDate + ',' + quotedDate + ",\"zp\" \r\n");
    const summaries::LedgerAccount pay{m_setup.settingsAccount, m_setup.settingsSubaccount, 0};
    const bool done = summaries::ForEachEmployeeLedger(
        m_doc, LedgerFilterOf(m_selection), pay, m_stop,
        [&](const summaries::LedgerEmployee& employee, std::vector<summaries::LedgerPosting> postings) {
            for (const summaries::LedgerPosting& posting : postings) AddPosting(posting, employee.shop);
        });
    return done ? WriteTree() : 1;
}

} // namespace

int ExportPostings1C(const PostingsSelection& selection, std::stop_token stop, QIODevice& out, PayrollDoc& doc)
{
    Postings1CRun run(selection, std::move(stop), out, doc);
    return run.Run();
}

} // namespace kalvor::exchange
