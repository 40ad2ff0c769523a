#pragma once

#include "platform/physics/Geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::physics {

// A uniform grid over the ground plane (x and z) that finds the pairs of boxes that may overlap
// without testing every pair. A box that moves within its cells costs no grid work; boxes that
// span many cells (a ground plate) are kept aside and tested against everything.
class BroadPhase {
public:
    BroadPhase() { freeRuns_.fill(-1); }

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
    // The cells that hold items, packed so that the pair walk reads them in a row. A cell's ids
    // sit in a run of the shared pool; a full run moves to a free one twice its size.
    struct Cell {
        std::int64_t key = 0;
        int at = 0; // the run's first id in the pool
        int count = 0;
        int runLog = 0; // the run holds 2^runLog ids
    };
    // What the pair walk compares, copied out of one cell.
    struct Local {
        Aabb box;
        int x0, z0, id;
    };

    [[nodiscard]] static Range CellsOf(const Aabb& box);
    [[nodiscard]] static std::int64_t Key(int x, int z);
    [[nodiscard]] const Cell* CellAt(int x, int z) const;
    // The key's slot, or the free slot where it would go.
    [[nodiscard]] std::size_t SlotOf(std::int64_t key) const;
    [[nodiscard]] std::size_t Home(std::int64_t key) const;
    // The index makes room for `count` cells.
    void ReserveCells(std::size_t count);
    void EraseSlot(std::size_t slot);
    [[nodiscard]] int* IdsOf(const Cell& cell) { return pool_.data() + cell.at; }
    [[nodiscard]] const int* IdsOf(const Cell& cell) const { return pool_.data() + cell.at; }
    void Push(Cell& cell, int id) {
        if (cell.count == 1 << cell.runLog)
            Widen(cell);
        IdsOf(cell)[cell.count++] = id;
    }
    void Widen(Cell& cell);
    [[nodiscard]] int TakeRun(int runLog);
    void GiveRun(int at, int runLog);
    void Link(int id);
    void Unlink(int id);
    // The cells of `range` outside `skip` gain or lose the item.
    void AddToCells(int id, const Range& range, const Range& skip);
    void DropFromCells(int id, const Range& range, const Range& skip);
    // The last id takes the place of the one dropped; false when it is not there.
    static bool Drop(int* ids, int count, int id);

    std::vector<Item> items_;
    std::vector<Cell> cells_;
    // The cell index: cells by key, open addressing with linear probing. A power of two in size,
    // at most half of it taken.
    static constexpr int kNoCell = -1;
    std::vector<int> slots_;
    std::size_t slotBits_ = 0; // not an int: the id writes cannot change it
    std::vector<int> pool_;
    int poolEnd_ = 0;              // the runs taken so far end here
    std::array<int, 32> freeRuns_; // by size, the first free run, chained through its first id
    std::vector<int> large_;
    mutable std::vector<Local> local_;
};

} // namespace engine::physics
