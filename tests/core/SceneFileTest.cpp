/*
 * Writes faulty scene files into a temporary content folder and expects an exact diagnostic for
 * each mistake, a refused load and a running scene left as it was. The parameterised tests take
 * their texts from tables, store them as the scene "Broken", ask SceneManager::Check for the
 * diagnostics and then try LoadScene while "Good" is active. Further tests cover the nesting
 * limit, errors inside templates and the build list, and which object a reference path picks.
 */
#include "CoreTestSupport.h"

namespace engine::core_test {
namespace {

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
    // A comma already stands before the leaf text, so it must hold at least one field. The closing
    // part ends, in order, the leaf, the children, the level, the object list and the file.
    return R"({"objects": [{"name": "Level", "children": [{"name": "Leaf", )" + leaf + "}]}]}";
}
std::string WithRecorder(const std::string& fields) {
    return R"("components": [{"type": "TestRecorder", )" + fields + "}]";
}

// Every row holds a single mistake, so one diagnostic is expected. Numbers such as -1e39 and
// 3.5e38 fit a double but not a float, whose largest value is about 3.4e38; they are read and then
// refused by the field. Quoted text is cut after 80 characters: 80 of the 5000 T's, or the slash
// and 79 x's.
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
    {"FloatBeyondFloatRange", R"("components": [{"type": "AudioSource", "volume": -1e39}])",
     "/Level/Leaf (AudioSource): volume: number -1e+39 is out of range"},
    {"VectorElementBeyondFloatRange", R"("transform": {"position": [0, 3.5e38, 0]})",
     "/Level/Leaf: transform.position[1]: number 3.5e+38 is out of range"},
    {"EulerAngleBeyondFloatRange", R"("transform": {"rotation": {"euler": [0, 0, 1e300]}})",
     "/Level/Leaf: transform.rotation.euler[2]: number 1e+300 is out of range"},
    {"LongTypeNameCutShort", R"("components": [{"type": ")" + std::string(5000, 'T') + R"("}])",
     "/Level/Leaf: unknown component type \"" + std::string(80, 'T') + "...\""},
    {"LongReferenceCutShort", WithRecorder(R"("target": "/)" + std::string(5000, 'x') + "\""),
     "/Level/Leaf (TestRecorder): target: unresolved reference \"/" + std::string(79, 'x') +
         "...\""},
};

class SceneFiles : public CoreTest {
protected:
    // "Broken" is in the build list from the start, but its file is left for each test to write.
    SceneFiles() {
        content.Scene("Good", R"({"objects": [{"name": "Keep", "components": [
            {"type": "TestRecorder"}]}]})");
        content.Build({"Good", "Broken"});
    }
    // Diagnostics begin with the file's path, which depends on the temporary folder, so the
    // expected texts are put together from this.
    [[nodiscard]] std::string File() const { return content.ScenePath("Broken").string(); }

    TempContent content;
};

class AuthoringErrors : public SceneFiles, public ::testing::WithParamInterface<AuthoringError> {};

TEST_P(AuthoringErrors, EachAuthoringErrorIsNamedAndTheSceneRefused) {
    const auto& error = GetParam();
    content.Scene("Broken", LevelWith(error.leaf));
    ASSERT_TRUE(world.LoadScene("Good"));
    auto& kept = Rec("/Keep");
    // Taken before the refused load, to show afterwards that no half-built object of the broken
    // scene stays behind.
    const auto objects = engine::Engine::ObjectCount();
    Take();

    auto diagnostics = SceneManager::Check("Broken");
    // Exactly one: a mistake must not draw further errors after it.
    ASSERT_EQ(diagnostics.size(), 1u) << ::testing::PrintToString(diagnostics);
    EXPECT_THAT(diagnostics[0], StartsWith(File() + ": " + error.expected));
    // Room for the 80 characters kept of a long name, but not for all 5000.
    EXPECT_LT(diagnostics[0].size(), File().size() + 200);

    // Clears the log so that the messages compared below come from LoadScene alone, which must
    // repeat the diagnostic of Check and then name the scene.
    world.ClearLog();
    EXPECT_FALSE(world.LoadScene("Broken"));
    EXPECT_THAT(world.Messages(LogLevel::Error),
                ElementsAre(diagnostics[0], "Scene \"Broken\" was not loaded"));
    EXPECT_THAT(Take(), IsEmpty()); // no handler ran on either scene
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Good");
    // Compares addresses: the same component must still be there, not an equal one from a reloaded
    // "Good".
    EXPECT_EQ(&Rec("/Keep"), &kept);
    EXPECT_EQ(engine::Engine::ObjectCount(), objects);
}

// GoogleTest takes these names into the test names, so each must be unique and made of letters,
// digits or underscores.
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
    // ElementsAre fixes the order too: the mistake at the top level comes first though it stands
    // last in the file, and label comes before target though it is written after it. The comment
    // line in the text draws no diagnostic.
    EXPECT_THAT(
        SceneManager::Check("Broken"),
        ElementsAre(File() + ": object: unknown field",
                    File() + ": /A: layer: expected a whole number, found a string",
                    File() + ": /B (TestRecorder): label: expected a string, found an array",
                    File() + ": /B (TestRecorder): target: unresolved reference \"/C\""));
}

TEST_F(SceneFiles, MalformedFilesAreRefusedWithTheirPath) {
    content.Scene("Broken", "{\"objects\": [\n");
    auto diagnostics = SceneManager::Check("Broken");
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_THAT(diagnostics[0], StartsWith(File() + ": line 2, column 1: invalid JSON: "));

    // Valid JSON whose top level is an array and not an object; just the path at the front is
    // compared.
    content.Scene("Broken", R"(["not", "an", "object"])");
    EXPECT_THAT(SceneManager::Check("Broken"), ElementsAre(StartsWith(File() + ": ")));
    EXPECT_THAT(SceneManager::Check("Absent"),
                ElementsAre(content.ScenePath("Absent").string() + ": cannot be read"));
    EXPECT_FALSE(world.LoadScene("Absent"));
}

// Content text of any shape is refused with a diagnostic, never a crash or a hang.
struct HostileText {
    const char* name;
    std::string text;
    std::string expected; // the diagnostic after "<file>: "
};
void PrintTo(const HostileText& h, std::ostream* out) {
    *out << h.name;
}

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}
std::string Nested(int levels, const std::string& open, const std::string& inner,
                   const std::string& close) {
    // For example, two levels of "[" and "]" around nothing give "[[]]".
    return Repeat(open, levels) + inner + Repeat(close, levels);
}
// Objects each the only child of the one before: {"objects": [{"name": "O", "children": [...]}]}.
std::string Chain(int depth) {
    // The innermost object has no children, so depth - 1 parents go around it: Chain(2) is one "O"
    // holding another.
    return R"({"objects": [)" +
           Nested(depth - 1, R"({"name": "O", "children": [)", R"({"name": "O"})", "]}") + "]}";
}

// Columns count from 1 and point at the first character of the number, sign included. An object in
// a chain adds two JSON levels, itself and its children array: Chain(129) is 2 + 2 * 128 + 1 = 259
// levels deep, which passes the limit of 512 and meets the one of 128 objects, while Chain(20000)
// has 40001 and fails on the first. The unclosed string has 5002 characters, so its error is at
// column 5003.
const HostileText kHostile[] = {
    {"NumberNoDoubleHolds", "{\"objects\": [\n  {\"name\": \"A\", \"layer\": 1e400}]}",
     "line 2, column 26: number 1e400 is out of range"},
    {"NegativeNumberNoDoubleHolds", "{\"objects\": [{\"name\": \"A\", \"layer\": -1e400}]}",
     "line 1, column 37: number -1e400 is out of range"},
    {"LongNumberCutShort", "[1" + std::string(5000, '0') + "]",
     "line 1, column 2: number 1" + std::string(79, '0') + "... is out of range"},
    {"ValuesNestedTooDeep",
     R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder", "label": )" +
         Nested(600, "[", "", "]") + "}]}]}",
     "nesting deeper than 512 levels"},
    {"ChildrenNestedTooDeep", Chain(129),
     Repeat("/O", 100) + "...: children: objects nested deeper than 128 levels"},
    // Far beyond any stack: refused by the reader before anything is built.
    {"ChildrenNestedFarTooDeep", Chain(20000), "nesting deeper than 512 levels"},
    {"LongSyntaxErrorCutShort", "[\"" + std::string(5000, 'x'),
     "line 1, column 5003: invalid JSON: "},
};

class HostileFiles : public SceneFiles, public ::testing::WithParamInterface<HostileText> {};

TEST_P(HostileFiles, AreRefusedWithADiagnostic) {
    const auto& hostile = GetParam();
    content.Scene("Broken", hostile.text);
    ASSERT_TRUE(world.LoadScene("Good"));
    const auto objects = Engine::ObjectCount();

    auto diagnostics = SceneManager::Check("Broken");
    ASSERT_EQ(diagnostics.size(), 1u) << ::testing::PrintToString(diagnostics);
    EXPECT_THAT(diagnostics[0], StartsWith(File() + ": " + hostile.expected));
    // The bound is wider than for the authoring errors because an object path may keep 200
    // characters, the 100 "/O" steps of the deep chain.
    EXPECT_LT(diagnostics[0].size(), File().size() + 400);
    EXPECT_FALSE(world.LoadScene("Broken"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Good");
    EXPECT_EQ(Engine::ObjectCount(), objects);
}

INSTANTIATE_TEST_SUITE_P(SceneFiles, HostileFiles, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFiles, ChildrenNestedToTheLimitLoad) {
    // The deepest chain accepted; one object more is the refused Chain(129) above.
    content.Scene("Deep", Chain(128));
    EXPECT_THAT(SceneManager::Check("Deep"), IsEmpty());
}

TEST_F(SceneFiles, BuildListAndTemplatesReportReaderErrorsWithTheirFile) {
    // "#Overflow" in the scene below leads to this file. The number is the 11th character of its
    // second line, and the error must name the template and not the scene using it.
    content.Write("templates/Overflow.json", "{\"name\": \"T\",\n \"layer\": 1e400}");
    content.Scene("UsesTemplate", R"({"objects": [{"name": "A", "components": [
        {"type": "TestRecorder", "target": "#Overflow"}]}]})");
    EXPECT_FALSE(world.LoadScene("UsesTemplate"));
    const std::string tpl = (content.root() / "templates" / "Overflow.json").string();
    EXPECT_THAT(world.Messages(LogLevel::Error),
                ::testing::Contains(tpl + ": line 2, column 11: number 1e400 is out of range"));

    world.ClearLog();
    content.Write("build.json", "{\"scenes\": [\"Good\",\n 1e400]}");
    // Setting the same root again makes the engine read the build list anew. The bad second entry
    // voids the whole list, so "Good" is gone as well and the count is 0.
    SceneLoading::SetContentRoot(content.root());
    const std::string list = (content.root() / "build.json").string();
    EXPECT_THAT(world.Messages(LogLevel::Error),
                ::testing::Contains(list + ": line 2, column 2: number 1e400 is out of range"));
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
}

// References resolve to what a search of the built objects finds: the first object along the
// path, searching on past a same-named object that lacks the rest of the path, and names that
// are empty or hold "/" read as the search reads them. Each object's layer tells which it is.
struct PathCase {
    const char* name;
    // The elements of the "objects" array without its brackets; at least one is needed, as the
    // probe is added after a comma.
    const char* objects;
    const char* target;
    int layer;
};
void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

// In the second case the first "A" has no "B", so the search goes on to the next "A" and finds
// layer 2. In "/A//X" the empty step between the slashes matches the child named "", while slashes
// at the front are skipped.
const PathCase kPaths[] = {
    {"FirstOfTwoSameNamed", R"({"name": "A", "layer": 1}, {"name": "A", "layer": 2})", "/A", 1},
    {"SearchesPastAnObjectLackingTheRest",
     R"({"name": "A", "layer": 1}, {"name": "A", "children": [{"name": "B", "layer": 2}]})", "/A/B",
     2},
    {"DeepestFirstBuilt",
     R"({"name": "A", "children": [{"name": "B", "children": [{"name": "C", "layer": 1}]},
                                    {"name": "B", "children": [{"name": "C", "layer": 2}]}]})",
     "/A/B/C", 1},
    {"LeadingSlashes", R"({"name": "A", "children": [{"name": "B", "layer": 3}]})", "//A/B", 3},
    {"NoLeadingSlash", R"({"name": "A", "children": [{"name": "B", "layer": 3}]})", "A/B", 3},
    {"SlashInANameIsNotAStep",
     R"({"name": "A/B", "layer": 1}, {"name": "A", "children": [{"name": "B", "layer": 2}]})",
     "/A/B", 2},
    {"EmptyNameAsAStep",
     R"({"name": "A", "children": [{"name": "", "children": [{"name": "X", "layer": 4}]}]})",
     "/A//X", 4},
};

class ReferencePaths : public CoreTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ReferencePaths, ResolveAsASearchOfTheFileWould) {
    const PathCase& c = GetParam();
    // The probe comes last, so its reference points back to objects that stand before it in the
    // file.
    Load(std::string(R"({"objects": [)") + c.objects +
         R"(, {"name": "Probe", "components": [{"type": "TestRecorder", "target": ")" + c.target +
         R"("}]}]})");
    GameObject* target = Rec("/Probe").target.get();
    // Has to stop the test here, since the next line reads through the pointer.
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->layer, c.layer);
}
INSTANTIATE_TEST_SUITE_P(SceneFiles, ReferencePaths, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine::core_test
