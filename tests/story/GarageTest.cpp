/*
 * Exercises a garage carousel whose Left and Right buttons move a static index and show the
 * matching display object. Each scene is built from text with as many cars as the test needs, and
 * one frame is run so that the garage's start-up is over before a button is pressed. The index
 * outlives scenes, so tests depend on start-up to set it back to 0.
 */
#include "Script/Garage.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class Carousel : public ::testing::Test {
protected:
    // A carousel of n display objects, the first one shown, as the scene has it.
    void Load(int n) {
        // Car objects follow the Garage object in the list, so each brings its own leading comma;
        // the references stand alone in their array and need commas only between them. With n = 0
        // both strings stay empty and Vehicle is an empty list.
        std::string vehicles, refs;
        for (int i = 0; i < n; ++i) {
            vehicles += R"(,{"name": "Car)" + std::to_string(i) + R"(", "active": )" +
                        (i == 0 ? "true" : "false") + "}";
            refs += std::string(i ? "," : "") + "\"/Car" + std::to_string(i) + "\"";
        }
        auto diagnostics = world.LoadSceneText(
            R"({"objects": [{"name": "Garage", "components": [{"type": "Garage", "Vehicle": [)" +
            refs + R"(]}]})" + vehicles + "]}");
        ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
        world.StepFrames(1);
        garage = &world.Get<Garage>("/Garage");
    }
    // Which display objects are active, as "0", "01"...
    [[nodiscard]] std::string Shown(int n) const {
        // Joining the numbers of the active cars makes a second visible car fail the comparison
        // too: "02" is not "2".
        std::string out;
        for (int i = 0; i < n; ++i)
            if (world.Get("/Car" + std::to_string(i)).activeSelf())
                out += std::to_string(i);
        return out;
    }

    engine::testing::World world;
    Garage* garage = nullptr;
};

TEST_F(Carousel, StepsWrapBothWays) {
    struct Case {
        int vehicles;
        std::vector<char> presses; // 'L' or 'R'
        std::vector<int> indexes;
    };
    // Each case starts at 0 after its Load. The second one ends at index 1, which would be out of
    // range for the single car of the third if start-up did not reset it.
    const Case cases[] = {
        {3, {'R', 'R', 'R'}, {1, 2, 0}},
        {3, {'L', 'L', 'L', 'R'}, {2, 1, 0, 1}},
        {1, {'L', 'R'}, {0, 0}},
    };
    for (const Case& c : cases) {
        Load(c.vehicles);
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            c.presses[i] == 'L' ? garage->Left() : garage->Right();
            EXPECT_EQ(Garage::_index, c.indexes[i]) << c.vehicles << " vehicles, press " << i;
            EXPECT_EQ(Shown(c.vehicles), std::to_string(c.indexes[i]));
        }
    }
    EXPECT_TRUE(world.Messages(LogLevel::Error).empty());
}

TEST_F(Carousel, StartUpResetsIndexAndTimeScaleAndMarksEveryVehicleOwned) {
    for (float scale : {0.0f, 2.0f}) {
        // Both values are spoiled before loading, so that only start-up can account for the 0 and
        // 1 found afterwards.
        Garage::_index = 2;
        Time::timeScale = scale;
        Load(4);
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_EQ(Garage::_index, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(PlayerPrefs::GetInt("Vehicle" + std::to_string(i)), 1) << i;
        EXPECT_FALSE(PlayerPrefs::HasKey("Vehicle4"));
        EXPECT_EQ(Shown(4), "0") << "the start-up shows nothing by itself";
    }
}

TEST_F(Carousel, ChoiceSurvivesASceneLoadUntilTheNextStartUp) {
    Load(3);
    garage->Right();
    garage->Right();
    auto diagnostics = world.LoadSceneText(R"({"objects": [{"name": "Elsewhere"}]})");
    ASSERT_TRUE(diagnostics.empty());
    world.StepFrames(1);
    EXPECT_EQ(Garage::_index, 2);
}

TEST_F(Carousel, MissingDisplayObjectEndsTheButtonAfterHidingTheOnesBefore) {
    // Both cars start active. The button hides Car0, fails at the null entry and never reaches
    // Car2, which therefore stays visible.
    auto diagnostics = world.LoadSceneText(R"({"objects": [
        {"name": "Garage", "components": [{"type": "Garage",
            "Vehicle": ["/Car0", null, "/Car2"]}]},
        {"name": "Car0"}, {"name": "Car2"}]})");
    ASSERT_TRUE(diagnostics.empty());
    world.StepFrames(1);
    EXPECT_THROW(world.Get<Garage>("/Garage").Right(), RuntimeError);
    EXPECT_FALSE(world.Get("/Car0").activeSelf());
    EXPECT_TRUE(world.Get("/Car2").activeSelf());
}

TEST_F(Carousel, EmptyCarouselIsRefusedWithoutMovingTheIndex) {
    Load(0);
    EXPECT_THROW(garage->Left(), RuntimeError);
    EXPECT_THROW(garage->Right(), RuntimeError);
    EXPECT_EQ(Garage::_index, 0);
}

} // namespace
