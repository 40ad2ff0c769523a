#include "platform/time/Scheduler.h"

#include "platform/core/EngineAccess.h"
#include "platform/core/ErrorUnit.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/time/DeadlineQueue.h"
#include "platform/time/RoutinePool.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace engine {

namespace {

using detail::RoutineEntry;

struct InvokeEntry {
    Component* owner = nullptr;
    std::string name;
    std::int64_t dueUs = 0;
    std::int64_t rateUs = 0;
    bool repeating = false;
    bool cancelled = false;
};

// A routine that may be due, with its id at hand for ordering.
struct Candidate {
    std::uint64_t id;
    RoutineEntry* entry;
};

struct SchedulerState {
    detail::RoutinePool pool;
    // Ended routines, released once no walk of the routine phase can still see them.
    std::vector<RoutineEntry*> ended;
    // Routines looked at every frame (next frame, conditions), and those waiting for a time.
    std::vector<Candidate> polled;
    DeadlineQueue scaled;
    DeadlineQueue real;
    std::vector<InvokeEntry> invokes;
    // Routines whose awaited routine ended, resumed in that order by the routine phase: right
    // after the awaited one when it ends there.
    std::vector<std::uint64_t> continuations;
    int invokePass = 0;             // >0 while RunDueInvokes walks the list
    bool walking = false;           // the routine phase is resuming its candidates
    bool endedWhileWalking = false; // so the next poll list may name an ended routine
};

SchedulerState& S() {
    static SchedulerState state;
    return state;
}

void LinkToOwner(RoutineEntry& e) {
    auto& o = EngineAccess::State(*e.owner);
    e.prevOfOwner = o.lastRoutine;
    (o.lastRoutine ? o.lastRoutine->nextOfOwner : o.firstRoutine) = &e;
    o.lastRoutine = &e;
}

void UnlinkFromOwner(RoutineEntry& e) {
    auto& o = EngineAccess::State(*e.owner);
    (e.prevOfOwner ? e.prevOfOwner->nextOfOwner : o.firstRoutine) = e.nextOfOwner;
    (e.nextOfOwner ? e.nextOfOwner->prevOfOwner : o.lastRoutine) = e.prevOfOwner;
    e.prevOfOwner = e.nextOfOwner = nullptr;
}

// The ids of an owner's routines, oldest first: stopping one may end others.
std::vector<std::uint64_t> RoutinesOf(const Component& owner) {
    std::vector<std::uint64_t> ids;
    for (RoutineEntry* e = EngineAccess::State(owner).firstRoutine; e; e = e->nextOfOwner)
        ids.push_back(e->id);
    return ids;
}

RoutineEntry* Running(std::uint64_t id) {
    return S().pool.Running(id);
}

void Finish(RoutineEntry& e) {
    if (e.finished)
        return;
    auto& s = S();
    s.pool.MarkFinished(e);
    s.continuations.insert(s.continuations.end(), e.waiters.begin(), e.waiters.end());
    e.waiters.clear();
    UnlinkFromOwner(e);
    if (e.queuedIn)
        e.queuedIn->Forget();
    e.queuedIn = nullptr;
    if (e.handle)
        e.handle.destroy();
    e.handle = {};
    s.endedWhileWalking = s.endedWhileWalking || s.walking;
    s.ended.push_back(&e);
}

// Where a routine that just suspended waits: the frame's poll, a deadline queue, or the end of
// the routine it awaits.
void Schedule(RoutineEntry& e) {
    auto& s = S();
    auto& p = e.handle.promise();
    switch (p.waitKind) {
    case WaitKind::ScaledTime:
    case WaitKind::RealTime:
        e.queuedIn = p.waitKind == WaitKind::ScaledTime ? &s.scaled : &s.real;
        e.queuedIn->Push(p.deadlineUs, e.id);
        return;
    case WaitKind::Routine:
        if (RoutineEntry* awaited = Running(p.awaitedId))
            awaited->waiters.push_back(e.id);
        else
            s.continuations.push_back(e.id);
        return;
    case WaitKind::None:
    case WaitKind::NextFrame:
    case WaitKind::Until:
        s.polled.push_back({e.id, &e});
        return;
    }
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
    Schedule(e);
}

// Resumes the routines whose awaited routine has ended, continuations of continuations too.
void RunContinuations() {
    auto& s = S();
    for (std::size_t i = 0; i < s.continuations.size(); ++i) {
        RoutineEntry* e = Running(s.continuations[i]);
        if (e && !e->running && e->handle.promise().waitKind == WaitKind::Routine)
            Resume(*e);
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

bool Older(const Candidate& a, const Candidate& b) {
    return a.id < b.id;
}

void SortById(std::vector<Candidate>::iterator first, std::vector<Candidate>::iterator last) {
    if (!std::is_sorted(first, last, Older))
        std::sort(first, last, Older);
}

// This frame's candidates in creation order: the polled ones and those whose time has come.
std::vector<Candidate> TakeCandidates() {
    auto& s = S();
    std::vector<Candidate> batch = std::move(s.polled);
    s.polled.clear();
    const auto polled = static_cast<std::ptrdiff_t>(batch.size());
    auto take = [&](std::uint64_t id) {
        RoutineEntry* e = Running(id);
        if (!e)
            return false;
        e->queuedIn = nullptr;
        batch.push_back({id, e});
        return true;
    };
    s.scaled.TakeDue(Time::ClockUs(), take);
    s.real.TakeDue(Time::RealClockUs(), take);
    SortById(batch.begin(), batch.begin() + polled);
    SortById(batch.begin() + polled, batch.end());
    std::inplace_merge(batch.begin(), batch.begin() + polled, batch.end(), Older);
    return batch;
}

// Frees what ended, once nothing of this phase can see it.
void Sweep() {
    auto& s = S();
    if (std::exchange(s.endedWhileWalking, false))
        std::erase_if(s.polled, [](const Candidate& c) { return c.entry->finished; });
    for (RoutineEntry* e : s.ended)
        s.pool.Release(*e);
    s.ended.clear();
    auto waits = [](std::uint64_t id) {
        RoutineEntry* e = Running(id);
        return e && e->queuedIn;
    };
    s.scaled.Prune(waits);
    s.real.Prune(waits);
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
    return Running(id) != nullptr;
}

void Coroutine::await_suspend(Routine::Handle h) const {
    detail::SuspendFor(h, WaitKind::Routine, 0);
    h.promise().awaitedId = id;
}

namespace Scheduler {

void RunDueRoutines() {
    auto& s = S();
    RunContinuations();
    s.walking = true;
    for (const Candidate& c : TakeCandidates()) {
        RoutineEntry& e = *c.entry;
        if (e.finished || e.running)
            continue;
        if (Due(e)) {
            Resume(e);
            RunContinuations();
        } else if (!e.finished) {
            s.polled.push_back(c);
        }
    }
    s.walking = false;
    Sweep();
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
    auto& o = EngineAccess::State(owner);
    if (!o.firstRoutine)
        return;
    if (o.firstRoutine == o.lastRoutine)
        return Stop(*o.firstRoutine);
    for (std::uint64_t id : RoutinesOf(owner))
        if (RoutineEntry* e = Running(id))
            Stop(*e);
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
    return S().pool.RunningCount();
}

void Reset() {
    auto& s = S();
    s.pool.ForEachTaken([](RoutineEntry& e) {
        if (e.handle)
            e.handle.destroy();
    });
    s.pool.Clear();
    s.ended.clear();
    s.polled.clear();
    s.scaled.Clear();
    s.real.Clear();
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
    RoutineEntry& e = s.pool.Add();
    e.handle = routine.Release();
    e.owner = this;
    LinkToOwner(e);
    Coroutine handle{e.id};
    Resume(e); // eager: runs up to the first wait inside the caller
    return handle;
}

Coroutine Component::StartCoroutine(std::string_view opName) {
    const OpInfo* op = engine_.type ? engine_.type->schema.FindOp(opName) : nullptr;
    if (!op || !op->isRoutine)
        throw RuntimeError("Coroutine '" + std::string(opName) + "' couldn't be started!");
    Coroutine c = op->call(engine_.type->self(this), *this, nullptr).routine;
    if (RoutineEntry* e = Running(c.id))
        e->name = std::string(opName);
    return c;
}

void Component::StopCoroutine(Coroutine c) {
    if (RoutineEntry* e = Running(c.id); e && e->owner == this)
        Stop(*e);
}

void Component::StopCoroutine(std::string_view opName) {
    for (std::uint64_t id : RoutinesOf(*this))
        if (RoutineEntry* e = Running(id); e && e->name == opName)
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
