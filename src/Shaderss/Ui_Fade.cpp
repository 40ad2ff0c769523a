/*
 * Closes a share of the remaining distance each frame, so the fade slows as it nears its target,
 * and skips unset materials.
 */
#include "Shaderss/Ui_Fade.h"

#include "platform/time/Time.h"

using namespace engine;

void Ui_Fade::Describe(Schema<Ui_Fade>& s) {
    s.Field("FadeUi", &Ui_Fade::FadeUi);
    s.Field("FadeToOne", &Ui_Fade::FadeToOne);
    s.Field("fadeSpeed", &Ui_Fade::fadeSpeed);
}

void Ui_Fade::Start() {
    instance = this;
}

void Ui_Fade::Update() {
    float target = FadeToOne ? 1.0f : 0.0f;
    // Clamping stops a long frame from overshooting: 0.5 s at speed 4 gives 1 and lands on the
    // target.
    float k = Mathf::Clamp01(Time::deltaTime * fadeSpeed);
    currentFade_ += (target - currentFade_) * k;
    for (const auto& material : FadeUi)
        if (Material* m = material.get())
            m->SetFloat("_Fade", currentFade_);
}
