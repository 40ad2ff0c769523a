// Each story level played from the shipped gameplay scene by its script, through the `game`
// executable, as a user would run it.

#include "GameRun.h"
#include "platform/core/ShippedContent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

using game_run::Outcome;

// Error lines of the run, but for the remote-switch manager's own report of the switches it
// applied, which it writes at error level by design.
std::string Errors(const std::string& output) {
    std::istringstream in(output);
    std::string line, errors;
    while (std::getline(in, line))
        if (line.find("error") != std::string::npos &&
            line.find("error: Firebase Config: ") == std::string::npos)
            errors += line + "\n";
    return errors;
}

constexpr const char* kCompleteShown =
    "panels: pause hidden, level complete shown, level failed hidden";
// The field stores its key and hands over to its end cut-scene, which opens no panel.
constexpr const char* kNoPanel = "panels: pause hidden, level complete hidden, level failed hidden";

struct Level {
    int number;
    const char* script;
    const char* panels;    // the closing state's panels line
    bool storesKey = true; // "levelLL" followed by the number, as 1
    // What the script's drive over the level's finish volume left switched on, if it has one.
    const char* finishShows = nullptr;
};

class StoryScripts : public ::testing::TestWithParam<Level> {
protected:
    StoryScripts()
        : prefs_(fs::temp_directory_path() / ("story-script-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(GetParam().number) + ".sqlite")) {}
    ~StoryScripts() override { fs::remove(prefs_); }

    fs::path prefs_;
};

// The level's panel (or end) reached, its key stored as the level stores it, no error logged.
void ExpectPlayedToItsEnd(const Outcome& run, const Level& level) {
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Errors(run.output), "") << run.output;
    EXPECT_THAT(run.output, HasSubstr(level.panels)) << run.output;
    const std::string key = "\"levelLL" + std::to_string(level.number) + "\" (int) = 1";
    if (level.finishShows) {
        EXPECT_THAT(run.output, HasSubstr(std::string(level.finishShows) + "\n  active: self on"))
            << run.output;
    }
    if (level.storesKey)
        EXPECT_THAT(run.output, HasSubstr(key)) << run.output;
    else
        EXPECT_THAT(run.output, Not(HasSubstr(key))) << run.output;
}

TEST_P(StoryScripts, PlaysTheLevelToItsPanelWithNoError) {
    const Level& level = GetParam();
    const fs::path script = engine::ShippedContentRoot() / "scripts" / level.script;
    ExpectPlayedToItsEnd(game_run::RunGame("--level " + std::to_string(level.number) +
                                           " --script " + script.string() + " --prefs " +
                                           prefs_.string()),
                         level);
}

// The same play from the gameplay scene started on the command line: the level's script after
// its own load of that scene.
TEST_P(StoryScripts, PlaysTheLevelStartedDirectlyToItsEnd) {
    const Level& level = GetParam();
    std::ifstream in(engine::ShippedContentRoot() / "scripts" / level.script);
    std::string line, rest;
    bool loaded = false;
    while (std::getline(in, line)) {
        if (loaded)
            rest += line + "\n";
        loaded = loaded || line == "load FarmerGamePlay";
    }
    ASSERT_TRUE(loaded) << level.script;
    const fs::path script = prefs_.string() + ".txt";
    std::ofstream(script) << rest;
    Outcome run =
        game_run::RunGame("--scene FarmerGamePlay --level " + std::to_string(level.number) +
                          " --script " + script.string() + " --prefs " + prefs_.string());
    fs::remove(script);
    ExpectPlayedToItsEnd(run, level);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, StoryScripts,
    ::testing::Values(Level{0, "level0.txt", kNoPanel}, Level{1, "level1.txt", kCompleteShown},
                      Level{2, "level2.txt", kCompleteShown, true, "/Level2/L7FinishAnim"},
                      Level{3, "level3.txt", kCompleteShown},
                      Level{4, "level4.txt", kCompleteShown, true, "/Level4/RaceFinishAnim"},
                      // The gang fight's win stores no key.
                      Level{5, "gang.txt", kCompleteShown, false, "/OnFoot"},
                      Level{6, "level6.txt", kCompleteShown}),
    [](const ::testing::TestParamInfo<Level>& info) {
        return "Level" + std::to_string(info.param.number);
    });

} // namespace
