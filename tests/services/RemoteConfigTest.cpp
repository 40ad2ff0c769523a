#include "platform/services/RemoteConfig.h"

#include "GameConfigData.h"
#include "platform/services/MainThreadQueue.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
        dir_ = std::filesystem::temp_directory_path() /
               ("remote-config-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        config_.Reset();
        MainThreadQueue::Clear();
        std::filesystem::remove_all(dir_);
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
        config_.SetSource(c.source);
        auto task = Fetch();
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_NE(task.Error().find(c.error), std::string::npos) << task.Error();
        EXPECT_FALSE(Activate());
        EXPECT_EQ(config_.GetValue("FarmingData").StringValue, "good");
    }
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
