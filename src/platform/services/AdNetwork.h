#pragma once

#include "platform/services/AdTypes.h"
#include "platform/services/BannerView.h"
#include "platform/services/FullScreenAd.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct AdNetworkSettings {
    double fillRate = 1.0; // share of loads that get an advert
    std::chrono::milliseconds initLatency{10};
    std::chrono::milliseconds loadLatency{50};
    std::chrono::milliseconds displayTime{300}; // a full-screen advert, from opened to closed
    bool showPausesApp = true;                  // a full-screen show pauses, then resumes the app
    std::string noFillMessage = "No fill.";
    std::string alreadyShownMessage = "The ad has already been shown.";
    std::string expiredMessage = "The ad has expired.";
    Reward reward{"Reward", 1.0};
    AdValue paidValue{1000, "USD"};
    std::uint32_t seed = 1; // of the fill decisions
    // The device screen's sides; which one lies on top is the Screen's orientation.
    int screenShortSideDp = 411;
    int screenLongSideDp = 891;
};

enum class AdCallKind {
    Initialize,
    Load,
    Show,
    Destroy,
    CreateBanner,
    LoadBanner,
    ShowBanner,
    HideBanner,
    DestroyBanner,
};

// One call the game made into the network, as recorded for tests.
struct AdCall {
    AdCallKind kind = AdCallKind::Initialize;
    AdFormat format = AdFormat::Banner;
    int objectId = 0; // the advert or banner view; 0 for Initialize and full-screen loads
    int loadId = 0;   // Load and LoadBanner
    std::string unitId{};
    AdSize size{};                         // banners
    AdPosition position = AdPosition::Top; // banners
    std::set<std::string> keywords{};      // loads
};

// A load that waits for the test to complete it (manual mode).
struct PendingLoad {
    int loadId = 0;
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    std::set<std::string> keywords;
    int bannerId = 0; // banner loads
};

enum class AdEvent { Opened, Closed, ImpressionRecorded, Clicked };

// The simulated mobile ad network. It runs on a thread of its own: every initialisation
// completion, load completion, advert event and reward is delivered on that thread, once.
// By default it fills every load after a short latency and plays each full-screen show through
// (opened, impression, paid, then after the display time the reward and closed). Tests drive it
// step by step through AdNetworkTesting (platform/testing).
class AdNetwork {
public:
    using Duration = std::chrono::milliseconds;

    static void Initialize(std::function<void()> onComplete);

    // Called on the network's thread with true when a full-screen show takes the app to the
    // background and false when it returns. The engine routes it to the pause handlers.
    static void SetAppPauseHandler(std::function<void(bool paused)> handler);

    [[nodiscard]] static AdNetworkSettings Settings();
    static void SetSettings(AdNetworkSettings settings);
    // The screen's width in dp in its current orientation.
    [[nodiscard]] static int ScreenWidthDp();

    [[nodiscard]] static bool IsNetworkThread();

    // Fast-forward: latencies and display times count in game time, from `nowUs` on; each
    // delivery happens in CatchUp once the game clock reaches it (see ServiceThread).
    static void UseGameTime(bool gameTime, std::int64_t nowUs);
    static void CatchUp(std::int64_t nowUs);

    // Until the thread has delivered everything queued, follow-ups included. False on time-out.
    static bool WaitIdle(Duration timeout = Duration{5000});

    [[nodiscard]] static std::vector<AdCall> Calls();
    static void ClearCalls();
    // Full-screen adverts that began to play since the last Reset, by format.
    [[nodiscard]] static std::map<AdFormat, int> ShownCounts();
    // Ids of the banner views now on screen, oldest first.
    [[nodiscard]] static std::vector<int> BannersOnScreen();

    // Between tests: joins the thread, drops everything queued or pending undelivered, destroys
    // every live advert and view (breaking handler cycles), clears the record, the pause handler
    // and the manual mode, and restores the default settings. Ids keep counting.
    static void Reset();
};

} // namespace engine
