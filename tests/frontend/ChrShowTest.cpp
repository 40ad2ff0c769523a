/*
 * Builds a scene with a ChrShow component and a row of inactive objects, steps it and notes when
 * each object first becomes active. The reveal activates one entry at a time and waits `delay`
 * after each, the last included. Waits follow the time scale, while the noted times are real
 * milliseconds. The tests cover changes made in the middle of a run, deactivation, and empty lists
 * or entries.
 */
#include "Script/ChrShow.h"
#include "platform/testing/World.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace {

using Json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Reveal : public ::testing::Test {
protected:
    // The reveal on "/Show" over `entries` inactive objects "/Items/0" ...; fields as given.
    void Open(int entries, Json fields = Json::object()) {
        Json image = Json::array(), items = Json::array();
        for (int i = 0; i < entries; ++i) {
            image.push_back("/Items/" + std::to_string(i));
            items.push_back({{"name", std::to_string(i)}, {"active", false}});
        }
        fields["type"] = "ChrShow";
        fields["image"] = image;
        Json scene = {{"objects",
                       {{{"name", "Show"}, {"components", {fields}}},
                        {{"name", "Items"}, {"children", items}}}}};
        ASSERT_THAT(world_.LoadSceneText(scene.dump(), "Reveal"), IsEmpty());
        t0_ = Ms();
    }
    // Frames until `ms` after the enable, noting when each entry first shows.
    void RunTo(int ms) {
        // Looks once before any frame, so an entry that loading the scene already showed is noted
        // at 0.
        Note();
        while (Ms() - t0_ < ms) {
            world_.StepFrames(1);
            Note();
        }
    }
    void Note() {
        // Only the first sighting is stored. A test that opens or restarts a second reveal must
        // clear shown_ first, or the old times stay.
        for (auto* child : world_.Get("/Items").transform().children())
            if (child->gameObject().activeSelf() && !shown_.contains(child->name()))
                shown_[child->name()] = Ms() - t0_;
    }
    // Real time: what the player sees, whatever the time scale.
    [[nodiscard]] static int Ms() { return static_cast<int>(engine::Time::RealClockUs() / 1000); }
    ChrShow& Show() { return world_.Get<ChrShow>("/Show"); }

    engine::testing::World world_;
    std::map<std::string, int> shown_; // entry name: ms after the enable
    int t0_ = 0;
};

TEST_F(Reveal, ThreeEntriesComeASecondApartAndTheRunEndsAfterTheLastWait) {
    Open(3);
    // Three entries mean three waits of 1 s, so the routine is still alive just before 3000 ms and
    // gone at 3000.
    RunTo(2980);
    EXPECT_THAT(shown_, ElementsAre(std::pair{"0", 0}, std::pair{"1", 1000}, std::pair{"2", 2000}));
    EXPECT_EQ(engine::Scheduler::RoutineCount(), 1);
    RunTo(3000);
    EXPECT_EQ(engine::Scheduler::RoutineCount(), 0);
}

TEST_F(Reveal, ADelayChangedDuringAWaitCountsFromTheNextWait) {
    Open(3);
    RunTo(500);
    // The wait in progress keeps its old length and ends at 1000. The next takes 0.5 s, which puts
    // entry 2 at 1500.
    Show().delay = 0.5f;
    RunTo(2000);
    EXPECT_THAT(shown_, ElementsAre(std::pair{"0", 0}, std::pair{"1", 1000}, std::pair{"2", 1500}));
}

TEST_F(Reveal, TheRunKeepsTheListItStartedWith) {
    Open(3);
    // Emptying the field must not reach the run in progress: all three entries still appear.
    Show().image = {};
    RunTo(2000);
    EXPECT_EQ(shown_.size(), 3u);
}

TEST_F(Reveal, TimeScaleStretchesTheSpacing) {
    // At scale 2 a wait of 1 s of game time passes in 500 ms of real time.
    engine::Time::timeScale = 2.0f;
    Open(3, {{"delay", 1.0}});
    RunTo(1000);
    EXPECT_THAT(shown_, ElementsAre(std::pair{"0", 0}, std::pair{"1", 500}, std::pair{"2", 1000}));

    shown_.clear();
    // Entry 0 needs no wait and still shows; the wait after it never ends, because scaled time
    // stands still.
    engine::Time::timeScale = 0.0f;
    Open(2);
    RunTo(5000);
    EXPECT_THAT(shown_, ElementsAre(std::pair{"0", 0})) << "held at time scale 0";
}

TEST_F(Reveal, DeactivatingStopsTheRunAndTheNextActivationStartsFromEntryZero) {
    Open(3);
    RunTo(1500);
    world_.Get("/Show").SetActive(false);
    // The entries are switched off by hand so that the second run has something to show again.
    for (auto* child : world_.Get("/Items").transform().children())
        child->gameObject().SetActive(false);
    RunTo(4000);
    EXPECT_FALSE(world_.Get("/Items/0").activeSelf()) << "the first run ended";
    shown_.clear();
    // The second run is measured from its own activation, so the start time moves along with the
    // cleared notes.
    t0_ = Ms();
    world_.Get("/Show").SetActive(true);
    RunTo(1000);
    EXPECT_THAT(shown_, ElementsAre(std::pair{"0", 0}, std::pair{"1", 1000}));
}

TEST_F(Reveal, EmptyListDoesNothingAndAnEmptyEntryEndsTheRunThere) {
    Open(0);
    RunTo(100);
    EXPECT_EQ(engine::Scheduler::RoutineCount(), 0);
    EXPECT_THAT(world_.Messages(engine::LogLevel::Error), IsEmpty());

    Json scene = {{"objects",
                   {{{"name", "Show"},
                     {"components", {{{"type", "ChrShow"}, {"image", {"/A", nullptr, "/B"}}}}}},
                    {{"name", "A"}, {"active", false}},
                    {{"name", "B"}, {"active", false}}}}};
    ASSERT_THAT(world_.LoadSceneText(scene.dump(), "Reveal"), IsEmpty());
    // Three seconds would be enough to reach the third entry. The null entry comes after the first
    // wait and ends the routine with one error, so "/B" stays inactive.
    world_.Advance(3);
    EXPECT_TRUE(world_.Get("/A").activeSelf());
    EXPECT_FALSE(world_.Get("/B").activeSelf());
    EXPECT_THAT(world_.Messages(engine::LogLevel::Error),
                ElementsAre("/Show (ChrShow) routine: reference is not set"));
}

} // namespace
