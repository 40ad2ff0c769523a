/*
 * Loads small scenes written as JSON, clicks buttons or edits an input field, and checks which
 * bound operations ran. The probe components in the scene record each call, and Take() hands back
 * the entries and empties the record, so each check sees what happened since the last one. An
 * entry ends in the number of frames stepped, which is why the tests that step once expect "@1".
 * Failures are read from the world's error log.
 */
#include "StandinTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

#include <gmock/gmock.h>

namespace engine::standins_test {
namespace {

// A button calling two receivers in order, one named by its component type and taking a fixed
// argument, with a failing binding between them.
const char* kScene = R"({"objects": [
  {"name": "Panel", "children": [
    {"name": "Next", "components": [{"type": "Button", "onClick": [
      {"target": "/A", "op": "Hit"},
      {"target": "/A", "op": "Fail"},
      {"target": "/B", "component": "StandinOtherProbe", "op": "Take", "arg": 2.5}]}]}]},
  {"name": "A", "components": [{"type": "StandinProbe"}]},
  {"name": "B", "components": [{"type": "StandinProbe"}, {"type": "StandinOtherProbe"}]}
]})";

class ButtonTest : public StandinTest {
protected:
    ButtonTest() { Load(kScene); }
    Button& button() { return world.Get<Button>("/Panel/Next"); }
};

TEST_F(ButtonTest, AClickRunsEveryBindingInOrderAndAFailureEndsOnlyItsOwn) {
    world.StepFrames(1);
    button().Click();
    // B also holds a StandinProbe that has Take, but the binding names StandinOtherProbe, so there
    // is one entry for B and not two.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Hit@1", "B.Take 2.5@1"}));
    auto errors = world.Messages(LogLevel::Error);
    // Fatal on purpose: the next lines index errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/Panel/Next"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("failed on purpose"), std::string::npos) << errors[0];
}

TEST_F(ButtonTest, AButtonThatCannotBeClickedRunsNothing) {
    struct Case {
        const char* what;
        void (*make)(Button&);
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"disabled", [](Button& b) { b.SetEnabled(false); }},
        {"own object inactive", [](Button& b) { b.gameObject().SetActive(false); }},
        {"parent inactive",
         [](Button& b) { b.transform().parent()->gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh scene, or the state changed by the one before would keep
        // the button silent. The button is fetched after the load for the same reason.
        Load(kScene);
        Button& b = button();
        c.make(b);
        b.Click();
        EXPECT_TRUE(Take().empty()) << c.what;
    }
}

TEST_F(ButtonTest, ABindingWhoseTargetWasDestroyedLogsAnErrorAndTheRestRun) {
    Destroy(world.Get("/A"));
    world.StepFrames(1);
    button().Click();
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.Take 2.5@1"}));
    // Hit and Fail both target /A, so each logs its own error; Fail is counted here for its lost
    // target, not for throwing.
    EXPECT_EQ(world.Messages(LogLevel::Error).size(), 2u);
}

// A binding reaches what an animation event or a timeline signal reaches: every component of the
// target that has the operation, or only those of the type it names.
TEST_F(ButtonTest, ABindingReachesEveryComponentWithItsOperationOrOnlyTheTypeItNames) {
    Load(R"({"objects": [
      {"name": "Go", "components": [{"type": "Button", "onClick": [
        {"target": "/B", "op": "Take", "arg": 1},
        {"target": "/B", "component": "StandinProbe", "op": "Take", "arg": 2}]}]},
      {"name": "B", "components": [{"type": "StandinProbe"}, {"type": "StandinOtherProbe"}]}]})");
    world.StepFrames(1);
    world.Get<Button>("/Go").Click();
    // The first binding names no type, so both probes on B take 1; the second reaches only the
    // StandinProbe with 2. Entries carry the object's name and not the component's, so only the
    // repeated line shows that both ran.
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.Take 1@1", "B.Take 1@1", "B.Take 2@1"}));
}

// Starts without ButtonTest's scene, which has an /A of its own; the test below ends by checking
// that /A does not exist.
class ButtonScene : public StandinTest {};

TEST_F(ButtonScene, BindingsThatNameNothingAreRefusedWithFileObjectAndField) {
    using ::testing::HasSubstr;
    auto diagnostics = world.LoadSceneText(R"({"objects": [
      {"name": "A", "components": [{"type": "StandinProbe"}, {"type": "Button", "onClick": [
        {"target": "/Missing", "op": "Hit"},
        {"target": "/A", "component": "NoSuchType", "op": "Hit"},
        {"op": "Hit"},
        {"target": "/A", "op": "Hit", "extra": 1}]}]}]})",
                                           "Broken");
    // All four faults come from one load, so a bad binding does not stop the check of those after
    // it.
    EXPECT_THAT(diagnostics,
                ::testing::UnorderedElementsAre(
                    HasSubstr("Broken: /A (Button): onClick[0].target: unresolved reference"),
                    HasSubstr("onClick[1]: unknown component type \"NoSuchType\""),
                    HasSubstr("onClick[2]: a binding needs \"target\""),
                    HasSubstr("Broken: /A (Button): onClick[3].extra: unknown field")));
    // A is well formed apart from its bindings, yet it is not there: one refused field keeps the
    // whole scene out.
    EXPECT_THROW((void)world.Get("/A"), RuntimeError);
}

TEST_F(StandinTest, AnInputFieldPassesItsTextToItsBindingsAndKeepsItsLimit) {
    Load(R"({"objects": [
      {"name": "Name", "components": [{"type": "InputField", "characterLimit": 3,
        "onValueChanged": [{"target": "/P", "op": "Name"}],
        "onEndEdit": [{"target": "/P", "op": "Name", "arg": "done"}]}]},
      {"name": "P", "components": [{"type": "StandinProbe"}]}]})");
    auto& field = world.Get<InputField>("/Name");
    field.SetText("h\xC3\xA9llo"); // the limit counts characters, not bytes
    // The first call was cut to these same three characters, four bytes long, so this one changes
    // nothing and raises no event.
    field.SetText("h\xC3\xA9l");
    field.EndEdit();
    EXPECT_EQ(field.text(), "h\xC3\xA9l");
    // A binding without "arg" receives the field's text, while a fixed "arg" takes its place.
    EXPECT_EQ(Take(), (std::vector<std::string>{"P.Name h\xC3\xA9l@0", "P.Name done@0"}));
}

} // namespace
} // namespace engine::standins_test
