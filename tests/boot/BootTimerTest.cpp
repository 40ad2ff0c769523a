/*
 * Pins the exact frame on which the two boot timers change the scene, first along the shipped
 * build list and then in small scenes written to a temporary folder. AdsSplash loads "Splash" by
 * name after 9 s, while loadScene goes to build index 1 after 3 s, so the order of a test's build
 * list decides where the second timer leads. Tests load a scene, step 20 ms frames and compare the
 * active scene or the noted changes. A timer spends one start-up frame before its wait begins,
 * which is the extra 1 in the expected frame numbers.
 */
#include "../core/CoreTestSupport.h"

#include "AdsSplash.h"
#include "loadScene.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace engine::core_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 20 ms frames: the timers' waits in frames at time scale 1.
constexpr int kSplashFrames = 450; // AdsSplash: 9 s
constexpr int kLoadFrames = 150;   // loadScene: 3 s

class BootTimers : public CoreTest {
protected:
    // Steps frame by frame and notes every change of the active scene as "<name>@<frame>".
    std::vector<std::string> Run(int frames, const std::function<bool()>& stop = {}) {
        std::vector<std::string> changes;
        // The stop condition is asked before a frame is stepped, so no frame runs once it holds;
        // an empty function is never called.
        for (int i = 0; i < frames && !(stop && stop()); ++i) {
            // Read again for each single frame, so a change is pinned to the frame that made it.
            // Two changes within one frame would be noted once, under the last scene's name.
            const int before = SceneManager::GetActiveScene().handle;
            world.StepFrames(1);
            if (SceneManager::GetActiveScene().handle != before)
                changes.push_back(At(Scene(), Time::frameCount));
        }
        return changes;
    }
    static std::string Scene() { return SceneManager::GetActiveScene().name; }
};

TEST_F(BootTimers, ShippedChainRunsFromTheFirstSceneToBuildIndexOne) {
    // The shipped list must have an entry at index 1 for loadScene and a scene named "Splash" for
    // AdsSplash, or the chain cannot run.
    const auto& build = SceneManager::BuildList();
    ASSERT_GE(build.size(), 2u);
    ASSERT_THAT(build, Contains("Splash"));
    ASSERT_TRUE(world.LoadScene(0));

    // Stops on arrival, so whatever the scene at index 1 does later is not noted. The limit of
    // 1000 leaves room for the 602 frames needed.
    auto changes = Run(1000, [] { return SceneManager::GetActiveScene().buildIndex == 1; });
    // Each timer starts in the first frame of its scene.
    EXPECT_THAT(changes, ElementsAre(At("Splash", 1 + kSplashFrames),
                                     At(build[1], 2 + kSplashFrames + kLoadFrames)));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // 2 start-up frames + 450 + 150 = 602 frames of 20,000 us, or 12.04 s.
    EXPECT_EQ(Time::ClockUs(), (2 + kSplashFrames + kLoadFrames) * 20'000);
}

// A build of the test's own: "First" holds AdsSplash, "Splash" holds loadScene.
class OwnBuild : public BootTimers {
protected:
    OwnBuild() {
        content.Scene("First", R"({"objects": [{"name": "Timer", "components": [
            {"type": "AdsSplash"}]}]})");
        content.Scene("Second", R"({"objects": [{"name": "Second"}]})");
        content.Scene("Splash", R"({"objects": [{"name": "Timer", "components": [
            {"type": "loadScene"}]}]})");
        content.Scene("Both", R"({"objects": [
            {"name": "Ads", "components": [{"type": "AdsSplash"}]},
            {"name": "Load", "components": [{"type": "loadScene"}]}]})");
        // The position in this list is the build index: "Second" stands at 1 so that loadScene
        // ends there, while "Splash" may stand anywhere because it is loaded by name.
        content.Build({"First", "Second", "Splash", "Both"});
    }
    TempContent content;
};

struct ScaledTimer {
    const char* scene;
    float scale;
    // The wait in frames is the unscaled wait divided by the scale: 9 s at scale 2 passes in 225
    // frames of 40 ms, at 0.5 in 900 frames of 10 ms.
    int frames; // after the start-up frame
    const char* next;
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in place of
// raw bytes.
void PrintTo(const ScaledTimer& t, std::ostream* out) {
    *out << t.scene << " at scale " << t.scale;
}

// OwnBuild already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ScaledTimers : public OwnBuild, public ::testing::WithParamInterface<ScaledTimer> {};

TEST_P(ScaledTimers, FireOnTheExactFrameOfScaledTime) {
    const auto& [scene, scale, frames, next] = GetParam();
    ASSERT_TRUE(world.LoadScene(scene));
    world.StepFrames(1);
    // Set after the start-up frame, so the whole wait runs at the new scale.
    Time::timeScale = scale;
    // One frame short of the wait, to show that the timer does not fire early; the next single
    // step must then fire it.
    world.StepFrames(frames - 1);
    EXPECT_EQ(Scene(), scene);
    world.StepFrames(1);
    EXPECT_EQ(Scene(), next);
    EXPECT_EQ(Time::timeScale, scale); // the scale survives the load
}

INSTANTIATE_TEST_SUITE_P(BootTimers, ScaledTimers,
                         ::testing::Values(ScaledTimer{"First", 1.0f, kSplashFrames, "Splash"},
                                           ScaledTimer{"First", 2.0f, kSplashFrames / 2, "Splash"},
                                           ScaledTimer{"First", 0.5f, kSplashFrames * 2, "Splash"},
                                           ScaledTimer{"Splash", 1.0f, kLoadFrames, "Second"},
                                           ScaledTimer{"Splash", 2.0f, kLoadFrames / 2, "Second"},
                                           ScaledTimer{"Splash", 0.5f, kLoadFrames * 2, "Second"}));

TEST_F(OwnBuild, AtTimeScaleZeroATimerWaitsUntilTimeRunsAgain) {
    ASSERT_TRUE(world.LoadScene("First"));
    // One start-up frame and 100 frames of waiting.
    world.StepFrames(101);
    Time::timeScale = 0.0f;
    world.StepFrames(5000);
    EXPECT_EQ(Scene(), "First");
    Time::timeScale = 1.0f;
    // 349 more frames bring the wait to 449 of 450, so the 5000 frozen frames counted for nothing
    // and the next frame fires.
    world.StepFrames(kSplashFrames - 101);
    EXPECT_EQ(Scene(), "First");
    world.StepFrames(1);
    EXPECT_EQ(Scene(), "Splash");
}

TEST_F(OwnBuild, ChainEndsEachTimerWithItsSceneAndKeepsPersistentObjects) {
    ASSERT_TRUE(world.LoadScene("First"));
    auto& manager = CreateGameObject("Manager");
    DontDestroyOnLoad(manager);
    // Runs far past the last change, so a timer outliving its scene would show up as a third
    // entry.
    auto changes = Run(2000);
    EXPECT_THAT(changes, ElementsAre(At("Splash", 1 + kSplashFrames),
                                     At("Second", 2 + kSplashFrames + kLoadFrames)));
    EXPECT_EQ(&world.Get("/Manager"), &manager);
    EXPECT_EQ(Scheduler::RoutineCount(), 0);
}

TEST_F(OwnBuild, BothInOneSceneTheShorterWaitEndsTheLongerOne) {
    ASSERT_TRUE(world.LoadScene("Both"));
    auto changes = Run(2000);
    // loadScene fires in frame 151 and its scene goes, taking the other routine along; otherwise
    // "Splash" would follow in frame 451.
    EXPECT_THAT(changes, ElementsAre(At("Second", 1 + kLoadFrames)));
}

struct Interruption {
    // Also becomes part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    const char* scene;
    std::function<void(GameObject&)> act;
    bool fires;
};
void PrintTo(const Interruption& c, std::ostream* out) {
    *out << c.name;
}

class Interrupted : public OwnBuild, public ::testing::WithParamInterface<Interruption> {};

TEST_P(Interrupted, ADeactivatedOrDestroyedTimerNeverFires) {
    const auto& p = GetParam();
    ASSERT_TRUE(world.LoadScene(p.scene));
    // loadScene would fire in frame 151, so the interruption comes two frames before that;
    // AdsSplash is still well within its wait.
    world.StepFrames(kLoadFrames - 1);
    p.act(world.Get("/Timer"));
    // Long enough for either wait to pass in full from here, so a timer that merely began again
    // would be noticed too.
    auto changes = Run(2000);
    EXPECT_EQ(changes.empty(), !p.fires) << ::testing::PrintToString(changes);
}

INSTANTIATE_TEST_SUITE_P(
    BootTimers, Interrupted,
    ::testing::Values(
        Interruption{"SplashDeactivated", "First", [](GameObject& g) { g.SetActive(false); },
                     false},
        Interruption{"SplashDeactivatedAndBack", "First",
                     [](GameObject& g) {
                         g.SetActive(false);
                         // Switching the object back on neither resumes nor restarts the wait: the
                         // routine ended with the deactivation.
                         g.SetActive(true);
                     },
                     false},
        Interruption{"SplashDestroyed", "First", [](GameObject& g) { Destroy(g); }, false},
        Interruption{"LoadDeactivated", "Splash", [](GameObject& g) { g.SetActive(false); }, false},
        Interruption{"LoadDestroyed", "Splash", [](GameObject& g) { Destroy(g); }, false},
        Interruption{"LoadDisabledStillFires", "Splash",
                     [](GameObject& g) { g.GetComponent<loadScene>()->SetEnabled(false); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootTimers, AMissingTargetSceneIsReportedAndTheSceneStays) {
    TempContent content;
    content.Scene("First", R"({"objects": [{"name": "Timer", "components": [
        {"type": "AdsSplash"}]}]})");
    content.Scene("Only", R"({"objects": [{"name": "Timer", "components": [
        {"type": "loadScene"}]}]})");
    // The list has index 0 only, so loadScene finds no index 1. "First" is left out of it as well
    // and can still be loaded by name below.
    content.Build({"Only"});

    ASSERT_TRUE(world.LoadScene("Only"));
    world.StepFrames(1 + kLoadFrames);
    EXPECT_EQ(Scene(), "Only");
    EXPECT_THAT(world.Messages(LogLevel::Error),
                ElementsAre("/Timer (loadScene) routine: Scene with build index 1 is not in the "
                            "build list"));

    // Drops the first timer's error, so the next check sees the second one alone.
    world.ClearLog();
    ASSERT_TRUE(world.LoadScene("First"));
    world.StepFrames(1 + kSplashFrames);
    EXPECT_EQ(Scene(), "First");
    EXPECT_THAT(world.Messages(LogLevel::Error),
                ElementsAre("Scene \"Splash\" cannot be loaded: \"" +
                            content.ScenePath("Splash").string() + "\" cannot be read"));
}

} // namespace
} // namespace engine::core_test
