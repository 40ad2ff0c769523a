/*
 * Checks that a Health component calls its onDeath binding once, by letting the scene bind it to a
 * counter on another object and reading the count after damage and kills.
 */
#include "platform/character/Health.h"
#include "platform/testing/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace engine;

// A character whose death calls a counter's operation through scene data.
class Counter : public Component {
public:
    int deaths = 0;
    void Died() { ++deaths; }
    static void Describe(Schema<Counter>& s) { s.Op("Died", &Counter::Died); }
};

class HealthTest : public ::testing::Test {
protected:
    HealthTest() {
        // Must come before the load, which looks up the scene's "HealthCounter" by this name.
        Registry::Register<Counter>("HealthCounter");
        auto diagnostics = world_.LoadSceneText(R"({"objects": [
          {"name": "Counter", "components": [{"type": "HealthCounter"}]},
          {"name": "Enemy", "components": [{"type": "Health", "health": 30,
            "onDeath": [{"target": "/Counter", "op": "Died"}]}]}]})");
        // Non-fatal because gtest's ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(diagnostics.empty());
    }
    Health& health() { return world_.Get<Health>("/Enemy"); }
    int deaths() { return world_.Get<Counter>("/Counter").deaths; }

    engine::testing::World world_;
};

TEST_F(HealthTest, DeathIsRaisedOnceWhenHealthReachesZero) {
    health().TakeDamage(20);
    EXPECT_EQ(health().health, 10.0f);
    EXPECT_EQ(deaths(), 0);
    // 10 less 25 would be -15; health stops at 0.
    health().TakeDamage(25);
    EXPECT_EQ(health().health, 0.0f);
    EXPECT_TRUE(health().dead());
    EXPECT_EQ(deaths(), 1);
    // Already dead, so neither further damage nor Kill() raises the event again.
    health().TakeDamage(5);
    health().Kill();
    EXPECT_EQ(deaths(), 1);
}

TEST_F(HealthTest, DamageThatIsNotAFiniteAmountIsRefused) {
    for (float bad :
         {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        health().TakeDamage(bad);
    EXPECT_EQ(health().health, 30.0f);
    EXPECT_EQ(deaths(), 0);
    // One warning for each of the three refused amounts.
    EXPECT_EQ(world_.Messages(LogLevel::Warning).size(), 3u);
    // Shows that the binding does work, so the zero count above comes from the refusals.
    health().Kill();
    EXPECT_EQ(deaths(), 1);
}

} // namespace
