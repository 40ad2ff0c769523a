#include "platform/physics/BroadPhase.h"

#include <algorithm>

namespace engine::physics {

namespace {
// Cell coordinates stay well inside int range; farther boxes share the edge cells.
constexpr float kMaxCell = 1.0e8f;

float CellQuotient(float v) {
    return std::clamp(v / BroadPhase::kCellSize, -kMaxCell, kMaxCell);
}

// The bounds are whole numbers, and between them truncation is exact, so it only needs a step down
// for negative fractions.
int Floor(float q) {
    const int whole = static_cast<int>(q);
    return q < static_cast<float>(whole) ? whole - 1 : whole;
}

int NearCell(float v) {
    return Floor(CellQuotient(v));
}

// A far side on a cell's edge only touches the next cell, which overlaps nothing there. Near zero
// and at the bounds a quotient may be rounded or clamped: there the next cell is kept.
int FarCell(float v, int nearCell) {
    const float q = CellQuotient(v);
    const int cell = Floor(q);
    const bool onEdge = q == static_cast<float>(cell) && cell != 0 && q < kMaxCell;
    return onEdge && cell > nearCell ? cell - 1 : cell;
}
} // namespace

BroadPhase::Range BroadPhase::CellsOf(const Aabb& box) {
    const int x0 = NearCell(box.min.x), z0 = NearCell(box.min.z);
    return {x0, z0, FarCell(box.max.x, x0), FarCell(box.max.z, z0)};
}

// x fills the high 32 bits and z the low ones. The unsigned cast stops a negative z from spreading
// its sign bits over x.
std::int64_t BroadPhase::Key(int x, int z) {
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
}

void BroadPhase::Set(int id, const Aabb& box) {
    if (id >= static_cast<int>(items_.size()))
        items_.resize(static_cast<std::size_t>(id) + 1);
    Item& item = items_[static_cast<std::size_t>(id)];
    // A box that is not finite has no usable cells, so its id leaves the grid until a finite box
    // is set.
    if (!box.IsFinite()) {
        Remove(id);
        return;
    }
    Range cells = CellsOf(box);
    // Stored before the early return, because Pairs tests this box even when the cells have not
    // changed.
    item.box = box;
    if (item.present && cells == item.cells)
        return;
    // Cells 2 to 4 by 0 to 1 give 3 * 2 = 6. A side can reach about 2e8 cells, so the product
    // needs 64 bits.
    long long span = (static_cast<long long>(cells.x1) - cells.x0 + 1) *
                     (static_cast<long long>(cells.z1) - cells.z0 + 1);
    const bool large = span > kMaxCellsPerBox;
    if (item.present && !item.large && !large) {
        // Only the cells it leaves and those it enters change.
        DropFromCells(id, item.cells, cells);
        AddToCells(id, cells, item.cells);
        item.cells = cells;
        return;
    }
    // Unlink finds the old entries through item.cells and item.large, so it must run before both
    // are overwritten.
    Unlink(id);
    item.cells = cells;
    item.large = large;
    item.present = true;
    Link(id);
}

void BroadPhase::Remove(int id) {
    if (id < static_cast<int>(items_.size()))
        Unlink(id);
}

void BroadPhase::Clear() {
    items_.clear();
    cells_.clear();
    std::fill(slots_.begin(), slots_.end(), kNoCell);
    poolEnd_ = 0;
    freeRuns_.fill(-1);
    large_.clear();
}

bool BroadPhase::Range::Contains(int x, int z) const {
    return x0 <= x && x <= x1 && z0 <= z && z <= z1;
}

std::size_t BroadPhase::Home(std::int64_t key) const {
    // Fibonacci hashing: neighbouring cells land far apart.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >>
                                    (64 - slotBits_));
}

std::size_t BroadPhase::SlotOf(std::int64_t key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = Home(key);
    while (slots_[at] != kNoCell && cells_[static_cast<std::size_t>(slots_[at])].key != key)
        at = (at + 1) & mask;
    return at;
}

void BroadPhase::ReserveCells(std::size_t count) {
    if (count * 2 <= slots_.size())
        return;
    slotBits_ = std::max(slotBits_, std::size_t{8});
    while ((std::size_t{1} << slotBits_) < count * 2)
        ++slotBits_;
    slots_.assign(std::size_t{1} << slotBits_, kNoCell);
    for (std::size_t i = 0; i < cells_.size(); ++i)
        slots_[SlotOf(cells_[i].key)] = static_cast<int>(i);
}

void BroadPhase::EraseSlot(std::size_t hole) {
    // Later slots of the probe run move back, so that no lookup stops at the hole.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t next = (hole + 1) & mask; slots_[next] != kNoCell; next = (next + 1) & mask) {
        const std::size_t home = Home(cells_[static_cast<std::size_t>(slots_[next])].key);
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = kNoCell;
}

int BroadPhase::TakeRun(int runLog) {
    int& free = freeRuns_[static_cast<std::size_t>(runLog)];
    if (free >= 0) {
        const int at = free;
        free = pool_[static_cast<std::size_t>(at)];
        return at;
    }
    // The pool at least doubles when it grows, so that taking a run costs no zero fill.
    const int at = poolEnd_;
    poolEnd_ += 1 << runLog;
    if (static_cast<std::size_t>(poolEnd_) > pool_.size())
        pool_.resize(std::max(static_cast<std::size_t>(poolEnd_), pool_.size() * 2));
    return at;
}

void BroadPhase::GiveRun(int at, int runLog) {
    int& free = freeRuns_[static_cast<std::size_t>(runLog)];
    pool_[static_cast<std::size_t>(at)] = free;
    free = at;
}

void BroadPhase::Widen(Cell& cell) {
    const int at = TakeRun(cell.runLog + 1);
    std::copy_n(pool_.begin() + cell.at, cell.count, pool_.begin() + at);
    GiveRun(cell.at, cell.runLog);
    cell.at = at;
    ++cell.runLog;
}

void BroadPhase::AddToCells(int id, const Range& range, const Range& skip) {
    // Most cells hold a few items: their first run holds four.
    constexpr int kFirstRunLog = 2;
    ReserveCells(cells_.size() + static_cast<std::size_t>(range.x1 - range.x0 + 1) *
                                     static_cast<std::size_t>(range.z1 - range.z0 + 1));
    for (int x = range.x0; x <= range.x1; ++x)
        for (int z = range.z0; z <= range.z1; ++z) {
            if (skip.Contains(x, z))
                continue;
            const std::int64_t key = Key(x, z);
            int& slot = slots_[SlotOf(key)];
            if (slot == kNoCell) {
                slot = static_cast<int>(cells_.size());
                cells_.push_back(Cell{key, TakeRun(kFirstRunLog), 0, kFirstRunLog});
            }
            Push(cells_[static_cast<std::size_t>(slot)], id);
        }
}

void BroadPhase::DropFromCells(int id, const Range& range, const Range& skip) {
    for (int x = range.x0; x <= range.x1; ++x)
        for (int z = range.z0; z <= range.z1; ++z) {
            if (skip.Contains(x, z))
                continue;
            const std::size_t slot = SlotOf(Key(x, z));
            if (slots_[slot] == kNoCell)
                continue;
            const auto at = static_cast<std::size_t>(slots_[slot]);
            Cell& cell = cells_[at];
            if (Drop(IdsOf(cell), cell.count, id))
                --cell.count;
            if (cell.count > 0)
                continue;
            // The last cell takes the empty one's place.
            GiveRun(cell.at, cell.runLog);
            EraseSlot(slot);
            if (at + 1 != cells_.size()) {
                cells_[at] = cells_.back();
                slots_[SlotOf(cells_[at].key)] = static_cast<int>(at);
            }
            cells_.pop_back();
        }
}

bool BroadPhase::Drop(int* ids, int count, int id) {
    int* end = ids + count;
    int* it = std::find(ids, end, id);
    if (it == end)
        return false;
    *it = end[-1];
    return true;
}

void BroadPhase::Link(int id) {
    const Item& item = items_[static_cast<std::size_t>(id)];
    if (item.large)
        large_.push_back(id);
    else
        AddToCells(id, item.cells, Range{});
}

void BroadPhase::Unlink(int id) {
    Item& item = items_[static_cast<std::size_t>(id)];
    if (!item.present)
        return;
    item.present = false;
    if (item.large) {
        if (Drop(large_.data(), static_cast<int>(large_.size()), id))
            large_.pop_back();
    } else
        DropFromCells(id, item.cells, Range{});
}

const BroadPhase::Cell* BroadPhase::CellAt(int x, int z) const {
    if (cells_.empty())
        return nullptr;
    const int cell = slots_[SlotOf(Key(x, z))];
    return cell == kNoCell ? nullptr : &cells_[static_cast<std::size_t>(cell)];
}

void BroadPhase::PairsOf(int id, std::vector<std::pair<int, int>>& out) const {
    if (id >= static_cast<int>(items_.size()) || !items_[static_cast<std::size_t>(id)].present)
        return;
    const Item& a = items_[static_cast<std::size_t>(id)];
    auto emit = [&](int other) {
        const Item& b = items_[static_cast<std::size_t>(other)];
        if (b.present && other != id && a.box.Overlaps(b.box))
            out.emplace_back(std::min(id, other), std::max(id, other));
    };
    if (a.large) {
        for (int other = 0; other < static_cast<int>(items_.size()); ++other)
            emit(other);
        return;
    }
    for (int big : large_)
        emit(big);
    for (int x = a.cells.x0; x <= a.cells.x1; ++x)
        for (int z = a.cells.z0; z <= a.cells.z1; ++z) {
            const Cell* cell = CellAt(x, z);
            if (!cell)
                continue;
            for (const int* other = IdsOf(*cell); other != IdsOf(*cell) + cell->count; ++other) {
                const Range& b = items_[static_cast<std::size_t>(*other)].cells;
                // A pair that shares several cells is reported by the first of them only.
                if (std::max(a.cells.x0, b.x0) == x && std::max(a.cells.z0, b.z0) == z)
                    emit(*other);
            }
        }
}

void BroadPhase::Pairs(std::vector<std::pair<int, int>>& out) const {
    auto emit = [&](int a, int b) {
        if (items_[static_cast<std::size_t>(a)].box.Overlaps(
                items_[static_cast<std::size_t>(b)].box))
            out.emplace_back(std::min(a, b), std::max(a, b));
    };
    for (const Cell& cell : cells_) {
        if (cell.count < 2)
            continue;
        // Held in locals: the pairs written out could alias members as far as the compiler knows.
        const auto n = static_cast<std::size_t>(cell.count);
        local_.resize(n);
        Local* local = local_.data();
        const int* ids = IdsOf(cell);
        for (std::size_t i = 0; i < n; ++i) {
            const Item& item = items_[static_cast<std::size_t>(ids[i])];
            local[i] = Local{item.box, item.cells.x0, item.cells.z0, ids[i]};
        }
        const std::int64_t key = cell.key;
        for (std::size_t i = 0; i < n; ++i) {
            const Local& a = local[i];
            for (std::size_t j = i + 1; j < n; ++j) {
                const Local& b = local[j];
                // A pair that shares several cells is reported by the first of them only.
                if (!a.box.Overlaps(b.box) ||
                    Key(std::max(a.x0, b.x0), std::max(a.z0, b.z0)) != key)
                    continue;
                out.emplace_back(std::min(a.id, b.id), std::max(a.id, b.id));
            }
        }
    }
    for (int big : large_) {
        for (int other = 0; other < static_cast<int>(items_.size()); ++other) {
            const Item& b = items_[static_cast<std::size_t>(other)];
            // Two large boxes: the one with the lower id reports the pair.
            if (b.present && other != big && !(b.large && other < big))
                emit(big, other);
        }
    }
}

} // namespace engine::physics
