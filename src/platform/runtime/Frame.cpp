/*
 * Runs a frame as one fixed sequence of calls: the clock first, then services, queued main-thread
 * work, input and pending starts, then the fixed, normal and late updates, with clean-up last.
 */
#include "platform/runtime/Frame.h"

#include "platform/core/SceneManager.h"
#include "platform/core/internal/Destruction.h"
#include "platform/core/internal/HandlerOrder.h"
#include "platform/core/internal/Lifecycle.h"
#include "platform/input/InputStep.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/Services.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace engine {

void RunFrame(std::int64_t realFrameUs) {
    Time::BeginFrame(realFrameUs);
    Services::BeginFrame();
    MainThreadQueue::Drain();
    RunInputStep();
    Lifecycle::RunPendingStarts();
    // The step count is taken once, before the loop: at 0 neither call runs, at 2 the order is
    // fixed update, contacts, fixed update, contacts.
    for (int steps = Time::TakeFixedSteps(); steps > 0; --steps) {
        HandlerOrder::DispatchFixedUpdate();
        Physics::StepContacts();
    }
    HandlerOrder::DispatchUpdate();
    Scheduler::RunDueRoutines();
    Scheduler::RunDueInvokes();
    HandlerOrder::DispatchLateUpdate();
    Destruction::RunDeferredDestroys();
    SceneManager::RunPendingLoad();
    PrefsStore::Flush();
}

} // namespace engine
