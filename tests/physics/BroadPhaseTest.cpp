/*
 * Checks the broad phase against a plain test of every pair, then checks two things built around
 * it: a collider's kept world shape and the repeatability of a whole simulation. The grid tests
 * change a BroadPhase and a vector of optional boxes side by side, with the index as id and an
 * empty entry for a removed box. ExpectBruteForcePairs then compares the two, so a write to one
 * without the other would fail the test. The random generators have fixed seeds, so each run draws
 * from the same number streams.
 */
#include "PhysicsTestSupport.h"

#include "platform/physics/BroadPhase.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>

using namespace engine;
using namespace engine::physics;
using namespace engine::physics_test;

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Since a runs upwards and b starts after it, the pairs come out in ascending order with the lower
// id first. That is why the expected list needs no sorting, while the grid's own order is left
// open and goes through Sorted.
Pairs BruteForce(const std::vector<std::optional<Aabb>>& boxes) {
    Pairs out;
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            if (boxes[a] && boxes[b] && boxes[a]->Overlaps(*boxes[b]))
                out.emplace_back(static_cast<int>(a), static_cast<int>(b));
    return out;
}

Pairs Sorted(Pairs pairs) {
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// The grid's pairs, all and of each item, are those of testing every pair.
void ExpectBruteForcePairs(const BroadPhase& grid, const std::vector<std::optional<Aabb>>& boxes,
                           const std::string& when) {
    Pairs found;
    grid.Pairs(found);
    const Pairs expected = BruteForce(boxes);
    ASSERT_EQ(Sorted(found), expected) << when;
    // A pair (2, 7) is filed under both 2 and 7, because PairsOf must report it from either side.
    // Ids without a box keep an empty list, so asking for a removed id must yield nothing.
    std::vector<Pairs> expectedOf(boxes.size());
    for (const auto& p : expected) {
        expectedOf[static_cast<std::size_t>(p.first)].push_back(p);
        expectedOf[static_cast<std::size_t>(p.second)].push_back(p);
    }
    for (int id = 0; id < static_cast<int>(boxes.size()); ++id) {
        Pairs ofId;
        grid.PairsOf(id, ofId);
        ASSERT_EQ(Sorted(ofId), expectedOf[static_cast<std::size_t>(id)]) << when << " id " << id;
    }
}

TEST(BroadPhaseTest, FindsExactlyTheOverlappingPairsWhileBoxesComeMoveAndGo) {
    std::mt19937 rng(12345);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    // Sides on cell edges (tiles, flat or as wide as a cell or more), or within a few of the
    // smallest floats of zero.
    auto edgeBox = [&]() -> Aabb {
        constexpr float kDenorm = std::numeric_limits<float>::denorm_min();
        auto edge = [&] { return BroadPhase::kCellSize * std::round(uniform(-8, 8)); };
        auto side = [&](float& lo, float& hi) {
            // Whole multiples of the smallest float, such as -3 to -1 or 0 to 0, give sides that
            // differ from zero only by denormals and can be flat.
            if (chance(0.2)) {
                lo = kDenorm * std::round(uniform(-3, 3));
                hi = lo + kDenorm * std::round(uniform(0, 3));
                return;
            }
            lo = edge();
            // The width rounds to zero, one or two cells. Zero gives a flat box lying exactly on
            // an edge, the case where choosing cells by rounding is most likely to go wrong.
            hi = lo + BroadPhase::kCellSize * std::round(uniform(0, 2));
            if (chance(0.3))
                (chance(0.5) ? lo : hi) += uniform(-1, 1);
            // Shifting one side of a flat box by up to a unit can turn it inside out: lo = hi = 4
            // with lo raised by 0.5 gives 4.5 to 4. The swap restores min <= max.
            if (lo > hi)
                std::swap(lo, hi);
        };
        Aabb box{{0, -1, 0}, {0, 1, 0}};
        side(box.min.x, box.max.x);
        side(box.min.z, box.max.z);
        return box;
    };
    auto randomBox = [&]() -> Aabb {
        // Mostly small boxes, some snapped to cell edges, a few spanning many cells, a few far out.
        Vector3 c{uniform(-30, 30), uniform(-2, 2), uniform(-30, 30)};
        if (chance(0.15))
            c = {std::round(c.x / BroadPhase::kCellSize) * BroadPhase::kCellSize, c.y,
                 std::round(c.z / BroadPhase::kCellSize) * BroadPhase::kCellSize};
        // Near 4e9 neighbouring floats are 256 apart, so adding or subtracting a half size of 60
        // or less changes nothing. These boxes shrink to a single value in x and z, far outside
        // any sensible range of cells.
        if (chance(0.03))
            c = {uniform(4e9f, 4.00001e9f), 0, -4e9f};
        Vector3 half{uniform(0.1f, 3), uniform(0.1f, 3), uniform(0.1f, 3)};
        if (chance(0.04))
            half = {uniform(20, 60), 1, uniform(20, 60)};
        if (chance(0.2))
            return edgeBox();
        return {c - half, c + half};
    };

    BroadPhase grid;
    std::vector<std::optional<Aabb>> boxes(250);
    for (int round = 0; round < 30; ++round) {
        for (std::size_t id = 0; id < boxes.size(); ++id) {
            if (chance(0.1)) {
                // The id may have no box at this point, in the first round or after an earlier
                // removal, so Remove has to accept an absent id.
                grid.Remove(static_cast<int>(id));
                boxes[id].reset();
            } else if (!boxes[id] || chance(0.4)) {
                Aabb box = randomBox();
                if (boxes[id] && chance(0.5)) // a small step, often within the same cells
                    box = {boxes[id]->min + Vector3{0.3f, 0, -0.2f},
                           boxes[id]->max + Vector3{0.3f, 0, -0.2f}};
                // For an id that already has a box this replaces the old one. A pair that only the
                // old box formed must be gone at the next comparison.
                grid.Set(static_cast<int>(id), box);
                boxes[id] = box;
            }
        }
        ExpectBruteForcePairs(grid, boxes, "round " + std::to_string(round));
    }
}

// Many boxes arrive in one go, crowding some cells far past a few items each, then half of them
// leave and the grid is cleared and filled again.
TEST(BroadPhaseTest, MassInsertsRemovalsAndRefillMatchBruteForce) {
    std::mt19937 rng(777);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto fill = [&](BroadPhase& grid, std::vector<std::optional<Aabb>>& boxes, float spread) {
        for (std::size_t id = 0; id < boxes.size(); ++id) {
            // One in five crowds the cells around the origin.
            const float reach = id % 5 == 0 ? 3.0f : spread;
            // With 1500 boxes, 300 have their centres within 3 units of the origin on x and z,
            // while the rest spread over the wider area.
            const Vector3 c{uniform(-reach, reach), 0, uniform(-reach, reach)};
            const Vector3 half{uniform(0.2f, 2.5f), 1, uniform(0.2f, 2.5f)};
            boxes[id] = Aabb{c - half, c + half};
            grid.Set(static_cast<int>(id), *boxes[id]);
        }
    };
    BroadPhase grid;
    std::vector<std::optional<Aabb>> boxes(1500);
    fill(grid, boxes, 150);
    ExpectBruteForcePairs(grid, boxes, "filled");
    // Dropping the even ids also takes half of the crowd at the origin: of its 300 ids, the 150
    // multiples of ten go and the odd multiples of five stay.
    for (std::size_t id = 0; id < boxes.size(); id += 2) {
        grid.Remove(static_cast<int>(id));
        boxes[id].reset();
    }
    ExpectBruteForcePairs(grid, boxes, "half gone");
    // The vector is not reset here, but fill overwrites each entry, so it matches the grid again
    // before the next comparison. Anything that survived Clear would show up as an extra pair.
    grid.Clear();
    fill(grid, boxes, 40);
    ExpectBruteForcePairs(grid, boxes, "refilled");
}

// Sides on cell edges, and a box that reaches from the grid past its bounds, where cells are
// shared, over one that lies past them.
TEST(BroadPhaseTest, BoxesOnCellEdgesAndPastTheBoundsPairAsBruteForce) {
    auto box = [](float x0, float z0, float x1, float z1) {
        return std::optional<Aabb>{Aabb{{x0, -1, z0}, {x1, 1, z1}}};
    };
    // The first two boxes share only the edge x = 4, and the fourth is flat on it. Whether
    // touching counts is decided by Aabb::Overlaps, and the grid must agree. Of the far boxes, the
    // seventh spans 4e8 - 64 to 5e8 and holds the eighth, 4.5e8 to 4.6e8, so ids 6 and 7 must
    // pair.
    const std::vector<std::optional<Aabb>> boxes = {
        box(0, 0, 4, 4),   box(4, 0, 8, 4),   box(3.9f, 1, 4.1f, 2),      box(4, 1, 4, 2),
        box(-4, -4, 0, 0), box(-8, 0, -4, 4), box(4e8f - 64, 0, 5e8f, 1), box(4.5e8f, 0, 4.6e8f, 1),
    };
    BroadPhase grid;
    for (int id = 0; id < static_cast<int>(boxes.size()); ++id)
        grid.Set(id, *boxes[static_cast<std::size_t>(id)]);
    ExpectBruteForcePairs(grid, boxes, "edges");
}

TEST(BroadPhaseTest, NonFiniteBoxTakesNoPart) {
    BroadPhase grid;
    const float inf = std::numeric_limits<float>::infinity();
    grid.Set(0, {{-1, -1, -1}, {1, 1, 1}});
    // Taken as a plain interval, this box would overlap both others. The grid must leave it out
    // and still find the pair 0 and 2.
    grid.Set(1, {{-inf, -1, -1}, {inf, 1, 1}});
    grid.Set(2, {{0, 0, 0}, {2, 2, 2}});
    Pairs found;
    grid.Pairs(found);
    EXPECT_EQ(found, (Pairs{{0, 2}}));
}

class KeptShapeTest : public PhysicsTest {};

// The kept shape after each write that can change it equals one computed afresh.
TEST_F(KeptShapeTest, FollowsEveryWriteThatShapesIt) {
    GameObject& holder = CreateGameObject("Holder");
    GameObject& other = CreateGameObject("Other");
    GameObject& go = Box("Box", {1, 0, 0});
    go.transform().SetParent(&holder.transform());
    auto* box = go.GetComponent<BoxCollider>();
    // The writes pile up: each acts on the state left by those before it, so their order is part
    // of the test.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"parent moves",
         [&] {
             holder.transform().SetLocalPosition({3, 1, -2});
         }},
        {"parent turns",
         [&] {
             holder.transform().SetLocalEulerAngles({0, 30, 10});
         }},
        {"parent scales",
         [&] {
             holder.transform().SetLocalScale({2, -1, 1});
         }},
        {"own scale",
         [&] {
             go.transform().SetLocalScale({1, 3, 0.5f});
         }},
        {"center",
         [&] {
             box->center = {0.5f, 0, 0};
         }},
        {"size",
         [&] {
             box->size = {2, 1, 4};
         }},
        {"reparented", [&] { go.transform().SetParent(&other.transform(), false); }},
    };
    // The shape is read before each write so that a kept one exists that can go stale. Without
    // that read, a write that fails to mark the shape as outdated could pass unnoticed.
    for (const auto& [what, write] : writes) {
        (void)box->WorldShape();
        write();
        const Transform& t = go.transform();
        // The parent's scale of -1 would turn a half size of 0.5 into -0.5, so sizes use the
        // absolute scale.
        const Vector3 scale = Abs(t.lossyScale());
        const WorldShape& kept = box->WorldShape();
        EXPECT_EQ(kept.center, t.position() + t.rotation() * Vector3::Scale(scale, box->center))
            << what;
        EXPECT_EQ(kept.half, Abs(Vector3::Scale(scale, box->size) * 0.5f)) << what;
        EXPECT_EQ(kept.axis[0], t.rotation() * Vector3::right()) << what;
    }
}

class DeterminismTest : public PhysicsTest {};

TEST_F(DeterminismTest, SameSetupGivesTheSameContactsAndPositions) {
    auto run = [&] {
        // The second run reuses the same names and must start without the objects and contacts of
        // the first.
        engine::testing::World::ResetStatics();
        std::vector<GameObject*> movers;
        for (int i = 0; i < 12; ++i) {
            float x = static_cast<float>(i % 4) * 5.0f;
            float z = static_cast<float>(i / 4) * 5.0f;
            // Posts stand 5 units apart in rows of four, so post 7 is at x = 15, z = 5. One in
            // three is a trigger, which gives the log both trigger and collision messages.
            Box("Post" + std::to_string(i), {x, 0, z}, {1, 1, 1}, i % 3 == 0);
            GameObject& car = Box("Car" + std::to_string(i), {x - 3, 0, z + 1.5f}, {1, 1, 1}, false,
                                  Body::Dynamic);
            auto* body = car.GetComponent<Rigidbody>();
            body->velocity = {8.0f + static_cast<float>(i), 0, -2.0f};
            body->drag = 0.5f;
            movers.push_back(&car);
        }
        world.StepFrames(60);
        std::vector<std::string> out = Take();
        // The final positions join the messages as text, so one comparison covers both what was
        // sent and where the cars ended up.
        for (GameObject* car : movers) {
            Vector3 p = car->transform().position();
            out.push_back(car->name + "@" + std::to_string(p.x) + "," + std::to_string(p.z));
        }
        return out;
    };
    auto first = run();
    // These two checks make sure cars really hit and left something. Two equal but empty logs
    // would otherwise pass.
    EXPECT_THAT(first, ::testing::Contains(::testing::HasSubstr("CollisionEnter")));
    EXPECT_THAT(first, ::testing::Contains(::testing::HasSubstr("TriggerExit")));
    EXPECT_EQ(run(), first);
}

} // namespace
