/*
 * Holds scene-wide helpers that other components reach through Hit::instance: the opening fade,
 * the music tracks and the minimap's target. Start sets that pointer, so calls through it,
 * MinimapTarget included, have to come later. L1Anim starts the timed opening, and all track
 * changes go through PlayOnly, so one track replaces another.
 */
#include "Script/Hit.h"
#include "PrefKeys.h"

#include "Script/Interstitial.h"

#include "platform/core/Log.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace {
// Songs cycles through entries 0 to 8 of music; after 8, (8 + 1) % 9 gives 0. Entries 9, 10 and 12
// are reached only by their own methods.
constexpr int kSongCycle = 9;
constexpr int kFallbackTarget = 6;
// The first active entry in this order becomes the minimap target. Entry 6 is left out because it
// is the fallback, taken without an active check when no other matches, so Playerss needs at least
// eight entries.
constexpr int kTargetOrder[] = {0, 1, 2, 3, 4, 5, 7};
} // namespace

void Hit::Describe(Schema<Hit>& s) {
    s.Field("Playerss", &Hit::Playerss);
    s.Field("tractor", &Hit::tractor);
    s.Field("thirdperson", &Hit::thirdperson);
    s.Field("music", &Hit::music);
    s.Field("StartAnimData", &Hit::StartAnimData);
    s.Field("timelines", &Hit::timelines);
    s.Field("insts", &Hit::insts);
    s.Field("rcccam", &Hit::rcccam);
    s.Field("rcccanvas", &Hit::rcccanvas);
    s.Field("RccObj", &Hit::RccObj);
    s.Field("L1Fade", &Hit::L1Fade);
    s.Field("tractorpoint", &Hit::tractorpoint);
    s.Field("bgmMenu", &Hit::bgmMenu);
    s.Field("bgmMenu2", &Hit::bgmMenu2);
    s.Field("bgmMenu1", &Hit::bgmMenu1);
    s.Field("minimapp", &Hit::minimapp);
    s.Field("gunarrow", &Hit::gunarrow);
    s.Field("healthbar", &Hit::healthbar);
    s.Op("L1Anim", &Hit::L1Anim);
    s.Op("PlayDelay", &Hit::PlayDelay);
    s.Op("Songs", &Hit::Songs);
    s.Op("L1Bgm", &Hit::L1Bgm);
    s.Op("L3Bgm", &Hit::L3Bgm);
    s.Op("TruckBgm", &Hit::TruckBgm);
    s.Op("RaceBgm", &Hit::RaceBgm);
    s.Op("Links", &Hit::Links);
    s.Op("RewardAdd", &Hit::RewardAdd);
    s.Op("Showinter", &Hit::Showinter);
}

void Hit::Start() {
    instance = this;
}

void Hit::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player"))
        Debug::Log("Trigger");
}

void Hit::L1Anim() {
    PlayerPrefs::SetInt(PrefKeys::kLevelSave, 1);
    minimapp->SetActive(true);
    L1Fade->SetActive(true);
    StartCoroutine(PlayDelay());
}

// The swap of objects at 1.7 seconds happens while L1Fade, shown by L1Anim, is still on; the fade
// goes at 2.0 and the last step runs at 3.0.
Routine Hit::PlayDelay() {
    L1Bgm();
    bgmMenu1->SetActive(true);
    co_await WaitForSeconds(1.7f);

    tractorpoint->SetActive(true);
    thirdperson[0]->SetActive(true);
    timelines[0]->SetActive(false);
    bgmMenu->SetActive(false);
    bgmMenu2->SetActive(false);
    for (auto& item : StartAnimData)
        item->SetActive(false);
    co_await WaitForSeconds(0.3f);

    L1Fade->SetActive(false);
    co_await WaitForSeconds(1.0f);

    // Read again after the waits, since the saved value may have moved on from the 1 that L1Anim
    // wrote; Farming::LevelComp, for one, writes 8.
    if (PlayerPrefs::GetInt(PrefKeys::kLevelSave) == 1)
        insts[0]->SetActive(true);
    bgmMenu1->SetActive(false);
}

// Switches every track off first, so restarting the current one also works. The entry must exist:
// RaceBgm needs at least 13 tracks.
void Hit::PlayOnly(int entry) {
    for (auto& track : music)
        track->SetActive(false);
    music[entry]->SetActive(true);
}

void Hit::Songs() {
    int next = (songs + 1) % kSongCycle;
    PlayOnly(next);
    // Only Songs moves this position. After RaceBgm, the next Songs call carries on from the last
    // song of the cycle.
    songs = next;
}

void Hit::L1Bgm() {
    PlayOnly(0);
}

void Hit::L3Bgm() {
    PlayOnly(9);
}

void Hit::TruckBgm() {
    PlayOnly(10);
}

void Hit::RaceBgm() {
    PlayOnly(12);
}

void Hit::Links(std::string urls) {
    Application::OpenURL(urls);
}

void Hit::RewardAdd() {
    RequestInterstitial();
}

void Hit::Showinter() {
    RequestInterstitial();
}

void Hit::MinimapTarget(Minimap& minimap) {
    Hit& hit = *instance;
    for (int i : kTargetOrder) {
        const Object& candidate = hit.Playerss[i];
        if (candidate->activeInHierarchy()) {
            minimap.target = candidate;
            return;
        }
    }
    minimap.target = hit.Playerss[kFallbackTarget];
}
