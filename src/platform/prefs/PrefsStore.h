#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The preferences behind PlayerPrefs: all in memory, written behind to one SQLite file. Keys
// changed since the last flush go to disk in one transaction. Main thread only.
class PrefsStore {
public:
    static void Open(const std::filesystem::path& path);
    static void OpenInMemory();
    static void Flush();
    static void Close();
    [[nodiscard]] static std::filesystem::path DefaultPath();

    struct Entry {
        std::string key;
        enum class Type { Int, Float, String } type;
        int i;
        float f;
        std::string s;
    };
    [[nodiscard]] static std::vector<Entry> Dump();

private:
    friend class PlayerPrefs;
    using Value = std::variant<int, float, std::string>;

    [[nodiscard]] static const Value* Find(const std::string& key);
    static void Set(const std::string& key, Value value);
    static void Delete(const std::string& key);
    static void DeleteEverything();
};

} // namespace engine
