/*
 * Builds scenes from JSON text and checks two ways of getting an equal object tree: copying one
 * with Instantiate, and loading the same text again. Trees are mostly compared as JSON, because
 * SceneLoader::Serialize covers the whole subtree at once, and pointer checks then settle which
 * object a reference reaches. The component EveryField supplies the data, with a field of each
 * kind and references that lead inside the copied subtree, outside it, to a destroyed object or
 * nowhere. Destroyed objects go away only when a frame is stepped, so the tests call StepFrames
 * between a Destroy and the checks that depend on it.
 */
#include "CoreTestSupport.h"

#include "platform/core/SceneLoader.h"

namespace engine::core_test {
namespace {

// Cross is 7 and not 1, so a codec that stored an enumerator's position in place of its value
// would be noticed; the fixture writes the mood as 7.
enum class Mood { Calm, Cross = 7 };

// An asset, which a scene names and does not contain: a copied component has to share the
// original's Crate, not get one of its own.
class Crate : public Asset {
public:
    static void Describe(Schema<Crate>& s) { s.Field("size", &Crate::size); }
    int size = 0;
};

struct Leg {
    float length = 0;
    Ref<GameObject> foot;
    static void Describe(Schema<Leg>& s) {
        s.Field("length", &Leg::length);
        s.Field("foot", &Leg::foot);
    }
};

// A field of every kind a scene file can hold.
class EveryField : public Component {
public:
    static void Describe(Schema<EveryField>& s) {
        s.Field("count", &EveryField::count);
        s.Field("big", &EveryField::big);
        s.Field("ratio", &EveryField::ratio);
        s.Field("precise", &EveryField::precise);
        s.Field("flag", &EveryField::flag);
        s.Field("text", &EveryField::text);
        s.Field("mood", &EveryField::mood);
        s.Field("offset", &EveryField::offset);
        s.Field("turn", &EveryField::turn);
        s.Field("tint", &EveryField::tint);
        s.Field("numbers", &EveryField::numbers);
        s.Field("weights", &EveryField::weights);
        s.Field("legs", &EveryField::legs);
        s.Field("inside", &EveryField::inside);
        s.Field("outside", &EveryField::outside);
        s.Field("gone", &EveryField::gone);
        s.Field("none", &EveryField::none);
        s.Field("buddy", &EveryField::buddy);
        s.Field("crate", &EveryField::crate);
        s.Field("many", &EveryField::many);
    }
    int count = 0;
    // The fixture gives this 18446744073709551615, the largest 64-bit unsigned value, which
    // neither a signed 64-bit integer nor a double can hold exactly.
    std::uint64_t big = 0;
    float ratio = 0;
    double precise = 0;
    bool flag = false;
    std::string text;
    Mood mood = Mood::Calm;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    std::vector<int> numbers;
    std::map<std::string, float> weights;
    std::vector<Leg> legs;
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    // Its target is destroyed before the copy is made, unlike that of none, which the fixture
    // never sets.
    Ref<GameObject> gone;
    Ref<GameObject> none;
    // Refers to a component, not an object, so a copy must also pick the right one among several
    // of the same type.
    Ref<EveryField> buddy;
    Ref<Crate> crate;
    Array<Ref<GameObject>> many;
};

class Copies : public CoreTest {
protected:
    // The names must match the "type" strings in the scene texts. CoreTest's constructor has
    // already run and registered TestRecorder, which the fixture's Hand uses.
    Copies() {
        RegisterOnce<EveryField>("TestEveryField");
        RegisterOnce<Crate>("TestCrate");
    }
};

// Rig is the tree that gets copied; Elsewhere and Doomed stand beside it as outside targets. Arm
// is switched off and its second component disabled, so both states have to survive the copy, and
// turn is deliberately not of unit length.
const char* kFixture = R"({
    "assets": [{"type": "TestCrate", "name": "Big", "size": 3}],
    "objects": [
        {"name": "Elsewhere"},
        {"name": "Doomed"},
        {"name": "Rig", "tag": "Player", "layer": 4,
         "transform": {"position": [1, 2, 3], "rotation": [0.1, 0.7, 0.2, 0.6]},
         "components": [
            {"type": "TestEveryField", "count": -5, "big": 18446744073709551615, "ratio": 0.3,
             "precise": 0.1, "flag": true, "text": "hi", "mood": 7, "offset": [1.5, -2, 0],
             "turn": [0, 0, 0, 2], "tint": [0.1, 0.2, 0.3], "numbers": [3, 1, 2],
             "weights": {"a": 0.5, "b": 2}, "legs": [{"length": 2, "foot": "/Rig/Arm/Hand"},
             {"length": 1, "foot": "/Elsewhere"}], "inside": "/Rig/Arm", "outside": "/Elsewhere",
             "gone": "/Doomed", "buddy": "/Rig/Arm", "crate": "Big",
             "many": ["/Rig", "/Elsewhere", "/Rig/Arm/Hand"]}],
         "children": [
            {"name": "Arm", "active": false,
             "transform": {"rotation": {"euler": [10, 20, 30]}, "scale": [2, 2, 2]},
             "components": [{"type": "TestEveryField", "text": "first"},
                            {"type": "TestEveryField", "text": "second", "enabled": false}],
             "children": [{"name": "Hand", "components": [{"type": "TestRecorder"}]}]}
         ]}
    ]
})";

// What the copy holds, references written relative to its root and by identity outside it.
Json Written(const GameObject& root) {
    WriteContext ctx;
    // With the tree's own root given here, a reference to /Rig/Arm in the original and one to the
    // clone's Arm come out as the same text, which makes the two trees comparable.
    ctx.cloneRoot = &root;
    return SceneLoader::Serialize(root, ctx);
}

// The copy is what writing the original out and reading it back gave: every value, names
// inside the subtree pointing into the copy, outside ones kept, a rotation normalised anew.
TEST_F(Copies, ACopyHoldsEveryFieldAndPointsIntoItself) {
    Load(kFixture);
    GameObject& rig = world.Get("/Rig");
    GameObject& arm = world.Get("/Rig/Arm");
    auto& arms = arm.components();
    // Points buddy at the second of Arm's two EveryField components, the one with the text
    // "second". The cast holds because the fixture gives Arm components of that type only.
    rig.GetComponent<EveryField>()->buddy = static_cast<EveryField*>(arms[1].get());
    Destroy(world.Get("/Doomed"));
    // Destroy takes effect in the course of a frame, so without this step gone would still have a
    // living target when the copy is made.
    world.StepFrames(1);

    GameObject& copy = Instantiate(rig);
    Json expected = Written(rig);
    expected["name"] = "Rig(Clone)";
    // The comparison below is exact, and normalising a float quaternion a second time can still
    // shift its last bits, so the expected value goes through the same number of passes as the
    // copy's.
    auto normalisedTwice = [](Quaternion q) {
        return FieldCodec<Quaternion>::Write(q.normalized().normalized(), {});
    };
    expected["transform"]["rotation"] = normalisedTwice(rig.transform().localRotation());
    expected["children"][0]["transform"]["rotation"] =
        normalisedTwice(arm.transform().localRotation());
    // The fixture's turn of [0, 0, 0, 2] has length 2, and divided by it becomes [0, 0, 0, 1].
    expected["components"][0]["turn"] = Json::array({0.0, 0.0, 0.0, 1.0});
    // The copy's world pose is the original's, set after the copy.
    Json got = Written(copy);
    // Takes the root's position and rotation out of the comparison; the child's rotation stays in
    // it.
    got["transform"]["position"] = expected["transform"]["position"];
    got["transform"]["rotation"] = expected["transform"]["rotation"];
    EXPECT_EQ(got, expected);

    auto& fields = *copy.GetComponent<EveryField>();
    GameObject& armCopy = copy.transform().GetChild(0).gameObject();
    // Checks by address what equal text cannot fully show: inside leads to the clone's Arm, while
    // outside and crate still lead to the very objects the original uses.
    EXPECT_EQ(fields.inside.get(), &armCopy);
    EXPECT_EQ(fields.outside.get(), &world.Get("/Elsewhere"));
    // The reference to the destroyed object arrives as an unset one, not as a handle to something
    // dead.
    EXPECT_TRUE(fields.gone.IsEmpty());
    EXPECT_EQ(fields.crate.get(), rig.GetComponent<EveryField>()->crate.get());
    // A reference to the second component of a type goes to the second copy.
    EXPECT_EQ(fields.buddy.get(), armCopy.components()[1].get());
    EXPECT_FALSE(armCopy.activeSelf());
    EXPECT_FALSE(armCopy.components()[1]->enabled());
}

// Many objects and components in one copy: each reference finds its own copy, however the
// originals crowd the lookup, and one to an object outside stays on it.
TEST_F(Copies, EveryReferenceOfALargeCopyFindsItsOwnTarget) {
    constexpr int kCount = 70;
    std::string children;
    // Each child refers to the next and the last wraps round: N0 names N1, and N69 names N0, as
    // (69 + 1) % 70 is 0. So there are references to objects copied later as well as to one copied
    // earlier.
    for (int i = 0; i < kCount; ++i)
        children += std::string(i ? "," : "") + R"({"name": "N)" + std::to_string(i) +
                    R"(", "components": [{"type": "TestEveryField", "inside": "/Big/N)" +
                    std::to_string((i + 1) % kCount) + R"(", "outside": "/Elsewhere"}]})";
    Load(R"({"objects": [{"name": "Elsewhere"}, {"name": "Big", "children": [)" + children +
         "]}]}");
    GameObject& copy = Instantiate(world.Get("/Big"));
    for (int i = 0; i < kCount; ++i) {
        auto& fields = *copy.transform().GetChild(i).gameObject().GetComponent<EveryField>();
        EXPECT_EQ(fields.inside.get(), &copy.transform().GetChild((i + 1) % kCount).gameObject());
        EXPECT_EQ(fields.outside.get(), &world.Get("/Elsewhere"));
    }
}

TEST_F(Copies, ACopyThatCannotBeMadeLeavesNothingBehind) {
    GameObject* leaf = &CreateGameObject("Deep");
    // Nests 130 more objects under the first, a chain 131 deep, which Instantiate refuses to copy.
    for (int i = 0; i < 130; ++i)
        leaf = &CreateGameObject("Deep", &leaf->transform());
    GameObject& root = *GameObject::Find("Deep");
    EXPECT_THROW(
        {
            try {
                Instantiate(root);
            } catch (const RuntimeError& e) {
                EXPECT_THAT(e.what(), ::testing::StartsWith("cannot copy /Deep: "));
                // Thrown on so that the surrounding EXPECT_THROW sees the exception after its
                // message has been checked.
                throw;
            }
        },
        RuntimeError);
    // Gives a partly built clone that was marked for destruction the frame it needs to go away
    // before the search for it.
    world.StepFrames(1);
    EXPECT_EQ(GameObject::Find("Deep(Clone)"), nullptr);
}

// Every object of a scene, written out with paths.
Json SceneWritten() {
    Json all = Json::array();
    // Both roots must be in the current scene, since the result of Find is dereferenced at once.
    for (const char* root : {"/Elsewhere", "/Rig"})
        all.push_back(SceneLoader::Serialize(*GameObject::Find(root)));
    return all;
}

// Later loads of a text come from what its first load worked out; they build the same scene,
// also after a reset, and a changed text is checked again.
TEST_F(Copies, ASceneLoadedAgainIsTheSceneItsCheckedBuildGave) {
    Load(kFixture, "Fixture");
    const Json first = SceneWritten();
    Load(kFixture, "Fixture");
    EXPECT_EQ(SceneWritten(), first);
    testing::World::ResetStatics();
    RegisterTestTypes();
    Load(kFixture, "Fixture");
    EXPECT_EQ(SceneWritten(), first);
    // Reads through the reference to the asset itself, so the reloaded scene must hold a usable
    // Crate with its value and not just the right name.
    EXPECT_EQ(GameObject::Find("/Rig")->GetComponent<EveryField>()->crate->size, 3);

    std::string broken = kFixture;
    // The first match is legs[1].foot, the only reference to Elsewhere directly followed by a
    // brace. The 12 characters replaced are the quoted path, so the brace stays and the text
    // remains valid JSON.
    broken.replace(broken.find("\"/Elsewhere\"}"), 12, "\"/Nowhere\"");
    EXPECT_THAT(world.LoadSceneText(broken, "Fixture"),
                ElementsAre("Fixture: /Rig (TestEveryField): legs[1].foot: unresolved reference "
                            "\"/Nowhere\""));
    // The load that reported a diagnostic left the previous scene standing unchanged.
    EXPECT_EQ(SceneWritten(), first);
}

// A plan names shared templates by name: each reset builds them anew and the loads reach the
// new ones.
TEST_F(Copies, ALoadedAgainSceneReachesTheSharedTemplatesOfItsRun) {
    TempContent content;
    content.Write("templates/Box.json", R"({"name": "Box", "components": [
        {"type": "TestRecorder", "label": "box"}]})");
    // Both fields name the same template, but target is an object reference and peer a component
    // reference, so peer has to resolve to the Recorder on the Box.
    content.Scene("Yard", R"({"objects": [{"name": "Spawner", "components": [
        {"type": "TestRecorder", "target": "#Box", "peer": "#Box"}]}]})");
    content.Build({"Yard"});
    for (int run = 0; run < 2; ++run) {
        // The first load of a run works the scene out and the second reuses that; both must reach
        // the template that belongs to the present run.
        for (int load = 0; load < 2; ++load) {
            ASSERT_TRUE(world.LoadScene("Yard"));
            GameObject* box = SceneManager::SharedTemplate("Box");
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(Rec("/Spawner").target.get(), box);
            EXPECT_EQ(Rec("/Spawner").peer.get(), box->GetComponent<Recorder>());
        }
        testing::World::ResetStatics();
        RegisterTestTypes();
        content.Build({"Yard"});
    }
}

} // namespace
} // namespace engine::core_test
