#pragma once

// Shared by the engine layer's sources only: game code includes the public headers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

// Ids waiting for a clock value, so that what waits costs nothing until it is due. An id whose
// wait ended early stays until its time comes or the queue is rebuilt without it. Most waits end
// in the order they were made (the same delay, one after another): those go in a plain run, and
// only the others pay for the heap.
class DeadlineQueue {
public:
    void Push(std::int64_t dueUs, std::uint64_t id) {
        const Item item{dueUs, id};
        if (run_.empty() || !Later(run_.back(), item)) {
            run_.push_back(item);
            return;
        }
        heap_.push_back(item);
        std::push_heap(heap_.begin(), heap_.end(), Later);
    }

    // One pushed id no longer waits.
    void Forget() { ++stale_; }

    [[nodiscard]] bool AnyDue(std::int64_t nowUs) const {
        return (!run_.empty() && run_.front().dueUs <= nowUs) ||
               (!heap_.empty() && heap_.front().dueUs <= nowUs);
    }

    // Hands every id due by now to take, earliest first; take answers whether the id still waited.
    template <class F> void TakeDue(std::int64_t nowUs, F&& take) {
        while (true) {
            const bool fromRun =
                !run_.empty() && (heap_.empty() || !Later(run_.front(), heap_.front()));
            const Item* next = fromRun ? &run_.front() : heap_.empty() ? nullptr : &heap_.front();
            if (!next || next->dueUs > nowUs)
                return;
            const std::uint64_t id = next->id;
            if (fromRun) {
                run_.pop_front();
            } else {
                std::pop_heap(heap_.begin(), heap_.end(), Later);
                heap_.pop_back();
            }
            if (!take(id) && stale_ > 0)
                --stale_;
        }
    }

    // Drops the ids that no longer wait once they are most of the queue.
    template <class F> void Prune(F&& stillWaits) {
        if (stale_ < kMinPrune || stale_ * 2 < run_.size() + heap_.size())
            return;
        auto gone = [&](const Item& i) { return !stillWaits(i.id); };
        std::erase_if(run_, gone);
        std::erase_if(heap_, gone);
        std::make_heap(heap_.begin(), heap_.end(), Later);
        stale_ = 0;
    }

    void Clear() {
        run_.clear();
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

    std::deque<Item> run_; // in due order
    std::vector<Item> heap_;
    std::size_t stale_ = 0;
};

} // namespace engine
