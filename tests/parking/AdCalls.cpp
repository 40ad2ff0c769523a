/*
 * Boils the ad network's call log down to plain numbers and flags, so the parking tests need none
 * of its types.
 */
#include "AdCalls.h"

#include "platform/services/AdNetwork.h"
#include "platform/testing/AdNetworkTesting.h"

#include <algorithm>

namespace parking_test {

void ListenToNoAdvert() {
    engine::AdNetworkTesting::SetManual(true);
}

// Counts since the log began, so a test takes a reading before the action and compares afterwards.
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

BannerSizeDp NewestAdaptiveBanner() {
    auto calls = engine::AdNetwork::Calls();
    // Searching from the back finds the latest matching call first; earlier adaptive banners are
    // passed over.
    auto it = std::find_if(calls.rbegin(), calls.rend(), [](const auto& c) {
        return c.kind == engine::AdCallKind::CreateBanner &&
               c.size.kind == engine::AdSize::Kind::AnchoredAdaptive;
    });
    return it == calls.rend() ? BannerSizeDp{} : BannerSizeDp{it->size.width, it->size.height};
}

ScreenSidesDp DeviceScreenSides() {
    auto settings = engine::AdNetwork::Settings();
    return {settings.screenShortSideDp, settings.screenLongSideDp};
}

} // namespace parking_test
