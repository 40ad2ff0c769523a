#include "CoreTestSupport.h"

namespace engine::core_test {
namespace {

// In its frame handler, once armed: disables `off`, enables `on`, switches `hide`'s object off
// and destroys `doomed`, all of them later in the walk than itself.
class Switcher : public Component {
public:
    bool armed = false;
    Ref<Recorder> off, on, hide, doomed;
    void Update() override {
        // Disarms itself while testing, so the switches happen in one frame only.
        if (!std::exchange(armed, false))
            return;
        off->SetEnabled(false);
        on->SetEnabled(true);
        hide->gameObject().SetActive(false);
        Destroy(doomed.get());
    }
};

// Notes its frame handler and, once armed, enables its targets in it.
class Waker : public Component {
public:
    bool armed = false;
    std::vector<Ref<Recorder>> targets;
    void Update() override {
        Note(gameObject().name + ".Update");
        if (std::exchange(armed, false))
            for (auto& t : targets)
                t->SetEnabled(true);
    }
};

// Overrides one late handler only.
class LateOnly : public Component {
public:
    void LateUpdate() override { NoteFrame("late"); }
};

// Its frame handler is private, and one type inherits its handler from another.
class Hidden : public Component {
    void Update() override { NoteFrame(gameObject().name); }
};
class Derived : public Hidden {};

class Dispatch : public CoreTest {
protected:
    Dispatch() {
        RegisterOnce<Switcher>("TestSwitcher", -20);
        RegisterOnce<Waker>("TestWaker");
        RegisterOnce<LateOnly>("TestLateOnly");
        RegisterOnce<Hidden>("TestHidden");
        RegisterOnce<Derived>("TestDerived");
    }
};

TEST_F(Dispatch, AWalkSeesEachComponentAsItIsWhenItsTurnComes) {
    Load(R"({"objects": [{"name": "A", "components": [{"type": "TestRecorder"}]},
        {"name": "B", "components": [{"type": "TestRecorder"}]},
        {"name": "C", "components": [{"type": "TestRecorder"}]},
        {"name": "D", "components": [{"type": "TestRecorder"}]}]})");
    auto& switcher = CreateGameObject("S").AddComponent<Switcher>();
    switcher.off = &Rec("/A");
    switcher.on = &Rec("/B");
    switcher.hide = &Rec("/C");
    switcher.doomed = &Rec("/D");
    // Gets the Start calls over with, so the measured frame holds only the regular handlers.
    world.StepFrames(1);
    // B has to be off beforehand, or enabling it in the walk would change nothing.
    Rec("/B").SetEnabled(false);
    switcher.armed = true;
    Take();

    world.StepFrames(1);
    auto events = Take();
    // Physics steps come before Switcher acts, so A and C still have theirs and B, off until then,
    // has none. In the Update walk A and C are passed over and B, enabled moments earlier, gets
    // its turn.
    EXPECT_THAT(Only(events, "Update"), ElementsAre("A.FixedUpdate", "C.FixedUpdate",
                                                    "D.FixedUpdate", "B.Update", "B.LateUpdate"));
    EXPECT_THAT(Only(events, "Destroy"), ElementsAre("D.OnDestroy"));

    Rec("/A").SetEnabled(true);
    world.Get("/C").SetActive(true);
    Take();
    world.StepFrames(1);
    // Components switched back on return to their old places in the walk.
    EXPECT_THAT(Only(Take(), ".Update"), ElementsAre("A.Update", "B.Update", "C.Update"));
}

TEST_F(Dispatch, OneWokenBeforeTheWalksPlaceWaitsAndOneAfterItIsCalledOnce) {
    auto make = [](const char* name) -> Recorder& {
        return CreateGameObject(name).AddComponent<Recorder>();
    };
    Recorder& a = make("A");
    auto& waker = CreateGameObject("W").AddComponent<Waker>();
    Recorder& c = make("C");
    Recorder& d = make("D");
    world.StepFrames(1);
    // Most of the walk's list switched off, so that it is rebuilt without them.
    for (Recorder* r : {&a, &c, &d})
        r->SetEnabled(false);
    waker.targets = {&a, &c, &d};
    waker.armed = true;
    Take();

    world.StepFrames(1);
    EXPECT_THAT(Only(Take(), ".Update"), ElementsAre("W.Update", "C.Update", "D.Update"));
    world.StepFrames(1);
    EXPECT_THAT(Only(Take(), ".Update"),
                ElementsAre("A.Update", "W.Update", "C.Update", "D.Update"));
}

TEST_F(Dispatch, EachPhaseCallsEveryTypeThatOverridesItsHandler) {
    Load(R"({"objects": [{"name": "L", "components": [{"type": "TestLateOnly"}]},
        {"name": "H", "components": [{"type": "TestHidden"}]},
        {"name": "D", "components": [{"type": "TestDerived"}]}]})");
    world.StepFrames(2);
    // L stands first in the scene, yet its note comes last in each frame because late handlers run
    // after the Update walk is over.
    EXPECT_THAT(Take(), ElementsAre(At("H", 1), At("D", 1), At("late", 1), At("H", 2), At("D", 2),
                                    At("late", 2)));
}

} // namespace
} // namespace engine::core_test
