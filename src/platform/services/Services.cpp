#include "platform/services/Services.h"

#include "platform/core/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Analytics.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/RemoteConfig.h"

namespace engine::Services {

void Install() {
    AdNetwork::SetAppPauseHandler([](bool paused) {
        PostToMain([paused] { Engine::SendApplicationPause(paused); }, "application pause");
    });
}

void Reset() {
    AdNetwork::Reset();
    RemoteConfig::DefaultInstance().Reset();
    Analytics::Reset();
    MainThreadQueue::Clear();
    Install();
}

} // namespace engine::Services
