/*
 * Drives a slider directly, through named operations and through listeners, and checks when a
 * change is announced. The scene binds onValueChanged to a probe's Take operation, so each
 * announcement leaves one entry with the new value. Take() empties that record, which lets a test
 * check one step at a time.
 */
#include "StandinTestSupport.h"

#include "platform/ui/Slider.h"

#include <cmath>
#include <limits>

namespace engine::standins_test {
namespace {

// A volume slider whose change is bound to an operation, and a probe that sets it by operation.
const char* kScene = R"({"objects": [
  {"name": "Volume", "components": [
    {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5,
     "onValueChanged": [{"target": "/Listener", "op": "Take"}]}]},
  {"name": "Listener", "components": [{"type": "StandinProbe", "slider": "/Volume"}]}
]})";

class SliderTest : public StandinTest {
protected:
    SliderTest() { Load(kScene); }
    Slider& slider() { return world.Get<Slider>("/Volume"); }
};

TEST_F(SliderTest, SettingTheHeldValueRaisesNothing) {
    slider().SetValue(0.5f);
    EXPECT_TRUE(Take().empty());
    slider().SetValue(0.7f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Listener.Take 0.7@0"}));
    slider().SetValue(0.7f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SliderTest, ValuesOutsideTheRangeClampAndRaiseOnlyWhenTheClampedValueMoves) {
    slider().SetValue(5.0f);
    EXPECT_EQ(slider().value(), 1.0f);
    slider().SetValue(2.0f); // clamps to the 1 it holds
    slider().SetValue(-3.0f);
    EXPECT_EQ(slider().value(), 0.0f);
    // NaN is ignored: the slider stays at 0 and no third entry appears.
    slider().SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider().value(), 0.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Listener.Take 1@0", "Listener.Take 0@0"}));
}

TEST_F(SliderTest, WholeNumbersRoundToTheNearestWithHalvesToEven) {
    Slider& s = slider();
    // The range is widened first, as the scene's maximum of 1 would clamp nearly every case below.
    s.SetMaxValue(10.0f);
    s.SetWholeNumbers(true); // 0.5 rounds to 0 and raises
    struct Case {
        float set, expected;
    };
    // The ties show the rule: 2.5 goes down to 2 and 3.5 up to 4. 12.7 ends at the maximum of 10.
    for (Case c : {Case{3.4f, 3}, Case{3.6f, 4}, Case{2.5f, 2}, Case{3.5f, 4}, Case{12.7f, 10}}) {
        s.SetValue(c.set);
        EXPECT_EQ(s.value(), c.expected) << "set " << c.set;
    }
    // The first entry is the 0 from switching to whole numbers, so widening the range alone raised
    // nothing.
    EXPECT_EQ(Take().front(), "Listener.Take 0@0");
}

TEST_F(SliderTest, AValueSetByANamedOperationRaisesTheEvent) {
    Json v = 0.25;
    // The probe reaches the slider through its "slider" reference in the scene.
    CallOp(world.Get<Probe>("/Listener"), "MoveSlider", &v);
    CallOp(slider(), "SetValue", &v); // the same value again
    EXPECT_EQ(Take(), (std::vector<std::string>{"Listener.Take 0.25@0"}));
}

TEST_F(SliderTest, AThrowingListenerEndsOnlyItsOwnUnit) {
    // Placed ahead of the scene's own binding, so that Take has to run after a failure.
    slider().onValueChanged.insert(slider().onValueChanged.begin(),
                                   OpBinding{{world.Get("/Listener"), "", "Fail", nullptr}});
    std::vector<float> seen;
    // Added before the recording listener, so that one is reached only if the exception is
    // contained.
    slider().AddListener([](float) { throw RuntimeError("listener broke"); });
    slider().AddListener([&](float v) { seen.push_back(v); });
    slider().SetValue(0.9f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Listener.Take 0.9@0"}));
    EXPECT_EQ(seen, (std::vector<float>{0.9f}));
    EXPECT_EQ(slider().value(), 0.9f);
    auto errors = world.Messages(LogLevel::Error);
    // The binding's error comes first and the listener's second: bindings run before listeners.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("/Volume"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("failed on purpose"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("listener broke"), std::string::npos) << errors[1];
}

// The new value must be stored before listeners are called. Otherwise the inner SetValue(0.1)
// would still compare with 0.5, and raise the event again from within itself.
TEST_F(SliderTest, AListenerThatSetsTheSliderAgainSeesTheValueItSet) {
    int calls = 0;
    slider().AddListener([&](float v) {
        ++calls;
        slider().SetValue(v); // the same value: no second round
    });
    slider().SetValue(0.1f);
    EXPECT_EQ(calls, 1);
}

// The target /S exists, so the missing operation is the only fault, and exactly one diagnostic is
// expected.
TEST(SliderScene, ABindingToAMissingOperationIsRefusedWithItsField) {
    engine::testing::World world;
    auto diagnostics = world.LoadSceneText(R"({"objects": [
      {"name": "S", "components": [{"type": "Slider",
        "onValueChanged": [{"target": "/S", "op": "Nope"}]}]}]})");
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find("onValueChanged[0]"), std::string::npos) << diagnostics[0];
    EXPECT_NE(diagnostics[0].find("\"Nope\""), std::string::npos) << diagnostics[0];
}

} // namespace
} // namespace engine::standins_test
