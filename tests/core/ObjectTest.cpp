/*
 * Checks world poses, component lookup, destruction, persistence across loads, copying with
 * Instantiate, and search by name and tag. Destroy takes effect at the end of a stepped frame, so
 * the destruction tests request it, step the world and then look at what is left. A Ref turns
 * empty once its target is gone, while plain references and pointers to a destroyed object must
 * not be used after that step. Recorder events are read through Take(), which also empties the
 * log.
 */
#include "CoreTestSupport.h"

namespace engine::core_test {
namespace {

// Destroys its target twice from its frame handler.
class Destroyer : public Component {
public:
    Ref<GameObject> target;
    bool sawTargetAfterDestroy = false;
    void Update() override {
        // From the frame after the destruction on, the Ref is empty and there is nothing left to
        // destroy.
        if (!target)
            return;
        Destroy(target.get());
        // A second request in the same frame must not lead to a second round of OnDisable and
        // OnDestroy.
        Destroy(target.get());
        sawTargetAfterDestroy = static_cast<bool>(target);
    }
};

class Objects : public CoreTest {};

// A chain with the same local poses as `t` and its ancestors, built afresh.
Transform& FreshCopyOfChain(const Transform& t) {
    // Recurses up to the root first, then creates each copy under the copy of its parent on the
    // way back. Only local values are read, so a stale world pose in the original cannot reach the
    // result.
    Transform* parent = t.parent() ? &FreshCopyOfChain(*t.parent()) : nullptr;
    Transform& copy = CreateGameObject("Copy", parent).transform();
    copy.SetLocalPosition(t.localPosition());
    copy.SetLocalRotation(t.localRotation());
    copy.SetLocalScale(t.localScale());
    return copy;
}

// World poses are kept between reads: each kind of write above an object, read before it,
// must reach the object's next read exactly.
TEST_F(Objects, AWorldPoseReadAfterAWriteAboveItIsComposedAfresh) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so a case gets the
        // transforms it changes as arguments.
        void (*write)(Transform& root, Transform& mid, Transform& leaf, Transform& other);
    };
    const Case cases[] = {
        {"root local position",
         [](auto& r, auto&, auto&, auto&) {
             r.SetLocalPosition({4, 5, 6});
         }},
        {"mid local rotation",
         [](auto&, auto& m, auto&, auto&) {
             m.SetLocalEulerAngles({10, 70, 0});
         }},
        {"root local scale",
         [](auto& r, auto&, auto&, auto&) {
             r.SetLocalScale({2, 3, 0.5f});
         }},
        {"mid world position",
         [](auto&, auto& m, auto&, auto&) {
             m.SetPosition({-1, 2, 9});
         }},
        {"root world rotation",
         [](auto& r, auto&, auto&, auto&) { r.SetRotation(Quaternion::Euler(0, 0, 45)); }},
        {"mid translate and rotate",
         [](auto&, auto& m, auto&, auto&) {
             m.Translate({1, 0, 1});
             m.Rotate({0, 15, 0});
         }},
        {"leaf to another parent", [](auto&, auto&, auto& l, auto& o) { l.SetParent(&o); }},
        {"leaf to another parent, local pose kept",
         [](auto&, auto&, auto& l, auto& o) { l.SetParent(&o, false); }},
        {"mid to the roots, then its old parent moved",
         [](auto& r, auto& m, auto&, auto&) {
             // Once mid is detached, moving its old parent must no longer reach the leaf. The
             // fresh chain then consists of mid and leaf alone.
             m.SetParent(nullptr, false);
             r.SetLocalPosition({7, 7, 7});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Objects of earlier cases stay in the world under the same names. That does not matter
        // here, because the loop works with references and looks nothing up by name.
        Transform& root = CreateGameObject("Root").transform();
        Transform& mid = CreateGameObject("Mid", &root).transform();
        Transform& leaf = CreateGameObject("Leaf", &mid).transform();
        Transform& other = CreateGameObject("Other").transform();
        root.SetLocalPosition({1, 2, 3});
        root.SetLocalEulerAngles({0, 30, 0});
        mid.SetLocalPosition({0, 1, 2});
        mid.SetLocalScale({1, 2, 1});
        leaf.SetLocalPosition({3, 0, 0});
        other.SetLocalPosition({0, 0, 5});
        other.SetLocalEulerAngles({90, 0, 0});
        // Reads the world positions so that poses are stored before the write. Without this they
        // would be composed for the first time after it, and a stale value could not show.
        for (Transform* t : {&root, &mid, &leaf, &other})
            (void)t->position();

        c.write(root, mid, leaf, other);
        const Transform& copy = FreshCopyOfChain(leaf);
        EXPECT_EQ(leaf.position(), copy.position());
        EXPECT_EQ(leaf.rotation(), copy.rotation());
        EXPECT_EQ(leaf.lossyScale(), copy.lossyScale());
    }
}

// What a component is stays noted per type asked; the answers match a cast each time, for base
// and derived types asked in either order, and a component being destroyed is never found.
TEST_F(Objects, TypedLookupsMatchTheComponentsTypes) {
    class Base : public Component {};
    class Derived : public Base {};
    class Other : public Component {};
    GameObject& go = CreateGameObject("Go");
    // The order of adding matters: a lookup returns the first component that fits, so asking for
    // Base gives the Derived added before it, and asking for Component gives Other.
    Other& other = go.AddComponent<Other>();
    Derived& derived = go.AddComponent<Derived>();
    Base& base = go.AddComponent<Base>();
    // The second round repeats questions already answered once, so it checks the noted answers
    // against the first ones.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(go.GetComponent<Derived>(), &derived);
        EXPECT_EQ(go.GetComponent<Base>(), &derived);
        EXPECT_EQ(go.GetComponent<Other>(), &other);
        EXPECT_EQ(go.GetComponent<Component>(), &other);
        EXPECT_THAT(go.GetComponents<Base>(), ElementsAre(&derived, &base));
    }
    // No frame is stepped here: the component drops out of lookups as soon as Destroy is called.
    Destroy(&derived);
    EXPECT_EQ(go.GetComponent<Base>(), &base);
    EXPECT_EQ(go.GetComponent<Derived>(), nullptr);
}

TEST_F(Objects, DestroyWaitsForTheFrameEndAndRunsTheHandlersOnce) {
    Load(R"({"objects": [
        {"name": "Doomed", "components": [{"type": "TestRecorder"}],
         "children": [{"name": "Child", "components": [{"type": "TestRecorder"}]}]},
        {"name": "Killer"}
    ]})");
    auto& killer = world.Get("/Killer").AddComponent<Destroyer>();
    killer.target = &world.Get("/Doomed");
    // The child is not passed to Destroy itself. It goes with its parent, which must empty this
    // Ref too.
    Ref<GameObject> child = &world.Get("/Doomed/Child");
    Take();

    world.StepFrames(1);
    EXPECT_TRUE(killer.sawTargetAfterDestroy);
    // Both objects still get LateUpdate in the frame that destroys them. Then both are disabled
    // before either gets OnDestroy, the parent first each time.
    EXPECT_THAT(Take(), ElementsAre("Doomed.Start", "Child.Start", "Doomed.FixedUpdate",
                                    "Child.FixedUpdate", "Doomed.Update", "Child.Update",
                                    "Doomed.LateUpdate", "Child.LateUpdate", "Doomed.OnDisable",
                                    "Child.OnDisable", "Doomed.OnDestroy", "Child.OnDestroy"));
    EXPECT_FALSE(child);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
    world.StepFrames(1);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Objects, DestroyingAComponentLeavesItsObject) {
    auto& go = CreateGameObject("Host");
    auto& rec = go.AddComponent<Recorder>();
    Take();
    Destroy(&rec);
    Destroy(&rec);
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("Host.OnDisable", "Host.OnDestroy"));
    EXPECT_EQ(GameObject::Find("Host"), &go);
    EXPECT_TRUE(go.components().empty());
}

// Several children of one parent, a root and a child inside it all go in one frame.
TEST_F(Objects, DestroyingManyAtOnceKeepsWhatStaysInOrder) {
    Load(R"({"objects": [
        {"name": "P", "children": [{"name": "C0", "tag": "T"}, {"name": "C1", "tag": "T"},
            {"name": "C2", "tag": "T"}, {"name": "C3", "tag": "T"}, {"name": "C4", "tag": "T"}]},
        {"name": "R", "tag": "T", "components": [{"type": "TestRecorder"}],
         "children": [{"name": "Inner", "components": [{"type": "TestRecorder"}]}]},
        {"name": "Dup"}, {"name": "Last", "tag": "T"}
    ]})");
    auto& p = world.Get("/P").transform();
    GameObject& c0 = world.Get("/P/C0");
    GameObject& c2 = world.Get("/P/C2");
    GameObject& last = world.Get("/Last");
    // Inner is listed before its parent R, so it is due both by itself and as part of R's tree. It
    // must still get one OnDestroy, after that of R.
    for (const char* path : {"/P/C1", "/P/C3", "/R/Inner", "/R", "/Dup"})
        Destroy(world.Get(path));
    // C4 leaves P while C1 and C3 still wait for their removal, and the new Dup below shares its
    // name with an object that is also still waiting.
    world.Get("/P/C4").transform().SetParent(nullptr);
    auto& fresh = CreateGameObject("Dup");
    Take();
    world.StepFrames(1);

    EXPECT_THAT(Only(Take(), "Destroy"), ElementsAre("R.OnDestroy", "Inner.OnDestroy"));
    ASSERT_EQ(p.childCount(), 2);
    EXPECT_EQ(&p.GetChild(0).gameObject(), &c0);
    EXPECT_EQ(&p.GetChild(1).gameObject(), &c2);
    EXPECT_EQ(c2.transform().GetSiblingIndex(), 1);
    GameObject& c4 = world.Get("/C4");
    // C4 keeps its place before Last although it has become a root. C0, untagged and tagged again
    // below, also returns to the front, so the order does not depend on when a tag was set.
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("T"), ElementsAre(&c0, &c2, &c4, &last));
    EXPECT_EQ(GameObject::Find("/Dup"), &fresh);
    c0.SetTag("Untagged");
    c4.SetTag("Other");
    c0.SetTag("T");
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("T"), ElementsAre(&c0, &c2, &last));
}

// Freed objects leave gaps in the table that new objects close: each object must still be
// freed once, and every other one stay.
TEST_F(Objects, ObjectsMadeAfterAMassDestroyAreFreedOnceEach) {
    const std::size_t before = Engine::ObjectCount();
    std::vector<GameObject*> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(&CreateGameObject("First" + std::to_string(i)));
    for (int i = 0; i < 15; ++i)
        Destroy(first[i]);
    world.StepFrames(1);
    for (int i = 0; i < 20; ++i)
        CreateGameObject("Second" + std::to_string(i));
    // Pointers 0 to 14 are stale by now; those from 15 on still refer to living objects.
    Destroy(first[15]);
    Destroy(first[17]);
    world.StepFrames(1);
    // Of the first 20 objects 15 went, then 20 were added and 2 more went: 20 - 15 + 20 - 2 = 23.
    // First16, First18 and First19 are what remains of the first batch.
    EXPECT_EQ(Engine::ObjectCount(), before + 23);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(GameObject::Find("/Second" + std::to_string(i))->name,
                  "Second" + std::to_string(i));
    for (const char* path : {"/First16", "/First18", "/First19"})
        EXPECT_NE(GameObject::Find(path), nullptr) << path;
}

TEST_F(Objects, DelayedDestroyFollowsTheScaledClock) {
    auto& go = CreateGameObject("Later");
    go.AddComponent<Recorder>();
    Ref<GameObject> ref = &go;
    // Frames add 20 ms each, so after four the clock has moved 80 ms and the object is still
    // there; the fifth reaches 0.1 s.
    Destroy(&go, 0.1f);
    world.StepFrames(4);
    EXPECT_TRUE(ref);
    world.StepFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(Objects, PersistentObjectsSurviveSceneLoadsWithTheirState) {
    Load(R"({"objects": [
        {"name": "Manager", "components": [{"type": "TestRecorder"}],
         "children": [{"name": "Part"}]},
        {"name": "Scenery", "components": [{"type": "TestRecorder"}]}
    ]})");
    DontDestroyOnLoad(world.Get("/Manager/Part")); // the whole tree goes with its root
    auto& manager = Rec("/Manager");
    // The changed label shows in the last check that the component kept its state and was not
    // built anew.
    manager.label = "kept";
    world.StepFrames(1);
    Take();

    // No frame runs between the two loads, so Fresh is woken, enabled, disabled and destroyed
    // without starting, while Manager logs nothing.
    Load(R"({"objects": [{"name": "Fresh", "components": [{"type": "TestRecorder"}]}]})", "B");
    Load(R"({"objects": []})", "C");
    EXPECT_THAT(Take(), ElementsAre("Scenery.OnDisable", "Scenery.OnDestroy", "Fresh.Awake",
                                    "Fresh.OnEnable", "Fresh.OnDisable", "Fresh.OnDestroy"));
    EXPECT_EQ(&Rec("/Manager"), &manager);
    EXPECT_TRUE(world.Get("/Manager").IsPersistent());
    EXPECT_EQ(GameObject::Find("Manager/Part"), &world.Get("/Manager/Part"));
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("kept.FixedUpdate", "kept.Update", "kept.LateUpdate"));
}

// A path inside the template, such as /Crate/Lid, names the template's own child, while #Crate in
// the scene names the template itself.
const char* kTemplateScene = R"({
    // A crate whose recorder points at its own lid.
    "templates": [
        {"name": "Crate", "tag": "Box", "components": [
            {"type": "TestRecorder", "label": "crate", "target": "/Crate/Lid"}],
         "children": [{"name": "Lid"}]}
    ],
    "objects": [
        {"name": "Spawner", "components": [
            {"type": "TestRecorder", "label": "spawner", "target": "#Crate"}]}
    ]
})";

TEST_F(Objects, InstantiateBuildsALiveCopyOfATemplate) {
    Load(kTemplateScene);
    // The reference leads to the template itself, an inactive object that neither the name search
    // nor the tag search returns.
    GameObject& crate = *Rec("/Spawner").target;
    EXPECT_FALSE(crate.activeInHierarchy());
    EXPECT_EQ(GameObject::Find("Crate"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Box"), nullptr);
    Take();

    auto& copy = Instantiate(crate, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    // Instantiate wakes and enables the copy before it returns; its Start waits for the next step.
    EXPECT_THAT(Take(), ElementsAre("crate.Awake", "crate.OnEnable"));
    EXPECT_EQ(copy.name, "Crate(Clone)");
    EXPECT_EQ(copy.tag(), "Box");
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.transform().position(), Vector3(1, 2, 3));
    auto& rec = *copy.GetComponent<Recorder>();
    // The reference to the lid must lead to the copy's own child. Carried over unchanged, it would
    // still point into the template.
    EXPECT_EQ(rec.target.get(), &copy.transform().GetChild(0).gameObject());

    auto& second = Instantiate(copy);
    EXPECT_EQ(second.name, "Crate(Clone)(Clone)");
    EXPECT_EQ(second.GetComponent<Recorder>()->target.get(),
              &second.transform().GetChild(0).gameObject());
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Box"), ElementsAre(&copy, &second));
    world.StepFrames(1);
    EXPECT_THAT(Only(Take(), ".Start"), ElementsAre("spawner.Start", "crate.Start", "crate.Start"));
}

TEST_F(Objects, ASharedTemplateKeepsItsReferencesInsideEachCopy) {
    TempContent content;
    content.Write("templates/Crate.json", R"({"name": "Crate", "components": [
        {"type": "TestRecorder", "label": "crate", "target": "/Crate/Lid", "peer": "/Crate"}],
        "children": [{"name": "Lid"}]})");
    content.Scene("Yard", R"({"objects": [{"name": "Spawner", "components": [
        {"type": "TestRecorder", "target": "#Crate"}]}]})");
    content.Build({"Yard"});
    // Ends the test if the load fails, since the lines below rely on the objects of the scene.
    ASSERT_TRUE(world.LoadScene("Yard"));

    auto& copy = Instantiate(*Rec("/Spawner").target);
    auto& rec = *copy.GetComponent<Recorder>();
    EXPECT_EQ(rec.target.get(), &copy.transform().GetChild(0).gameObject());
    // The path /Crate names an object, but peer refers to the recorder on it, so in the copy it
    // must be the copy's own recorder.
    EXPECT_EQ(rec.peer.get(), &rec);
}

TEST_F(Objects, FindSeesActiveObjectsInADeterministicOrder) {
    Load(R"({"objects": [
        {"name": "A", "tag": "Car", "children": [{"name": "Dup", "tag": "Car"}]},
        {"name": "Dup", "tag": "Car"},
        {"name": "Hidden", "tag": "Car", "active": false},
        {"name": "B"}
    ]})");
    auto& a = world.Get("/A");
    auto& nested = world.Get("/A/Dup");
    auto& dup = world.Get("/Dup");
    auto& b = world.Get("/B");

    // The bare name gives the nested Dup, because A's child comes before the root Dup. With a
    // leading slash the search takes the root.
    EXPECT_EQ(GameObject::Find("Dup"), &nested);
    EXPECT_EQ(GameObject::Find("/Dup"), &dup);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("/Hidden"), nullptr);
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Car"), ElementsAre(&a, &nested, &dup));

    b.SetTag("Car");
    a.SetTag("Untagged");
    a.SetTag("Car");
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Car"), ElementsAre(&a, &nested, &dup, &b));
    // Switching A off hides its child from searches as well, so the root Dup becomes the first
    // match.
    a.SetActive(false);
    EXPECT_EQ(GameObject::Find("Dup"), &dup);
    EXPECT_EQ(GameObject::FindWithTag("Car"), &dup);
    // Unlike Find, world.Get reaches the inactive object. Once active, Hidden is listed ahead of
    // B, although B was already among the results, while A and its child stay out.
    world.Get("/Hidden").SetActive(true);
    Destroy(dup);
    world.StepFrames(1);
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Car"), ElementsAre(&world.Get("/Hidden"), &b));
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Nothing"), IsEmpty());
}

} // namespace
} // namespace engine::core_test
