#pragma once

#include "Weathers/DayCycle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// The fast day: the ring of Weather in 36 scaled seconds a pass, with sky, ambient and sun
// colour, sun rotation, ambient sound and rain, leaving fog and the fade driver alone.
class weather0 : public engine::Component {
public:
    struct FreeMode : DayCycleSettings {
        static void Describe(engine::Schema<FreeMode>& s) { s.Inherit<DayCycleSettings>(); }
    };

    FreeMode freeMode;

    static void Describe(engine::Schema<weather0>& s);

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
