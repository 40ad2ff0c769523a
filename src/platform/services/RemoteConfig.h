#pragma once

#include "platform/services/ServiceThread.h"
#include "platform/services/Task.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct ConfigSettings {
    std::chrono::milliseconds fetchTimeout{0}; // 0: RemoteConfig::kDefaultFetchTimeout
    std::chrono::milliseconds minimumFetchInterval{0};
};

// Lets shutdown end a fetch in flight at once.
struct FetchControl {
    std::mutex mutex;
    std::condition_variable wake;
    bool cancelled = false;

    void SetCancelled(bool cancelled);
    [[nodiscard]] bool IsCancelled();
};

enum class ConfigValueSource { Static, Default, Remote };

struct ConfigValue {
    std::string StringValue; // "" when the key has no value
    ConfigValueSource Source = ConfigValueSource::Static;
};

// The remote configuration client. Values come in three layers: defaults set by the game, the
// last fetched set, and the active set that GetValue reads (falling back to the defaults).
// Fetch and activation run as tasks on the client's own thread, in the order they were asked.
//
// The source is a JSON file path or an http:// address serving a JSON object of key -> string
// (other values are kept as their JSON text). A source that cannot be read, answers with other
// than 200, is slower than the fetch time-out, or is not such an object fails the fetch, which
// is logged as a warning, and changes nothing. The fetch time-out is one deadline for
// connecting, the headers and the body; an address is checked before it is used.
class RemoteConfig {
public:
    static constexpr std::chrono::milliseconds kDefaultFetchTimeout{5000};
    static constexpr std::size_t kMaxSourceBytes = 1 << 20;
    static constexpr std::size_t kMaxAddressLength = 2048;

    RemoteConfig();
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    [[nodiscard]] static RemoteConfig& DefaultInstance();
    // The shipped content/remote-config.json.
    [[nodiscard]] static std::string DefaultSource();

    // Also starts the service's thread, so that no frame pays for its start.
    void SetSource(std::string source);
    [[nodiscard]] std::string Source() const;

    Task<void> SetConfigSettingsAsync(ConfigSettings settings);
    [[nodiscard]] ConfigSettings Settings() const;
    void SetDefaults(std::map<std::string, std::string> defaults);

    // Asks the source unless the last successful fetch is younger than `cacheExpiration`;
    // zero always asks.
    Task<void> FetchAsync(std::chrono::milliseconds cacheExpiration);
    // Same, with the minimum fetch interval of the settings as the cache expiration.
    Task<void> FetchAsync();
    // True when the fetched values were newer than the active ones and are now active.
    Task<bool> ActivateAsync();

    [[nodiscard]] ConfigValue GetValue(std::string_view key) const;

    // Fast-forward: tasks run when CatchUp reaches them in game time, and the cache age counts
    // in game time (see ServiceThread).
    void UseGameTime(bool gameTime, std::int64_t nowUs);
    void CatchUp(std::int64_t nowUs);

    // For tests: until every task asked for so far has completed. False on time-out.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // Ends a fetch in flight and joins the thread; tasks not yet completed are cancelled
    // without running their continuations. Layers, settings and the source return to their
    // start.
    void Reset();

private:
    using Values = std::map<std::string, std::string, std::less<>>;

    void Fetch(std::chrono::milliseconds cacheExpiration, TaskCompletionSource<void> done);
    void Activate(TaskCompletionSource<bool> done);

    mutable std::mutex mutex_;
    std::string source_;
    ConfigSettings settings_;
    Values defaults_;
    std::optional<Values> fetched_;
    Values active_;
    int fetchedGeneration_ = 0;
    int activeGeneration_ = 0;
    std::optional<std::int64_t> lastFetch_; // on the thread's clock, in microseconds
    FetchControl fetchControl_;
    // Last: destroyed first, so no job outlives the members it uses.
    ServiceThread thread_{"remote config"};
};

} // namespace engine
