/*
 * Tests two pieces of game script in small worlds: a chain of checkpoint triggers and a gauge that
 * turns a text reading into a bar. The checkpoint tests move a car onto a trigger, step one frame
 * and look at which objects are on. The gauge tests write the label's text, step frames and read
 * the bar's fill and colour. Both count logged errors, because a script that fails is expected to
 * log and leave the world running.
 */
#include "Script/Meter.h"
#include "Script/NextCP.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace engine;
using ::testing::IsEmpty;

// Three checkpoints in a row along z, only the first on, each with its own confetti; the sound
// sits on an object that stays on. The car is a kinematic box the test moves.
const char* kChain = R"({
  "assets": [{"type": "AudioClip", "name": "Ding"}],
  "objects": [
    {"name": "Sound", "components": [{"type": "AudioSource", "clip": "Ding", "playOnAwake": false}]},
    {"name": "CP1", "transform": {"position": [0, 0, 10]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 1]},
        {"type": "NextCP", "nextCp": "/CP2", "confetti": "/Confetti1", "cpSound": "/Sound"}]},
    {"name": "CP2", "active": false, "transform": {"position": [0, 0, 20]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 1]},
        {"type": "NextCP", "nextCp": "/CP3", "confetti": "/Confetti2", "cpSound": "/Sound"}]},
    {"name": "CP3", "active": false, "transform": {"position": [0, 0, 30]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 1]},
        {"type": "NextCP", "nextCp": "/Finish", "confetti": "/Confetti3", "cpSound": "/Sound"}]},
    {"name": "Confetti1", "active": false}, {"name": "Confetti2", "active": false},
    {"name": "Confetti3", "active": false}, {"name": "Finish", "active": false},
    {"name": "Car", "tag": "CarPlayer", "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [2, 1, 3]}]}
  ]})";

class CheckpointTest : public ::testing::Test {
protected:
    CheckpointTest() { EXPECT_THAT(world.LoadSceneText(kChain), IsEmpty()); }
    // Moves the car in one jump and steps one frame for the trigger to notice. The car is 3 long
    // and the triggers 1 deep and 10 apart, so at z = 10 it covers 8.5 to 11.5 and touches just
    // the first.
    void DriveTo(float z) {
        world.Get("/Car").transform().SetPosition({0, 0, z});
        world.StepFrames(1);
    }
    bool On(const std::string& path) { return world.Get(path).activeSelf(); }

    engine::testing::World world;
};

TEST_F(CheckpointTest, TheChainIsMetInOrderByThePlayersCarOnly) {
    DriveTo(20); // CP2 is still off
    EXPECT_FALSE(On("/CP2"));
    EXPECT_FALSE(On("/Confetti2"));

    // With another tag the car may stand on the trigger without setting it off.
    world.Get("/Car").SetTag("Car");
    DriveTo(10);
    EXPECT_TRUE(On("/CP1"));
    world.Get("/Car").SetTag("CarPlayer");
    // The car must leave the trigger first, so that coming back counts as a new entry under the
    // new tag.
    DriveTo(0);
    DriveTo(10);
    EXPECT_FALSE(On("/CP1"));
    EXPECT_TRUE(On("/CP2"));
    EXPECT_TRUE(On("/Confetti1"));
    // The sound outlives the checkpoint because its source sits on an object that is not switched
    // off.
    EXPECT_TRUE(world.Get<AudioSource>("/Sound").isPlaying());

    // Passing the second checkpoint switches the third on, which the next move then needs.
    DriveTo(20);
    DriveTo(30);
    EXPECT_FALSE(On("/CP2"));
    EXPECT_FALSE(On("/CP3"));
    EXPECT_TRUE(On("/Finish"));
    EXPECT_TRUE(On("/Confetti1")); // confetti stays on
    EXPECT_TRUE(On("/Confetti3"));
    EXPECT_THAT(world.Messages(LogLevel::Error), IsEmpty());
}

TEST_F(CheckpointTest, AMissingNextCheckpointStopsTheRuleAndTheCheckpointStaysOn) {
    world.Get<NextCP>("/CP1").nextCp = nullptr;
    DriveTo(10);
    EXPECT_TRUE(On("/CP1"));
    // The missing reference stops the rule before the confetti, and before the checkpoint switches
    // itself off.
    EXPECT_FALSE(On("/Confetti1"));
    EXPECT_EQ(world.Messages(LogLevel::Error).size(), 1u);
}

TEST(GaugeReadingTest, TheWholeTextMustBeANumberInTheCLocale) {
    struct Case {
        const char* text;
        float value; // NaN: refused
    };
    // NaN marks a refused text, and since NaN equals nothing, not even itself, the loop has to ask
    // std::isnan. It also means that "nan" can be listed only as refused.
    const float refused = std::numeric_limits<float>::quiet_NaN();
    // Spaces around the number, a sign and an exponent are accepted. A comma, a space between
    // digits, hexadecimal, infinity and a number too large for a float, such as 1e99, are refused.
    const Case cases[] = {
        {"3750", 3750},     {"1000.5", 1000.5f}, {"-20", -20},      {"+12", 12},
        {" 42 ", 42},       {"1e3", 1000},       {"", refused},     {"   ", refused},
        {"12abc", refused}, {"abc", refused},    {"1,5", refused},  {"1 000", refused},
        {"nan", refused},   {"inf", refused},    {"1e99", refused}, {"+-1", refused},
        {"0x10", refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        if (std::isnan(c.value))
            EXPECT_THROW((void)Meter::ParseReading(c.text), RuntimeError);
        else
            EXPECT_EQ(Meter::ParseReading(c.text), c.value);
    }
}

class GaugeTest : public ::testing::Test {
protected:
    GaugeTest() {
        EXPECT_THAT(world.LoadSceneText(R"({"objects": [
            {"name": "Label", "components": [{"type": "Text", "text": "1000"}]},
            {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0}]},
            {"name": "Gauge", "components": [
                {"type": "Meter", "fillImage": "/Bar", "gbText": "/Label", "fillSpeed": 50}]}]})"),
                    IsEmpty());
    }
    // The bar after enough frames to catch up with `reading` (fill speed 50 jumps at once).
    float Settle(const std::string& reading) {
        world.Get<Text>("/Label").text = reading;
        world.StepFrames(1);
        return bar().fillAmount();
    }
    Image& bar() { return world.Get<Image>("/Bar"); }

    engine::testing::World world;
};

TEST_F(GaugeTest, MapsTheReadingOntoTheBarAndColoursItByFill) {
    struct Case {
        const char* reading;
        float fill;
        Color color;
    };
    const Color green{0, 1, 0, 1}, yellow{1, 0.92156863f, 0.015686275f, 1}, red{1, 0, 0, 1};
    // The first three cases lie on a straight line from 1000 at 0.05 to 6500 at 0.95, with 3750
    // halfway at 0.5. Carried on, the line would give about -0.11 for 0 and 1.52 for 10000, so
    // those two show the fill limited to 0 and 1.
    const Case cases[] = {
        {"1000", 0.05f, green}, {"3750", 0.5f, yellow}, {"6500", 0.95f, red},
        {"0", 0.0f, green},     {"10000", 1.0f, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        EXPECT_NEAR(Settle(c.reading), c.fill, 1e-6);
        EXPECT_EQ(bar().color, c.color);
    }
    EXPECT_EQ(Meter::ColorOf(0.45f), yellow);
    // The largest float below 0.45 is still green: the lower edge of a colour band belongs to that
    // band.
    EXPECT_EQ(Meter::ColorOf(std::nextafter(0.45f, 0.0f)), green);
    EXPECT_EQ(Meter::ColorOf(0.75f), red);
}

TEST_F(GaugeTest, TheBarFollowsByTheFrameShareAndStandsStillWithoutTime) {
    world.Get<Meter>("/Gauge").fillSpeed = 1;
    world.Get<Text>("/Label").text = "6500";
    world.StepFrames(1); // 2 % of the way from 0 to 0.95
    EXPECT_NEAR(bar().fillAmount(), 0.95f * 0.02f, 1e-6);

    // At time scale 0 the share of the way covered in a frame is 0, so the bar stays although the
    // reading is far off.
    Time::timeScale = 0;
    float held = bar().fillAmount();
    world.StepFrames(10);
    EXPECT_EQ(bar().fillAmount(), held);

    Time::timeScale = 1;
    // A fill of about 0.019 would be painted green, so white shows whether the refused reading
    // still touched the colour.
    bar().color = Color::white();
    world.Get<Text>("/Label").text = "fast";
    world.StepFrames(1); // refused: fill and colour stay
    EXPECT_EQ(bar().fillAmount(), held);
    EXPECT_EQ(bar().color, Color::white());
    EXPECT_EQ(world.Messages(LogLevel::Error).size(), 1u);
}

} // namespace
