// The screen printed after each command at the `game` prompt, on the shipped scenes from the
// boot scene on, as a player reaches them.

#include "Script/LevelsTT.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/World.h"
#include "tool/CommandInterpreter.h"
#include "tool/GameLoop.h"
#include "tool/GameState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Feeds command lines to one interpreter and matches fragments of the screen text printed
// afterwards. World, loop and interpreter last for a whole test, so each call of After carries on
// from the scene, time and input the call before it left. State that no command sets here, such as
// a stored preference or LevelsTT::LevelNo, is written directly, before the command that loads the
// scene showing it.
class PlayerScreen : public ::testing::Test {
protected:
    // The body runs once all members exist, so the scene loads with the loop and interpreter
    // already built. EXPECT is used because ASSERT macros return and cannot stand in a
    // constructor.
    PlayerScreen() { EXPECT_TRUE(world.LoadScene(0)); }

    // Runs the command lines, each of which must succeed, and returns the screen after them.
    std::string After(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            // Emptied before each line, so a message is charged to the line that caused it. A
            // failing line does not stop the ones after it.
            err.str("");
            interpreter.Execute(line, "screen.txt", 1);
            EXPECT_EQ(err.str(), "") << line;
        }
        // A fresh stream of its own keeps what the commands wrote to `out` away from the returned
        // screen.
        std::ostringstream screen;
        PrintPlayerView(screen);
        return screen.str();
    }

    // Members are built from top to bottom: the interpreter takes the loop and both streams, so it
    // must stay last.
    engine::testing::World world;
    gametool::GameLoop loop{gametool::GameLoop::Settings{}};
    std::ostringstream out, err;
    gametool::CommandInterpreter interpreter{loop, out, err};
};

TEST_F(PlayerScreen, TheProfilePageShowsTheNameTypedAndTheMarkedChoice) {
    // The first run's profile panel opens at the end of the intro animation.
    EXPECT_THAT(After({"wait 17.2"}), HasSubstr("  /Canvas/Profile/Name/NameField: input \"\"\n"));
    EXPECT_THAT(After({R"(signal /Canvas/Profile/Name/NameField SetText "Ann")"}),
                HasSubstr("  /Canvas/Profile/Name/NameField: input \"Ann\"\n"));
    const std::string choices = After(
        {"tap /Canvas/Profile/Name/Next", "wait 2", "tap /Canvas/Profile/Character/Character2"});
    EXPECT_THAT(choices,
                HasSubstr("  [Character2] /Canvas/Profile/Character/Character2 (marked)\n"));
    // The newline straight after the path shows that Character0 is unmarked, since a marked line
    // would go on with " (marked)".
    EXPECT_THAT(choices, HasSubstr("  [Character0] /Canvas/Profile/Character/Character0\n"));
    EXPECT_THAT(choices, HasSubstr("  /Canvas/Profile/PlayerName: \"Ann\"\n"));
}

TEST_F(PlayerScreen, TheSettingsShowTheSlidersAndTheChosenGraphicsLevel) {
    engine::PlayerPrefs::SetFloat("Sound_", 0.25f);
    const std::string sound = After({"wait 1", "load Menu", "tap /Canvas/MainPanel/Settings"});
    // Both sliders stand in one literal, so their order is checked too: Music, given no value
    // here, is at 1, and Sound is at the stored 0.25.
    EXPECT_THAT(sound, HasSubstr("  /Canvas/Settings/Sound/Music: slider 1 (0 to 1)\n"
                                 "  /Canvas/Settings/Sound/Sound: slider 0.25 (0 to 1)\n"));
    EXPECT_THAT(sound, HasSubstr("  [Sound] /Canvas/Settings/Tabs/Sound (marked)\n"));
    const std::string graphics =
        After({"tap /Canvas/Settings/Tabs/Graphics", "tap /Canvas/Settings/Graphics/High"});
    EXPECT_THAT(graphics, HasSubstr("  [High] /Canvas/Settings/Graphics/High (marked)\n"));
    EXPECT_THAT(graphics, HasSubstr("  [VeryLow] /Canvas/Settings/Graphics/VeryLow\n"));
    EXPECT_THAT(graphics, Not(HasSubstr("slider"))) << "the sound page is hidden";
}

TEST_F(PlayerScreen, TheParkingJamModeDrawsTheLotWithItsCarsExitAndObstacle) {
    // Each cell is four characters wide, so the six cells of a row fill the 24 dashes of the
    // border. A car is drawn as an arrow for its facing and its number, as in "^1" for Car1 facing
    // up.
    EXPECT_THAT(After({"wait 1", "load Mode2TrafficJam"}),
                HasSubstr("  parking-jam: level 1, 4 cars left\n"
                          "                  EXIT\n"
                          "      +------------------------+\n"
                          "      | .   .   .   .   .   .  |\n"
                          "      | .   .   <2  .   ^4  .  |\n"
                          "      | .   .   .   .   .   .  |\n"
                          "      | .   .   ^1  >3  .   .  |\n"
                          "      | .   .   .   .   .   .  |\n"
                          "      | .   .   ##  .   .   .  |\n"
                          "      +------------------------+\n"
                          "  ^1 is \"/ParkingLevel1(Clone)/Car1\" facing up: swipe it up or down"));
    // Car2 is the "<2" in the third column, with two free cells on its left. Once it leaves, its
    // row holds only "^4".
    const std::string leaving = After({R"(swipe "/ParkingLevel1(Clone)/Car2" left)", "wait 1"});
    EXPECT_THAT(leaving, HasSubstr("      | .   .   .   .   ^4  .  |\n"));
    EXPECT_THAT(leaving, HasSubstr("  on the way out: Car2\n"));
}

TEST_F(PlayerScreen, TheFarmIntroShowsThePlayerOnFootTheCutSceneAndTheTractorToItsEnd) {
    // Set before the load, which then shows the objects under /Level6.
    LevelsTT::LevelNo = 6;
    EXPECT_THAT(After({"load FarmerGamePlay", "wait 2"}),
                HasSubstr("  on foot: /OnFoot/Man at (0.0, 0.0, -20.0), can walk\n"));
    // The walk to the tractor point comes first, then the drive in the tractor to the finish line.
    const std::string finish = After({"drive /OnFoot/Man /Level6/TractorPoint 4",
                                      "drive /Vehicles/Tractor /Level6/Route/FinishLine 12"});
    EXPECT_THAT(finish, HasSubstr("  cut-scene playing: /Level6/FinishTimeline (0 of 5 s)\n"));
    EXPECT_THAT(finish, Not(HasSubstr("on foot")));
    // The end stands the truck ready behind the panel; the level was played with the tractor.
    const std::string panel = After({"wait 5.5"});
    // The wait of 5.5 s outlasts the 5 s cut-scene by half a second, so the panel is up and the
    // cut-scene line gone.
    EXPECT_THAT(panel, HasSubstr("  [Next] /UI/CompletePanel/Next\n"));
    EXPECT_THAT(panel, HasSubstr("  car: /Vehicles/Tractor at (6.0, 0.0, 80.0), 0.0 km/h\n"));
    EXPECT_THAT(panel, Not(HasSubstr("cut-scene playing")));
}

} // namespace
