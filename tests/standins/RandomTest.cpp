/*
 * Pins down the shared random generator: fixed draws for a seed, a fresh start with each test
 * world, and the bounds of whole and fractional ranges. The generator is static state, so a draw
 * depends on the draws before it since the last seeding.
 */
#include "platform/core/Random.h"

#include "platform/testing/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

namespace engine {
namespace {

std::vector<int> Draws(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::Range(0, 1000));
    return out;
}

TEST(Random, TheSameSeedGivesTheSameDrawsOnEveryRun) {
    engine::testing::World world;
    Random::InitState(42);
    // Fixed numbers: a change of generator would change every seeded game run.
    EXPECT_EQ(Draws(5), (std::vector<int>{683, 962, 395, 347, 394}));
    Random::InitState(42);
    auto again = Draws(5);
    Random::InitState(43);
    EXPECT_NE(Draws(5), again);
}

TEST(Random, EachWorldStartsFromTheDefaultSeed) {
    std::vector<int> first;
    {
        engine::testing::World world;
        first = Draws(20);
    }
    // The first world used up 20 draws, so equal numbers here mean the sequence was started again.
    engine::testing::World world;
    EXPECT_EQ(Draws(20), first);
    Random::InitState(Random::kDefaultSeed);
    EXPECT_EQ(Draws(20), first);
}

TEST(Random, WholeNumberRangesLeaveOutTheTop) {
    engine::testing::World world;
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i)
        seen.insert(Random::Range(-1, 2));
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The span of this range, 2^32 - 1, does not fit in an int, so a plain subtraction of the
    // bounds would overflow.
    int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Random, FloatRangesKeepBothEnds) {
    engine::testing::World world;
    // Starting at the opposite ends lets the first draw replace both.
    float lo = 1, hi = -1;
    for (int i = 0; i < 100000; ++i) {
        float v = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -0.999f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

} // namespace
} // namespace engine
