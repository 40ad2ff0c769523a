#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// The intro screen. While the intro plays it places the top banners and an interstitial, each
// behind its remote switch. At the end of the intro animation the first run ("Profile_" 0)
// opens the profile panel and stays; later runs go on to "Menu".
class Animatorr : public engine::Component {
public:
    // Its animator is switched off 4 s after the intro starts.
    engine::Ref<engine::GameObject> objectt;
    // The profile panel: shown at the end of the intro on the first run only.
    engine::Ref<engine::GameObject> profileGeneral;

    static void Describe(engine::Schema<Animatorr>& s);

    void OnEnable() override;
    engine::Routine Delay();
    // The intro animation's end event.
    void FinsihAnim();
    void Nexxt();
    engine::Routine NextxDelay();
    void interName();
    void Interchr();
    void interflag();
};
