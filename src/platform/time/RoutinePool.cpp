/*
 * Stores routine entries in blocks that stay in place until Clear, so pointers to entries survive
 * growth, and reuses released slots.
 */
#include "platform/time/internal/RoutinePool.h"

#include <stdexcept>

namespace engine::detail {

RoutineEntry& RoutinePool::Add() {
    std::size_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        if (size_ > kSlotMask)
            throw std::length_error("too many routines running at once");
        if (size_ == Capacity(blocks_.size()))
            blocks_.push_back(std::make_unique<RoutineEntry[]>(kFirstBlockSize << blocks_.size()));
        slot = size_++;
    }
    RoutineEntry& e = At(slot);
    // The count sits above the slot bits, so ids rise in creation order and a reused slot gets a
    // new id; Running then rejects the old one.
    e.id = nextCount_++ << kSlotBits | slot;
    ++running_;
    return e;
}

RoutineEntry* RoutinePool::Running(std::uint64_t id) {
    const std::size_t slot = id & kSlotMask;
    if (id == 0 || slot >= size_)
        return nullptr;
    RoutineEntry& e = At(slot);
    return e.id == id && !e.finished ? &e : nullptr;
}

void RoutinePool::MarkFinished(RoutineEntry& e) {
    e.finished = true;
    --running_;
}

void RoutinePool::Release(RoutineEntry& e) {
    // Read before the entry is reset, which wipes the id.
    const auto slot = static_cast<std::uint32_t>(e.id & kSlotMask);
    e = RoutineEntry{};
    free_.push_back(slot);
}

void RoutinePool::Clear() {
    blocks_.clear();
    free_.clear();
    size_ = 0;
    running_ = 0;
}

} // namespace engine::detail
