/*
 * Drives the ad manager through a simulated network that acts only when told to, and checks the
 * calls it makes, its public state and its exact log lines. A typical test builds a scene with one
 * manager, requests or completes a load, fires advert events and then counts loads, shows and
 * destroys. Network reports take effect in the next frame, so the fixture's helpers step one after
 * each report; tests that call the network directly must do so themselves. The last two tests
 * cover the choice of unit ids.
 */
#include "AdManagerFixture.h"

#include "platform/core/Log.h"
#include "platform/testing/AdNetworkTesting.h"
#include "platform/time/Time.h"

using namespace engine;
using namespace ads_test;

namespace {

class AdmobAdManagerThreaded : public AdManagerTest {};
class AdmobUnitIds : public AdManagerTest {};

TEST_F(AdmobAdManagerThreaded, InitialisationLoadsEachFormatInOrder) {
    Json fields = FullFields();
    // An empty first entry beside a set second one shows that initialisation fills in the first
    // and leaves the other as it was.
    fields["admobBannerIds"] = {"", "B"};
    auto& manager = Build(fields);
    EXPECT_EQ(AdmobAdManager::instance.get(), &manager);
    EXPECT_TRUE(manager.gameObject().IsPersistent());
    EXPECT_EQ(Count(AdCallKind::Load), 0) << "nothing loads before the network is ready";

    ASSERT_TRUE(AdNetworkTesting::CompleteInitialization());
    // The network has finished, but no frame has run yet, so the manager must not have reacted.
    ASSERT_TRUE(AdNetwork::WaitIdle());
    EXPECT_TRUE(world_.Messages().empty()) << "the completion waits for the main thread";
    EXPECT_EQ(Count(AdCallKind::Load), 0);
    world_.StepFrames(1);

    // Three load lines for four loads: the app-open load writes none.
    EXPECT_EQ(world_.Messages(), (std::vector<std::string>{"startInit", "loading intersitial ad",
                                                           "Loading the rewarded interstitial ad.",
                                                           "Loading the rewarded ad."}));
    auto loads = Calls(AdCallKind::Load);
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(loads[0].format, AdFormat::Interstitial);
    EXPECT_EQ(loads[1].format, AdFormat::AppOpen);
    EXPECT_EQ(loads[2].format, AdFormat::RewardedInterstitial);
    EXPECT_EQ(loads[3].format, AdFormat::Rewarded);
    // The rewarded interstitial request alone carries a keyword; the other formats must send an
    // empty set.
    for (auto& load : loads) {
        auto expected = load.format == AdFormat::RewardedInterstitial
                            ? std::set<std::string>{AdmobAdManager::kRewardedInterstitialKeyword}
                            : std::set<std::string>{};
        EXPECT_EQ(load.keywords, expected) << AdFormatName(load.format);
    }
    EXPECT_EQ(manager.admobBannerIds,
              (std::vector<std::string>{std::string(TestAdUnitIds::kBanner), "B"}));
}

TEST_F(AdmobAdManagerThreaded, SecondShowRequestWhileLoadingStartsNoLoad) {
    // Initialisation is never completed here, so the one load counted below comes from the first
    // show request.
    auto& manager = Build();
    manager.ShowAdmobInterstitialAd();
    // Set between the requests to show that even a request that starts no load clears it.
    manager.wentToBackground = true;
    manager.ShowAdmobInterstitialAd();

    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::Interstitial), 1);
    EXPECT_EQ(world_.CountLogged("loading intersitial ad"), 1);
    EXPECT_TRUE(manager.isLoadingIntersitialAd);
    EXPECT_FALSE(manager.wentToBackground);
}

TEST_F(AdmobAdManagerThreaded, ShownInterstitialThatCannotShowIsKeptUntilAnEvent) {
    auto& manager = Build();
    manager.LoadInterstitialAd();
    int adId = Complete(AdFormat::Interstitial);
    EXPECT_TRUE(world_.LoggedContaining("Interstitial ad loaded with response : response sim-"));
    manager.ShowAdmobInterstitialAd();
    ASSERT_EQ(Count(AdCallKind::Show), 1);

    // Shown, its events not yet in: a second request neither shows nor replaces it.
    manager.ShowAdmobInterstitialAd();
    EXPECT_EQ(Count(AdCallKind::Show), 1);
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::Interstitial), 1) << "the busy flag holds";
    EXPECT_EQ(manager._interstitialAd->Id(), adId);

    auto from = world_.Messages().size();
    // Fired directly rather than through Fire, because this event carries an error; Deliver then
    // runs the handler.
    ASSERT_TRUE(AdNetworkTesting::FireFailedToShow(adId, {AdErrorCode::Internal, "internal"}));
    Deliver();
    // The reload's own line falls between the handler's two lines, so the new load starts inside
    // the handler.
    EXPECT_EQ(LinesSince(from), (std::vector<std::string>{"fail To load", "loading intersitial ad",
                                                          "intersitial ad fail to load"}));
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::Interstitial), 2);
    EXPECT_EQ(Count(AdCallKind::Destroy, AdFormat::Interstitial), 1);
    // The failed advert is destroyed and its replacement is still pending, which is why the
    // pointer is null while the busy flag is set.
    EXPECT_EQ(manager._interstitialAd, nullptr);
    EXPECT_TRUE(manager.isLoadingIntersitialAd);
}

TEST_F(AdmobAdManagerThreaded, ExpiredInterstitialIsReplacedByTheNextShowRequest) {
    auto& manager = Build();
    manager.LoadInterstitialAd();
    int adId = Complete(AdFormat::Interstitial);
    // The manager still holds the advert, but it can no longer be shown.
    ASSERT_TRUE(AdNetworkTesting::Expire(adId));

    // The request shows nothing: it destroys the expired advert and starts a second load in its
    // place.
    manager.ShowAdmobInterstitialAd();
    EXPECT_EQ(Count(AdCallKind::Show), 0);
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::Interstitial), 2);
    EXPECT_EQ(Count(AdCallKind::Destroy, AdFormat::Interstitial), 1);
    EXPECT_EQ(manager._interstitialAd, nullptr);
    EXPECT_TRUE(manager.isLoadingIntersitialAd);
    // Completing the second load proves that the manager takes the replacement and can show it.
    EXPECT_NE(Complete(AdFormat::Interstitial), 0);
    EXPECT_TRUE(manager._interstitialAd->CanShowAd());
}

TEST_F(AdmobAdManagerThreaded, ShownInterstitialReloadsWhenClosed) {
    auto& manager = Build();
    manager.LoadInterstitialAd();
    int adId = Complete(AdFormat::Interstitial);
    manager.ShowAdmobInterstitialAd();
    ASSERT_EQ(Count(AdCallKind::Show, AdFormat::Interstitial), 1);
    manager.ShowAdmobInterstitialAd();
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::Interstitial), 1)
        << "a spent advert waits for its events while the busy flag holds";

    // Set by hand so that the checks below can see the Opened event clear it.
    manager.wentToBackground = true;
    Fire(adId, AdEvent::Opened);
    EXPECT_TRUE(world_.Logged("Intersitial ad opened"));
    EXPECT_FALSE(manager.isLoadingIntersitialAd);
    EXPECT_FALSE(manager.wentToBackground);

    auto from = world_.Messages().size();
    Fire(adId, AdEvent::Closed);
    // The load line comes before the closed line: the next advert is requested before the handler
    // reports the close.
    EXPECT_EQ(LinesSince(from),
              (std::vector<std::string>{"loading intersitial ad", "intersitial ad closed"}));
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::Interstitial), 2);
}

TEST_F(AdmobAdManagerThreaded, FailedInterstitialLoadWaitsForTheNextShowRequest) {
    auto& manager = Build();
    manager.LoadInterstitialAd();
    Fail(AdFormat::Interstitial, "No fill.");
    EXPECT_TRUE(world_.Logged("interstitial ad failed to load an ad with error : No fill."));
    EXPECT_FALSE(manager.isLoadingIntersitialAd);
    // Five seconds without a second load show that a failure is not retried on a timer. The
    // cleared busy flag is what lets the show request below load again.
    world_.Advance(5);
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::Interstitial), 1);

    manager.ShowAdmobInterstitialAd();
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::Interstitial), 2);
}

TEST_F(AdmobAdManagerThreaded, StopShowingAdsRefusesEverythingButTheRewardedInterstitial) {
    Json fields = FullFields();
    fields["stopShowingAds"] = true;
    auto& manager = Build(fields);
    Initialise();
    manager.ShowAdmobInterstitialAd();
    manager.ShowAdmobAppOpenAd();
    world_.SendApplicationPause(true);
    world_.SendApplicationPause(false);
    world_.Advance(1);

    // Of the four formats that initialisation otherwise loads, one remains, and neither the show
    // requests nor the resume adds another.
    EXPECT_EQ(UnitIds(AdCallKind::Load), (std::vector<std::string>{"rinter-1"}));
    EXPECT_FALSE(manager.wentToBackground);
    // The whole log is compared, so the refusals must also be silent.
    EXPECT_EQ(world_.Messages(),
              (std::vector<std::string>{"startInit", "Loading the rewarded interstitial ad."}));
}

// Resumes while the app-open advert waits: of quick resumes only the last one counts.
TEST_F(AdmobAdManagerThreaded, QuickResumesGiveOneAppOpenCheck) {
    auto& manager = Build();
    Initialise();
    // An advert must be ready, or a missing show below would prove nothing about the delay.
    Complete(AdFormat::AppOpen);
    ASSERT_NE(manager.appOpenAd, nullptr);

    for (int i = 0; i < 3; ++i) {
        world_.SendApplicationPause(true);
        world_.SendApplicationPause(false);
        world_.StepFrames(3); // 0.06 s
    }
    EXPECT_TRUE(manager.wentToBackground);
    // The first resume is now nine frames, 0.18 s, old. Had its check survived the later resumes,
    // it would have shown the advert by now.
    EXPECT_EQ(Count(AdCallKind::Show), 0);
    world_.StepFrames(4); // 0.14 s after the last resume
    EXPECT_EQ(Count(AdCallKind::Show), 0);
    // The eighth frame after the last resume brings the wait to 0.16 s, so the check falls between
    // 0.14 s and 0.16 s.
    world_.StepFrames(1);
    EXPECT_EQ(Count(AdCallKind::Show, AdFormat::AppOpen), 1);
    EXPECT_TRUE(manager.wentToBackground) << "showing does not clear it";

    // The next resume finds the advert spent and loads another.
    world_.SendApplicationPause(false);
    world_.Advance(0.2);
    EXPECT_EQ(Count(AdCallKind::Show, AdFormat::AppOpen), 1);
    // One load came from initialisation, the other from this resume.
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::AppOpen), 2);
    EXPECT_TRUE(world_.Logged("App open ad is not ready yet."));
}

TEST_F(AdmobAdManagerThreaded, ResumeAtTimeScaleZeroWaitsForTimeToRun) {
    auto& manager = Build();
    Initialise();
    Complete(AdFormat::AppOpen);
    // With the time scale at zero, two seconds of frames must not use up any of the delay.
    Time::timeScale = 0;
    world_.SendApplicationPause(true);
    world_.SendApplicationPause(false);
    world_.Advance(2);
    EXPECT_EQ(Count(AdCallKind::Show), 0);

    Time::timeScale = 1;
    // Just over the delay is enough once time runs, and the resume made at scale zero still
    // counts.
    world_.Advance(0.16);
    EXPECT_EQ(Count(AdCallKind::Show, AdFormat::AppOpen), 1);
    EXPECT_TRUE(manager.wentToBackground);
}

TEST_F(AdmobAdManagerThreaded, ClosedFullScreenAdvertBeforeTheCheckPreventsTheAppOpenAdvert) {
    auto& manager = Build();
    Initialise();
    // With an app-open advert ready, the missing show at the end can only come from the cleared
    // background flag.
    Complete(AdFormat::AppOpen);
    manager.LoadInterstitialAd();
    int interstitial = Complete(AdFormat::Interstitial);
    manager.ShowAdmobInterstitialAd();

    world_.SendApplicationPause(true);
    world_.SendApplicationPause(false);
    // Fire steps a single frame of 0.02 s, so the close is handled well before the delayed check.
    // The 0.2 s that follow outlast the delay.
    Fire(interstitial, AdEvent::Closed);
    world_.Advance(0.2);
    EXPECT_FALSE(manager.wentToBackground);
    EXPECT_EQ(Count(AdCallKind::Show, AdFormat::AppOpen), 0);
}

TEST_F(AdmobAdManagerThreaded, AppOpenFailureToShowLoadsAnother) {
    auto& manager = Build();
    Initialise();
    int adId = Complete(AdFormat::AppOpen);
    // No show was requested first: the event by itself makes the manager drop the advert and load
    // another.
    ASSERT_TRUE(AdNetworkTesting::FireFailedToShow(adId, {AdErrorCode::Internal, "busy screen"}));
    Deliver();
    EXPECT_TRUE(
        world_.Logged("App open ad failed to open full screen content with error : busy screen"));
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::AppOpen), 2);
    EXPECT_EQ(manager.appOpenAd, nullptr);

    Fail(AdFormat::AppOpen, "No fill.");
    EXPECT_FALSE(world_.LoggedContaining("No fill.")) << "a failed app-open load is silent";
    // Still two loads, so a failed load is not followed by a new attempt.
    EXPECT_EQ(Count(AdCallKind::Load, AdFormat::AppOpen), 2);
}

TEST_F(AdmobAdManagerThreaded, SecondManagerRunsOnButInstanceKeepsTheFirst) {
    auto& first = Build(FullFields(), "First");
    auto& second = Build(FullFields(), "Second");
    EXPECT_EQ(AdmobAdManager::instance.get(), &first);
    // Loading another scene checks that both managers outlive the one they came from.
    world_.LoadSceneText(R"({"objects": [{"name": "Other"}]})", "Other");
    world_.StepFrames(1);
    ASSERT_NO_THROW((void)world_.Get<AdmobAdManager>("/First"));
    ASSERT_NO_THROW((void)world_.Get<AdmobAdManager>("/Second"));

    EXPECT_EQ(Count(AdCallKind::Initialize), 2);
    // One completion answers both requests, so each manager logs its start and loads its four
    // formats, eight loads in all.
    Initialise();
    EXPECT_EQ(world_.CountLogged("startInit"), 2);
    EXPECT_EQ(Count(AdCallKind::Load), 8);

    // Each call completes the oldest pending load, so the two calls give each manager an advert of
    // its own.
    Complete(AdFormat::AppOpen);
    Complete(AdFormat::AppOpen);
    world_.SendApplicationPause(true);
    world_.SendApplicationPause(false);
    world_.Advance(0.2);
    EXPECT_EQ(Count(AdCallKind::Show, AdFormat::AppOpen), 2);
    EXPECT_TRUE(first.wentToBackground && second.wentToBackground);
    EXPECT_EQ(AdmobAdManager::instance.get(), &first);
}

TEST_F(AdmobAdManagerThreaded, ReportAfterTheManagerIsGoneIsDropped) {
    auto& manager = Build();
    manager.LoadInterstitialAd();
    // The load is still pending at this point; the frame below carries out the destruction before
    // the report arrives.
    Destroy(&manager.gameObject());
    world_.StepFrames(1);
    Complete(AdFormat::Interstitial);
    EXPECT_FALSE(world_.LoggedContaining("Interstitial ad loaded"));
    // The static reference must read as empty after its object is gone, not keep pointing at it.
    EXPECT_FALSE(AdmobAdManager::instance);
}

// ---- unit ids ----

struct UnitIdCase {
    AdFormat format;
    // The scene field's name and the member pointer below refer to the same id: one sets it
    // through the scene, the other reads it back.
    const char* field;
    void (AdmobAdManager::*load)();
    std::string AdmobAdManager::*member;
};

const UnitIdCase kUnitIdCases[] = {
    {AdFormat::Interstitial, "interstitialAdID", &AdmobAdManager::LoadInterstitialAd,
     &AdmobAdManager::interstitialAdID},
    {AdFormat::AppOpen, "appOpenAdID", &AdmobAdManager::LoadAppOpenAd,
     &AdmobAdManager::appOpenAdID},
    {AdFormat::Rewarded, "rewardedVideoID", &AdmobAdManager::LoadRewardedAd,
     &AdmobAdManager::rewardedVideoID},
    {AdFormat::RewardedInterstitial, "RewardeInterstitialAdID",
     &AdmobAdManager::LoadRewardedInterstitialAd, &AdmobAdManager::RewardeInterstitialAdID},
};

TEST_F(AdmobUnitIds, EmptyIdOrTestModeTakesTheTestIdForTheRun) {
    int managers = 0;
    for (const auto& c : kUnitIdCases) {
        for (bool empty : {false, true}) {
            for (bool testMode : {false, true}) {
                Json fields = FullFields();
                fields[c.field] = empty ? "" : "mine";
                fields["ShowTestAds"] = testMode;
                // Managers stay alive through the loop, so each of the 16 cases (four formats, id
                // set or empty, test mode on or off) needs its own object name.
                std::string object = "M" + std::to_string(managers++);
                auto& manager = Build(fields, object);
                // Drops the calls of earlier cases; otherwise the four cases of one format would
                // add up in the list compared below.
                AdNetwork::ClearCalls();
                (manager.*c.load)();

                // The configured id survives in one case of four: set, with test mode off.
                std::string expected =
                    empty || testMode ? std::string(TestAdUnitIds::For(c.format)) : "mine";
                SCOPED_TRACE(std::string(AdFormatName(c.format)) + (empty ? " empty" : " set") +
                             (testMode ? ", test mode" : ""));
                EXPECT_EQ(UnitIds(AdCallKind::Load, c.format), std::vector<std::string>{expected});
                // The chosen id is written back to the field, so it replaces the configured one
                // from then on.
                EXPECT_EQ(manager.*c.member, expected) << "the field keeps the id";
            }
        }
    }
}

TEST_F(AdmobUnitIds, BannerIdsResolvePerRequest) {
    struct Case {
        const char* entry;
        bool testMode;
        std::string expected;
        // Position in the banner list after one request: it moves on from 0 to 1 outside test
        // mode, even when the entry was empty, and stays at 0 in test mode.
        int bannerIncAfter;
    };
    const std::string test(TestAdUnitIds::kBanner);
    const Case cases[] = {{"mine", false, "mine", 1},
                          {"mine", true, test, 0},
                          {"", false, test, 1},
                          {"", true, test, 0}};
    int n = 0;
    for (const auto& c : cases) {
        Json fields = FullFields();
        fields["admobBannerIds"] = {c.entry, "other"};
        fields["ShowTestAds"] = c.testMode;
        auto& manager = Build(fields, "B" + std::to_string(n++));
        AdNetwork::ClearCalls();
        manager.ShowAdMobBannerTop();
        SCOPED_TRACE(std::string(c.entry) + (c.testMode ? ", test mode" : ""));
        EXPECT_EQ(UnitIds(AdCallKind::CreateBanner), std::vector<std::string>{c.expected});
        EXPECT_EQ(manager.bannerInc, c.bannerIncAfter);
        // Unlike the other formats, the test id is used for the request without being stored.
        // Initialisation is not completed here, so an empty entry stays empty.
        EXPECT_EQ(manager.admobBannerIds[0], c.entry) << "only initialisation rewrites entry 0";
    }
}

} // namespace
