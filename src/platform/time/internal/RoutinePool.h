#pragma once

// Shared by the engine layer's sources only: game code includes the public headers.

#include "platform/time/Routine.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TimerOwner;
class DeadlineQueue;

namespace detail {

struct RoutineEntry {
    std::uint64_t id = 0; // 0 while the slot is free
    Routine::Handle handle;
    TimerOwner* owner = nullptr;
    std::string name; // the operation name when started by name
    bool running = false;
    bool finished = false;
    bool killed = false;
    std::vector<std::uint64_t> waiters;  // routines awaiting this one's end
    DeadlineQueue* queuedIn = nullptr;   // while its wait for a time is queued
    RoutineEntry* prevOfOwner = nullptr; // the first one's names the last
    RoutineEntry* nextOfOwner = nullptr;
};

// The routines' entries, in blocks that never move. An id holds its slot in the low bits and a
// creation count above them, so ids order routines by creation and a slot's next routine never
// answers to an old id. Starting or ending a routine allocates nothing once the blocks exist.
class RoutinePool {
public:
    // A free slot with a new id; the other fields are as a fresh entry has them.
    [[nodiscard]] RoutineEntry& Add();
    // The entry under an id while its routine runs; nullptr once it finished.
    [[nodiscard]] RoutineEntry* Running(std::uint64_t id);
    // Counts the routine as ended; its slot stays taken until Release.
    void MarkFinished(RoutineEntry& e);
    // Gives a finished entry's slot back.
    void Release(RoutineEntry& e);
    [[nodiscard]] int RunningCount() const { return running_; }
    // Every slot that holds a routine, finished or not.
    template <class F> void ForEachTaken(F&& f) {
        for (std::size_t slot = 0; slot < size_; ++slot)
            if (RoutineEntry& e = At(slot); e.id != 0)
                f(e);
    }
    void Clear();

private:
    static constexpr int kSlotBits = 24;
    static constexpr std::uint64_t kSlotMask = (std::uint64_t{1} << kSlotBits) - 1;
    // Each block is twice the one before, so that a game with a few routines zeroes a few
    // kilobytes on its first start instead of a hundred.
    static constexpr int kFirstBlockBits = 5;
    static constexpr std::size_t kFirstBlockSize = std::size_t{1} << kFirstBlockBits;

    // Slots in the first `blocks` blocks.
    [[nodiscard]] static std::size_t Capacity(std::size_t blocks) {
        return (kFirstBlockSize << blocks) - kFirstBlockSize;
    }
    [[nodiscard]] RoutineEntry& At(std::size_t slot) {
        const std::size_t index = slot + kFirstBlockSize;
        const int block = std::bit_width(index) - 1 - kFirstBlockBits;
        return blocks_[block][index - (kFirstBlockSize << block)];
    }

    std::vector<std::unique_ptr<RoutineEntry[]>> blocks_;
    std::vector<std::uint32_t> free_;
    std::size_t size_ = 0; // slots ever handed out
    std::uint64_t nextCount_ = 1;
    int running_ = 0;
};

} // namespace detail

} // namespace engine
