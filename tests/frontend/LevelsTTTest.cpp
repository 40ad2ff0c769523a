/*
 * Runs the level-select screen in a loaded scene, frame by frame, and checks which buttons open
 * from stored values, what start-up resets and how a press leads to the gameplay scene.
 * LevelSelect builds the menu as JSON text and the fixture loads it on top of the persistent
 * managers. The component starts on the first frame stepped after a load, so stored values have to
 * be in place before that Step. Times are compared exactly, with frames of 20 ms.
 */
#include "FrontendTestSupport.h"

#include "../core/CoreTestSupport.h"

#include "Script/LevelsTT.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"

#include <gmock/gmock.h>

namespace frontend_test {
namespace {

using engine::PlayerPrefs;
using ::testing::ElementsAre;

// Level select with `buttons` level buttons (each with its lock) and `locks` locks; the
// gameplay scene is a stand-in of the test's own.
std::string LevelSelect(int buttons, int locks) {
    Json unlock = Json::array(), lock = Json::array(), levels = Json::array();
    // Buttons are authored not interactable and locks active, so unlocking shows as a change in
    // both. When locks is the smaller number, the last buttons still have a Lock child, but
    // Lockbtn does not list it: LevelSelect(4, 3) lists four buttons and three locks.
    for (int i = 0; i < buttons; ++i) {
        std::string path = "/Levels/L" + std::to_string(i);
        unlock.push_back(path);
        if (i < locks)
            lock.push_back(path + "/Lock");
        levels.push_back({{"name", "L" + std::to_string(i)},
                          {"components", {{{"type", "Button"}, {"interactable", false}}}},
                          {"children", {{{"name", "Lock"}}}}});
    }
    Json scene = {{"objects",
                   {{{"name", "Select"},
                     {"components",
                      {{{"type", "LevelsTT"},
                        {"UnLockbtn", unlock},
                        {"Lockbtn", lock},
                        {"LevelPanel", "/Levels"},
                        {"LoadingPanel", "/Loading"}}}}},
                    {{"name", "Levels"}, {"children", levels}},
                    {{"name", "Loading"}, {"active", false}}}}};
    return scene.dump();
}

class LevelSelectTest : public FrontendTest {
protected:
    LevelSelectTest() {
        // The hand-over changes to this scene by name, so it gets a content file and a place in
        // the build list. The menu itself is loaded from text.
        content_.Scene("FarmerGamePlay", R"({"objects": [{"name": "Gameplay"}]})");
        content_.Build({"Boot", "FarmerGamePlay"});
    }
    [[nodiscard]] bool Open(int i) const {
        return world.Get<engine::Button>("/Levels/L" + std::to_string(i)).interactable;
    }
    [[nodiscard]] bool Locked(int i) const {
        return world.Get("/Levels/L" + std::to_string(i) + "/Lock").activeSelf();
    }
    LevelsTT& Select() { return world.Get<LevelsTT>("/Select"); }

    engine::core_test::TempContent content_;
};

TEST_F(LevelSelectTest, OnlyAStoredOneUnlocksTheButtonOfTheSameIndex) {
    // Among integers only 1 counts, and the type matters too: the float 1.0 and the text "1" leave
    // buttons 3 and 4 shut. Button 6 opening shows that the walk goes on past locked and absent
    // entries.
    PlayerPrefs::SetInt("levelLL0", 1);
    PlayerPrefs::SetInt("levelLL1", 2);
    PlayerPrefs::SetInt("levelLL2", -1);
    PlayerPrefs::SetFloat("levelLL3", 1.0f);
    PlayerPrefs::SetString("levelLL4", "1");
    // levelLL5 absent.
    PlayerPrefs::SetInt("levelLL6", 1);
    PlayerPrefs::SetInt("levelLL7", 1);  // no button of that index
    PlayerPrefs::SetInt("levelLL06", 1); // not the decimal form of any index
    Load(LevelSelect(7, 7), "Menu");
    Step();

    const bool open[] = {true, false, false, false, false, false, true};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Open(i), open[i]) << "button " << i;
        EXPECT_EQ(Locked(i), !open[i]) << "lock " << i;
    }
}

TEST_F(LevelSelectTest, StartUpResetsTimeScaleFrameRateAndSleep) {
    // Set away from 1 so that the value read below shows a reset and not a default.
    engine::Time::timeScale = 0.5f;
    Load(LevelSelect(1, 1), "Menu");
    Step();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(engine::Application::targetFrameRate, 0);
    EXPECT_EQ(engine::Screen::sleepTimeout, engine::SleepTimeout::NeverSleep);
}

TEST_F(LevelSelectTest, AnAuthoringFaultEndsUnlockingAndLeavesTheRestLocked) {
    // Button 1 has no Button widget; button 3 has no lock.
    Json scene = Json::parse(LevelSelect(4, 3));
    // objects[1] is Levels and its children[1] is L1, so these indexes depend on the order in
    // which LevelSelect builds the scene.
    scene["objects"][1]["children"][1]["components"] = Json::array();
    Load(scene.dump(), "Menu");
    for (int i = 0; i < 4; ++i)
        PlayerPrefs::SetInt("levelLL" + std::to_string(i), 1);
    Step();
    // Index 0 is finished before the fault at index 1. Button 2 stays shut although its stored
    // value is 1, because the fault ends the whole walk.
    EXPECT_TRUE(Open(0));
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(Locked(1));
    EXPECT_FALSE(Open(2));
    EXPECT_THAT(world.Messages(engine::LogLevel::Error),
                ElementsAre("/Select (LevelsTT) Start: object \"/Levels/L1\" has no Button"));

    // A later start walks on to the missing lock and stops there.
    world.ClearLog();
    scene["objects"][1]["children"][1]["components"] = {{{"type", "Button"}}};
    Load(scene.dump(), "Menu");
    Step();
    // The button opens before its lock is looked up, so button 3 is open even though index 3 is
    // one past the end of the three locks.
    EXPECT_TRUE(Open(3));
    EXPECT_THAT(world.Messages(engine::LogLevel::Error),
                ElementsAre("/Select (LevelsTT) Start: index 3 is outside the array of length 3"));
}

TEST_F(LevelSelectTest, APressHandsOverAfterThreeAndAThirdSeconds) {
    Load(LevelSelect(2, 2), "Menu");
    Step(10);
    const int t = NowMs();
    Press([&] { Select().SelectLevel(4); });
    EXPECT_EQ(LevelsTT::LevelNo, 4);
    EXPECT_TRUE(world.Get("/Loading").activeSelf());
    EXPECT_FALSE(world.Get("/Levels").activeSelf());
    EXPECT_THAT(Requests(), ElementsAre(At("interstitial", t), At("rectangle", t)));

    // 3.28 s is 164 frames, one short of the hand-over; the single Step after it reaches 3.3 s.
    StepSeconds(3.3 - 0.02);
    EXPECT_EQ(Scene(), "Menu");
    Step();
    EXPECT_EQ(Scene(), "FarmerGamePlay");
    EXPECT_EQ(NowMs(), t + 3300);
    EXPECT_THAT(Requests(), ElementsAre(At("interstitial", t), At("rectangle", t),
                                        At("hide-rectangle", t + 3000)));
    EXPECT_EQ(LevelsTT::LevelNo, 4) << "kept across the load";
}

TEST_F(LevelSelectTest, TwoQuickPressesLoadOnceWithTheLatestLevel) {
    Load(LevelSelect(2, 2), "Menu");
    Step();
    const int t = NowMs();
    Press([&] { Select().SelectLevel(1); });
    Step();
    Press([&] { Select().SelectLevel(5); });
    EXPECT_EQ(LevelsTT::LevelNo, 5);

    // 400 frames are 8 s, a limit that ends the loop if the scene does not change.
    for (int i = 0; i < 400 && Scene() != "FarmerGamePlay"; ++i)
        Step();
    EXPECT_EQ(NowMs(), t + 3300) << "the first routine loads";
    // Each press starts a routine of its own, so the rectangle is hidden 3 s after each, at 3000
    // and 3020 ms. The scene changes at the first routine's time but with level 5, because LevelNo
    // is static and the second press has overwritten it.
    EXPECT_THAT(Requests(),
                ElementsAre(At("interstitial", t), At("rectangle", t), At("interstitial", t + 20),
                            At("rectangle", t + 20), At("hide-rectangle", t + 3000),
                            At("hide-rectangle", t + 3020)));
    EXPECT_EQ(LevelsTT::LevelNo, 5);
}

} // namespace
} // namespace frontend_test
