#include "platform/core/LastResult.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::LastResult;

TEST(LastResultTest, RecomputesOnlyWhenTheKeysBitsChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float key;
        bool computes;
    };
    // -0 == 0 and NaN != NaN, yet the bits decide: a result may depend on the sign of a zero.
    const Case cases[] = {{1.0f, true},   {1.0f, false}, {0.0f, true}, {-0.0f, true},
                          {-0.0f, false}, {nan, true},   {nan, false}, {1.0f, true}};
    LastResult<float, int> last;
    int computed = 0;
    for (const Case& c : cases) {
        const int before = computed;
        EXPECT_EQ(last.Get(c.key, [&] { return ++computed; }), computed);
        EXPECT_EQ(computed != before, c.computes) << c.key;
    }
}

} // namespace
