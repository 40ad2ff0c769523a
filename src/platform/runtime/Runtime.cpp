/*
 * Wires the ad network's pause signal to the component handlers and returns process-wide state to
 * its start in a fixed order, with the wiring redone near the end.
 */
#include "platform/runtime/Runtime.h"

#include "platform/core/Random.h"
#include "platform/core/SceneLoading.h"
#include "platform/core/SceneManager.h"
#include "platform/core/internal/Destruction.h"
#include "platform/core/internal/EngineAccess.h"
#include "platform/core/internal/HandlerOrder.h"
#include "platform/core/internal/Lifecycle.h"
#include "platform/core/internal/ObjectTable.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/Services.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace engine {

void InstallServices() {
    AdNetwork::SetAppPauseHandler([](bool paused) {
        // The handler runs on the network's thread, so it posts the dispatch to main; the flag is
        // captured by value because the post outlives this call.
        PostToMain([paused] { HandlerOrder::SendApplicationPause(paused); }, "application pause");
    });
}

void ResetRuntime() {
    PrefsStore::Close();
    Destruction::Reset();
    Lifecycle::Reset();
    HandlerOrder::Reset();
    ObjectTable::Reset();
    Scheduler::Reset();
    SceneLoading::Reset();
    Random::InitState(Random::kDefaultSeed);
    EngineAccess::RunStaticResets();
    Services::Reset();
    // AdNetwork::Reset drops the pause handler, so it is installed after the services' reset, not
    // before.
    InstallServices();
    Time::Reset();
}

} // namespace engine
