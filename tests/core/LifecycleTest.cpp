/*
 * Checks when components get Awake, OnEnable, Start, OnDisable and OnDestroy as scenes load,
 * objects and components are switched on and off, and objects are destroyed. Recorder components
 * log their handler calls under a label or their object's name; Take() returns that log and
 * empties it, and Only() filters it by a piece of text. Waking and enabling happen inside the call
 * that causes them, while Start waits for the start phase of a stepped frame. The small helper
 * components make such changes from inside handlers, which covers nested and mid-frame cases.
 */
#include "CoreTestSupport.h"

namespace engine::core_test {
namespace {

// Switches its target on in its frame handler.
class Activator : public Component {
public:
    static void Describe(Schema<Activator>& s) { s.Field("target", &Activator::target); }
    Ref<GameObject> target;
    void Update() override { target->SetActive(true); }
};

// Switches its target on from its enable handler, and its second target from its start handler.
class NestedActivator : public Component {
public:
    static void Describe(Schema<NestedActivator>& s) {
        s.Field("onEnable", &NestedActivator::onEnable);
        s.Field("onStart", &NestedActivator::onStart);
    }
    Ref<GameObject> onEnable;
    Ref<GameObject> onStart;
    void OnEnable() override { onEnable->SetActive(true); }
    void Start() override { onStart->SetActive(true); }
};

// Written in an order that the execution order has to undo: late, normal, early.
const char* kScene = R"({"objects": [
    {"name": "L", "components": [{"type": "TestLateRecorder"}]},
    {"name": "N", "components": [{"type": "TestRecorder"}],
     "children": [{"name": "C", "components": [{"type": "TestRecorder"}]}]},
    {"name": "E", "components": [{"type": "TestEarlyRecorder"}]},
    {"name": "Off", "active": false, "components": [{"type": "TestRecorder"}],
     "children": [{"name": "OffChild", "components": [{"type": "TestRecorder"}]}]},
    {"name": "Dis", "components": [{"type": "TestRecorder", "enabled": false}]}
]})";

// Keeps the first of its kind alive across loads; a later one destroys its own object.
class Singleton : public Component {
public:
    static inline Ref<Singleton> first;
    void Awake() override {
        if (first) {
            // During a scene build this only marks the object: its other components and its
            // children still wake and enable, and the removal follows before the load returns.
            Destroy(gameObject());
            return;
        }
        first = this;
        // Without this the next load would destroy the first one, and a duplicate would find
        // nothing to give way to.
        DontDestroyOnLoad(gameObject());
    }
};

class Lifecycle : public CoreTest {
protected:
    Lifecycle() {
        RegisterOnce<Activator>("TestActivator");
        RegisterOnce<Singleton>("TestSingleton", -5);
        RegisterOnce<NestedActivator>("TestNestedActivator");
        // The static reference outlives a single test, so it is emptied before the next one
        // begins.
        Singleton::first = nullptr;
    }
};

TEST_F(Lifecycle, SceneBuildAwakensAndEnablesInExecutionOrderThenStartsInTheFirstFrame) {
    Load(kScene);
    // A component gets both Awake and OnEnable before the next one in execution order wakes. Dis
    // is awake but not enabled, and Off and its child get neither call while inactive.
    EXPECT_THAT(Take(), ElementsAre("E.Awake", "E.OnEnable", "N.Awake", "N.OnEnable", "C.Awake",
                                    "C.OnEnable", "Dis.Awake", "L.Awake", "L.OnEnable"));
    world.StepFrames(1);
    auto events = Take();
    EXPECT_THAT(Only(events, ".Start"), ElementsAre("E.Start", "N.Start", "C.Start", "L.Start"));
    EXPECT_THAT(Only(events, ".Update"),
                ElementsAre("E.Update", "N.Update", "C.Update", "L.Update"));
    EXPECT_EQ(events.front(), "E.Start");
    world.StepFrames(1);
    EXPECT_THAT(Only(Take(), ".Start"), IsEmpty());
}

TEST_F(Lifecycle, SetActiveRunsHandlersSynchronouslyAndOnlyOnChange) {
    Load(kScene);
    world.StepFrames(1);
    auto& off = world.Get("/Off");
    Take();

    off.SetActive(true);
    EXPECT_THAT(Take(),
                ElementsAre("Off.Awake", "Off.OnEnable", "OffChild.Awake", "OffChild.OnEnable"));
    off.SetActive(true);
    EXPECT_THAT(Take(), IsEmpty());
    world.StepFrames(1);
    EXPECT_THAT(Only(Take(), ".Start"), ElementsAre("Off.Start", "OffChild.Start"));

    // The child is now off by its own flag, so switching its parent off and on again brings calls
    // for the parent alone. Awake and Start have already run and are not repeated.
    world.Get("/Off/OffChild").SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("OffChild.OnDisable"));
    off.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("Off.OnDisable"));
    off.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("Off.OnEnable"));
    world.StepFrames(1);
    EXPECT_THAT(Only(Take(), ".Start"), IsEmpty());
}

TEST_F(Lifecycle, EnablingAComponentRunsItsHandlersOnlyWhileItsObjectIsActive) {
    Load(kScene);
    world.StepFrames(1);
    auto& dis = Rec("/Dis");
    Take();

    dis.SetEnabled(true);
    dis.SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("Dis.OnEnable"));
    world.StepFrames(1);
    EXPECT_THAT(Only(Take(), "Dis.Start"), ElementsAre("Dis.Start"));
    dis.SetEnabled(false);
    dis.SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("Dis.OnDisable"));

    // The component is already disabled, so this logs nothing. Enabling it below is only
    // remembered, and OnEnable comes once the object is active again.
    dis.gameObject().SetActive(false);
    dis.SetEnabled(true);
    EXPECT_THAT(Take(), IsEmpty());
    dis.gameObject().SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("Dis.OnEnable"));
}

TEST_F(Lifecycle, AddedComponentsStartBeforeTheirFirstStepOrFrame) {
    auto& host = CreateGameObject("Host");
    // AddComponent runs Awake and OnEnable before it returns, so both are logged under the
    // object's name; the label set here shows from Start on.
    host.AddComponent<Recorder>().label = "added";
    EXPECT_THAT(Take(), ElementsAre("Host.Awake", "Host.OnEnable"));
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("added.Start", "added.FixedUpdate", "added.Update",
                                    "added.LateUpdate"));

    auto& dormant = CreateGameObject("Dormant");
    dormant.SetActive(false);
    dormant.AddComponent<Recorder>();
    world.StepFrames(1);
    EXPECT_THAT(Only(Take(), "Dormant.Awake"), IsEmpty());
}

TEST_F(Lifecycle, AComponentSwitchedOffBeforeItsFirstFrameStartsWhenItComesBack) {
    auto& first = CreateGameObject("First").AddComponent<Recorder>();
    auto& second = CreateGameObject("Second").AddComponent<Recorder>();
    first.gameObject().SetActive(false);
    second.SetEnabled(false);
    world.StepFrames(3);
    Take();
    // Both components still owe their Start. They are switched on in the reverse of their creation
    // order, yet start in creation order.
    second.SetEnabled(true);
    first.gameObject().SetActive(true);
    world.StepFrames(1);
    EXPECT_THAT(Only(Take(), ".Start"), ElementsAre("First.Start", "Second.Start"));
}

TEST_F(Lifecycle, ObjectSwitchedOnDuringAFrameStartsBeforeItsFirstUpdate) {
    Load(R"({"objects": [
        {"name": "Act", "components": [{"type": "TestActivator", "target": "/Later"}]},
        {"name": "Later", "active": false, "components": [{"type": "TestRecorder"}]}
    ]})");
    // The Update of Act in frame 1 wakes and enables Later, and frame 2 starts it before its first
    // physics step. Two frames therefore log a single round of handlers, with no LateUpdate from
    // frame 1.
    world.StepFrames(2);
    EXPECT_THAT(Take(), ElementsAre("Later.Awake", "Later.OnEnable", "Later.Start",
                                    "Later.FixedUpdate", "Later.Update", "Later.LateUpdate"));
}

// A batch begun inside another's handler runs whole, and the outer one goes on where it was.
TEST_F(Lifecycle, ObjectsSwitchedOnByHandlersOfABatchRunTheirOwnBatchInsideIt) {
    Load(R"({"objects": [
        {"name": "Outer", "active": false, "children": [
            {"name": "A", "components": [
                {"type": "TestNestedActivator", "onEnable": "/Inner", "onStart": "/Late"}]},
            {"name": "B", "components": [{"type": "TestRecorder"}]}]},
        {"name": "Inner", "active": false, "components": [{"type": "TestRecorder"}],
         "children": [{"name": "InnerChild", "components": [{"type": "TestRecorder"}]}]},
        {"name": "Late", "active": false, "components": [{"type": "TestRecorder"}]}
    ]})");
    world.StepFrames(1);
    Take();

    // The OnEnable of A switches on Inner, and both recorders there wake and enable before B gets
    // its Awake. A itself is no recorder and leaves no trace in the log.
    world.Get("/Outer").SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("Inner.Awake", "Inner.OnEnable", "InnerChild.Awake",
                                    "InnerChild.OnEnable", "B.Awake", "B.OnEnable"));
    // The Start of A wakes Late while the start phase is already running, so Late has to wait one
    // more frame for its own Start.
    world.StepFrames(1);
    auto events = Take();
    EXPECT_THAT(Only(events, ".Awake"), ElementsAre("Late.Awake"));
    EXPECT_THAT(Only(events, ".Start"), ElementsAre("B.Start", "Inner.Start", "InnerChild.Start"));
    world.StepFrames(1);
    EXPECT_THAT(Only(Take(), ".Start"), ElementsAre("Late.Start"));
}

TEST_F(Lifecycle, SceneLoadDisablesAllThenDestroysAllThenBuildsTheNewScene) {
    Load(kScene);
    world.StepFrames(1);
    Take();
    Load(R"({"objects": [{"name": "New", "components": [{"type": "TestRecorder"}]}]})", "Next");
    // The last OnDisable comes before the first OnDestroy. Dis was awake but not enabled and gets
    // OnDestroy alone; Off and its child never woke and get neither.
    EXPECT_THAT(Take(), ElementsAre("E.OnDisable", "N.OnDisable", "C.OnDisable", "L.OnDisable",
                                    "E.OnDestroy", "N.OnDestroy", "C.OnDestroy", "Dis.OnDestroy",
                                    "L.OnDestroy", "New.Awake", "New.OnEnable"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Next");
    world.StepFrames(1);
    EXPECT_EQ(Only(Take(), ".Start"), std::vector<std::string>{"New.Start"});
}

TEST_F(Lifecycle, ADuplicateThatDestroysItselfWhileTheSceneBuildsNeverStartsAndIsNeverFound) {
    // Builds the same scene under a different label, so that the events of the second Manager can
    // be told from those of the first.
    auto scene = [](const std::string& label) {
        return R"({"objects": [{"name": "Manager", "tag": "GameController", "components": [
            {"type": "TestSingleton"}, {"type": "TestRecorder", "label": ")" +
               label + R"("}],
            "children": [{"name": "Panel", "tag": "Finish", "components": [
                {"type": "TestRecorder", "label": ")" +
               label + R"(Panel"}]}]}]})";
    };
    Load(scene("First"));
    world.StepFrames(1);
    // This object is persistent, so the reference stays valid across the second load and
    // identifies the survivor of two objects with the same name.
    auto& first = world.Get("/Manager");
    Take();

    Load(scene("Dup"), "Again");
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("GameController"), ElementsAre(&first));
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Finish"),
                ElementsAre(&first.transform().GetChild(0).gameObject()));
    EXPECT_EQ(GameObject::Find("Manager"), &first);
    EXPECT_THAT(Take(), ElementsAre("Dup.Awake", "Dup.OnEnable", "DupPanel.Awake",
                                    "DupPanel.OnEnable", "Dup.OnDisable", "DupPanel.OnDisable",
                                    "Dup.OnDestroy", "DupPanel.OnDestroy"));
    world.StepFrames(2);
    for (const auto& event : Take())
        EXPECT_FALSE(event.starts_with("Dup")) << event;
}

TEST_F(Lifecycle, RequestedLoadsWaitForTheFrameEndAndTheLastOneWins) {
    TempContent content;
    content.Scene("One",
                  R"({"objects": [{"name": "One", "components": [{"type": "TestRecorder"}]}]})");
    content.Scene("Two",
                  R"({"objects": [{"name": "Two", "components": [{"type": "TestRecorder"}]}]})");
    content.Build({"One", "Two"});
    SceneManager::LoadScene("One");
    // Index 1 is Two, by its place in the list given to Build. This request replaces the one for
    // One, whose objects are never made.
    SceneManager::LoadScene(1);
    EXPECT_THAT(Take(), IsEmpty());
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("Two.Awake", "Two.OnEnable"));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // With two scenes in the build, 0 and 1 are the valid indices. Others are refused at the call
    // itself, not at the frame end.
    EXPECT_THROW(SceneManager::LoadScene(2), RuntimeError);
    EXPECT_THROW(SceneManager::LoadScene(-1), RuntimeError);
}

} // namespace
} // namespace engine::core_test
