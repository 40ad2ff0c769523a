#include "CoreTestSupport.h"

#include <gmock/gmock.h>

namespace engine::core_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

struct AuthoringError {
    const char* name;
    std::string leaf;     // the object "/Level/Leaf" without its name, or a whole file
    std::string expected; // the diagnostic after "<file>: "
};
void PrintTo(const AuthoringError& e, std::ostream* out) {
    *out << e.name;
}

// A level holding one leaf object: {"name": "Leaf", <leaf>}.
std::string LevelWith(const std::string& leaf) {
    return R"({"objects": [{"name": "Level", "children": [{"name": "Leaf", )" + leaf + "}]}]}";
}
std::string WithRecorder(const std::string& fields) {
    return R"("components": [{"type": "TestRecorder", )" + fields + "}]";
}

const AuthoringError kErrors[] = {
    {"UnknownType", R"("components": [{"type": "NoSuchType"}])",
     "/Level/Leaf: unknown component type \"NoSuchType\""},
    {"MissingType", R"("components": [{"label": "x"}])",
     "/Level/Leaf: a component needs a \"type\" string"},
    {"UnknownComponentField", WithRecorder(R"("lable": "x")"),
     "/Level/Leaf (TestRecorder): lable: unknown field"},
    {"WrongValueType", WithRecorder(R"("label": 5)"),
     "/Level/Leaf (TestRecorder): label: expected a string, found a whole number"},
    {"UnresolvedReference", WithRecorder(R"("target": "/Level/Missing")"),
     "/Level/Leaf (TestRecorder): target: unresolved reference \"/Level/Missing\""},
    {"UnresolvedReferenceInArray", WithRecorder(R"("targets": ["/Level", "/Nope"])"),
     "/Level/Leaf (TestRecorder): targets[1]: unresolved reference \"/Nope\""},
    {"ReferenceOfWrongKind", WithRecorder(R"("targets": [3])"),
     "/Level/Leaf (TestRecorder): targets[0]: expected an object path, found a whole number"},
    {"ReferencedObjectLacksTheComponent", WithRecorder(R"("peer": "/Level")"),
     "/Level/Leaf (TestRecorder): peer: object \"/Level\" has no component of this type"},
    {"UnknownTemplate", WithRecorder(R"("target": "#NoSuchTemplate")"),
     "/Level/Leaf (TestRecorder): target: unresolved reference \"#NoSuchTemplate\""},
    {"UnknownObjectField", R"("colour": "red")", "/Level/Leaf: colour: unknown field"},
    {"WrongObjectValue", R"("active": "yes")",
     "/Level/Leaf: active: expected true or false, found a string"},
    {"NumberBeyondEveryRange", R"("layer": 18446744073709551615)",
     "/Level/Leaf: layer: number 18446744073709551615 is out of range"},
    {"ShortPosition", R"("transform": {"position": [1, 2]})",
     "/Level/Leaf: transform.position: expected an array of 3 numbers"},
    {"UnknownTransformField", R"("transform": {"size": 1})",
     "/Level/Leaf: transform.size: unknown field"},
};

class SceneFiles : public CoreTest {
protected:
    SceneFiles() {
        content.Scene("Good", R"({"objects": [{"name": "Keep", "components": [
            {"type": "TestRecorder"}]}]})");
        content.Build({"Good", "Broken"});
    }
    [[nodiscard]] std::string File() const { return content.ScenePath("Broken").string(); }

    TempContent content;
};

class AuthoringErrors : public SceneFiles, public ::testing::WithParamInterface<AuthoringError> {};

TEST_P(AuthoringErrors, EachAuthoringErrorIsNamedAndTheSceneRefused) {
    const auto& error = GetParam();
    content.Scene("Broken", LevelWith(error.leaf));
    ASSERT_TRUE(world.LoadScene("Good"));
    auto& kept = Rec("/Keep");
    const auto objects = engine::Engine::ObjectCount();
    Take();

    auto diagnostics = SceneManager::Check("Broken");
    ASSERT_EQ(diagnostics.size(), 1u) << ::testing::PrintToString(diagnostics);
    EXPECT_THAT(diagnostics[0], StartsWith(File() + ": " + error.expected));

    world.ClearLog();
    EXPECT_FALSE(world.LoadScene("Broken"));
    EXPECT_THAT(world.Messages(LogLevel::Error),
                ElementsAre(diagnostics[0], "Scene \"Broken\" was not loaded"));
    EXPECT_THAT(Take(), IsEmpty()); // no handler ran on either scene
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Good");
    EXPECT_EQ(&Rec("/Keep"), &kept);
    EXPECT_EQ(engine::Engine::ObjectCount(), objects);
}

INSTANTIATE_TEST_SUITE_P(SceneFiles, AuthoringErrors, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFiles, EveryErrorOfAFileIsReported) {
    content.Scene("Broken", R"({
        // three mistakes, one per line
        "objects": [
            {"name": "A", "layer": "front"},
            {"name": "B", "components": [{"type": "TestRecorder", "target": "/C", "label": []}]}
        ],
        "object": []
    })");
    EXPECT_THAT(
        SceneManager::Check("Broken"),
        ElementsAre(File() + ": object: unknown field",
                    File() + ": /A: layer: expected a whole number, found a string",
                    File() + ": /B (TestRecorder): label: expected a string, found an array",
                    File() + ": /B (TestRecorder): target: unresolved reference \"/C\""));
}

TEST_F(SceneFiles, MalformedFilesAreRefusedWithTheirPath) {
    content.Scene("Broken", R"({"objects": [)");
    auto diagnostics = SceneManager::Check("Broken");
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_THAT(diagnostics[0], StartsWith(File() + ": invalid JSON"));

    content.Scene("Broken", R"(["not", "an", "object"])");
    EXPECT_THAT(SceneManager::Check("Broken"), ElementsAre(StartsWith(File() + ": ")));
    EXPECT_THAT(SceneManager::Check("Absent"),
                ElementsAre(content.ScenePath("Absent").string() + ": cannot be read"));
    EXPECT_FALSE(world.LoadScene("Absent"));
}

} // namespace
} // namespace engine::core_test
