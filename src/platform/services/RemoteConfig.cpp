#include "platform/services/RemoteConfig.h"

#include "platform/services/JsonText.h"

#include <httplib.h>

#include <fstream>
#include <utility>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;
using Values = std::map<std::string, std::string, std::less<>>;

struct Outcome {
    std::optional<Values> values;
    std::string error;
};

Outcome Failed(std::string error) {
    return {std::nullopt, std::move(error)};
}

Outcome ParseValues(std::string_view body, const std::string& source) {
    std::string error;
    auto json = ParseJsonText(body, error);
    if (!json)
        return Failed("remote configuration " + source + " is not valid JSON: " + error);
    if (!json->is_object())
        return Failed("remote configuration " + source + " is not a JSON object");
    Values values;
    for (const auto& [key, value] : json->items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return {std::move(values), ""};
}

Outcome ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Failed("remote configuration file " + path + " cannot be opened");
    std::string body;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        body.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (body.size() > RemoteConfig::kMaxSourceBytes)
            return Failed("remote configuration file " + path + " is larger than " +
                          std::to_string(RemoteConfig::kMaxSourceBytes) + " bytes");
    }
    if (in.bad())
        return Failed("remote configuration file " + path + " cannot be read");
    return ParseValues(body, path);
}

Outcome ReadHttp(const std::string& address, std::chrono::milliseconds timeout) {
    constexpr std::string_view kScheme = "http://";
    auto slash = address.find('/', kScheme.size());
    std::string origin = address.substr(0, slash);
    std::string path = slash == std::string::npos ? "/" : address.substr(slash);
    if (origin.size() == kScheme.size())
        return Failed("remote configuration address " + address + " names no host");

    httplib::Client client(origin);
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);
    // The socket time-outs are per read; the deadline bounds a source that trickles.
    auto deadline = Clock::now() + timeout;
    std::string body;
    bool late = false;
    bool tooLarge = false;
    auto result = client.Get(path, [&](const char* data, std::size_t length) {
        late = Clock::now() > deadline;
        tooLarge = body.size() + length > RemoteConfig::kMaxSourceBytes;
        if (late || tooLarge)
            return false;
        body.append(data, length);
        return true;
    });
    if (late || (!result && result.error() == httplib::Error::Read))
        return Failed("remote configuration " + address + " did not answer in full within " +
                      std::to_string(timeout.count()) + " ms");
    if (tooLarge)
        return Failed("remote configuration " + address + " is larger than " +
                      std::to_string(RemoteConfig::kMaxSourceBytes) + " bytes");
    if (!result)
        return Failed("remote configuration " + address +
                      " is unreachable: " + httplib::to_string(result.error()));
    if (result->status != 200)
        return Failed("remote configuration " + address + " answered HTTP " +
                      std::to_string(result->status));
    return ParseValues(body, address);
}

Outcome ReadSource(const std::string& source, std::chrono::milliseconds timeout) {
    if (source.empty())
        return Failed("no remote configuration source is set");
    if (source.starts_with("http://"))
        return ReadHttp(source, timeout);
    if (source.find("://") != std::string::npos)
        return Failed("remote configuration address " + source +
                      " is not supported: use a file path or an http:// address");
    return ReadFile(source);
}

} // namespace

RemoteConfig::RemoteConfig() : source_(DefaultSource()) {}

RemoteConfig& RemoteConfig::DefaultInstance() {
    static RemoteConfig instance;
    return instance;
}

std::string RemoteConfig::DefaultSource() {
#ifdef GAME_CONTENT_DIR
    return GAME_CONTENT_DIR "/remote-config.json";
#else
    return "content/remote-config.json";
#endif
}

void RemoteConfig::SetSource(std::string source) {
    std::lock_guard lock(mutex_);
    source_ = std::move(source);
}

std::string RemoteConfig::Source() const {
    std::lock_guard lock(mutex_);
    return source_;
}

Task<void> RemoteConfig::SetConfigSettingsAsync(ConfigSettings settings) {
    TaskCompletionSource<void> done;
    thread_.Post([this, settings, done]() mutable {
        {
            std::lock_guard lock(mutex_);
            settings_ = settings;
        }
        done.SetResult();
    });
    return done.GetTask();
}

ConfigSettings RemoteConfig::Settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void RemoteConfig::SetDefaults(std::map<std::string, std::string> defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = Values(defaults.begin(), defaults.end());
}

Task<void> RemoteConfig::FetchAsync(std::chrono::milliseconds cacheExpiration) {
    TaskCompletionSource<void> done;
    thread_.Post([this, cacheExpiration, done] { Fetch(cacheExpiration, done); });
    return done.GetTask();
}

Task<void> RemoteConfig::FetchAsync() {
    TaskCompletionSource<void> done;
    thread_.Post([this, done] { Fetch(Settings().minimumFetchInterval, done); });
    return done.GetTask();
}

Task<bool> RemoteConfig::ActivateAsync() {
    TaskCompletionSource<bool> done;
    thread_.Post([this, done] { Activate(done); });
    return done.GetTask();
}

ConfigValue RemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end())
        return {it->second, ConfigValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end())
        return {it->second, ConfigValueSource::Default};
    return {};
}

bool RemoteConfig::WaitIdle(std::chrono::milliseconds timeout) {
    return thread_.WaitIdle(timeout);
}

void RemoteConfig::Reset() {
    thread_.Stop();
    std::lock_guard lock(mutex_);
    source_ = DefaultSource();
    settings_ = {};
    defaults_.clear();
    fetched_.reset();
    active_.clear();
    fetchedGeneration_ = activeGeneration_ = 0;
    lastFetch_.reset();
}

void RemoteConfig::Fetch(std::chrono::milliseconds cacheExpiration,
                         TaskCompletionSource<void> done) {
    std::string source;
    std::chrono::milliseconds timeout;
    {
        std::lock_guard lock(mutex_);
        if (cacheExpiration.count() > 0 && lastFetch_ &&
            Clock::now() - *lastFetch_ < cacheExpiration) {
            done.SetResult();
            return;
        }
        source = source_;
        timeout =
            settings_.fetchTimeout.count() > 0 ? settings_.fetchTimeout : kDefaultFetchTimeout;
    }
    auto outcome = ReadSource(source, timeout);
    if (!outcome.values) {
        done.SetFaulted(outcome.error);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        fetched_ = std::move(outcome.values);
        ++fetchedGeneration_;
        lastFetch_ = Clock::now();
    }
    done.SetResult();
}

void RemoteConfig::Activate(TaskCompletionSource<bool> done) {
    bool activated = false;
    {
        std::lock_guard lock(mutex_);
        if (fetched_ && fetchedGeneration_ > activeGeneration_) {
            active_ = *fetched_;
            activeGeneration_ = fetchedGeneration_;
            activated = true;
        }
    }
    done.SetResult(activated);
}

} // namespace engine
