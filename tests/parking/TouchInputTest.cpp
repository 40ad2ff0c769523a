/*
 * Follows touches from the raw finger queue upward: to swipe events, to the logger that classifies
 * ended touches, and on to the menu and screen transitions. Fingers are queued first, and nothing
 * is seen until the world steps frames, each of which takes at most one change per finger. Probes
 * subscribed to the gesture events append a line for each one to a shared list, so a single
 * comparison covers order, receiver and direction. The logger reads touches by itself and is
 * checked through the messages it writes. The transition test at the end makes its own world.
 */
#include "Scripts/MenuManager.h"
#include "Scripts/SwipeControl.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/SwipeGestures.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/testing/World.h"
#include "platform/transition/ScreenTransition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GestureEvent;
using engine::Input;
using engine::SwipeDirection;
using engine::SwipeGestures;
using engine::TouchPhase;
using engine::Vector3;

// Writes every gesture it is sent as "<name>:<event>:<direction>".
class GestureProbe : public engine::Component {
public:
    // Borrowed, not owned; it must be set before the first gesture arrives, because the handlers
    // write through it unchecked.
    std::vector<std::string>* out = nullptr;
    // Uses the same key for all three events, so a second call on the same probe repeats existing
    // subscriptions instead of adding new ones. The name is copied into each handler and may go
    // out of scope.
    void Listen(const std::string& name) {
        for (auto e : {GestureEvent::SwipeStart, GestureEvent::Swipe, GestureEvent::SwipeEnd})
            SwipeGestures::Subscribe(e, *this, "Seen", [this, name, e](const engine::Gesture& g) {
                out->push_back(name + ":" + EventName(e) + ":" + DirName(g.swipe));
            });
    }
    static std::string EventName(GestureEvent e) {
        return e == GestureEvent::SwipeStart ? "start" : e == GestureEvent::Swipe ? "swipe" : "end";
    }
    static std::string DirName(SwipeDirection d) {
        // Indexed by the enumerator's value, so the order here must match that of SwipeDirection.
        static const char* names[] = {"none", "left", "right", "up", "down", "other"};
        return names[static_cast<int>(d)];
    }
};

class TouchInputTest : public ::testing::Test {
protected:
    GestureProbe& Probe(const std::string& name) {
        auto& probe = engine::CreateGameObject(name).AddComponent<GestureProbe>();
        probe.out = &seen_;
        probe.Listen(name);
        return probe;
    }
    // Steps until the queue is empty. A drag in one step needs three frames: press, move and
    // release.
    void Play() {
        while (Input::HasQueuedChanges())
            world_.StepFrames(1);
    }

    engine::testing::World world_;
    std::vector<std::string> seen_;
};

struct DragCase {
    const char* name;
    float dx, dy;
    SwipeDirection direction; // None: no swipe at all
};

class SwipeFromTouches : public TouchInputTest, public ::testing::WithParamInterface<DragCase> {};

// The drag is cut into four equal steps, so 200 pixels arrive as 50 a frame. The start event
// carries the direction of the first step, here a quarter of the whole vector; the last swipe and
// the end carry that of the full drag.
TEST_P(SwipeFromTouches, DragPastTheThresholdIsASwipeInItsDirection) {
    const DragCase& c = GetParam();
    Probe("P");
    Input::QueueDrag(0, {500, 500, 0}, {500 + c.dx, 500 + c.dy, 0}, 4);
    Play();
    if (c.direction == SwipeDirection::None) {
        EXPECT_TRUE(seen_.empty());
        return;
    }
    const std::string d = GestureProbe::DirName(c.direction);
    // At least a start, a swipe and an end. Further moves may add swipe events, so only the first
    // and the last two entries are compared.
    ASSERT_GE(seen_.size(), 3u);
    EXPECT_EQ(seen_.front(),
              "P:start:" + GestureProbe::DirName(SwipeGestures::Classify({c.dx / 4, c.dy / 4, 0})));
    EXPECT_EQ(seen_[seen_.size() - 2], "P:swipe:" + d);
    EXPECT_EQ(seen_.back(), "P:end:" + d);
}

// The two slanted pairs close in on the limit of a direction from both sides: 110.9 over 200 is
// about 29 degrees off the axis and still counts, while 120.2 over 200 is about 31 and becomes
// Other. The 19-pixel drag stays under the threshold and raises no event, not even an end.
INSTANTIATE_TEST_SUITE_P(
    Table, SwipeFromTouches,
    ::testing::Values(DragCase{"Right", 200, 0, SwipeDirection::Right},
                      DragCase{"Left", -200, 0, SwipeDirection::Left},
                      DragCase{"Up", 0, 200, SwipeDirection::Up},
                      DragCase{"Down", 0, -200, SwipeDirection::Down},
                      DragCase{"RightWithin29Degrees", 200, 110.9f, SwipeDirection::Right},
                      DragCase{"DownLeftWithin29Degrees", -110.9f, -200, SwipeDirection::Down},
                      DragCase{"Diagonal", 150, 150, SwipeDirection::Other},
                      DragCase{"Beyond31Degrees", -200, 120.2f, SwipeDirection::Other},
                      DragCase{"ShortDragIsNoSwipe", 19, 0, SwipeDirection::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchInputTest, SwipeStartsTheFrameTheFingerPassesTheThreshold) {
    Probe("P");
    Input::PressFinger(0, {100, 100, 0});
    Input::MoveFinger(0, {110, 100, 0});
    Input::MoveFinger(0, {125, 100, 0});
    // The press and the move to 10 pixels take a frame each. The third frame brings the finger to
    // 25 pixels from where it went down, and start and swipe come together in it.
    world_.StepFrames(2);
    EXPECT_TRUE(seen_.empty());
    world_.StepFrames(1);
    EXPECT_EQ(seen_, (std::vector<std::string>{"P:start:right", "P:swipe:right"}));
    // Holding still raises nothing; lifting ends the swipe.
    world_.StepFrames(3);
    Input::ReleaseFinger(0, {125, 100, 0});
    world_.StepFrames(1);
    EXPECT_EQ(seen_.back(), "P:end:right");
    EXPECT_EQ(seen_.size(), 3u);
}

TEST_F(TouchInputTest, HandlersRunInSubscriptionOrderOverASnapshot) {
    // A's start handler comes first; it throws and takes C out of the start event: B still
    // runs, C no longer does.
    auto& a = engine::CreateGameObject("A").AddComponent<GestureProbe>();
    // C is looked up when the handler runs, because it is created only further down. It loses the
    // start event alone and keeps its other two subscriptions.
    SwipeGestures::Subscribe(GestureEvent::SwipeStart, a, "Seen", [&](const engine::Gesture&) {
        seen_.push_back("A:start");
        SwipeGestures::Unsubscribe(GestureEvent::SwipeStart,
                                   *engine::GameObject::Find("C")->GetComponent<GestureProbe>(),
                                   "Seen");
        throw engine::RuntimeError("boom");
    });
    auto& b = Probe("B");
    Probe("C");
    b.Listen("B"); // the same keys again change nothing
    // A single step of 100 pixels gives each listener just one swipe event, which keeps the
    // expected list short.
    Input::QueueDrag(0, {0, 0, 0}, {100, 0, 0}, 1);
    Play();
    // A listens to the start event only, so it is missing from the later ones. Its exception ends
    // up in the log and stops neither B nor the rest of the swipe.
    EXPECT_EQ(seen_, (std::vector<std::string>{"A:start", "B:start:right", "B:swipe:right",
                                               "C:swipe:right", "B:end:right", "C:end:right"}));
    EXPECT_TRUE(world_.LoggedContaining("swipe start Seen: boom"));
}

TEST_F(TouchInputTest, DestroyedSubscriberIsSkipped) {
    auto& a = Probe("A");
    Probe("B");
    // No Unsubscribe is made for A: its destruction alone has to be enough to silence its three
    // handlers.
    engine::Destroy(a.gameObject());
    world_.StepFrames(1);
    Input::QueueDrag(0, {0, 0, 0}, {0, 100, 0}, 1);
    Play();
    EXPECT_EQ(seen_, (std::vector<std::string>{"B:start:up", "B:swipe:up", "B:end:up"}));
}

TEST_F(TouchInputTest, FingersChangeOncePerFrameAndRefuseImpossibleChanges) {
    EXPECT_THROW(Input::MoveFinger(0, {}), engine::RuntimeError);
    Input::PressFinger(0, {10, 20, 0});
    // Refused although no frame has run yet: the check takes queued changes into account, not just
    // the touches now visible.
    EXPECT_THROW(Input::PressFinger(0, {}), engine::RuntimeError);
    Input::MoveFinger(0, {30, 20, 0});
    Input::PressFinger(1, {50, 50, 0});
    // Takes the press of both fingers. Finger 1 was queued last, but it does not wait for finger
    // 0's move, which is left for the next frame because a finger changes once per frame.
    world_.StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), (Vector3{10, 20, 0}));
    world_.StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector3{20, 0, 0}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Input::ReleaseFinger(0, {30, 20, 0});
    Input::CancelFinger(1);
    world_.StepFrames(1);
    // An ended or cancelled touch can still be read for this one frame and is gone in the next,
    // while the mouse position stays where finger 0 was lifted.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    world_.StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), (Vector3{30, 20, 0}));
    EXPECT_THROW((void)Input::GetTouch(0), engine::IndexOutOfRangeError);
}

// The diagnostic classifier, 1920 pixels high: 288 pixels make a swipe.
class SwipeLoggerTest : public TouchInputTest {
protected:
    void SetUp() override {
        auto& go = engine::CreateGameObject("Logger");
        logger_ = &go.AddComponent<SwipeControl>();
        // The component sets its threshold when it starts, so it needs a frame before a test can
        // rely on it.
        world_.StepFrames(1);
    }
    SwipeControl* logger_ = nullptr;
};

TEST_F(SwipeLoggerTest, ThresholdIsFifteenPercentOfTheHeightInWholePixels) {
    engine::Screen::SetResolution(1080, 2399);
    auto& other = engine::CreateGameObject("Other").AddComponent<SwipeControl>();
    world_.StepFrames(1);
    // 15 percent of 2399 is 359.85; the fraction is cut off, not rounded up to 360.
    EXPECT_EQ(other.dragDistance, 359.0f);
    EXPECT_EQ(logger_->dragDistance, 162.0f); // started while the screen was 1080 high
}

struct LogCase {
    float dx, dy;
    const char* line;
};

class SwipeLogger : public SwipeLoggerTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(SwipeLogger, EndedTouchIsClassifiedAndLogged) {
    engine::Screen::SetResolution(1080, 1920);
    // Set by hand because the logger started on a screen 1080 high and still holds 162; 288 is 15
    // percent of 1920.
    logger_->dragDistance = 288;
    Input::QueueDrag(0, {400, 400, 0}, {400 + GetParam().dx, 400 + GetParam().dy, 0}, 2);
    Play();
    EXPECT_EQ(world_.Messages(engine::LogLevel::Info), (std::vector<std::string>{GetParam().line}));
}

// The threshold must be exceeded, not just met: 289 is a swipe, while 288 on both axes is a tap.
// Past it the longer axis decides, so (-300, 100) is left, and a tie goes to the vertical one, so
// (300, 300) is up.
INSTANTIATE_TEST_SUITE_P(Table, SwipeLogger,
                         ::testing::Values(LogCase{289, 0, "Right Swipe"},
                                           LogCase{-300, 100, "Left Swipe"},
                                           LogCase{0, 289, "Up Swipe"},
                                           LogCase{10, -400, "Down Swipe"},
                                           LogCase{288, -288, "Tap"}, LogCase{300, 300, "Up Swipe"},
                                           LogCase{-300, -300, "Down Swipe"}));

TEST_F(SwipeLoggerTest, NothingIsFollowedWhileTwoFingersAreDown) {
    Input::PressFinger(0, {0, 0, 0});
    Input::PressFinger(1, {900, 900, 0});
    world_.StepFrames(1);
    // Finger 0 travels 600 pixels, far past the threshold of 162, but finger 1 is still down when
    // it ends, so nothing may be logged.
    Input::ReleaseFinger(0, {0, 600, 0});
    world_.StepFrames(1);
    EXPECT_TRUE(world_.Messages(engine::LogLevel::Info).empty());
    // Finger 1 ends alone: it is measured from the last touch that began alone (none: zero).
    Input::ReleaseFinger(1, {900, 900, 0});
    // Finger 1 did not move, yet measured from zero it has gone (900, 900). Both axes pass the
    // threshold and the tie goes to the vertical one, hence an up swipe.
    world_.StepFrames(2);
    EXPECT_EQ(world_.Messages(engine::LogLevel::Info), (std::vector<std::string>{"Up Swipe"}));
}

TEST_F(TouchInputTest, MenuShowsTheSavedLevelAndOpensItsLinks) {
    // The saved number is one less than the one shown: 41 appears as 42 in the caption.
    engine::PlayerPrefs::SetInt("Level", 41);
    auto diagnostics = world_.LoadSceneText(R"({"objects": [
        {"name": "Caption", "components": [{"type": "Text"}]},
        {"name": "Menu", "components": [{"type": "MenuManager", "LevelText": "/Caption",
          "MoreGamesURL": "https://example.com/more", "RateUsURL": "https://example.com/rate"}]}
    ]})");
    ASSERT_TRUE(diagnostics.empty()) << diagnostics.front();
    world_.StepFrames(1);
    EXPECT_EQ(world_.Get<engine::Text>("/Caption").text, "Current Level : 42");
    auto& menu = world_.Get<MenuManager>("/Menu");
    menu.MoreGames();
    menu.RateUs();
    EXPECT_EQ(engine::Application::openedURLs(),
              (std::vector<std::string>{"https://example.com/more", "https://example.com/rate"}));
    // "Game" is not a scene of this build: the load is refused and the menu stays.
    menu.LoadGame();
    // Gives a load that was wrongly accepted a frame to take effect before the scene's name is
    // compared.
    world_.StepFrames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Test");
    EXPECT_FALSE(world_.Messages(engine::LogLevel::Error).empty());
}

} // namespace

namespace {

// The call returns how many transitions it started, two here. After 0.2 s the 0.1 s one is idle,
// but the 0.3 s one holds back the completion; by 0.4 s it has run, and a further second must not
// run it again.
TEST(ScreenTransitionTest, CompletionRunsOnceWhenTheLastTransitionEnds) {
    engine::testing::World world;
    auto& go = engine::CreateGameObject("Fade");
    auto& fast = go.AddComponent<engine::ScreenTransition>();
    auto& slow = go.AddComponent<engine::ScreenTransition>();
    fast.duration = 0.1f;
    slow.duration = 0.3f;
    int done = 0;
    EXPECT_EQ(engine::TransitionManager::TransitionIn(go, [&] { ++done; }), 2);
    world.Advance(0.2);
    EXPECT_EQ(fast.phase(), engine::ScreenTransition::Phase::Idle);
    EXPECT_EQ(done, 0);
    world.Advance(0.2);
    EXPECT_EQ(done, 1);
    world.Advance(1);
    EXPECT_EQ(done, 1);
    // Nothing to run: the completion comes at once.
    auto& bare = engine::CreateGameObject("Bare");
    // No frame is stepped after this call, so the count of 2 shows that the completion ran inside
    // it.
    EXPECT_EQ(engine::TransitionManager::TransitionIn(bare, [&] { ++done; }), 0);
    EXPECT_EQ(done, 2);
}

} // namespace
