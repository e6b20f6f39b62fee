#include "payroll/MonthChange.h"

#include "infobase/BaseChange.h"
#include "infobase/BaseWrites.h"
#include "infobase/EmployeeRecord.h"
#include "infobase/InfoBaseDb.h"
#include "infobase/PayKindCodes.h"
#include "payroll/AbsentDays.h"
#include "payroll/CalcErrors.h"
#include "payroll/CalcThread.h"
#include "payroll/CalendarMath.h"
#include "payroll/IncomeTax.h"
#include "payroll/MonthRate.h"
#include "payroll/MonthWarnings.h"
#include "payroll/PayKinds.h"
#include "payroll/ScheduleNorm.h"
#include "payroll/Settlement.h"
#include "platform/DbServerWork.h"
#include "values/Messages.h"
#include "values/RoundText.h"
#include "values/Values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include <QDate>
#include <QStringList>

namespace kalvor {

using namespace infobase;

namespace {

// The month's rows, then (from kFutureFirst on) the rows of later months.
constexpr int kChangeMonthRows = EmployeeRecord::MonthRowCount;
constexpr int kFutureFirst = EmployeeRecord::MonthRowCount;
constexpr u32 kChange29Bits = (1u << 29) - 1;
constexpr u16 kEmptyDate = 1900 * 16; // the base's "1.1.1900"

bool dateSet(u16 d) { return d != 0 && d != kEmptyDate; }

// Full date as one comparable number (yyyymmdd).
int dayKey(int year, int month, int day) { return year * 10000 + month * 100 + day; }

// Error codes that do not survive the month: the change clears them.
bool errorPassesWithMonth(int err) { return err == 24 || err == 36 || err == 38; }

u16 packDate(int day, int month, int year)
{
    if (year == 0 || month == 0)
        return 0;
    return PackedDate::make(day == 0 ? 1 : day, month, year).value;
}

bool appendWarDat(WarDatBlock& w, const WarDatEntry& e, bool unlessPresent)
{
    const int n = std::min<int>(w.warDatKv, WarDatBlock::Capacity);
    if (unlessPresent)
        for (int i = 0; i < n; ++i)
            if (w.entries[std::size_t(i)] == e)
                return false;
    if (n >= WarDatBlock::Capacity)
        return false;
    w.entries[std::size_t(n)] = e;
    w.warDatKv = u16(n + 1);
    return true;
}

// Whether two rows are of one code, origin, month, shop and cost codes, and
// debts of one claim (CarriedClaimCode): the change carries them into one
// month as one row.
bool OfOneKind(const AccrualRow& a, const AccrualRow& b)
{
    return a.kod == b.kod && a.mes == b.mes && a.hrRest == b.hrRest && CarriedClaimCode(a) == CarriedClaimCode(b) &&
           a.otd == b.otd && a.spzCh == b.spzCh &&
           a.spzChHi == b.spzChHi && a.spzSc == b.spzSc && a.spzScHi == b.spzScHi && a.spzAu == b.spzAu &&
           a.spzAuHi == b.spzAuHi;
}

// Adds `row` to `into` when both are of one kind and their days and hours
// together still fit the row's fields (63 days, 511 hours); false otherwise.
// A debt whose time word keeps its claim's code adds its amount alone.
bool MergeRow(AccrualRow& into, const AccrualRow& row)
{
    if (!OfOneKind(into, row))
        return false;
    if (CarriedClaimCode(into) != 0) {
        into.sum += row.sum;
        return true;
    }
    const int days = into.dn + row.dn;
    const int minutes = (into.hr + row.hr) * 60 + into.min + row.min;
    if (days > 63 || minutes / 60 > 511)
        return false;
    into.sum += row.sum;
    into.dn = u16(days);
    into.hr = u16(minutes / 60);
    into.min = u16(minutes % 60);
    return true;
}

// Puts a row among `rows`, into one of its kind already there when it can.
void PlaceMerged(std::vector<AccrualRow>& rows, const AccrualRow& row)
{
    for (AccrualRow& there : rows)
        if (MergeRow(there, row))
            return;
    rows.push_back(row);
}

// What of the new month's rows does not fit its input area: the number
// carried, then each row past the area by its code, month and amount.
QString RowsPastTheArea(const std::vector<AccrualRow>& incoming)
{
    QStringList past;
    for (std::size_t i = kMonthChangeCarriedRows; i < incoming.size(); ++i) {
        const AccrualRow& r = incoming[i];
        past << QStringLiteral("код %1 за %2 %3")
                    .arg(r.kod)
                    .arg(MonthName(r.mes).toLower(), FormatFixed(r.sum / 100, 2));
    }
    return QStringLiteral("в новый месяц переносится строк: %1, вводимых строк не более %2; не помещаются: %3")
        .arg(incoming.size())
        .arg(kMonthChangeCarriedRows)
        .arg(past.join(QStringLiteral("; ")));
}

class MonthMove {
public:
    MonthMove(PayrollDoc& doc, int newKey)
        : doc(doc)
        , base(doc.infoBase)
        , oldKey(base.config.tekMes)
        , newKey(newKey)
        , oldYear(MonthKey::of(oldKey).year())
        , oldMonth(MonthKey::of(oldKey).month())
        , newYear(MonthKey::of(newKey).year())
        , newMonth(MonthKey::of(newKey).month())
    {}

    // A stop of the worker ends the move between employees, and before the
    // common tables are written (db::E_DB_STOPPED, all of it rolled back).
    int run(const std::function<void()>& stepIt)
    {
        {
            std::vector<int> wanted;
            for (const EmployeeListEntry& e : base.list) wanted.push_back(e.slot);
            MovedEmployees moved(base, wanted, [this](int slot) {
                return QStringLiteral("Работник %1 не переведен в новый месяц.").arg(base.employeeNamed(slot));
            });
            for (const EmployeeListEntry& e : base.list) {
                db::ThrowWhenStopped();
                firstPass(e.slot, moved);
                if (stepIt)
                    stepIt();
            }
            if (!unplaced.notes.empty())
                throw TextError(MonthChangeRowsRefusalText(unplaced));
            moved.flush();
        }
        betweenPasses();
        const std::vector<int> unmade = weekdaySchedulesWithoutMonth();
        for (const EmployeeListEntry& e : base.list) {
            db::ThrowWhenStopped();
            secondPass(e.slot);
        }
        noteMonthsMadeFromPattern(unmade);
        noteYearWithoutTaxTables();
        monthchange::ShiftMonthlyTables(doc, newKey);
        clearMonthlyTables();
        db::ThrowWhenStopped();
        saveCommonTables();
        // No half-loaded record is left behind as the current one.
        base.ClearCurrentRecord();
        base.currentSlot = 0;
        return errors == 0 ? 1 : -errors;
    }

    int errors = 0;
    RunOutcome outcome;
    // The employees whose rows do not fit the new month's input area, each
    // with what does not fit; any of them refuses the change.
    RunOutcome unplaced;

    // The error situations by employee, once the move is done: every status
    // word the change leaves with an error code.
    void noteErrorSituations()
    {
        outcome.computed = int(base.list.size());
        for (const EmployeeListEntry& e : base.list)
            if (const int err = base.attributesOf(e.slot).err; err != 0)
                outcome.note(RunNote::Failed, base, e.slot, CalcErrorText(err));
    }

private:
    // One employee of the first pass: the record being moved, its attribute
    // record, and the new month's rows as they are gathered.
    struct EmployeeMove {
        EmployeeMove(CInfoBase& base, int slot)
            : slot(slot), rec(base.current), head(base.current.head), attr(base.attributesOf(slot))
        {}
        const int slot;
        EmployeeRecord& rec;
        EmployeeHead& head;
        EmployeeAttributes& attr;
        bool inError = false;
        std::vector<AccrualRow> calculated; // the month's calculated rows
        std::vector<AccrualRow> incoming; // the new month's input rows, in order
    };

    void firstPass(int slot, MovedEmployees& moved)
    {
        moved.load(slot);
        EmployeeMove move(base, slot);

        clearPassingErrors(move);
        warnOfDismissalDate(move);
        carryPropertyDeduction(move);
        closeDeductionsOfDismissed(move);
        checkForeignData(move);
        clearEndedWrits(move);
        takeCalculatedRows(move);
        repayLoans(move);
        if (move.inError)
            carryRowsInError(move);
        else
            rollResults(move);
        if (move.attr.priznUv == 5)
            move.attr.priznUv = 0;
        CompactWariaEntries(doc);
        if (!move.inError)
            carryDebts(move);
        if (move.attr.priznUv == 3)
            move.attr.priznUv = 0;
        base.avOf(move.slot) = move.attr.priznUv == 0 ? move.head.avans : 0;
        keepNextMonthBonusLines(move);
        placeFutureRows(move);
        // Alternative time sheet: kept only for employees who use it every month.
        if (!move.head.flag(8))
            base.altTabel.removeRun(slot);
        shiftRateHistory(move);
        move.attr.kvSdel = 0;
        move.attr.kvDBF = 0;
        closeStandingEntries(move.attr);
        archiveSickLeave(slot);
        moved.save(move.slot, move.attr);
        standingEntries[slot] = move.rec.postDopl;
        shares[slot] = PositionShare(move.head);
    }

    // Marks the employee with an err value and counts one error situation.
    void countError(EmployeeMove& move, int err)
    {
        move.attr.err = u16(err);
        ++errors;
    }

    // Puts a row into the new month's input rows, into one of its code,
    // origin and month when one is there (placeFutureRows checks the area).
    void pushInputRow(EmployeeMove& move, const AccrualRow& row) { PlaceMerged(move.incoming, row); }

    // Errors that do not survive the month are cleared; one that does counts.
    void clearPassingErrors(EmployeeMove& move)
    {
        EmployeeAttributes& a = move.attr;
        if (errorPassesWithMonth(a.err))
            a.err = 0;
        move.inError = a.err != 0;
        if (move.inError)
            ++errors;
    }

    // A dismissal date in the month closed or before it without the dismissal
    // status: the status decides, so he goes on working; the change says so.
    void warnOfDismissalDate(const EmployeeMove& move)
    {
        if (const u16 left = DismissalWithoutStatus(move.head, move.attr, oldYear, oldMonth))
            outcome.note(RunNote::Warned, base, move.slot,
                         DismissalWithoutStatusText(left) + QStringLiteral(": переведен в новый месяц как работающий"));
    }

    // A new year: the property deduction of the year is what remains of it.
    void carryPropertyDeduction(EmployeeMove& move)
    {
        if (newYear > oldYear)
            move.head.imvichNY = (move.head.imvichNY & ~kChange29Bits) | (move.head.imvichOst & kChange29Bits);
    }

    // Dismissed in the month: open tax deductions end with it.
    void closeDeductionsOfDismissed(EmployeeMove& move)
    {
        if (move.attr.priznUv != 1 && move.attr.priznUv != 2)
            return;
        for (NalvichEntry& n : move.rec.nalvich)
            if (n.kod != 0 && n.end == 0)
                n.end = u16(oldKey);
        move.attr.priznUv = 4;
    }

    // Foreign-employee data that contradict each other.
    void checkForeignData(EmployeeMove& move)
    {
        const EmployeeHead& head = move.head;
        if ((dateSet(head.inostrDatVidGit) && !head.flag(10)) || (head.flag(2) && !head.flag(9)))
            countError(move, kMonthChangeForeignData);
    }

    // Limited writs that have ended.
    void clearEndedWrits(EmployeeMove& move)
    {
        for (IspolBlock::Writ& w : move.rec.ispol.writs) {
            if (w.vid != 1 || w.dataEnd == 0)
                continue;
            const PackedDate end(w.dataEnd);
            if (MonthKey(end.fullYear(), end.month()).value() <= oldKey)
                w = IspolBlock::Writ{};
        }
    }

    // The month's rows: inputs, then the calculated rows up to the first empty slot.
    void takeCalculatedRows(EmployeeMove& move)
    {
        const int inputs = std::min<int>(move.attr.kvProizv, kChangeMonthRows);
        int end = inputs;
        while (end < kChangeMonthRows && !move.rec.rows[std::size_t(end)].isEmpty()) ++end;
        move.calculated.assign(move.rec.rows.begin() + inputs, move.rec.rows.begin() + end);
    }

    // Whether the month's calculated rows keep the record of their origin
    // (OriginTag): the run stores an origin with every row it computes; a
    // month computed before the record was kept holds none in any row. A
    // month without calculated rows deducted nothing, read either way.
    static bool recordKept(const EmployeeMove& move)
    {
        return std::any_of(move.calculated.begin(), move.calculated.end(),
                           [](const AccrualRow& r) { return OriginOf(r.hrRest) != RowOrigin::None; });
    }

    // What the month's calculated rows took for each origin and place (the
    // record each row keeps, OriginTag).
    static std::map<int, double> takings(const EmployeeMove& move)
    {
        std::map<int, double> took;
        for (const AccrualRow& r : move.calculated)
            if (OriginOf(r.hrRest) != RowOrigin::None)
                took[r.hrRest] += RoundWhole(r.sum);
        return took;
    }

    // Each loan repaid by what its own row took in the month; an employee in
    // error, whose calculated rows are not taken, repays by the parts as they
    // stand. A month computed before the rows kept their record repays by
    // what its rows deducted under the loan's code, shared among the loans of
    // one code in their order.
    void repayLoans(const EmployeeMove& move)
    {
        if (!recordKept(move)) {
            repayLoansByCode(move);
            return;
        }
        const std::map<int, double> took = takings(move);
        for (int loan = 0; loan < int(move.rec.ssud.loans.size()); ++loan) {
            const auto own = took.find(OriginTag(RowOrigin::Loan, loan));
            monthchange::RepayLoan(doc, loan, move.inError ? -1 : own != took.end() ? own->second : 0.0);
        }
    }

    void repayLoansByCode(const EmployeeMove& move)
    {
        std::map<int, double> left; // by code: what the month's rows deducted and no loan took yet
        for (const AccrualRow& r : move.calculated)
            if (r.mes == oldMonth)
                left[r.kod] += r.sum;
        for (int loan = 0; loan < int(move.rec.ssud.loans.size()); ++loan) {
            double& took = left[move.rec.ssud.loans[std::size_t(loan)].kod];
            took -= monthchange::RepayLoan(doc, loan, move.inError ? -1 : std::max(0.0, took));
        }
    }

    // An employee in error (one left out of the calculation by his status)
    // carries the month's input rows again, as they were entered, nothing
    // archived. Never the computed rows: as inputs they would be paid a
    // second time.
    void carryRowsInError(EmployeeMove& move)
    {
        const int inputs = std::min<int>(move.attr.kvProizv, kChangeMonthRows);
        move.incoming.assign(move.rec.rows.begin(), move.rec.rows.begin() + inputs);
    }

    // Accruals, some deductions and the taxable kinds go into the archive.
    void archiveRow(EmployeeMove& move, const AccrualRow& r)
    {
        const int code = r.kod;
        const PayKind* pk = PayKindOf(doc, code);
        if (!(IsAccrualCode(code) || code == kCodeTaxRow || code == kCodePensionTaxed || code == kCodePensionOther ||
              IsContributionCode(code) || (pk && pk->oblPodoh)))
            return;
        WariaEntry e;
        e.kod = r.kod;
        e.sum = r.sum;
        e.mes = r.mes;
        e.hr = r.hr;
        e.min = r.min;
        e.dn = r.dn;
        e.god = u16(monthchange::ArchiveYear(code, r.mes, oldKey));
        if (!(e.mes == oldMonth && e.god == oldYear)) {
            e.mesVyd = u8(oldMonth);
            e.godVyd = u16(oldYear);
        }
        monthchange::AppendArchiveEntry(move.rec, e);
    }

    // Rows 920 and 921 come back in the new month as inputs 151 and 150.
    void carryReturnedRow(EmployeeMove& move, const AccrualRow& r)
    {
        if (r.kod != kCodeRestPay && r.kod != kCodeRemainder)
            return;
        AccrualRow in = r;
        in.kod = r.kod == kCodeRestPay ? kCodeRestPayCarried : kCodeRemainderCarried;
        in.hrRest = 0; // an entered row of the new month, of no origin yet
        in.otd = 0;
        in.spzCh = in.spzChHi = 0;
        in.spzSc = in.spzScHi = 0;
        in.spzAu = in.spzAuHi = 0;
        pushInputRow(move, in);
    }

    void rollResults(EmployeeMove& move)
    {
        for (const AccrualRow& r : move.calculated) {
            archiveRow(move, r);
            carryReturnedRow(move, r);
        }
    }

    // The one adapter of a month computed before the run recorded the
    // rests (no row of the month names its origin, recordKept): the month's
    // own debt (MonthsOwnDebts, of the old month, by cost group where the
    // groups are kept) and what its entered deductions left
    // (unrecordedEnteredRest), as such a month was always carried. A month
    // the run recorded carries nothing here: its debts and rests come in
    // with the rows of later months (placeFutureRows), as the run decided
    // them, whatever the card says since.
    void carryDebts(EmployeeMove& move)
    {
        if (recordKept(move))
            return;
        for (const AccrualRow& debt : MonthsOwnDebts(move.calculated, doc, oldMonth, 0, unrecordedEnteredRest(move)))
            pushInputRow(move, debt);
    }

    // What the entered deductions of a month computed before the rows kept
    // their record left: what each asked less what the computed rows of its
    // code took.
    double unrecordedEnteredRest(const EmployeeMove& move) const
    {
        std::map<int, double> left;
        const int inputs = std::min<int>(move.attr.kvProizv, kChangeMonthRows);
        for (int i = 0; i < inputs; ++i) {
            const AccrualRow& r = move.rec.rows[std::size_t(i)];
            if (EnteredRowLeavesDebt(r, move.rec.ispol))
                left[r.kod] += RoundWhole(r.sum);
        }
        for (const AccrualRow& r : move.calculated)
            if (const auto found = left.find(r.kod); found != left.end())
                found->second -= RoundWhole(r.sum);
        double sum = 0;
        for (const auto& [code, amount] : left) sum += std::max(0.0, amount);
        return sum;
    }

    // Bonus lines: only those kept for the next month stay.
    void keepNextMonthBonusLines(EmployeeMove& move)
    {
        std::vector<BonusLine> kept;
        for (BonusLine b : base.prem.run(move.slot)) {
            if (b.kod != 0 && b.sum != 0 && b.mes == 2) {
                b.mes = 1;
                kept.push_back(b);
            }
        }
        base.prem.replaceRun(move.slot, kept);
    }

    // Future rows: those of the new month become input rows, the others
    // (of later months, or of no month) wait, every one of them, in the
    // record's rows of later months from the first on. Among those coming in
    // are the deductions' rests the run recorded (915 of origin StandingDebt
    // or EnteredDebt) and what a writ owes (WritArrears): each comes in as it
    // is, a row entered for the new month, which the run of that month tags
    // as entered (CarriedRows) and whose own rest it records again. The new rows then replace the
    // record's; input rows past the area are not placed but named
    // (`unplaced`), and the change is refused. A row that only informs of the
    // month closed (a percent writ's shortfall) goes with it.
    void placeFutureRows(EmployeeMove& move)
    {
        std::vector<AccrualRow> waiting;
        for (int s = kFutureFirst; s < EmployeeRecord::RowCount; ++s) {
            const AccrualRow& r = move.rec.rows[std::size_t(s)];
            if (r.isEmpty() || OriginOf(r.hrRest) == RowOrigin::WritShortfall)
                continue; // a percent writ's shortfall informs of the month closed
            if (r.mes == newMonth)
                pushInputRow(move, r);
            else
                PlaceMerged(waiting, r);
        }
        if (move.incoming.size() > std::size_t(kMonthChangeCarriedRows)) {
            unplaced.note(RunNote::Failed, base, move.slot, RowsPastTheArea(move.incoming));
            return;
        }
        move.rec.rows = {};
        std::copy(move.incoming.begin(), move.incoming.end(), move.rec.rows.begin());
        std::copy(waiting.begin(), waiting.end(), move.rec.rows.begin() + kFutureFirst);
        move.attr.kvProizv = u16(move.incoming.size());
    }

    // Rate history: one place older, the closed month's rate newest.
    void shiftRateHistory(EmployeeMove& move)
    {
        auto& rates = move.rec.rates;
        std::move_backward(rates.begin(), rates.end() - 1, rates.end());
        rates[0] = RateHistoryEntry{};
        double baseRate = 0, fullRate = 0;
        if (CalcMonthRate(baseRate, fullRate, doc, move.slot) == 0)
            rates[0] = RateHistoryEntry{baseRate, fullRate};
    }

    void closeStandingEntries(const EmployeeAttributes& a)
    {
        EmployeeRecord& rec = base.current;
        const int oldFirst = dayKey(oldYear, oldMonth, 1);
        const int oldLast = dayKey(oldYear, oldMonth, DaysInMonth(oldYear, oldMonth));
        for (PostDoplEntry& p : rec.postDopl) {
            if (p.kod == 0)
                continue;
            const bool hasEnd = p.gEnd != 0 && p.mEnd != 0;
            const int start = p.gBegin ? dayKey(p.gBegin, p.mBegin, std::max<int>(p.dBegin, 1)) : 0;
            const int stop = hasEnd ? dayKey(p.gEnd, p.mEnd, p.dEnd ? p.dEnd : 31) : 99999999;
            if (IsStandingTimeOffCode(p.kod) && start <= oldLast && stop >= oldFirst) {
                WarDatEntry w;
                w.start = packDate(p.dBegin, p.mBegin, p.gBegin);
                w.end = packDate(p.dEnd, p.mEnd, p.gEnd);
                w.mes = u16(oldMonth);
                w.god = u16(oldYear % 100);
                w.kod = p.kod;
                w.sum = p.sum;
                appendWarDat(base.warDat, w, true);
            }
            const int endKey = hasEnd ? MonthKey(p.gEnd, p.mEnd).value() : 0;
            if (p.kod == kCodeUnpaid && hasEnd && endKey <= oldKey)
                p = PostDoplEntry{};
        }
        for (PostDoplEntry& p : rec.postDopl) {
            const bool hasEnd = p.gEnd != 0 && p.mEnd != 0;
            if ((hasEnd && MonthKey(p.gEnd, p.mEnd).value() < newKey) || a.priznUv != 0)
                p = PostDoplEntry{};
        }
    }

    void archiveSickLeave(int slot)
    {
        for (const SickLeaveSheet& s : base.bln.run(slot)) {
            const int startKey = MonthKey(s.gBegin, s.mBegin).value();
            const int rel = startKey < oldKey ? -1 : startKey > oldKey ? 1 : 0;
            WarDatEntry w;
            w.start = packDate(s.dBegin, s.mBegin, s.gBegin);
            w.end = packDate(s.dEnd, s.mEnd, s.gEnd);
            w.mes = u16(oldMonth);
            w.god = u16(oldYear % 100);
            w.kod = u16(monthchange::SickLeaveArchiveCode(s.vid, rel));
            w.contin = s.contin ? 1 : 0;
            w.sum = s.sum;
            appendWarDat(base.warDat, w, false);
        }
    }

    void betweenPasses()
    {
        for (int slot = 1; slot <= base.slotCount(); ++slot) base.tabelOf(slot) = TabelRecord{};
        monthchange::ShiftSchedules(doc, MonthKeyDiff(oldKey, newKey));
        base.config.tekMes = u16(newKey);
    }

    // The weekday schedules whose new month is not in the schedule yet: the
    // second pass makes it from the weekly pattern where an employee needs it.
    std::vector<int> weekdaySchedulesWithoutMonth() const
    {
        std::vector<int> out;
        for (int number = 1; CInfoBase::holdsSchedule(number); ++number) {
            const WorkSchedule& s = base.scheduleAt(number);
            const bool weekday = s.pVyh == 0 && s.pRab == 0 && s.begM == 0;
            if (weekday && !ScheduleMonthStands(s, s.months[WorkSchedule::ReportingMonth]))
                out.push_back(number);
        }
        return out;
    }

    // Says which schedules' new month was made from the weekly pattern: the
    // days off moved by a government decree are not in it and are the firm's
    // to type into the schedule.
    void noteMonthsMadeFromPattern(const std::vector<int>& unmade)
    {
        QStringList numbers;
        for (const int number : unmade) {
            const WorkSchedule& s = base.scheduleAt(number);
            if (ScheduleMonthStands(s, s.months[WorkSchedule::ReportingMonth]))
                numbers << QString::number(number);
        }
        if (numbers.isEmpty())
            return;
        doc.monthChangeNotes << QStringLiteral("Календарь на %1 составлен по недельному шаблону графиков: %2 "
                                               "(праздники, совпавшие с выходными, перенесены на следующий рабочий "
                                               "день, предпраздничные дни сокращены на час). Дни, перенесенные "
                                               "постановлением Правительства, внесите в справочник графиков.")
                                    .arg(MonthOfYearText(MonthKey(newYear, newMonth)),
                                         numbers.join(QStringLiteral(", ")));
    }

    // A new year whose law the tax tables do not hold is said once, here.
    void noteYearWithoutTaxTables()
    {
        if (newYear <= oldYear)
            return;
        if (const QString warning = TaxTablesYearWarning(newYear, doc); !warning.isEmpty())
            doc.monthChangeNotes << warning;
    }

    void secondPass(int slot)
    {
        EmployeeAttributes& a = base.attributesOf(slot);
        base.current.postDopl = standingEntries[slot];
        if (a.priznUv != 0)
            return;

        WorkSchedule& sched = base.nearestSchedule(a.graph);
        int days = 0, minutes = 0;
        const int c = CalcScheduleNorm(WorkSchedule::ReportingMonth, sched, 1, 0, days, minutes, doc);
        if (c < 0) {
            if (a.err == 0)
                a.err = u16(10 - c);
            ++errors;
            return;
        }
        // The hours are those the card works: a part-time card's share of the
        // schedule's; a salaried card's sheet holds its days alone.
        TabelRecord& t = base.tabelOf(slot);
        const ScheduleMonth& row = sched.months[WorkSchedule::ReportingMonth];
        const auto found = shares.find(slot);
        const double share = found != shares.end() ? found->second : 1.0;
        t.rabDn = u8(days);
        t.rabHr = a.sistOpl < 3 ? u16(ShareOfMinutes(minutes, share)) : 0;
        t.vHr = row.vMin;
        t.nHr = row.nMin;
        const int monthDays = DaysInMonth(newYear, newMonth);
        for (int d = 1; d <= monthDays; ++d)
            if (row.d[std::size_t(d - 1)] != 0)
                SetDayMark(t, d, true);

        takeOffAbsentDays(slot, sched, share, t);

        // Standing entries of unpaid and similar kinds that cover days of the new month.
        for (const PostDoplEntry& p : base.current.postDopl) {
            if (!IsStandingTimeOffCode(p.kod))
                continue;
            const int startKey = p.gBegin ? MonthKey(p.gBegin, p.mBegin).value() : 0;
            const bool hasEnd = p.gEnd != 0 && p.mEnd != 0;
            const int endKey = hasEnd ? MonthKey(p.gEnd, p.mEnd).value() : 0x7FFFFFFF;
            if (startKey > newKey || endKey < newKey)
                continue;
            const int first = startKey == newKey ? std::max<int>(p.dBegin, 1) : 1;
            const int last = endKey == newKey && p.dEnd != 0 ? int(p.dEnd) : monthDays;
            int pd = 0, pm = 0;
            if (ScheduleNormDayByDay(WorkSchedule::ReportingMonth, sched, first, last, pd, pm, doc) < 0)
                continue;
            t.rabDn = u8(std::max(0, t.rabDn - pd));
        }
    }

    // Every day of the new month that a vacation or a sick-leave sheet of the
    // old month covers comes off the new sheet, its days, its minutes and its
    // mark, whatever the vacation's kind or the sheet's: the vacation pay and
    // the benefit have paid them, so the salary must not pay them again.
    void takeOffAbsentDays(int slot, WorkSchedule& sched, double share, TabelRecord& t)
    {
        const MonthDayFlags absent = AbsentDays(base.bln.run(slot), base.otp.run(slot), base.firm, newYear, newMonth);
        int days = 0, minutes = 0;
        if (PlannedTimeOfDays(absent, sched, doc, days, minutes) < 0)
            return;
        t.rabDn = u8(std::max(0, t.rabDn - days));
        t.rabHr = u16(std::max(0, t.rabHr - ShareOfMinutes(minutes, share)));
        for (int d = 1; d <= 31; ++d)
            if (absent[std::size_t(d)])
                SetDayMark(t, d, false);
    }

    void clearMonthlyTables()
    {
        for (int slot = 1; slot <= base.slotCount(); ++slot) base.zar1Of(slot) = 0.0;
        std::fill(base.bln.index.begin(), base.bln.index.end(), u16(0));
        std::fill(base.bln.lines.begin(), base.bln.lines.end(), SickLeaveSheet{});
        std::fill(base.otp.index.begin(), base.otp.index.end(), u16(0));
        std::fill(base.otp.lines.begin(), base.otp.lines.end(), VacationNote{});
    }

    // The tables changed in memory go into the same transaction as the
    // employees, so that the base is never half in the new month.
    void saveCommonTables()
    {
        SaveConfig(base);
        SaveEntree(base);
        SaveCeh(base);
        SaveGraph(base);
        SaveTabel(base);
        for (LineKind kind : {LineKind::AltTabel, LineKind::Prem, LineKind::Bln, LineKind::Otp})
            SaveIndexes(base, kind);
        for (int mass = 1; mass <= 3; ++mass) SaveAltTabel(base, mass);
        SaveFio(base);
        SaveSimp(base, base.nameOrder() ? 2 : 1);
        SaveComp(base);
        SavePrem(base);
        SaveBln(base);
        SaveOtp(base);
        SaveAvZar1(base);
    }

    PayrollDoc& doc;
    CInfoBase& base;
    const int oldKey, newKey, oldYear, oldMonth, newYear, newMonth;
    // The standing entries as the first pass stored them, by slot, for the second.
    std::map<int, decltype(EmployeeRecord::postDopl)> standingEntries;
    // Each card's share of a full position (PositionShare), by slot, for the second pass.
    std::map<int, double> shares;
};

} // namespace

namespace monthchange {

double RepayLoan(PayrollDoc& doc, int loan, double deducted)
{
    SsudBlock::Loan& l = doc.infoBase.current.ssud.loans[std::size_t(loan)];
    if (l.kod == 0 || l.kvMes == 0 || l.sumDolg == 0)
        return 0;
    // kvMes months taken from the three parts in order.
    int months = l.kvMes;
    double repay = 0;
    std::array<int, 3> taken{};
    for (int p = 0; p < 3 && months > 0; ++p) {
        const int t = std::min<int>(months, l.mes[std::size_t(p)]);
        taken[std::size_t(p)] = t;
        repay += t * l.sum[std::size_t(p)];
        months -= t;
    }
    if (repay > l.sumDolg || l.sumDolg - repay < 1.0) // within a kopeck: the whole debt
        repay = l.sumDolg;
    if (deducted >= 0 && deducted < RoundByPayKind(repay, l.kod, doc)) {
        l.sumDolg -= std::max(0.0, deducted);
        return deducted;
    }
    l.sumDolg -= repay;
    for (int p = 0; p < 3; ++p) {
        l.mes[std::size_t(p)] = u8(l.mes[std::size_t(p)] - taken[std::size_t(p)]);
        if (l.mes[std::size_t(p)] == 0 || l.sum[std::size_t(p)] == 0) {
            l.mes[std::size_t(p)] = 0;
            l.sum[std::size_t(p)] = 0;
        }
    }
    if (l.sumDolg <= 0)
        l = SsudBlock::Loan{};
    return repay;
}

int ArchiveYear(int code, int rowMonth, int oldMonthKey)
{
    const int oldYear = MonthKey::of(oldMonthKey).year(), oldMonth = MonthKey::of(oldMonthKey).month();
    if (rowMonth == 0 || rowMonth == oldMonth)
        return oldYear;
    const int ahead = MonthsAhead(oldMonth, rowMonth); // 1-11 months after the old month, wrapping
    const bool inNextFive = ahead >= 1 && ahead <= 5;
    const bool special = IsNextMonthsPayCode(code);
    if (rowMonth > oldMonth && !inNextFive && !special)
        return oldYear - 1;
    if (rowMonth < oldMonth && (inNextFive || special))
        return oldYear + 1;
    return oldYear;
}

int SickLeaveArchiveCode(int vid, int startVsOldMonth)
{
    auto shifted = [&](int code) { return code + startVsOldMonth; };
    switch (vid) {
    case 0:
    case 3:
    case 4: return shifted(156);
    case 1: return shifted(196);
    case 8:
    case 9: return shifted(656);
    case 10: return shifted(696);
    case 2: return startVsOldMonth > 0 ? 159 : 158;
    case 5: return kCodeChildCareFirst;
    case 6: return 154;
    case 7: return kCodeChildCareSecond;
    default: return 156;
    }
}

void AppendArchiveEntry(EmployeeRecord& rec, const WariaEntry& e)
{
    int n = std::min<int>(rec.warKv, EmployeeRecord::ArchiveCapacity);
    if (n > EmployeeRecord::ArchiveCapacity - 1) {
        std::move(rec.waria.begin() + 1, rec.waria.begin() + n, rec.waria.begin());
        --n;
    }
    rec.waria[std::size_t(n)] = e;
    rec.warKv = u16(n + 1);
}

void ShiftSchedules(PayrollDoc& doc, int months)
{
    if (months <= 0)
        return;
    for (int number = 1; number <= CInfoBase::ScheduleCount; ++number) {
        WorkSchedule& s = doc.infoBase.scheduleAt(number);
        const int n = int(s.months.size());
        for (int i = 0; i < n; ++i)
            s.months[std::size_t(i)] = i + months < n ? s.months[std::size_t(i + months)] : ScheduleMonth{};
    }
}

void ShiftMonthlyTables(PayrollDoc& doc, int newMonthKey)
{
    InfoBaseConfig& c = doc.infoBase.config;
    const int m = MonthKey::of(newMonthKey).month();
    if (m == 1) {
        c.mrotPrev = c.mrot;
        c.mrot[0] = c.mrotPrev[11];
        for (int i = 1; i < 12; ++i) c.mrot[std::size_t(i)] = 0;
    }
    // The months ahead keep what they hold: a minimum wage known from its
    // date (4,611 roubles from June 2011) stays until the base reaches it.
    for (int i = 1; i < m && i < 12; ++i)
        if (c.mrot[std::size_t(i)] == 0)
            c.mrot[std::size_t(i)] = c.mrot[std::size_t(i - 1)];
}

} // namespace monthchange

RunOutcome FailedCalculations(const PayrollDoc& doc)
{
    const CInfoBase& base = doc.infoBase;
    std::vector<int> computed;
    SelectEmployeesForCalculation(CalcThreadParams{}, doc, computed);
    RunOutcome failed;
    for (const int index : computed) {
        const int slot = base.list[std::size_t(index)].slot;
        const int err = base.attributesOf(slot).err;
        if (err != 0 && !errorPassesWithMonth(err))
            failed.note(RunNote::Failed, base, slot, CalcErrorText(err));
    }
    return failed;
}

QString MonthChangeRefusalText(const RunOutcome& failed)
{
    return QStringLiteral("Переход на следующий месяц не выполнен: расчет работников ниже завершился ошибкой.\n"
                          "Исправьте их данные и рассчитайте месяц снова (или укажите признак увольнения), "
                          "затем повторите переход.\n\n") +
           failed.lines().join(QLatin1Char('\n'));
}

QString MonthChangeRowsRefusalText(const RunOutcome& unplaced)
{
    return QStringLiteral("Переход на следующий месяц не выполнен: строки начислений и удержаний, переносимые в "
                          "новый месяц, не помещаются во вводимые строки работников ниже. Отчетный месяц не "
                          "изменен.\nСократите строки работника и повторите переход.\n\n") +
           unplaced.lines().join(QLatin1Char('\n'));
}

int MoveEmployeesToNextMonth(int newMonthKey, const std::function<void()>& stepIt, PayrollDoc& doc, RunOutcome* outcome)
{
    if (const RunOutcome failed = FailedCalculations(doc); !failed.notes.empty())
        throw TextError(MonthChangeRefusalText(failed));
    doc.monthChangeNotes.clear();
    // On failure the stored base and the tables the move alters in memory
    // go back as they were, and the move's notes go with them.
    // A change whose end was not known, or any write memory did not learn
    // of, may have moved the base already: it is never moved again from
    // what memory holds.
    if (const QString moved = StoredBaseMismatch(doc.infoBase); !moved.isEmpty())
        throw TextError(moved);
    using T = BaseTable;
    BaseChange change(doc.infoBase,
                      T::Config | T::Schedules | T::Attributes | T::Tabel | T::Advances | T::Lines |
                          T::CurrentEmployee,
                      BaseChange::InDoubt::NewMonth);
    MonthMove move(doc, newMonthKey);
    int result = 0;
    try {
        result = move.run(stepIt);
        change.commit();
    } catch (...) {
        doc.monthChangeNotes.clear();
        throw;
    }
    move.noteErrorSituations();
    if (outcome)
        *outcome = std::move(move.outcome);
    return result;
}

} // namespace kalvor
