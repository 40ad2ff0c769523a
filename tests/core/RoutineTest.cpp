/*
 * Starts coroutines on a Runner component, steps the world by whole frames and compares the notes
 * they leave with an exact list in exact order. Note leaves a bare label, while NoteFrame adds the
 * frame, which At spells out in the expectations. Take hands over the notes so far and empties
 * them for the next check. A frame is 20 ms here, so 0.1 s at scale 1 is five frames.
 */
#include "CoreTestSupport.h"

#include <limits>

namespace engine::core_test {
namespace {

// Routines for the tests to start; each notes what it did and in which frame.
class Runner : public Component {
public:
    bool flag = false;
    int polls = 0;

    // The label is taken by value so that the coroutine frame keeps its own copy; a reference
    // would dangle when the routine resumes after the caller's temporary is gone.
    Routine Steps(std::string label) {
        Note(label + ".1");
        co_await NextFrame{};
        Note(label + ".2");
    }
    Routine Scaled(double seconds, std::string label) {
        co_await WaitForSeconds(seconds);
        NoteFrame(label);
    }
    Routine Real(double seconds, std::string label) {
        co_await WaitForRealSeconds(seconds);
        NoteFrame(label);
    }
    Routine Next(std::string label) {
        co_await NextFrame{};
        NoteFrame(label);
    }
    Routine Until(std::string label) {
        // Counts its own calls, so that a test can tell how often the wait asks.
        auto raised = [this] {
            ++polls;
            return flag;
        };
        co_await WaitUntil(raised);
        NoteFrame(label);
    }
    Routine Repeat(double seconds, int times) {
        for (int i = 0; i < times; ++i) {
            // Each wait begins in the frame that ended the one before, so a frame lost in one of
            // them would push back all that follow.
            co_await WaitForSeconds(seconds);
            NoteFrame("tick");
        }
    }
    Routine EveryFrame(std::string label) {
        while (true) {
            co_await NextFrame{};
            Note(label);
        }
    }
    Routine Outer() {
        // Started from within a running routine, so the outer one is the older of the two.
        Coroutine inner = StartCoroutine(Scaled(0.1, "inner"));
        co_await inner;
        NoteFrame("outer");
    }
    Routine Await(Coroutine awaited) {
        co_await awaited;
        NoteFrame("outer");
    }
    // Its condition switches its own object off before it answers.
    Routine UntilSwitchedOff() {
        auto switchOff = [this] {
            gameObject().SetActive(false);
            return flag;
        };
        co_await WaitUntil(switchOff);
        Note("never");
    }
    // Deactivates its own object in the middle of a step.
    Routine SwitchOffSelf() {
        // This wait moves the switch-off out of StartCoroutine and into a later frame's resume.
        co_await NextFrame{};
        Note("before");
        gameObject().SetActive(false);
        Note("after");
        co_await NextFrame{};
        Note("never");
    }
};

class Routines : public CoreTest {
protected:
    // Made after the CoreTest base and anew for each test, so flag and polls begin at false and 0.
    Runner& runner = CreateGameObject("Runner").AddComponent<Runner>();
};

TEST_F(Routines, StartRunsUpToTheFirstWaitInsideTheCaller) {
    runner.StartCoroutine(runner.Steps("r"));
    Note("caller");
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("r.1", "caller", "r.2"));
    EXPECT_EQ(Scheduler::RoutineCount(), 0);
}

struct ScaledWait {
    float scale;
    double seconds;
    int frames; // frames of 20 ms until it resumes
};
void PrintTo(const ScaledWait& w, std::ostream* out) {
    *out << w.seconds << " s at scale " << w.scale;
}

class ScaledWaits : public Routines, public ::testing::WithParamInterface<ScaledWait> {};

TEST_P(ScaledWaits, LandOnTheFirstFrameWhoseClockReachesTheDeadline) {
    const auto& [scale, seconds, frames] = GetParam();
    // Three frames first, so that the wait is measured from its own start and not from a clock at
    // zero.
    world.StepFrames(3);
    Time::timeScale = scale;
    const int start = Time::frameCount;
    runner.StartCoroutine(runner.Scaled(seconds, "done"));
    // One frame short of the deadline nothing may have resumed. With frames at 1 this steps no
    // frame at all and shows that even a wait of 0 or -1 s does not finish inside StartCoroutine.
    world.StepFrames(frames - 1);
    EXPECT_THAT(Take(), IsEmpty());
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre(At("done", start + frames)));
}

// At scale 2 a frame adds 40 ms, so 1 s takes 25 frames and 0.03 s just one. The last two cases
// lie on either side of half a microsecond: 20000.4 us is met by the first 20 ms frame, 20000.6 us
// needs the second.
INSTANTIATE_TEST_SUITE_P(Routines, ScaledWaits,
                         ::testing::Values(ScaledWait{1.0f, 1.0, 50}, ScaledWait{0.5f, 1.0, 100},
                                           ScaledWait{2.0f, 1.0, 25}, ScaledWait{2.0f, 0.03, 1},
                                           ScaledWait{1.0f, 0.0, 1}, ScaledWait{1.0f, -1.0, 1},
                                           ScaledWait{1.0f, 0.0200004, 1},
                                           ScaledWait{1.0f, 0.0200006, 2}));

// Due in the same frame, they resume in the order they were started, whatever their deadlines.
TEST_F(Routines, WaitsDueInOneFrameResumeInCreationOrder) {
    // At 20 ms a frame, 0.1, 0.09 and 0.085 s are 5, 4.5 and 4.25 frames, so a, b and c all come
    // due in the fifth; by deadline the order would be c, b, a. The flag goes up after the fourth
    // frame, which brings e into the fifth as well.
    const int start = Time::frameCount;
    runner.StartCoroutine(runner.Scaled(0.1, "a"));
    runner.StartCoroutine(runner.Real(0.09, "b"));
    runner.StartCoroutine(runner.Scaled(0.085, "c"));
    runner.StartCoroutine(runner.Scaled(0.06, "d"));
    runner.StartCoroutine(runner.Until("e"));
    world.StepFrames(4);
    runner.flag = true;
    world.StepFrames(2);
    EXPECT_THAT(Take(), ElementsAre(At("d", start + 3), At("a", start + 5), At("b", start + 5),
                                    At("c", start + 5), At("e", start + 5)));
}

// Most of the waits end early; each of the rest resumes in exactly its own frame.
TEST_F(Routines, StoppedWaitsNeverResumeAndTheOthersKeepTheirFrames) {
    const int start = Time::frameCount;
    std::vector<Coroutine> started;
    // Routine i waits i + 1 frames. The next loop stops those whose number is no multiple of 3, so
    // 100 are left: routine 6 waits 0.14 s and resumes at start + 7, the 3 * 2 + 1 expected of
    // events[2].
    for (int i = 0; i < 300; ++i)
        started.push_back(runner.StartCoroutine(runner.Scaled(0.02 * (i + 1), std::to_string(i))));
    for (int i = 0; i < 300; ++i)
        if (i % 3 != 0)
            runner.StopCoroutine(started[i]);
    world.StepFrames(300);
    auto events = Take();
    ASSERT_EQ(events.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(events[i], At(std::to_string(3 * i), start + 3 * i + 1));
    EXPECT_EQ(Scheduler::RoutineCount(), 0);
}

// A new routine takes the place an ended one left: the old handle must not name it, and it
// still counts as the younger of the routines due with it.
TEST_F(Routines, ARoutineInAnEndedOnesPlaceIsNeitherItNorOlder) {
    const int start = Time::frameCount;
    Coroutine ended = runner.StartCoroutine(runner.Next("ended"));
    runner.StartCoroutine(runner.Scaled(0.1, "older"));
    world.StepFrames(2);
    // The older wait is due 5 frames after start and this one 3 frames after the second, so both
    // meet at start + 5.
    Coroutine younger = runner.StartCoroutine(runner.Scaled(0.06, "younger"));
    EXPECT_FALSE(ended.IsRunning());
    // Stopping the stale handle must leave the younger routine running, and awaiting it goes
    // straight on: "outer" is noted at start + 2, without another frame.
    runner.StopCoroutine(ended);
    runner.StartCoroutine(runner.Await(ended));
    EXPECT_TRUE(younger.IsRunning());
    world.StepFrames(3);
    EXPECT_THAT(Take(), ElementsAre(At("ended", start + 1), At("outer", start + 2),
                                    At("older", start + 5), At("younger", start + 5)));
}

TEST_F(Routines, RepeatedWaitsDoNotDrift) {
    runner.StartCoroutine(runner.Repeat(0.1, 50));
    world.StepFrames(250);
    auto events = Take();
    ASSERT_EQ(events.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(events[i], At("tick", 5 * (i + 1)));
}

TEST_F(Routines, AtTimeScaleZeroOnlyScaledWaitsHold) {
    world.StepFrames(1);
    Time::timeScale = 0.0f;
    runner.StartCoroutine(runner.Scaled(0.02, "scaled"));
    runner.StartCoroutine(runner.Next("next"));
    runner.StartCoroutine(runner.Real(0.1, "real"));
    runner.StartCoroutine(runner.Until("until"));
    // Frames 2 to 11 find the flag down and frame 12 finds it up, which makes 11 polls.
    world.StepFrames(10);
    runner.flag = true;
    world.StepFrames(100);
    EXPECT_THAT(Take(), ElementsAre(At("next", 2), At("real", 6), At("until", 12)));
    EXPECT_EQ(runner.polls, 11); // once a frame, from the frame after the start

    Time::timeScale = 1.0f;
    // The scaled clock has stood still since frame 1, so the 0.02 s are still to run in full; the
    // first frame at scale 1, number 112, covers them.
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre(At("scaled", 112)));
}

TEST_F(Routines, DeactivationEndsThemButDisablingDoesNot) {
    auto& parent = CreateGameObject("Parent");
    runner.transform().SetParent(&parent.transform());
    runner.StartCoroutine(runner.EveryFrame("tick"));
    runner.StartCoroutine(runner.Scaled(0.1, "timer"));

    runner.SetEnabled(false);
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre("tick"));

    parent.SetActive(false);
    // The count drops within SetActive, before another frame, though it was the parent that was
    // switched off.
    EXPECT_EQ(Scheduler::RoutineCount(), 0);
    parent.SetActive(true);
    runner.SetEnabled(true);
    // Ten frames are more than the timer's five, so a routine revived by the reactivation would
    // show.
    world.StepFrames(10);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Routines, DeactivatingItsOwnObjectFinishesTheStepThenEnds) {
    runner.StartCoroutine(runner.SwitchOffSelf());
    world.StepFrames(3);
    runner.gameObject().SetActive(true);
    world.StepFrames(3);
    EXPECT_THAT(Take(), ElementsAre("before", "after"));
    EXPECT_EQ(Scheduler::RoutineCount(), 0);
}

TEST_F(Routines, AConditionThatSwitchesItsObjectOffEndsItsRoutine) {
    // The condition will answer true, so only the switch-off keeps the routine from going on to
    // its note.
    runner.flag = true;
    runner.StartCoroutine(runner.UntilSwitchedOff());
    world.StepFrames(2);
    runner.gameObject().SetActive(true);
    world.StepFrames(2);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(Scheduler::RoutineCount(), 0);
}

TEST_F(Routines, AnEndlessWaitNeverEnds) {
    // Neither wait fits a 64-bit count of microseconds, so it must not wrap into a deadline
    // already past. The pending Invoke is not counted as a routine, hence 2 below and not 3.
    runner.StartCoroutine(runner.Scaled(std::numeric_limits<double>::infinity(), "infinite"));
    runner.StartCoroutine(runner.Scaled(1e300, "huge"));
    auto& recorder = runner.gameObject().AddComponent<Recorder>();
    recorder.Invoke("Tick", std::numeric_limits<float>::infinity());
    world.StepFrames(100);
    EXPECT_EQ(Scheduler::RoutineCount(), 2);
    EXPECT_TRUE(recorder.IsInvoking("Tick"));
}

TEST_F(Routines, SceneLoadEndsTheSceneRoutinesButNotPersistentOnes) {
    Load(R"({"objects": [{"name": "S", "components": [{"type": "TestRecorder"}]}]})");
    auto& kept = CreateGameObject("Kept").AddComponent<Runner>();
    DontDestroyOnLoad(kept.gameObject());
    kept.StartCoroutine(kept.EveryFrame("kept"));
    Rec("/S").StartCoroutine("Loop");
    world.StepFrames(1);
    EXPECT_EQ(Scheduler::RoutineCount(), 2);

    Load(R"({"objects": []})", "Other");
    EXPECT_EQ(Scheduler::RoutineCount(), 1);
    Take();
    world.StepFrames(2);
    EXPECT_THAT(Take(), ElementsAre("kept", "kept"));
}

TEST_F(Routines, SeveralInstancesByNameRunAndStopTogether) {
    Load(R"({"objects": [{"name": "S", "components": [{"type": "TestRecorder"}]}]})");
    auto& rec = Rec("/S");
    world.StepFrames(1);
    Coroutine first = rec.StartCoroutine("Loop");
    Coroutine second = rec.StartCoroutine("Loop");
    Take();
    world.StepFrames(1);
    EXPECT_THAT(Take(),
                ElementsAre("S.FixedUpdate", "S.Update", "S.routine", "S.routine", "S.LateUpdate"));

    // A handle ends one instance, a name ends them all: another Loop is started afterwards so that
    // two are running when the stop by name comes.
    rec.StopCoroutine(first);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    rec.StartCoroutine("Loop");
    rec.StopCoroutine("Loop");
    EXPECT_EQ(Scheduler::RoutineCount(), 0);
    EXPECT_THROW(rec.StartCoroutine("NoSuchRoutine"), RuntimeError);
    EXPECT_THROW(rec.StartCoroutine("Tick"), RuntimeError); // not a routine
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    runner.gameObject().SetActive(false);
    // Calling Steps only makes the routine; its body begins in StartCoroutine. Refused there, it
    // never reaches "r.1".
    Coroutine c = runner.StartCoroutine(runner.Steps("r"));
    EXPECT_FALSE(c.IsRunning());
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_TRUE(world.Logged(
        "Coroutine couldn't be started because the game object 'Runner' is inactive!"));
}

// Whichever of the two was created first, the awaiting routine goes on right after the end.
TEST_F(Routines, AwaitingAnotherRoutineResumesRightAfterItEnds) {
    // Outer starts its inner routine itself and so is the older; in the other branch the argument
    // of Await is started first. If routines merely took turns by age, the older awaiter would be
    // passed over before the inner one ended and lose a frame.
    for (bool awaitedFirst : {false, true}) {
        const int start = Time::frameCount;
        if (awaitedFirst)
            runner.StartCoroutine(runner.Await(runner.StartCoroutine(runner.Scaled(0.1, "inner"))));
        else
            runner.StartCoroutine(runner.Outer());
        world.StepFrames(10);
        EXPECT_THAT(Take(), ElementsAre(At("inner", start + 5), At("outer", start + 5)))
            << (awaitedFirst ? "awaited created first" : "awaiting created first");
    }
    EXPECT_EQ(Scheduler::RoutineCount(), 0);
}

TEST_F(Routines, AnAwaitedRoutineStoppedInAFrameHandlerResumesItsAwaiterInThatFrame) {
    Coroutine inner = runner.StartCoroutine(runner.Scaled(100, "inner"));
    runner.StartCoroutine(runner.Await(inner));
    world.StepFrames(2);
    // The stop comes between frames 2 and 3, and the awaiter goes on in frame 3 although the 100 s
    // are far from over.
    runner.StopCoroutine(inner);
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre(At("outer", 3)));
}

} // namespace
} // namespace engine::core_test
