/*
 * Puts cars in a small lot and checks when a swipe picks one, which way it drives, and what makes
 * it crash or wait. Each test calls Build first, since it publishes the manager and runs the
 * start-up frame the cars need. Some tests then send a whole finger drag, which travels from raw
 * input through the gesture events to the ray that finds the car. Others set dir, LerpStart and
 * Swipe by hand, or call a handler directly, to look at one step alone. Frames pass only when a
 * test or its helpers step them, so positions can be compared exactly.
 */
#include "ParkingTestSupport.h"

#include "platform/audio/AudioSource.h"
#include "platform/input/SwipeGestures.h"
#include "platform/physics/BoxCollider.h"

using namespace parking_test;
using engine::Gesture;
using engine::SwipeDirection;

namespace {

class PlayerControlTest : public ParkingTest {};

TEST_F(PlayerControlTest, SwipeBeginningOnACarInPortraitPicksThatCarOnly) {
    // Portrait turns the screen's pixel sizes, and the ray goes through the turned screen.
    Build({{"A", 0, 0, Facing::Up}, {"B", 3, 0, Facing::Up}});
    ASSERT_LT(engine::Screen::width(), engine::Screen::height());
    SwipeOn("/A", kUp);
    EXPECT_TRUE(Car("A").Swipe);
    EXPECT_TRUE(Car("A").LerpStart);
    EXPECT_EQ(Car("A").dir, 1);
    // B saw the same upward swipe but was not under the finger: it dropped its direction.
    EXPECT_FALSE(Car("B").Swipe);
    EXPECT_FALSE(Car("B").LerpStart);
    EXPECT_EQ(Car("B").dir, 0);
    EXPECT_TRUE(Car("A").audioSource->isPlaying());
}

TEST_F(PlayerControlTest, SwipeOnEmptyGroundSelectsNothing) {
    Build({{"A", 0, 0, Facing::Up}});
    // The car covers x from -0.4 to 0.4 and z from -0.6 to 0.6, so a finger that goes down at (-4,
    // -8) begins well off it.
    Drag(ScreenOf({-4, 0, -8}), kUp * 240.0f);
    EXPECT_FALSE(Car("A").Swipe);
    EXPECT_FALSE(Car("A").LerpStart);
    EXPECT_EQ(Car("A").dir, 0);
    EXPECT_EQ(world_.Get("/A").transform().position(), (Vector3{0, 0, 0}));
}

struct SenseCase {
    Facing facing;
    SwipeDirection swipe;
    int dir; // 0: unchanged from the start value 7
};

class SwipeSense : public PlayerControlTest, public ::testing::WithParamInterface<SenseCase> {};

TEST_P(SwipeSense, DirectionFollowsTheFingerAlongTheCarsAxisOnly) {
    Build({{"Car", 0, 0, GetParam().facing}});
    PlayerControl& car = Car("Car");
    // Neither -1, 0 nor 1, so a swipe that leaves dir alone can be told from one that writes 0.
    car.dir = 7;
    Gesture g;
    g.swipe = GetParam().swipe;
    // Called directly, with no end event after it: the end of a swipe can clear dir, which would
    // hide what this handler wrote.
    car.On_Swipe(g);
    EXPECT_EQ(car.dir, GetParam().dir == 0 ? 7 : GetParam().dir);
}

// The sign is relative to the car's own forward, not to the screen: a car facing left gets 1 from
// a left swipe, just as one facing right gets 1 from a right swipe. Swipes across the axis, and
// Other or None, must not touch dir.
INSTANTIATE_TEST_SUITE_P(Table, SwipeSense,
                         ::testing::Values(SenseCase{Facing::Right, SwipeDirection::Left, -1},
                                           SenseCase{Facing::Right, SwipeDirection::Right, 1},
                                           SenseCase{Facing::Right, SwipeDirection::Up, 0},
                                           SenseCase{Facing::Left, SwipeDirection::Left, 1},
                                           SenseCase{Facing::Left, SwipeDirection::Right, -1},
                                           SenseCase{Facing::Left, SwipeDirection::Down, 0},
                                           SenseCase{Facing::Up, SwipeDirection::Up, 1},
                                           SenseCase{Facing::Up, SwipeDirection::Down, -1},
                                           SenseCase{Facing::Up, SwipeDirection::Left, 0},
                                           SenseCase{Facing::Down, SwipeDirection::Up, -1},
                                           SenseCase{Facing::Down, SwipeDirection::Down, 1},
                                           SenseCase{Facing::Down, SwipeDirection::Right, 0},
                                           SenseCase{Facing::Up, SwipeDirection::Other, 0},
                                           SenseCase{Facing::Right, SwipeDirection::None, 0}));

TEST_F(PlayerControlTest, SwipeAcrossTheAxisDropsTheSelectionAtItsEnd) {
    Build({{"A", 0, 0, Facing::Right}});
    // The finger does begin on A, so only the direction is wrong: A lies along x and the swipe
    // goes up.
    SwipeOn("/A", kUp);
    EXPECT_FALSE(Car("A").LerpStart);
    EXPECT_FALSE(Car("A").Swipe);
    EXPECT_EQ(Car("A").dir, 0);
}

TEST_F(PlayerControlTest, DrivingCarTakesEveryLaterSwipeAlongItsAxis) {
    Build({{"A", 0, 0, Facing::Up}, {"B", 3, 0, Facing::Up}});
    SwipeOn("/A", kUp);
    ASSERT_TRUE(Car("A").Swipe);
    // A swipe down that begins on B turns A round as well.
    SwipeOn("/B", kDown);
    // The second swipe picks B, yet A, still driving from the first, obeys it too. Both face up,
    // so down is -1 for each.
    EXPECT_EQ(Car("A").dir, -1);
    EXPECT_EQ(Car("B").dir, -1);
    EXPECT_TRUE(Car("B").Swipe);
}

TEST_F(PlayerControlTest, FirstCarToStartHidesTheTutorialPanel) {
    Build({{"A", 0, 0, Facing::Up}, {"B", 3, 0, Facing::Up}});
    SwipeOn("/A", kUp);
    EXPECT_FALSE(world_.Get("/Tutorial").activeSelf());
    SwipeOn("/B", kUp);
    EXPECT_FALSE(world_.Get("/Tutorial").activeSelf());
}

// The crash ray: 1.0 unit from the pivot in the driving sense. The car's front is 0.6 from its
// pivot, so a blocker whose near face stands 0.95 away is seen at once and one at 1.3 only after
// the car has moved.
struct RayCase {
    const char* name;
    const char* tag;
    float faceDistance;
    bool crashesAtOnce;
};

class CrashRay : public PlayerControlTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(CrashRay, CarOrObstacleWithinOneUnitStopsTheCarWhereItStands) {
    const RayCase& c = GetParam();
    // The box is one unit wide, so its centre lies half a unit behind its near face: a distance of
    // 0.95 puts it at z 1.45, and 1.3 puts it at 1.8.
    Build({{"A", 0, 0, Facing::Up}},
          Json::array({Box("Blocker", 0, c.faceDistance + 0.5f, c.tag)}));
    PlayerControl& car = Car("A");
    // Sets the state that a finished swipe along the axis leaves, so exactly one driving frame
    // runs before the checks.
    car.dir = 1;
    car.LerpStart = car.Swipe = true;
    world_.StepFrames(1);
    const float z = world_.Get("/A").transform().position().z;
    if (c.crashesAtOnce) {
        EXPECT_FALSE(car.Swipe);
        EXPECT_FALSE(car.LerpStart);
        EXPECT_EQ(car.dir, 0);
        // Exactly zero: the ray has to be tested before the car moves in that frame, or it would
        // have crept forward.
        EXPECT_EQ(z, 0.0f);
        EXPECT_TRUE(world_.Get<engine::AudioSource>("/AudioManager2").isPlaying());
        EXPECT_TRUE(Shake().enabled());
    } else {
        EXPECT_TRUE(car.Swipe);
        EXPECT_GT(z, 0.0f);
    }
}

// The tag counts as well as the distance. The untagged box stands as near as the first two
// blockers, yet the car drives on; FarCar has a tag that counts but lies beyond the ray. The names
// become part of the test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Table, CrashRay,
                         ::testing::Values(RayCase{"Car", "Player", 0.95f, true},
                                           RayCase{"Obstacle", "Obstacle", 0.95f, true},
                                           RayCase{"UntaggedBox", "Untagged", 0.95f, false},
                                           RayCase{"FarCar", "Player", 1.3f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerControlTest, DrivingCarCrashesBeforeItTouchesTheCarAhead) {
    Build({{"A", 0, 0, Facing::Up}, {"B", 0, 4, Facing::Right}});
    SwipeOn("/A", kUp);
    world_.Advance(1);
    PlayerControl& a = Car("A");
    EXPECT_FALSE(a.Swipe);
    // The ray stopped A, so the two cars are not in contact and A is not being held.
    EXPECT_FALSE(a.blockedByPlayer);
    // Stopped with its front short of B's side (B's side is 0.4 from B's pivot).
    const float front = world_.Get("/A").transform().position().z + 0.6f;
    // B's side is at z 3.6. A ray of 1.0 reaches it when A's pivot is at 2.6, which puts the front
    // at 3.2; the bounds of 3.1 and 3.6 leave room for the length of a frame's step.
    EXPECT_LT(front, 4 - 0.4f);
    EXPECT_GT(front, 4 - 0.4f - 0.5f);
    // A new swipe drives it again, away from B.
    SwipeOn("/A", kDown);
    EXPECT_TRUE(a.Swipe);
    EXPECT_EQ(a.dir, -1);
}

TEST_F(PlayerControlTest, ShakeEndsASixthOfASecondAfterTheFirstOfTwoQuickCrashes) {
    Build({{"A", 0, 0, Facing::Up}});
    Car("A").Reset();
    EXPECT_TRUE(Shake().enabled());
    world_.Advance(0.1);
    // If this call restarted the countdown, the shake would still be on at the last check, only
    // 0.06 s later.
    Car("A").Reset();
    world_.Advance(0.04); // 0.14 s after the first
    EXPECT_TRUE(Shake().enabled());
    world_.Advance(0.02); // 0.16 s
    EXPECT_FALSE(Shake().enabled());
}

// A car that touches another car waits; the contact ends however the other car goes away.
enum class Away { Destroyed, Deactivated, ColliderDisabled, DrivenOff };

class HeldByContact : public PlayerControlTest, public ::testing::WithParamInterface<Away> {};

// Turned sideways, B covers x 0.3 to 1.5 and z 0 to 0.8. A reaches x 0.4, so they overlap by 0.1,
// while A's ray runs along x 0 and passes B by.
TEST_P(HeldByContact, CarWaitsUntilTheContactEnds) {
    // B overlaps A's flank, off A's centre line, so A's ray does not see it.
    Build({{"A", 0, 0, Facing::Up}, {"B", 0.9f, 0.4f, Facing::Right}});
    PlayerControl& a = Car("A");
    a.dir = 1;
    a.LerpStart = a.Swipe = true;
    world_.StepFrames(3);
    ASSERT_TRUE(a.blockedByPlayer);
    EXPECT_TRUE(Car("B").blockedByPlayer);
    EXPECT_EQ(world_.Get("/A").transform().position().z, 0.0f);

    // Not to be used after the switch, since in the Destroyed case the object may be gone.
    engine::GameObject& b = world_.Get("/B");
    switch (GetParam()) {
    case Away::Destroyed:
        engine::Destroy(b);
        break;
    case Away::Deactivated:
        b.SetActive(false);
        break;
    case Away::ColliderDisabled:
        b.GetComponent<engine::BoxCollider>()->SetEnabled(false);
        break;
    case Away::DrivenOff:
        b.transform().SetPosition({5, 0, 0.4f});
        break;
    }
    world_.StepFrames(2);
    EXPECT_FALSE(a.blockedByPlayer);
    // The selection outlives the wait, so A drives on without a new swipe.
    EXPECT_TRUE(a.Swipe);
    EXPECT_GT(world_.Get("/A").transform().position().z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Ways, HeldByContact,
                         ::testing::Values(Away::Destroyed, Away::Deactivated,
                                           Away::ColliderDisabled, Away::DrivenOff));

TEST_F(PlayerControlTest, DisablingACarTakesItOutOfTheSwipeEvents) {
    Build({{"A", 0, 0, Facing::Up}, {"B", 3, 0, Facing::Up}});
    using engine::GestureEvent;
    // One subscription for each enabled car.
    EXPECT_EQ(engine::SwipeGestures::SubscriberCount(GestureEvent::SwipeStart), 2);
    Car("A").SetEnabled(false);
    for (auto e : {GestureEvent::SwipeStart, GestureEvent::Swipe, GestureEvent::SwipeEnd})
        EXPECT_EQ(engine::SwipeGestures::SubscriberCount(e), 1);
    // The finger lands on A, but a disabled car hears none of the three events, so dir keeps its
    // 0.
    SwipeOn("/A", kUp);
    EXPECT_EQ(Car("A").dir, 0);
    Car("A").SetEnabled(true);
    EXPECT_EQ(engine::SwipeGestures::SubscriberCount(GestureEvent::SwipeEnd), 2);
}

} // namespace
