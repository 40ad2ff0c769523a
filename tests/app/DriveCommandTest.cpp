/*
 * Runs `drive` lines through a CommandInterpreter and checks where the car ends up, how many
 * frames the loop ran and what reached the two output streams. Each test starts with a new world:
 * a car at the origin, a trigger gate around x = 10, marker A at x = 20 and marker B ten units
 * from A along z. A drive to A therefore passes the gate halfway. The probe on the car counts that
 * entry and can run an action at that moment, which is how a test interferes in the middle of a
 * drive.
 */
#include "platform/core/Schema.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/World.h"
#include "platform/time/Time.h"
#include "platform/vehicle/CarController.h"
#include "tool/CommandInterpreter.h"
#include "tool/GameLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace gametool {
using namespace engine;
namespace {

using ::testing::HasSubstr;

// Counts the trigger volumes it enters and runs an optional action on each.
class GateProbe : public Component {
public:
    int entered = 0;
    std::function<void(GameObject&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        // Counted before the action runs, so the entry is recorded even if the action destroys the
        // car.
        ++entered;
        if (onEnter)
            onEnter(gameObject());
    }
};

class DriveCommand : public ::testing::Test {
protected:
    DriveCommand() {
        car = &CreateGameObject("Car");
        car->AddComponent<BoxCollider>().size = {1, 1, 2};
        car->AddComponent<Rigidbody>().isKinematic = true;
        car->AddComponent<CarController>();
        probe = &car->AddComponent<GateProbe>();
        GameObject& gate = CreateGameObject("Gate");
        gate.transform().SetPosition({10, 0, 0});
        auto& box = gate.AddComponent<BoxCollider>();
        box.isTrigger = true;
        // Spans x from 9.5 to 10.5 across the car's path to A; the leg from A to B stays at x = 20
        // and misses it.
        box.size = {1, 4, 4};
        Marker("A", {20, 0, 0});
        Marker("B", {20, 0, 10});
    }
    void Marker(const std::string& name, Vector3 at) {
        CreateGameObject(name).transform().SetPosition(at);
    }
    std::string ErrorOf(const std::string& line) {
        // Emptied first so that the result holds this line's errors only; `out` keeps its text
        // until a test clears it.
        err.str("");
        interpreter.Execute(line, "drive.txt", 1);
        return err.str();
    }
    [[nodiscard]] Vector3 At() const { return car->transform().position(); }

    engine::testing::World world;
    GameLoop loop{GameLoop::Settings{}};
    std::ostringstream out;
    std::ostringstream err;
    // Built from the loop and both streams, so it has to be declared after them.
    CommandInterpreter interpreter{loop, out, err};
    GameObject* car = nullptr;
    GateProbe* probe = nullptr;
};

TEST_F(DriveCommand, FollowsTheMarkersAtItsSpeedThroughTheTriggersOnTheWay) {
    EXPECT_EQ(ErrorOf("drive /Car /A /B 10"), "");
    EXPECT_EQ(At(), (Vector3{20, 0, 10}));
    EXPECT_EQ(probe->entered, 1) << "the gate at x = 10 was crossed once";
    // 30 units at 10 a second: 150 frames of 20 ms.
    EXPECT_EQ(loop.frames(), 150);
    const Vector3 forward = car->transform().forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-5f) << "it faces the last leg";
    EXPECT_EQ(out.str(), "");
}

TEST_F(DriveCommand, GameTimeScalesTheSpeed) {
    Time::timeScale = 2;
    EXPECT_EQ(ErrorOf("drive /Car /A 10"), "");
    // 20 units at 10 a second take 2 game seconds; at scale 2 a 20 ms frame covers 40 ms of them,
    // hence 50 frames.
    EXPECT_EQ(loop.frames(), 50);
}

TEST_F(DriveCommand, StopsWhereTheGameTakesTheCarAway) {
    struct Case {
        std::function<void(GameObject&)> atTheGate;
        const char* why;
    };
    // Destroying the car has to come last, because each round begins by using `car` again.
    const Case cases[] = {
        {[](GameObject& c) { c.GetComponent<CarController>()->KillEngine(); },
         "its engine was killed"},
        {[](GameObject& c) { c.SetActive(false); }, "it is inactive"},
        {[](GameObject& c) { Destroy(c); }, "it is gone"},
    };
    for (const Case& c : cases) {
        // Undoes the round before: the car returns to the start, is active and has its engine
        // running.
        car->transform().SetPosition({0, 0, 0});
        car->SetActive(true);
        car->GetComponent<CarController>()->StartEngine();
        probe->onEnter = c.atTheGate;
        out.str("");
        EXPECT_EQ(ErrorOf("drive /Car /A 10"), "") << c.why;
        EXPECT_THAT(out.str(), HasSubstr("/Car stopped on the way to /A: " + std::string(c.why)));
        // Once the car is destroyed `car` must not be followed, so its position is checked only in
        // the other cases.
        if (std::string(c.why) != "it is gone") {
            EXPECT_LT(At().x, 11.0f) << c.why;
        }
    }
}

TEST_F(DriveCommand, AnObjectWithoutEngineIsPushedAlong) {
    // Killed before the drive starts, the engine does not stop it; killed on the way, it does.
    car->GetComponent<CarController>()->KillEngine();
    EXPECT_EQ(ErrorOf("drive /Car /A 40"), "");
    EXPECT_EQ(At(), (Vector3{20, 0, 0}));
}

TEST_F(DriveCommand, BadWordsAreNamed) {
    EXPECT_THAT(ErrorOf("drive /Car /A"), HasSubstr("usage: drive PATH MARKER"));
    EXPECT_THAT(ErrorOf("drive /Car /A fast"), HasSubstr("needs a speed above 0"));
    EXPECT_THAT(ErrorOf("drive /Car /A 0"), HasSubstr("needs a speed above 0"));
    // Speeds have an upper limit too, reported with the same words.
    EXPECT_THAT(ErrorOf("drive /Car /A 1e9"), HasSubstr("needs a speed above 0"));
    EXPECT_THAT(ErrorOf("drive /Car /Nowhere 5"), HasSubstr("no object at \"/Nowhere\""));
    EXPECT_EQ(loop.frames(), 0) << "nothing ran";
}

TEST_F(DriveCommand, ATimeScaleOfZeroEndsTheDriveWithAnError) {
    Time::timeScale = 0;
    // The car can make no progress here, so the command has to end by itself.
    EXPECT_THAT(ErrorOf("drive /Car /A 10"), HasSubstr("time scale has held it still"));
    EXPECT_EQ(At(), Vector3::zero());
}

} // namespace
} // namespace gametool
