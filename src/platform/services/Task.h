#pragma once

#include "platform/core/RuntimeError.h"
#include "platform/services/MainThreadQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

enum class TaskStatus { Running, Succeeded, Faulted, Canceled };

namespace detail {

template <class T> using TaskValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T> struct TaskState {
    std::atomic<TaskStatus> status{TaskStatus::Running};
    std::mutex mutex;
    std::condition_variable done;
    TaskValue<T> value{};
    std::string error;
    std::vector<std::function<void()>> continuations;
};

} // namespace detail

template <class T> class TaskCompletionSource;

// The result of a service operation, completed on the service's thread. The status is atomic, so
// the main thread may poll it once a frame.
template <class T = void> class Task {
public:
    using Value = detail::TaskValue<T>;

    // An empty task: never completes.
    Task() = default;

    [[nodiscard]] TaskStatus Status() const {
        return state_ ? state_->status.load(std::memory_order_acquire) : TaskStatus::Running;
    }
    // Succeeded, faulted or cancelled alike.
    [[nodiscard]] bool IsCompleted() const { return Status() != TaskStatus::Running; }
    [[nodiscard]] bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    [[nodiscard]] bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    [[nodiscard]] bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // Throws RuntimeError unless the task succeeded.
    [[nodiscard]] Value Result() const {
        if (Status() != TaskStatus::Succeeded)
            throw RuntimeError("the task has no result: " + Describe());
        std::lock_guard lock(state_->mutex);
        return state_->value;
    }

    // Why the task faulted or was cancelled; "" otherwise.
    [[nodiscard]] std::string Error() const {
        if (!state_)
            return "";
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }

    // Runs `continuation` on the main thread (through the main-thread queue) once the task has
    // completed: never inside this call, even when the task is already complete.
    void ContinueWithOnMainThread(std::function<void(Task<T>)> continuation) const {
        if (!state_)
            return;
        auto run = [continuation = std::move(continuation), task = *this] { continuation(task); };
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status.load(std::memory_order_relaxed) == TaskStatus::Running) {
                state_->continuations.push_back(std::move(run));
                return;
            }
        }
        PostToMain(std::move(run), "task continuation");
    }

    // For tests: blocks until the task completes. False on time-out.
    bool Wait(std::chrono::milliseconds timeout) const {
        if (!state_)
            return false;
        std::unique_lock lock(state_->mutex);
        return state_->done.wait_for(lock, timeout, [this] {
            return state_->status.load(std::memory_order_relaxed) != TaskStatus::Running;
        });
    }

private:
    friend class TaskCompletionSource<T>;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    [[nodiscard]] std::string Describe() const {
        switch (Status()) {
        case TaskStatus::Running:
            return "still running";
        case TaskStatus::Faulted:
            return "faulted: " + Error();
        case TaskStatus::Canceled:
            return "cancelled: " + Error();
        case TaskStatus::Succeeded:
            break;
        }
        return "succeeded";
    }

    std::shared_ptr<detail::TaskState<T>> state_;
};

// The producing side of a Task. Completes it once; later attempts return false. When every copy
// of the source is gone before it completed the task, the task is cancelled and its
// continuations are dropped unrun (the service that owned it has been reset or destroyed).
template <class T = void> class TaskCompletionSource {
public:
    using Value = detail::TaskValue<T>;

    TaskCompletionSource() : owner_(std::make_shared<Owner>()) {}

    [[nodiscard]] Task<T> GetTask() const { return Task<T>(owner_->state); }

    bool SetResult(Value value = {}) {
        return owner_->Complete(TaskStatus::Succeeded, std::move(value), "", true);
    }
    bool SetFaulted(std::string error) {
        return owner_->Complete(TaskStatus::Faulted, {}, std::move(error), true);
    }
    bool SetCanceled(std::string reason) {
        return owner_->Complete(TaskStatus::Canceled, {}, std::move(reason), true);
    }

private:
    struct Owner {
        std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();

        Owner() = default;
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
        ~Owner() { Complete(TaskStatus::Canceled, {}, "abandoned by its service", false); }

        bool Complete(TaskStatus status, Value value, std::string error, bool runContinuations) {
            std::vector<std::function<void()>> continuations;
            {
                std::lock_guard lock(state->mutex);
                if (state->status.load(std::memory_order_relaxed) != TaskStatus::Running)
                    return false;
                state->value = std::move(value);
                state->error = std::move(error);
                continuations.swap(state->continuations);
                state->status.store(status, std::memory_order_release);
            }
            state->done.notify_all();
            if (runContinuations) {
                for (auto& continuation : continuations)
                    PostToMain(std::move(continuation), "task continuation");
            }
            return true;
        }
    };

    std::shared_ptr<Owner> owner_;
};

} // namespace engine
