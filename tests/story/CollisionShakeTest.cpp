/*
 * Checks a shake that throws an object about its rest position and then puts it back, and a
 * component that logs the objects with a given tag. PlayShake() moves the object at once and later
 * frames go on until the time runs out. FramesToRest() counts those frames while checking that x
 * and y stay within the strength and z does not move. The rest position is read when the component
 * is enabled, not when a shake starts, and several tests depend on that.
 */
#include "Animations/CollisionShake.h"
#include "Script/PlayerTagChecker.h"
#include "platform/core/Schema.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CollisionShakeTest : public ::testing::Test {
protected:
    void Load(const std::string& fields) {
        ASSERT_THAT(world.LoadSceneText(R"({"objects": [{"name": "Body", "children": [
            {"name": "Mesh", "transform": {"position": [1, 2, 3]},
             "components": [{"type": "CollisionShake")" +
                                        fields + R"(}]}]}]})"),
                    IsEmpty());
    }
    CollisionShake& shake() { return world.Get<CollisionShake>("/Body/Mesh"); }
    Vector3 local() { return world.Get("/Body/Mesh").transform().localPosition(); }
    // Frames until the object is back at `rest`, each checked to stay within the strength.
    int FramesToRest(Vector3 rest, float strength, int limit = 1000) {
        int frames = 0;
        // The exact comparison demands that the stored rest be written back; taking an offset off
        // again could leave a rounding error. The limit keeps a shake that never ends from hanging
        // the test.
        while (local() != rest && frames < limit) {
            EXPECT_LE(std::abs(local().x - rest.x), strength);
            EXPECT_LE(std::abs(local().y - rest.y), strength);
            EXPECT_EQ(local().z, rest.z);
            world.StepFrames(1);
            ++frames;
        }
        return frames;
    }

    engine::testing::World world;
};

TEST_F(CollisionShakeTest, ASecondCallRestartsTheFullShakeAndItEndsAtRest) {
    Load("");
    world.StepFrames(1);
    shake().PlayShake();
    EXPECT_NE(local(), Vector3(1, 2, 3)); // the first step runs inside the call
    world.StepFrames(3);
    // The object is off its rest here, so a rest position read in this call would be wrong for
    // good.
    shake().PlayShake();
    // 0.15 s at 20 ms a frame: offsets in the call and 7 more frames, the rest in the eighth.
    EXPECT_EQ(FramesToRest({1, 2, 3}, 0.1f), 8);
    world.StepFrames(5);
    EXPECT_EQ(local(), Vector3(1, 2, 3));
}

TEST_F(CollisionShakeTest, FrozenTimeKeepsItJitteringAndNoDurationRestsAtOnce) {
    Load(R"(, "shakeStrength": 0.5)");
    world.StepFrames(1);
    Time::timeScale = 0;
    shake().PlayShake();
    // 50 frames are a second of unscaled time, far beyond 0.15 s, yet the shake's clock has not
    // moved. The full 8 frames counted below confirm it.
    world.StepFrames(50);
    EXPECT_NE(local(), Vector3(1, 2, 3));
    Time::timeScale = 1;
    EXPECT_EQ(FramesToRest({1, 2, 3}, 0.5f), 8);

    Load(R"(, "shakeDuration": 0)");
    world.StepFrames(1);
    world.Get("/Body/Mesh").transform().SetLocalPosition({4, 4, 4}); // moved, not re-enabled
    shake().PlayShake();
    // With no duration the call itself restores the rest, and it is the loaded 1,2,3 instead of
    // the 4,4,4 set just before.
    EXPECT_EQ(local(), Vector3(1, 2, 3));
}

TEST_F(CollisionShakeTest, DeactivatedMidShakeTheOffsetBecomesTheNewRest) {
    Load("");
    world.StepFrames(1);
    shake().PlayShake();
    Vector3 offset = local();
    // Switching off the parent is enough to break off the shake and leave the mesh where it was.
    world.Get("/Body").SetActive(false);
    world.StepFrames(20);
    EXPECT_EQ(local(), offset);
    world.Get("/Body").SetActive(true);
    shake().PlayShake();
    // Enabling read the displaced position as the new rest, so the shake ends there and not at
    // 1,2,3.
    EXPECT_EQ(FramesToRest(offset, 0.1f), 8);
}

TEST(PlayerTagCheckerTest, LogsTheCountAndEachActivePlayerInOrder) {
    engine::testing::World world;
    ASSERT_THAT(world.LoadSceneText(R"({"objects": [
        {"name": "Walker", "tag": "Player"}, {"name": "Off", "tag": "Player", "active": false},
        {"name": "Car", "tag": "CarPlayer"}, {"name": "Twin", "tag": "Player"},
        {"name": "Checker", "components": [{"type": "PlayerTagChecker"}]}]})"),
                IsEmpty());
    world.StepFrames(1);
    // The inactive player and the object tagged CarPlayer are left out, and the names follow the
    // order of the scene.
    EXPECT_THAT(world.Messages(), ElementsAre("Number of objects with tag 'Player': 2",
                                              "Player found: Walker", "Player found: Twin"));
    EXPECT_EQ(world.Get<PlayerTagChecker>("/Checker").p.Length(), 2);

    ASSERT_THAT(world.LoadSceneText(R"({"objects": [
        {"name": "Checker", "components": [{"type": "PlayerTagChecker"}]}]})"),
                IsEmpty());
    // The messages of the first scene are still in the log and would break the exact match below.
    world.ClearLog();
    world.StepFrames(1);
    EXPECT_THAT(world.Messages(), ElementsAre("Number of objects with tag 'Player': 0"));
    EXPECT_TRUE(world.Get<PlayerTagChecker>("/Checker").p.empty());
}

} // namespace
