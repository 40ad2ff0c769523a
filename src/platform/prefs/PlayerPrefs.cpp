/*
 * Forwards typed preference calls to PrefsStore and keeps no state of its own; each getter looks
 * the key up and gives the caller's default when the value is absent or of another type.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "platform/prefs/PrefsStore.h"

namespace engine {

namespace {

// The stored value when it has type T, else the fallback.
template <class T, class Stored> T ValueOr(const Stored* stored, const T& fallback) {
    // The type must match exactly, nothing is converted: a stored int 3 read through GetFloat with
    // default 1.5 gives 1.5.
    const T* typed = stored ? std::get_if<T>(stored) : nullptr;
    return typed ? *typed : fallback;
}

} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return ValueOr(PrefsStore::Find(key), defaultValue);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    PrefsStore::Set(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return ValueOr(PrefsStore::Find(key), defaultValue);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    PrefsStore::Set(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, const std::string& defaultValue) {
    // Copied out, so the result outlives a later change to the stored entry.
    return ValueOr(PrefsStore::Find(key), defaultValue);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    PrefsStore::Set(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    // True whatever the stored type, so a getter may still return its default for a key that
    // exists.
    return PrefsStore::Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsStore::Delete(key);
}

void PlayerPrefs::DeleteAll() {
    PrefsStore::DeleteEverything();
}

void PlayerPrefs::Save() {
    PrefsStore::Flush();
}

} // namespace engine
