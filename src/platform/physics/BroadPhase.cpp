#include "platform/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {
// Cell coordinates stay well inside int range; farther boxes share the edge cells.
constexpr float kMaxCell = 1.0e8f;

int CellCoord(float v) {
    return static_cast<int>(std::clamp(std::floor(v / BroadPhase::kCellSize), -kMaxCell, kMaxCell));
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
    Unlink(id);
    item.cells = cells;
    long long span = (static_cast<long long>(cells.x1) - cells.x0 + 1) *
                     (static_cast<long long>(cells.z1) - cells.z0 + 1);
    item.large = span > kMaxCellsPerBox;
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
    large_.clear();
}

void BroadPhase::Link(int id) {
    const Item& item = items_[static_cast<std::size_t>(id)];
    if (item.large) {
        large_.push_back(id);
        return;
    }
    for (int x = item.cells.x0; x <= item.cells.x1; ++x)
        for (int z = item.cells.z0; z <= item.cells.z1; ++z)
            cells_[Key(x, z)].push_back(id);
}

void BroadPhase::Unlink(int id) {
    Item& item = items_[static_cast<std::size_t>(id)];
    if (!item.present)
        return;
    item.present = false;
    auto drop = [id](std::vector<int>& list) {
        auto it = std::find(list.begin(), list.end(), id);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    };
    if (item.large) {
        drop(large_);
        return;
    }
    for (int x = item.cells.x0; x <= item.cells.x1; ++x)
        for (int z = item.cells.z0; z <= item.cells.z1; ++z) {
            auto it = cells_.find(Key(x, z));
            if (it == cells_.end())
                continue;
            drop(it->second);
            if (it->second.empty())
                cells_.erase(it);
        }
}

void BroadPhase::Pairs(std::vector<std::pair<int, int>>& out) const {
    auto emit = [&](int a, int b) {
        if (items_[static_cast<std::size_t>(a)].box.Overlaps(
                items_[static_cast<std::size_t>(b)].box))
            out.emplace_back(std::min(a, b), std::max(a, b));
    };
    for (const auto& [key, list] : cells_) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Item& a = items_[static_cast<std::size_t>(list[i])];
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                const Item& b = items_[static_cast<std::size_t>(list[j])];
                // A pair that shares several cells is reported by the first of them only.
                int x = std::max(a.cells.x0, b.cells.x0), z = std::max(a.cells.z0, b.cells.z0);
                if (Key(x, z) == key)
                    emit(list[i], list[j]);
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
