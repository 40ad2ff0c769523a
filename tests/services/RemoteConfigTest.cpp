#include "platform/services/RemoteConfig.h"

#include "GameConfigData.h"
#include "platform/services/MainThreadQueue.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

using namespace engine;
using namespace std::chrono_literals;

namespace {

constexpr auto kWait = 10s;

// A configuration server on 127.0.0.1 at an ephemeral port.
class ConfigServer {
public:
    ConfigServer() {
        server_.Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content(R"({"FarmingData": "{\"AO\":true}", "Version": 2})",
                            "application/json");
        });
        server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"FarmingData": "{}"})", "application/json");
        });
        server_.Get("/bad", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"FarmingData": )", "application/json");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++slowRequests_;
            arrived_.notify_all();
            released_.wait_for(lock, kWait, [this] { return release_; });
            res.set_content(R"({"FarmingData": "late"})", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~ConfigServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    [[nodiscard]] int Hits() const { return hits_; }
    bool WaitForSlowRequest() {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, kWait, [this] { return slowRequests_ > 0; });
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<int> hits_{0};
    std::mutex mutex_;
    std::condition_variable released_;
    std::condition_variable arrived_;
    bool release_ = false;
    int slowRequests_ = 0;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    ::close(fd);
    return ntohs(addr.sin_port);
}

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
    EXPECT_EQ(server.Hits(), 2) << "a zero cache age always asks the source";

    auto cached = config_.FetchAsync(1h);
    ASSERT_TRUE(cached.Wait(kWait));
    EXPECT_TRUE(cached.IsCompletedSuccessfully());
    EXPECT_EQ(server.Hits(), 2) << "a fresh fetch is younger than an hour";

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
    ASSERT_TRUE(server.WaitForSlowRequest());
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
