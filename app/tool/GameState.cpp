/*
 * Reads the live game singletons, the preference store and the ad network's counts, and writes
 * them to a stream as indented text. PrintGameState and PrintPlayerView are snapshots taken at the
 * call: a part the scene lacks is printed as "missing" or its line is left out. RunSummary works
 * over time instead, counting log entries through a sink from its construction on and joining them
 * with the stored progress only when printed. DrivenVehicle remembers its last answer between
 * calls, so the car that PrintPlayerView names can depend on an earlier call.
 */
#include "tool/GameState.h"

#include "FirebaseRemoteConfigManager.h"
#include "PrefKeys.h"
#include "tool/ParkingMap.h"

#include "Script/EventsManager.h"
#include "Script/Farming.h"
#include "Script/Hit.h"
#include "Script/LevelsTT.h"
#include "Script/progresstime.h"
#include "Scripts/GameManager.h"

#include "platform/core/Log.h"
#include "platform/minimap/Minimap.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AdNetwork.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/PlayerVehicle.h"
#include "platform/vehicle/SteeringMode.h"
#include "tool/ScreenView.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace engine;

namespace {

// "hidden" also covers an object that is switched on itself but stands under an inactive parent.
const char* Shown(const GameObject* go) {
    if (!go)
        return "missing";
    return go->activeInHierarchy() ? "shown" : "hidden";
}

// The quotes keep an empty label, printed as "", apart from a missing one, printed without quotes.
std::string Label(const Ref<Text>& label) {
    const Text* t = label.get();
    return t ? "\"" + t->text + "\"" : std::string("missing");
}

// The countdowns and the farming level of one subtree: their labels, patches and bar.
void PrintCountdowns(GameObject& root, std::ostream& out) {
    // An inactive object is marked, not skipped, and one that carries both components gets a line
    // for each.
    root.VisitSubtree([&](GameObject& go) {
        const char* running = go.activeInHierarchy() ? "" : " (inactive)";
        if (const auto* clock = go.GetComponent<progresstime>())
            out << "  countdown " << go.Path() << running << ": " << Label(clock->timer) << "\n";
        if (const auto* field = go.GetComponent<Farming>()) {
            const Image* fill = field->progressbarfill.get();
            // The cast cuts off decimals, so adding 0.5 first rounds to the nearest percent: a
            // fill of 0.256 becomes 25.6, then 26.1, and prints as 26%.
            out << "  farming " << go.Path() << running << ": countdown " << Label(field->timer)
                << ", patches " << field->materialcount << ", bar "
                << (fill
                        ? std::to_string(static_cast<int>(fill->fillAmount() * 100.0f + 0.5f)) + "%"
                        : std::string("missing"))
                << "\n";
        }
    });
}

// The story levels whose completion flag holds 1, in order.
std::vector<int> CompletedLevels() {
    std::vector<int> levels;
    // Other keys give no level number and drop out, as does a flag of another type or with a value
    // other than 1.
    for (const auto& e : PrefsStore::Dump())
        if (auto level = PrefKeys::LevelDoneNumber(e.key);
            level && e.type == PrefsStore::Entry::Type::Int && e.i == 1)
            levels.push_back(*level);
    // The ascending order comes from this sort alone; nothing here relies on the order of the
    // dump.
    std::sort(levels.begin(), levels.end());
    return levels;
}
} // namespace

void PrintGameState(std::ostream& out) {
    out << "gameplay: level " << LevelsTT::LevelNo << ", time scale " << Time::timeScale
        << ", steering " << SteeringModeName(MobileSteering::mode()) << "\n";
    const EventsManager* director = EventsManager::instance.get();
    // Everything below is reached through the director, so without one the report ends here.
    if (!director) {
        out << "  no gameplay director in this scene\n";
        return;
    }
    out << "  coins: " << Label(director->TotalCoins) << "\n";
    // The names follow the slots of the director's panels array, and EndPanelShown relies on the
    // same numbering. An array with fewer than three slots reads as "missing" for the rest.
    static const char* const kPanels[] = {"pause", "level complete", "level failed"};
    out << "  panels:";
    for (int i = 0; i < 3; ++i)
        out << (i ? ", " : " ") << kPanels[i] << " "
            << Shown(i < director->panels.Length() ? director->panels.vec()[i].get() : nullptr);
    out << "\n";
    if (const Hit* hit = Hit::instance.get()) {
        // Each link may be empty: no root prints "missing", and a root without a map or a target
        // simply gets no "following".
        const GameObject* root = hit->minimapp.get();
        out << "  minimap: " << Shown(root);
        const Minimap* map = root ? root->GetComponent<Minimap>() : nullptr;
        if (const GameObject* target = map ? map->target.get() : nullptr)
            out << ", following " << target->Path();
        out << "\n";
    }
    // The level's own objects, and the player's bodies that carry level pieces with them.
    const int level = LevelsTT::LevelNo;
    // The level number is itself the index, so level 0 is the first entry. A number outside the
    // array or an empty slot prints no countdowns.
    if (level >= 0 && level < director->Levels.Length())
        if (GameObject* root = director->Levels.vec()[level].get())
            PrintCountdowns(*root, out);
    if (const Hit* hit = Hit::instance.get())
        for (const auto& body : hit->Playerss)
            if (GameObject* go = body.get())
                PrintCountdowns(*go, out);
}

namespace {

std::string Where(const GameObject& go) {
    const Vector3 p = go.transform().position();
    std::ostringstream s;
    // The fixed notation and single decimal are set on a local stream, so they do not carry over
    // to the caller's.
    s << go.Path() << " at (" << std::fixed << std::setprecision(1) << p.x << ", " << p.y << ", "
      << p.z << ")";
    return s.str();
}

bool EndPanelShown(const EventsManager& director) {
    // Slots 1 and 2 are level complete and level failed. Pause, slot 0, is left out because a
    // paused level has not ended.
    for (int i : {1, 2})
        if (i < director.panels.Length())
            if (const GameObject* panel = director.panels.vec()[i].get();
                panel && panel->activeInHierarchy())
                return true;
    return false;
}

// The vehicle the player drives. Behind a level's end panel the game may already stand the next
// level's vehicle ready; the screen goes on naming the one the level was played with.
const CarController* DrivenVehicle() {
    // Kept from the last call that got past the check below. If car A was recorded during play and
    // B is made ready behind the end panel, A is still returned; once the panel is hidden, B
    // replaces it. A destroyed A reads as null, and the current vehicle is used even behind the
    // panel.
    static Ref<CarController> lastDriven;
    const EventsManager* director = EventsManager::instance.get();
    if (director && EndPanelShown(*director) && lastDriven.get())
        return lastDriven.get();
    // Stored even when there is no vehicle, so an old one is not named again later.
    lastDriven = PlayerVehicle::Get();
    return lastDriven.get();
}

// The player on foot, and whether its controls let it walk now.
void PrintOnFoot(std::ostream& out) {
    const EventsManager* director = EventsManager::instance.get();
    const GameObject* man = director ? director->thirdpersonMan.get() : nullptr;
    if (!man || !man->activeInHierarchy())
        return;
    // The director needs no check here: a man was found, and only a director could supply him.
    const GameObject* controls = director->thirdpersonCanvas.get();
    out << "  on foot: " << Where(*man)
        << (controls && controls->activeInHierarchy() ? ", can walk" : ", cannot walk now") << "\n";
}

} // namespace

void PrintPlayerView(std::ostream& out) {
    gametool::PrintScreen(out);
    PrintOnFoot(out);
    if (const CarController* car = DrivenVehicle())
        out << "  car: " << Where(car->gameObject()) << ", " << std::fixed << std::setprecision(1)
            << car->speed << " km/h" << std::defaultfloat << "\n";
    if (const GameManager* parking = GameManager::instance.get()) {
        // CurrentLevel counts from 0 and is shown counting from 1: a value of 4 prints as level 5.
        out << "  parking-jam: level " << parking->CurrentLevel + 1 << ", " << parking->TotalCars
            << " cars left\n";
        PrintParkingMap(out);
    }
}

// The sink holds this object's address, so the object must stay where it is; that is why the
// header deletes copying.
RunSummary::RunSummary()
    : sinkId_(Log::AddSink([this](const LogEntry& entry) {
          // Entries of levels other than warning and error are not counted.
          if (entry.level == LogLevel::Warning)
              ++warnings_;
          else if (entry.level == LogLevel::Error)
              // The remote-switch manager's reports are at error level on purpose: not faults.
              ++(FirebaseRemoteConfigManager::IsSwitchReport(entry.message) ? switchReports_
                                                                            : errors_);
      })) {}

RunSummary::~RunSummary() {
    // Without this, the next log entry would call a sink whose object is gone.
    Log::RemoveSink(sinkId_);
}

void RunSummary::Print(std::ostream& out) const {
    // Levels, coins and adverts are read now, while the log counts have grown since construction,
    // so the figures are those of the moment of printing.
    const std::vector<int> levels = CompletedLevels();
    out << "run summary:\n  levels completed: " << levels.size();
    // Levels 1, 2 and 5 print as "3 (1, 2, 5)". With none the loop does not run, and a bare 0 is
    // left without brackets.
    for (std::size_t i = 0; i < levels.size(); ++i)
        out << (i ? ", " : " (") << levels[i] << (i + 1 == levels.size() ? ")" : "");
    out << "\n  coins: " << PlayerPrefs::GetInt(PrefKeys::kTotalCash, 0)
        << "\n  parking-jam level: " << PlayerPrefs::GetInt(PrefKeys::kLevel, 0);
    int adverts = 0;
    std::string byFormat;
    // The first format opens the bracket and later ones add a comma; the bracket is closed at
    // printing only if the text is not empty. Counts of 2 and 1 give a total of 3 followed by both
    // in brackets.
    for (const auto& [format, count] : AdNetwork::ShownCounts()) {
        adverts += count;
        byFormat += (byFormat.empty() ? " (" : ", ") + std::to_string(count) + " " +
                    std::string(AdFormatName(format));
    }
    out << "\n  adverts shown: " << adverts << byFormat << (byFormat.empty() ? "" : ")")
        << "\n  errors logged: " << errors_;
    if (switchReports_ > 0)
        out << " (besides " << switchReports_ << " remote-switch report"
            << (switchReports_ == 1 ? "" : "s") << " logged at error level by design)";
    out << "\n  warnings logged: " << warnings_ << "\n";
}
