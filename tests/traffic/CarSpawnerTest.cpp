/*
 * Checks a car spawner by loading generated JSON scenes into a test world, stepping frames and
 * reading back the log, the tagged cars and the spawner's own count. Expected spawns are not
 * written out by hand: ReplayedLines makes the same random draws from the same seed and then
 * rewinds the generator, so it has to run before the scene does. The later cases move or destroy
 * cars, or unload the scene, and look at which losses get a replacement and in which frame.
 */
#include "Script/CarSpawner.h"
#include "Script/CarDestroyHandler.h"
#include "platform/core/Random.h"
#include "platform/testing/World.h"
#include "platform/vehicle/AICarController.h"
#include "platform/vehicle/AIWaypointsContainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Nine routes; route i has sizes[i] waypoints at (5 i + w, 0, 5), all inside the radius unless
// `far` moves every waypoint out to 100 units.
std::string SpawnerScene(const std::vector<int>& sizes, const std::string& carsJson,
                         const std::string& extra = "", bool far = false) {
    std::string routes, lists;
    for (int i = 0; i < 9; ++i) {
        std::string children, list;
        for (int w = 0; w < sizes[i]; ++w) {
            // With kNine the largest near x is 5 * 8 + 4 = 44, well inside the 70 units that the
            // edge test below relies on.
            float x = far ? 100.0f + w : 5.0f * i + w;
            children += std::string(w ? "," : "") + R"({"name": "W)" + std::to_string(w) +
                        R"(", "transform": {"position": [)" + std::to_string(x) + ", 0, 5]}}";
            // Routes and waypoint lists are numbered from 1 in the scene but groups from 0 in the
            // log, so group 0 is R1 and waypoints1.
            list += std::string(w ? "," : "") + "\"/Routes/R" + std::to_string(i + 1) + "/W" +
                    std::to_string(w) + "\"";
        }
        routes += std::string(i ? "," : "") + R"({"name": "R)" + std::to_string(i + 1) +
                  R"(", "components": [{"type": "AIWaypointsContainer"}], "children": [)" +
                  children + "]}";
        lists += ", \"waypoints" + std::to_string(i + 1) + "\": [" + list + "]";
    }
    // A maxSpeed of 0 keeps a Sedan on its waypoint, so its position can be compared exactly after
    // a frame. Van has no AI component.
    return R"({"templates": [
        {"name": "Sedan", "components": [{"type": "AICarController", "maxSpeed": 0}]},
        {"name": "Van"}],
      "objects": [
        {"name": "Routes", "children": [)" +
           routes + R"(]},
        {"name": "Spawner", "components": [{"type": "CarSpawner", "cars": )" +
           carsJson + lists + extra + R"(}]}]})";
}

const std::vector<int> kNine = {1, 2, 3, 4, 1, 2, 3, 4, 5};

class CarSpawnerTest : public ::testing::Test {
protected:
    // A failed ASSERT returns from this helper only; the calling test goes on.
    void Load(const std::string& text) {
        auto diagnostics = world.LoadSceneText(text);
        ASSERT_THAT(diagnostics, IsEmpty());
    }
    CarSpawner& spawner() { return world.Get<CarSpawner>("/Spawner"); }
    std::vector<std::string> SpawnLines() const {
        std::vector<std::string> out;
        for (const auto& m : world.Messages(LogLevel::Info))
            if (m.starts_with("Spawned car: "))
                out.push_back(m);
        return out;
    }
    // The search goes by tag, so it also finds cars that the spawner did not make.
    static std::vector<GameObject*> Cars() { return GameObject::FindGameObjectsWithTag("Car"); }

    engine::testing::World world;
};

// The lines that attempts make from a fresh generator: template, group, then waypoint.
std::vector<std::string> ReplayedLines(const std::vector<std::string>& names,
                                       const std::vector<int>& sizes, int attempts) {
    Random::InitState(Random::kDefaultSeed);
    std::vector<std::string> lines;
    for (int i = 0; i < attempts; ++i) {
        int a = Random::Range(0, static_cast<int>(names.size()));
        int b = Random::Range(0, 9);
        // An empty group uses up the attempt after two draws. A third draw here would shift every
        // later line away from what the spawner logs.
        if (sizes[static_cast<std::size_t>(b)] == 0)
            continue;
        int d = Random::Range(0, sizes[static_cast<std::size_t>(b)]);
        lines.push_back("Spawned car: " + names[static_cast<std::size_t>(a)] +
                        " at waypoint group " + std::to_string(b) + ", waypoint " +
                        std::to_string(d));
    }
    // Rewound so that the spawner's own draws start where the replay did.
    Random::InitState(Random::kDefaultSeed);
    return lines;
}

TEST_F(CarSpawnerTest, StartUpFillsTheCapWithCarsOnTheirRouteWaypoint) {
    auto expected = ReplayedLines({"Sedan", "Van"}, kNine, 5);
    Load(SpawnerScene(kNine, R"(["#Sedan", "#Van"])"));
    world.StepFrames(1);

    EXPECT_EQ(SpawnLines(), expected);
    ASSERT_EQ(Cars().size(), 5u);
    EXPECT_EQ(spawner().CurrentCarCount(), 5);
    for (GameObject* car : Cars()) {
        EXPECT_NE(car->GetComponent<CarDestroyHandler>(), nullptr);
        auto* ai = car->GetComponent<AICarController>();
        if (!ai)
            continue;
        // On the waypoint it was handed, of the route that holds it.
        Transform& w = ai->waypointsContainer->Waypoint(ai->currentWaypointIndex);
        EXPECT_EQ(w.position(), car->transform().position());
        EXPECT_EQ(car->transform().parent(), nullptr);
    }
}

TEST_F(CarSpawnerTest, EmptyGroupsSpendTheirDrawsAndAnEmptyCarListOnlyWarns) {
    const std::vector<int> sparse = {0, 2, 0, 4, 1, 0, 3, 4, 5};
    auto expected = ReplayedLines({"Van"}, sparse, 5);
    // Groups 0, 2 and 5 are empty. If the seed drew none of them, the test would pass without ever
    // reaching the skip.
    ASSERT_LT(expected.size(), 5u) << "the fixed seed should draw an empty group";
    Load(SpawnerScene(sparse, R"(["#Van"])"));
    world.StepFrames(1);
    EXPECT_EQ(SpawnLines(), expected);
    // A lost attempt is not made up for, so the count stays below five.
    EXPECT_EQ(spawner().CurrentCarCount(), static_cast<int>(expected.size()));
    EXPECT_FALSE(world.LoggedContaining("not assigned"));

    Load(SpawnerScene(std::vector<int>(9, 0), R"(["#Van"])"));
    world.StepFrames(1);
    EXPECT_THAT(Cars(), IsEmpty());
    // Nine empty groups are accepted in silence; the warning below comes from the empty car list.
    EXPECT_THAT(world.Messages(LogLevel::Warning), IsEmpty());

    Load(SpawnerScene(kNine, "[]"));
    world.StepFrames(1);
    EXPECT_THAT(Cars(), IsEmpty());
    EXPECT_THAT(world.Messages(LogLevel::Warning),
                ElementsAre("Cars or Waypoints are not assigned!"));
}

TEST_F(CarSpawnerTest, ACarBeyondTheRadiusGoesAtTheFrameEndAndIsReplacedInThatFrame) {
    Load(SpawnerScene(kNine, R"(["#Van"])"));
    world.StepFrames(1);
    auto cars = Cars();
    ASSERT_EQ(cars.size(), 5u);
    Ref<GameObject> atEdge = cars[0], beyond = cars[1];
    atEdge->transform().SetPosition({70, 0, 0});
    // A distance of exactly 70 still counts as inside and the next float above it does not, which
    // pins down the comparison at the edge. This car is moved along y, so height counts too.
    beyond->transform().SetPosition({0, std::nextafter(70.0f, 100.0f), 0});
    world.ClearLog();

    world.StepFrames(1);
    EXPECT_TRUE(atEdge);
    EXPECT_FALSE(beyond);
    EXPECT_EQ(SpawnLines().size(), 1u);
    EXPECT_EQ(world.LogEntries().front().gameTimeUs, 40'000); // the frame of the despawn
    EXPECT_EQ(Cars().size(), 5u);
    EXPECT_EQ(spawner().CurrentCarCount(), 5);
}

TEST_F(CarSpawnerTest, OnlyItsOwnCarsAreReplacedAndForeignOnesAreDestroyedToo) {
    Load(SpawnerScene(kNine, R"(["#Van"])"));
    GameObject& foreign = CreateGameObject("Racer");
    foreign.SetTag("Car");
    foreign.transform().SetPosition({0, 0, 71});
    world.StepFrames(1);
    EXPECT_EQ(GameObject::Find("Racer"), nullptr);
    // Five lines are the start-up cars alone; a sixth would mean that the foreign car had been
    // replaced.
    EXPECT_EQ(SpawnLines().size(), 5u);
    world.ClearLog();

    // An own car destroyed by anyone is replaced, also while the spawner is off; the pass
    // itself pauses then.
    world.Get("/Spawner").SetActive(false);
    Destroy(Cars()[0]);
    GameObject& stray = CreateGameObject("Stray");
    stray.SetTag("Car");
    stray.transform().SetPosition({500, 0, 0});
    world.StepFrames(2);
    EXPECT_EQ(SpawnLines().size(), 1u);
    EXPECT_EQ(spawner().CurrentCarCount(), 5);
    // At 500 units the stray would be destroyed if the distance pass ran, so its survival shows
    // the pause, while the one new line shows that replacement still works.
    EXPECT_NE(GameObject::Find("Stray"), nullptr);
}

TEST_F(CarSpawnerTest, AWaypointBeyondTheRadiusOnlyChurnsCars) {
    Load(SpawnerScene(kNine, R"(["#Van"])", R"(, "maxCars": 3)", true));
    world.StepFrames(1); // the start-up three and, at the frame's end, their replacements
    // Replacements land on the same far waypoints but are not tested again until the next frame.
    // That gives 3 + 3 = 6 lines, then three more each frame, 9 and 12, instead of an endless loop
    // within one frame.
    EXPECT_EQ(SpawnLines().size(), 6u);
    world.StepFrames(1);
    EXPECT_EQ(SpawnLines().size(), 9u);
    world.StepFrames(1);
    EXPECT_EQ(SpawnLines().size(), 12u);
    EXPECT_EQ(spawner().CurrentCarCount(), 3);
}

TEST_F(CarSpawnerTest, AnAiCarOnAWaypointWithoutParentIsCountedButNeverReplaced) {
    // All nine groups name the same root object, so whichever group is drawn leads to a waypoint
    // without a parent.
    Load(R"({"templates": [{"name": "Sedan", "components": [{"type": "AICarController"}]}],
      "objects": [{"name": "Loose"},
        {"name": "Spawner", "components": [{"type": "CarSpawner", "cars": ["#Sedan"],
          "maxCars": 1, "waypoints1": ["/Loose"], "waypoints2": ["/Loose"],
          "waypoints3": ["/Loose"], "waypoints4": ["/Loose"], "waypoints5": ["/Loose"],
          "waypoints6": ["/Loose"], "waypoints7": ["/Loose"], "waypoints8": ["/Loose"],
          "waypoints9": ["/Loose"]}]}]})");
    world.StepFrames(1);
    EXPECT_EQ(SpawnLines().size(), 1u);
    EXPECT_TRUE(world.LoggedContaining("has no parent route"));
    ASSERT_EQ(Cars().size(), 1u);
    // This path attaches no destroy handler, unlike the cars of the start-up test, and losing the
    // car then leaves the count at 1 with no car in the scene.
    EXPECT_EQ(Cars()[0]->GetComponent<CarDestroyHandler>(), nullptr);
    Destroy(Cars()[0]);
    world.StepFrames(2);
    EXPECT_THAT(Cars(), IsEmpty());
    EXPECT_EQ(spawner().CurrentCarCount(), 1);
}

TEST_F(CarSpawnerTest, SceneUnloadEndsTheTrafficWithNoReplacementLeft) {
    Load(SpawnerScene(kNine, R"(["#Sedan", "#Van"])"));
    world.StepFrames(1);
    ASSERT_EQ(Cars().size(), 5u);
    Ref<CarSpawner> old = &spawner();
    // Cleared before the load, so that a car spawned while the old scene is torn down would show
    // in the log as well.
    world.ClearLog();

    Load(R"({"objects": [{"name": "Next"}]})");
    EXPECT_FALSE(old);
    EXPECT_THAT(Cars(), IsEmpty());
    // Next is the one object allowed to exist; a replacement made during the unload would raise
    // the count.
    EXPECT_EQ(Engine::ObjectCount(), 1u);
    world.StepFrames(3);
    EXPECT_THAT(world.Messages(), IsEmpty());
    EXPECT_EQ(Engine::ObjectCount(), 1u);
}

} // namespace
