#include "platform/services/RemoteConfig.h"

#include "platform/core/ContentPaths.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/core/ShippedContent.h"
#include "platform/services/JsonText.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/internal/HttpGet.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <thread>
#include <utility>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;
using Values = std::map<std::string, std::string, std::less<>>;

// Exactly one side is meaningful: `values` is set on success, and `error` says why when it is not.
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
    // Strings are stored without their quotes, other values as their JSON text: "a" becomes a, 5
    // becomes 5, true becomes true, and a nested object stays one string of JSON.
    for (const auto& [key, value] : json->items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return {std::move(values), ""};
}

Outcome ReadFile(const std::string& path) {
    const std::string shown = "remote configuration file " + path;
    std::string body;
    switch (ReadFileText(path, body, RemoteConfig::kMaxSourceBytes)) {
    case FileReadResult::Read:
        return ParseValues(body, path);
    case FileReadResult::Folder:
        return Failed(shown + " " + std::string(kFolderNotFile));
    case FileReadResult::CannotOpen:
        return Failed(shown + " cannot be opened");
    case FileReadResult::TooLarge:
        return Failed(shown + " is larger than " + std::to_string(RemoteConfig::kMaxSourceBytes) +
                      " bytes");
    case FileReadResult::CannotRead:
        break;
    }
    return Failed(shown + " cannot be read");
}

// A value quoted in a message, cut short.
std::string Shown(std::string_view value) {
    constexpr std::size_t kShown = 80;
    return value.size() <= kShown ? std::string(value)
                                  : std::string(value.substr(0, kShown)) + "...";
}

struct HttpAddress {
    std::string host; // an IPv6 address without its brackets
    int port = 80;
    std::string path;
};

bool IsHostNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// Why `host` is no host name, IPv4 or bracketed IPv6 address; "" when it is one.
std::string CheckHost(std::string_view host) {
    if (host.empty())
        return "names no host";
    if (host.front() == '[') {
        // The size test refuses "[]", which has brackets but no address between them.
        const bool ip6 =
            host.size() > 2 && host.back() == ']' &&
            host.substr(1, host.size() - 2).find_first_not_of("0123456789abcdefABCDEF:.") ==
                std::string_view::npos;
        return ip6 ? "" : "has a malformed IPv6 host";
    }
    if (host.size() > 253 || !std::all_of(host.begin(), host.end(), IsHostNameChar))
        return "has a malformed host";
    // Walks the labels between dots; a dotted IPv4 address passes by the same rule. The bound is
    // `<=` so that a trailing dot yields one more, empty label: "a." is refused just as "a..b" is.
    for (std::size_t start = 0; start <= host.size();) {
        const auto dot = std::min(host.find('.', start), host.size());
        const auto label = host.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return "has a malformed host";
        start = dot + 1;
    }
    return "";
}

// Why the text after ':' is no port; "" when it is one.
std::string ParsePort(std::string_view text, int& port) {
    const auto* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, port);
    // Tested before `ec`, so text that is not wholly a number is malformed, while a number too big
    // for int has been read to its end and is reported as out of range. The empty test must come
    // before `front()`.
    if (text.empty() || last != end || text.front() == '+')
        return "has a malformed port";
    if (ec != std::errc() || port < 1 || port > 65535)
        return "has a port out of range (1 to 65535)";
    return "";
}

// Splits an http:// address, refusing what is not one before any of it reaches the library.
std::string ParseHttpAddress(std::string_view address, HttpAddress& out) {
    constexpr std::string_view kScheme = "http://";
    if (address.size() > RemoteConfig::kMaxAddressLength)
        return "is longer than " + std::to_string(RemoteConfig::kMaxAddressLength) + " characters";
    // Bytes outside ASCII fail as well, whether char is signed (negative) or unsigned (above 126).
    // A line break let through here would end up in the request line.
    const bool printable =
        std::all_of(address.begin(), address.end(), [](char c) { return c > ' ' && c < 127; });
    if (!printable)
        return "has spaces or control characters";
    // Relies on the caller having checked the prefix, as ReadSource does; it is cut off here
    // without another look.
    const auto rest = address.substr(kScheme.size());
    const auto authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const auto authority = rest.substr(0, authorityEnd);
    if (authority.find('@') != std::string_view::npos)
        return "has user information, which is not supported";
    auto host = authority;
    const auto colon = authority.rfind(':');
    // A colon counts as the port separator only when no ']' follows it. In "[::1]:8080" the last
    // colon starts the port; in "[::1]" it belongs to the address and the port stays 80.
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        host = authority.substr(0, colon);
        if (auto error = ParsePort(authority.substr(colon + 1), out.port); !error.empty())
            return error;
    }
    if (auto error = CheckHost(host); !error.empty())
        return error;
    // CheckHost has refused an empty host, so `front()` has a character to read.
    out.host = host.front() == '[' ? host.substr(1, host.size() - 2) : host;
    out.path = std::string(rest.substr(authorityEnd));
    if (out.path.empty() || out.path.front() != '/')
        out.path.insert(0, 1, '/');
    return "";
}

Outcome ReadHttp(const std::string& address, std::chrono::milliseconds timeout,
                 FetchControl& control) {
    const std::string shown = "remote configuration address " + Shown(address);
    HttpAddress parsed;
    if (auto error = ParseHttpAddress(address, parsed); !error.empty())
        return Failed(shown + " " + error);

    std::string moduleError;
    const HttpGetFunction get = LoadHttpGet(moduleError);
    if (!get)
        return Failed("remote configuration " + Shown(address) +
                      " cannot be fetched: " + moduleError);
    const HttpGetRequest request{std::move(parsed.host), parsed.port,
                                 std::move(parsed.path), timeout,
                                 Clock::now() + timeout, RemoteConfig::kMaxSourceBytes};
    HttpGetAnswer answer;
    get(request, control, answer);
    if (answer.late && control.IsCancelled())
        return Failed("remote configuration " + Shown(address) + " was cancelled by shutdown");
    // A read ends early either at the deadline or because the source closed or reset the
    // connection; the library says only that the read failed.
    if (answer.late || (answer.readFailed && Clock::now() >= request.deadline))
        return Failed("remote configuration " + Shown(address) + " did not answer in full within " +
                      std::to_string(timeout.count()) + " ms");
    if (answer.readFailed)
        return Failed("remote configuration " + Shown(address) +
                      " closed the connection before answering in full");
    if (answer.tooLarge)
        return Failed("remote configuration " + Shown(address) + " is larger than " +
                      std::to_string(RemoteConfig::kMaxSourceBytes) + " bytes");
    if (!answer.answered)
        return Failed("remote configuration " + Shown(address) +
                      " is unreachable: " + answer.error);
    if (answer.status != 200)
        return Failed("remote configuration " + Shown(address) + " answered HTTP " +
                      std::to_string(answer.status));
    return ParseValues(answer.body, Shown(address));
}

Outcome ReadSource(const std::string& source, std::chrono::milliseconds timeout,
                   FetchControl& control) {
    if (source.empty())
        return Failed("no remote configuration source is set");
    if (source.starts_with("http://"))
        return ReadHttp(source, timeout, control);
    if (source.find("://") != std::string::npos)
        return Failed("remote configuration address " + Shown(source) +
                      " is not supported: use a file path or an http:// address");
    return ReadFile(source);
}

} // namespace

void FetchControl::SetCancelled(bool cancelled) {
    {
        std::lock_guard lock(mutex);
        this->cancelled = cancelled;
    }
    // Wakes a watchdog waiting for its deadline, so a fetch in flight ends now.
    wake.notify_all();
}

bool FetchControl::IsCancelled() {
    std::lock_guard lock(mutex);
    return cancelled;
}

RemoteConfig::RemoteConfig() : source_(DefaultSource()) {}

RemoteConfig::~RemoteConfig() {
    thread_.Stop([this] { fetchControl_.SetCancelled(true); });
}

RemoteConfig& RemoteConfig::DefaultInstance() {
    static RemoteConfig instance;
    return instance;
}

std::string RemoteConfig::DefaultSource() {
    return ContentPaths::RemoteConfig(ShippedContentRoot()).string();
}

void RemoteConfig::SetSource(std::string source) {
    {
        std::lock_guard lock(mutex_);
        source_ = std::move(source);
    }
    thread_.Start();
}

std::string RemoteConfig::Source() const {
    std::lock_guard lock(mutex_);
    return source_;
}

Task<void> RemoteConfig::SetConfigSettingsAsync(ConfigSettings settings) {
    TaskCompletionSource<void> done;
    // Goes through the thread's queue like the fetches, so the settings do not change halfway
    // through one; the returned task completes once they are in force.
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
    // Replaces the whole set. The entries are copied into a map with a transparent comparator,
    // which lets GetValue search by string_view without building a string.
    defaults_ = Values(defaults.begin(), defaults.end());
}

Task<void> RemoteConfig::FetchAsync(std::chrono::milliseconds cacheExpiration) {
    TaskCompletionSource<void> done;
    thread_.Post([this, cacheExpiration, done] { Fetch(cacheExpiration, done); });
    return done.GetTask();
}

Task<void> RemoteConfig::FetchAsync() {
    TaskCompletionSource<void> done;
    // The interval is read when the task runs, not when it is posted, so a settings change
    // completed in between applies.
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
    // Values fetched but not yet activated are not consulted. A key found in neither map gives a
    // default-constructed ConfigValue.
    if (auto it = active_.find(key); it != active_.end())
        return {it->second, ConfigValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end())
        return {it->second, ConfigValueSource::Default};
    return {};
}

void RemoteConfig::UseGameTime(bool gameTime, std::int64_t nowUs) {
    thread_.UseGameTime(gameTime, nowUs);
    std::lock_guard lock(mutex_);
    lastFetch_.reset(); // its age was counted on the other clock
}

void RemoteConfig::CatchUp(std::int64_t nowUs) {
    thread_.CatchUp(nowUs);
}

bool RemoteConfig::WaitIdle(std::chrono::milliseconds timeout) {
    return thread_.WaitIdle(timeout);
}

void RemoteConfig::Reset() {
    // A fetch in flight ends now rather than at its deadline, and no task starts after it.
    thread_.Stop([this] { fetchControl_.SetCancelled(true); });
    // Only after the stop: cleared earlier, the running fetch could miss the cancel; left set, the
    // next HTTP fetch would be ended at once.
    fetchControl_.SetCancelled(false);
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
        // With an expiration of 1000 ms and a last fetch 400000 us ago, 400000 < 1000000 holds and
        // the task succeeds without reading the source. An expiration of 0, or no earlier fetch,
        // goes to the source.
        const auto ageUs = lastFetch_ ? thread_.NowUs() - *lastFetch_ : 0;
        if (cacheExpiration.count() > 0 && lastFetch_ &&
            ageUs < std::chrono::microseconds(cacheExpiration).count()) {
            done.SetResult();
            return;
        }
        // Source and time-out are copied so that the read below needs no lock; a SetSource during
        // the read takes effect with the next fetch.
        source = source_;
        timeout =
            settings_.fetchTimeout.count() > 0 ? settings_.fetchTimeout : kDefaultFetchTimeout;
    }
    auto outcome = ReadSource(source, timeout, fetchControl_);
    if (!outcome.values) {
        // Logged here, as the game's own code does not report a failed fetch.
        PostToMain([text = "Remote configuration fetch failed: " + outcome.error] {
            Debug::LogWarning(text);
        });
        // `fetched_` and `lastFetch_` stay as they were, so earlier values survive and a failure
        // does not count as a recent fetch.
        done.SetFaulted(outcome.error);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        fetched_ = std::move(outcome.values);
        ++fetchedGeneration_;
        lastFetch_ = thread_.NowUs();
    }
    done.SetResult();
}

void RemoteConfig::Activate(TaskCompletionSource<bool> done) {
    bool activated = false;
    {
        std::lock_guard lock(mutex_);
        // Two fetches followed by two activations: the first finds generation 2 against 0, copies
        // and gives true; the second finds 2 against 2 and gives false. A fetch that brought
        // identical values still counts as new.
        if (fetched_ && fetchedGeneration_ > activeGeneration_) {
            active_ = *fetched_;
            activeGeneration_ = fetchedGeneration_;
            activated = true;
        }
    }
    done.SetResult(activated);
}

} // namespace engine
