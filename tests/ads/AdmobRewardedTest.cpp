/*
 * Checks the rewarded and rewarded interstitial ads of the ad manager: which one a request shows,
 * when the player is credited, what is logged, when a new ad is loaded, and when the no-network
 * panel opens instead. A test usually builds a manager, completes or fails its pending loads,
 * sends a show request with a reward action, then fires ad events by ad id. Those events are
 * queued, so a test delivers them before it looks at the log or the flags. The two formats differ
 * in the order of action and log, in the flags they clear and in whether they reload after
 * closing.
 */
#include "AdManagerFixture.h"

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/AdNetworkTesting.h"

#include <functional>

using namespace engine;
using namespace ads_test;

namespace {

// Tests here finish or fail loads, or go through Ready, and keep the ids of the completed ads to
// compare them with what was shown or to fire events at them.
class AdmobRewardedThreaded : public AdManagerTest {
protected:
    // Initialises, then loads both rewarded formats.
    AdmobAdManager& Ready(Json fields = FullFields()) {
        // Initialise must come before the two Complete calls, as it starts the loads that they
        // finish.
        auto& manager = Build(std::move(fields));
        Initialise();
        rewardedInterstitial_ = Complete(AdFormat::RewardedInterstitial);
        rewarded_ = Complete(AdFormat::Rewarded);
        return manager;
    }
    [[nodiscard]] static std::vector<int> Shown() { return ObjectIds(AdCallKind::Show); }
    [[nodiscard]] bool PanelActive() const { return world_.Get("/Ads/NoNet").activeSelf(); }
    // The action captures the fixture, so one counter adds up the rewards of every request in a
    // test.
    std::function<void()> CountReward() {
        return [this] { ++rewards_; };
    }

    int rewarded_ = 0;
    int rewardedInterstitial_ = 0;
    int rewards_ = 0;
};

class AdmobRewarded : public AdManagerTest {};

TEST_F(AdmobRewardedThreaded, RewardedFirstThenRewardedInterstitialThenThePanel) {
    auto& manager = Ready();
    manager.Show_RewardedVideoAd_RewardedIntersitialAd(CountReward());
    EXPECT_EQ(Shown(), std::vector<int>{rewarded_});
    // A request uses up one ad only. The second format stays loaded while the first can still be
    // shown.
    EXPECT_TRUE(manager._rewardedInterstitialAd->CanShowAd()) << "kept for a later request";
    EXPECT_TRUE(manager.isLoadedRewardedIntersitialAd);

    manager.Show_RewardedVideoAd_RewardedIntersitialAd(CountReward());
    EXPECT_EQ(Shown(), (std::vector<int>{rewarded_, rewardedInterstitial_}));
    EXPECT_FALSE(PanelActive());

    // Both ads are spent by now and no load has been completed since, so the third request has
    // nothing to show and opens the panel.
    manager.Show_RewardedVideoAd_RewardedIntersitialAd(CountReward());
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_TRUE(PanelActive());
    world_.StepFrames(1);
    // Three requests were made but no reward was granted: showing an ad does not credit the player
    // by itself.
    EXPECT_EQ(rewards_, 0);
}

TEST_F(AdmobRewardedThreaded, RewardedActionRunsBeforeTheLogOncePerReward) {
    auto& manager = Ready();
    manager.Show_RewardedVideoAd_RewardedIntersitialAd([] { Debug::Log("credited"); });
    // Marks the current end of the log, so that the comparison below sees just the lines added
    // after it.
    auto from = world_.Messages().size();
    ASSERT_TRUE(AdNetworkTesting::GrantReward(rewarded_, {"coins", 5}));
    // The large amount checks the number format: it must print as 1000000 and not in exponent
    // form. A second grant on the same ad also shows that the action is not used up by the first.
    ASSERT_TRUE(AdNetworkTesting::GrantReward(rewarded_, {"coins", 1000000}));
    Deliver();
    EXPECT_EQ(LinesSince(from),
              (std::vector<std::string>{
                  "credited", "Rewarded ad rewarded the user. Type: coins, amount: 5.", "credited",
                  "Rewarded ad rewarded the user. Type: coins, amount: 1000000."}));
}

TEST_F(AdmobRewardedThreaded, RewardedInterstitialLogsAndClearsItsFlagBeforeTheAction) {
    Json fields = FullFields();
    // With the rewarded video switched off, the request goes straight to the rewarded
    // interstitial, so just that one load is completed.
    fields["wantToShowVideoAd"] = false;
    auto& manager = Build(fields);
    Initialise();
    int adId = Complete(AdFormat::RewardedInterstitial);
    manager.Show_RewardedVideoAd_RewardedIntersitialAd([&manager] {
        // The action reads the flag at the moment it runs, which puts the order of clearing and
        // crediting into the log itself.
        Debug::Log(manager.isLoadedRewardedIntersitialAd ? "flag still set" : "flag cleared");
    });
    auto from = world_.Messages().size();
    ASSERT_TRUE(AdNetworkTesting::GrantReward(adId, {"coins", 2.5}));
    Deliver();
    EXPECT_EQ(LinesSince(from),
              (std::vector<std::string>{
                  "Rewarded interstitial ad rewarded the user. Type: coins, amount: 2.5.",
                  "flag cleared"}));
}

TEST_F(AdmobRewardedThreaded, RewardOutlivingItsSceneStillCredits) {
    auto& manager = Ready();
    // The request is made in one scene and the reward arrives in another, as when a menu starts
    // the game while its ad is still open.
    world_.LoadSceneText(R"({"objects": [{"name": "MenuLike"}]})", "Menu");
    manager.Show_RewardedVideoAd_RewardedIntersitialAd(
        [] { PlayerPrefs::SetInt("TotalCash", PlayerPrefs::GetInt("TotalCash") + 1000); });
    world_.LoadSceneText(R"({"objects": [{"name": "GameLike"}]})", "Game");
    world_.StepFrames(1);
    ASSERT_TRUE(AdNetworkTesting::GrantReward(rewarded_, {"coins", 1}));
    Deliver();
    // The balance starts at 0, so a single credit gives exactly 1000; a lost or doubled reward
    // would show here.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 1000);
}

TEST_F(AdmobRewardedThreaded, RewardedReloadsWhenClosedOrFailedToShow) {
    auto& manager = Ready();
    manager.Show_RewardedVideoAd_RewardedIntersitialAd(CountReward());
    // Set by hand, to see whether the event clears it.
    manager.wentToBackground = true;
    auto from = world_.Messages().size();
    Fire(rewarded_, AdEvent::Closed);
    EXPECT_EQ(LinesSince(from), (std::vector<std::string>{"Rewarded ad full screen content closed.",
                                                          "Loading the rewarded ad."}));
    EXPECT_FALSE(manager.wentToBackground);
    // The old ad is dropped at once, and the slot stays null until the new load completes.
    EXPECT_EQ(manager._rewardedAd, nullptr);

    // The reload made a new ad with an id of its own, so the next event must be fired at this id
    // and not at rewarded_.
    int next = Complete(AdFormat::Rewarded);
    manager.wentToBackground = true;
    ASSERT_TRUE(AdNetworkTesting::FireFailedToShow(next, {AdErrorCode::Internal, "oops"}));
    Deliver();
    EXPECT_EQ(world_.Messages(LogLevel::Error),
              std::vector<std::string>{
                  "Rewarded ad failed to open full screen content with error : oops"});
    EXPECT_FALSE(manager.wentToBackground);
    // Three loads: the one from Initialise, one after the close and one after the failure to show.
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::Rewarded), 3);
}

TEST_F(AdmobRewardedThreaded, RewardedOtherEventsOnlyLog) {
    auto& manager = Ready();
    manager.Show_RewardedVideoAd_RewardedIntersitialAd(CountReward());
    manager.wentToBackground = true;
    auto from = world_.Messages().size();
    // The value is logged as given, 1500, with no conversion of units.
    ASSERT_TRUE(AdNetworkTesting::FirePaid(rewarded_, {1500, "EUR"}));
    ASSERT_TRUE(AdNetworkTesting::FireEvent(rewarded_, AdEvent::ImpressionRecorded));
    ASSERT_TRUE(AdNetworkTesting::FireEvent(rewarded_, AdEvent::Clicked));
    ASSERT_TRUE(AdNetworkTesting::FireEvent(rewarded_, AdEvent::Opened));
    // One delivery runs all four queued events, and the log must keep the order in which they were
    // fired.
    Deliver();
    EXPECT_EQ(LinesSince(from),
              (std::vector<std::string>{
                  "Rewarded ad paid 1500 EUR.", "Rewarded ad recorded an impression.",
                  "Rewarded ad was clicked.", "Rewarded ad full screen content opened."}));
    // These events leave the flag alone in this format, while most of them clear it for the
    // rewarded interstitial, as the table in the next test shows.
    EXPECT_TRUE(manager.wentToBackground);
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::Rewarded), 1);
}

// Each row gives one event, its log line and level, and the two flags expected after it. A click
// is the one event here that leaves wentToBackground set, and closing is the one that clears the
// loaded flag.
TEST_F(AdmobRewardedThreaded, RewardedInterstitialEventsAndTheFlagsTheyClear) {
    struct Case {
        const char* name;
        std::function<bool(int adId)> fire;
        std::string line;
        LogLevel level;
        bool clearsBackground;
        bool loadedAfter;
    };
    const Case cases[] = {
        {"opened", [](int id) { return AdNetworkTesting::FireEvent(id, AdEvent::Opened); },
         "Rewarded interstitial ad full screen content opened.", LogLevel::Info, true, true},
        {"paid",
         [](int id) {
             return AdNetworkTesting::FirePaid(id, {20, "USD"});
         },
         "Rewarded interstitial ad paid 20 USD.", LogLevel::Info, true, true},
        {"impression",
         [](int id) { return AdNetworkTesting::FireEvent(id, AdEvent::ImpressionRecorded); },
         "Rewarded interstitial ad recorded an impression.", LogLevel::Info, true, true},
        {"clicked", [](int id) { return AdNetworkTesting::FireEvent(id, AdEvent::Clicked); },
         "Rewarded interstitial ad was clicked.", LogLevel::Info, false, true},
        {"closed", [](int id) { return AdNetworkTesting::FireEvent(id, AdEvent::Closed); },
         "Rewarded interstitial ad full screen content closed.", LogLevel::Info, true, false},
        {"failed to show",
         [](int id) {
             return AdNetworkTesting::FireFailedToShow(id, {AdErrorCode::Internal, "gone"});
         },
         "Rewarded interstitial ad failed to open full screen content with error : gone",
         LogLevel::Error, true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json fields = FullFields();
        fields["wantToShowVideoAd"] = false;
        // Each case gets its own manager, named M0 to M5, so flags changed by one event can't
        // carry over to the next.
        auto& manager = Build(fields, "M" + std::to_string(n++));
        manager.LoadRewardedInterstitialAd();
        int adId = Complete(AdFormat::RewardedInterstitial);
        // Set to true before the event, so that a cleared flag can be told from one that was never
        // set.
        manager.wentToBackground = true;
        manager.isLoadingRewardedINtersitialAd = true;
        // Building and loading write log lines and calls of their own. They are dropped so that
        // just the effect of the one event is counted.
        world_.ClearLog();
        AdNetwork::ClearCalls();

        ASSERT_TRUE(c.fire(adId));
        Deliver();
        // Must hold before the entry at index 0 is read, hence an assertion that stops the test.
        ASSERT_EQ(world_.LogEntries().size(), 1u);
        EXPECT_EQ(world_.LogEntries()[0].message, c.line);
        EXPECT_EQ(world_.LogEntries()[0].level, c.level);
        // The flag was set to true above, so it must end as the opposite of clearsBackground.
        EXPECT_EQ(manager.wentToBackground, !c.clearsBackground);
        EXPECT_EQ(manager.isLoadedRewardedIntersitialAd, c.loadedAfter);
        EXPECT_EQ(Count(AdCallKind::Load), 0) << "its events start no load";
    }
}

TEST_F(AdmobRewardedThreaded, FailedLoadsAreLoggedAsErrorsAndNotRetried) {
    auto& manager = Build();
    Initialise();
    Fail(AdFormat::Rewarded, "No fill.");
    Fail(AdFormat::RewardedInterstitial, "Network error.");
    // The two messages differ in the case of their first letter, and the comparison is exact.
    EXPECT_EQ(world_.Messages(LogLevel::Error),
              (std::vector<std::string>{
                  "Rewarded ad failed to load an ad with error : No fill.",
                  "rewarded interstitial ad failed to load an ad with error : Network error."}));
    // A failed load must also reset the loading flag, or the check for a pending load would block
    // each later attempt.
    EXPECT_FALSE(manager.isLoadingRewardedINtersitialAd);
    EXPECT_FALSE(manager.isLoadedRewardedIntersitialAd);
    world_.Advance(5);
    // Still one load per format after time has passed, so a failure starts no timed retry.
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::Rewarded), 1);
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::RewardedInterstitial), 1);
}

TEST_F(AdmobRewardedThreaded, RewardedInterstitialLoadsOnlyWhenNoneIsPendingOrShowable) {
    auto& manager = Build();
    manager.LoadRewardedInterstitialAd();
    manager.LoadRewardedInterstitialAd();
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::RewardedInterstitial), 1) << "one in flight";

    int adId = Complete(AdFormat::RewardedInterstitial);
    manager.LoadRewardedInterstitialAd();
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::RewardedInterstitial), 1) << "one showable";

    // Expiry makes the loaded ad impossible to show without any event being fired, so the next
    // load call has to ask the ad itself.
    ASSERT_TRUE(AdNetworkTesting::Expire(adId));
    manager.LoadRewardedInterstitialAd();
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::RewardedInterstitial), 2);
    // The expired ad is let go as soon as the new request starts, not when it completes.
    EXPECT_EQ(manager._rewardedInterstitialAd, nullptr);
    EXPECT_TRUE(manager.isLoadingRewardedINtersitialAd);
}

TEST_F(AdmobRewardedThreaded, StopShowingAdsStillLoadsTheRewardedInterstitialButShowsNothing) {
    Json fields = FullFields();
    fields["stopShowingAds"] = true;
    auto& manager = Build(fields);
    Initialise();
    // stopShowingAds holds back the rewarded load but not the rewarded interstitial one, so there
    // is an ad that could be shown but must not be.
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::Rewarded), 0);
    Complete(AdFormat::RewardedInterstitial);

    manager.Show_RewardedVideoAd_RewardedIntersitialAd(CountReward());
    EXPECT_EQ(Count(AdCallKind::Show), 0);
    EXPECT_FALSE(PanelActive()) << "a showable advert was found, so no panel";
}

TEST_F(AdmobRewarded, StopShowingAdsWithoutTheRewardedInterstitialOpensThePanel) {
    Json fields = FullFields();
    fields["stopShowingAds"] = true;
    fields["wantToShowRewardedInterstitialAd"] = false;
    auto& manager = Build(fields);
    // Called directly, without Initialise, to show that each load method checks the settings
    // itself.
    manager.LoadRewardedInterstitialAd();
    manager.LoadRewardedAd();
    EXPECT_EQ(Count(AdCallKind::Load), 0);
    manager.Show_RewardedVideoAd_RewardedIntersitialAd([] {});
    EXPECT_TRUE(world_.Get("/Ads/NoNet").activeSelf());
}

TEST_F(AdmobRewarded, PanelShowsForOneAndAHalfSecondsPerRequest) {
    auto& manager = Build();
    auto& panel = world_.Get("/Ads/NoNet");
    int rewards = 0;
    manager.Show_RewardedVideoAd_RewardedIntersitialAd([&rewards] { ++rewards; });
    EXPECT_TRUE(panel.activeSelf());
    // A frame is 20 ms here, so 1.5 s takes 75 frames. The first request is due to close the panel
    // at frame 75 and the second, made at frame 50, at frame 125.
    world_.StepFrames(50); // 1 s
    manager.Show_RewardedVideoAd_RewardedIntersitialAd([&rewards] { ++rewards; });

    // Frame 74, one short of the first deadline. The second request has not pushed that deadline
    // back.
    world_.StepFrames(24);
    EXPECT_TRUE(panel.activeSelf());
    world_.StepFrames(1); // 1.5 s after the first request
    EXPECT_FALSE(panel.activeSelf());

    world_.StepFrames(25);
    // Reopened by hand at frame 100, so that the closing by the second timer at frame 125 can be
    // seen at all.
    panel.SetActive(true);
    world_.StepFrames(24);
    EXPECT_TRUE(panel.activeSelf());
    world_.StepFrames(1); // 1.5 s after the second
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(Count(AdCallKind::Show), 0);
}

TEST_F(AdmobRewarded, MissingPanelIsAnErrorOfThatRequestOnly) {
    Json fields = FullFields();
    fields["noNetPanel"] = nullptr;
    auto& manager = Build(fields);
    // The request must report the missing panel as one error and then return, leaving the manager
    // able to serve the banner call below.
    manager.Show_RewardedVideoAd_RewardedIntersitialAd([] {});
    EXPECT_EQ(world_.Messages(LogLevel::Error).size(), 1u);
    manager.ShowAdMobBannerTop();
    EXPECT_EQ(Count(AdCallKind::CreateBanner), 1);
}

} // namespace
