#pragma once
// The postings of the month for the accounting program Турбо-бухгалтер: the
// month's account (each money row posted once, its debit and credit by what
// its code means in the base's books) written as three text files beside the
// base (windows-1251, CR LF): the analytics codes ("sig"), the chart of
// accounts ("lis") and the journal of postings ("jur").
//
// A journal line is ": <amount> <credit> <debit> {<analytics>} -- <text>":
// the amount in roubles with two decimals (the month's kopecks exactly), the
// account credited, then the account debited, each in a slot of nine
// characters: "AAAA_SSSS" (account and sub-account, four digits each, "."
// between them when the firm's setting asks for it) or "  70     " for the
// pay account 70 without a sub-account. Each posting is one line per pay kind
// when the settings ask for it (the kind's name as its text), else the sum of
// the kinds under one credit, debit and analytics.
#include "exchange/BestPostings.h"
#include "payroll/PayrollDocument.h"

#include <QByteArray>
#include <QString>

#include <compare>
#include <cstdint>
#include <stop_token>
#include <vector>

namespace kalvor::exchange {

// What the export asks of the user: the question before it and the closing
// message. The thread's messenger or a test's recorder.
class PostingsConversation {
public:
    virtual ~PostingsConversation() = default;
    // A question with Да and Нет (question icon); true for Да.
    virtual bool Ask(const QString& question) = 0;
    // A message without an icon.
    virtual void Tell(const QString& message) = 0;
};

// The three files of a conversion.
struct TurboFiles {
    QByteArray analytics; // "sig"
    QByteArray chart; // "lis"
    QByteArray journal; // "jur"
};

// An account of the journal: the account and its sub-account.
struct TurboAccount {
    int account = 0;
    int subaccount = 0;
    auto operator<=>(const TurboAccount&) const = default;
};

// The month's money of one pay kind under one credit, debit and analytics
// code, in kopecks.
struct TurboRecord {
    TurboAccount credit;
    TurboAccount debit;
    int analytics = 0;
    int code = 0;
    std::int64_t kopecks = 0;
};

// The base's report path (FormatBaseFileName) without its extension, and a
// file beside it: "<base>.<extension>".
QString TurboBasePath(const PayrollDoc& doc);
QString TurboFilePath(const PayrollDoc& doc, const QString& extension);

// The three files of the records (in any order; records of one credit,
// debit, analytics and code are added together), the journal dated the last
// day of the reporting month, with the separator and the joining of the
// firm's settings and the pay kinds' names. The summed lines name the base by
// its name alone: no path of this machine is written.
TurboFiles ConvertToTurbo(const std::vector<TurboRecord>& records, const PayrollDoc& doc);

// Asks "Коммутация с Турбо-бухгалтером ?"; on Да writes the month's account
// of the selected employees as the three files (each under a temporary name,
// renamed when all are written), says "Порядок!" and saves the firm record.
// Returns 0, or 1 when stopped (nothing written). Throws TextError "Ошибка
// записи в файл <path>" with why when a file cannot be made or written; the
// files then stay as they were.
int ExportPostingsTurbo(std::stop_token stop, PayrollDoc& doc, const PostingsSelection& selection,
                        PostingsConversation& owner);

} // namespace kalvor::exchange
