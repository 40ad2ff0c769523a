/*
 * Checks named delayed calls: when they fire, how they are cancelled, what they survive and how
 * failures are reported. The operations of Ticker log their name with the frame number, so the
 * expected lists tell in which frame a call ran. A frame adds 20 ms to the scaled clock at scale
 * 1, so a delay of 0.1 s is due in frame 5.
 */
#include "CoreTestSupport.h"

namespace engine::core_test {
namespace {

// Named operations for delayed calls; each notes its frame.
class Ticker : public Component {
public:
    static void Describe(Schema<Ticker>& s) {
        s.Op("Tick", &Ticker::Tick);
        s.Op("Tock", &Ticker::Tock);
        s.Op("Fail", &Ticker::Fail);
    }
    void Tick() { NoteFrame("tick"); }
    void Tock() { NoteFrame("tock"); }
    void Fail() { throw RuntimeError("failed on purpose"); }
};

class Invokes : public CoreTest {
protected:
    // Registered before the first one is made, so that its operations are known.
    static Ticker& MakeTicker(const char* name) {
        RegisterOnce<Ticker>("TestTicker");
        return CreateGameObject(name).AddComponent<Ticker>();
    }

    Ticker& ticker = MakeTicker("Ticker");
};

TEST_F(Invokes, FireOnTheFrameTheScaledClockReaches) {
    ticker.Invoke("Tick", 0.1f);
    ticker.InvokeRepeating("Tock", 0.1f, 0.04f);
    EXPECT_TRUE(ticker.IsInvoking("Tick"));
    world.StepFrames(9);
    EXPECT_THAT(Take(), ElementsAre(At("tick", 5), At("tock", 5), At("tock", 7), At("tock", 9)));
    EXPECT_FALSE(ticker.IsInvoking("Tick"));
    EXPECT_TRUE(ticker.IsInvoking("Tock"));

    Time::timeScale = 0.5f;
    world.StepFrames(8);
    // Nine frames put the clock at 180 ms, with the next tock due at 220 ms. At half speed a frame
    // adds 10 ms, so it comes four frames later, in frame 13, and the one due at 260 ms comes in
    // frame 17.
    EXPECT_THAT(Take(), ElementsAre(At("tock", 13), At("tock", 17)));
    Time::timeScale = 0.0f;
    world.StepFrames(50);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Invokes, CancelByNameOrAll) {
    ticker.InvokeRepeating("Tick", 0.02f, 0.02f);
    ticker.InvokeRepeating("Tock", 0.02f, 0.02f);
    world.StepFrames(1);
    ticker.CancelInvoke("Tick");
    world.StepFrames(1);
    ticker.CancelInvoke();
    world.StepFrames(5);
    EXPECT_THAT(Take(), ElementsAre(At("tick", 1), At("tock", 1), At("tock", 2)));
    EXPECT_FALSE(ticker.IsInvoking("Tock"));
}

TEST_F(Invokes, SurviveDisableAndDeactivation) {
    ticker.Invoke("Tick", 0.04f);
    ticker.Invoke("Tock", 0.06f);
    ticker.SetEnabled(false);
    world.StepFrames(2);
    ticker.gameObject().SetActive(false);
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre(At("tick", 2), At("tock", 3)));
}

TEST_F(Invokes, DestructionAndSceneUnloadEndThem) {
    auto& other = MakeTicker("Other");
    ticker.Invoke("Tick", 0.04f);
    other.InvokeRepeating("Tock", 0.02f, 0.02f);
    // The object goes at the end of frame 1, before its tick falls due in frame 2. The ticker
    // reference must not be used after that.
    Destroy(ticker.gameObject());
    world.StepFrames(2);
    EXPECT_THAT(Take(), ElementsAre(At("tock", 1), At("tock", 2)));

    Load(R"({"objects": []})");
    world.StepFrames(5);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Invokes, AFailingCallIsLoggedAndTheOthersGoOn) {
    ticker.Invoke("Fail", 0.02f);
    // An unknown name is accepted here and reported when the call falls due, which is why its
    // error comes after that of Fail.
    ticker.Invoke("Missing", 0.02f);
    ticker.Invoke("Tick", 0.02f);
    world.StepFrames(1);
    EXPECT_THAT(Take(), ElementsAre(At("tick", 1)));
    EXPECT_THAT(world.Messages(LogLevel::Error),
                ElementsAre("/Ticker (TestTicker) Invoke Fail: failed on purpose",
                            "/Ticker (TestTicker) Invoke Missing: TestTicker has no operation "
                            "\"Missing\""));
}

} // namespace
} // namespace engine::core_test
