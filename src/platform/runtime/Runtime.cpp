#include "platform/runtime/Runtime.h"

#include "platform/core/Destruction.h"
#include "platform/core/EngineAccess.h"
#include "platform/core/HandlerOrder.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/ObjectTable.h"
#include "platform/core/Random.h"
#include "platform/core/SceneLoading.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/Services.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace engine {

void InstallServices() {
    AdNetwork::SetAppPauseHandler([](bool paused) {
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
    InstallServices();
    Time::Reset();
}

} // namespace engine
