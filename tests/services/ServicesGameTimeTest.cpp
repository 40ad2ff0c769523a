// In fast-forward the simulated services count their latencies in game time.

#include "platform/services/AdNetwork.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/Services.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace std::chrono_literals;

namespace {

// Each event with the game clock of the frame in which the main thread saw it.
class Timeline {
public:
    std::function<void()> Mark(std::string what) {
        return [this, what = std::move(what)] {
            PostToMain([this, what] { lines_.push_back(what + " @" + Stamp()); });
        };
    }
    [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }

private:
    static std::string Stamp() { return std::to_string(Time::RealClockUs() / 1000) + "ms"; }

    std::vector<std::string> lines_;
};

std::vector<std::string> PlayAnAdvert(engine::testing::World& world) {
    AdNetworkSettings settings;
    settings.initLatency = 2s;
    settings.loadLatency = 3s;
    settings.displayTime = 1s;
    settings.showPausesApp = false;
    AdNetwork::SetSettings(settings);
    Services::UseGameTime(true);

    Timeline timeline;
    std::shared_ptr<InterstitialAd> ad;
    AdNetwork::Initialize(timeline.Mark("initialised"));
    InterstitialAd::Load("unit", {}, [&](std::shared_ptr<InterstitialAd> loaded, auto) {
        PostToMain([&ad, loaded] { ad = loaded; });
        timeline.Mark("loaded")();
    });
    world.Advance(1.98);
    EXPECT_TRUE(timeline.Lines().empty()) << "wall-clock time plays no part";
    world.RunUntil([&] { return ad != nullptr; }, 1000);
    if (!ad)
        return timeline.Lines();
    ad->Subscribe({.opened = timeline.Mark("opened"), .closed = timeline.Mark("closed")});
    ad->Show();
    world.Advance(2);
    return timeline.Lines();
}

TEST(ServicesInGameTimeThreaded, LatenciesFallDueOnTheFrameThatReachesThem) {
    engine::testing::World world;
    const auto lines = PlayAnAdvert(world);
    EXPECT_EQ(lines, (std::vector<std::string>{"initialised @2000ms", "loaded @3000ms",
                                               "opened @3020ms", "closed @4000ms"}));

    engine::testing::World again;
    EXPECT_EQ(PlayAnAdvert(again), lines);
}

} // namespace
