/*
 * Turns the ad network's recorded calls into simple answers for tests, and sets the network to
 * manual so that it answers no request by itself.
 */
#include "AdCalls.h"

#include "platform/services/AdNetwork.h"

#include <algorithm>

namespace parking_test {

void ListenToNoAdvert() {
    engine::AdNetwork::SetManual(true);
}

// Counts the whole record, so callers compare it with a count taken earlier.
int InterstitialLoads() {
    auto calls = engine::AdNetwork::Calls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const auto& c) {
        return c.kind == engine::AdCallKind::Load && c.format == engine::AdFormat::Interstitial;
    }));
}

bool TopLeftBannerRequested() {
    auto calls = engine::AdNetwork::Calls();
    return std::any_of(calls.begin(), calls.end(), [](const auto& c) {
        return c.kind == engine::AdCallKind::CreateBanner &&
               c.position == engine::AdPosition::TopLeft;
    });
}

} // namespace parking_test
