#include "platform/time/Scheduler.h"

#include "platform/core/EngineAccess.h"
#include "platform/core/ErrorUnit.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace engine {

namespace {

struct RoutineEntry {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Component* owner = nullptr;
    std::string name; // the operation name when started by name
    bool running = false;
    bool finished = false;
    bool killed = false;
    std::vector<std::uint64_t> waiters; // routines awaiting this one's end
};

struct InvokeEntry {
    Component* owner = nullptr;
    std::string name;
    std::int64_t dueUs = 0;
    std::int64_t rateUs = 0;
    bool repeating = false;
    bool cancelled = false;
};

struct SchedulerState {
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    std::unordered_map<std::uint64_t, RoutineEntry*> byId;
    std::vector<InvokeEntry> invokes;
    // Routines whose awaited routine ended, resumed in that order by the routine phase: right
    // after the awaited one when it ends there.
    std::vector<std::uint64_t> continuations;
    std::uint64_t nextId = 1;
    int invokePass = 0; // >0 while RunDueInvokes walks the list
};

SchedulerState& S() {
    static SchedulerState state;
    return state;
}

void Finish(RoutineEntry& e) {
    if (e.finished)
        return;
    e.finished = true;
    auto& s = S();
    s.byId.erase(e.id);
    s.continuations.insert(s.continuations.end(), e.waiters.begin(), e.waiters.end());
    e.waiters.clear();
    --EngineAccess::State(*e.owner).routineCount;
    if (e.handle)
        e.handle.destroy();
    e.handle = {};
}

// Ends a routine, or marks it to end when the step that is running returns: a coroutine frame
// is never destroyed while it runs.
void Stop(RoutineEntry& e) {
    if (e.running)
        e.killed = true;
    else
        Finish(e);
}

std::string RoutineLabel(const RoutineEntry& e) {
    return e.name.empty() ? "routine" : "routine " + e.name;
}

void Resume(RoutineEntry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    auto& p = e.handle.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            LogUnitError(e.owner, RoutineLabel(e), ex.what());
        } catch (...) {
            LogUnitError(e.owner, RoutineLabel(e), "unknown exception");
        }
        Finish(e);
        return;
    }
    if (e.killed || e.handle.done()) {
        Finish(e);
        return;
    }
    if (p.waitKind == WaitKind::Routine) {
        auto awaited = S().byId.find(p.awaitedId);
        if (awaited != S().byId.end())
            awaited->second->waiters.push_back(e.id);
        else
            S().continuations.push_back(e.id);
    }
}

// Resumes the routines whose awaited routine has ended, continuations of continuations too.
void RunContinuations() {
    auto& s = S();
    for (std::size_t i = 0; i < s.continuations.size(); ++i) {
        auto it = s.byId.find(s.continuations[i]);
        if (it == s.byId.end())
            continue;
        RoutineEntry& e = *it->second;
        if (!e.running && e.handle.promise().waitKind == WaitKind::Routine)
            Resume(e);
    }
    s.continuations.clear();
}

bool Due(RoutineEntry& e) {
    auto& p = e.handle.promise();
    switch (p.waitKind) {
    case WaitKind::None:
    case WaitKind::NextFrame:
        return Time::frameCount > p.frame;
    case WaitKind::ScaledTime:
        return Time::ClockUs() >= p.deadlineUs;
    case WaitKind::RealTime:
        return Time::RealClockUs() >= p.deadlineUs;
    case WaitKind::Until: {
        if (Time::frameCount <= p.frame)
            return false;
        bool ready = false;
        // Running while polled: a condition that ends its own routine must not free itself.
        e.running = true;
        bool ok = Guard(e.owner, "routine condition", [&] { ready = p.until(); });
        e.running = false;
        if (!ok || e.killed) {
            Finish(e);
            return false;
        }
        return ready;
    }
    case WaitKind::Routine:
        return false; // a continuation of the awaited routine's end
    }
    return false;
}

void Compact() {
    auto& r = S().routines;
    std::erase_if(r, [](const auto& e) { return e->finished; });
}

} // namespace

namespace detail {
void SuspendFor(Routine::Handle h, WaitKind kind, double seconds) {
    auto& p = h.promise();
    p.frame = Time::frameCount;
    p.waitKind = kind;
    if (kind == WaitKind::ScaledTime || kind == WaitKind::RealTime) {
        std::int64_t us = SecondsToUs(seconds);
        if (us <= 0)
            p.waitKind = WaitKind::NextFrame;
        std::int64_t now = kind == WaitKind::ScaledTime ? Time::ClockUs() : Time::RealClockUs();
        p.deadlineUs = now + us;
    }
}
} // namespace detail

bool Coroutine::IsRunning() const {
    return id != 0 && S().byId.contains(id);
}

void Coroutine::await_suspend(Routine::Handle h) const {
    detail::SuspendFor(h, WaitKind::Routine, 0);
    h.promise().awaitedId = id;
}

namespace Scheduler {

void RunDueRoutines() {
    auto& r = S().routines;
    RunContinuations();
    std::size_t n = r.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *r[i];
        if (!e.finished && !e.running && Due(e)) {
            Resume(e);
            RunContinuations();
        }
    }
    Compact();
}

void RunDueInvokes() {
    auto& s = S();
    ++s.invokePass;
    std::size_t n = s.invokes.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (s.invokes[i].cancelled || s.invokes[i].dueUs > Time::ClockUs())
            continue;
        // Copy what the call needs: the call may add invokes and move the vector.
        InvokeEntry& e = s.invokes[i];
        Component* owner = e.owner;
        std::string name = e.name;
        if (e.repeating)
            e.dueUs += std::max<std::int64_t>(e.rateUs, 1);
        else {
            e.cancelled = true;
            --EngineAccess::State(*owner).invokeCount;
        }
        Guard(owner, "Invoke " + name, [&] { CallOp(*owner, name); });
    }
    --s.invokePass;
    std::erase_if(s.invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

void KillRoutines(Component& owner) {
    if (EngineAccess::State(owner).routineCount == 0)
        return;
    for (auto& e : S().routines) {
        if (e->owner == &owner && !e->finished)
            Stop(*e);
    }
}

void CancelInvokes(Component& owner) {
    if (EngineAccess::State(owner).invokeCount == 0)
        return;
    for (auto& e : S().invokes)
        if (e.owner == &owner && !e.cancelled) {
            e.cancelled = true;
            --EngineAccess::State(owner).invokeCount;
        }
    if (S().invokePass == 0)
        std::erase_if(S().invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

int RoutineCount() {
    return static_cast<int>(S().byId.size());
}

void Reset() {
    auto& s = S();
    for (auto& e : s.routines)
        if (e->handle)
            e->handle.destroy();
    s.routines.clear();
    s.byId.clear();
    s.continuations.clear();
    s.invokes.clear();
}

} // namespace Scheduler

// ---- the component side ----

Coroutine Component::StartCoroutine(Routine routine) {
    if (!routine.Valid())
        return {};
    if (!owner_->activeInHierarchy() || engine_.destroyPending) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + owner_->name +
                        "' is inactive!");
        return {};
    }
    auto& s = S();
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = s.nextId++;
    entry->handle = routine.Release();
    entry->owner = this;
    RoutineEntry& e = *entry;
    s.byId.emplace(e.id, &e);
    s.routines.push_back(std::move(entry));
    ++engine_.routineCount;
    Coroutine handle{e.id};
    Resume(e); // eager: runs up to the first wait inside the caller
    return handle;
}

Coroutine Component::StartCoroutine(std::string_view opName) {
    const OpInfo* op = engine_.type ? engine_.type->schema.FindOp(opName) : nullptr;
    if (!op || !op->isRoutine)
        throw RuntimeError("Coroutine '" + std::string(opName) + "' couldn't be started!");
    Coroutine c = op->call(engine_.type->self(this), *this, nullptr).routine;
    if (auto it = S().byId.find(c.id); it != S().byId.end())
        it->second->name = std::string(opName);
    return c;
}

void Component::StopCoroutine(Coroutine c) {
    auto it = S().byId.find(c.id);
    if (it == S().byId.end() || it->second->owner != this)
        return;
    Stop(*it->second);
}

void Component::StopCoroutine(std::string_view opName) {
    for (auto& e : S().routines)
        if (e->owner == this && !e->finished && e->name == opName)
            Stop(*e);
}

void Component::StopAllCoroutines() {
    Scheduler::KillRoutines(*this);
}

void Component::Invoke(std::string_view opName, float delay) {
    S().invokes.push_back(InvokeEntry{this, std::string(opName),
                                      Time::ClockUs() + SecondsToUs(delay), 0, false, false});
    ++engine_.invokeCount;
}

void Component::InvokeRepeating(std::string_view opName, float delay, float rate) {
    S().invokes.push_back(InvokeEntry{this, std::string(opName),
                                      Time::ClockUs() + SecondsToUs(delay), SecondsToUs(rate), true,
                                      false});
    ++engine_.invokeCount;
}

void Component::CancelInvoke(std::string_view opName) {
    for (auto& e : S().invokes)
        if (e.owner == this && !e.cancelled && e.name == opName) {
            e.cancelled = true;
            --engine_.invokeCount;
        }
}

void Component::CancelInvoke() {
    Scheduler::CancelInvokes(*this);
}

bool Component::IsInvoking(std::string_view opName) const {
    for (auto& e : S().invokes)
        if (e.owner == this && !e.cancelled && e.name == opName)
            return true;
    return false;
}

} // namespace engine
