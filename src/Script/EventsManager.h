#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/LastResult.h"
#include "platform/core/Schema.h"

#include <string>

namespace engine {
class Text;
}

// The gameplay scene's director: stages the opening of the level LevelsTT::LevelNo, moves the
// level from stage to stage through the operations its cut-scenes, events and buttons call, and
// carries the gameplay buttons.
class VehiclePlayer;

class EventsManager : public engine::Component {
public:
    using Object = engine::Ref<engine::GameObject>;
    using List = engine::Array<Object>;

    static inline engine::Ref<EventsManager> instance;

    // State.
    int enemyDie = 0;
    int index = 1;
    List Levels;
    List panels; // [0] pause, [1] level complete, [2] level failed
    Object loading;
    engine::Ref<engine::Text> TotalCoins;
    engine::Ref<VehiclePlayer> scriptplayer; // held for the scene; nothing reads it

    // HUD, sound and screen.
    List insts;
    List controlimg;
    List musicSLiders;
    Object musicionn;
    Object musicioof;
    List sounds;
    List bgm;
    Object menubgm;
    Object skyboxx;
    Object victory;
    Object loser;
    Object fade;
    Object l1img;
    Object racingarrow;
    Object garageCam;
    Object garageui;
    Object l5Inst;
    Object l5Timer;
    Object L4counter;

    // Driving set-up.
    Object rccObj;
    Object rcccam;
    Object rcccanvas;

    // On-foot player.
    Object thirdperson;
    Object thirdpersonMan;
    Object thirdpersonCam;
    Object thirdpersonCanvas;
    Object chrcam;
    Object thirdpersonPos;
    Object thirdpersonPosL1;
    Object thirdpersonPosL4;
    Object fildChrPos;

    // Vehicles and markers.
    Object truck;
    Object tractor;
    Object fieldtractors;
    Object bmwCar;
    Object bmwCarL5;
    Object bmwCarPlayer;
    Object bmwCarPosL3;
    Object bmwCarPosL4;
    Object RaceSP;
    List Racecarplayer;
    List L4Racecarplayer;
    List l4dummyPlayers;
    List L5player;
    List DummyRaceCar;
    List AIRaceCar;
    List policeAICAr;
    Object garageDumyCar;
    Object L5DummyCar;

    // Cut-scenes, characters, checkpoints and triggers.
    Object L1StartAnim;
    Object finishtimeline;
    Object finishtimeline0;
    Object finishtimeline1;
    Object fildstartanim;
    Object L3Anim;
    Object L4Anim;
    Object L5Anim;
    Object L6Anim;
    Object L7Anim;
    Object fildfinish;
    Object L1Chrs;
    Object L2Chrs;
    Object dummychrL3;
    Object L3Bacha;
    Object l4Chr;
    Object L5Person;
    Object L7Dummy;
    Object racingPeople;
    List Man1;
    List Man2;
    List Man3;
    List Man4;
    Object mafia;
    Object L1CP;
    Object L2CP;
    Object l4CP;
    Object L6CP;
    Object L7CP;
    Object L1finishpoint;
    Object L3CARtrigger;
    Object L3CARtriggerA;
    Object L3Barriers;
    Object L4driver;

    static void Describe(engine::Schema<EventsManager>& s);

    void Start() override;
    void Update() override;

    // Openings called by the staging and by the scene.
    void Level02();
    void Level03();
    void L2FieldFinish();

    // Transitions.
    void L1Finish();
    void L2Finish();
    void CompleteLevel();
    void fildstartAnimOff();
    void L3Animoff();
    void GarageSelect();
    void L4Animoff();
    void L4ACounterOff();
    void L5Animoff();
    void ChrANims();
    void MafiaAnim();
    void L6TimeLine();
    void L7TimeLine();
    void L1insthide();
    void FieldOff();
    void EnemyCount();
    void PlayerDie();

    // Buttons.
    void Nextt();
    void RestartTT();
    void Home();
    void PauseGame();
    void ResumeGame();
    void PlayerDrag();
    void PlayerDragOf();
    void ZeroTime();
    void NormalTime();
    void Links(std::string url);
    void ExitGame();
    void VolumeSavee();
    void MusiccOff();
    void MusiccOnn();
    void SetMobileController();
    void SetMobileControllerMenu(int indexmenu);
    void ControlBtns();

    static void ResetStatics() { instance = nullptr; }

private:
    void ModeGameplay();
    void OpeningLevel6();
    void OpeningLevel4();
    void OpeningLevel5();
    void OpeningLevel2();

    engine::Routine SkyDelay();
    engine::Routine L3AnimDelay();
    engine::Routine InstDelay();
    engine::Routine AgainStart();
    engine::Routine Delay();
    engine::Routine TimeDelay();

    void StageTruckDrive();
    void StageField();
    static engine::GameObject& MinimapRoot();
    void StoreLevelKey();
    // The chase camera on rcccam: distance and height, then pitch unless it is kept.
    void SetChaseCamera(float distance, float height);
    void SetChaseCamera(float distance, float height, float pitch);
    void SetPlayerDamping(float damping);
    void Highlight(int entry);
    void SetSliders(float value);

    bool gangWon_ = false;                          // the win sequence began in this load
    engine::LastResult<int, std::string> cashText_; // the coin label's, by the count
};
