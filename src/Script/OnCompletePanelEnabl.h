#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

// The level-complete panel: each showing pays 500 coins and keeps the game silent while the
// panel is up; hiding it turns the sound back on.
class OnCompletePanelEnabl : public engine::Component {
public:
    static constexpr int kPayment = 500;

    static void Describe(engine::Schema<OnCompletePanelEnabl>& s);

    void OnEnable() override;
    void OnDisable() override;
    void DisableAudio();
};
