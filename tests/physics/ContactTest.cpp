/*
 * Builds small scenes of colliders and bodies, steps the world and compares the contact messages
 * that arrive, usually the full list in order. Box gives an object a collider and a ContactProbe,
 * plus a body if asked. The probe logs each call as Receiver.Message(Other), and Take returns the
 * log and empties it, so a test sees only what happened since the previous Take. Tests that loop
 * over cases call ResetStatics first, since the cases reuse the same object names.
 */
#include "PhysicsTestSupport.h"

#include "platform/core/RuntimeError.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace engine;
using namespace engine::physics_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, TriggerSendsEnterStayExitToBothSides) {
    Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    // The gate reaches 1 unit from its centre and the car 0.5, so they touch up to a distance of
    // 1.5. At 5 the car is clear, at 0.5 it is inside.
    GameObject& car = Box("Car", {5, 0, 0}, Vector3::one(), false, Body::Kinematic);
    world.StepFrames(1);
    EXPECT_THAT(Take(), IsEmpty());

    car.transform().SetPosition({0.5f, 0, 0});
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("Gate.TriggerEnter(Car)", "Car.TriggerEnter(Gate)"));
    world.StepFrames(2);
    EXPECT_THAT(Take(), ElementsAre("Gate.TriggerStay(Car)", "Car.TriggerStay(Gate)",
                                    "Gate.TriggerStay(Car)", "Car.TriggerStay(Gate)"));

    car.transform().SetPosition({5, 0, 0});
    // Two steps run, but only the first may report the exit. After that the pair is forgotten.
    world.StepFrames(2);
    EXPECT_THAT(Take(), ElementsAre("Gate.TriggerExit(Car)", "Car.TriggerExit(Gate)"));
}

TEST_F(ContactTest, KindFollowsTriggersAndRigidBodies) {
    struct Case {
        bool triggerA;
        Body bodyA;
        bool triggerB;
        Body bodyB;
        const char* first; // the first handler, or "" for no contact
    };
    // Two solid colliders need a body on at least one side, and a kinematic one is enough. A
    // trigger on either side makes the contact a trigger contact, and then no body is needed.
    const Case cases[] = {
        {false, Body::None, false, Body::None, ""},
        {false, Body::None, false, Body::Kinematic, "A.CollisionEnter(B)"},
        {false, Body::Dynamic, false, Body::None, "A.CollisionEnter(B)"},
        {true, Body::None, false, Body::None, "A.TriggerEnter(B)"},
        {true, Body::None, true, Body::None, "A.TriggerEnter(B)"},
        {false, Body::Dynamic, true, Body::Kinematic, "A.TriggerEnter(B)"},
    };
    for (const Case& c : cases) {
        engine::testing::World::ResetStatics();
        Box("A", {0, 0, 0}, Vector3::one(), c.triggerA, c.bodyA);
        Box("B", {0.5f, 0, 0}, Vector3::one(), c.triggerB, c.bodyB);
        world.StepFrames(1);
        auto events = Take();
        if (*c.first == '\0')
            EXPECT_THAT(events, IsEmpty());
        else
            EXPECT_THAT(events, ElementsAre(c.first, ::testing::_)) << c.first;
    }
}

// Reads what a collision handler is given.
class CollisionReader : public Component {
public:
    std::string otherName;
    bool otherHasBody = false;
    Vector3 relativeVelocity;

    void OnCollisionEnter(Collision& c) override {
        otherName = c.gameObject().name + "@" + c.transform().name();
        otherHasBody = c.rigidbody() != nullptr;
        // The values are copied out because the Collision is only lent to the handler for the
        // call.
        relativeVelocity = c.relativeVelocity;
    }
};

TEST_F(ContactTest, CollisionTellsTheOtherSide) {
    GameObject& wall = Box("Wall", {0, 0, 0}, {4, 4, 1});
    GameObject& car = Box("Car", {0, 0, 0.8f}, Vector3::one(), false, Body::Kinematic);
    car.GetComponent<Rigidbody>()->velocity = {0, 0, -3};
    auto& onWall = wall.AddComponent<CollisionReader>();
    auto& onCar = car.AddComponent<CollisionReader>();
    world.StepFrames(1);
    EXPECT_EQ(onWall.otherName, "Car@Car");
    EXPECT_TRUE(onWall.otherHasBody);
    // Each side gets its own velocity minus the other's. For the wall that is 0 - (-3) = 3 on z,
    // for the car -3 - 0 = -3.
    EXPECT_EQ(onWall.relativeVelocity, (Vector3{0, 0, 3}));
    EXPECT_EQ(onCar.otherName, "Wall@Wall");
    EXPECT_FALSE(onCar.otherHasBody);
    EXPECT_EQ(onCar.relativeVelocity, (Vector3{0, 0, -3}));
}

TEST_F(ContactTest, PartnerGoingAwayGivesTheSurvivorOneExit) {
    struct Case {
        const char* how;
        bool trigger;
        std::function<void(GameObject&)> leave;
    };
    // A survivor must not be able to tell how its partner left: each way of leaving ends in the
    // same single exit, of the kind the contact had.
    const Case cases[] = {
        {"destroyed", true, [](GameObject& g) { Destroy(g); }},
        {"deactivated", true, [](GameObject& g) { g.SetActive(false); }},
        {"collider disabled", true,
         [](GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"collider destroyed", true, [](GameObject& g) { Destroy(g.GetComponent<BoxCollider>()); }},
        {"destroyed", false, [](GameObject& g) { Destroy(g); }},
        {"deactivated", false, [](GameObject& g) { g.SetActive(false); }},
    };
    for (const Case& c : cases) {
        engine::testing::World::ResetStatics();
        Box("Gate", {0, 0, 0}, {2, 2, 2}, c.trigger);
        GameObject& car = Box("Car", {0, 0, 0}, Vector3::one(), false, Body::Kinematic);
        world.StepFrames(1);
        Take();
        c.leave(car);
        // One frame would be enough for the exit. The others would reveal a second exit or a stay
        // with a partner that is gone.
        world.StepFrames(3);
        const char* exit = c.trigger ? "Gate.TriggerExit(Car)" : "Gate.CollisionExit(Car)";
        EXPECT_THAT(Take(), ElementsAre(exit)) << c.how;
        EXPECT_EQ(Physics::ContactCount(), 0) << c.how;
    }
}

TEST_F(ContactTest, DeactivationSendsTheExitAtOnce) {
    Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& car = Box("Car", {0, 0, 0}, Vector3::one(), false, Body::Kinematic);
    world.StepFrames(1);
    Take();
    car.SetActive(false);
    // No step has run since SetActive, so the exit was sent from inside that call. The car is
    // inactive by then and hears nothing itself.
    EXPECT_THAT(Take(), ElementsAre("Gate.TriggerExit(Car)"));
    car.SetActive(true);
    world.StepFrames(1);
    // Coming back counts as a new contact, so both sides get an enter and not a stay. The gate,
    // created first, is still told first.
    EXPECT_THAT(Take(), ElementsAre("Gate.TriggerEnter(Car)", "Car.TriggerEnter(Gate)"));
}

TEST_F(ContactTest, BothSidesLeavingTogetherGetNothing) {
    GameObject& level = CreateGameObject("Level");
    Box("Gate", {0, 0, 0}, {2, 2, 2}, true).transform().SetParent(&level.transform());
    Box("Car", {0, 0, 0}, Vector3::one(), false, Body::Kinematic)
        .transform()
        .SetParent(&level.transform());
    world.StepFrames(1);
    Take();
    // Switching the parent off takes both colliders out in one call, so no side is left to be
    // told. The contact itself must still be dropped, which the count below checks.
    level.SetActive(false);
    world.StepFrames(1);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(Physics::ContactCount(), 0);
}

TEST_F(ContactTest, DisabledComponentStillReceivesContacts) {
    GameObject& gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    // Disabling the probe does not shut out contact messages. Only the collider's own state
    // decides whether there is a contact.
    gate.GetComponent<ContactProbe>()->SetEnabled(false);
    Box("Car", {0, 0, 0}, Vector3::one(), false, Body::Kinematic);
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("Gate.TriggerEnter(Car)", "Car.TriggerEnter(Gate)"));
}

TEST_F(ContactTest, PartnerSwitchedOffInAHandlerIsSkippedAndExitsOnce) {
    // The farming pattern: the first touch switches the patch's collider off.
    GameObject& tractor = Box("Tractor", {0, 0, 0}, Vector3::one(), false, Body::Kinematic);
    tractor.GetComponent<ContactProbe>()->onEnter = [](Collider& patch) {
        patch.SetEnabled(false);
    };
    Box("Patch", {0, 0, 0}, {2, 2, 2}, true);
    world.StepFrames(3);
    EXPECT_THAT(Take(), ElementsAre("Tractor.TriggerEnter(Patch)", "Tractor.TriggerExit(Patch)"));
}

TEST_F(ContactTest, SideDestroyedEarlierInTheDispatchIsSkipped) {
    GameObject& sink = Box("Sink", {0, 0, 0}, {2, 2, 2});
    sink.GetComponent<ContactProbe>()->onEnter = [](Collider& car) { Destroy(car.gameObject()); };
    Box("Car", {0, 0, 0}, Vector3::one(), false, Body::Kinematic);
    // The border overlaps the sink as well, but neither has a body and both are solid, so that
    // pair sends nothing.
    Box("Border", {0.5f, 0, 0}, Vector3::one());
    world.StepFrames(1);
    // The car's own enter and its contact with the border never run; only the sink is owed an
    // exit, and the border never had an enter.
    EXPECT_THAT(Take(), ElementsAre("Sink.CollisionEnter(Car)", "Sink.CollisionExit(Car)"));
    world.StepFrames(1);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ContactTest, StepRunFromAHandlerEndsTheOuterStepsStaleContacts) {
    GameObject& gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& car = Box("Car", {0, 0, 0}, Vector3::one(), false, Body::Kinematic);
    // At 9 the car is far beyond the reach of 1.5, so the inner step ends the contact while the
    // outer step is still sending its enters. The car has not been told of the enter yet, so it
    // must get neither that nor an exit.
    gate.GetComponent<ContactProbe>()->onEnter = [&](Collider&) {
        car.transform().SetPosition({9, 0, 0});
        Physics::StepContacts();
    };
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("Gate.TriggerEnter(Car)", "Gate.TriggerExit(Car)"));
}

class ThrowingHandler : public Component {
public:
    void OnTriggerEnter(Collider&) override { throw RuntimeError("boom"); }
};

TEST_F(ContactTest, ThrowingHandlerEndsOnlyItsUnit) {
    GameObject& gate = CreateGameObject("Gate");
    gate.AddComponent<BoxCollider>().isTrigger = true;
    // The throwing component is added before the probe, so the probe's message proves that the
    // next handler on the same object still runs after the exception.
    gate.AddComponent<ThrowingHandler>();
    gate.AddComponent<ContactProbe>();
    Box("Car", {0, 0, 0}, Vector3::one(), false, Body::Kinematic);
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("Gate.TriggerEnter(Car)", "Car.TriggerEnter(Gate)"));
    auto errors = world.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::StartsWith("/Gate ("));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("OnTriggerEnter: boom"));
    // The contact outlives the exception: the next step sends stays, not a second enter.
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("Gate.TriggerStay(Car)", "Car.TriggerStay(Gate)"));
}

TEST_F(ContactTest, TurningATriggerSolidExitsThenEnters) {
    GameObject& gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    Box("Car", {0, 0, 0}, Vector3::one(), false, Body::Kinematic);
    world.StepFrames(1);
    Take();
    // The change of kind ends the old contact and begins a new one within one step, with both
    // exits before the enters. The solid contact is allowed because the car has a body.
    gate.GetComponent<BoxCollider>()->isTrigger = false;
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("Gate.TriggerExit(Car)", "Car.TriggerExit(Gate)",
                                    "Gate.CollisionEnter(Car)", "Car.CollisionEnter(Gate)"));
}

TEST_F(ContactTest, ChildColliderAlsoReportsToItsBodysObject) {
    GameObject& car = CreateGameObject("Car");
    // The car has a body and a probe but no collider, so whatever it hears comes through its
    // child. The wall hears one message, which names the collider's object, Bumper, and not the
    // body's.
    car.AddComponent<Rigidbody>().isKinematic = true;
    car.AddComponent<ContactProbe>();
    GameObject& bumper = Box("Bumper", {0, 0, 0});
    bumper.transform().SetParent(&car.transform());
    Box("Wall", {0.5f, 0, 0});
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("Bumper.CollisionEnter(Wall)", "Car.CollisionEnter(Wall)",
                                    "Wall.CollisionEnter(Bumper)"));
}

TEST_F(ContactTest, OrderFollowsCreationWhereverTheCollidersStand) {
    auto run = [&] {
        engine::testing::World::ResetStatics();
        // Spread over several grid cells, created in an order unlike their positions.
        Box("C", {7.5f, 0, 7.5f}, {12, 2, 12}, true);
        // On x and z, C covers 1.5 to 13.5, A covers 1 to 3 and B covers 9.5 to 12.5. C therefore
        // meets both, while A and B stay apart.
        Box("A", {2, 0, 2}, {2, 2, 2}, true);
        Box("B", {11, 0, 11}, {3, 2, 3}, true);
        world.StepFrames(2);
        return Take();
    };
    auto first = run();
    EXPECT_THAT(first, ElementsAre("C.TriggerEnter(A)", "A.TriggerEnter(C)", "C.TriggerEnter(B)",
                                   "B.TriggerEnter(C)", "C.TriggerStay(A)", "A.TriggerStay(C)",
                                   "C.TriggerStay(B)", "B.TriggerStay(C)"));
    EXPECT_EQ(run(), first);
}

TEST_F(ContactTest, RotatedAndScaledBoxesTouchByTheirRealShape) {
    // A's bounds overlap B's, but the rotated box itself stays clear of it.
    GameObject& a = Box("A", {0, 0, 0}, {2, 2, 2}, true);
    // Turned by 45 degrees, A's bounds reach 1.41 and overlap B, which starts at 1.1. Towards B's
    // corner, though, A's face lies only 1 from the centre, and the corner at (1.1, 1.1) is 1.56
    // away.
    a.transform().SetEulerAngles({0, 45, 0});
    GameObject& b = Box("B", {1.3f, 0, 1.3f}, {0.4f, 0.4f, 0.4f});
    world.StepFrames(1);
    EXPECT_THAT(Take(), IsEmpty());
    // Scaling the parent grows the child's box until it reaches.
    GameObject& holder = CreateGameObject("Holder");
    // The holder is put at B's centre so that scaling it enlarges B without moving it. B's half
    // side grows from 0.2 to 0.8, its near corner moves to (0.5, 0.5), 0.71 from A's centre, and
    // now lies inside A's face.
    holder.transform().SetPosition({1.3f, 0, 1.3f});
    b.transform().SetParent(&holder.transform());
    holder.transform().SetLocalScale({4, 4, 4});
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("A.TriggerEnter(B)", "B.TriggerEnter(A)"));
}

TEST_F(ContactTest, SphereTouchesBoxFaceButNotItsCornerGap) {
    Box("Box", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& ball = CreateGameObject("Ball");
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    ball.AddComponent<ContactProbe>();
    // The box's edge is at (1, 1), so the gap is 0.45 on each axis but 0.64 along the diagonal,
    // more than the radius of 0.5. Bounds alone would report a touch here.
    ball.transform().SetPosition({1.45f, 1.45f, 0}); // near the edge, outside the rounded reach
    world.StepFrames(1);
    EXPECT_THAT(Take(), IsEmpty());
    ball.transform().SetPosition({1.45f, 0, 0});
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("Box.TriggerEnter(Ball)", "Ball.TriggerEnter(Box)"));
}

TEST_F(ContactTest, RigidBodyMovesByVelocityWithDamping) {
    struct Case {
        float drag;
        bool kinematic;
        float x; // after one step from x = 0 at 10 units/s
        float speed;
    };
    // A step lasts 0.02 s. The speed is divided by 1 + drag * 0.02 before it moves the body: with
    // drag 5 that is 10 / 1.1 = 9.09, and the body advances 0.18. Because it is a division, even a
    // drag of 500 slows the body to 0.91 and cannot reverse it. A kinematic body keeps its
    // velocity but is not moved by it.
    const Case cases[] = {
        {0, false, 0.2f, 10},
        {5, false, 10.0f / 1.1f * 0.02f, 10.0f / 1.1f},
        {500, false, 10.0f / 11.0f * 0.02f, 10.0f / 11.0f},
        {0, true, 0, 10},
    };
    for (const Case& c : cases) {
        engine::testing::World::ResetStatics();
        GameObject& go = CreateGameObject("Body");
        auto& body = go.AddComponent<Rigidbody>();
        body.velocity = {10, 0, 0};
        body.drag = c.drag;
        body.isKinematic = c.kinematic;
        world.StepFrames(1);
        EXPECT_NEAR(go.transform().position().x, c.x, 1e-5f) << c.drag;
        EXPECT_NEAR(body.velocity.x, c.speed, 1e-4f) << c.drag;
    }
}

TEST_F(ContactTest, SceneFilesSetColliderAndBodyFields) {
    auto diagnostics = world.LoadSceneText(R"({"objects": [
        {"name": "Gate", "components": [
            {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [4, 2, 4]}]},
        {"name": "Car", "transform": {"position": [0, 1, 0]}, "components": [
            {"type": "SphereCollider", "radius": 0.25},
            {"type": "Rigidbody", "drag": 0.01, "isKinematic": true, "velocity": [1, 0, 0]}]}
    ]})");
    ASSERT_THAT(diagnostics, IsEmpty());
    auto& box = world.Get<BoxCollider>("/Gate");
    EXPECT_TRUE(box.isTrigger);
    EXPECT_EQ(box.size, (Vector3{4, 2, 4}));
    EXPECT_FLOAT_EQ(world.Get<SphereCollider>("/Car").radius, 0.25f);
    auto& body = world.Get<Rigidbody>("/Car");
    EXPECT_TRUE(body.isKinematic);
    EXPECT_FLOAT_EQ(body.drag, 0.01f);
    world.StepFrames(1);
    EXPECT_EQ(Physics::ContactCount(), 1);

    // A field name the collider does not know must be reported, and by name, so that a typing
    // error in a scene file does not pass as a default value.
    auto refused = world.LoadSceneText(R"({"objects": [
        {"name": "Bad", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]}]})",
                                       "Broken");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_THAT(refused[0], ::testing::HasSubstr("sise"));
}

// Contacts skip components without contact handlers; one that overrides any of them, even out of
// the registry's sight, is reached.
class HiddenHandler : public Component {
    // The override is private and can't be named from outside, which is how it stays hidden from a
    // lookup that goes by member names.
    void OnCollisionExit(Collision&) override {}
};
// These checks run at compile time. A missing contact bit would make a component silently miss its
// messages, while a needless bit would cost a call that does nothing.
static_assert((detail::HandlersOf<BoxCollider>() & detail::kContacts) == 0);
static_assert((detail::HandlersOf<Rigidbody>() & detail::kContacts) == 0);
static_assert((detail::HandlersOf<ContactProbe>() & detail::kContacts) != 0);
static_assert((detail::HandlersOf<HiddenHandler>() & detail::kContacts) != 0);

TEST_F(ContactTest, HandlerAddedToATouchingObjectHearsTheRest) {
    struct Case {
        const char* when;
        bool duringEnter; // added by the partner's enter handler, else between steps
        std::vector<std::string> first, second;
    };
    // A handler hears whatever is sent after it was added. One added while the car handles its
    // enter still gets the gate's enter, as the gate's turn comes second. One added between steps
    // has missed it and begins with a stay, and no enter is made up for it.
    const Case cases[] = {
        {"between steps",
         false,
         {"Car.TriggerEnter(Gate)"},
         {"Car.TriggerStay(Gate)", "Gate.TriggerStay(Car)"}},
        {"in the partner's enter",
         true,
         {"Car.TriggerEnter(Gate)", "Gate.TriggerEnter(Car)"},
         {"Car.TriggerStay(Gate)", "Gate.TriggerStay(Car)"}},
    };
    for (const Case& c : cases) {
        engine::testing::World::ResetStatics();
        GameObject& car = Box("Car", {0, 0, 0}, Vector3::one(), false, Body::Kinematic);
        GameObject& gate = CreateGameObject("Gate");
        gate.AddComponent<BoxCollider>().isTrigger = true;
        if (c.duringEnter)
            car.GetComponent<ContactProbe>()->onEnter = [](Collider& g) {
                g.gameObject().AddComponent<ContactProbe>();
            };
        world.StepFrames(1);
        EXPECT_EQ(Take(), c.first) << c.when;
        if (!c.duringEnter)
            gate.AddComponent<ContactProbe>();
        world.StepFrames(1);
        EXPECT_EQ(Take(), c.second) << c.when;
        // Both sides get the exit, although in the first case the gate's probe never heard an
        // enter.
        car.transform().SetPosition({5, 0, 0});
        world.StepFrames(1);
        EXPECT_THAT(Take(), ElementsAre("Car.TriggerExit(Gate)", "Gate.TriggerExit(Car)"))
            << c.when;
    }
}

TEST_F(ContactTest, ChildColliderFollowsItsBodyWhenTheTreeChanges) {
    struct Case {
        const char* how;
        std::function<void(GameObject& bumper, GameObject& carB)> change;
        std::vector<std::string> after;
    };
    // The contact belongs to the pair of colliders, so changing the tree above one of them neither
    // ends nor restarts it. CarB therefore begins with a stay. Losing the body silences CarA even
    // though its probe is still there, and the wall being a trigger keeps the contact alive
    // without a body.
    const Case cases[] = {
        {"reparented under another body",
         [](GameObject& bumper, GameObject& carB) {
             bumper.transform().SetParent(&carB.transform());
         },
         {"Bumper.TriggerStay(Wall)", "CarB.TriggerStay(Wall)", "Wall.TriggerStay(Bumper)"}},
        {"body destroyed",
         [](GameObject& bumper, GameObject&) {
             Destroy(bumper.transform().parent()->gameObject().GetComponent<Rigidbody>());
         },
         {"Bumper.TriggerStay(Wall)", "Wall.TriggerStay(Bumper)"}},
        {"body's handler destroyed",
         [](GameObject& bumper, GameObject&) {
             Destroy(bumper.transform().parent()->gameObject().GetComponent<ContactProbe>());
         },
         {"Bumper.TriggerStay(Wall)", "Wall.TriggerStay(Bumper)"}},
    };
    for (const Case& c : cases) {
        engine::testing::World::ResetStatics();
        GameObject& carA = CreateGameObject("CarA");
        GameObject& carB = CreateGameObject("CarB");
        for (GameObject* car : {&carA, &carB}) {
            car->AddComponent<Rigidbody>().isKinematic = true;
            car->AddComponent<ContactProbe>();
        }
        GameObject& bumper = Box("Bumper", {0, 0, 0});
        bumper.transform().SetParent(&carA.transform());
        Box("Wall", {0.5f, 0, 0}, Vector3::one(), true);
        world.StepFrames(1);
        EXPECT_THAT(Take(), ElementsAre("Bumper.TriggerEnter(Wall)", "CarA.TriggerEnter(Wall)",
                                        "Wall.TriggerEnter(Bumper)"))
            << c.how;
        c.change(bumper, carB);
        // Two steps are compared with the expected list written twice, so the change must already
        // hold in the first step and still hold in the second.
        world.StepFrames(2);
        std::vector<std::string> twice = c.after;
        twice.insert(twice.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(Take(), twice) << c.how;
    }
}

TEST_F(ContactTest, ContactEndedMidStepIsSkippedAndStillExits) {
    struct Case {
        const char* how;
        std::function<void(GameObject&)> end;
        std::vector<std::string> step; // the step in which C goes
    };
    const Case cases[] = {
        // Disabling sends the exit at once; a destroyed object's exit waits for the frame's end.
        {"collider disabled",
         [](GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(false); },
         {"A.TriggerStay(B)", "D.TriggerExit(C)", "B.TriggerStay(A)"}},
        {"object destroyed",
         [](GameObject& g) { Destroy(g); },
         {"A.TriggerStay(B)", "B.TriggerStay(A)", "D.TriggerExit(C)"}},
    };
    for (const Case& c : cases) {
        engine::testing::World::ResetStatics();
        // A and B are created before C and D, so their contact is handled first. When A's handler
        // ends C, the contact of C and D is still waiting in the same step.
        GameObject& a = Box("A", {0, 0, 0}, Vector3::one(), true);
        Box("B", {0.5f, 0, 0});
        GameObject& cObject = Box("C", {20, 0, 0}, Vector3::one(), true);
        Box("D", {20.5f, 0, 0});
        world.StepFrames(1);
        Take();
        // The probe calls this on each stay, so the flag makes sure C is ended only once. The
        // lambda must be mutable, because exchange changes its own copy of the flag.
        a.GetComponent<ContactProbe>()->onStay = [&, done = false](Collider&) mutable {
            if (!std::exchange(done, true))
                c.end(cObject);
        };
        world.StepFrames(1);
        EXPECT_EQ(Take(), c.step) << c.how;
        world.StepFrames(1);
        // The step after shows that D's exit is not repeated and that the pair A and B went on
        // undisturbed.
        EXPECT_THAT(Take(), ElementsAre("A.TriggerStay(B)", "B.TriggerStay(A)")) << c.how;
        EXPECT_EQ(Physics::ContactCount(), 1) << c.how;
    }
}

// A world that stood still for a step, then changed without its colliders moving, pairs as a
// world built in the changed state.
TEST_F(ContactTest, ChangeWithoutMovingPairsAsAFreshWorld) {
    struct Scene {
        GameObject *wall, *car, *rack, *post, *gate, *kerb, *ball, *spare;
    };
    // On x the wall covers -0.5 to 0.5, the car 0.1 to 1.1, the post 1 to 2, the gate 2.5 to 3.5
    // and the kerb -1.1 to -0.1. At first the car touches wall and post. Kerb and wall overlap
    // too, but send nothing until one of them gets a body or becomes a trigger.
    const auto build = [&] {
        Scene s{};
        s.wall = &Box("Wall", {0, 0, 0});
        s.car = &Box("Car", {0.6f, 0, 0}, Vector3::one(), false, Body::Kinematic);
        s.rack = &CreateGameObject("Rack");
        s.post = &Box("Post", {1.5f, 0, 0});
        s.post->transform().SetParent(&s.rack->transform());
        s.gate = &Box("Gate", {3, 0, 0}, Vector3::one(), true);
        s.kerb = &Box("Kerb", {-0.6f, 0, 0});
        s.ball = &CreateGameObject("Ball");
        s.ball->transform().SetPosition({-3, 0, 0});
        s.ball->AddComponent<SphereCollider>();
        s.ball->AddComponent<ContactProbe>();
        s.spare = &Box("Spare", {0, 0, 0.5f}, Vector3::one(), true);
        s.spare->GetComponent<BoxCollider>()->SetEnabled(false);
        return s;
    };
    struct Case {
        const char* change;
        std::function<void(Scene&)> apply;
    };
    const Case cases[] = {
        {"object re-activated",
         [](Scene& s) {
             // Off and on again with no step between: the wall ends up where it was, yet its
             // contacts have to be found anew.
             s.wall->SetActive(false);
             s.wall->SetActive(true);
         }},
        {"collider re-enabled",
         [](Scene& s) {
             s.car->GetComponent<BoxCollider>()->SetEnabled(false);
             s.car->GetComponent<BoxCollider>()->SetEnabled(true);
         }},
        {"slot handed to another collider",
         [](Scene& s) {
             s.gate->GetComponent<BoxCollider>()->SetEnabled(false);
             s.spare->GetComponent<BoxCollider>()->SetEnabled(true);
             // Its first shape, made before the step looks, counts as many as the old one's.
             (void)Physics::Raycast({0, 5, 0}, {0, -1, 0});
         }},
        {"re-parented under the body",
         [](Scene& s) { s.post->transform().SetParent(&s.car->transform()); }},
        {"ancestor scaled",
         [](Scene& s) {
             // Only the rack is written to, but the post's centre moves from 1.5 to 3 and its box
             // now covers 2 to 4. It leaves the car and reaches the gate.
             s.rack->transform().SetLocalScale({2, 1, 1});
         }},
        {"center changed",
         [](Scene& s) {
             // The gate's box moves to 3 - 2.4 = 0.6 and lies right over the car, while the gate's
             // own transform stays untouched.
             s.gate->GetComponent<BoxCollider>()->center = {-2.4f, 0, 0};
         }},
        {"size changed",
         [](Scene& s) {
             // The gate now covers 0 to 6 and so reaches the wall, the car and the post.
             s.gate->GetComponent<BoxCollider>()->size = {6, 1, 1};
         }},
        {"radius changed", [](Scene& s) { s.ball->GetComponent<SphereCollider>()->radius = 3; }},
        {"trigger flipped",
         [](Scene& s) { s.wall->GetComponent<BoxCollider>()->isTrigger = true; }},
        {"body added", [](Scene& s) { s.kerb->AddComponent<Rigidbody>().isKinematic = true; }},
        {"body removed", [](Scene& s) { Destroy(s.car->GetComponent<Rigidbody>()); }},
        {"ancestor doomed", [](Scene& s) { Destroy(s.rack); }},
        {"moved, then seen by a ray cast",
         [](Scene& s) {
             // The ray is cast between the move and the step, so the new shape has already been
             // worked out once when the step looks. The step must still notice that the gate has
             // moved.
             s.gate->transform().SetPosition({0.6f, 0, 0});
             (void)Physics::Raycast({0.6f, 5, 0}, {0, -1, 0});
         }},
    };
    // The pairs touching after a step, whether they began in it or went on.
    const auto touching = [&] {
        // The world that has already stepped may send a stay where the fresh one sends an enter.
        // Cutting the phase out makes both read alike, as in Car.Collision(Wall), and exits are
        // dropped because a fresh world has none to send. Sorting leaves the order of messages out
        // of the comparison.
        std::vector<std::string> out;
        for (std::string e : Take()) {
            for (const char* phase : {"Enter", "Stay"})
                if (auto at = e.find(phase); at != std::string::npos)
                    e.erase(at, std::string(phase).size());
            if (e.find("Exit") == std::string::npos)
                out.push_back(e);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen[2];
        int contacts[2];
        // The flag doubles as the index: entry 0 is the world that stepped before the change,
        // entry 1 the one changed before its first step.
        for (bool fresh : {false, true}) {
            engine::testing::World::ResetStatics();
            Scene s = build();
            if (!fresh) {
                world.StepFrames(1);
                Take();
            }
            c.apply(s);
            world.StepFrames(1);
            seen[fresh] = touching();
            // A second step with nothing changed must give the same pairs, so a contact that is
            // found once and then lost also fails.
            world.StepFrames(1);
            EXPECT_EQ(touching(), seen[fresh]) << c.change << (fresh ? ", fresh" : "");
            contacts[fresh] = Physics::ContactCount();
        }
        EXPECT_EQ(seen[0], seen[1]) << c.change;
        EXPECT_EQ(contacts[0], contacts[1]) << c.change;
    }
}

} // namespace
