#pragma once
// The postings of the month for the accounting program ИНФИН: the text file
// "infin.txt" in the working folder (windows-1251, CR LF, one ';'-separated
// line per posting), then the ИНФИН loader without a command interpreter.
//
// The lines are the month's account (summaries::MonthLedger: each money row
// posted once, debit and credit by what its code means in the base's books)
// in the format's layout. Each line's first two fields are the account
// debited and the account credited, four digits each: the account and the
// sub-account in two digits each (an account written in four digits, such
// as 2001, stands as it is):
// - section 1, by staff category (production: costs on account 20; the
//   others non-production) and shop (37, 39 and 40 reported as shop 1): the
//   pay of the wages fund, the sick pay of the first days paid by the firm
//   (110-117), the brigade contract (2), and the contributions by fund (the
//   pension fund's line takes 990 and the federal budget's 991; the social
//   insurance 992, the federal medical fund 994 with marker 1, the
//   territorial one 993 with marker 2, the accident insurance 995), each
//   with the format's kind account;
// - section 2, over all selected employees: the payments of the format's
//   profit kinds that are no pay of the wages fund in these books, the
//   social insurance fund's sick pay and benefits (its listed codes and
//   every kind of that fund), the income tax, the union dues, and each other
//   deduction under its own name.
// A contribution code the books give a meaning no line has, or an account
// the four digits cannot hold, is not posted: the export names it with each
// employee's sums, and such a file is never handed to the loader.
#include "exchange/BestPostings.h"
#include "infobase/Records.h"
#include "payroll/PayrollDocument.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stop_token>

namespace kalvor::exchange {

inline constexpr char kInfinFileName[] = "infin.txt";

// An amount of whole kopecks as the file carries it: the sign, the roubles
// (nothing when there are none), a comma and two digits of kopecks: 1234
// gives "12,34", 56 gives ",56", -5 gives "-,05".
QByteArray InfinAmountText(std::int64_t kopecks);

// The month the postings are for: the report generator's year and month of
// the base configuration, or the reporting month when either is unset.
MonthKey InfinExportMonth(const PayrollDoc& doc);

// Runs the ИНФИН loader command in the folder (where it finds "infin.txt")
// without a command interpreter: the command is split into the program and
// its arguments (platform::SplitCommandLine; a pipe needs `sh -c "..."`), its
// output goes to the folder's console log. Empty when it ended with 0 or no
// command is given, else the message of its failure (it could not start, was
// stopped, ended abnormally or with its exit code; the command and the first
// lines of its output).
QString RunInfinLoader(const QString& loaderCommand, const QString& folder);

// What a finished export says beside its month: the contribution codes it
// did not post, because the base's books give them a meaning that no line of
// the format has, with each employee's sums under them (empty when it posted
// all); the loader's failure (empty when it ran well or none was given).
struct InfinNotes {
    QString unposted;
    QString loaderFailure;
};

// Writes "infin.txt" (under a temporary name, renamed when complete) from
// the month's account of the selected employees and then runs the loader
// command, when one is given (RunInfinLoader), in the working folder, unless
// some code could not be posted: a file without part of the month's money is
// not handed over. What it says goes to `notes`. Returns 0 when done, 1 when
// stopped (the file stays as it was and the loader is not run). Throws
// TextError for a month other than the reporting one (its rows are archived
// without the accounts of their costs: refused by name, nothing written) and
// "Ошибка записи в файл <path>" and why for the file.
int ExportPostingsInfin(std::stop_token stop, PayrollDoc& doc, const PostingsSelection& selection,
                        const QString& loaderCommand, InfinNotes* notes = nullptr);

} // namespace kalvor::exchange
