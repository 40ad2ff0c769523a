#pragma once

#include "platform/prefs/PrefValue.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The preferences behind PlayerPrefs: all in memory, written behind to one SQLite file. Keys
// changed since the last flush go to disk in one transaction. Main thread only.
//
// A store locked by another program is waited for up to the busy time-out, then kept in memory
// with the file untouched. A read-only one is loaded and its changes stay in memory. Only a file
// SQLite reports as damaged is moved aside for a fresh store.
class PrefsStore {
public:
    static constexpr std::chrono::milliseconds kBusyTimeout{2000};

    static void Open(const std::filesystem::path& path,
                     std::chrono::milliseconds busyTimeout = kBusyTimeout);
    static void OpenInMemory();
    // What a frame changed; a write that meets a lock is retried at the next flush, and reported
    // only once the lock has held the writes up for the busy time-out.
    static void Flush();
    // Writes what is left, waiting for a lock up to the busy time-out.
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
    using Value = PrefValue;

    static void Write(std::chrono::milliseconds busyTimeout);
    [[nodiscard]] static const Value* Find(std::string_view key);
    static void Set(const std::string& key, Value value);
    static void Delete(const std::string& key);
    static void DeleteEverything();
};

} // namespace engine
