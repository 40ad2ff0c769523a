/*
 * Checks the text commands that drive the game from a script or a prompt, along with the game
 * loop, log printer and screen view they work with. A line goes through the interpreter, which
 * steps the loop or acts on scene objects, writing results to one stream and errors to another.
 * Tests run single lines, or whole scripts when echo, line numbers or early endings matter. Time
 * and its scale are global, so every loop moves the same clock, and at normal scale one frame adds
 * 20 ms.
 */
#include "tool/CommandInterpreter.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Schema.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tool/GameLoop.h"
#include "tool/LogPrinter.h"
#include "tool/ScreenView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

namespace gametool {
using namespace engine;
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Counts what the commands do to it.
class AppProbe : public Component {
public:
    // The order of the Op calls is visible outside: the error for an unknown operation lists them
    // in this order.
    static void Describe(Schema<AppProbe>& s) {
        s.Field("speed", &AppProbe::speed);
        s.Field("label", &AppProbe::label);
        s.Op("Hit", &AppProbe::Hit);
        s.Op("Add", &AppProbe::Add);
        s.Op("Boom", &AppProbe::Boom);
        s.Op("Later", &AppProbe::Later);
        s.Op("Odd", &AppProbe::Odd);
        s.Op("LoadSplash", &AppProbe::LoadSplash);
        s.Op("LoadSplashLater", &AppProbe::LoadSplashLater);
    }

    float speed = 0.1f;
    std::string label = "probe";
    int hits = 0;
    // Keeps every pause call in order, so a repeated or missing one shows up.
    std::vector<bool> pauses;

    void Awake() override { Debug::Log("probe awake"); }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void Hit() { ++hits; }
    void Add(int n) { hits += n; }
    void Boom() { throw RuntimeError("boom"); }
    void Odd() { throw 42; } // not a std::exception
    void LoadSplash() { SceneManager::LoadScene("Splash"); }
    // Loads the scene from inside a frame, after a delay, where LoadSplash does it during the
    // command itself.
    Routine LoadSplashLater() {
        co_await WaitForSeconds(0.1);
        LoadSplash();
    }
    Routine Later() {
        co_await WaitForSeconds(1);
        ++hits;
    }
};

// Builds a small scene for every test: an active Root with the probe and a button, a Hidden object
// with a button inside it, and a Marker turned and moved away from the origin.
class CommandInterpreterTest : public ::testing::Test {
protected:
    CommandInterpreterTest() {
        // The registration lasts for the whole process but this constructor runs for each test, so
        // a static local makes it happen once.
        static const bool registered = [] {
            Registry::Register<AppProbe>("AppProbe");
            return true;
        }();
        (void)registered;
        GameObject& root = CreateGameObject("Root");
        probe = &root.AddComponent<AppProbe>();
        AddButton(CreateGameObject("Play Button", &root.transform()));
        GameObject& hidden = CreateGameObject("Hidden");
        AddButton(CreateGameObject("Inner", &hidden.transform()));
        AddButton(hidden);
        // Only the parent is switched off. Inner stays active in itself, which lets the tests tell
        // an inactive object from one with an inactive parent.
        hidden.SetActive(false);
        GameObject& marker = CreateGameObject("Marker");
        marker.transform().SetPosition({1, 2, 3});
        marker.transform().SetEulerAngles({0, 90, 0});
    }

    // Every button calls Hit on the same probe, so hits counts the clicks of all of them.
    void AddButton(GameObject& go) {
        auto& b = go.AddComponent<Button>();
        b.onClick.push_back(OpBinding{{Ref<GameObject>(probe->gameObject()), "", "Hit", Json()}});
    }

    CommandInterpreter::Status Do(const std::string& line) {
        // Numbers the lines as a script would, so the fourth command of a test reports its error
        // as test.txt:4.
        return interpreter.Execute(line, "test.txt", ++lineNumber);
    }
    // The error text of one line, or "" when it succeeded.
    std::string ErrorOf(const std::string& line) {
        // Old errors are cleared first, so the result belongs to this line alone.
        err.str("");
        Do(line);
        return err.str();
    }

    // Members are built in this order and destroyed in reverse: the world has to exist before the
    // loop, and both streams before the interpreter that is given them.
    engine::testing::World world;
    GameLoop loop{GameLoop::Settings{}};
    std::ostringstream out;
    std::ostringstream err;
    CommandInterpreter interpreter{loop, out, err};
    AppProbe* probe = nullptr;
    int lineNumber = 0;
};

TEST_F(CommandInterpreterTest, WaitAndFramesRunFrameTimeEvenAtTimeScaleZero) {
    EXPECT_EQ(Do("wait 1"), CommandInterpreter::Status::Ok);
    // One second at 20 ms a frame is 50 frames.
    EXPECT_EQ(loop.frames(), 50);
    EXPECT_EQ(Time::ClockUs(), 1'000'000);
    Do("frames 3");
    Do("wait 0");
    EXPECT_EQ(loop.frames(), 53);
    Do("timescale 0");
    Do("wait 0.5");
    // Half a second is 25 frames even with the time scale at 0, which takes the count from 53 to
    // 78. Counting game time instead would make this wait endless.
    EXPECT_EQ(loop.frames(), 78);
    // 53 frames of 20 ms; the 25 frames at scale 0 added nothing to the clock.
    EXPECT_EQ(Time::ClockUs(), 1'060'000);
    Do("timescale 2");
    Do("frames 1");
    // One frame at scale 2 adds 40 ms.
    EXPECT_EQ(Time::ClockUs(), 1'100'000);
    EXPECT_EQ(interpreter.failures(), 0);
}

TEST_F(CommandInterpreterTest, NumbersOutOfRangeAreRefusedSayingTheRange) {
    // The two upper limits agree: 3600 s at 50 frames a second is 180000 frames. The longest
    // number doesn't fit in 64 bits and must still be refused as out of range, quoted as it was
    // typed.
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1e308", "wait needs a number of seconds from 0 to 3600; not \"1e308\""},
        {"wait 3600.5", "wait needs a number of seconds from 0 to 3600; not \"3600.5\""},
        {"frames 1000000000000",
         "frames needs a whole number from 0 to 180000; not \"1000000000000\""},
        {"frames 180001", "frames needs a whole number from 0 to 180000; not \"180001\""},
        {"frames 99999999999999999999",
         "frames needs a whole number from 0 to 180000; not \"99999999999999999999\""},
        {"frames -1", "frames needs a whole number from 0 to 180000; not \"-1\""},
        {"timescale 100.5", "timescale needs a number from 0 to 100; not \"100.5\""},
    };
    for (const auto& [line, message] : cases)
        EXPECT_THAT(ErrorOf(line), HasSubstr(message)) << line;
    EXPECT_EQ(loop.frames(), 0);
    EXPECT_THAT(std::string(CommandInterpreter::CommandHelp()),
                HasSubstr("SECONDS is 0\n  to 3600, N 0 to 180000."));
}

TEST_F(CommandInterpreterTest, TimeScaleTakesZeroToAHundred) {
    // "nan" fails every comparison, so a test for too small or too large alone would let it
    // through. "2x" starts with a valid number but has text left over.
    for (std::string bad : {"1e9", "100.5", "-0.5", "inf", "nan", "2x"})
        EXPECT_THAT(ErrorOf("timescale " + bad),
                    HasSubstr("timescale needs a number from 0 to 100; not \"" + bad + "\""));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(ErrorOf("timescale 100"), "");
    Do("frames 1");
    // One 20 ms frame at scale 100 moves the clock by 2 s.
    EXPECT_EQ(Time::ClockUs(), 2'000'000);
}

TEST_F(CommandInterpreterTest, TapClicksTheButtonAndExplainsWhyItCannot) {
    EXPECT_EQ(ErrorOf("tap \"/Root/Play Button\""), "");
    EXPECT_EQ(probe->hits, 1);

    auto& disabled = world.Get<Button>("/Root/Play Button");
    disabled.SetEnabled(false);
    EXPECT_THAT(ErrorOf("tap \"/Root/Play Button\""), HasSubstr("is disabled"));
    // Enabled again before the next check, so that each refusal has a single cause.
    disabled.SetEnabled(true);
    disabled.interactable = false;
    EXPECT_THAT(ErrorOf("tap \"/Root/Play Button\""), HasSubstr("is not interactable"));
    EXPECT_THAT(ErrorOf("tap /Hidden"), HasSubstr("/Hidden is not active: its Button"));
    EXPECT_THAT(ErrorOf("tap /Hidden/Inner"), HasSubstr("not active (a parent is inactive)"));
    EXPECT_THAT(ErrorOf("tap /Root"), HasSubstr("/Root has no Button"));
    EXPECT_THAT(ErrorOf("tap /Root/Nothing"), HasSubstr("no object at \"/Root/Nothing\""));
    EXPECT_EQ(probe->hits, 1);
    // Six refused taps, and the hit count above shows that none of them reached the button.
    EXPECT_EQ(interpreter.failures(), 6);
}

TEST_F(CommandInterpreterTest, SignalCallsTheNamedOperationThroughTheRegistry) {
    Do("signal /Root Hit");
    Do("signal /Root Add 5");
    EXPECT_EQ(probe->hits, 6);
    Do("signal /Root Later");
    // Later is a routine: the command starts it and returns, and its hit comes after one second of
    // frames.
    EXPECT_EQ(probe->hits, 6);
    Do("wait 1");
    EXPECT_EQ(probe->hits, 7);
    EXPECT_EQ(interpreter.failures(), 0);

    EXPECT_THAT(ErrorOf("signal /Root Add"), HasSubstr("AppProbe.Add needs a VALUE"));
    EXPECT_THAT(ErrorOf("signal /Root Hit 3"), HasSubstr("AppProbe.Hit takes no VALUE"));
    EXPECT_THAT(ErrorOf("signal /Root Add lots"), HasSubstr("has the wrong type"));
    EXPECT_THAT(ErrorOf("signal /Root Jump"),
                HasSubstr("no component of /Root has an operation \"Jump\" (its operations: "
                          "AppProbe.Hit, AppProbe.Add, AppProbe.Boom, AppProbe.Later, "
                          "AppProbe.Odd, AppProbe.LoadSplash, AppProbe.LoadSplashLater)"));
    EXPECT_THAT(ErrorOf("signal /Root Boom"), HasSubstr("signal Boom on /Root failed: boom"));
    // The failure goes to the log as well as to the error stream, and the log names the object.
    EXPECT_TRUE(world.LoggedContaining("boom"));
    EXPECT_TRUE(world.LoggedContaining("/Root"));
    EXPECT_EQ(probe->hits, 7);

    // Any exception ends only its line: the next one runs.
    std::istringstream script("signal /Root Odd\nsignal /Root Hit\n");
    // Cleared by hand, as Run is called here without ErrorOf.
    err.str("");
    EXPECT_EQ(interpreter.Run(script, "odd.txt"), CommandInterpreter::Status::Ok);
    // Odd throws an int, which has no message to print, hence the fixed text.
    EXPECT_EQ(err.str(), "odd.txt:1: error: signal Odd on /Root failed: unknown exception\n");
    EXPECT_TRUE(world.LoggedContaining("signal Odd: unknown exception"));
    EXPECT_EQ(probe->hits, 8);
}

TEST_F(CommandInterpreterTest, SetActivePlaceAndStateWorkOnInactiveObjects) {
    Do("set-active /Hidden on");
    // Inner was never switched on itself; it became active through its parent.
    EXPECT_TRUE(world.Get("/Hidden/Inner").activeInHierarchy());
    Do("set-active /Root off");
    EXPECT_FALSE(world.Get("/Root").activeSelf());
    Do("place /Root /Marker");
    EXPECT_EQ(ErrorOf("set-active /Root yes"), "test.txt:4: error: set-active takes on or off, "
                                               "not \"yes\"\n");
    EXPECT_THAT(ErrorOf("place /Root /Nowhere"), HasSubstr("no object at \"/Nowhere\""));

    out.str("");
    Do("state /Root");
    // Root has no parent, so its local and world values agree. The fields print in name order, not
    // in the order of Describe, and the float 0.1f prints as 0.1. Execute adds no echo of the
    // command, so the whole output can be compared.
    EXPECT_EQ(out.str(), "/Root\n"
                         "  active: self off, in hierarchy off\n"
                         "  tag: Untagged, layer: 0\n"
                         "  position: (1, 2, 3), local: (1, 2, 3)\n"
                         "  rotation (degrees): (0, 90, 0), local: (0, 90, 0)\n"
                         "  scale: (1, 1, 1)\n"
                         "  AppProbe (enabled): {\"label\":\"probe\",\"speed\":0.1}\n");
}

TEST_F(CommandInterpreterTest, PrefsSceneAndPauseReportTheGame) {
    PlayerPrefs::SetInt("Coins", 7);
    PlayerPrefs::SetFloat("Volume", 0.5f);
    // The length is given because the text holds a zero byte, where a plain C string would end: 3
    // + 1 + 5 + 1 + 3 = 13 characters.
    PlayerPrefs::SetString("Name", std::string("two\nlines\0nul", 13));
    Do("prefs");
    EXPECT_THAT(out.str(), HasSubstr("prefs: 3 keys\n"));
    EXPECT_THAT(out.str(), HasSubstr("  \"Coins\" (int) = 7\n"));
    EXPECT_THAT(out.str(), HasSubstr("  \"Volume\" (float) = 0.5\n"));
    // Control characters are printed as escapes, so each key keeps to one line.
    EXPECT_THAT(out.str(), HasSubstr("  \"Name\" (string) = \"two\\nlines\\u0000nul\"\n"));

    ASSERT_TRUE(world.LoadScene(0));
    out.str("");
    Do("scene");
    EXPECT_THAT(out.str(),
                HasSubstr("scene: " + SceneManager::BuildList()[0] + " (build index 0)"));
    ASSERT_TRUE(
        world.LoadSceneText(R"({"objects": [{"name": "P", "components": [{"type": "AppProbe"}]}]})")
            .empty());
    out.str("");
    Do("scene");
    EXPECT_EQ(out.str(), "scene: Test (not in the build list)\n");

    auto& p = world.Get<AppProbe>("/P");
    Do("pause");
    Do("resume");
    EXPECT_EQ(p.pauses, (std::vector<bool>{true, false}));
}

TEST_F(CommandInterpreterTest, BadLinesNameTheirLineAndTheRunGoesOn) {
    std::istringstream script("# comment\n"
                              "\n"
                              "jump high\n"
                              "wait soon\n"
                              "wait -1\n"
                              "frames 2.5\n"
                              "timescale -1\n"
                              "tap\n"
                              "scene extra\n"
                              "tap Root\n"
                              "tap \"/Root\n"
                              "signal /Root Hit   # trailing comment\n");
    EXPECT_EQ(interpreter.Run(script, "bad.txt"), CommandInterpreter::Status::Ok);
    EXPECT_EQ(err.str(),
              "bad.txt:3: error: unknown command \"jump\" (try help)\n"
              "bad.txt:4: error: wait needs a number of seconds from 0 to 3600; not \"soon\"\n"
              "bad.txt:5: error: wait needs a number of seconds from 0 to 3600; not \"-1\"\n"
              "bad.txt:6: error: frames needs a whole number from 0 to 180000; not \"2.5\"\n"
              "bad.txt:7: error: timescale needs a number from 0 to 100; not \"-1\"\n"
              "bad.txt:8: error: usage: tap PATH|LABEL\n"
              "bad.txt:9: error: usage: scene\n"
              "bad.txt:10: error: no button on screen reads \"Root\"; a path starts with '/'\n"
              "bad.txt:11: error: unclosed quote\n");
    EXPECT_EQ(interpreter.failures(), 9);
    EXPECT_EQ(probe->hits, 1);
    EXPECT_EQ(loop.frames(), 0);
    EXPECT_EQ(Time::timeScale, 1.0f);
    // Run echoes each command with the game time, even one that it then refuses.
    EXPECT_THAT(out.str(), HasSubstr("[   0.000] > jump high\n"));
    EXPECT_THAT(out.str(), Not(HasSubstr("comment")));

    // A line's words are checked without running it.
    EXPECT_EQ(CommandInterpreter::Check("tap"), "usage: tap PATH|LABEL");
    EXPECT_EQ(CommandInterpreter::Check("wait 5 # later"), "");
    EXPECT_EQ(loop.frames(), 0);
}

TEST_F(CommandInterpreterTest, QuitEndsTheScriptAtOnce) {
    std::istringstream script("signal /Root Hit\nquit\nsignal /Root Hit\n");
    EXPECT_EQ(interpreter.Run(script, "q.txt"), CommandInterpreter::Status::Quit);
    // The second Hit comes after quit and must not run.
    EXPECT_EQ(probe->hits, 1);
}

TEST_F(CommandInterpreterTest, TheTimeLimitEndsTheScriptInsideAWait) {
    // A limit of 1'000'000 µs is 50 frames, so a wait of 5 s is cut off after the first one.
    GameLoop limited({.realtime = false, .frameUs = 20'000, .limitUs = 1'000'000});
    CommandInterpreter limitedInterpreter(limited, out, err);
    std::istringstream script("wait 5\nsignal /Root Hit\n");
    EXPECT_EQ(limitedInterpreter.Run(script, "l.txt"), CommandInterpreter::Status::LimitReached);
    EXPECT_EQ(Time::ClockUs(), 1'000'000);
    EXPECT_EQ(probe->hits, 0);
    // Reaching the limit is a normal ending with a status of its own, not a failed command. It is
    // reported on the output stream.
    EXPECT_EQ(limitedInterpreter.failures(), 0);
    EXPECT_THAT(out.str(), HasSubstr("l.txt:1: the game-time limit is reached"));
}

TEST_F(CommandInterpreterTest, TheLimitCountsFramesAtTimeScaleZeroByTheirRealTime) {
    GameLoop limited({.realtime = false, .frameUs = 20'000, .limitUs = 1'000'000});
    limited.StepFrame();
    Time::timeScale = 0;
    limited.RunToLimit();
    // One frame at normal scale and 49 at scale 0, each counted as 20 ms, use up the limit of one
    // second. Without that rule RunToLimit would never return at scale 0.
    EXPECT_EQ(limited.frames(), 50);
    EXPECT_EQ(Time::ClockUs(), 20'000);
    // False means that the limit is reached and no further frame will run.
    EXPECT_FALSE(limited.StepFrame());
}

TEST_F(CommandInterpreterTest, TheLastFrameIsShortenedToEndOnTheLimit) {
    GameLoop limited({.realtime = false, .frameUs = 20'000, .limitUs = 1'000'000});
    Time::timeScale = 0.3f;
    limited.RunToLimit();
    EXPECT_EQ(Time::ClockUs(), 1'000'000);
    // At scale 0.3 a 20 ms frame gives 6 ms of game time, and 166 of those make 996 ms. A full
    // last frame would overshoot to 1002 ms.
    EXPECT_EQ(limited.frames(), 167); // 166 of 6 ms, then one of 4 ms
}

TEST_F(CommandInterpreterTest, RealTimePacesFramesToTheWallClock) {
    GameLoop paced({.realtime = true, .frameUs = 20'000, .limitUs = 200'000});
    // A steady clock can't be set back while the test runs, unlike the system time.
    const auto start = std::chrono::steady_clock::now();
    paced.RunToLimit();
    // Only a lower bound is checked, because a busy machine may take longer than the 200 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(Time::ClockUs(), 200'000);
}

TEST_F(CommandInterpreterTest, LogPrinterStampsLinesAndAnnouncesASceneFirst) {
    EXPECT_EQ(Stamp(9'020'000), "[   9.020]");
    // The time is cut to whole milliseconds, not rounded: 12345.678999 s prints as 12345.678.
    EXPECT_EQ(Stamp(12'345'678'999), "[12345.678]");
    // Created before the scene is loaded, so that it hears the message written in Awake.
    LogPrinter printer(out);
    ASSERT_TRUE(
        world
            .LoadSceneText(R"({"objects": [{"name": "P", "components": [{"type": "AppProbe"}]}]})",
                           "Farm")
            .empty());
    world.StepFrames(50);
    Debug::LogWarning("two\nlines");
    // The scene was already announced ahead of its first message, so this call adds no second
    // line.
    printer.CheckScene();
    // The second line of a message is indented by 20 columns, the width of the stamp and "warning:
    // ", to line up under the first.
    EXPECT_EQ(out.str(), "[   0.000] scene: Farm (not in the build list)\n"
                         "[   0.000] info: probe awake\n"
                         "[   1.000] warning: two\n"
                         "                    lines\n");
}

} // namespace
} // namespace gametool

namespace gametool {
using namespace engine;
namespace {

TEST_F(CommandInterpreterTest, ButtonsAreTappedByTheirLabelAndShownAfterEachPromptLine) {
    auto& label = CreateGameObject("Label", &world.Get("/Root/Play Button").transform());
    // The text of a child object becomes the button's label, in place of the object's own name.
    label.AddComponent<Text>().text = "Play";
    AddButton(CreateGameObject("Other", &world.Get("/Root").transform()));

    // Labels are matched without regard to case.
    EXPECT_EQ(ErrorOf("tap play"), "");
    EXPECT_EQ(probe->hits, 1);
    EXPECT_THAT(ErrorOf("tap Inner"), HasSubstr("no button on screen reads \"Inner\""))
        << "a hidden button is not on screen";
    auto& twin = CreateGameObject("Twin", &world.Get("/Root").transform());
    AddButton(twin);
    twin.AddComponent<Text>().text = "Play";
    // With two buttons reading "Play" the command refuses to choose and offers a path instead.
    EXPECT_THAT(ErrorOf("tap Play"),
                HasSubstr("names 2 buttons; tap one by path: /Root/Play Button"));

    // The report is static and would stay set for later tests, so it is removed again after the
    // run.
    CommandInterpreter::SetViewReport([](std::ostream& o) { PrintScreen(o); });
    std::istringstream typed("frames 1\n");
    out.str("");
    // The third argument makes Run act as the prompt, which calls the view report after each line.
    interpreter.Run(typed, "stdin", true);
    CommandInterpreter::SetViewReport(nullptr);
    EXPECT_THAT(out.str(), HasSubstr("[Play] /Root/Play Button\n"));
    // Other has no text, so its object name serves as the label.
    EXPECT_THAT(out.str(), HasSubstr("[Other] /Root/Other\n"));
    EXPECT_THAT(out.str(), Not(HasSubstr("Inner")));
}

} // namespace
} // namespace gametool

namespace gametool {
using namespace engine;
namespace {

TEST_F(CommandInterpreterTest, TreeListsObjectsWithTheirActivityAndComponents) {
    out.str("");
    EXPECT_EQ(ErrorOf("tree /Hidden"), "");
    // "(off)" marks an object that is switched off itself, "(inactive parent)" one that is
    // inactive because of an object above it.
    EXPECT_EQ(out.str(), "Hidden (off) [Button]\n  Inner (inactive parent) [Button]\n");
    out.str("");
    Do("tree");
    EXPECT_THAT(out.str(), HasSubstr("Root [AppProbe]\n  Play Button [Button]\n"));
    EXPECT_THAT(out.str(), HasSubstr("Marker\n"));
    EXPECT_THAT(ErrorOf("tree /Nowhere"), HasSubstr("no object at \"/Nowhere\""));
}

} // namespace
} // namespace gametool

namespace gametool {
using namespace engine;
namespace {

// A scene loaded by a command or in a wait's last frame has had its first frame before the next
// command, or the screen, sees it.
TEST_F(CommandInterpreterTest, CommandsSeeASceneOnlyAfterItsFirstFrame) {
    Do("signal /Root LoadSplashLater");
    Do("wait 0.1"); // the load comes at the end of the wait's last frame
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Splash");
    EXPECT_TRUE(loop.SceneStarted());
    // 0.1 s is 5 frames. The load comes at the end of the fifth, and a sixth is run to start the
    // new scene.
    EXPECT_EQ(loop.frames(), 6);

    ASSERT_TRUE(
        world.LoadSceneText(R"({"objects": [{"name": "P", "components": [{"type": "AppProbe"}]}]})")
            .empty());
    // This load bypasses the interpreter, so nothing has run the first frame of the scene yet.
    EXPECT_FALSE(loop.SceneStarted());
    Do("state /P");
    EXPECT_TRUE(loop.SceneStarted()) << "state waited for the scene's start-up";
    EXPECT_EQ(loop.frames(), 7);

    // At the prompt, the screen after a line shows the scene that line loaded.
    std::string screen;
    // Captures a local by reference, so the report has to be removed before the test ends.
    CommandInterpreter::SetViewReport(
        [&screen](std::ostream&) { screen = SceneManager::GetActiveScene().name; });
    std::istringstream typed("signal /P LoadSplash\n");
    interpreter.Run(typed, "stdin", true);
    CommandInterpreter::SetViewReport(nullptr);
    EXPECT_EQ(screen, "Splash");
    EXPECT_TRUE(loop.SceneStarted());
    EXPECT_EQ(interpreter.failures(), 0);
}

} // namespace
} // namespace gametool

namespace gametool {
using namespace engine;
namespace {

TEST_F(CommandInterpreterTest, TypeEntersTextACharacterAtATimeThenEndsTheEdit) {
    auto& field =
        CreateGameObject("NameField", &world.Get("/Root").transform()).AddComponent<InputField>();
    // Set before the listeners are added, so that "old" does not appear among the changes.
    field.SetText("old");
    std::vector<std::string> changes, ends;
    field.AddValueChangedListener([&](const std::string& t) { changes.push_back(t); });
    field.AddEndEditListener([&](const std::string& t) { ends.push_back(t); });

    EXPECT_EQ(ErrorOf("type namefield Zoë B"), "");
    EXPECT_EQ(field.text(), "Zoë B");
    // The first change empties the field, then one follows for each character. The ë takes two
    // bytes in UTF-8 but must arrive whole, as one change.
    EXPECT_EQ(changes, (std::vector<std::string>{"", "Z", "Zo", "Zoë", "Zoë ", "Zoë B"}));
    // The end of the edit is reported once, with the finished text.
    EXPECT_EQ(ends, (std::vector<std::string>{"Zoë B"}));

    field.SetCharacterLimit(2);
    EXPECT_EQ(ErrorOf("type /Root/NameField \"a b c\""), "");
    // The limit of 2 keeps "a" and the space and drops the rest of "a b c".
    EXPECT_EQ(field.text(), "a ");

    EXPECT_THAT(ErrorOf("type /Root x"), HasSubstr("/Root has no InputField"));
    EXPECT_THAT(ErrorOf("type Nameless x"), HasSubstr("no input field on screen is named"));
    world.Get("/Root").SetActive(false);
    // A path finds the inactive field and can say why it is refused, while a name is looked up
    // just among the fields on screen and finds nothing.
    EXPECT_THAT(ErrorOf("type /Root/NameField x"), HasSubstr("is not active"));
    EXPECT_THAT(ErrorOf("type NameField x"), HasSubstr("no input field on screen"));
    EXPECT_EQ(field.text(), "a ");
}

TEST_F(CommandInterpreterTest, AnUnquotedLabelWithSpacesIsOneLabel) {
    // The words after tap are joined into one label, here the object name of a button without
    // text.
    EXPECT_EQ(ErrorOf("tap Play Button"), "");
    EXPECT_EQ(probe->hits, 1);
    // Joining applies to labels alone. A path with a space has to be quoted, or it counts as too
    // many words.
    EXPECT_THAT(ErrorOf("tap /Root/Play Button"),
                HasSubstr("usage: tap PATH|LABEL (quote a word that holds spaces)"));
}

} // namespace
} // namespace gametool
