#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/render/Material.h"

// Eases a value toward 1 or 0, as FadeToOne says, and writes it each frame as "_Fade" of every
// material of FadeUi. The driver that started last is published in instance.
class Ui_Fade : public engine::Component {
public:
    static inline engine::Ref<Ui_Fade> instance;

    engine::Array<engine::Ref<engine::Material>> FadeUi;
    bool FadeToOne = false;
    float fadeSpeed = 1.0f;

    static void Describe(engine::Schema<Ui_Fade>& s);

    void Start() override;
    void Update() override;

    [[nodiscard]] float currentFade() const { return currentFade_; }

    // Clears instance between test worlds.
    static void ResetStatics() { instance = nullptr; }

private:
    float currentFade_ = 0.0f;
};
