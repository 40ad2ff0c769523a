#include "platform/prefs/PlayerPrefs.h"

#include "platform/prefs/PrefsStore.h"

namespace engine {

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const auto* value = PrefsStore::Find(key);
    const auto* i = value ? std::get_if<int>(value) : nullptr;
    return i ? *i : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    PrefsStore::Set(key, value);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const auto* value = PrefsStore::Find(key);
    const auto* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : defaultValue;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    PrefsStore::Set(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const auto* value = PrefsStore::Find(key);
    const auto* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    PrefsStore::Set(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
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
