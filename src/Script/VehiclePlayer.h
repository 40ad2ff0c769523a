#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// The player-driven vehicle of the story levels. Its trigger rules (VehiclePlayer.cpp) finish and
// fail drives and change a level's stage in mid-drive; its routines (VehiclePlayerSequences.cpp)
// carry those sequences on.
class VehiclePlayer : public engine::Component {
public:
    using Object = engine::Ref<engine::GameObject>;
    using List = engine::Array<Object>;

    static inline engine::Ref<VehiclePlayer> instance;

    Object finishCutscene;
    Object finishCutscene0;
    Object rcccam;
    Object rcccanvass;
    Object L4StartAnim;
    Object confetti;
    Object L4FinishAnim;
    Object L7FinishAnim;
    Object fieldPos;
    Object failLevel;
    Object lose;
    Object garageui;
    Object garageCam;
    Object fade;
    Object trails;
    Object timee;
    List l4dummyPlayers;
    List cutscene;
    List bmwplayer;
    List Racecarplayer;
    List insts;
    List CP;
    engine::Ref<engine::AudioSource> cpSound;

    static void Describe(engine::Schema<VehiclePlayer>& s);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Routine L3FinsihDelay();
    void L3FinsihDelay0();

    static void ResetStatics() { instance = nullptr; }

private:
    engine::Routine L4FinsihDelay();
    engine::Routine L6FinsihDelay();
    engine::Routine FailLevel();
    engine::Routine FailLevel0();
    engine::Routine FieldDelay();
    engine::Routine SpeedDelay();
    engine::Routine GangDelay();

    // One rule of the trigger table each.
    void HitRule(engine::GameObject& trigger);
    void Finish(engine::GameObject& trigger);
    void Finishl2(engine::GameObject& trigger);
    void FinishL3(engine::GameObject& trigger);
    void FinishL4(engine::GameObject& trigger);
    void FinishL6(engine::GameObject& trigger);
    void FinishL7(engine::GameObject& trigger);
    void Fail();
    void Fail0();
    void Field(engine::GameObject& trigger);
    void Speed(engine::GameObject& trigger);
    void Gang(engine::GameObject& trigger);

    void Damping(float value);
    void KillEngine();
    // The chosen race car of the carousel placed at bmwplayer[2].
    void PlaceChosenRaceCar();
};
