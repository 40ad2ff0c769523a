/*
 * Plays the intro scene frame by frame and checks which ad requests Animatorr makes, when it makes
 * them, and when the menu loads. Two timelines overlap: a delay started by each enable, with
 * banners at 3 s, the logo's Animator off at 4 s and an interstitial at 7 s, and a hand-over with
 * a rectangle at once, an interstitial after 2 s and the menu after 4 s. The animation event at 6
 * s starts the hand-over when the stored "Profile_" is positive; otherwise Nexxt has to start it.
 * Times are milliseconds from the moment the intro was enabled.
 */
#include "FrontendTestSupport.h"

#include "../core/CoreTestSupport.h"

#include "Script/Animatorr.h"
#include "platform/anim/Animator.h"
#include "platform/prefs/PlayerPrefs.h"

#include <gmock/gmock.h>

#include <optional>

namespace frontend_test {
namespace {

using engine::PlayerPrefs;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The intro animation ends 6 s after the enable; the profile panel is authored as `panelActive`.
std::string IntroScene(bool panelActive = false) {
    // The braces decide the JSON shape: a list of name and value pairs becomes an object, and one
    // more pair of braces around it makes an array of one object, as the component lists need.
    Json scene = {
        {"objects",
         {{{"name", "Logo"}, {"components", {{{"type", "Animator"}}}}},
          {{"name", "Intro"},
           {"components",
            {{{"type", "Animator"}, {"events", {{{"time", 6}, {"op", "FinsihAnim"}}}}},
             {{"type", "Animatorr"}, {"objectt", "/Logo"}, {"profileGeneral", "/Panel"}}}}},
          {{"name", "Panel"}, {"active", panelActive}}}}};
    return scene.dump();
}

class IntroTest : public FrontendTest {
protected:
    // "Menu" is written as a file so that the hand-over has a scene to load. The intro has none,
    // because Start passes its text to Load.
    explicit IntroTest(Json switches = Json::object()) : FrontendTest(std::move(switches)) {
        content_.Scene("Menu", R"({"objects": [{"name": "Menu"}]})");
        content_.Build({"Boot", "Intro", "Menu"});
    }
    // Loads the intro; times are then measured from its enable.
    void Start(bool panelActive = false) {
        Load(IntroScene(panelActive), "Intro");
        t0_ = NowMs();
    }
    // Frames until the menu loads or `seconds` pass; the menu's time from the enable, if it came.
    std::optional<int> RunToMenu(double seconds) {
        for (int i = 0; i * 0.02 < seconds; ++i) {
            Step();
            if (Scene() == "Menu")
                return NowMs() - t0_;
        }
        return std::nullopt;
    }
    // Rewrites each request, "kind@ms" on the absolute clock, to time from the enable. With t0_ at
    // 40, "top-left@3040" becomes "top-left@3000".
    [[nodiscard]] std::vector<std::string> Relative() {
        std::vector<std::string> out;
        for (const std::string& r : Requests()) {
            auto at = r.find('@');
            out.push_back(At(r.substr(0, at), std::stoi(r.substr(at + 1)) - t0_));
        }
        return out;
    }
    [[nodiscard]] bool LogoAnimating() const {
        return world.Get<engine::Animator>("/Logo").enabled();
    }
    [[nodiscard]] bool PanelShown() const { return world.Get("/Panel").activeSelf(); }
    Animatorr& Intro() { return world.Get<Animatorr>("/Intro"); }

    engine::core_test::TempContent content_;
    int t0_ = 0;
};

Json AllSwitches() {
    Json all = Json::object();
    for (const char* name : {"LeftBanner", "RightBanner", "splashinter", "MMreactbanner",
                             "frameinter", "NameINter", "ChrINter", "flaginter"})
        all[name] = true;
    return all;
}

class IntroAllOn : public IntroTest {
protected:
    IntroAllOn() : IntroTest(AllSwitches()) {}
};

TEST_F(IntroAllOn, FirstRunOpensTheProfilePanelAndStays) {
    Start();
    // Stops one frame of 20 ms early, so the single step after it pins the change to the 4 s
    // frame.
    StepSeconds(4 - 0.02);
    EXPECT_TRUE(LogoAnimating());
    Step();
    EXPECT_FALSE(LogoAnimating()) << "switched off 4 s after the enable";
    StepSeconds(2 - 0.02);
    EXPECT_FALSE(PanelShown());
    Step();
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(world.Get<engine::Animator>("/Intro").enabled());
    EXPECT_EQ(PlayerPrefs::GetInt("Profile_"), 1);

    EXPECT_FALSE(RunToMenu(30)) << "the first run never hands over by itself";
    EXPECT_THAT(Relative(),
                ElementsAre(At("top-left", 3000), At("top-right", 3000), At("interstitial", 7000)));

    // The panel's button.
    const int pressed = NowMs() - t0_;
    Press([&] { Intro().Nexxt(); });
    // The press starts the whole hand-over: the rectangle in the same frame, the interstitial 2 s
    // later and the menu after 4 s.
    EXPECT_EQ(RunToMenu(5), pressed + 4000);
    EXPECT_THAT(Relative(),
                ElementsAre(At("top-left", 3000), At("top-right", 3000), At("interstitial", 7000),
                            At("rectangle", pressed), At("interstitial", pressed + 2000)));
}

TEST_F(IntroAllOn, ALaterRunHidesThePanelAndGoesOnToTheMenu) {
    PlayerPrefs::SetInt("Profile_", 1);
    // The panel is authored visible, so finding it hidden at 6 s shows that the script hid it.
    Start(/*panelActive=*/true);
    StepSeconds(6);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(RunToMenu(30), 10000);
    // The interstitial at 7000 belongs to the delay from the enable. The one at 8000 belongs to
    // the hand-over that began at 6000.
    EXPECT_THAT(Relative(),
                ElementsAre(At("top-left", 3000), At("top-right", 3000), At("rectangle", 6000),
                            At("interstitial", 7000), At("interstitial", 8000)));
}

// One stored flag and its outcome: whether the panel shows after the animation ends and whether
// the menu follows without a press.
struct Gate {
    const char* name;
    std::optional<int> stored; // "Profile_", absent when empty
    bool panel;
    bool toMenu;
};
void PrintTo(const Gate& g, std::ostream* out) {
    *out << g.name;
}

class ProfileGate : public IntroTest, public ::testing::WithParamInterface<Gate> {};

// A negative flag hides the panel and never hands over: the intro is stranded, as specified.
TEST_P(ProfileGate, TheStoredFlagDecidesAndIsThenOne) {
    const Gate& g = GetParam();
    if (g.stored)
        PlayerPrefs::SetInt("Profile_", *g.stored);
    // The panel starts in the opposite state to the expected one, so a script that left it alone
    // would fail every row.
    Start(/*panelActive=*/!g.panel);
    StepSeconds(6);
    EXPECT_EQ(PanelShown(), g.panel);
    EXPECT_EQ(RunToMenu(20), g.toMenu ? std::optional<int>(10000) : std::nullopt);
    // Whatever was stored, even -1 or 7, the flag reads 1 once the animation has ended.
    EXPECT_EQ(PlayerPrefs::GetInt("Profile_"), 1);
}

INSTANTIATE_TEST_SUITE_P(Intro, ProfileGate,
                         ::testing::Values(Gate{"Absent", std::nullopt, true, false},
                                           Gate{"Zero", 0, true, false},
                                           Gate{"One", 1, false, true},
                                           Gate{"Seven", 7, false, true},
                                           Gate{"Negative", -1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Placement {
    const char* name;
    const char* switchName; // nullptr: all off
    std::vector<std::string> requests;
};
void PrintTo(const Placement& p, std::ostream* out) {
    *out << p.name;
}

class Placements : public IntroTest, public ::testing::WithParamInterface<Placement> {};

// A later run with one switch on; the three profile steps are pressed 1 s in. The switch
// changes only its own request, never a timing.
TEST_P(Placements, EachSwitchGatesItsOwnRequestOnly) {
    const Placement& p = GetParam();
    // FindField gives the pointer to the named member, which lets one test body set any switch.
    // The result is used unchecked, so a row's name must be an existing field.
    if (p.switchName)
        Switches().*GameConfigData::FindField(p.switchName)->member = true;
    PlayerPrefs::SetInt("Profile_", 1);
    Start();
    StepSeconds(1);
    // All three steps are called in every row, at 1 s. At most one of them may leave a request,
    // the one whose switch is on.
    Press([&] {
        Intro().interName();
        Intro().Interchr();
        Intro().interflag();
    });
    StepSeconds(3);
    EXPECT_FALSE(LogoAnimating());
    // The menu time is the same in every row, so a request that is switched off still keeps its
    // wait.
    EXPECT_EQ(RunToMenu(20), 10000);
    EXPECT_THAT(Relative(), ElementsAreArray(p.requests));
}

INSTANTIATE_TEST_SUITE_P(
    Intro, Placements,
    ::testing::Values(Placement{"AllOff", nullptr, {}},
                      Placement{"LeftBanner", "LeftBanner", {"top-left@3000"}},
                      Placement{"RightBanner", "RightBanner", {"top-right@3000"}},
                      Placement{"splashinter", "splashinter", {"interstitial@7000"}},
                      Placement{"MMreactbanner", "MMreactbanner", {"rectangle@6000"}},
                      Placement{"frameinter", "frameinter", {"interstitial@8000"}},
                      Placement{"NameINter", "NameINter", {"interstitial@1000"}},
                      Placement{"ChrINter", "ChrINter", {"interstitial@1000"}},
                      Placement{"flaginter", "flaginter", {"interstitial@1000"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IntroTest, ASwitchTurnedOnDuringTheIntroCountsAtItsPlacement) {
    PlayerPrefs::SetInt("Profile_", 1);
    Start();
    StepSeconds(2);
    // Set after the enable but before the 3 s placement. The request still comes, so the switch is
    // read at the placement and not when the delay starts.
    Switches().LeftBanner = true;
    EXPECT_EQ(RunToMenu(20), 10000);
    EXPECT_THAT(Relative(), ElementsAre(At("top-left", 3000)));
}

TEST_F(IntroAllOn, EachEnableBeginsAFreshDelay) {
    PlayerPrefs::SetInt("Profile_", 1);
    Start();
    StepSeconds(1.5);
    // Restarts at 1.5 s while the first delay is still waiting. The second run repeats the
    // placements 1500 ms later, 3000 becoming 4500 and 7000 becoming 8500. The animation event
    // still comes once, hence a single rectangle.
    Intro().SetEnabled(false);
    Intro().SetEnabled(true);
    // Disabling does not end the first run; the second comes 1.5 s behind it.
    EXPECT_EQ(RunToMenu(20), 10000);
    EXPECT_THAT(Relative(),
                ElementsAre(At("top-left", 3000), At("top-right", 3000), At("top-left", 4500),
                            At("top-right", 4500), At("rectangle", 6000), At("interstitial", 7000),
                            At("interstitial", 8000), At("interstitial", 8500)));
}

TEST_F(IntroAllOn, TwoPressesMakeTwoHandOversAndTheFirstLoadsTheMenu) {
    Start();
    StepSeconds(7);
    const int first = NowMs() - t0_;
    Press([&] { Intro().Nexxt(); });
    // 25 frames of 20 ms put the second press 500 ms after the first. Its interstitial at 2500
    // still falls before the first hand-over loads the menu at 4000.
    Step(25);
    Press([&] { Intro().Nexxt(); });
    EXPECT_EQ(RunToMenu(5), first + 4000);
    EXPECT_THAT(Relative(),
                ElementsAre(At("top-left", 3000), At("top-right", 3000), At("interstitial", 7000),
                            At("rectangle", first), At("rectangle", first + 500),
                            At("interstitial", first + 2000), At("interstitial", first + 2500)));
}

TEST_F(IntroTest, AnObjectWithoutAnAnimatorEndsTheDelayAtThatStep) {
    Json scene = Json::parse(IntroScene());
    // Takes the Animator off the logo but keeps the object, so "/Logo" still resolves at load and
    // the failure waits until the 4 s step.
    scene["objects"][0]["components"] = Json::array();
    // The only switch on is the one for the 7 s interstitial, so an empty request list means that
    // the routine stopped before it.
    Switches().splashinter = true;
    Load(scene.dump(), "Intro");
    t0_ = NowMs();
    StepSeconds(8);
    EXPECT_THAT(world.Messages(engine::LogLevel::Error),
                ElementsAre("/Intro (Animatorr) routine: object \"/Logo\" has no Animator"));
    EXPECT_THAT(Relative(), IsEmpty()) << "no interstitial after the failed step";
}

} // namespace
} // namespace frontend_test
