#include "exchange/EmployeeTaxes.h"

#include "infobase/PayKindCodes.h"
#include "payroll/Contributions.h"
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

} // namespace kalvor::exchange
