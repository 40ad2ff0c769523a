/*
 * Tests the pieces a car meets on its way out of the lot (border, sink, obstacle box, barrier,
 * gate) and a walker sent to a target, in small scenes built from JSON. A car starts under swipe
 * control, and a border switches that off and the car's path follower on; the sink is tested under
 * the first kind of control and the obstacle box under the second. Tests either drive a car and
 * run until an effect shows, or place objects by hand and step single frames where the order of
 * trigger events matters.
 */
#include "ParkingTestSupport.h"

#include "Scripts/AlControl.h"
#include "platform/input/SwipeGestures.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/PathFollower.h"
#include "platform/transition/ScreenTransition.h"

using namespace parking_test;
using engine::GestureEvent;
using engine::PathFollower;

namespace {

class CarParkPiecesTest : public ParkingTest {
protected:
    static Json Piece(const std::string& name, float x, float z, Json components,
                      bool trigger = false, Vector3 size = {1, 1, 1}) {
        components.insert(components.begin(), Json{{"type", "BoxCollider"},
                                                   {"isTrigger", trigger},
                                                   {"size", {size.x, size.y, size.z}}});
        return {
            {"name", name}, {"transform", {{"position", {x, 0, z}}}}, {"components", components}};
    }
    // Puts the car in motion by setting its flags, with no touch input; a crash later clears Swipe
    // and sets dir to 0.
    void Drive(const std::string& car, int dir = 1) {
        PlayerControl& c = Car(car);
        c.dir = dir;
        c.LerpStart = c.Swipe = true;
    }
};

TEST_F(CarParkPiecesTest, BorderHandsTheCarToItsPathFollower) {
    Build({{"A", 0, 0, Facing::Right}},
          Json::array({Piece("Border", 2, 0, {{{"type", "Border"}}}, false, {0.4f, 1, 10})}));
    Drive("A");
    ASSERT_TRUE(world_.RunUntil([&] { return !Car("A").enabled(); }, 50));
    EXPECT_EQ(world_.CountLogged("WHAT!!!!!!!!!!!"), 1);
    auto& follower = world_.Get<PathFollower>("/A");
    EXPECT_TRUE(follower.enabled());
    // Out of the swipe events; its flags keep their last values.
    EXPECT_EQ(engine::SwipeGestures::SubscriberCount(GestureEvent::Swipe), 0);
    EXPECT_TRUE(Car("A").Swipe);
    // From then on only the follower drives it, to the end of its path.
    ASSERT_TRUE(world_.RunUntil([&] { return follower.finished(); }, 200));
    EXPECT_EQ(world_.Get("/A").transform().position(), (Vector3{8, 0, 10}));
}

TEST_F(CarParkPiecesTest, SecondBorderLogsAgainAndChangesNothingElse) {
    // The first border hands the car over at x 2, so its follower is already driving when it meets
    // the second at x 6.
    Build({{"A", 0, 0, Facing::Right}},
          Json::array({Piece("Border1", 2, 0, {{{"type", "Border"}}}, false, {0.4f, 1, 10}),
                       Piece("Border2", 6, 0, {{{"type", "Border"}}}, false, {0.4f, 1, 10})}));
    Drive("A");
    ASSERT_TRUE(world_.RunUntil([&] { return world_.CountLogged("WHAT!!!!!!!!!!!") == 2; }, 200));
    EXPECT_FALSE(Car("A").enabled());
    EXPECT_TRUE(world_.Get<PathFollower>("/A").enabled());
}

TEST_F(CarParkPiecesTest, PiecesIgnoreEverythingNotTaggedPlayer) {
    // A box that the pieces would act on if it were a car, pushed through each of them.
    Build({}, Json::array({Piece("Border", 0, 0, {{{"type", "Border"}}}),
                           Piece("Sink", 0, 2, {{{"type", "Destroy"}}}),
                           Piece("Crate", 0, 4, {{{"type", "BlockBox"}}}),
                           Box("Intruder", 0, -3, "Untagged",
                               {{{"type", "Rigidbody"}, {"isKinematic", true}}})}));
    auto& intruder = world_.Get("/Intruder");
    // Steps of 0.25 are finer than the pieces, which are 1 deep, so none is jumped over; the 33
    // positions from z -3 to 5 pass all three.
    for (float z = -3; z <= 5; z += 0.25f) {
        intruder.transform().SetPosition({0, 0, z});
        world_.StepFrames(1);
    }
    EXPECT_FALSE(world_.Logged("WHAT!!!!!!!!!!!"));
    EXPECT_FALSE(intruder.IsBeingDestroyed());
    EXPECT_FALSE(Shake().enabled());
}

TEST_F(CarParkPiecesTest, SinkRemovesACarAfterTheFramesHandlers) {
    Build({{"A", 0, 0, Facing::Up}},
          Json::array({Piece("Sink", 0, 1.4f, {{{"type", "Destroy"}}}, false, {3, 1, 0.4f})}));
    Drive("A"); // still under swipe control: the sink takes it all the same
    // Destruction takes effect after the frame's handlers have run, so the test waits for the
    // lookup by path to fail instead of checking at contact.
    ASSERT_TRUE(world_.RunUntil([&] { return !world_.Find("/A"); }, 20));
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Player").size(), 0u);
}

TEST_F(CarParkPiecesTest, ObstacleBoxCrashesACarThatItsFollowerDrives) {
    Build({{"A", 6, 0, Facing::Right}},
          Json::array({Piece("Crate", 8, 3, {{{"type", "BlockBox"}}})}));
    auto& follower = world_.Get<PathFollower>("/A");
    // Makes by hand the switch that a border would make, so swipe control is already off when the
    // car meets the crate.
    Car("A").SetEnabled(false);
    follower.SetEnabled(true);
    ASSERT_TRUE(world_.RunUntil([&] { return Shake().enabled(); }, 100));
    EXPECT_FALSE(Car("A").Swipe);
    EXPECT_EQ(Car("A").dir, 0);
    EXPECT_TRUE(world_.Get<engine::AudioSource>("/AudioManager2").isPlaying());
    // The crash stops nothing the follower does.
    ASSERT_TRUE(world_.RunUntil([&] { return follower.finished(); }, 200));
}

TEST_F(CarParkPiecesTest, BarrierOpenFollowsTheCarsInside) {
    Json barrier = Piece("Barrier", 0, 0,
                         {{{"type", "Animator"}, {"parameters", {{"Open", false}}}},
                          {{"type", "NewMonoBehaviourScript"}, {"animator", "/Barrier"}}},
                         true, {6, 1, 1});
    Build({{"A", -1, 0, Facing::Up}, {"B", 1, 0, Facing::Up}}, Json::array({barrier}));
    auto& open = world_.Get<engine::Animator>("/Barrier");
    // Both cars are built inside the trigger, which spans x from -3 to 3, so the barrier is open
    // before anything moves.
    EXPECT_TRUE(open.GetBool("Open"));
    // A leaves: its exit closes the barrier although B is still inside...
    world_.Get("/A").transform().SetPosition({-1, 0, 5});
    world_.StepFrames(1);
    // ... and B's stay in the next physics step opens it again. The exit comes after the stays
    // of its step, so the barrier is closed at the end of the step in which A left.
    EXPECT_FALSE(open.GetBool("Open"));
    world_.StepFrames(1);
    EXPECT_TRUE(open.GetBool("Open"));
}

TEST_F(CarParkPiecesTest, EachCarEnteringAGateStartsItsTransitionAgain) {
    Json gate = Piece("Gate", 0, 3, {{{"type", "GateControl"}, {"TransitionGameobject", "/Fade"}}},
                      true, {6, 1, 0.5f});
    // Two transitions of different length sit on one object: the gate has to start both, not just
    // the first it finds.
    Json fade = {{"name", "Fade"},
                 {"components", Json::array({{{"type", "ScreenTransition"}, {"duration", 0.2}},
                                             {{"type", "ScreenTransition"}, {"duration", 0.4}}})}};
    Build({{"A", -1, 0, Facing::Up}, {"B", 1, 0, Facing::Up}}, Json::array({gate, fade}));
    auto transitions = world_.Get("/Fade").GetComponents<engine::ScreenTransition>();
    world_.Get("/A").transform().SetPosition({-1, 0, 3});
    world_.StepFrames(1);
    // B enters while A is still inside the gate, so a start made only when the gate was empty
    // before would leave the count at 1.
    world_.Get("/B").transform().SetPosition({1, 0, 3});
    world_.StepFrames(1);
    for (auto* t : transitions)
        EXPECT_EQ(t->timesStartedIn(), 2);
    EXPECT_EQ(transitions[0]->phase(), engine::ScreenTransition::Phase::In);
    // Waiting 0.5 s outlasts even the 0.4 s transition, so after its restart it must have come to
    // rest.
    world_.Advance(0.5);
    EXPECT_EQ(transitions[1]->phase(), engine::ScreenTransition::Phase::Idle);
}

TEST_F(CarParkPiecesTest, AgentIsSentOnceToWhereItsTargetStoodAtStartUp) {
    Json walker = {{"name", "Walker"},
                   {"components", Json::array({{{"type", "NavMeshAgent"}, {"speed", 2}},
                                               {{"type", "AlControl"}, {"Des", "/Target"}}})}};
    Json target = {{"name", "Target"}, {"transform", {{"position", {3, 0, 4}}}}};
    Build({}, Json::array({target, walker}));
    auto& agent = world_.Get<engine::NavMeshAgent>("/Walker");
    EXPECT_EQ(world_.Get<AlControl>("/Walker").myNavMeshAgent.get(), &agent);
    EXPECT_EQ(agent.destination(), (Vector3{3, 0, 4}));
    // Moving the target now would pull the walker away if the destination were read again.
    world_.Get("/Target").transform().SetPosition({-9, 0, 0});
    // From the origin the first target position is 5 units off (3 and 4 along the axes), which
    // takes 2.5 s at speed 2, so 3 s is enough to arrive.
    world_.Advance(3);
    EXPECT_EQ(agent.destination(), (Vector3{3, 0, 4}));
    EXPECT_EQ(world_.Get("/Walker").transform().position(), (Vector3{3, 0, 4}));
}

} // namespace
