/*
 * Drives a simulated ad network that runs its callbacks on a thread of its own. Tests load and
 * show adverts, wait in Idle until the network has delivered its work, and then read what Trace
 * and Loaded gathered from the handlers. By default the network answers loads and plays shows by
 * itself; in manual mode the test completes each step through AdNetworkTesting. Settings, recorded
 * calls and live adverts are global state, so AdNetwork::Reset runs before and after each test.
 */
#include "platform/services/AdNetwork.h"
#include "platform/render/Screen.h"

#include "platform/services/MainThreadQueue.h"
#include "platform/testing/AdNetworkTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

using namespace engine;

namespace {

// What handlers saw, and whether each ran on the network's thread.
class Trace {
public:
    // Runs inside the handlers, so the thread check tells where the handler itself was called. A
    // test that finds OffThread() at 0 knows that every traced handler ran on the network's
    // thread.
    void Add(std::string what) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(what));
        if (!AdNetwork::IsNetworkThread())
            ++offThread_;
    }
    // Returns a copy, so a test can compare the lines without holding the lock while handlers may
    // still add more.
    [[nodiscard]] std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    [[nodiscard]] int OffThread() const {
        std::lock_guard lock(mutex_);
        return offThread_;
    }

    // The handlers hold a pointer to this trace, which must outlive their use. Each keeps its own
    // copy of the prefix, as the argument may be a temporary. Prefixes let two adverts share one
    // trace, as in "a failed:The ad has expired."
    FullScreenAdEvents Events(const std::string& prefix = "") {
        return {
            .opened = [this, prefix] { Add(prefix + "opened"); },
            .closed = [this, prefix] { Add(prefix + "closed"); },
            .failedToShow = [this,
                             prefix](const AdError& e) { Add(prefix + "failed:" + e.message); },
            .paid =
                [this, prefix](const AdValue& v) {
                    // The amount stays in micros: 1000 with USD is traced as "paid:1000 USD".
                    Add(prefix + "paid:" + std::to_string(v.valueMicros) + " " + v.currencyCode);
                },
            .impressionRecorded = [this, prefix] { Add(prefix + "impression"); },
            .clicked = [this, prefix] { Add(prefix + "clicked"); },
        };
    }
    RewardCallback OnReward() {
        return [this](const Reward& r) {
            // The amount is cut to a whole number, so a reward of 1.0 reads "reward:Reward 1".
            Add("reward:" + r.type + " " + std::to_string(int(r.amount)));
        };
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int offThread_ = 0;
};

// A load completion's outcome, kept for the test's thread.
template <class Ad> struct Loaded {
    std::mutex mutex;
    std::shared_ptr<Ad> ad;
    std::optional<AdError> error;
    int calls = 0;

    // The callback refers to this object and to the trace, so both must live until the load is
    // delivered or dropped by Reset. Tests read the fields without the mutex, but only after Idle
    // or Reset, when no delivery is under way.
    AdLoadCallback<Ad> Callback(Trace& trace) {
        return [this, &trace](std::shared_ptr<Ad> a, std::optional<AdError> e) {
            // Traced before the error is moved from below, and before this object's lock is taken,
            // so the two mutexes are never held together.
            trace.Add(e ? "load failed:" + e->message : "loaded");
            std::lock_guard lock(mutex);
            ad = std::move(a);
            error = std::move(e);
            // Counted so that a completion delivered twice shows up, which the overwritten fields
            // alone would hide.
            ++calls;
        };
    }
};

class AdNetworkThreaded : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears whatever an earlier test in the same process left behind, including changed
        // settings and manual mode.
        AdNetwork::Reset();
        MainThreadQueue::Clear();
    }
    // Runs while trace_ still exists, so undelivered work is dropped before its handlers could
    // reach a destroyed trace.
    void TearDown() override { AdNetwork::Reset(); }

    // Without this wait the checks would race with the network's thread. It returns void because
    // ASSERT_TRUE needs that.
    static void Idle() { ASSERT_TRUE(AdNetwork::WaitIdle()); }

    Trace trace_;
};

TEST_F(AdNetworkThreaded, DefaultsFillEveryFormatOnceOnTheNetworkThread) {
    AdNetwork::Initialize([this] { trace_.Add("init"); });
    Loaded<InterstitialAd> interstitial;
    Loaded<RewardedAd> rewarded;
    Loaded<RewardedInterstitialAd> rewardedInterstitial;
    Loaded<AppOpenAd> appOpen;
    InterstitialAd::Load(std::string(TestAdUnitIds::kInterstitial), {},
                         interstitial.Callback(trace_));
    RewardedAd::Load(std::string(TestAdUnitIds::kRewarded), {}, rewarded.Callback(trace_));
    RewardedInterstitialAd::Load(std::string(TestAdUnitIds::kRewardedInterstitial), {},
                                 rewardedInterstitial.Callback(trace_));
    AppOpenAd::Load(std::string(TestAdUnitIds::kAppOpen), {}, appOpen.Callback(trace_));
    Idle();

    // The four formats trace the same word, so this proves that initialization came first but not
    // the order among the loads.
    EXPECT_EQ(trace_.Lines(),
              (std::vector<std::string>{"init", "loaded", "loaded", "loaded", "loaded"}));
    EXPECT_EQ(trace_.OffThread(), 0);
    EXPECT_TRUE(MainThreadQueue::Empty()) << "the network posts nothing to the main thread";
    // The formats share the FullScreenAd base, so one loop can check them all.
    std::vector<std::shared_ptr<FullScreenAd>> ads{interstitial.ad, rewarded.ad,
                                                   rewardedInterstitial.ad, appOpen.ad};
    for (const auto& ad : ads) {
        ASSERT_NE(ad, nullptr);
        EXPECT_TRUE(ad->CanShowAd());
        EXPECT_NE(ad->GetResponseInfo().find(ad->UnitId()), std::string::npos);
    }
    // Each advert was non-null above, so each callback ran at least once; a sum of 4 then means
    // exactly once each.
    EXPECT_EQ(interstitial.calls + rewarded.calls + rewardedInterstitial.calls + appOpen.calls, 4);
}

TEST_F(AdNetworkThreaded, ShowPlaysThroughOnceAndSpendsTheAdvert) {
    AdNetwork::SetAppPauseHandler([this](bool paused) { trace_.Add(paused ? "pause" : "resume"); });
    Loaded<RewardedAd> loaded;
    RewardedAd::Load("unit-r", {}, loaded.Callback(trace_));
    Idle();
    ASSERT_NE(loaded.ad, nullptr);
    // Subscribed before Show, so that no event of the playthrough is missed.
    loaded.ad->Subscribe(trace_.Events());

    loaded.ad->Show(trace_.OnReward());
    // Checked before Idle on purpose: the advert is spent in the call itself, not when the
    // network's thread gets to the show.
    EXPECT_FALSE(loaded.ad->CanShowAd()) << "spent as soon as Show returns";
    Idle();
    // The app pauses before the advert opens and resumes after it closes, and the reward arrives
    // before the close.
    EXPECT_EQ(trace_.Lines(),
              (std::vector<std::string>{"loaded", "pause", "opened", "impression", "paid:1000 USD",
                                        "reward:Reward 1", "closed", "resume"}));

    // The refusal arrives through the failedToShow handler, and no pause or reward follows it.
    loaded.ad->Show(trace_.OnReward());
    Idle();
    EXPECT_EQ(trace_.Lines().back(), "failed:The ad has already been shown.");
    EXPECT_EQ(trace_.OffThread(), 0);
    EXPECT_EQ(AdNetwork::ShownCounts(), (std::map<AdFormat, int>{{AdFormat::Rewarded, 1}}))
        << "a refused show is not counted";
}

TEST_F(AdNetworkThreaded, ExpiredOrDestroyedAdvertCannotBeShown) {
    Loaded<InterstitialAd> expired;
    Loaded<InterstitialAd> destroyed;
    InterstitialAd::Load("unit-a", {}, expired.Callback(trace_));
    InterstitialAd::Load("unit-b", {}, destroyed.Callback(trace_));
    Idle();
    expired.ad->Subscribe(trace_.Events("a "));
    destroyed.ad->Subscribe(trace_.Events("b "));

    // Expiring leaves the handlers in place, so the later Show reports a failure. Destroying
    // silences the advert, so its Show traces nothing with "b ".
    EXPECT_TRUE(AdNetworkTesting::Expire(expired.ad->Id()));
    destroyed.ad->Destroy();
    EXPECT_FALSE(expired.ad->CanShowAd());
    EXPECT_FALSE(destroyed.ad->CanShowAd());
    expired.ad->Show();
    destroyed.ad->Show();
    Idle();
    EXPECT_EQ(trace_.Lines(),
              (std::vector<std::string>{"loaded", "loaded", "a failed:The ad has expired."}));
    // False means the event found no live advert to go to.
    EXPECT_FALSE(AdNetworkTesting::FireEvent(destroyed.ad->Id(), AdEvent::Opened));
    EXPECT_TRUE(AdNetwork::ShownCounts().empty());
}

TEST_F(AdNetworkThreaded, LoadsFailWithTheConfiguredTexts) {
    auto settings = AdNetwork::Settings();
    // No load is filled at this rate. The empty unit id is still reported as InvalidRequest rather
    // than NoFill, so the request is checked before the fill is decided.
    settings.fillRate = 0.0;
    settings.noFillMessage = "nothing to show";
    AdNetwork::SetSettings(settings);
    Loaded<InterstitialAd> noFill;
    Loaded<AppOpenAd> noUnit;
    InterstitialAd::Load("unit-a", {}, noFill.Callback(trace_));
    AppOpenAd::Load("", {}, noUnit.Callback(trace_));
    auto banner = BannerView::Create("unit-b", AdSize::Banner(), AdPosition::Top);
    banner->Subscribe(
        {.failedToLoad = [this](const AdError& e) { trace_.Add("banner:" + e.message); }});
    banner->LoadAd({});
    Idle();

    EXPECT_EQ(noFill.ad, nullptr);
    ASSERT_TRUE(noFill.error);
    EXPECT_EQ(noFill.error->code, AdErrorCode::NoFill);
    EXPECT_EQ(noFill.error->message, "nothing to show");
    ASSERT_TRUE(noUnit.error);
    EXPECT_EQ(noUnit.error->code, AdErrorCode::InvalidRequest);
    EXPECT_NE(noUnit.error->message.find("unit id is empty"), std::string::npos);
    EXPECT_FALSE(banner->IsLoaded());
    EXPECT_EQ(trace_.OffThread(), 0);
}

TEST_F(AdNetworkThreaded, ManualModeWaitsForEveryStep) {
    // Set before Initialize and the loads, which would otherwise be answered without the test's
    // help.
    AdNetworkTesting::SetManual(true);
    AdNetwork::Initialize([this] { trace_.Add("init"); });
    AdRequest request;
    request.AddKeyword("game");
    Loaded<RewardedInterstitialAd> first;
    Loaded<RewardedInterstitialAd> second;
    RewardedInterstitialAd::Load("unit-ri", request, first.Callback(trace_));
    RewardedInterstitialAd::Load("unit-ri", {}, second.Callback(trace_));
    // Loads waiting for the test do not count as outstanding work, so this returns although both
    // are pending.
    Idle();
    EXPECT_TRUE(trace_.Lines().empty());
    auto pending = AdNetworkTesting::PendingLoads();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].unitId, "unit-ri");
    EXPECT_EQ(pending[0].keywords, std::set<std::string>{"game"});

    EXPECT_TRUE(AdNetworkTesting::CompleteInitialization());
    // Returns the id of the new advert, which must match the one handed to the callback. A load
    // that is no longer pending gives 0 instead.
    int adId = AdNetworkTesting::CompleteLoad(pending[0].loadId);
    EXPECT_TRUE(
        AdNetworkTesting::FailLoad(pending[1].loadId, {AdErrorCode::NetworkError, "offline"}));
    EXPECT_EQ(AdNetworkTesting::CompleteLoad(pending[0].loadId), 0) << "a load completes once";
    Idle();
    ASSERT_NE(first.ad, nullptr);
    EXPECT_EQ(first.ad->Id(), adId);
    EXPECT_EQ(trace_.Lines(), (std::vector<std::string>{"init", "loaded", "load failed:offline"}));

    // The first load's advert is used from here on; the second load failed and has none.
    auto ad = first.ad;
    ad->Subscribe(trace_.Events());
    EXPECT_FALSE(AdNetworkTesting::GrantReward(adId, {"coins", 5})) << "not shown yet";
    ad->Show(trace_.OnReward());
    Idle();
    // Still the three lines from initialization and the two loads.
    EXPECT_EQ(trace_.Lines().size(), 3u) << "a show plays nothing by itself";
    EXPECT_TRUE(AdNetworkTesting::FireEvent(adId, AdEvent::Opened));
    EXPECT_TRUE(AdNetworkTesting::GrantReward(adId, {"coins", 5}));
    // Events fired by hand are passed on even where a real show would not produce them: a second
    // reward, or a failure after the advert opened.
    EXPECT_TRUE(AdNetworkTesting::GrantReward(adId, {"coins", 7}));
    EXPECT_TRUE(AdNetworkTesting::FirePaid(adId, {250, "EUR"}));
    EXPECT_TRUE(AdNetworkTesting::FireEvent(adId, AdEvent::Clicked));
    EXPECT_TRUE(AdNetworkTesting::FireFailedToShow(adId, {AdErrorCode::Internal, "broken"}));
    EXPECT_TRUE(AdNetworkTesting::FireEvent(adId, AdEvent::Closed));
    Idle();
    EXPECT_EQ(trace_.Lines(),
              (std::vector<std::string>{"init", "loaded", "load failed:offline", "opened",
                                        "reward:coins 5", "reward:coins 7", "paid:250 EUR",
                                        "clicked", "failed:broken", "closed"}));
    EXPECT_EQ(trace_.OffThread(), 0);
}

TEST_F(AdNetworkThreaded, BannerViewShowsItsAdvertUntilHiddenOrDestroyed) {
    auto view = BannerView::Create("unit-b", AdSize::Banner(), AdPosition::TopLeft);
    auto other = BannerView::Create("unit-b", AdSize::MediumRectangle(), AdPosition::BottomLeft);
    // Views are told apart by their own id, since both use the same ad unit.
    EXPECT_NE(view->Id(), other->Id());
    view->Subscribe({.loaded = [this] { trace_.Add("loaded"); }});
    view->LoadAd({});
    Idle();
    EXPECT_EQ(trace_.Lines(), std::vector<std::string>{"loaded"});
    EXPECT_EQ(trace_.OffThread(), 0);
    EXPECT_TRUE(view->IsOnScreen()) << "a new view displays its advert without Show";
    // The other view never loaded an advert, so it does not appear in the list.
    EXPECT_EQ(AdNetwork::BannersOnScreen(), std::vector<int>{view->Id()});

    view->Hide();
    EXPECT_FALSE(view->IsOnScreen());
    // Hiding keeps the advert, so the Show below brings it back without a new load.
    EXPECT_TRUE(view->IsLoaded());
    view->Show();
    EXPECT_TRUE(view->IsOnScreen());
    view->Destroy();
    // Both calls on a destroyed view must do nothing: a load that went through would add a second
    // "loaded" line.
    view->Show();
    view->LoadAd({});
    Idle();
    EXPECT_FALSE(view->IsOnScreen());
    EXPECT_EQ(trace_.Lines().size(), 1u);
}

TEST_F(AdNetworkThreaded, BannerEventBeforeAnyHandlerIsDeliveredOnSubscribe) {
    AdNetworkTesting::SetManual(true);
    auto view = BannerView::Create("unit-b", AdSize::Banner(), AdPosition::Top);
    view->LoadAd({});
    int loadId = AdNetworkTesting::FindPendingLoad(AdFormat::Banner);
    // Completing a banner load returns the id of the view, as a banner has no separate advert
    // object.
    EXPECT_EQ(AdNetworkTesting::CompleteLoad(loadId), view->Id());
    Idle();
    EXPECT_TRUE(view->IsLoaded());

    // The load finished with nobody listening, so the network keeps the event for the first
    // subscriber. It is handed over once, and the second Subscribe therefore never traces "late".
    view->Subscribe({.loaded = [this] { trace_.Add("loaded"); }});
    Idle();
    view->Subscribe({.loaded = [this] { trace_.Add("late"); }});
    Idle();
    EXPECT_EQ(trace_.Lines(), std::vector<std::string>{"loaded"});
    EXPECT_EQ(trace_.OffThread(), 0);
}

TEST_F(AdNetworkThreaded, InvalidBannerSizeFailsToLoad) {
    // A width of 0 is not refused here; the size comes out as 0 by 0 and the error appears only
    // when the view loads.
    auto view = BannerView::Create("unit-b", AdSize::CurrentOrientationAnchoredAdaptive(0),
                                   AdPosition::Top);
    view->Subscribe({.failedToLoad = [this](const AdError& e) { trace_.Add(e.message); }});
    view->LoadAd({});
    Idle();
    EXPECT_EQ(trace_.Lines(), std::vector<std::string>{"Invalid ad size 0 by 0."});
}

TEST_F(AdNetworkThreaded, RecordsEveryCallInOrder) {
    // Keeps both loads pending, so the interstitial can still be found and completed after the
    // banner is destroyed.
    AdNetworkTesting::SetManual(true);
    AdNetwork::Initialize(nullptr);
    AdRequest request;
    request.AddKeyword("farm");
    // Initialize and Load both accept a null callback, and the load can still be completed later.
    InterstitialAd::Load("unit-i", request, nullptr);
    auto size = AdSize::CurrentOrientationAnchoredAdaptive(500);
    auto view = BannerView::Create("unit-b", size, AdPosition::Top);
    view->LoadAd({});
    view->Hide();
    view->Show();
    view->Destroy();
    // Completing a load is the test's doing, not a call by the game, so it adds nothing to the
    // recorded calls.
    int adId =
        AdNetworkTesting::CompleteLoad(AdNetworkTesting::FindPendingLoad(AdFormat::Interstitial));
    Idle();

    auto calls = AdNetwork::Calls();
    std::vector<AdCallKind> kinds;
    for (const auto& call : calls)
        kinds.push_back(call.kind);
    EXPECT_EQ(kinds, (std::vector<AdCallKind>{AdCallKind::Initialize, AdCallKind::Load,
                                              AdCallKind::CreateBanner, AdCallKind::LoadBanner,
                                              AdCallKind::HideBanner, AdCallKind::ShowBanner,
                                              AdCallKind::DestroyBanner}));
    EXPECT_EQ(calls[1].format, AdFormat::Interstitial);
    EXPECT_EQ(calls[1].unitId, "unit-i");
    EXPECT_EQ(calls[1].keywords, std::set<std::string>{"farm"});
    // Entries 0 and 1 are the initialization and the interstitial load; the five from index 2 all
    // belong to the banner view.
    for (std::size_t i = 2; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].objectId, view->Id());
        EXPECT_EQ(calls[i].unitId, "unit-b");
        EXPECT_EQ(calls[i].size, size);
        EXPECT_EQ(calls[i].position, AdPosition::Top);
    }
    EXPECT_NE(adId, 0);
}

TEST_F(AdNetworkThreaded, ResetDropsUndeliveredWorkAndEndsLiveAdverts) {
    Loaded<InterstitialAd> kept;
    InterstitialAd::Load("unit-a", {}, kept.Callback(trace_));
    Idle();
    ASSERT_NE(kept.ad, nullptr);
    // A handler that keeps its own advert alive: Reset must break the cycle.
    kept.ad->Subscribe({.opened = [ad = kept.ad] { (void)ad; }});

    auto settings = AdNetwork::Settings();
    // A latency of 30 seconds ensures that the load is still undelivered when Reset runs, and the
    // test does not wait for it.
    settings.loadLatency = std::chrono::seconds(30);
    AdNetwork::SetSettings(settings);
    Loaded<InterstitialAd> late;
    InterstitialAd::Load("unit-a", {}, late.Callback(trace_));
    AdNetwork::Reset();

    // The test still holds the advert, so the object outlives Reset but can no longer be shown.
    EXPECT_FALSE(kept.ad->CanShowAd());
    EXPECT_EQ(late.calls, 0);
    EXPECT_TRUE(AdNetwork::Calls().empty());
    EXPECT_EQ(AdNetwork::Settings().loadLatency, AdNetworkSettings{}.loadLatency);
}

} // namespace

// Adaptive sizes follow the screen as the game turns it.
TEST(AdSize, AnchoredAdaptiveFollowsTheScreenOrientation) {
    // This test has no fixture, so it resets the network itself at both ends.
    AdNetwork::Reset();
    const auto settings = AdNetwork::Settings();
    const struct {
        ScreenOrientation orientation;
        int fullWidthDp;
    } cases[] = {
        {ScreenOrientation::Portrait, settings.screenShortSideDp},
        {ScreenOrientation::PortraitUpsideDown, settings.screenShortSideDp},
        {ScreenOrientation::LandscapeLeft, settings.screenLongSideDp},
        {ScreenOrientation::LandscapeRight, settings.screenLongSideDp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        Screen::SetOrientation(c.orientation);
        EXPECT_EQ(AdNetwork::ScreenWidthDp(), c.fullWidthDp);
        EXPECT_EQ(AdSize::CurrentOrientationAnchoredAdaptive(AdSize::kFullWidth).width,
                  c.fullWidthDp);
        const auto custom = AdSize::CurrentOrientationAnchoredAdaptive(500);
        // A custom width is kept as given in either orientation; only the height follows the
        // screen.
        EXPECT_EQ(custom.width, 500);
        // Standing up a banner of one width is taller than lying down.
        Screen::SetOrientation(IsPortrait(c.orientation) ? ScreenOrientation::LandscapeLeft
                                                         : ScreenOrientation::Portrait);
        const auto turned = AdSize::CurrentOrientationAnchoredAdaptive(500);
        // In the portrait cases the custom size is the taller one and both sides are true. In the
        // landscape cases the turned size was taken in portrait and is taller, so both sides are
        // false.
        EXPECT_EQ(IsPortrait(c.orientation), custom.height > turned.height);
    }
    // A negative width yields an invalid size instead of being raised to a usable one.
    EXPECT_FALSE(AdSize::CurrentOrientationAnchoredAdaptive(-5).IsValid());
    EXPECT_TRUE(AdSize::SmartBanner().IsValid());
    // The orientation is shared by the whole process, so it is put back for the tests that follow.
    Screen::Reset();
    AdNetwork::Reset();
}
