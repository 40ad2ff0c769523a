/*
 * Changes engine, service and script state inside one test world, calls ResetRuntime once, and
 * compares what it reads afterwards with the starting values. A second test asks the registry of a
 * new world for a game script and two engine components by name.
 */
#include "core/CoreTestSupport.h"

#include "platform/core/Random.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/MainThreadQueue.h"

#include "Script/LevelsTT.h"

namespace engine::core_test {
namespace {

class RoutineHolder : public Component {
public:
    Routine Forever() {
        while (true)
            co_await WaitForSeconds(1);
    }
};

// One reset puts back what every folder holds, whichever folder registered the value.
TEST(RuntimeReset, EveryFolderComesBackToItsStart) {
    testing::World world;
    // Drawn before anything else in the test. The same range is drawn again after the reset, and
    // an equal number shows that the sequence started over.
    const int firstDraw = Random::Range(0, 1 << 30);
    DontDestroyOnLoad(CreateGameObject("Keep").AddComponent<Recorder>().gameObject());
    auto& holder = CreateGameObject("Holder").AddComponent<RoutineHolder>();
    holder.StartCoroutine(holder.Forever());
    world.StepFrames(3);
    Time::timeScale = 2;
    Screen::SetOrientation(ScreenOrientation::Portrait);
    Application::Quit();
    QualitySettings::SetQualityLevel(0);
    LevelsTT::LevelNo = 7;
    bool posted = false;
    PostToMain([&] { posted = true; });
    // Drops the events recorded while the state was set up, so the empty check below sees only
    // handlers that the reset itself would run.
    Events().clear();

    ResetRuntime();

    EXPECT_TRUE(Events().empty()) << "a reset runs no handler";
    EXPECT_EQ(Engine::ObjectCount(), 0u);
    EXPECT_EQ(Scheduler::RoutineCount(), 0);
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_EQ(Time::ClockUs(), 0);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_GT(Screen::width(), Screen::height());
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_NE(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(LevelsTT::LevelNo, 0);
    EXPECT_EQ(Random::Range(0, 1 << 30), firstDraw);
    // A posted closure needs a frame to run, so one is stepped before checking that the reset
    // dropped it.
    world.StepFrames(1);
    EXPECT_FALSE(posted);
}

TEST(RuntimeReset, TestWorldsKnowTheGamesTypes) {
    testing::World world;
    EXPECT_NE(Registry::Find("LevelsTT"), nullptr);
    EXPECT_NE(Registry::Find("BoxCollider"), nullptr);
    EXPECT_NE(Registry::Find("Camera"), nullptr);
}

} // namespace
} // namespace engine::core_test
