/*
 * Covers the holder of the HUD's shared lists: its music tracks, its trigger line and the
 * candidates that the minimap follows. The tests change the lists or the scene objects behind
 * them, step frames where the effect comes from a per-frame or physics handler, and read back
 * which object is active or targeted.
 */
#include "GameplayFixture.h"

#include "platform/minimap/Minimap.h"

#include <gmock/gmock.h>

using namespace engine;

namespace gameplay_test {
namespace {

class HudHolder : public GameplayTest {
protected:
    // The one active entry of Hit's music list, or -1.
    int Playing() {
        int found = -1;
        for (int i = 0; i < hit().music.Length(); ++i)
            if (hit().music[i]->activeSelf()) {
                // A gtest ASSERT cannot be used in a function that returns a value, so a second
                // active track is reported and the scan goes on.
                EXPECT_EQ(found, -1) << "two tracks on";
                found = i;
            }
        return found;
    }
    Hit& hit() { return *Hit::instance; }
};

TEST_F(HudHolder, TheSongCycleRunsOverNineTracksAndTheFixedTracksDoNotMoveIt) {
    Play(1);
    std::vector<int> played;
    for (int press = 0; press < 10; ++press) {
        hit().Songs();
        played.push_back(Playing());
    }
    // The first press gives 1, and after 8 the cycle wraps to 0. Entries from 9 up are reached by
    // the fixed tracks only.
    EXPECT_EQ(played, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 1}));
    const std::vector<std::pair<void (Hit::*)(), int>> fixed = {
        {&Hit::L3Bgm, 9}, {&Hit::TruckBgm, 10}, {&Hit::RaceBgm, 12}, {&Hit::L1Bgm, 0}};
    for (auto [track, entry] : fixed) {
        (hit().*track)();
        EXPECT_EQ(Playing(), entry);
    }
    hit().L3Bgm();
    hit().Songs();
    EXPECT_EQ(Playing(), 2); // after the 1 that the cycle played last
}

TEST_F(HudHolder, OnlyThePlayerTagWritesTheTriggerLineOncePerEntry) {
    Play(6);
    Frames(100); // the intro has shown the on-foot player
    world_.ClearLog();
    auto& man = Get("/OnFoot/Man").transform();
    for (int entry = 0; entry < 2; ++entry) {
        man.SetPosition({0, 0, 0});
        Frames(3);
        // Moving 50 units away leaves the trigger, so the next placement at the origin counts as a
        // new entry.
        man.SetPosition({0, 0, 50});
        Frames(3);
    }
    EXPECT_EQ(world_.CountLogged("Trigger"), 2);
    Get("/OnFoot/Man").SetTag("Untagged");
    man.SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(world_.CountLogged("Trigger"), 2);
}

class MinimapTarget : public GameplayTest {
protected:
    // The level-0 root is active, so every candidate can be; the minimap is shown.
    void SetUp() override {
        Play(0);
        Get("/UI/Minimap").SetActive(true);
        // Clearing every candidate lets each test decide the target purely by what it switches on.
        for (const auto& candidate : Hit::instance->Playerss)
            candidate->SetActive(false);
    }
    std::string TargetAfterAFrame() {
        Frames(1);
        const GameObject* target = Comp<Minimap>("/UI/Minimap").target.get();
        return target ? target->Path() : "none";
    }
    void On(int item) { Hit::instance->Playerss[item]->SetActive(true); }
};

TEST_F(MinimapTarget, FollowsTheFirstActiveCandidateInItsOrderElseItemSix) {
    EXPECT_EQ(TargetAfterAFrame(), "/Markers/MapFallback"); // item 6, although inactive
    On(7);
    EXPECT_EQ(TargetAfterAFrame(), "/Vehicles/BmwCar");
    On(3);
    EXPECT_EQ(TargetAfterAFrame(), "/Level0/FieldVehicle");
    Get("/Level0").SetActive(false); // active itself, under an inactive parent
    EXPECT_EQ(TargetAfterAFrame(), "/Vehicles/BmwCar");
    // Item 0 needs its parent switched on as well, since a candidate counts only when it is active
    // in the hierarchy.
    On(0);
    Get("/OnFoot").SetActive(true);
    EXPECT_EQ(TargetAfterAFrame(), "/OnFoot/Man");
}

TEST_F(MinimapTarget, TheMapCameraHoversOverTheTargetAfterItMoves) {
    On(1);
    auto& truck = Get("/Vehicles/Truck").transform();
    truck.SetPosition({12, 0, -7});
    truck.SetEulerAngles({0, 90, 0});
    Frames(1);
    const auto& view = Get("/UI/Minimap/MapCamera").transform();
    // The camera keeps the target's x and z and sits at height 60. The angle gets a tolerance
    // because it is converted from a rotation.
    EXPECT_EQ(view.position(), (Vector3{12, 60, -7}));
    EXPECT_NEAR(view.eulerAngles().y, 90.0f, 1e-3f);
}

} // namespace
} // namespace gameplay_test
