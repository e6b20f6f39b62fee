#include "infobase/BaseChange.h"

#include "infobase/BaseWrites.h"
#include "infobase/InfoBaseDb.h"

#include <any>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

namespace kalvor::infobase {

// The copies of the named tables; a table not named stays empty.
struct BaseChange::Kept {
    std::optional<std::vector<EmployeeListEntry>> list, otherList;
    std::optional<InfoBaseConfig> config;
    std::optional<std::array<WorkSchedule, CInfoBase::ScheduleCount>> schedules;
    std::optional<std::vector<QString>> shortNames;
    std::optional<std::vector<EmployeeAttributes>> attributes;
    std::optional<std::vector<u8>> shopBytes;
    std::optional<std::vector<TabelRecord>> tabel;
    std::optional<std::vector<double>> av, zar1;
    std::optional<LineArray<AltTabelEntry>> altTabel;
    std::optional<LineArray<BonusLine>> prem;
    std::optional<LineArray<SickLeaveSheet>> bln;
    std::optional<LineArray<VacationNote>> otp;
    std::optional<EmployeeRecord> current;
    std::optional<int> currentSlot;
    std::optional<WarDatBlock> warDat;

    // Calls visit(table, copy, live) for every table of the base a copy is
    // kept of: the one list of what a change can put back.
    template <class Visit>
    void forEach(CInfoBase& b, Visit visit)
    {
        visit(BaseTable::Lists, list, b.list);
        visit(BaseTable::Lists, otherList, b.otherList);
        visit(BaseTable::Config, config, b.config);
        visit(BaseTable::Schedules, schedules, b.schedules_);
        visit(BaseTable::ShortNames, shortNames, b.shortNames_);
        visit(BaseTable::Attributes, attributes, b.attributes_);
        visit(BaseTable::ShopBytes, shopBytes, b.shopBytes_);
        visit(BaseTable::Tabel, tabel, b.tabel_);
        visit(BaseTable::Advances, av, b.av_);
        visit(BaseTable::Advances, zar1, b.zar1_);
        visit(BaseTable::Lines, altTabel, b.altTabel);
        visit(BaseTable::Lines, prem, b.prem);
        visit(BaseTable::Lines, bln, b.bln);
        visit(BaseTable::Lines, otp, b.otp);
        visit(BaseTable::CurrentEmployee, current, b.current);
        visit(BaseTable::CurrentEmployee, currentSlot, b.currentSlot);
        visit(BaseTable::CurrentEmployee, warDat, b.warDat);
    }
};

BaseChange::BaseChange(CInfoBase& base, BaseTable tables, InDoubt inDoubt)
    : base_(base), tables_(tables), inDoubt_(inDoubt), kept_(std::make_unique<Kept>()), transaction_(Db(base))
{
    kept_->forEach(base_, [tables](BaseTable table, auto& copy, const auto& live) {
        if (Names(tables, table))
            copy = live;
    });
}

BaseChange::~BaseChange() { putBack(); }

void BaseChange::putBack()
{
    if (!kept_)
        return;
    // The transaction rolls back as it goes; the memory goes back with it.
    kept_->forEach(base_, [](BaseTable, auto& copy, auto& live) {
        if (copy)
            live = std::move(*copy);
    });
    kept_.reset();
}

void BaseChange::commit()
{
    if (!kept_)
        return;
    // Cut in doubt, memory goes back at once, and the change is kept to bring
    // memory to it should the server have made it.
    InDoubtPutBack inDoubt{[this] { putBack(); }, [this] { return madeChange(); }};
    if (inDoubt_ == InDoubt::NewMonth) {
        inDoubt.follow = [this] {
            return [bring = madeTables(), &base = base_] {
                bring();
                if (base.monthFollowed)
                    base.monthFollowed();
            };
        };
        inDoubt.refusesTheWriteMeetingIt = true;
    }
    CommitPuttingBackInDoubt(base_, inDoubt, [this] { transaction_.commit(); });
    kept_.reset();
}

namespace {

// Whether two tables hold the same (a line array: its lines and its index
// words).
template <class T>
bool sameTable(const T& a, const T& b)
{
    return a == b;
}
template <class T>
bool sameTable(const LineArray<T>& a, const LineArray<T>& b)
{
    return a.lines == b.lines && a.index == b.index;
}

// What a change made of one table, from the table before it and as it made
// it: the way to bring memory to it later, or nothing when the change left
// the table as it was. Only what the change altered is brought, and only
// where memory still holds it as it was before the change: what was typed
// into memory since (a screen's save made meanwhile) stays.
template <class T>
std::function<void(T&)> wholeChange(const T& before, const T& made)
{
    if (sameTable(before, made))
        return nullptr;
    return [before, made](T& live) {
        if (sameTable(live, before))
            live = made;
    };
}
// A list of slots' values whose length the change kept: element by element.
template <class Elements>
std::function<void(Elements&)> elementsChange(const Elements& before, const Elements& made)
{
    if (before.size() != made.size())
        return wholeChange(before, made);
    using Element = typename Elements::value_type;
    std::vector<std::tuple<std::size_t, Element, Element>> changed;
    for (std::size_t i = 0; i < made.size(); ++i)
        if (!(before[i] == made[i]))
            changed.emplace_back(i, before[i], made[i]);
    if (changed.empty())
        return nullptr;
    return [changed = std::move(changed)](Elements& live) {
        for (const auto& [i, was, now] : changed)
            if (i < live.size() && live[i] == was)
                live[i] = now;
    };
}
template <class T>
std::function<void(T&)> tableChange(const T& before, const T& made)
{
    return wholeChange(before, made);
}
template <class E>
std::function<void(std::vector<E>&)> tableChange(const std::vector<E>& before, const std::vector<E>& made)
{
    return elementsChange(before, made);
}
template <class E, std::size_t N>
std::function<void(std::array<E, N>&)> tableChange(const std::array<E, N>& before, const std::array<E, N>& made)
{
    return elementsChange(before, made);
}

} // namespace

std::function<void()> BaseChange::madeChange()
{
    // What the change altered of each table it named, against the copy kept
    // before it; the current record is left to the screen that shows it.
    // One entry a table in the order Kept::forEach visits them: the
    // table's change (a std::function of its type), or nothing.
    auto changes = std::make_shared<std::vector<std::any>>();
    kept_->forEach(base_, [&](BaseTable table, const auto& copy, const auto& live) {
        std::any& change = changes->emplace_back();
        if (copy && table != BaseTable::CurrentEmployee)
            if (auto made = tableChange(*copy, live))
                change = std::move(made);
    });
    return [changes, &base = base_] {
        Kept none;
        std::size_t next = 0;
        none.forEach(base, [&](BaseTable, const auto&, auto& live) {
            using Change = std::function<void(std::decay_t<decltype(live)>&)>;
            if (const std::any& change = (*changes)[next++]; change.has_value())
                std::any_cast<const Change&>(change)(live);
        });
    };
}

std::function<void()> BaseChange::madeTables()
{
    // The tables as the change made them; the current record is left to the
    // screen that shows it.
    auto made = std::make_shared<Kept>();
    made->forEach(base_, [this](BaseTable table, auto& copy, const auto& live) {
        if (Names(tables_, table) && table != BaseTable::CurrentEmployee)
            copy = live;
    });
    return [made, &base = base_] {
        made->forEach(base, [](BaseTable, auto& copy, auto& live) {
            if (copy)
                live = std::move(*copy);
        });
    };
}

} // namespace kalvor::infobase
