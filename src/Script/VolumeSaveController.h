#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

// The gameplay scene's volume slider: applies the stored master volume "Sound_", stores every
// change of the slider and switches the director's sound-on and sound-off indicators.
class VolumeSaveController : public engine::Component {
public:
    static inline engine::Ref<VolumeSaveController> instance;

    static void Describe(engine::Schema<VolumeSaveController>& s);

    void Start() override;
    void LoadValues();
    void VolumeSlider(float value);

    static void ResetStatics() { instance = nullptr; }

private:
    engine::Ref<engine::Slider> Volumeslider;
    engine::Ref<engine::Text> Volumetextui;
};
