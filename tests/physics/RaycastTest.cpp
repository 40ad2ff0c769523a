/*
 * Tests ray queries against box and sphere colliders, and the rays a camera builds from screen
 * positions. Cast reduces a query to the name of the object hit, and tests that need the distance,
 * normal or body call Physics::Raycast themselves. No test here steps the world before casting, so
 * the answers must come from the scene as it stands at the call.
 */
#include "PhysicsTestSupport.h"

#include "platform/core/RuntimeError.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

#include <cmath>

using namespace engine;
using namespace engine::physics_test;

namespace {

class RaycastTest : public PhysicsTest {
protected:
    // The name of the nearest object hit, or "" for a miss.
    static std::string Cast(Vector3 origin, Vector3 direction,
                            float maxDistance = Physics::Infinity,
                            int mask = Physics::DefaultRaycastLayers) {
        RaycastHit hit;
        if (!Physics::Raycast(origin, direction, hit, maxDistance, mask))
            return "";
        return hit.gameObject().name;
    }

    // Adds no probe, unlike Box, since a ray query calls no contact handlers.
    GameObject& Ball(const std::string& name, Vector3 position, float radius) {
        GameObject& go = CreateGameObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<SphereCollider>().radius = radius;
        return go;
    }
};

TEST_F(RaycastTest, NearestHitAmongSeveral) {
    Box("Far", {0, 0, 10});
    Box("Near", {0, 0, 5}); // created after Far: the order of creation does not decide
    Ball("Middle", {0, 0, 7}, 0.5f);
    Box("Beside", {3, 0, 2});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit)); // direction need not be unit
    EXPECT_EQ(hit.gameObject().name, "Near");
    // The unit box at z = 5 has its near face at 4.5. The distance is in world units, although the
    // direction given is 2 long.
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_EQ(hit.point, (Vector3{0, 0, 4.5f}));
    EXPECT_EQ(hit.normal, (Vector3{0, 0, -1}));
    EXPECT_EQ(hit.rigidbody(), nullptr);

    // From z = 6 the ray has Near behind it and meets the sphere at 7 - 0.5 = 6.5.
    EXPECT_EQ(Cast({0, 0, 6}, {0, 0, 1}), "Middle");
    ASSERT_TRUE(Physics::Raycast({0, 0, 6}, {0, 0, 1}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 0.5f);
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, -1}), "");
    // A zero direction counts as a miss, not an error.
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 0}), "");
    EXPECT_EQ(Cast({3, 0, 20}, {0, 0, -1}), "Beside");
}

TEST_F(RaycastTest, ChildColliderReportsItsObjectAndTheBodyAbove) {
    GameObject& car = CreateGameObject("Car");
    auto& body = car.AddComponent<Rigidbody>();
    body.isKinematic = true;
    car.transform().SetPosition({0, 0, 5});
    GameObject& bumper = Box("Bumper", {0, 0, 4});
    // The bumper keeps its world place under the car, so its near face stays at 4 - 0.5 = 3.5. The
    // quarter turn below maps the cube onto itself and leaves the face there.
    bumper.transform().SetParent(&car.transform());
    bumper.transform().SetEulerAngles({0, 90, 0});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.gameObject().name, "Bumper");
    EXPECT_EQ(&hit.transform(), &bumper.transform());
    // The hit names the child that has the collider but gives the body of the parent.
    EXPECT_EQ(hit.rigidbody(), &body);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
}

TEST_F(RaycastTest, ColliderCenterIsScaledAndTurnedWithItsObject) {
    GameObject& ball = Ball("Ball", {0, 0, 0}, 0.5f);
    ball.GetComponent<SphereCollider>()->center = {0, 0, 1};
    // The scale doubles the centre offset from 1 to 2 and also the radius from 0.5 to 1.
    ball.transform().SetLocalScale({2, 2, 2});
    ball.transform().SetEulerAngles({0, 90, 0}); // the offset now points along +x, 2 units out
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 0, -10}, {0, 0, 1}, hit));
    // The ball is centred at (2, 0, 0) with radius 1, so the ray from z = -10 meets it at z = -1.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    // The ball spans 1 to 3 on x, so nothing is left at the object's own position.
    EXPECT_EQ(Cast({0, 0, -10}, {0, 0, 1}), "");

    GameObject& box = Box("Box", {0, 0, 20});
    box.GetComponent<BoxCollider>()->center = {0, 0, 1};
    box.transform().SetLocalScale({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject().name, "Box");
    EXPECT_NEAR(hit.distance, 11.5f, 1e-4f); // near face at 20 + 3 - 1.5
}

TEST_F(RaycastTest, RayStartingInsideAColliderPassesThroughIt) {
    // The parking-car pattern: a short ray from the car's own pivot finds what is ahead.
    Box("Car", {0, 0, 0}, {1, 1, 3});
    // Box and sphere both contain the ray's start, so the rule is checked for both shapes: leaving
    // through the far side is no hit.
    Ball("Bubble", {0, 0, 0}, 1.0f);
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}, 1.0f), "");
    GameObject& other = Box("Other", {0, 0, 2.2f});
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}, 1.0f), ""); // its face is 1.7 away
    // The face is now 0.9 away. The box overlaps the car's, which ends at 1.5, but the ray starts
    // outside it, so it still counts.
    other.transform().SetPosition({0, 0, 1.4f});
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}, 1.0f), "Other");
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, -1}, 1.0f), "");
}

TEST_F(RaycastTest, WhatTheRaySkips) {
    // "Near" stands in front of "Far"; each case changes Near or the cast.
    struct Case {
        const char* what;
        std::function<void(GameObject& near)> change;
        float maxDistance;
        int mask;
        const char* expected;
    };
    // A mask has one bit per layer, so this selects layer 8 and its complement selects the others.
    const int layer8 = 1 << 8;
    const Case cases[] = {
        {"plain", [](GameObject&) {}, Physics::Infinity, Physics::DefaultRaycastLayers, "Near"},
        {"layer outside the mask", [](GameObject& g) { g.layer = 8; }, Physics::Infinity, ~layer8,
         "Far"},
        {"layer inside the mask", [](GameObject& g) { g.layer = 8; }, Physics::Infinity, layer8,
         "Near"},
        {"ignore-raycast layer by default", [](GameObject& g) { g.layer = 2; }, Physics::Infinity,
         Physics::DefaultRaycastLayers, "Far"},
        {"ignore-raycast layer with all layers", [](GameObject& g) { g.layer = 2; },
         Physics::Infinity, Physics::AllLayers, "Near"},
        {"collider disabled",
         [](GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(false); }, Physics::Infinity,
         Physics::DefaultRaycastLayers, "Far"},
        {"object deactivated", [](GameObject& g) { g.SetActive(false); }, Physics::Infinity,
         Physics::DefaultRaycastLayers, "Far"},
        {"parent deactivated",
         [](GameObject& g) {
             GameObject& parent = CreateGameObject("Parent");
             // Near is not switched off itself; it is skipped because its parent is inactive.
             g.transform().SetParent(&parent.transform());
             parent.SetActive(false);
         },
         Physics::Infinity, Physics::DefaultRaycastLayers, "Far"},
        {"trigger", [](GameObject& g) { g.GetComponent<BoxCollider>()->isTrigger = true; },
         Physics::Infinity, Physics::DefaultRaycastLayers, "Near"},
        {"trigger while queries skip triggers",
         [](GameObject& g) {
             g.GetComponent<BoxCollider>()->isTrigger = true;
             // A static switch for queries, not a property of the collider: Near stays enabled,
             // yet the ray goes on to Far.
             Physics::queriesHitTriggers = false;
         },
         Physics::Infinity, Physics::DefaultRaycastLayers, "Far"},
        {"short of the near face", [](GameObject&) {}, 4.49f, Physics::DefaultRaycastLayers, ""},
        {"exactly at the near face", [](GameObject&) {}, 4.5f, Physics::DefaultRaycastLayers,
         "Near"},
        {"short of the far face", [](GameObject& g) { g.SetActive(false); }, 9.0f,
         Physics::DefaultRaycastLayers, ""},
        {"negative length", [](GameObject&) {}, -1.0f, Physics::DefaultRaycastLayers, ""},
    };
    for (const Case& c : cases) {
        engine::testing::World::ResetStatics();
        GameObject& near = Box("Near", {0, 0, 5});
        Box("Far", {0, 0, 10});
        c.change(near);
        // Near's face is at 4.5 and Far's at 9.5. A length of 4.5 hits because the limit itself
        // counts, 4.49 and 9 end just short of a face, and a negative length finds nothing.
        EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask), c.expected) << c.what;
    }
}

TEST_F(RaycastTest, CollidersMovedOrEnabledSinceTheLastStepAreSeenAtOnce) {
    GameObject& wall = Box("Wall", {10, 0, 0});
    // This query runs while the wall is aside, so a position remembered from it would make the
    // next cast fail.
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}), "");
    wall.transform().SetPosition({0, 0, 10});
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}), "Wall");
    wall.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}), "");
    wall.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}), "Wall");
}

TEST_F(RaycastTest, ScreenPointRayGoesThroughTheMainCamera) {
    // With no camera in the scene, using the main one throws a RuntimeError.
    EXPECT_THROW((void)Camera::main()->aspect(), RuntimeError);

    GameObject& eye = CreateGameObject("Eye");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 10, -10});
    eye.transform().SetEulerAngles({45, 0, 0}); // looking down at the origin
    eye.AddComponent<Camera>();
    Box("Target", {0, 0, 0}, {2, 2, 2});
    GameObject& side = Box("Side", {6, 0, 3});

    Camera& cam = *Camera::main();
    auto castAt = [&](Vector3 screen) {
        Ray ray = cam.ScreenPointToRay(screen);
        return Cast(ray.origin, ray.direction);
    };
    // The middle of the screen looks along the view axis, which from (0, 10, -10) at 45 degrees
    // down passes through the origin.
    EXPECT_EQ(castAt({Screen::width() / 2.0f, Screen::height() / 2.0f, 0}), "Target");
    // A round trip: the box's position is projected onto the screen, and the ray through that
    // point must find the box again.
    Vector3 onScreen = cam.WorldToScreenPoint(side.transform().position());
    EXPECT_GT(onScreen.x, Screen::width() / 2.0f);
    EXPECT_EQ(castAt(onScreen), "Side");
    // The view through this corner passes both boxes.
    EXPECT_EQ(castAt({0, 0, 0}), "");
}

TEST_F(RaycastTest, ScreenPointRayFollowsTheViewFrustum) {
    // Fixes the aspect at 1600 / 900 = 1.78, on which the expected values below depend.
    Screen::SetResolution(1600, 900);
    GameObject& eye = CreateGameObject("Eye");
    auto& cam = eye.AddComponent<Camera>();
    cam.fieldOfView = 90;
    cam.nearClipPlane = 0.5f;
    const float aspect = 1600.0f / 900.0f;

    // Right edge, halfway up: tan(45°) = 1 unit up or across per unit ahead.
    Ray edge = cam.ScreenPointToRay({1600, 450, 0});
    Vector3 expected = Vector3{aspect, 0, 1}.normalized();
    EXPECT_NEAR(edge.direction.x, expected.x, 1e-5f);
    EXPECT_NEAR(edge.direction.y, 0, 1e-5f);
    EXPECT_NEAR(edge.direction.z, expected.z, 1e-5f);
    // Perspective rays start on the near plane, not at the eye: 0.5 ahead, the right edge is 0.5 *
    // 1.78 = 0.89 across.
    EXPECT_NEAR(edge.origin.x, 0.5f * aspect, 1e-5f);
    EXPECT_NEAR(edge.origin.z, 0.5f, 1e-5f);

    cam.orthographic = true;
    // This is half the height of the view, so the top edge is 4 up and the right edge 4 * 1.78 =
    // 7.11 across. The screen position shifts only the ray's origin; its direction stays straight
    // ahead.
    cam.orthographicSize = 4;
    Ray corner = cam.ScreenPointToRay({1600, 900, 0});
    EXPECT_NEAR(corner.origin.x, 4 * aspect, 1e-4f);
    EXPECT_NEAR(corner.origin.y, 4, 1e-5f);
    EXPECT_EQ(corner.direction, Vector3::forward());
}

} // namespace
