/*
 * Feeds touch and swipe command lines to a CommandInterpreter and checks what comes out: the car
 * that starts to move, the raw touches a logger hears, or the error text. Build sets up the lot,
 * ErrorOf runs one line and returns just that line's errors, and an empty string means the line
 * was accepted. The interpreter and the fixture's world share the engine's state, so commands act
 * on the scene that Build loaded.
 */
#include "ParkingTestSupport.h"

#include "Scripts/SwipeControl.h"
#include "tool/CommandInterpreter.h"
#include "tool/GameLoop.h"

#include <gmock/gmock.h>

#include <sstream>

using namespace parking_test;
using gametool::CommandInterpreter;
using gametool::GameLoop;
using ::testing::HasSubstr;

namespace {

class TouchCommandsTest : public ParkingTest {
protected:
    std::string ErrorOf(const std::string& line) {
        err_.str("");
        interpreter_.Execute(line, "test.txt", 1);
        return err_.str();
    }

    // The interpreter is built from the loop and both streams, so it has to be declared after
    // them.
    GameLoop loop_{GameLoop::Settings{}};
    std::ostringstream out_, err_;
    CommandInterpreter interpreter_{loop_, out_, err_};
};

TEST_F(TouchCommandsTest, SwipeOnAnObjectDrivesTheCarUnderIt) {
    Build({{"A", 0, 0, Facing::Up}, {"B", 3, 0, Facing::Right}});
    EXPECT_EQ(ErrorOf("swipe /B left"), "");
    EXPECT_TRUE(Car("B").Swipe);
    // B faces right, so a swipe to the left runs against its forward and gives -1.
    EXPECT_EQ(Car("B").dir, -1);
    EXPECT_FALSE(Car("A").Swipe);
    EXPECT_FALSE(engine::Input::HasQueuedChanges());
}

TEST_F(TouchCommandsTest, TouchAndSwipeAtPixelsReachTheRawTouches) {
    Build({});
    // Landscape, 1080 high: the logger's threshold is 162 pixels, short of a 240-pixel swipe.
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    engine::CreateGameObject("Logger").AddComponent<SwipeControl>();
    world_.StepFrames(1);
    EXPECT_EQ(ErrorOf("touch 100 200"), "");
    EXPECT_EQ(ErrorOf("swipe 100 200 down"), "");
    EXPECT_EQ(world_.Messages(engine::LogLevel::Info),
              (std::vector<std::string>{"Tap", "Down Swipe"}));
}

TEST_F(TouchCommandsTest, BadTouchCommandsAreNamedAndChangeNothing) {
    Build({{"A", 0, 0, Facing::Up}});
    EXPECT_THAT(ErrorOf("touch 10"), HasSubstr("usage: touch X Y"));
    EXPECT_THAT(ErrorOf("touch ten 20"), HasSubstr("two numbers of pixels"));
    EXPECT_THAT(ErrorOf("swipe /A sideways"), HasSubstr("left, right, up or down"));
    EXPECT_THAT(ErrorOf("swipe /Nowhere up"), HasSubstr("no object at \"/Nowhere\""));
    // B stands at x = 8, z = 10. The z lies within the camera's half-height of 12, so it is the
    // narrow portrait width that leaves B off the screen.
    EXPECT_THAT(ErrorOf("swipe /Way/B up"), HasSubstr("/Way/B is not on the screen"));
    EXPECT_THAT(ErrorOf("load Nowhere"), HasSubstr("no scene \"Nowhere\" in the build list"));
    world_.Get("/Cam").SetActive(false);
    EXPECT_THAT(ErrorOf("swipe /A up"), HasSubstr("no main camera"));
    EXPECT_FALSE(engine::Input::HasQueuedChanges());
    EXPECT_EQ(loop_.frames(), 1) << "the scene's first frame, run before the first command";
}

} // namespace
