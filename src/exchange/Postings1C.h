#pragma once
// The month's payroll as postings for the 1C accounting program: one text
// file (windows-1251) of quoted fields. A header line carries the posting
// date; then one line per distinct combination of accounts, analytics values
// and pay kind, the amounts of all selected employees summed.
//
// The postings are the month's ledger (summaries::MonthLedger): each money
// row once. Accruals debit the row's cost account and credit the pay
// settlement account of the export's settings ("70" by default); the income
// tax and the deductions debit the settlement account and credit the row's
// own account; the contributions debit the cost of the pay they are charged
// on and credit their fund's account. Which analytics each side carries
// comes from the chart of accounts "plan_1c.txt"; shop and brigade values
// may be translated through the transition tables "pereh_1c.txt".
#include "exchange/BestPostings.h"
#include "exchange/ChartOfAccounts1CFile.h"
#include "exchange/TransitionTables1CFile.h"
#include "summaries/MonthLedger.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <stop_token>
#include <tuple>
#include <vector>

class QIODevice;

namespace kalvor::exchange {

// The chart of accounts as the export holds it: the lines of "plan_1c.txt".
using Chart1C = std::vector<ChartLine>;

// Analytics kinds of a chart slot.
enum SubcontoKind {
    SubcontoNone = 0,
    SubcontoAnalytics = 1, // the month row's analytics value
    SubcontoShop = 2,
    SubcontoBrigade = 3,
    SubcontoPersonnelNumber = 4,
    SubcontoSlotNumber = 5, // the slot's own number
    SubcontoBudgetSplit = 6, // nothing; in the seventh slot it splits the income tax 84 / 16
};

// "DD.MM.YY" of the last day of the month; February has 29 days in the
// years divisible by four.
QByteArray LastDayText(int year, int month);

// Which of the analytics kinds 1-4 occur among a chart line's eight slots.
using SubcontoKindsPresent = std::array<bool, 4>;

// The index of the chart line of the account: the first line of that
// account; when the chart has several lines of the account, the first whose
// subaccount matches too. -1 when there is none. `present` (when given)
// tells the kinds 1-4 of the line found.
int FindPlanAccount(int account, int subaccount, const Chart1C& chart, SubcontoKindsPresent* present = nullptr);

// The value of one analytics slot of the kind, given the posting's value of
// that kind, the slot's option digit and its four-character number:
// option blank (or missing) 0; not a digit -1; option 1 or 2 of a shop or
// brigade slot the transition line of that number gives its field 1 or 2
// (the slot's own number when the value is 0 or no line has it); otherwise
// the value, or the slot's own number when the value is 0.
int PickSubcontoValue(int value, char option, int kind, QByteArrayView numberText, const TransitionLines& transitions);

// The values of analytics kinds 1-4 of one posting.
struct SubcontoValues {
    int analytics = 0;
    int shop = 0;
    int brigade = 0;
    int personnelNumber = 0;
    friend bool operator==(const SubcontoValues&, const SubcontoValues&) = default;
};

// The four analytics texts of one side: for each pair of slots (level 1 and
// level 2) "%d:%d" when both values are not 0, "%d" when one is, empty when
// neither is. The texts are not cut: the fields are quoted and of no fixed
// width.
using SubcontoTexts = std::array<QByteArray, 4>;
SubcontoTexts FormatSubconto(const ChartLine& line, const SubcontoValues& values, const TransitionLines& transitions);

// The key of the postings summed in one line: what they record, their debit
// and credit (the analytics value of a side kept only where its chart line
// has analytics of kind 1), and the shop, brigade and personnel number where
// a side's chart line has analytics of that kind (0 otherwise).
struct PostingKey1C {
    summaries::LedgerEntry entry = summaries::LedgerEntry::Accrual;
    summaries::LedgerAccount debit;
    summaries::LedgerAccount credit;
    SubcontoValues values; // its analytics value is not used: each side has its own

    friend auto operator<=>(const PostingKey1C& a, const PostingKey1C& b)
    {
        return std::tie(a.debit, a.credit, a.entry, a.values.shop, a.values.brigade, a.values.personnelNumber) <=>
               std::tie(b.debit, b.credit, b.entry, b.values.shop, b.values.brigade, b.values.personnelNumber);
    }
    friend bool operator==(const PostingKey1C&, const PostingKey1C&) = default;
};

// The postings of a run summed by key and code, both in ascending order
// (kopecks). It grows as needed; a failed allocation is thrown as
// TextError("Программная ошибка работы с памятью").
class PostingsTree1C {
public:
    using Codes = std::map<int, std::int64_t>;

    void AddPosting(const PostingKey1C& key, int code, std::int64_t kopecks);
    const std::map<PostingKey1C, Codes>& paths() const { return m_paths; }

private:
    std::map<PostingKey1C, Codes> m_paths;
};

// What every posting line of a run takes besides the posting itself.
struct Postings1CSetup {
    Chart1C chart;
    TransitionLines transitions;
    QByteArray date; // "DD.MM.YY"
    int settingsAccount = 70;
    int settingsSubaccount = 0;
    bool joinAccruals = false; // accruals of one key path in one line "Зарплата"
    const PayrollDoc* doc = nullptr; // the pay kinds' names
};

// Accruals written under one code when the export joins them.
inline constexpr int kJoinedAccrualCode = 1;

// Writes the postings of one key and code: one line, or two for the income
// tax (902) whose account's chart line has kind 6 in its seventh slot (84 %
// and 16 % of the amount, which add up to it to the kopeck). The line's
// layout goes by what the posting records: an accrual the debit's account
// and sub-account first, then the credit's; the income tax and a deduction
// the settlement account first, then the credit as "account.sub-account"; a
// contribution the cost account first, then "account.sub-account.analytics"
// of its fund. Returns 0; a failed write throws TextError naming the file
// and why.
int Write1CPostings(const PostingKey1C& key, int code, std::int64_t kopecks, const Postings1CSetup& setup,
                    QIODevice& out);

// Writes the postings of the reporting month into `out`, dated its last
// day. Returns 0 when done, 1 when stopped. A missing "plan_1c.txt" or
// "pereh_1c.txt" throws TextError("Не найден файл <name>") before anything
// is written.
int ExportPostings1C(const PostingsSelection& selection, std::stop_token stop, QIODevice& out, PayrollDoc& doc);

} // namespace kalvor::exchange
