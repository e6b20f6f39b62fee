#pragma once
// The posting files read back as their accounting programs read them, into
// a trial balance (TrialBalance.h).
//
// 1C: a header line, then lines of quoted fields "zp","date", the accounts,
// the amount unquoted in roubles with two decimals, the text and the
// analytics. The accounts are four fields (debit account, its sub-account,
// credit account, its sub-account) or three (debit account, its
// sub-account, then the credit as "account.sub-account" with the analytics
// after a further point).
//
// BEST: lines of 216 bytes; the debit account field at column 33, the
// credit at 49, sixteen characters each, the amount at 65 (nineteen, in
// roubles with three decimals). An account field joins the account and its
// sub-account in its first ten characters ("692" is 69.2); the books' own
// accounts have two digits, so the first two are the account and the rest
// its sub-account (BestAccountKey gives the same reading of an account and
// sub-account of the base).
#include "support/TrialBalance.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace kalvor::testsupport {

// An amount in roubles ("-123.45", "7.5", "1234.560") in kopecks, read by
// its digits.
inline std::int64_t KopecksOfText(QByteArray text)
{
    text = text.trimmed();
    const bool negative = text.startsWith('-');
    if (negative)
        text = text.mid(1);
    const qsizetype point = text.indexOf('.');
    const QByteArray whole = point < 0 ? text : text.left(point);
    const QByteArray fraction = (point < 0 ? QByteArray() : text.mid(point + 1)).leftJustified(2, '0').left(2);
    const std::int64_t kopecks = whole.toLongLong() * 100 + fraction.toLongLong();
    return negative ? -kopecks : kopecks;
}

// A field of a 1C line: a quoted field without its quotes, an unquoted one
// as it stands.
struct Field1C {
    QByteArray text;
    bool quoted = false;
};

inline QList<Field1C> Fields1C(const QByteArray& line)
{
    QList<Field1C> fields;
    qsizetype at = 0;
    while (at < line.size()) {
        if (line[at] == '"') {
            const qsizetype end = line.indexOf('"', at + 1);
            if (end < 0)
                break;
            fields << Field1C{line.mid(at + 1, end - at - 1), true};
            at = end + 1;
        } else {
            const qsizetype end = line.indexOf(',', at);
            fields << Field1C{line.mid(at, end < 0 ? -1 : end - at), false};
            at = end < 0 ? line.size() : end;
        }
        if (at < line.size() && line[at] == ',')
            ++at;
        else
            break;
    }
    return fields;
}

// "73.2", "69.2.2", " 70" as an account and sub-account.
inline TrialAccount Account1C(const QByteArray& text)
{
    const QList<QByteArray> parts = text.trimmed().split('.');
    return {parts[0].trimmed().toInt(), parts.size() > 1 ? parts[1].trimmed().toInt() : 0};
}

// The trial balance of a 1C posting file (the header line skipped); the
// lines that are no posting are counted in `unread`.
inline TrialBalance Read1CPostings(const QByteArray& bytes, int* unread = nullptr)
{
    TrialBalance balance;
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty())
        lines.removeFirst();
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const QList<Field1C> fields = Fields1C(line);
        // "zp", the date, then the account fields up to the amount, the
        // first field written without quotes.
        qsizetype amountAt = 2;
        while (amountAt < fields.size() && fields[amountAt].quoted) ++amountAt;
        if (fields.size() < 6 || fields[0].text != "zp" || (amountAt != 5 && amountAt != 6)) {
            if (unread != nullptr)
                ++*unread;
            continue;
        }
        const TrialAccount debit = Account1C(fields[2].text + '.' + fields[3].text);
        const TrialAccount credit =
            amountAt == 6 ? Account1C(fields[4].text + '.' + fields[5].text) : Account1C(fields[4].text);
        balance.Post(debit, credit, KopecksOfText(fields[amountAt].text));
    }
    return balance;
}

// The account and sub-account of a BEST account field.
inline TrialAccount AccountOfBestField(const QByteArray& field)
{
    const QByteArray digits = field.left(10).trimmed();
    return {digits.left(2).toInt(), digits.mid(2).toInt()};
}

// The base's account and sub-account as BEST's field shows them: the digits
// of both joined, the first two the account.
inline TrialAccount BestAccountKey(TrialAccount account)
{
    const QByteArray digits = QByteArray::number(account.first) +
                              (account.second != 0 ? QByteArray::number(account.second) : QByteArray());
    return {digits.left(2).toInt(), digits.mid(2).toInt()};
}

inline TrialBalance ReadBestPostings(const QByteArray& bytes, int* unread = nullptr)
{
    TrialBalance balance;
    for (qsizetype at = 0; at + 216 <= bytes.size(); at += 216) {
        const QByteArray line = bytes.mid(at, 216);
        if (!line.endsWith(" \r\n")) {
            if (unread != nullptr)
                ++*unread;
            continue;
        }
        balance.Post(AccountOfBestField(line.mid(33, 16)), AccountOfBestField(line.mid(49, 16)),
                     KopecksOfText(line.mid(65, 19)));
    }
    if (bytes.size() % 216 != 0 && unread != nullptr)
        ++*unread;
    return balance;
}

} // namespace kalvor::testsupport
