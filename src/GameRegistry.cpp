#include "GameRegistry.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineTypes.h"
#include "platform/core/Schema.h"

#include "AdsManager/AdmobAdManager.h"
#include "AdsSplash.h"
#include "Animations/CollisionShake.h"
#include "FirebaseRemoteConfigManager.h"
#include "Script/CarDestroyHandler.h"
#include "Script/CarSpawner.h"
#include "Script/FastTimeline.h"
#include "Script/Garage.h"
#include "Script/LevelsTT.h"
#include "Script/Meter.h"
#include "Script/NextCP.h"
#include "Script/PlayerTagChecker.h"
#include "Script/Slowmo.h"
#include "Script/progresstime.h"
#include "Shaderss/Ui_Fade.h"
#include "Weathers/SkyboxBlender.h"
#include "Weathers/Weather.h"
#include "Weathers/weather0.h"
#include "loadScene.h"

using engine::Registry;

void RegisterAllTypes() {
    engine::RegisterEngineTypes();

    // Start-up chain.
    Registry::Register<AdsSplash>("AdsSplash");
    Registry::Register<loadScene>("loadScene");

    // Day and weather cycle; the fade driver starts before the cycle that steers it.
    Registry::Register<Ui_Fade>("Ui_Fade", -10);
    Registry::Register<SkyboxBlender>("SkyboxBlender");
    Registry::Register<Weather>("Weather");
    Registry::Register<weather0>("weather0");
    engine::Engine::AddStaticReset(&Ui_Fade::ResetStatics);

    // Persistent managers of the first scene: adverts and remote switches.
    Registry::Register<AdmobAdManager>("AdmobAdManager");
    Registry::Register<FirebaseRemoteConfigManager>("FirebaseRemoteConfigManager");
    engine::Engine::AddStaticReset(&AdmobAdManager::ResetStatics);
    engine::Engine::AddStaticReset(&FirebaseRemoteConfigManager::ResetStatics);

    // Story levels.
    Registry::Register<Garage>("Garage");
    Registry::Register<progresstime>("progresstime");
    engine::Engine::AddStaticReset(&Garage::ResetStatics);
    Registry::Register<CarSpawner>("CarSpawner");
    Registry::Register<CarDestroyHandler>("CarDestroyHandler");
    Registry::Register<NextCP>("NextCP");
    Registry::Register<Meter>("Meter");
    Registry::Register<Slowmo>("Slowmo");
    Registry::Register<FastTimeline>("FastTimeline");
    Registry::Register<CollisionShake>("CollisionShake");
    Registry::Register<PlayerTagChecker>("PlayerTagChecker");

    // Front end.
    Registry::Register<LevelsTT>("LevelsTT");
    engine::Engine::AddStaticReset(&LevelsTT::ResetStatics);

    // Parking-jam mode.
}
