#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/time/internal/DeadlineQueue.h"
#include "platform/time/internal/RoutinePool.h"
#include "platform/time/internal/TimerAccess.h"

#include <algorithm>

namespace engine {

namespace {

using detail::RoutineEntry;
using detail::TimerAccess;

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
    // Routines whose awaited routine ended, resumed in that order by the routine phase: right
    // after the awaited one when it ends there.
    std::vector<std::uint64_t> continuations;
    bool walking = false;           // the routine phase is resuming its candidates
    bool endedWhileWalking = false; // so the next poll list may name an ended routine
};

SchedulerState& S() {
    static SchedulerState state;
    return state;
}

// An owner's routines: linked forward oldest first; the first one's back link names the last.
void LinkToOwner(RoutineEntry& e) {
    RoutineEntry*& first = TimerAccess::First(*e.owner);
    e.nextOfOwner = nullptr;
    if (!first) {
        first = e.prevOfOwner = &e;
        return;
    }
    RoutineEntry* last = first->prevOfOwner;
    last->nextOfOwner = &e;
    e.prevOfOwner = last;
    first->prevOfOwner = &e;
}

void UnlinkFromOwner(RoutineEntry& e) {
    RoutineEntry*& first = TimerAccess::First(*e.owner);
    if (&e == first) {
        first = e.nextOfOwner;
        if (first)
            first->prevOfOwner = e.prevOfOwner;
    } else {
        e.prevOfOwner->nextOfOwner = e.nextOfOwner;
        (e.nextOfOwner ? e.nextOfOwner : first)->prevOfOwner = e.prevOfOwner;
    }
    e.prevOfOwner = e.nextOfOwner = nullptr;
}

// The ids of an owner's routines, oldest first: stopping one may end others.
std::vector<std::uint64_t> RoutinesOf(TimerOwner& owner) {
    std::vector<std::uint64_t> ids;
    for (RoutineEntry* e = TimerAccess::First(owner); e; e = e->nextOfOwner)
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
        TimerAccess::Run(*e.owner, RoutineLabel(e), [&] { std::rethrow_exception(p.error); });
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
        bool ok = TimerAccess::Run(*e.owner, "routine condition", [&] { ready = p.until(); });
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

// Nothing to resume, poll or free: most frames.
bool NothingToRun(const SchedulerState& s) {
    return s.continuations.empty() && s.polled.empty() && s.ended.empty() && !s.endedWhileWalking &&
           !s.scaled.AnyDue(Time::ClockUs()) && !s.real.AnyDue(Time::RealClockUs());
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
    if (NothingToRun(s))
        return;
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

void KillRoutines(TimerOwner& owner) {
    RoutineEntry* first = TimerAccess::First(owner);
    if (!first)
        return;
    if (!first->nextOfOwner)
        return Stop(*first);
    for (std::uint64_t id : RoutinesOf(owner))
        if (RoutineEntry* e = Running(id))
            Stop(*e);
}

int RoutineCount() {
    return S().pool.RunningCount();
}

void ResetRoutines() {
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
}

Coroutine StartRoutine(TimerOwner& owner, Routine routine) {
    RoutineEntry& e = S().pool.Add();
    e.handle = routine.Release();
    e.owner = &owner;
    LinkToOwner(e);
    Coroutine handle{e.id};
    Resume(e); // eager: runs up to the first wait inside the caller
    return handle;
}

void NameRoutine(Coroutine c, std::string name) {
    if (RoutineEntry* e = Running(c.id))
        e->name = std::move(name);
}

void StopRoutine(TimerOwner& owner, Coroutine c) {
    if (RoutineEntry* e = Running(c.id); e && e->owner == &owner)
        Stop(*e);
}

void StopRoutines(TimerOwner& owner, std::string_view name) {
    for (std::uint64_t id : RoutinesOf(owner))
        if (RoutineEntry* e = Running(id); e && e->name == name)
            Stop(*e);
}

} // namespace Scheduler

} // namespace engine
