#include "platform/prefs/PrefsStore.h"

#include "platform/core/Log.h"
#include "platform/core/UserDataFolder.h"
#include "platform/prefs/PrefsDatabase.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

struct StoreState {
    PrefMap values;
    std::set<std::string> dirty;             // keys whose stored value may differ from memory
    std::unique_ptr<PrefsDatabase> database; // null: kept in memory only
    fs::path path;
    std::chrono::milliseconds busyTimeout = PrefsStore::kBusyTimeout;
    std::string lastWriteError; // a failure that repeats every frame is logged once
    // When the first of the flushes that have met a lock since the last write began.
    std::optional<std::chrono::steady_clock::time_point> lockedSince;
};

// A frame's flush waits only briefly for a lock: what it could not write is retried at the next.
constexpr std::chrono::milliseconds kFrameBusyWait{10};

// Built on first use. Its destruction at exit does not write dirty keys, so Close has to run
// before that.
StoreState& State() {
    static StoreState state;
    return state;
}

std::string Quoted(const fs::path& path) {
    std::string out = path.string();
    return out.insert(0, 1, '"').append(1, '"');
}

std::string Described(const fs::path& path) {
    return "Preference store " + Quoted(path);
}

bool SameValue(const PrefValue& a, const PrefValue& b) {
    // An int 1 and a float 1.0 count as different, so a change of type alone is still stored. The
    // check also keeps std::get<float>(b) below from throwing.
    if (a.index() != b.index())
        return false;
    // Bit-exact, so that 0.0 and -0.0 differ and a NaN equals itself.
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// Without a database the set stays empty; otherwise it would grow with no flush to clear it, and
// Close would report lost keys.
void MarkDirty(const std::string& key) {
    auto& state = State();
    if (state.database)
        state.dirty.insert(key);
}

// The kernel refuses an existing target with EEXIST in the same step as the rename, so no separate
// existence check can go stale in between. On failure errno holds the reason for the caller.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// Moves the file, and the journal files SQLite keeps beside it, to the first free
// "<path>.corrupt-<n>"; nothing is ever replaced. Leaving a stale journal behind would let SQLite
// replay it into the fresh store.
std::optional<fs::path> MoveAside(const fs::path& path, std::string& error) {
    // If "prefs.sqlite.corrupt-1" is taken, the rename fails with EEXIST and n = 2 is tried. Any
    // other error ends the search, as a higher number would not cure it.
    for (int n = 1;; ++n) {
        auto aside = WithSuffix(path, ".corrupt-" + std::to_string(n));
        if (!RenameNoReplace(path, aside)) {
            if (errno == EEXIST)
                continue;
            error = std::strerror(errno);
            return std::nullopt;
        }
        for (const char* sidecar : {"-wal", "-shm", "-journal"}) {
            // A missing journal (ENOENT) is normal. The suffix goes after the new name, since
            // SQLite finds these files by the database's name.
            if (!RenameNoReplace(WithSuffix(path, sidecar), WithSuffix(aside, sidecar)) &&
                errno != ENOENT) {
                error = "cannot move " + Quoted(WithSuffix(path, sidecar)) + ": " +
                        std::strerror(errno);
                // The main file has already moved by now, so the caller must not open a fresh
                // store beside the journal left behind.
                return std::nullopt;
            }
        }
        return aside;
    }
}

// The file a chain of symbolic links that leads nowhere ends at.
fs::path LinkTarget(fs::path link) {
    std::error_code ec;
    while (fs::is_symlink(fs::symlink_status(link, ec))) {
        const auto next = fs::read_symlink(link, ec);
        if (ec)
            break;
        link = next.is_absolute() ? next : link.parent_path() / next;
    }
    return link;
}

// Returns why the path cannot hold a store, or an empty string.
std::string PrepareLocation(const fs::path& path) {
    std::error_code ec;
    if (path.has_parent_path() && !fs::create_directories(path.parent_path(), ec) && ec)
        return "cannot create " + Quoted(path.parent_path()) + ": " + ec.message();
    const auto status = fs::status(path, ec);
    // SQLite follows links, and where they lead nowhere it only says it cannot open the file.
    if (ec == std::errc::too_many_symbolic_link_levels)
        return "its symbolic links form a loop";
    if (!fs::exists(status) && fs::is_symlink(fs::symlink_status(path, ec))) {
        const auto target = LinkTarget(path);
        if (!fs::is_directory(target.parent_path(), ec))
            return "it is a symbolic link to " + Quoted(target) + ", whose folder does not exist";
    }
    if (fs::exists(status) && !fs::is_regular_file(status))
        return fs::is_directory(status) ? "it is a directory" : "it is not a regular file";
    return {};
}

void ReportMemoryOnly(const fs::path& path, const std::string& reason) {
    Debug::LogError(Described(path) + " cannot be opened (" + reason +
                    "); keeping preferences in memory only");
}

std::string StayedLocked(const fs::path& path, std::chrono::milliseconds busyTimeout,
                         const std::string& reason) {
    return Described(path) + " stayed locked by another program for " +
           std::to_string(busyTimeout.count()) + " ms (" + reason + ")";
}

constexpr const char* kLeftUntouched =
    "; keeping preferences in memory only and leaving the file untouched";

// Reports why the store is not written to; the values that could be read stay in memory.
void ReportProblem(const fs::path& path, const PrefsDatabase::OpenResult& result,
                   std::chrono::milliseconds busyTimeout) {
    switch (result.problem) {
    case PrefsProblem::None:
        return;
    case PrefsProblem::ReadOnly:
        Debug::LogWarning(Described(path) + " is read-only (" + result.error +
                          "); changes will not be saved");
        return;
    case PrefsProblem::Busy:
        Debug::LogError(StayedLocked(path, busyTimeout, result.error) + kLeftUntouched);
        return;
    case PrefsProblem::Foreign:
        Debug::LogError(Described(path) + " is not a preference store (" + result.error + ")" +
                        kLeftUntouched);
        return;
    case PrefsProblem::Damaged:
    case PrefsProblem::Unusable:
        ReportMemoryOnly(path, result.error);
        return;
    }
}

// Opens the file, moving it aside once if SQLite finds it damaged. Null when the store is not
// written to.
std::unique_ptr<PrefsDatabase> OpenDatabase(const fs::path& path, PrefMap& values,
                                            std::chrono::milliseconds busyTimeout) {
    if (auto reason = PrepareLocation(path); !reason.empty()) {
        ReportMemoryOnly(path, reason);
        return nullptr;
    }
    auto result = PrefsDatabase::Open(path, busyTimeout);
    std::error_code ec;
    if (result.problem == PrefsProblem::Damaged && fs::exists(path, ec)) {
        std::string moveError;
        const auto aside = MoveAside(path, moveError);
        if (!aside) {
            ReportMemoryOnly(path, result.error + ", and it cannot be moved aside: " + moveError);
            return nullptr;
        }
        Debug::LogError(Described(path) + " is corrupt (" + result.error + "); moved aside to " +
                        Quoted(*aside) + "; starting a fresh store");
        // Replaces the whole first result, including any values read from the damaged file. This
        // second result is final: there is no further move.
        result = PrefsDatabase::Open(path, busyTimeout);
    }
    ReportProblem(path, result, busyTimeout);
    // Taken even when the database is null, so the values of a read-only store can still be read.
    values = std::move(result.values);
    return std::move(result.database);
}

// What to say of a failed write, or "" while a lock has held the writes up for less than the busy
// time-out: another game sharing the store may hold it for a moment.
std::string WriteFailure(StoreState& state, const PrefsDatabase::Failure& failure,
                         std::chrono::steady_clock::time_point start) {
    if (failure.problem != PrefsProblem::Busy)
        return Described(state.path) + " could not be written (" + failure.reason + ")";
    if (!state.lockedSince)
        state.lockedSince = start;
    if (std::chrono::steady_clock::now() - *state.lockedSince < state.busyTimeout)
        return {};
    return StayedLocked(state.path, state.busyTimeout, failure.reason);
}

} // namespace

// Close comes first because it still needs the old path, time-out and database to write what is
// left.
void PrefsStore::Open(const fs::path& path, std::chrono::milliseconds busyTimeout) {
    Close();
    auto& state = State();
    state.path = path;
    state.busyTimeout = busyTimeout;
    state.database = OpenDatabase(path, state.values, busyTimeout);
}

// A closed store is already an empty one without a database, so nothing more has to be set up.
void PrefsStore::OpenInMemory() {
    Close();
}

void PrefsStore::Flush() {
    Write(kFrameBusyWait);
}

void PrefsStore::Write(std::chrono::milliseconds busyTimeout) {
    auto& state = State();
    if (!state.database || state.dirty.empty())
        return;
    const auto start = std::chrono::steady_clock::now();
    auto failure = state.database->Write(state.dirty, state.values, busyTimeout);
    if (!failure) {
        state.dirty.clear();
        state.lockedSince.reset();
        if (!state.lastWriteError.empty())
            Debug::Log(Described(state.path) + " written again");
        state.lastWriteError.clear();
        return;
    }
    auto error = WriteFailure(state, failure, start);
    if (error.empty() || error == state.lastWriteError)
        return;
    Debug::LogError(error + "; keeping " + std::to_string(state.dirty.size()) +
                    " changed keys for the next flush");
    state.lastWriteError = std::move(error);
}

// Harmless when nothing is open: Write returns at once and the state is merely reset. Keys that
// still cannot be written are reported and then dropped with the rest.
void PrefsStore::Close() {
    auto& state = State();
    // The last chance to write: a lock is waited for as long as at the open.
    Write(state.busyTimeout);
    if (!state.dirty.empty())
        Debug::LogError(Described(state.path) + " closed with " +
                        std::to_string(state.dirty.size()) + " changed keys not written");
    state = StoreState{};
}

fs::path PrefsStore::DefaultPath() {
    return UserDataFolder() / "prefs.sqlite";
}

std::vector<PrefsStore::Entry> PrefsStore::Dump() {
    std::vector<Entry> entries;
    for (const auto& [key, value] : State().values) {
        if (const auto* i = std::get_if<int>(&value))
            entries.push_back({key, Entry::Type::Int, *i, 0.0f, {}});
        else if (const auto* f = std::get_if<float>(&value))
            entries.push_back({key, Entry::Type::Float, 0, *f, {}});
        else
            entries.push_back({key, Entry::Type::String, 0, 0.0f, std::get<std::string>(value)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

const PrefsStore::Value* PrefsStore::Find(std::string_view key) {
    const auto& values = State().values;
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// Setting an equal value leaves the key clean, so code that repeats a Set every frame causes no
// disk writes. A key changed from 1 to 2 and back between flushes stays dirty and is written once.
void PrefsStore::Set(const std::string& key, Value value) {
    auto& values = State().values;
    const auto it = values.find(key);
    if (it != values.end() && SameValue(it->second, value))
        return;
    if (it == values.end())
        values.emplace(key, std::move(value));
    else
        it->second = std::move(value);
    MarkDirty(key);
}

// Deleting an absent key marks nothing, so it causes no write.
void PrefsStore::Delete(const std::string& key) {
    if (State().values.erase(key) > 0)
        MarkDirty(key);
}

void PrefsStore::DeleteEverything() {
    auto& state = State();
    // The keys must be marked before the clear, which destroys them.
    for (const auto& [key, value] : state.values)
        MarkDirty(key);
    state.values.clear();
}

} // namespace engine
