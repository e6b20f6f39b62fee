#include "exchange/EmployeeTaxes.h"

#include "infobase/PayKindCodes.h"
#include "payroll/Contributions.h"
#include "payroll/IncomeTax.h"
#include "platform/CodePage.h"
#include "summaries/SummaryHelpers.h"

#include <algorithm>
#include <utility>

namespace kalvor::exchange {

namespace {

int KindCount(const PayrollDoc& doc)
{
    return std::clamp<int>(doc.refFiles.sborCount, 0, infobase::CRefFiles::SborCapacity);
}

const infobase::ContributionKind& KindAt(int index, const PayrollDoc& doc)
{
    return doc.refFiles.sbor[std::size_t(index)];
}

// The credit account and sub-account of a kind's name; {-1, -1} without them.
std::pair<int, int> CreditOf(const infobase::ContributionKind& kind)
{
    int account = 0, subaccount = 0, analytics = 0;
    const QByteArray name = codepage::toCp1251(kind.name);
    return summaries::ParseCodesInParens(name, account, subaccount, analytics) != 0 ? std::pair{account, subaccount}
                                                                                  : std::pair{-1, -1};
}

// The kind with rows of its own whose total the kind at `index` is a part
// of; -1 when it is none's.
int TotalOf(int index, const PayrollDoc& doc)
{
    const infobase::ContributionKind& part = KindAt(index, doc);
    if (part.code != 0 || CreditOf(part).first < 0)
        return -1;
    for (int k = 0; k < KindCount(doc); ++k)
        if (KindAt(k, doc).code != 0 && CreditOf(KindAt(k, doc)) == CreditOf(part))
            return k;
    return -1;
}

bool TakesAgeGroup(int index, const PayrollDoc& doc)
{
    const int total = TotalOf(index, doc);
    return IsByAgeGroupCode(KindAt(total >= 0 ? total : index, doc).code);
}

} // namespace

bool IsPartOfContributionTotal(int index, const PayrollDoc& doc)
{
    return index >= 0 && index < KindCount(doc) && TotalOf(index, doc) >= 0;
}

int EmployeeContributionTable(int index, const infobase::EmployeeHead& head, int year, const PayrollDoc& doc)
{
    if (index < 0 || index >= KindCount(doc) || KindAt(index, doc).table < 1)
        return 0;
    const int table = KindAt(index, doc).table;
    if (!TakesAgeGroup(index, doc))
        return table;
    const int group = ContributionAgeGroup(head, year);
    return group < 0 ? group : table + group;
}

std::vector<bool> EmployeeTaxTables(const infobase::EmployeeHead& head, int year, const PayrollDoc& doc)
{
    const int count = doc.refFiles.taxTableCount();
    std::vector<bool> charged(std::size_t(count + 1), true);
    charged[0] = false;
    const auto leaveOut = [&](int table) {
        if (table >= 1 && table <= count)
            charged[std::size_t(table)] = false;
    };
    for (int table = 1; table <= count; ++table)
        if (doc.refFiles.taxTableAt(table).taxRowCode == kCodeIncomeTax)
            leaveOut(table);
    for (int k = 0; k < KindCount(doc); ++k) {
        const int table = KindAt(k, doc).table;
        leaveOut(table);
        // The tables of the other age groups of the year: one from 2005, two before.
        const int groups = year >= 2005 ? 1 : 2;
        if (TakesAgeGroup(k, doc))
            for (int group = 1; group <= groups; ++group) leaveOut(table + group);
    }
    const int own = EmployeeIncomeTaxTable(head);
    if (own >= 1 && own <= count)
        charged[std::size_t(own)] = true;
    for (int k = 0; k < KindCount(doc); ++k) {
        const int table = EmployeeContributionTable(k, head, year, doc);
        if (table >= 1 && table <= count && !IsPartOfContributionTotal(k, doc))
            charged[std::size_t(table)] = true;
    }
    return charged;
}

} // namespace kalvor::exchange
