/*
 * Runs one frame in a fixed order, from clock, input and starts through the updates, routines and
 * delayed calls. Deferred destroys and a pending scene load come after the late update, so neither
 * happens between this frame's update phases.
 */
#include "platform/time/Frame.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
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
    Engine::RunPendingStarts();
    // The step count is taken once; at zero the frame has no fixed update.
    for (int steps = Time::TakeFixedSteps(); steps > 0; --steps) {
        Engine::DispatchFixedUpdate();
        Physics::StepContacts();
    }
    Engine::DispatchUpdate();
    Scheduler::RunDueRoutines();
    Scheduler::RunDueInvokes();
    Engine::DispatchLateUpdate();
    Engine::RunDeferredDestroys();
    SceneManager::RunPendingLoad();
    PrefsStore::Flush();
}

void ShutdownGame() {
    PrefsStore::Close();
    Engine::Reset();
    SceneManager::Reset();
}

} // namespace engine
