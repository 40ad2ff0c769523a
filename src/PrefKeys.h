#pragma once

#include <optional>
#include <string>
#include <string_view>

// Every key the game keeps in the player's preferences, spelled as the stored data has them.
// Game code names a key only through these.
namespace PrefKeys {

inline constexpr char kTotalCash[] = "TotalCash";
inline constexpr char kLevelSave[] = "LevelSave"; // the story's progress marker
inline constexpr char kLevel[] = "Level";         // the parking-jam level
inline constexpr char kSound[] = "Sound_";
inline constexpr char kMusic[] = "Music_";
inline constexpr char kGraphics[] = "Graphics_";
inline constexpr char kControl[] = "Control_";      // the main menu's control choice
inline constexpr char kControllss[] = "Controllss"; // the pause menu's steering choice
inline constexpr char kVolume00[] = "Volume00";
inline constexpr char kProfile[] = "Profile_";
inline constexpr char kHomeeee[] = "Homeeee";

// The completion flag of a story level, "levelLL" followed by its number; 1 once cleared.
[[nodiscard]] std::string LevelDone(int level);
// The level a key is the completion flag of, if it is one.
[[nodiscard]] std::optional<int> LevelDoneNumber(std::string_view key);
// The unlock flag of the garage's vehicle i, "Vehicle" followed by the index.
[[nodiscard]] std::string VehicleUnlocked(int i);

} // namespace PrefKeys
