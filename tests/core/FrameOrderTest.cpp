/*
 * Steps a test world frame by frame and compares the logged handler calls with the expected order,
 * from the main-thread queue through starts, physics steps, updates, coroutines and delayed calls
 * to late updates, destruction and scene load. Recorder components and posted lambdas write to one
 * log, which Take() returns and empties, so a bare Take() discards what came before the part under
 * test. A frame lasts 20 ms unless SetFrameSeconds changes it, and a physics step covers 20 ms of
 * scaled time.
 */
#include "CoreTestSupport.h"

#include "platform/services/MainThreadQueue.h"

#include <algorithm>

namespace engine::core_test {
namespace {

class FrameOrder : public CoreTest {};

TEST_F(FrameOrder, FirstFrameRunsStartsBeforeStepsAndUpdates) {
    Load(R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder"}]}]})");
    EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable"));
    PostToMain([] { Note("queue"); });

    world.StepFrames(1);
    EXPECT_THAT(Take(),
                ElementsAre("queue", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(FrameOrder, EveryPhaseRunsInItsPlace) {
    TempContent content;
    content.Scene("Next",
                  R"({"objects": [{"name": "N", "components": [{"type": "TestRecorder"}]}]})");
    content.Build({"Next"});
    Load(R"({"objects": [
        {"name": "A", "components": [{"type": "TestRecorder"}]},
        {"name": "B", "components": [{"type": "TestRecorder"}]}
    ]})");
    world.StepFrames(1);
    Take();

    auto& a = Rec("/A");
    a.StartCoroutine("Loop");
    a.Invoke("Tick", 0.01f);
    PostToMain([] { Note("queue"); });
    Destroy(world.Get("/B"));
    SceneManager::LoadScene("Next");
    // The requests above leave nothing in the log until the next frame is stepped.
    EXPECT_TRUE(Take().empty());

    // The clock stands at 20 ms, so the call asked for 10 ms later is due at 30 ms and runs in
    // frame 2, which reaches 40 ms. B still gets its handlers in this frame and goes before the
    // scene change removes A. N wakes at the end but does not start yet.
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("queue", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                    "B.Update", "A.routine", At("A.Tick", 2), "A.LateUpdate",
                                    "B.LateUpdate", "B.OnDisable", "B.OnDestroy", "A.OnDisable",
                                    "A.OnDestroy", "N.Awake", "N.OnEnable"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Next");
}

TEST_F(FrameOrder, QueueDrainsAtTimeScaleZeroWithoutPhysicsSteps) {
    Load(R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder"}]}]})");
    world.StepFrames(1);
    Take();
    Time::timeScale = 0.0f;
    PostToMain([] { Note("queue"); });

    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("queue", "A.Update", "A.LateUpdate"));
    EXPECT_EQ(Time::deltaTime, 0.0f);
}

TEST_F(FrameOrder, PhysicsStepsComeFromAnAccumulatorOfScaledTime) {
    Load(R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder"}]}]})");
    auto fixedSteps = [&](int frames) {
        Take();
        world.StepFrames(frames);
        auto events = Take();
        return std::count(events.begin(), events.end(), "A.FixedUpdate");
    };
    world.SetFrameSeconds(0.05);
    EXPECT_EQ(fixedSteps(1), 2); // 50 ms: two steps, 10 ms carried
    EXPECT_EQ(fixedSteps(1), 3); // 60 ms
    Time::timeScale = 0.5f;
    // The 60 ms frame used up the carry, so four frames of 25 ms scaled time give exactly five
    // steps. Of the two 10 ms frames below, the second completes a step.
    EXPECT_EQ(fixedSteps(4), 5); // 100 ms of scaled time
    world.SetFrameSeconds(0.01);
    Time::timeScale = 1.0f;
    EXPECT_EQ(fixedSteps(1), 0);
    EXPECT_EQ(fixedSteps(1), 1);
}

TEST_F(FrameOrder, AFrameTakesAtMostItsShareOfStepsAndDropsTheRest) {
    Load(R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder"}]}]})");
    auto fixedSteps = [&] {
        Take();
        world.StepFrames(1);
        auto events = Take();
        return std::count(events.begin(), events.end(), "A.FixedUpdate");
    };
    world.SetFrameSeconds(1.0 / 3);
    Time::timeScale = 100.0f; // 33 s of scaled time in one frame
    EXPECT_EQ(fixedSteps(), Time::kMaxFixedStepsPerFrame);
    Time::timeScale = 0.0f;
    EXPECT_EQ(fixedSteps(), 0); // nothing was carried over
    Time::timeScale = 0.06f;    // 20 ms: exactly one step, no more
    EXPECT_EQ(fixedSteps(), 1);
}

// Reads the time values in its frame handler and changes the scale there.
class ScaleChanger : public Component {
public:
    // Negative means that no change is pending. The exchange in Update restores that, so a value
    // set here is applied once.
    float newScale = -1.0f;
    std::vector<float> deltas;
    void Update() override {
        deltas.push_back(Time::deltaTime);
        if (newScale >= 0.0f)
            Time::timeScale = std::exchange(newScale, -1.0f);
    }
};

TEST_F(FrameOrder, TimeScaleIsReadAtFrameStartAndRealFrameTimeIsCapped) {
    auto& changer = CreateGameObject("Clock").AddComponent<ScaleChanger>();
    world.StepFrames(1);
    changer.newScale = 2.0f;
    world.StepFrames(2);
    // The scale set during frame 2 leaves that frame at 20 ms and doubles frame 3 to 40 ms; 20 +
    // 20 + 40 ms is the clock value below.
    EXPECT_THAT(changer.deltas, ElementsAre(0.02f, 0.02f, 0.04f));
    EXPECT_EQ(Time::ClockUs(), 80'000);

    world.SetFrameSeconds(1.0);
    Time::timeScale = 1.0f;
    world.StepFrames(1);
    EXPECT_EQ(Time::ClockUs(), 80'000 + Time::kMaxRealFrameUs);
    EXPECT_NEAR(Time::unscaledDeltaTime, 1.0 / 3.0, 1e-6);
}

} // namespace
} // namespace engine::core_test
