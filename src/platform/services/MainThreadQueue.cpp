#include "platform/services/MainThreadQueue.h"

#include "platform/core/Log.h"

#include <mutex>
#include <utility>
#include <vector>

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

std::vector<Item>& Queue() {
    static std::vector<Item> queue;
    return queue;
}

} // namespace

void PostToMain(std::function<void()> fn, std::string origin) {
    std::lock_guard lock(QueueMutex());
    Queue().push_back({std::move(fn), std::move(origin)});
}

namespace MainThreadQueue {

int Drain() {
    std::vector<Item> batch;
    {
        std::lock_guard lock(QueueMutex());
        if (Queue().empty()) // most frames
            return 0;
        batch.swap(Queue());
    }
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
