#include "platform/services/ServiceThread.h"

#include "platform/core/Log.h"
#include "platform/services/MainThreadQueue.h"

#include <exception>

namespace engine {

ServiceThread::~ServiceThread() {
    Stop();
}

void ServiceThread::Post(Task task, Clock::duration delay) {
    std::lock_guard lock(mutex_);
    queue_.emplace(std::pair{Clock::now() + delay, nextSeq_++}, std::move(task));
    if (stopping_)
        return; // posted by a task while Stop joins: dropped with the rest
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Run(); });
        threadId_ = thread_.get_id();
    }
    wake_.notify_one();
}

bool ServiceThread::WaitIdle(Clock::duration timeout) {
    if (IsCurrent())
        return false;
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && !busy_; });
}

void ServiceThread::Stop() {
    std::thread thread;
    Queue dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        thread.swap(thread_);
        wake_.notify_all();
    }
    if (thread.joinable())
        thread.join();
    {
        std::lock_guard lock(mutex_);
        dropped.swap(queue_);
        stopping_ = false;
        threadId_ = {};
        idle_.notify_all();
    }
    // The dropped tasks die here, outside the lock: their captures may call back in.
}

bool ServiceThread::IsCurrent() const {
    std::lock_guard lock(mutex_);
    return threadId_ == std::this_thread::get_id();
}

void ServiceThread::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = queue_.begin();
        if (Clock::now() < first->first.first) {
            wake_.wait_until(lock, first->first.first);
            continue;
        }
        Task task = std::move(queue_.extract(first).mapped());
        busy_ = true;
        lock.unlock();
        RunTask(task);
        lock.lock();
        busy_ = false;
        if (queue_.empty())
            idle_.notify_all();
    }
}

void ServiceThread::RunTask(Task& task) {
    // A throwing task must not end the thread; the log belongs to the main thread.
    try {
        task();
    } catch (const std::exception& e) {
        PostToMain([text = name_ + ": " + e.what()] { Debug::LogError(text); });
    } catch (...) {
        PostToMain([text = name_ + ": unknown exception"] { Debug::LogError(text); });
    }
    task = nullptr;
}

} // namespace engine
