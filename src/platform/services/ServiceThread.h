#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace engine {

// A service's own worker thread: runs posted tasks one at a time, each at its due time, in the
// order they were posted among tasks due at the same moment. Started by the first Post.
class ServiceThread {
public:
    using Clock = std::chrono::steady_clock;
    using Task = std::function<void()>;

    // `name` prefixes the error logged when a task throws.
    explicit ServiceThread(std::string name) : name_(std::move(name)) {}
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;
    ~ServiceThread();

    void Post(Task task, Clock::duration delay = Clock::duration::zero());

    // Blocks until nothing is queued and no task runs (tasks posted by tasks included).
    // False on time-out, or when called from the thread itself.
    bool WaitIdle(Clock::duration timeout);

    // Joins the thread; queued tasks are dropped without running. The next Post starts anew.
    // Not to be called from the thread's own tasks.
    void Stop();

    [[nodiscard]] bool IsCurrent() const;

private:
    using Queue = std::map<std::pair<Clock::time_point, std::uint64_t>, Task>;

    void Run();
    void RunTask(Task& task);

    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Queue queue_;
    std::uint64_t nextSeq_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
    std::thread::id threadId_;
};

} // namespace engine
