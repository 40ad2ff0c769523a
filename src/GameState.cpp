/*
 * Writes a short report on the running level from statics and the two published instances,
 * changing nothing in the game. Without an EventsManager it stops after saying so; the minimap
 * line appears only when a Hit exists.
 */
#include "GameState.h"

#include "Script/EventsManager.h"
#include "Script/Hit.h"
#include "Script/LevelsTT.h"

#include "platform/minimap/Minimap.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/SteeringMode.h"

#include <string>

using namespace engine;

namespace {

// Tests the whole hierarchy, so an object that is active itself but sits under an inactive parent
// reads "hidden".
const char* Shown(const GameObject* go) {
    if (!go)
        return "missing";
    return go->activeInHierarchy() ? "shown" : "hidden";
}

} // namespace

void PrintGameState(std::ostream& out) {
    out << "gameplay: level " << LevelsTT::LevelNo << ", time scale " << Time::timeScale
        << ", steering " << SteeringModeName(MobileSteering::mode()) << "\n";
    const EventsManager* director = EventsManager::instance.get();
    if (!director) {
        out << "  no gameplay director in this scene\n";
        return;
    }
    const Text* coins = director->TotalCoins.get();
    out << "  coins: " << (coins ? "\"" + coins->text + "\"" : std::string("missing")) << "\n";
    static const char* const kPanels[] = {"pause", "level complete", "level failed"};
    out << "  panels:";
    // Panels are matched to their names by position, and the array may be shorter than three: with
    // two entries "level failed" reads "missing" instead of indexing past the end.
    for (int i = 0; i < 3; ++i)
        out << (i ? ", " : " ") << kPanels[i] << " "
            << Shown(i < director->panels.Length() ? director->panels.vec()[i].get() : nullptr);
    out << "\n";
    if (const Hit* hit = Hit::instance.get()) {
        const GameObject* root = hit->minimapp.get();
        out << "  minimap: " << Shown(root);
        const Minimap* map = root ? root->GetComponent<Minimap>() : nullptr;
        if (const GameObject* target = map ? map->target.get() : nullptr)
            out << ", following " << target->Path();
        out << "\n";
    }
}
