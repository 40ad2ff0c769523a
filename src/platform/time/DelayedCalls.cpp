/*
 * Keeps named calls that wait for the scaled clock in one list shared by all owners, and makes
 * them when due. Cancelling marks an entry and lowers its owner's count; marked entries are erased
 * later, outside the walk in RunDueInvokes, since erasing would shift the indexes it uses.
 */
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/time/internal/TimerAccess.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace {

using detail::TimerAccess;

struct InvokeEntry {
    TimerOwner* owner = nullptr;
    std::string name;
    std::int64_t dueUs = 0;
    std::int64_t rateUs = 0;
    bool repeating = false;
    bool cancelled = false;
};

struct InvokeState {
    std::vector<InvokeEntry> invokes;
    int pass = 0; // >0 while RunDueInvokes walks the list
};

InvokeState& S() {
    static InvokeState state;
    return state;
}

void Cancel(InvokeEntry& e) {
    // Callers check the flag first: cancelling one entry twice would lower the owner's count
    // twice.
    e.cancelled = true;
    --TimerAccess::InvokeCount(*e.owner);
}

void EraseCancelled() {
    std::erase_if(S().invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

} // namespace

namespace Scheduler {

void RunDueInvokes() {
    auto& s = S();
    ++s.pass;
    // Calls added during the pass land past n and wait for the next pass, even with zero delay.
    std::size_t n = s.invokes.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (s.invokes[i].cancelled || s.invokes[i].dueUs > Time::ClockUs())
            continue;
        // Copy what the call needs: the call may add invokes and move the vector.
        InvokeEntry& e = s.invokes[i];
        TimerOwner* owner = e.owner;
        std::string name = e.name;
        if (e.repeating)
            e.dueUs += std::max<std::int64_t>(e.rateUs, 1);
        else
            Cancel(e);
        TimerAccess::Run(*owner, "Invoke " + name, [&] { TimerAccess::Call(*owner, name); });
    }
    --s.pass;
    EraseCancelled();
}

void AddInvoke(TimerOwner& owner, std::string_view opName, double delaySeconds, bool repeating,
               double rateSeconds) {
    S().invokes.push_back(InvokeEntry{&owner, std::string(opName),
                                      Time::ClockUs() + SecondsToUs(delaySeconds),
                                      repeating ? SecondsToUs(rateSeconds) : 0, repeating, false});
    ++TimerAccess::InvokeCount(owner);
}

void CancelInvokes(TimerOwner& owner, std::string_view opName) {
    for (auto& e : S().invokes)
        if (e.owner == &owner && !e.cancelled && e.name == opName)
            Cancel(e);
}

void CancelInvokes(TimerOwner& owner) {
    // The count spares owners with no waiting calls a scan of the whole list.
    if (TimerAccess::InvokeCount(owner) == 0)
        return;
    for (auto& e : S().invokes)
        if (e.owner == &owner && !e.cancelled)
            Cancel(e);
    if (S().pass == 0)
        EraseCancelled();
}

bool IsInvoking(const TimerOwner& owner, std::string_view opName) {
    return std::any_of(S().invokes.begin(), S().invokes.end(), [&](const InvokeEntry& e) {
        return e.owner == &owner && !e.cancelled && e.name == opName;
    });
}

void ResetInvokes() {
    S().invokes.clear();
}

} // namespace Scheduler

} // namespace engine
