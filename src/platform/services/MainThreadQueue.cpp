#include "platform/services/MainThreadQueue.h"

#include "platform/core/Log.h"

#include <deque>
#include <mutex>
#include <utility>

namespace engine {

namespace {

struct Item {
    std::function<void()> fn;
    std::string origin;
};

std::mutex& QueueMutex() {
    static std::mutex mutex;
    return mutex;
}

std::deque<Item>& Queue() {
    static std::deque<Item> queue;
    return queue;
}

} // namespace

void PostToMain(std::function<void()> fn, std::string origin) {
    std::lock_guard lock(QueueMutex());
    Queue().push_back({std::move(fn), std::move(origin)});
}

namespace MainThreadQueue {

int Drain() {
    std::unique_lock lock(QueueMutex());
    if (Queue().empty())
        return 0;
    std::deque<Item> batch = std::exchange(Queue(), {});
    lock.unlock();
    for (auto& item : batch) {
        try {
            item.fn();
        } catch (const std::exception& e) {
            Debug::LogError(item.origin + ": " + e.what());
        } catch (...) {
            Debug::LogError(item.origin + ": unknown exception");
        }
    }
    return static_cast<int>(batch.size());
}

bool Empty() {
    std::lock_guard lock(QueueMutex());
    return Queue().empty();
}

void Clear() {
    std::lock_guard lock(QueueMutex());
    Queue().clear();
}

} // namespace MainThreadQueue

} // namespace engine
