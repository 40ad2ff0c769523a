#pragma once

// Shared by the engine layer's sources only: game code includes the public headers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Ids waiting for a clock value, so that what waits costs nothing until it is due. An id whose
// wait ended early stays until its time comes or the queue is rebuilt without it.
class DeadlineQueue {
public:
    void Push(std::int64_t dueUs, std::uint64_t id) {
        heap_.push_back({dueUs, id});
        std::push_heap(heap_.begin(), heap_.end(), Later);
    }

    // One pushed id no longer waits.
    void Forget() { ++stale_; }

    // Hands every id due by now to take, earliest first; take answers whether the id still waited.
    template <class F> void TakeDue(std::int64_t nowUs, F&& take) {
        while (!heap_.empty() && heap_.front().dueUs <= nowUs) {
            std::pop_heap(heap_.begin(), heap_.end(), Later);
            const std::uint64_t id = heap_.back().id;
            heap_.pop_back();
            if (!take(id) && stale_ > 0)
                --stale_;
        }
    }

    // Drops the ids that no longer wait once they are most of the queue.
    template <class F> void Prune(F&& stillWaits) {
        if (stale_ < kMinPrune || stale_ * 2 < heap_.size())
            return;
        std::erase_if(heap_, [&](const Item& i) { return !stillWaits(i.id); });
        std::make_heap(heap_.begin(), heap_.end(), Later);
        stale_ = 0;
    }

    void Clear() {
        heap_.clear();
        stale_ = 0;
    }

private:
    struct Item {
        std::int64_t dueUs;
        std::uint64_t id;
    };
    static bool Later(const Item& a, const Item& b) {
        return a.dueUs != b.dueUs ? a.dueUs > b.dueUs : a.id > b.id;
    }
    static constexpr std::size_t kMinPrune = 64;

    std::vector<Item> heap_;
    std::size_t stale_ = 0;
};

} // namespace engine
