/*
 * Passes the game-time switch, the per-frame catch-up and the reset on to the ad network and then
 * the remote config.
 */
#include "platform/services/Services.h"

#include "platform/services/AdNetwork.h"
#include "platform/services/Analytics.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/RemoteConfig.h"
#include "platform/time/Time.h"

namespace engine::Services {

void UseGameTime(bool gameTime) {
    AdNetwork::UseGameTime(gameTime, Time::RealClockUs());
    RemoteConfig::DefaultInstance().UseGameTime(gameTime, Time::RealClockUs());
}

void BeginFrame() {
    AdNetwork::CatchUp(Time::RealClockUs());
    RemoteConfig::DefaultInstance().CatchUp(Time::RealClockUs());
}

void Reset() {
    AdNetwork::Reset();
    RemoteConfig::DefaultInstance().Reset();
    Analytics::Reset();
    // Follows the service resets, so main-thread work they queued up to that point is discarded as
    // well.
    MainThreadQueue::Clear();
    UseGameTime(false);
}

} // namespace engine::Services
