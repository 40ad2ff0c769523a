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
//
// Due times count on the wall clock, or in game time: then a task runs only once CatchUp has
// brought the clock to its due time, however little wall time has passed.
class ServiceThread {
public:
    using Clock = std::chrono::steady_clock;
    using Task = std::function<void()>;

    // `name` prefixes the error logged when a task throws.
    explicit ServiceThread(std::string name) : name_(std::move(name)) {}
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;
    ~ServiceThread();

    // Due `delay` from now; for a task posted by a task in game time, from that task's due time,
    // so that a chain of delays never depends on when CatchUp was called.
    void Post(Task task, Clock::duration delay = Clock::duration::zero());
    // Starts the thread ahead of the first Post, so that the frame that posts it pays nothing
    // for the start.
    void Start();

    // Switches between the wall clock and game time, starting at `nowUs`. Tasks already queued
    // keep their delays from now.
    void UseGameTime(bool gameTime, std::int64_t nowUs = 0);
    // Game time: advances the clock to `nowUs` and blocks until every task due by then has run,
    // those they post that fall due by then included. Not to be called from the thread itself.
    void CatchUp(std::int64_t nowUs);
    // The thread's clock in microseconds: inside a task in game time, the task's due time.
    [[nodiscard]] std::int64_t NowUs() const;

    // Blocks until nothing is queued and no task runs (tasks posted by tasks included).
    // False on time-out, or when called from the thread itself.
    bool WaitIdle(Clock::duration timeout);

    // Joins the thread; queued tasks are dropped without running. The next Post starts anew.
    // Not to be called from the thread's own tasks.
    // `interrupt`, if given, runs once no further task will start, before the join: it may end
    // the task that runs.
    void Stop(const std::function<void()>& interrupt = {});

    [[nodiscard]] bool IsCurrent() const;

private:
    using Queue = std::map<std::pair<std::int64_t, std::uint64_t>, Task>;

    void StartLocked();
    void Run();
    void RunTask(Task& task);
    [[nodiscard]] std::int64_t NowLocked() const;
    // Nothing runs and nothing queued is due yet.
    [[nodiscard]] bool CaughtUpLocked() const;

    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Queue queue_;
    std::uint64_t nextSeq_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    bool gameTime_ = false;
    std::int64_t gameNowUs_ = 0; // game time: how far CatchUp has brought the clock
    std::int64_t runningDueUs_ = 0;
    std::thread thread_;
    std::thread::id threadId_;
};

} // namespace engine
