#include "platform/physics/BroadPhase.h"

#include <algorithm>

namespace engine::physics {

namespace {
// Cell coordinates stay well inside int range; farther boxes share the edge cells.
constexpr float kMaxCell = 1.0e8f;

// The floor of the clamped quotient: the bounds are whole numbers, and between them truncation is
// exact, so it only needs a step down for negative fractions.
int CellCoord(float v) {
    const float q = std::clamp(v / BroadPhase::kCellSize, -kMaxCell, kMaxCell);
    const int whole = static_cast<int>(q);
    return q < static_cast<float>(whole) ? whole - 1 : whole;
}
} // namespace

BroadPhase::Range BroadPhase::CellsOf(const Aabb& box) {
    return {CellCoord(box.min.x), CellCoord(box.min.z), CellCoord(box.max.x), CellCoord(box.max.z)};
}

std::int64_t BroadPhase::Key(int x, int z) {
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
}

void BroadPhase::Set(int id, const Aabb& box) {
    if (id >= static_cast<int>(items_.size()))
        items_.resize(static_cast<std::size_t>(id) + 1);
    Item& item = items_[static_cast<std::size_t>(id)];
    if (!box.IsFinite()) {
        Remove(id);
        return;
    }
    Range cells = CellsOf(box);
    item.box = box;
    if (item.present && cells == item.cells)
        return;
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
    cellIndex_.clear();
    large_.clear();
}

bool BroadPhase::Range::Contains(int x, int z) const {
    return x0 <= x && x <= x1 && z0 <= z && z <= z1;
}

void BroadPhase::AddToCells(int id, const Range& range, const Range& skip) {
    for (int x = range.x0; x <= range.x1; ++x)
        for (int z = range.z0; z <= range.z1; ++z) {
            if (skip.Contains(x, z))
                continue;
            auto [it, added] = cellIndex_.try_emplace(Key(x, z), cells_.size());
            if (added)
                cells_.push_back(Cell{Key(x, z), {}});
            cells_[it->second].ids.push_back(id);
        }
}

void BroadPhase::DropFromCells(int id, const Range& range, const Range& skip) {
    for (int x = range.x0; x <= range.x1; ++x)
        for (int z = range.z0; z <= range.z1; ++z) {
            if (skip.Contains(x, z))
                continue;
            auto it = cellIndex_.find(Key(x, z));
            if (it == cellIndex_.end())
                continue;
            const std::size_t at = it->second;
            Drop(cells_[at].ids, id);
            if (!cells_[at].ids.empty())
                continue;
            // The last cell takes the empty one's place.
            cellIndex_.erase(it);
            if (at + 1 != cells_.size()) {
                cells_[at] = std::move(cells_.back());
                cellIndex_[cells_[at].key] = at;
            }
            cells_.pop_back();
        }
}

void BroadPhase::Drop(std::vector<int>& list, int id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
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
    if (item.large)
        Drop(large_, id);
    else
        DropFromCells(id, item.cells, Range{});
}

const BroadPhase::Cell* BroadPhase::CellAt(int x, int z) const {
    auto it = cellIndex_.find(Key(x, z));
    return it == cellIndex_.end() ? nullptr : &cells_[it->second];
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
            for (int other : cell->ids) {
                const Range& b = items_[static_cast<std::size_t>(other)].cells;
                // A pair that shares several cells is reported by the first of them only.
                if (std::max(a.cells.x0, b.x0) == x && std::max(a.cells.z0, b.z0) == z)
                    emit(other);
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
        local_.clear();
        for (int id : cell.ids) {
            const Item& item = items_[static_cast<std::size_t>(id)];
            local_.push_back(Local{item.box, item.cells.x0, item.cells.z0, id});
        }
        for (std::size_t i = 0; i < local_.size(); ++i) {
            const Local& a = local_[i];
            for (std::size_t j = i + 1; j < local_.size(); ++j) {
                const Local& b = local_[j];
                // A pair that shares several cells is reported by the first of them only.
                if (!a.box.Overlaps(b.box) ||
                    Key(std::max(a.x0, b.x0), std::max(a.z0, b.z0)) != cell.key)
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
