// A component's routines and delayed calls: the time layer keeps them, the component says when
// they may start and runs their units under the error unit.

#include "platform/core/ErrorUnit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/time/Scheduler.h"

namespace engine {

// The guard reports an error in the unit against this component; the result tells the caller
// whether the unit ran to its end.
bool Component::RunTimedUnit(std::string_view what, const std::function<void()>& unit) {
    return Guard(this, what, unit);
}

void Component::CallTimedOp(std::string_view opName) {
    CallOp(*this, opName);
}

Coroutine Component::StartCoroutine(Routine routine) {
    // An empty routine yields an empty handle without an error.
    if (!routine.Valid())
        return {};
    // Tested before the scheduler sees the routine: an object that is inactive, itself or through
    // a parent, or a component awaiting destruction starts nothing.
    if (!owner_->activeInHierarchy() || engine_.destroyPending) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + owner_->name +
                        "' is inactive!");
        return {};
    }
    return Scheduler::StartRoutine(*this, std::move(routine));
}

Coroutine Component::StartCoroutine(std::string_view opName) {
    const OpInfo* op = engine_.type ? engine_.type->schema.FindOp(opName) : nullptr;
    // A name that exists but is not a routine is refused like an unknown one, by throwing.
    if (!op || !op->isRoutine)
        throw RuntimeError("Coroutine '" + std::string(opName) + "' couldn't be started!");
    // Calling the operation starts the routine and returns its handle; the name is attached
    // afterwards so that StopCoroutine can find it by that name.
    Coroutine c = op->call(engine_.type->self(this), *this, nullptr).routine;
    Scheduler::NameRoutine(c, std::string(opName));
    return c;
}

void Component::StopCoroutine(Coroutine c) {
    Scheduler::StopRoutine(*this, c);
}

void Component::StopCoroutine(std::string_view opName) {
    Scheduler::StopRoutines(*this, opName);
}

void Component::StopAllCoroutines() {
    Scheduler::KillRoutines(*this);
}

void Component::Invoke(std::string_view opName, float delay) {
    Scheduler::AddInvoke(*this, opName, delay, false);
}

void Component::InvokeRepeating(std::string_view opName, float delay, float rate) {
    Scheduler::AddInvoke(*this, opName, delay, true, rate);
}

void Component::CancelInvoke(std::string_view opName) {
    Scheduler::CancelInvokes(*this, opName);
}

// Drops each delayed call of this component; its routines are left to StopAllCoroutines.
void Component::CancelInvoke() {
    Scheduler::CancelInvokes(*this);
}

bool Component::IsInvoking(std::string_view opName) const {
    return Scheduler::IsInvoking(*this, opName);
}

} // namespace engine
