#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The farming level: patches of the field ("changemat") counted once each into a progress bar
// while a countdown runs; the level ends by time alone, at the reading 00:00.
class Farming : public engine::Component {
public:
    using Object = engine::Ref<engine::GameObject>;

    Object progressbar;
    engine::Ref<engine::Image> progressbarfill;
    int materialcount = 0;
    Object particles;
    Object player; // carries the car controller and the rigid body
    engine::Ref<engine::Text> timer;
    engine::Array<float> levelTime; // [0] is the start value in seconds
    int timme = 0;                  // 1 once the end has begun
    engine::Array<Object> insts;
    Object fade;
    Object fieldfinish;
    Object rcccam;
    Object rcccanvas;

    static void Describe(engine::Schema<Farming>& s);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void UpdateLevelTimer(float totalSeconds);

private:
    engine::Routine LevelComp();

    float totalTime = 0;
};
