#pragma once

#include "Weathers/DayCycle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// The day passing by itself: afternoon, evening, night, morning, rain, and round again, 354
// scaled seconds a pass, with sky, fog, ambient and sun colour, sun rotation, ambient sound and
// rain. It steers the fade driver's flag, so its scene needs a Ui_Fade that starts first.
class Weather : public engine::Component {
public:
    struct FreeMode : DayCycleSettings {
        static void Describe(engine::Schema<FreeMode>& s) { s.Inherit<DayCycleSettings>(); }
    };

    FreeMode freeMode;

    static void Describe(engine::Schema<Weather>& s);

    void Start() override;

    void AfterNoonTime();
    void EveningTime();
    void NightTime();
    void MorningTime();
    void RainTime();

private:
    engine::Routine Wait3();
    engine::Routine Wait4();
    engine::Routine Wait40();
    engine::Routine Wait1();
    engine::Routine Wait2();
    [[nodiscard]] engine::Routine SmoothChange(int index);
};
