// The ad network misbehaving for a long stretch of play: loads failing, late, duplicated; events
// repeated, out of order and for adverts long gone; adverts expiring. The game keeps running,
// no unit ends in an error, and afterwards every format loads again. GAME_CHAOS_SECONDS sets the
// game seconds of chaos (the long form of the reliability suite runs 10,000).

#include "ads/AdManagerFixture.h"

#include "platform/core/Log.h"
#include "platform/testing/AdNetworkTesting.h"

#include <cstdlib>
#include <functional>
#include <random>

namespace ads_test {
namespace {

using engine::AdErrorCode;
using engine::AdEvent;
using engine::AdNetwork;
using engine::AdNetworkTesting;

double ChaosSeconds() {
    const char* text = std::getenv("GAME_CHAOS_SECONDS");
    return text ? std::max(1.0, std::atof(text)) : 120.0;
}

class ThreadedAdChaos : public AdManagerTest {
protected:
    // One frame of chaos: pending loads complete, fail or wait; the game asks for adverts;
    // known adverts get events at random, repeated or late.
    void ChaosFrame(AdmobAdManager& ads) {
        for (const auto& load : AdNetworkTesting::PendingLoads()) {
            const int roll = Percent();
            if (roll < 15) {
                if (int id = AdNetworkTesting::CompleteLoad(load.loadId))
                    adverts_.push_back(id);
            } else if (roll < 25) {
                (void)AdNetworkTesting::FailLoad(load.loadId, {RandomError(), "chaos"});
            }
        }
        if (Percent() < 3)
            Requests()[Pick(Requests().size())](ads);
        AnswerShows();
        if (!adverts_.empty() && Percent() < 5)
            RandomEvent(adverts_[Pick(adverts_.size())]);
        if (Percent() < 1)
            (void)AdNetworkTesting::CompleteInitialization();
        ASSERT_TRUE(AdNetwork::WaitIdle());
        world_.StepFrames(1);
    }

    // Every show gets its events in the end, up to 5 s late: opened, a reward, closed; or a
    // failed show.
    void AnswerShows() {
        for (const auto& call : AdNetwork::Calls())
            if (call.kind == engine::AdCallKind::Show)
                answers_.push_back({frame_ + Pick(250), call.objectId});
        AdNetwork::ClearCalls();
        for (auto it = answers_.begin(); it != answers_.end();) {
            if (it->dueFrame > frame_) {
                ++it;
                continue;
            }
            if (Percent() < 80) {
                (void)AdNetworkTesting::FireEvent(it->adId, AdEvent::Opened);
                (void)AdNetworkTesting::GrantReward(it->adId, {"Reward", 1.0});
                (void)AdNetworkTesting::FireEvent(it->adId, AdEvent::Closed);
            } else {
                (void)AdNetworkTesting::FireFailedToShow(it->adId, {RandomError(), "chaos"});
            }
            it = answers_.erase(it);
        }
        ++frame_;
    }

    void RandomEvent(int id) {
        switch (Pick(8)) {
        case 0:
            (void)AdNetworkTesting::FireEvent(id, AdEvent::Opened);
            break;
        case 1:
            (void)AdNetworkTesting::FireEvent(id, AdEvent::Closed);
            break;
        case 2:
            (void)AdNetworkTesting::FireEvent(id, AdEvent::ImpressionRecorded);
            break;
        case 3:
            (void)AdNetworkTesting::FireEvent(id, AdEvent::Clicked);
            break;
        case 4:
            (void)AdNetworkTesting::FireFailedToShow(id, {RandomError(), "chaos"});
            break;
        case 5:
            (void)AdNetworkTesting::FirePaid(id, {1000, "USD"});
            break;
        case 6:
            (void)AdNetworkTesting::GrantReward(id, {"Reward", 1.0});
            break;
        default:
            (void)AdNetworkTesting::Expire(id);
            break;
        }
    }

    static const std::vector<std::function<void(AdmobAdManager&)>>& Requests() {
        static const std::vector<std::function<void(AdmobAdManager&)>> requests = {
            [](AdmobAdManager& a) { a.ShowAdmobInterstitialAd(); },
            [](AdmobAdManager& a) { a.Show_RewardedVideoAd_RewardedIntersitialAd([] {}); },
            [](AdmobAdManager& a) { a.ShowAdMobBannerTop(); },
            [](AdmobAdManager& a) { a.ShowAdMobBannerTopLeft(); },
            [](AdmobAdManager& a) { a.ShowAdMobRectangleBannerBottomLeft(); },
            [](AdmobAdManager& a) { a.HideAllAdmobBanners(); },
            [](AdmobAdManager& a) { a.HideAdmobTopBanner(); },
            [](AdmobAdManager& a) { a.OnApplicationPause(true); },
            [](AdmobAdManager& a) { a.OnApplicationPause(false); },
        };
        return requests;
    }

    // Completes every pending load, and the loads those completions start.
    void CompleteEverything() {
        for (int round = 0; round < 10 && !AdNetworkTesting::PendingLoads().empty(); ++round) {
            for (const auto& load : AdNetworkTesting::PendingLoads())
                (void)AdNetworkTesting::CompleteLoad(load.loadId);
            Deliver();
        }
    }

    AdErrorCode RandomError() {
        return static_cast<AdErrorCode>(Pick(static_cast<int>(AdErrorCode::Internal) + 1));
    }
    int Percent() { return Pick(100); }
    int Pick(std::size_t n) {
        return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(rng_);
    }

    struct Answer {
        int dueFrame;
        int adId;
    };

    std::mt19937 rng_{20261226};
    std::vector<Answer> answers_;
    int frame_ = 0;
    std::vector<int> adverts_;
};

TEST_F(ThreadedAdChaos, TheGameRunsOnAndEveryFormatLoadsAgain) {
    auto& ads = Build();
    const int frames = static_cast<int>(ChaosSeconds() / 0.02);
    for (int frame = 0; frame < frames; ++frame)
        ASSERT_NO_FATAL_FAILURE(ChaosFrame(ads));

    // The network recovers: late answers arrive, then every pending load completes.
    while (!answers_.empty()) {
        AnswerShows();
        Deliver();
    }
    CompleteEverything();
    // A show request loads an interstitial when none can be shown (and shows one that can).
    if (!ads._interstitialAd || !ads._interstitialAd->CanShowAd())
        ads.ShowAdmobInterstitialAd();
    ads.LoadAppOpenAd();
    ads.LoadRewardedAd();
    ads.LoadRewardedInterstitialAd();
    ads.ShowAdMobBannerTop();
    CompleteEverything();

    ASSERT_TRUE(ads._interstitialAd) << "no interstitial loads any more";
    EXPECT_TRUE(ads._interstitialAd->CanShowAd());
    ASSERT_TRUE(ads.appOpenAd);
    EXPECT_TRUE(ads.appOpenAd->CanShowAd());
    ASSERT_TRUE(ads._rewardedAd);
    EXPECT_TRUE(ads._rewardedAd->CanShowAd());
    ASSERT_TRUE(ads._rewardedInterstitialAd);
    EXPECT_TRUE(ads._rewardedInterstitialAd->CanShowAd());
    EXPECT_TRUE(ads.bannerViewTopLoaded);
    for (const auto& entry : world_.LogEntries())
        EXPECT_FALSE(entry.level == engine::LogLevel::Error &&
                     entry.message.find("chaos") == std::string::npos)
            << entry.message;
}

} // namespace
} // namespace ads_test
