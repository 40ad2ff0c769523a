/*
 * Runs the MainMenu script inside a small JSON scene and checks what it leaves in the preferences,
 * audio, quality level, steering mode, panels and ad requests. MenuTest builds the scene; a test
 * seeds any stored values first, calls Open to load it and run one frame, then taps buttons, moves
 * sliders or calls the menu directly. Preferences and the audio, quality and steering settings are
 * reached through static calls, so a value set before Open is what start-up finds. The
 * rewarded-advert tests also have to wait for the ad network's thread before stepping a frame.
 */
#include "FrontendTestSupport.h"

#include "../core/CoreTestSupport.h"

#include "Script/MainMenu.h"
#include "platform/audio/AudioListener.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/testing/AdNetworkTesting.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/SteeringMode.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

namespace frontend_test {
namespace {

using engine::PlayerPrefs;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A menu with two panels and an empty entry in its list, two settings pages, three quality
// highlights and four steering highlights; its buttons go through the scene's bindings.
constexpr const char* kMenu = R"({
  "assets": [{"type": "AudioClip", "name": "Tune"}],
  "objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "Tune", "loop": true}]},
    {"name": "Menu", "components": [{"type": "MainMenu",
      "allPanels": ["/Main", null, "/Levels"],
      "menuPanel": "/Main", "loadingPanel": "/Loading", "coinsText": "/Main/Coins",
      "settingHeaderSelecctedImages": ["/Tabs/T0", "/Tabs/T1"],
      "settingPanel": ["/Pages/P0", "/Pages/P1"],
      "graphicsSelectedImages": ["/Quality/Q0", "/Quality/Q1", "/Quality/Q2"],
      "controlsSelectedImages": ["/Steer/S0", "/Steer/S1", "/Steer/S2", "/Steer/S3"],
      "musicSlider": "/Music/Slider", "soundSlider": "/Sound", "bgm": "/Music"}]},
    {"name": "Main", "active": false, "children": [
      {"name": "Coins", "components": [{"type": "Text"}]},
      {"name": "Free", "components": [{"type": "Button", "onClick": [
        {"target": "/Menu", "op": "GetFreeCoins"}]}]},
      {"name": "Jam", "components": [{"type": "Button", "onClick": [
        {"target": "/Menu", "op": "ParkingJamMode"}]}]},
      {"name": "Elsewhere", "components": [{"type": "Button", "onClick": [
        {"target": "/Menu", "op": "SwitchToPanel", "arg": "/Outside"}]}]}
    ]},
    {"name": "Levels"},
    {"name": "Outside", "active": false},
    {"name": "Loading", "active": false},
    {"name": "Tabs", "children": [{"name": "T0"}, {"name": "T1"}]},
    {"name": "Pages", "children": [{"name": "P0"}, {"name": "P1"}]},
    {"name": "Quality", "children": [{"name": "Q0"}, {"name": "Q1"}, {"name": "Q2"}]},
    {"name": "Steer", "children": [{"name": "S0"}, {"name": "S1"}, {"name": "S2"}, {"name": "S3"}]},
    {"name": "Sound", "components": [{"type": "Slider", "value": 0.5, "onValueChanged": [
      {"target": "/Menu", "op": "ChangeSound"}]}]}
  ]
})";

// The music slider sits under the music source so that both are found by one path each.
std::string MenuScene() {
    // Index 0 is the "Music" entry of kMenu. If another object were put ahead of it, the slider
    // would hang there and the menu's "/Music/Slider" reference would have no target.
    Json scene = Json::parse(kMenu);
    scene["objects"][0]["children"] = {
        {{"name", "Slider"},
         {"components",
          {{{"type", "Slider"},
            {"value", 0.5},
            {"onValueChanged", {{{"target", "/Menu"}, {"op", "ChangeMusic"}}}}}}}}};
    return scene.dump();
}

class MenuTest : public FrontendTest {
public:
    // Both banner switches are on by default, and the first-start test counts on that when it
    // expects two requests.
    explicit MenuTest(Json switches = {{"LeftBanner", true}, {"RightBanner", true}})
        : FrontendTest(std::move(switches)) {
        // The jam button needs a real scene to load, so a stub with a single object stands in the
        // build list. The menu scene is passed to Load as text instead.
        content_.Scene("Mode2TrafficJam", R"({"objects": [{"name": "Lot"}]})");
        content_.Build({"Boot", "Mode2TrafficJam"});
    }
    // The step runs the menu's Start, so preferences or engine settings that start-up should see
    // must be set before this call.
    void Open() {
        Load(MenuScene(), "Menu");
        Step();
    }
    MainMenu& Menu() { return world.Get<MainMenu>("/Menu"); }
    // Reads the object's own flag, whatever the state of its parents.
    [[nodiscard]] bool Active(const std::string& path) const {
        return world.Get(path).activeSelf();
    }
    // Which children of `parent` are active, as "0101".
    [[nodiscard]] std::string Shown(const std::string& parent) const {
        // One character per child in child order, so "001" under "/Quality" means that Q2 alone is
        // active.
        std::string out;
        for (auto* child : world.Get(parent).transform().children())
            out += child->gameObject().activeSelf() ? '1' : '0';
        return out;
    }
    // The click goes through the onClick bindings in kMenu, so the op names and arguments written
    // there are tested along with the menu's methods.
    void Tap(const std::string& path) {
        Press([&] { world.Get<engine::Button>(path).Click(); });
    }

    engine::core_test::TempContent content_;
};

TEST_F(MenuTest, FirstStartCreatesTheSettingsAndAppliesThem) {
    // A volume other than 1 beforehand, so that reading 1 later proves start-up applied the new
    // setting.
    engine::AudioListener::SetVolume(0.3f);
    Open();
    EXPECT_TRUE(world.Logged("Analytics event: MainMenu_Enter"));
    EXPECT_TRUE(Active("/Main"));
    EXPECT_FALSE(Active("/Levels"));
    // The fallback of -1 tells a missing key apart from a stored value.
    EXPECT_EQ(PlayerPrefs::GetFloat("Sound_", -1), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Music_", -1), 1.0f);
    // Both sliders are authored at 0.5, so a value of 1 shows that start-up moved them to the
    // created settings.
    EXPECT_EQ(Menu().soundSlider->value(), 1.0f);
    EXPECT_EQ(Menu().musicSlider->value(), 1.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(Menu().bgm->volume(), 1.0f);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Graphics_", -1), 0);
    EXPECT_EQ(Shown("/Quality"), "100");
    // Unlike sound, music and graphics, the steering choice gets no key until the player makes
    // one.
    EXPECT_FALSE(PlayerPrefs::HasKey("Control_"));
    EXPECT_EQ(world.Get<engine::Text>("/Main/Coins").text, "0");
    // ElementsAre also fixes the order, left before right, and rules out further requests. The
    // text after "@" is left open.
    EXPECT_THAT(Requests(), ElementsAre(::testing::StartsWith("top-left@"),
                                        ::testing::StartsWith("top-right@")));
    EXPECT_THAT(world.Messages(engine::LogLevel::Error), IsEmpty());
}

// One row of the table: `store` seeds the state before the menu opens and `check` inspects it
// afterwards. `name` becomes the test's suffix, so it must be unique and made of letters, digits
// or underscores.
struct Stored {
    const char* name;
    std::function<void()> store;
    std::function<void(MenuTest&)> check;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Stored. Without it a failing row would be printed as raw bytes.
void PrintTo(const Stored& s, std::ostream* out) {
    *out << s.name;
}

// MenuTest already brings in the test base class, so just the parameter interface is added;
// TestWithParam would bring in a second one.
class StoredSettings : public MenuTest, public ::testing::WithParamInterface<Stored> {};

TEST_P(StoredSettings, AreAppliedAsTheyRead) {
    GetParam().store();
    Open();
    GetParam().check(*this);
}

// `slider` is compared with the listener's volume, `stored` with the preference after start-up.
// They are separate because an out-of-range value has to be corrected in both places.
void ExpectSound(float slider, float stored) {
    EXPECT_EQ(engine::AudioListener::volume(), slider);
    EXPECT_EQ(PlayerPrefs::GetFloat("Sound_", -1), stored);
}

// A start-up that failed at the graphics step: no banner, the stored value kept.
void ExpectAbortedAtGraphics(MenuTest& t, int stored) {
    // Exactly one error is allowed. The prefix ends before the index, so the same check serves 3
    // and -1.
    EXPECT_THAT(t.world.Messages(engine::LogLevel::Error),
                ElementsAre(::testing::StartsWith("/Menu (MainMenu) Start: index ")));
    EXPECT_EQ(PlayerPrefs::GetInt("Graphics_"), stored);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 5) << "the platform's level stays";
    EXPECT_THAT(t.Requests(), IsEmpty());
}

// Sound values are held to 0..1 and the corrected number is written back: 5 becomes 1, while -2
// and NaN become 0. Graphics has no such correction: with three highlights the valid indices are 0
// to 2, so 3 and -1 both end start-up with an index error.
INSTANTIATE_TEST_SUITE_P(
    Menu, StoredSettings,
    ::testing::Values(Stored{"SoundQuarter", [] { PlayerPrefs::SetFloat("Sound_", 0.25f); },
                             [](MenuTest& t) {
                                 EXPECT_EQ(t.Menu().soundSlider->value(), 0.25f);
                                 ExpectSound(0.25f, 0.25f);
                                 EXPECT_EQ(PlayerPrefs::GetFloat("Music_"), 1.0f) << "created";
                             }},
                      Stored{"SoundAboveRange", [] { PlayerPrefs::SetFloat("Sound_", 5.0f); },
                             [](MenuTest&) { ExpectSound(1.0f, 1.0f); }},
                      Stored{"SoundBelowRange", [] { PlayerPrefs::SetFloat("Sound_", -2.0f); },
                             [](MenuTest&) { ExpectSound(0.0f, 0.0f); }},
                      Stored{"SoundNaN", [] { PlayerPrefs::SetFloat("Sound_", std::nanf("")); },
                             [](MenuTest&) { ExpectSound(0.0f, 0.0f); }},
                      // Present, so not created; read as a float it is 0.
                      Stored{"SoundStoredAsInt", [] { PlayerPrefs::SetInt("Sound_", 1); },
                             [](MenuTest&) { ExpectSound(0.0f, 0.0f); }},
                      Stored{"MusicHalf", [] { PlayerPrefs::SetFloat("Music_", 0.5f); },
                             [](MenuTest& t) {
                                 EXPECT_EQ(t.Menu().bgm->volume(), 0.5f);
                                 EXPECT_EQ(PlayerPrefs::GetFloat("Music_"), 0.5f);
                             }},
                      Stored{"GraphicsTwo", [] { PlayerPrefs::SetInt("Graphics_", 2); },
                             [](MenuTest& t) {
                                 EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
                                 EXPECT_EQ(t.Shown("/Quality"), "001");
                             }},
                      Stored{"GraphicsBeyondTheList", [] { PlayerPrefs::SetInt("Graphics_", 3); },
                             [](MenuTest& t) { ExpectAbortedAtGraphics(t, 3); }},
                      Stored{"GraphicsNegative", [] { PlayerPrefs::SetInt("Graphics_", -1); },
                             [](MenuTest& t) { ExpectAbortedAtGraphics(t, -1); }},
                      Stored{"ControlNotReapplied",
                             [] {
                                 // A stored 2 stands for Tilt when chosen through ChangeControl,
                                 // so the mode is set to SteeringWheel to differ from it. If
                                 // start-up reapplied the choice, the mode would turn to Tilt and
                                 // the highlights to "0010".
                                 PlayerPrefs::SetInt("Control_", 2);
                                 engine::MobileSteering::SetMode(
                                     engine::SteeringMode::SteeringWheel);
                             },
                             [](MenuTest& t) {
                                 EXPECT_EQ(engine::MobileSteering::mode(),
                                           engine::SteeringMode::SteeringWheel);
                                 EXPECT_EQ(t.Shown("/Steer"), "1111") << "as authored";
                                 EXPECT_EQ(PlayerPrefs::GetInt("Control_"), 2);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, SlidersStoreWhatTheyShow) {
    Open();
    // SetValue fires the slider's onValueChanged binding, which leads to ChangeSound or
    // ChangeMusic. Sound sets the listener's volume, music just that of the bgm source.
    Menu().soundSlider->SetValue(0.4f);
    Menu().musicSlider->SetValue(0.7f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.4f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Sound_"), 0.4f);
    EXPECT_EQ(Menu().bgm->volume(), 0.7f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Music_"), 0.7f);
}

TEST_F(MenuTest, SteeringChoicesFollowTheTableAndAnyIndexIsStored) {
    Open();
    struct Case {
        int index;
        engine::SteeringMode mode;
        const char* shown;
    };
    // Starts from a mode other than the first row's, so that index 0 has to change something to
    // pass.
    engine::MobileSteering::SetMode(engine::SteeringMode::TouchScreen);
    // Indices 2 and 3 both give Tilt; they differ in the highlight and in the stored number, which
    // is why all three are checked.
    for (Case c : {Case{0, engine::SteeringMode::SteeringWheel, "1000"},
                   Case{1, engine::SteeringMode::TouchScreen, "0100"},
                   Case{2, engine::SteeringMode::Tilt, "0010"},
                   Case{3, engine::SteeringMode::Tilt, "0001"}}) {
        Menu().ChangeControl(c.index);
        EXPECT_EQ(engine::MobileSteering::mode(), c.mode) << c.index;
        EXPECT_EQ(Shown("/Steer"), c.shown) << c.index;
        EXPECT_EQ(PlayerPrefs::GetInt("Control_"), c.index);
    }
}

TEST_F(MenuTest, GraphicsAndSettingsPagesShowOneEntry) {
    Open();
    Menu().ChangeGraphics(1);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Graphics_"), 1);
    EXPECT_EQ(Shown("/Quality"), "010");

    // Page and tab share the index, so both rows must show the same pattern.
    Menu().ChangeSettingPanel(1);
    EXPECT_EQ(Shown("/Pages"), "01");
    EXPECT_EQ(Shown("/Tabs"), "01");
    // An index without a page: what came before the fault stays done.
    EXPECT_THROW(Menu().ChangeSettingPanel(2), engine::IndexOutOfRangeError);
    // The call with 1 left "01" in both rows. The failing call hides all entries before it reaches
    // the bad index, so none is left active.
    EXPECT_EQ(Shown("/Pages"), "00");
    EXPECT_EQ(Shown("/Tabs"), "00");
}

TEST_F(MenuTest, APanelOutsideTheListIsShownAfterEveryListedOneIsHidden) {
    Open();
    // Start-up leaves "/Main" as the active listed panel. Turning on "/Levels" puts an active
    // panel on each side of the null entry, so the hiding loop has to get past the gap to pass.
    world.Get("/Levels").SetActive(true);
    Tap("/Main/Elsewhere");
    EXPECT_TRUE(Active("/Outside"));
    EXPECT_FALSE(Active("/Main"));
    EXPECT_FALSE(Active("/Levels"));
    EXPECT_THAT(world.Messages(engine::LogLevel::Error), IsEmpty()) << "the empty entry skipped";
}

TEST_F(MenuTest, CoinLabelShowsTheBalanceOnTheNextFrame) {
    Open();
    PlayerPrefs::SetInt("TotalCash", 2500);
    // The label is refreshed by the menu's frame update, not by the write, so the old text stands
    // until the step.
    EXPECT_EQ(world.Get<engine::Text>("/Main/Coins").text, "0");
    Step();
    EXPECT_EQ(world.Get<engine::Text>("/Main/Coins").text, "2500");
}

// AssignCoins is static and works on the preference alone, so this test needs a world but no menu
// scene.
TEST(MenuCoins, ARewardAddsAThousandAndAFullPurseStaysFull) {
    engine::testing::World world;
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        // An empty value means that the key is absent, a different case from a stored 0.
        std::optional<int> before;
        int after;
    };
    // The sum stops at the largest int: kMax - 1000 just reaches it, and kMax - 999 would pass it
    // by one and is held there. Negative balances are not lifted to zero first, so -5000 becomes
    // -4000.
    for (Case c :
         {Case{std::nullopt, 1000}, Case{0, 1000}, Case{250, 1250}, Case{kMax - 1000, kMax},
          Case{kMax - 999, kMax}, Case{kMax, kMax}, Case{-5000, -4000}, Case{kMin, kMin + 1000}}) {
        // Clears the result of the previous row, which the absent-key case would otherwise read.
        PlayerPrefs::DeleteKey("TotalCash");
        if (c.before)
            PlayerPrefs::SetInt("TotalCash", *c.before);
        MainMenu::AssignCoins();
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), c.after) << c.before.value_or(0);
    }
}

TEST_F(MenuTest, TheParkingJamButtonShowsTheLoadingPanelAndLoadsThreeSecondsLater) {
    Open();
    const int t = NowMs();
    Tap("/Main/Jam");
    EXPECT_TRUE(Active("/Loading"));
    EXPECT_FALSE(Active("/Main"));
    // Frames last 20 ms, so this stops one frame short of three seconds: 149 frames here and the
    // 150th in the step below, where the scene must change.
    StepSeconds(3 - 0.02);
    EXPECT_EQ(Scene(), "Menu");
    Step();
    EXPECT_EQ(Scene(), "Mode2TrafficJam");
    EXPECT_EQ(NowMs(), t + 3000);
}

TEST_F(MenuTest, QuitAndLinksAreHandedToThePlatformAsGiven) {
    Open();
    Menu().GameQuit();
    EXPECT_TRUE(engine::Application::quitRequested());
    // Spaces, quotes and shell characters would show any escaping or trimming, since the opened
    // address is compared with the whole string.
    const std::string odd = "https://games.example.com/a b;$(reboot)&x='1'";
    Menu().OpenLink(odd);
    EXPECT_THAT(engine::Application::openedURLs(), ElementsAre(odd));
}

// The ad network answers on its own thread.
class FreeCoinsThreaded : public MenuTest {
protected:
    // Passes an empty set of switches in place of the two banner switches, as these tests concern
    // the rewarded advert.
    FreeCoinsThreaded() : MenuTest(Json::object()) {}
    // The wait lets the network's thread finish its answer, and the step gives the main thread a
    // frame to act on it. Stepping without waiting could run the frame before the answer is there.
    void Deliver() {
        ASSERT_TRUE(engine::AdNetwork::WaitIdle());
        Step();
    }
    // The rewarded advert loaded; its id.
    int Ready() {
        // Initialization has to be delivered before the manager's rewarded load can be found
        // pending. EXPECT is used because GoogleTest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(engine::AdNetworkTesting::CompleteInitialization());
        Deliver();
        int id = engine::AdNetworkTesting::CompleteLoad(
            engine::AdNetworkTesting::FindPendingLoad(engine::AdFormat::Rewarded));
        Deliver();
        return id;
    }
    [[nodiscard]] bool NoNetShown() const {
        return world.Get("/AdmobAdManager/NoNetPanel").activeSelf();
    }
};

TEST_F(FreeCoinsThreaded, EachReportedRewardAddsAThousand) {
    Open();
    int advert = Ready();
    PlayerPrefs::SetInt("TotalCash", 40);
    Tap("/Main/Free");
    // The reward's own amount of 1 plays no part: two grants add 1000 each, so 40 becomes 2040.
    ASSERT_TRUE(engine::AdNetworkTesting::GrantReward(advert, {"coins", 1}));
    ASSERT_TRUE(engine::AdNetworkTesting::GrantReward(advert, {"coins", 1}));
    Deliver();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 2040);
    // Deliver's frame credits the coins; one more is stepped so that the label is sure to have
    // caught up.
    Step();
    EXPECT_EQ(world.Get<engine::Text>("/Main/Coins").text, "2040");
    EXPECT_FALSE(NoNetShown());
}

TEST_F(FreeCoinsThreaded, WithoutAnAdvertTheNoNetworkPanelShowsAndNothingIsAdded) {
    Open();
    PlayerPrefs::SetInt("TotalCash", 40);
    // Ready() was not called, so no rewarded advert is loaded and the tap falls back to the panel,
    // which stays up for 1.5 seconds.
    Tap("/Main/Free");
    EXPECT_TRUE(NoNetShown());
    StepSeconds(1.5 - 0.02);
    EXPECT_TRUE(NoNetShown());
    Step();
    EXPECT_FALSE(NoNetShown());
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 40);
}

TEST_F(FreeCoinsThreaded, ARewardAfterTheMenuHasGoneStillCredits) {
    Open();
    int advert = Ready();
    Tap("/Main/Free");
    // Replacing the scene destroys the menu between the tap and the reward, so the credit must not
    // depend on the menu object. No balance was stored, hence exactly 1000 below.
    Load(R"({"objects": [{"name": "Elsewhere"}]})", "Elsewhere");
    ASSERT_TRUE(engine::AdNetworkTesting::GrantReward(advert, {"coins", 1}));
    Deliver();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 1000);
    EXPECT_THAT(world.Messages(engine::LogLevel::Error), IsEmpty());
}

} // namespace
} // namespace frontend_test
