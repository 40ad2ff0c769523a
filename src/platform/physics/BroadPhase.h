#pragma once

#include "platform/physics/Geometry.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::physics {

// A uniform grid over the ground plane (x and z) that finds the pairs of boxes that may overlap
// without testing every pair. A box that moves within its cells costs no grid work; boxes that
// span many cells (a ground plate) are kept aside and tested against everything.
class BroadPhase {
public:
    static constexpr float kCellSize = 4.0f;
    static constexpr int kMaxCellsPerBox = 64;

    // Inserts or moves an item; a box that is not finite takes no part.
    void Set(int id, const Aabb& box);
    void Remove(int id);
    void Clear();

    // Every pair (a < b) whose boxes overlap, once each, in no particular order.
    void Pairs(std::vector<std::pair<int, int>>& out) const;
    // Every pair of the item whose boxes overlap, once each, as Pairs gives them.
    void PairsOf(int id, std::vector<std::pair<int, int>>& out) const;

private:
    struct Range {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1; // the default holds no cell
        bool operator==(const Range&) const = default;
        [[nodiscard]] bool Contains(int x, int z) const;
    };
    struct Item {
        Aabb box;
        Range cells;
        bool present = false;
        bool large = false;
    };
    // The cells that hold items, packed so that the pair walk reads them in a row.
    struct Cell {
        std::int64_t key = 0;
        std::vector<int> ids;
    };
    // What the pair walk compares, copied out of one cell.
    struct Local {
        Aabb box;
        int x0, z0, id;
    };

    [[nodiscard]] static Range CellsOf(const Aabb& box);
    [[nodiscard]] static std::int64_t Key(int x, int z);
    [[nodiscard]] const Cell* CellAt(int x, int z) const;
    void Link(int id);
    void Unlink(int id);
    // The cells of `range` outside `skip` gain or lose the item.
    void AddToCells(int id, const Range& range, const Range& skip);
    void DropFromCells(int id, const Range& range, const Range& skip);
    static void Drop(std::vector<int>& list, int id);

    std::vector<Item> items_;
    std::vector<Cell> cells_;
    std::unordered_map<std::int64_t, std::size_t> cellIndex_;
    std::vector<int> large_;
    mutable std::vector<Local> local_;
};

} // namespace engine::physics
