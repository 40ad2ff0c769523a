#pragma once

#include <string>
#include <string_view>

namespace engine {

// Typed preferences for game code. Reads come from memory; changes reach disk when the frame
// ends (PrefsStore::Flush) or on Save. Main thread only.
class PlayerPrefs {
public:
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    [[nodiscard]] static std::string GetString(std::string_view key,
                                               const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    [[nodiscard]] static bool HasKey(std::string_view key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

} // namespace engine
