/*
 * Binds each component type to the name it is registered under, engine types first and then the
 * game's, grouped by the part of the game they serve. A few registrations add an execution order:
 * a lower number runs earlier, and types without one come after the negative ones. That is how one
 * component can count on another having published itself first. The same pass gives the engine's
 * minimap its rule for choosing a target.
 */
#include "GameRegistry.h"

#include "platform/core/Schema.h"
#include "platform/minimap/Minimap.h"
#include "platform/runtime/EngineTypes.h"

#include "AdsManager/AdmobAdManager.h"
#include "AdsSplash.h"
#include "Animations/CollisionShake.h"
#include "FirebaseRemoteConfigManager.h"
#include "Script/Animatorr.h"
#include "Script/CarDestroyHandler.h"
#include "Script/CarSpawner.h"
#include "Script/ChrPlayer.h"
#include "Script/ChrShow.h"
#include "Script/EventsManager.h"
#include "Script/Farming.h"
#include "Script/FastTimeline.h"
#include "Script/Garage.h"
#include "Script/Hit.h"
#include "Script/L4Finish.h"
#include "Script/LevelsTT.h"
#include "Script/MainMenu.h"
#include "Script/Meter.h"
#include "Script/NextCP.h"
#include "Script/OnCompletePanelEnabl.h"
#include "Script/PlayerTagChecker.h"
#include "Script/Profile.h"
#include "Script/ProfileMenu.h"
#include "Script/Slowmo.h"
#include "Script/Timer.h"
#include "Script/VehiclePlayer.h"
#include "Script/VolumeSaveController.h"
#include "Script/progresstime.h"
#include "Scripts/AlControl.h"
#include "Scripts/BlockBox.h"
#include "Scripts/Border.h"
#include "Scripts/Destroy.h"
#include "Scripts/GameManager.h"
#include "Scripts/GateControl.h"
#include "Scripts/MenuManager.h"
#include "Scripts/NewMonoBehaviourScript.h"
#include "Scripts/PlayerControl.h"
#include "Scripts/SwipeControl.h"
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
    // No order is given here or for Weather, so both follow Ui_Fade at -10. Moving either below
    // -10 would start it ahead of the fade driver it needs.
    Registry::Register<SkyboxBlender>("SkyboxBlender");
    Registry::Register<Weather>("Weather");
    Registry::Register<weather0>("weather0");

    // Persistent managers of the first scene: adverts and remote switches.
    Registry::Register<AdmobAdManager>("AdmobAdManager");
    // Animatorr reads its switches through this type's Instance without a null check, so a manager
    // has to exist before an intro screen reaches its first placement.
    Registry::Register<FirebaseRemoteConfigManager>("FirebaseRemoteConfigManager");

    // Story levels. The HUD holder publishes itself before the director stages the level, and
    // the director before the volume slider reaches its indicators.
    Registry::Register<Hit>("Hit", -30);
    // Hit goes first at -30, then this type at -20, then VolumeSaveController at -10, then the
    // types with no order. A type that needs the director ready but must precede the slider fits
    // between -20 and -10.
    Registry::Register<EventsManager>("EventsManager", -20);
    Registry::Register<VolumeSaveController>("VolumeSaveController", -10);
    Registry::Register<OnCompletePanelEnabl>("OnCompletePanelEnabl");
    // Hands over the function itself, not a result, so Hit decides what the minimap follows
    // whenever the rule is called.
    engine::Minimap::SetTargetRule(&Hit::MinimapTarget);
    Registry::Register<Garage>("Garage");
    Registry::Register<progresstime>("progresstime");
    Registry::Register<VehiclePlayer>("VehiclePlayer");
    // Its trigger handlers use Hit::instance unchecked, so a scene with this type also needs a
    // Hit.
    Registry::Register<ChrPlayer>("ChrPlayer");
    Registry::Register<Farming>("Farming");
    Registry::Register<CarSpawner>("CarSpawner");
    Registry::Register<CarDestroyHandler>("CarDestroyHandler");
    Registry::Register<NextCP>("NextCP");
    Registry::Register<Meter>("Meter");
    Registry::Register<Slowmo>("Slowmo");
    Registry::Register<FastTimeline>("FastTimeline");
    Registry::Register<CollisionShake>("CollisionShake");
    Registry::Register<PlayerTagChecker>("PlayerTagChecker");
    Registry::Register<L4Finish>("L4Finish");
    Registry::Register<Timer>("Timer");

    // Front end.
    Registry::Register<Animatorr>("Animatorr");
    Registry::Register<MainMenu>("MainMenu");
    Registry::Register<LevelsTT>("LevelsTT");
    Registry::Register<Profile>("Profile");
    Registry::Register<ProfileMenu>("ProfileMenu");
    Registry::Register<ChrShow>("ChrShow");

    // Parking-jam mode.
    Registry::Register<GameManager>("GameManager");
    // The types of this mode state no order. One that comes to depend on another being ready at
    // start-up needs an explicit order, as Hit and EventsManager have.
    Registry::Register<PlayerControl>("PlayerControl");
    Registry::Register<BlockBox>("BlockBox");
    Registry::Register<Border>("Border");
    Registry::Register<Destroy>("Destroy");
    Registry::Register<GateControl>("GateControl");
    Registry::Register<NewMonoBehaviourScript>("NewMonoBehaviourScript");
    Registry::Register<AlControl>("AlControl");
    Registry::Register<MenuManager>("MenuManager");
    Registry::Register<SwipeControl>("SwipeControl");
}
