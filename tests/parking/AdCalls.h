#pragma once

// What the parking-jam mode asked of the ad network (kept apart from the screen's headers).
namespace parking_test {

void ListenToNoAdvert();
[[nodiscard]] int InterstitialLoads();
[[nodiscard]] bool TopLeftBannerRequested();

struct BannerSizeDp {
    int width = 0;
    int height = 0;
};
// The newest anchored adaptive banner asked for; 0 by 0 if none.
[[nodiscard]] BannerSizeDp NewestAdaptiveBanner();
struct ScreenSidesDp {
    int shortSide = 0;
    int longSide = 0;
};
[[nodiscard]] ScreenSidesDp DeviceScreenSides();

} // namespace parking_test
