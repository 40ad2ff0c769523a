#include "platform/services/RemoteConfig.h"

#include "GameConfigData.h"
#include "platform/core/Log.h"
#include "platform/services/MainThreadQueue.h"
#include "support/LocalHttpServer.h"
#include "support/TrickleServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

using namespace engine;
using namespace std::chrono_literals;

namespace {

constexpr auto kWait = 10s;

// A configuration server: "/fail" answers 500, "/bad" is broken JSON, "/slow" is held.
class ConfigServer : public test_support::LocalHttpServer {
public:
    ConfigServer()
        : LocalHttpServer({{"/ok", 200, R"({"FarmingData": "{\"AO\":true}", "Version": 2})"},
                           {"/fail", 500, R"({"FarmingData": "{}"})"},
                           {"/bad", 200, R"({"FarmingData": )"},
                           {"/slow", 200, R"({"FarmingData": "late"})", true}}) {}
};

using test_support::ClosedPort;

class RemoteConfigThreaded : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadQueue::Clear();
        Log::SetKeepEntries(true);
        Log::Reset();
        dir_ = std::filesystem::temp_directory_path() /
               ("remote-config-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        config_.Reset();
        MainThreadQueue::Clear();
        Log::Reset();
        std::filesystem::remove_all(dir_);
    }

    // The warnings the client has handed to the main thread.
    static std::vector<std::string> Warnings() {
        MainThreadQueue::Drain();
        std::vector<std::string> warnings;
        for (const auto& entry : Log::Entries()) {
            if (entry.level == LogLevel::Warning)
                warnings.push_back(entry.message);
        }
        return warnings;
    }

    std::string WriteFile(const std::string& name, const std::string& text) {
        auto path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }

    // Fetches with a zero cache age and waits; returns the finished task.
    Task<void> Fetch() {
        auto task = config_.FetchAsync(0ms);
        EXPECT_TRUE(task.Wait(kWait));
        return task;
    }
    bool Activate() {
        auto task = config_.ActivateAsync();
        EXPECT_TRUE(task.Wait(kWait));
        return task.Result();
    }

    std::filesystem::path dir_;
    RemoteConfig config_;
};

TEST_F(RemoteConfigThreaded, FetchedValuesApplyOnlyOnActivation) {
    config_.SetDefaults({{"FarmingData", "default"}, {"Only", "d"}});
    config_.SetSource(WriteFile("config.json", R"({"FarmingData": "{\"AO\":true}", "Count": 3,
                                                  "Nested": {"a": [1, 2]}})"));
    EXPECT_FALSE(Activate()) << "nothing fetched yet";
    EXPECT_EQ(config_.GetValue("FarmingData").StringValue, "default");
    EXPECT_EQ(config_.GetValue("FarmingData").Source, ConfigValueSource::Default);

    EXPECT_TRUE(Fetch().IsCompletedSuccessfully());
    EXPECT_EQ(config_.GetValue("FarmingData").StringValue, "default") << "fetched, not active";
    EXPECT_TRUE(Activate());
    EXPECT_FALSE(Activate()) << "the active values are the newest";

    EXPECT_EQ(config_.GetValue("FarmingData").StringValue, R"({"AO":true})");
    EXPECT_EQ(config_.GetValue("FarmingData").Source, ConfigValueSource::Remote);
    EXPECT_EQ(config_.GetValue("Count").StringValue, "3");
    EXPECT_EQ(config_.GetValue("Nested").StringValue, R"({"a":[1,2]})");
    EXPECT_EQ(config_.GetValue("Only").StringValue, "d");
    EXPECT_EQ(config_.GetValue("Missing").StringValue, "");
    EXPECT_EQ(config_.GetValue("Missing").Source, ConfigValueSource::Static);
}

TEST_F(RemoteConfigThreaded, FetchesOverHttpAndHonoursTheCacheAge) {
    ConfigServer server;
    config_.SetSource(server.Url("/ok"));
    EXPECT_TRUE(Fetch().IsCompletedSuccessfully());
    EXPECT_TRUE(Fetch().IsCompletedSuccessfully());
    EXPECT_EQ(server.Hits("/ok"), 2) << "a zero cache age always asks the source";

    auto cached = config_.FetchAsync(1h);
    ASSERT_TRUE(cached.Wait(kWait));
    EXPECT_TRUE(cached.IsCompletedSuccessfully());
    EXPECT_EQ(server.Hits("/ok"), 2) << "a fresh fetch is younger than an hour";

    EXPECT_TRUE(Activate());
    EXPECT_EQ(config_.GetValue("FarmingData").StringValue, R"({"AO":true})");
    EXPECT_EQ(config_.GetValue("Version").StringValue, "2");
}

TEST_F(RemoteConfigThreaded, FailingSourcesChangeNothing) {
    ConfigServer server;
    config_.SetSource(WriteFile("good.json", R"({"FarmingData": "good"})"));
    ASSERT_TRUE(Fetch().IsCompletedSuccessfully());
    ASSERT_TRUE(Activate());
    ASSERT_TRUE(config_.SetConfigSettingsAsync({.fetchTimeout = 300ms}).Wait(kWait));

    std::string deep(40, '[');
    struct Case {
        std::string source;
        std::string error;
    };
    const std::vector<Case> cases{
        {server.Url("/fail"), "answered HTTP 500"},
        {server.Url("/slow"), "within 300 ms"},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/ok", "unreachable"},
        {server.Url("/bad"), "not valid JSON"},
        {WriteFile("bad.json", R"({"FarmingData": "x",})"), "not valid JSON"},
        {WriteFile("array.json", R"(["FarmingData"])"), "not a JSON object"},
        {WriteFile("deep.json", R"({"FarmingData": )" + deep), "deeper than 32"},
        {(dir_ / "missing.json").string(), "cannot be opened"},
        {"ftp://127.0.0.1/config.json", "not supported"},
        {"", "no remote configuration source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Log::Reset();
        config_.SetSource(c.source);
        auto task = Fetch();
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_NE(task.Error().find(c.error), std::string::npos) << task.Error();
        EXPECT_FALSE(Activate());
        EXPECT_EQ(config_.GetValue("FarmingData").StringValue, "good");
        EXPECT_EQ(Warnings(),
                  std::vector<std::string>{"Remote configuration fetch failed: " + task.Error()});
    }
}

// Trickled one byte every 20 ms, each far inside the socket time-outs.
std::string HeldHeaders() {
    return "HTTP/1.1 200 OK\r\nX-Padding: " + std::string(100'000, 'p');
}
std::string HeldBody() {
    return "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(100'000, ' ');
}

TEST_F(RemoteConfigThreaded, OneDeadlineCoversHeadersAndBodyHoweverSlowlySent) {
    ASSERT_TRUE(config_.SetConfigSettingsAsync({.fetchTimeout = 300ms}).Wait(kWait));
    const std::pair<const char*, std::string> cases[] = {
        {"headers", HeldHeaders()},
        {"body", HeldBody()},
    };
    for (const auto& [name, response] : cases) {
        SCOPED_TRACE(name);
        test_support::TrickleServer server(response, response.find("\r\n\r\n") + 4, 20ms);
        config_.SetSource(server.Url("/config"));
        auto task = config_.FetchAsync(0ms);
        ASSERT_TRUE(task.Wait(kWait));
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_NE(task.Error().find("did not answer in full within 300 ms"), std::string::npos)
            << task.Error();
    }
}

TEST_F(RemoteConfigThreaded, ShutdownEndsAFetchInFlightAtOnce) {
    ASSERT_TRUE(config_.SetConfigSettingsAsync({.fetchTimeout = 1h}).Wait(kWait));
    const auto response = HeldHeaders();
    test_support::TrickleServer server(response, 0, 20ms);
    config_.SetSource(server.Url("/config"));
    auto fetch = config_.FetchAsync(0ms);
    for (int i = 0; i < 1000 && server.Accepted() == 0; ++i)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(server.Accepted(), 1);

    auto reset = std::async(std::launch::async, [this] { config_.Reset(); });
    EXPECT_EQ(reset.wait_for(kWait), std::future_status::ready)
        << "shutdown waits on the fetch's deadline, an hour away";
    EXPECT_TRUE(fetch.IsFaulted());
    EXPECT_NE(fetch.Error().find("was cancelled by shutdown"), std::string::npos) << fetch.Error();
}

TEST_F(RemoteConfigThreaded, AddressIsCheckedBeforeItIsUsed) {
    const std::string longHost(20'000, 'h');
    struct Case {
        std::string address;
        std::string error;
    };
    const std::vector<Case> cases{
        {"http://" + longHost + "/config", "is longer than 2048 characters"},
        {"http://" + std::string(300, 'h') + "/config", "has a malformed host"},
        {"http://" + std::string(64, 'h') + ".example/config", "has a malformed host"},
        {"http://127.0.0.1:99999999999999999999/config", "has a port out of range"},
        {"http://127.0.0.1:65536/config", "has a port out of range"},
        {"http://127.0.0.1:0/config", "has a port out of range"},
        {"http://127.0.0.1:/config", "has a malformed port"},
        {"http://127.0.0.1:+80/config", "has a malformed port"},
        {"http://127.0.0.1:8o/config", "has a malformed port"},
        {"http:///config", "names no host"},
        {"http://:80/config", "names no host"},
        {"http://bad_host/config", "has a malformed host"},
        {"http://a..b/config", "has a malformed host"},
        {"http://-a.example/config", "has a malformed host"},
        {"http://[::1/config", "has a malformed IPv6 host"},
        {"http://user:secret@127.0.0.1/config", "has user information"},
        {"http://127.0.0.1/a b", "has spaces or control characters"},
        {"http://127.0.0.1/config\r\nX-Injected: 1", "has spaces or control characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.substr(0, 80));
        config_.SetSource(c.address);
        auto task = Fetch();
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_NE(task.Error().find(c.error), std::string::npos) << task.Error();
        EXPECT_LT(task.Error().size(), 250u) << "the address is cut short in the message";
    }

    ConfigServer server;
    for (const auto& address : {server.Url("/ok"), server.Url("/ok?v=1#top")}) {
        config_.SetSource(address);
        EXPECT_TRUE(Fetch().IsCompletedSuccessfully()) << address;
    }
    EXPECT_EQ(server.Hits("/ok"), 2);
}

TEST_F(RemoteConfigThreaded, ContinuationsRunOnTheMainThreadWhenDrained) {
    config_.SetSource(WriteFile("config.json", R"({"k": "v"})"));
    ASSERT_TRUE(Fetch().IsCompletedSuccessfully());
    std::vector<std::string> ran;
    auto mainThread = std::this_thread::get_id();
    auto activation = config_.ActivateAsync();
    activation.ContinueWithOnMainThread([&](Task<bool> task) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        ran.push_back(task.Result() ? "activated" : "unchanged");
    });
    ASSERT_TRUE(activation.Wait(kWait));
    ASSERT_TRUE(config_.WaitIdle(kWait));
    EXPECT_TRUE(ran.empty());

    activation.ContinueWithOnMainThread([&](Task<bool>) { ran.push_back("late"); });
    EXPECT_TRUE(ran.empty()) << "never inside the call";
    EXPECT_EQ(MainThreadQueue::Drain(), 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"activated", "late"}));
}

TEST_F(RemoteConfigThreaded, SettingsApplyToLaterFetches) {
    auto settings = config_.SetConfigSettingsAsync({.fetchTimeout = 250ms});
    ASSERT_TRUE(settings.Wait(kWait));
    EXPECT_TRUE(settings.IsCompletedSuccessfully());
    EXPECT_EQ(config_.Settings().fetchTimeout, 250ms);
}

TEST_F(RemoteConfigThreaded, ResetCancelsWaitingTasksWithoutTheirContinuations) {
    ConfigServer server;
    config_.SetSource(server.Url("/slow"));
    ASSERT_TRUE(config_.SetConfigSettingsAsync({.fetchTimeout = 200ms}).Wait(kWait));
    auto fetch = config_.FetchAsync(0ms);
    auto activation = config_.ActivateAsync();
    bool ran = false;
    activation.ContinueWithOnMainThread([&](Task<bool>) { ran = true; });
    ASSERT_TRUE(server.WaitForHeldRequest(kWait));
    config_.Reset();

    EXPECT_TRUE(fetch.IsFaulted()) << "the fetch in flight ends by its time-out";
    EXPECT_TRUE(activation.IsCanceled());
    EXPECT_TRUE(activation.IsCompleted());
    MainThreadQueue::Drain();
    EXPECT_FALSE(ran);
    EXPECT_EQ(config_.Source(), RemoteConfig::DefaultSource());
}

TEST_F(RemoteConfigThreaded, ShippedConfigurationCarriesTheSwitches) {
    auto& client = RemoteConfig::DefaultInstance();
    client.Reset();
    auto fetch = client.FetchAsync(0ms);
    ASSERT_TRUE(fetch.Wait(kWait));
    ASSERT_TRUE(fetch.IsCompletedSuccessfully()) << fetch.Error();
    auto activation = client.ActivateAsync();
    ASSERT_TRUE(activation.Wait(kWait));
    GameConfigData record;
    std::string error;
    EXPECT_TRUE(
        GameConfigData::FromJson(client.GetValue("FarmingData").StringValue, record, &error))
        << error;
    EXPECT_TRUE(record.splashinter);
    client.Reset();
}

} // namespace
