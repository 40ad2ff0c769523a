/*
 * Pays the player and mutes the shared listener when the panel is enabled, then sets the volume to
 * 1 when it is disabled.
 */
#include "Script/OnCompletePanelEnabl.h"
#include "PrefKeys.h"

#include "platform/audio/AudioListener.h"
#include "platform/prefs/PlayerPrefs.h"

#include <limits>

using namespace engine;

void OnCompletePanelEnabl::Describe(Schema<OnCompletePanelEnabl>& s) {
    s.Op("DisableAudio", &OnCompletePanelEnabl::DisableAudio);
}

void OnCompletePanelEnabl::OnEnable() {
    AudioListener::SetVolume(0.0f);
    // A balance near the int maximum stays there instead of wrapping negative.
    const int cash = PlayerPrefs::GetInt(PrefKeys::kTotalCash, 0);
    // Testing the room first avoids an overflowing sum: room is 2147483147, so a balance of
    // 2147483200 becomes 2147483647.
    const int room = std::numeric_limits<int>::max() - kPayment;
    PlayerPrefs::SetInt(PrefKeys::kTotalCash,
                        cash > room ? std::numeric_limits<int>::max() : cash + kPayment);
    // Repeated because other code may raise the shared volume meanwhile.
    InvokeRepeating("DisableAudio", 0.5f, 0.5f);
}

void OnCompletePanelEnabl::OnDisable() {
    AudioListener::SetVolume(1.0f);
}

void OnCompletePanelEnabl::DisableAudio() {
    AudioListener::SetVolume(0.0f);
}
