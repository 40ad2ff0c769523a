#include "GameConfigData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

GameConfigData Mixed() {
    GameConfigData record;
    record.AO = true;
    record.LeftBanner = true;
    record.compinter = true;
    record.doorreward = true;
    return record;
}

TEST(GameConfigData, WritesEverySwitchInFieldOrderWithoutSpaces) {
    auto json = GameConfigData{}.ToJson();
    EXPECT_EQ(json.substr(0, 50), R"({"AO":false,"splashinter":false,"LeftBanner":false)");
    EXPECT_EQ(json.find(' '), std::string::npos);
    EXPECT_TRUE(json.ends_with(R"("doorinter":false,"doorreward":false})"));
    std::size_t last = 0;
    for (const auto& field : GameConfigData::kFields) {
        auto at = json.find("\"" + std::string(field.name) + "\":");
        ASSERT_NE(at, std::string::npos) << field.name;
        EXPECT_GE(at, last) << field.name;
        last = at;
    }
}

TEST(GameConfigData, RoundTripsAndReadsAbsentMembersAsFalse) {
    GameConfigData read;
    ASSERT_TRUE(GameConfigData::FromJson(Mixed().ToJson(), read));
    EXPECT_EQ(read, Mixed());

    GameConfigData partial = Mixed();
    std::string error = "stale";
    ASSERT_TRUE(GameConfigData::FromJson(R"({"splashinter": true, "Unknown": {"x": [1]},
                                             "AO": false})",
                                         partial, &error));
    GameConfigData expected;
    expected.splashinter = true;
    EXPECT_EQ(partial, expected) << "switches the text does not name become false";
    EXPECT_EQ(error, "");

    GameConfigData empty = Mixed();
    ASSERT_TRUE(GameConfigData::FromJson("{}", empty));
    EXPECT_EQ(empty, GameConfigData{});
}

TEST(GameConfigData, RefusedTextKeepsTheRecord) {
    auto nested = [](int depth) {
        return R"({"Unknown": )" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases{
        {"", "parse error"},
        {"not json", "parse error"},
        {R"({"AO": true)", "parse error"},
        {R"({"AO": true} trailing)", "parse error"},
        {"[true]", "expected a JSON object, got array"},
        {"\"{}\"", "expected a JSON object, got string"},
        {"null", "expected a JSON object, got null"},
        {R"({"AO": 1})", R"(member "AO" is number, not true or false)"},
        {R"({"LeftBanner": "true"})", R"(member "LeftBanner" is string)"},
        {R"({"AO": null})", R"(member "AO" is null)"},
        {nested(33), "nesting deeper than 32 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        GameConfigData record = Mixed();
        std::string error;
        EXPECT_FALSE(GameConfigData::FromJson(c.text, record, &error));
        EXPECT_EQ(record, Mixed());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    GameConfigData atLimit = Mixed();
    EXPECT_TRUE(GameConfigData::FromJson(nested(32), atLimit));
    EXPECT_EQ(atLimit, GameConfigData{});
}

} // namespace
