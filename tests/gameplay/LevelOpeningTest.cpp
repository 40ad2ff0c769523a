#include "GameplayFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::IsEmpty;

namespace gameplay_test {
namespace {

class EveryLevel : public GameplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, StagesWithoutAnError) {
    Play(GetParam());
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_TRUE(Active("/Level" + std::to_string(GetParam())));
    Advance(30);
    EXPECT_THAT(Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(0, 7));

} // namespace
} // namespace gameplay_test
