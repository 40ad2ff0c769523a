/*
 * Runs tasks on one worker thread from a map sorted by due time and then by posting number, with
 * one mutex guarding the queue, the clock and the flags. Post fills the map and wakes the worker
 * when the wait has to change; Run takes the earliest task, releases the lock while it runs and
 * signals idle_ afterwards. On the wall clock the worker times its own sleep, while in game time
 * it waits for CatchUp to move gameNowUs_. Stop joins the worker and empties the queue, after
 * which the object can be started again.
 */
#include "platform/services/ServiceThread.h"

#include "platform/core/Log.h"
#include "platform/services/MainThreadQueue.h"

#include <algorithm>
#include <exception>

namespace engine {

ServiceThread::~ServiceThread() {
    Stop();
}

namespace {

std::int64_t WallUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               ServiceThread::Clock::now().time_since_epoch())
        .count();
}

} // namespace

std::int64_t ServiceThread::NowLocked() const {
    if (!gameTime_)
        return WallUs();
    // With the clock at 100000 and a task due at 40000 running, the task reads 40000; a follow-up
    // it posts with a delay of 10000 is due at 50000 and still runs within the same CatchUp.
    return busy_ && threadId_ == std::this_thread::get_id() ? runningDueUs_ : gameNowUs_;
}

std::int64_t ServiceThread::NowUs() const {
    std::lock_guard lock(mutex_);
    return NowLocked();
}

bool ServiceThread::CaughtUpLocked() const {
    return !busy_ && (queue_.empty() || queue_.begin()->first.first > gameNowUs_);
}

void ServiceThread::Post(Task task, Clock::duration delay) {
    std::lock_guard lock(mutex_);
    const auto delayUs = std::chrono::duration_cast<std::chrono::microseconds>(delay).count();
    const std::int64_t dueUs = NowLocked() + delayUs;
    const bool first = queue_.empty() || dueUs < queue_.begin()->first.first;
    // The growing number keeps equal due times in posting order and makes each key unique, so
    // emplace cannot discard a task.
    queue_.emplace(std::pair{dueUs, nextSeq_++}, std::move(task));
    if (stopping_)
        return; // posted by a task while Stop joins: dropped with the rest
    StartLocked();
    // The thread sleeps until its first task is due; in game time CatchUp wakes it for a later one.
    if (first && !(gameTime_ && dueUs > gameNowUs_))
        wake_.notify_one();
}

void ServiceThread::Start() {
    std::lock_guard lock(mutex_);
    if (!stopping_)
        StartLocked();
}

void ServiceThread::StartLocked() {
    if (thread_.joinable())
        return;
    thread_ = std::thread([this] { Run(); });
    // Both callers hold the mutex, which Run takes first, so the id is set before any task can ask
    // for it.
    threadId_ = thread_.get_id();
}

void ServiceThread::UseGameTime(bool gameTime, std::int64_t nowUs) {
    std::lock_guard lock(mutex_);
    const std::int64_t before = NowLocked();
    gameTime_ = gameTime;
    gameNowUs_ = nowUs;
    // Read on the new clock, under the same lock: a task due at 5200000 when the wall clock shows
    // 5000000 moves to 200000 if game time starts at 0.
    const std::int64_t shift = NowLocked() - before;
    Queue moved;
    for (auto& [key, task] : queue_)
        moved.emplace(std::pair{key.first + shift, key.second}, std::move(task));
    queue_.swap(moved);
    wake_.notify_all();
}

void ServiceThread::CatchUp(std::int64_t nowUs) {
    std::unique_lock lock(mutex_);
    if (!gameTime_ || threadId_ == std::this_thread::get_id())
        return;
    // An older `nowUs` leaves the clock where it is; it does not run backwards here.
    gameNowUs_ = std::max(gameNowUs_, nowUs);
    if (CaughtUpLocked())
        return; // nothing falls due: the thread sleeps on, and this frame makes no system call
    wake_.notify_all();
    idle_.wait(lock, [this] { return !thread_.joinable() || stopping_ || CaughtUpLocked(); });
}

bool ServiceThread::WaitIdle(Clock::duration timeout) {
    // A task waiting here would wait for its own busy_ to clear. The check comes before the lock
    // because IsCurrent takes the same non-recursive mutex.
    if (IsCurrent())
        return false;
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && !busy_; });
}

void ServiceThread::Stop(const std::function<void()>& interrupt) {
    std::thread thread;
    Queue dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Taking the handle out lets the join happen without the mutex, which Run needs again to
        // finish its current task.
        thread.swap(thread_);
        wake_.notify_all();
    }
    if (interrupt)
        interrupt();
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
        const std::int64_t dueUs = first->first.first;
        if (gameTime_ && dueUs > gameNowUs_) {
            wake_.wait(lock);
            continue;
        }
        if (!gameTime_ && WallUs() < dueUs) {
            // After any wake-up the loop looks at the queue afresh, since an earlier task or a
            // change of clock may have arrived meanwhile.
            wake_.wait_until(lock, Clock::time_point(std::chrono::microseconds(dueUs)));
            continue;
        }
        Task task = std::move(queue_.extract(first).mapped());
        // Set before the lock is released, so WaitIdle cannot mistake the emptied queue for an
        // idle worker.
        busy_ = true;
        runningDueUs_ = dueUs;
        lock.unlock();
        RunTask(task);
        lock.lock();
        busy_ = false;
        // Both WaitIdle and CatchUp wait on it.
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
    // Destroys the captures while the lock is free and busy_ is still set, so a successful
    // WaitIdle means they are gone too.
    task = nullptr;
}

} // namespace engine
