/*
 * Checks that a runtime error in one handler or routine ends only that call, while the other
 * handlers, components and frames go on and the error is logged with the object's path. Reader
 * provokes the errors through a destroyed target or a bad index, and the recorded events show how
 * far each handler got. The remaining tests use references and arrays directly and look at the
 * exceptions themselves.
 */
#include "CoreTestSupport.h"

namespace engine::core_test {
namespace {

using ::testing::HasSubstr;

// Reads through its references in every handler; "<label>.<handler> done" marks a full run.
class Reader : public Component {
public:
    static void Describe(Schema<Reader>& s) {
        s.Field("target", &Reader::target);
        s.Field("items", &Reader::items);
        s.Field("index", &Reader::index);
    }
    Ref<GameObject> target;
    Array<int> items;
    int index = 0;

    void Update() override {
        // Noted before the reference is read, so an Update that fails shows up as this entry
        // without the "Update read" one after it.
        Note("Update begun");
        Note("Update read " + target->name);
    }
    // Array checks the index, so one past the end throws before anything is noted.
    void LateUpdate() override { Note("LateUpdate read " + std::to_string(items[index])); }
};

class Errors : public CoreTest {
protected:
    Errors() { RegisterOnce<Reader>("TestReader"); }
};

TEST_F(Errors, DestroyedReferenceEndsOnlyThatHandler) {
    Load(R"({"objects": [
        {"name": "Level", "children": [
            {"name": "Reader", "components": [
                {"type": "TestReader", "target": "/Target", "items": [7, 8]}]}]},
        {"name": "Target"},
        {"name": "After", "components": [{"type": "TestRecorder"}]}
    ]})");
    Take(); // the build's creation and enable handlers
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("After.Start", "After.FixedUpdate", "Update begun",
                                    "Update read Target", "After.Update", "LateUpdate read 7",
                                    "After.LateUpdate"));

    Ref<GameObject> target = &world.Get("/Target");
    Destroy(target.get());
    // Destroy only marks the object: the reference stays valid until a frame has been stepped, and
    // then tests false and throws when used.
    EXPECT_TRUE(target);
    world.StepFrames(1);
    EXPECT_FALSE(target);
    EXPECT_THROW((void)target->name, NullReferenceError);
    // Discards what the frame of the destruction recorded and logged, so that the next checks
    // cover one full frame with the target already gone.
    Take();
    world.ClearLog();

    world.StepFrames(1);
    // "Update read" is missing, yet LateUpdate of the same component still runs and so does
    // everything on After.
    EXPECT_THAT(Take(), ElementsAre("After.FixedUpdate", "Update begun", "After.Update",
                                    "LateUpdate read 7", "After.LateUpdate"));
    EXPECT_THAT(world.Messages(LogLevel::Error),
                ElementsAre("/Level/Reader (TestReader) Update: referenced object was destroyed"));
}

TEST_F(Errors, IndexOutOfRangeIsARuntimeErrorLoggedWithThePath) {
    // Items has length 2, so index 2 is the first invalid one. The target is the Reader itself,
    // which keeps Update working and leaves LateUpdate as the only source of an error.
    Load(R"({"objects": [
        {"name": "Reader", "components": [
            {"type": "TestReader", "target": "/Reader", "items": [7, 8], "index": 2}]}
    ]})");
    world.StepFrames(1);
    EXPECT_THAT(world.Messages(LogLevel::Error),
                ElementsAre("/Reader (TestReader) LateUpdate: index 2 is outside the array of "
                            "length 2"));

    Array<int> items{1, 2, 3};
    EXPECT_THROW(items[3], IndexOutOfRangeError);
    EXPECT_THROW(items[-1], RuntimeError);
    std::vector<int> plain{1};
    // The engine:: is needed, as a plain At would find this namespace's own function that formats
    // an event and its frame.
    EXPECT_THROW(engine::At(plain, 1), IndexOutOfRangeError);
    EXPECT_THROW((void)world.Get("/Reader").transform().GetChild(0), IndexOutOfRangeError);
}

TEST_F(Errors, EmptyReferenceThrowsAndSaysSo) {
    Ref<GameObject> none;
    EXPECT_FALSE(none);
    EXPECT_THROW((void)none->name, NullReferenceError);
    try {
        (void)*none;
    } catch (const RuntimeError& e) {
        EXPECT_STREQ(e.what(), "reference is not set");
    }
}

TEST_F(Errors, AComponentRefDiesWithItsComponent) {
    auto& go = CreateGameObject("Holder");
    // Only the component is destroyed below; its object lives on, and GetComponent on it then
    // finds nothing.
    Ref<Recorder> rec = &go.AddComponent<Recorder>();
    Destroy(rec.get());
    world.StepFrames(1);
    EXPECT_FALSE(rec);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_THROW((void)rec->label, NullReferenceError);
    // A new object may take the freed slot; the old handle still sees nothing.
    auto& next = CreateGameObject("Next").AddComponent<Recorder>();
    EXPECT_FALSE(rec);
    EXPECT_NE(rec.get(), &next);
}

TEST_F(Errors, FailingHandlersAndRoutinesDoNotStopTheSceneOrTheFrame) {
    // A local type that is added without being registered. Its routine waits a frame before it
    // notes and throws, so the failure happens while the scheduler resumes it and not in the call
    // that starts it.
    struct Faulty : Component {
        void Awake() override { throw RuntimeError("awake failed"); }
        Routine Broken() {
            co_await NextFrame{};
            Note("routine step");
            throw RuntimeError("routine failed");
        }
    };
    Load(R"({"objects": [{"name": "After", "components": [{"type": "TestRecorder"}]}]})");
    Take();
    auto& host = CreateGameObject("Faulty");
    auto& faulty = host.AddComponent<Faulty>();
    host.AddComponent<Recorder>().label = "sibling";
    // Both entries come from the Recorder, which had no label yet when it was added and so used
    // the object's name. The failed Awake before it did not keep it from being created.
    EXPECT_THAT(Take(), ElementsAre("Faulty.Awake", "Faulty.OnEnable"));
    faulty.StartCoroutine(faulty.Broken());
    world.StepFrames(2);
    // A routine that threw is dropped, not resumed again.
    EXPECT_EQ(Scheduler::RoutineCount(), 0);
    auto errors = world.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    // The type name between the brackets is left open by matching the text on either side of it.
    EXPECT_THAT(errors[0], HasSubstr("/Faulty ("));
    EXPECT_THAT(errors[0], HasSubstr(") Awake: awake failed"));
    EXPECT_THAT(errors[1], HasSubstr(") routine: routine failed"));
    auto events = Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "routine step"), 1);
    // The sibling was updated in both frames, including the one in which the routine failed.
    EXPECT_EQ(std::count(events.begin(), events.end(), "sibling.Update"), 2);
}

} // namespace
} // namespace engine::core_test
