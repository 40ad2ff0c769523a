#pragma once

#include "Script/EventsManager.h"
#include "Script/Hit.h"
#include "platform/core/Log.h"
#include "platform/services/AdNetwork.h"
#include "platform/testing/AdNetworkTesting.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace story_test {

// The scene-wide holders a level script reaches without checks: a director with its three
// panels, the HUD holder with its minimap, and the advert manager on a network that does
// nothing until told. The holders are published as their start-up handlers would.
inline std::string WithHolders(const std::string& objects) {
    return R"({"objects": [
      {"name": "Director", "components": [{"type": "EventsManager", "enabled": false,
        "panels": ["/Director/Pause", "/Director/Complete", "/Director/Failed"]}],
       "children": [{"name": "Pause", "active": false}, {"name": "Complete", "active": false},
                    {"name": "Failed", "active": false}]},
      {"name": "Hud", "components": [{"type": "Hit", "enabled": false, "minimapp": "/Hud/Minimap"}],
       "children": [{"name": "Minimap"}]},
      {"name": "Ads", "components": [{"type": "AdmobAdManager"}]},
      )" + objects +
           "]}";
}

class StoryTest : public ::testing::Test {
protected:
    StoryTest() { engine::AdNetworkTesting::SetManual(true); }

    void Load(const std::string& objects) {
        ASSERT_THAT(world.LoadSceneText(WithHolders(objects)), ::testing::IsEmpty());
        EventsManager::instance = &world.Get<EventsManager>("/Director");
        Hit::instance = &world.Get<Hit>("/Hud");
        world.StepFrames(1);
        world.ClearLog();
        mark_ = 0;
    }
    bool On(const std::string& path) const { return world.Get(path).activeSelf(); }
    // Restarts the count of frames that Until measures from.
    void Mark() { mark_ = engine::Time::frameCount; }
    // Steps to the frame `seconds` after the marked one (50 frames a second).
    void Until(double seconds) {
        const int target = mark_ + static_cast<int>(std::lround(seconds * 50));
        while (engine::Time::frameCount < target)
            world.StepFrames(1);
    }
    // Interstitial requests that started a load. The network never completes one here, so a
    // request made while the first load is pending shows no further line.
    int Interstitials() const { return world.CountLogged("loading intersitial ad"); }

    engine::testing::World world;

private:
    int mark_ = 0;
};

} // namespace story_test
