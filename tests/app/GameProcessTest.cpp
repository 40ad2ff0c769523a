// Runs the built `game` executable as a user would.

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

using game_run::Finish;
using game_run::Outcome;
using game_run::RunGame;
using game_run::StartGame;

// Gives each test a directory of its own for preferences and scripts, removed again in the
// destructor, so no run sees another test's saved progress. The process id in the name keeps test
// processes that run at the same time apart.
class GameProcess : public ::testing::Test {
protected:
    GameProcess()
        : dir_(fs::temp_directory_path() / ("game-process-test-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~GameProcess() override { fs::remove_all(dir_); }

    [[nodiscard]] std::string Prefs() const { return (dir_ / "prefs.sqlite").string(); }
    [[nodiscard]] const fs::path& dir() const { return dir_; }
    // The file name is fixed, so a second call in the same test replaces the first script.
    std::string WriteScript(const std::string& text) const {
        auto path = dir_ / "script.txt";
        std::ofstream(path) << text;
        return path.string();
    }

private:
    fs::path dir_;
};

// The game seconds of the first stamped line "[  t] scene: NAME (build index I)" of that name
// (any when empty) and index (any when negative), or -1. Plain string work: std::regex draws a
// false compiler warning under the sanitizers.
double SceneStamp(const std::string& output, const std::string& name, int index) {
    constexpr std::string_view kScene = "] scene: ";
    constexpr std::string_view kIndex = " (build index ";
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // The search for the opening bracket runs backwards from the marker, so the text between
        // the two positions is the stamp. When the marker is missing, the line is skipped below
        // whatever the second search found.
        const auto close = line.find(kScene);
        const auto open = line.rfind('[', close);
        if (close == std::string::npos || open == std::string::npos)
            continue;
        const std::string scene = line.substr(close + kScene.size());
        const auto paren = scene.find(kIndex);
        // Scenes outside the build list carry no index and are passed over, as is a line with
        // nothing where the name should be.
        if (paren == std::string::npos || paren == 0)
            continue;
        if (!name.empty() && scene.substr(0, paren) != name)
            continue;
        // The closing parenthesis is part of the comparison, so that index 1 does not match
        // "(build index 10)".
        if (index >= 0 &&
            !scene.substr(paren).starts_with(std::string(kIndex) + std::to_string(index) + ")"))
            continue;
        // For "[   9.020] scene: Splash (build index 2)" this cuts out "   9.020"; std::stod skips
        // the leading spaces and gives 9.02.
        return std::stod(line.substr(open + 1, close - open - 1));
    }
    // No real stamp is negative, so a scene that did not appear fails the callers' comparisons
    // without a separate check.
    return -1;
}

TEST_F(GameProcess, FifteenSecondsShowTheBootChainWithStamps) {
    Outcome run = RunGame("--seconds 15 --prefs " + Prefs());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(SceneStamp(run.output, "", 0), 0.0) << run.output;
    double splash = SceneStamp(run.output, "Splash", -1);
    EXPECT_GE(splash, 9.0) << run.output;
    // The upper bounds leave 0.1 s, or five frames of 20 ms, for the scene change to land on a
    // frame after its delay.
    EXPECT_LT(splash, 9.1);
    double next = SceneStamp(run.output, "", 1);
    EXPECT_GE(next - splash, 3.0) << run.output;
    EXPECT_LT(next - splash, 3.1);
    // The limit of 15 s at 20 ms a frame makes 750 frames.
    EXPECT_THAT(run.output, HasSubstr("(build index 1), game time 15.000 s, 750 frames"));
}

TEST_F(GameProcess, AFailedScriptLineIsReportedAndTheExitStatusSaysSo) {
    std::string script = WriteScript("wait 1\ntap /Nowhere\nscene\n");
    Outcome run = RunGame("--script " + script + " --prefs " + Prefs());
    // The exit status separates two kinds of trouble: 1 for a run in which something failed, here
    // a script line and below a scene that could not be loaded, and 2 for a command line that was
    // refused.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("script.txt:2: error: no object at \"/Nowhere\""));
    // The third line still ran after the failed second one, and at the same game time, since a
    // failed tap steps no frames.
    EXPECT_THAT(run.output, HasSubstr("[   1.000] > scene\nscene: "));
    EXPECT_THAT(run.output, HasSubstr("game time 1.000 s, 50 frames"));

    Outcome bad = RunGame("--frobnicate");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_THAT(bad.output, HasSubstr("unknown option \"--frobnicate\""));

    Outcome missing = RunGame("--scene Nowhere --seconds 1 --prefs " + Prefs());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.output, HasSubstr("game: scene \"Nowhere\" could not be loaded"));
}

TEST_F(GameProcess, TheDefaultPreferenceStoreIsCreatedInTheUsersDataDirectory) {
    const fs::path data = dir() / "data";
    // No --prefs is given, so the game has to pick the path itself. Pointing XDG_DATA_HOME into
    // the test directory keeps the run away from the real user's data; the data directory does not
    // exist yet and has to be created by the game.
    Outcome run = RunGame("--seconds 0.1", "XDG_DATA_HOME=" + data.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::is_regular_file(data / "farmgame" / "prefs.sqlite")) << run.output;
}

TEST_F(GameProcess, ALevelNumberStartsThatStoryLevelAndStateShowsItsHud) {
    std::string script = WriteScript("state\nwait 3.5\nstate\n");
    Outcome run =
        RunGame("--scene FarmerGamePlay --level 5 --script " + script + " --prefs " + Prefs());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("no gameplay director")));
    EXPECT_THAT(run.output, HasSubstr("info: L6"));
    EXPECT_THAT(run.output, HasSubstr("gameplay: level 5, time scale 1"));
    EXPECT_THAT(run.output, HasSubstr("coins: \"0\""));
    EXPECT_THAT(run.output,
                HasSubstr("panels: pause hidden, level complete hidden, level failed hidden"));
    EXPECT_THAT(run.output, ::testing::Not(HasSubstr("error")));
}

TEST_F(GameProcess, LinksTheGameOpensAreShownAndItsQuitEndsTheRun) {
    std::string script = WriteScript("set-active /UI/PausePanel on\n"
                                     "tap /UI/PausePanel/Privacy\n"
                                     "tap /UI/PausePanel/Quit\n"
                                     "wait 5\n"
                                     "state\n");
    Outcome run =
        RunGame("--scene FarmerGamePlay --level 1 --script " + script + " --prefs " + Prefs());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("link: https://play.example.com/privacy (recorded, not "
                                      "opened)"));
    EXPECT_THAT(run.output, HasSubstr("quit: the game asked to quit; the run ends"));
    EXPECT_THAT(run.output, ::testing::Not(HasSubstr("> wait 5")));
    // The boot scene's frame, then the gameplay scene's first: the quit comes in neither.
    EXPECT_THAT(run.output, HasSubstr("game time 0.040 s"));
}

TEST_F(GameProcess, ParkingScriptWinsTheFirstLevelFromTouches) {
    const std::string script = (engine::ShippedContentRoot() / "scripts" / "parking.txt").string();
    Outcome run = RunGame("--script " + script + " --prefs " + Prefs());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("\"Level\" (int) = 1"));
    EXPECT_THAT(run.output, HasSubstr("\"text\":\"LEVEL : 2\""));
    EXPECT_THAT(run.output, HasSubstr("scene: Menu"));
}

TEST_F(GameProcess, TwoGamesStartingAtOnceOnANewStoreShareIt) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // The parent directory is new in each round and is not created here, so both processes
        // also compete to make it.
        const std::string prefs =
            (dir() / ("new-" + std::to_string(round)) / "prefs.sqlite").string();
        FILE* first = StartGame("--seconds 0.1 --prefs \"" + prefs + "\"");
        // Started before the first one is waited for, so that the two runs can overlap while the
        // store is being created.
        FILE* second = StartGame("--seconds 0.1 --prefs \"" + prefs + "\"");
        for (const Outcome& run : {Finish(first), Finish(second)}) {
            EXPECT_EQ(run.exitCode, 0) << run.output;
            // On a loaded machine one start may wait out the other's lock and keep its
            // preferences in memory; neither may call the store damaged.
            EXPECT_THAT(run.output, Not(HasSubstr("is corrupt"))) << run.output;
        }
        EXPECT_FALSE(fs::exists(prefs + ".corrupt-1"));
    }
}

// The search resumes one character after each hit, so overlapping matches count separately: "aa"
// occurs twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The shipped playthrough, as scripts/play.sh runs it: the whole game on a new store.
TEST_F(GameProcess, TheDemoPlaysTheWholeGameAndSumsItUp) {
    // With no script, scene or time limit given, the game plays the shipped demo. The coins in the
    // summary follow from its course: six level-complete panels at 500 each and 1000 for the
    // rewarded advert make 4000.
    Outcome run = RunGame("--prefs " + (dir() / "demo.sqlite").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("\"Name\" (string) = \"Player One\"")) << run.output;
    EXPECT_THAT(run.output, HasSubstr("\"Graphics_\" (int) = 3"));
    // Levels 1 to 6 end on the level-complete panel; the field (level 0) opens none.
    EXPECT_EQ(Occurrences(run.output, "level complete shown"), 6u) << run.output;
    for (int level = 0; level <= 6; ++level)
        EXPECT_THAT(run.output, HasSubstr("gameplay: level " + std::to_string(level) + ","));
    EXPECT_THAT(run.output, HasSubstr("\"text\":\"LEVEL : 2\""));

    // Every key but the gang fight's, which its win does not store; 500 coins a panel and 1000
    // for the rewarded advert; two parking-jam wins.
    EXPECT_THAT(run.output, HasSubstr("run summary:\n"
                                      "  levels completed: 6 (0, 1, 2, 3, 4, 6)\n"
                                      "  coins: 4000\n"
                                      "  parking-jam level: 2\n"
                                      "  adverts shown: "))
        << run.output;
    // The number of interstitials is left open, while the rewarded advert must have been shown
    // exactly once.
    EXPECT_THAT(run.output, HasSubstr(" interstitial, 1 rewarded)\n"));
    // The summary's figure agrees with the error lines printed: the one switch report only.
    EXPECT_EQ(Occurrences(run.output, "] error: "), 1u) << run.output;
    EXPECT_THAT(run.output, HasSubstr("] error: Firebase Config: "));
    // The switch report is logged as an error but listed apart, so zero errors here and one error
    // line in the output do not contradict each other.
    EXPECT_THAT(run.output, HasSubstr("  errors logged: 0 (besides 1 remote-switch report logged "
                                      "at error level by design)\n"
                                      "  warnings logged: 0\n"));
    EXPECT_THAT(run.output, HasSubstr("summary: scene Menu (build index 4)"));
}

// The services' latencies count in game time: an advert load of 50 ms, asked for in the first
// frame, arrives in the first frame at or past 0.070 s, on every run.
TEST_F(GameProcess, TheBootRunLogsTheSameEveryTime) {
    Outcome first = RunGame("--seconds 60 --prefs " + (dir() / "first.sqlite").string());
    // Each run gets a new store of its own. With a shared one the second run would start from what
    // the first had saved and could take a different course.
    Outcome second = RunGame("--seconds 60 --prefs " + (dir() / "second.sqlite").string());
    EXPECT_EQ(first.exitCode, 0) << first.output;
    // The request made at 0.020 s is due at 0.070 s. Frames fall on multiples of 0.020 s, so the
    // one at 0.060 s is too early and the next, at 0.080 s, delivers it.
    EXPECT_THAT(first.output, HasSubstr("[   0.080] info: Interstitial ad loaded")) << first.output;
    // The whole output is compared, so nothing that differs between the runs may be printed, such
    // as the wall-clock time or the path of the store.
    EXPECT_EQ(first.output, second.output);
}

} // namespace

namespace {

// The menu arrives at the end of the wait; the level chosen at once keeps its loading panel up
// through the hand-over, not hidden again by the menu's start-up a frame later.
TEST_F(GameProcess, ALevelChosenRightAfterTheMenuLoadsKeepsItsLoadingPanel) {
    std::string script = WriteScript("wait 17.2\n"
                                     "tap /Canvas/Profile/Name/Next\n"
                                     "wait 2\n"
                                     "tap /Canvas/Profile/Character/Next\n"
                                     "tap /Canvas/Profile/Flag/Next\n"
                                     "tap /Canvas/Profile/Gender/Next\n"
                                     "tap /Canvas/Profile/Frame/Done\n"
                                     "wait 4\n"
                                     "tap Play\n"
                                     "tap \"Level 1\"\n"
                                     "state /Canvas/Loading\n"
                                     "wait 3.2\n"
                                     "state /Canvas/Loading\n"
                                     "scene\n"
                                     "wait 0.2\n"
                                     "scene\n");
    Outcome run = RunGame("--script " + script + " --prefs " + Prefs());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Occurrences(run.output, "/Canvas/Loading\n  active: self on"), 2u) << run.output;
    EXPECT_THAT(run.output, HasSubstr("> scene\nscene: Menu"));
    EXPECT_THAT(run.output, HasSubstr("> scene\nscene: FarmerGamePlay"));
}

TEST_F(GameProcess, ANameTypedOnTheProfilePageIsStoredAsTyped) {
    std::string script = WriteScript("wait 17.2\n"
                                     "type NameField Zoë Two\n"
                                     "frames 1\n"
                                     "prefs\n");
    Outcome run = RunGame("--script " + script + " --prefs " + Prefs());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("\"Name\" (string) = \"Zoë Two\"")) << run.output;
}

TEST_F(GameProcess, ALevelTheContentDoesNotHoldIsRefusedNamingTheRange) {
    Outcome run = RunGame("--level 9 --seconds 1 --prefs " + Prefs());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_THAT(run.output,
                HasSubstr("--level 9 names no story level: the content's levels are 0 to 6"));
}

// The HTTP library is loaded with the first http fetch, from beside the executable; a copy of
// the game alone in a folder plays on and says why the fetch failed.
TEST_F(GameProcess, AnHttpFetchWithoutTheHttpModuleFailsNamingTheMissingModule) {
    const fs::path game = dir() / "game";
    fs::copy_file(game_run::GameExecutable(), game);
    const std::string command = game.string() + " --prefs " + Prefs() +
                                " --remote-config http://127.0.0.1:9/config.json --seconds 6 2>&1";
    const Outcome run = Finish(::popen(command.c_str(), "r"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("warning: Remote configuration fetch failed: remote "
                                      "configuration http://127.0.0.1:9/config.json cannot be "
                                      "fetched: the HTTP module cannot be loaded: "));
    EXPECT_THAT(run.output, HasSubstr("libgamehttp.so"));
}

} // namespace
