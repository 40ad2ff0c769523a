/*
 * Builds one per-user directory path from the environment, falling back to the password database's
 * home entry and finally to the current directory; it creates nothing on disk.
 */
#include "platform/core/UserDataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

namespace {

std::filesystem::path HomeDirectory() {
    // An empty HOME counts as unset, so the password entry is tried next.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return ".";
}

} // namespace

std::filesystem::path UserDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    const std::filesystem::path base = dataHome && std::filesystem::path(dataHome).is_absolute()
                                           ? std::filesystem::path(dataHome)
                                           : HomeDirectory() / ".local" / "share";
    return base / "farmgame";
}

} // namespace engine
