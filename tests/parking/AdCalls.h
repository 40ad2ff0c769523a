#pragma once

// What the parking-jam mode asked of the ad network (kept apart from the screen's headers).
namespace parking_test {

void ListenToNoAdvert();
[[nodiscard]] int InterstitialLoads();
[[nodiscard]] bool TopLeftBannerRequested();

} // namespace parking_test
