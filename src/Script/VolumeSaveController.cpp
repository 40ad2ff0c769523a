/*
 * Keeps the volume slider, the stored sound value, the audio listener and the two music indicators
 * in step. A slider change is written to the preferences first, and LoadValues then reads it back
 * and applies it, so the preference is the one source for the listener. Start takes the same path
 * when a non-zero value is stored.
 */
#include "Script/VolumeSaveController.h"
#include "PrefKeys.h"

#include "Script/EventsManager.h"
#include "Script/Staging.h"

#include "platform/audio/AudioListener.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

using namespace engine;
using namespace staging;

namespace {

// The value as a percentage, "0%" to "100%".
std::string VolumeText(float value) {
    char text[16];
    // Rounds to the nearest whole percent: 0.756 gives 75.6 and reads "76%", where a bare cast
    // would cut it to 75.
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(value * 100.0f)));
    return text;
}

} // namespace

void VolumeSaveController::Describe(Schema<VolumeSaveController>& s) {
    s.Field("Volumeslider", &VolumeSaveController::Volumeslider);
    s.Field("Volumetextui", &VolumeSaveController::Volumetextui);
    s.Op("LoadValues", &VolumeSaveController::LoadValues);
    s.Op("VolumeSlider", &VolumeSaveController::VolumeSlider);
}

void VolumeSaveController::Start() {
    instance = this;
    // A stored 0 counts as no value.
    if (PlayerPrefs::GetFloat(PrefKeys::kSound) == 0.0f) {
        Volumeslider->SetValue(1.0f);
        return;
    }
    LoadValues();
}

void VolumeSaveController::LoadValues() {
    const float stored = PlayerPrefs::GetFloat(PrefKeys::kSound);
    Volumeslider->SetValue(stored);
    AudioListener::SetVolume(stored);
    EventsManager& director = *EventsManager::instance;
    // Tests the slider itself, not the rounded label: at 0.004 the label reads "0%" but musicionn
    // is shown.
    if (Volumeslider->value() > 0.0f) {
        Show(director.musicionn);
        Hide(director.musicioof);
    } else {
        Show(director.musicioof);
        Hide(director.musicionn);
    }
}

void VolumeSaveController::VolumeSlider(float value) {
    Volumetextui->text = VolumeText(Volumeslider->value());
    // Must come before LoadValues, which would otherwise put the previously stored value back on
    // the slider.
    PlayerPrefs::SetFloat(PrefKeys::kSound, Volumeslider->value());
    LoadValues();
}
