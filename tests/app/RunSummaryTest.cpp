// The `game` tool's closing figures, counted from the store, the ad network and the log.

#include "tool/GameState.h"

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/World.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace engine;

// Logs messages and stores keys around the creation of a RunSummary, then compares its whole
// printed text, so a change to any figure or word shows up.
TEST(RunSummary, CountsStoredKeysAndErrorsButNotTheSwitchReport) {
    engine::testing::World world;
    // Comes before the summary is created, so it must be missing from the error count.
    Debug::LogError("logged before the summary began");
    RunSummary summary;
    // Sorted as text, levelLL10 would come before levelLL2; the expected list runs 0, 2, 10.
    for (const char* key : {"levelLL0", "levelLL2", "levelLL10"})
        PlayerPrefs::SetInt(key, 1);
    PlayerPrefs::SetInt("levelLL1", 0);   // not complete
    PlayerPrefs::SetInt("levelLLx", 1);   // no level number
    PlayerPrefs::SetFloat("levelLL3", 1); // not the game's int
    PlayerPrefs::SetInt("TotalCash", 1500);
    PlayerPrefs::SetInt("Level", 3);
    Debug::LogError("Firebase Config: {}");
    Debug::LogError("\"FarmingData\" is refused, the switches stay as they were: bad");
    Debug::LogWarning("Cars or Waypoints are not assigned!");
    // Opens like the error above but is logged at plain level, so it adds to neither figure on the
    // errors line.
    Debug::Log("Firebase Config: not an error line");

    std::ostringstream out;
    summary.Print(out);
    EXPECT_EQ(out.str(), "run summary:\n"
                         "  levels completed: 3 (0, 2, 10)\n"
                         "  coins: 1500\n"
                         "  parking-jam level: 3\n"
                         "  adverts shown: 0\n"
                         "  errors logged: 1 (besides 1 remote-switch report logged at error "
                         "level by design)\n"
                         "  warnings logged: 1\n");
}

} // namespace
