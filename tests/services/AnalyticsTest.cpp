#include "platform/services/Analytics.h"

#include "platform/core/Log.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using namespace engine;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Reset();
        Time::Reset();
        dir_ = std::filesystem::temp_directory_path() /
               ("analytics-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        Analytics::Reset();
        MainThreadQueue::Clear();
        Log::Reset();
        Time::Reset();
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(AnalyticsTest, AppendsOneJsonLinePerEventAndLogsIt) {
    auto path = dir_ / "sub" / "analytics.jsonl";
    Analytics::SetLogPath(path);
    Analytics::LogEvent("MainMenu_Enter");
    Time::BeginFrame(20'000);
    Analytics::LogEvent("Second \"quoted\"");
    ASSERT_TRUE(Analytics::Flush());

    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line),
              (nlohmann::json{{"event", "MainMenu_Enter"}, {"gameTimeUs", 0}}));
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line),
              (nlohmann::json{{"event", "Second \"quoted\""}, {"gameTimeUs", 20'000}}));
    EXPECT_FALSE(std::getline(in, line));

    ASSERT_EQ(Log::Entries().size(), 2u);
    EXPECT_EQ(Log::Entries()[0].level, LogLevel::Info);
    EXPECT_EQ(Log::Entries()[0].message, "Analytics event: MainMenu_Enter");
}

// The writer's thread reports through the main-thread queue, drained at the next frame.
TEST_F(AnalyticsTest, UnwritableLogIsReportedWithItsPath) {
    std::filesystem::create_directories(dir_);
    Analytics::SetLogPath(dir_); // a directory, not a file
    Analytics::LogEvent("MainMenu_Enter");
    ASSERT_TRUE(Analytics::Flush());
    EXPECT_EQ(MainThreadQueue::Drain(), 1);
    ASSERT_EQ(Log::Entries().size(), 2u);
    EXPECT_EQ(Log::Entries()[0].message, "Analytics event: MainMenu_Enter");
    EXPECT_EQ(Log::Entries()[1].level, LogLevel::Warning);
    EXPECT_NE(Log::Entries()[1].message.find(dir_.string()), std::string::npos);
}

int LineCount(const std::filesystem::path& path) {
    std::ifstream in(path);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

// The log is kept open between events: each event still lands in the file its path names then,
// and a path that could not be written is tried again at the next event.
TEST_F(AnalyticsTest, EachEventGoesToTheLogItsPathNamesThen) {
    const auto first = dir_ / "first.jsonl", second = dir_ / "second.jsonl";
    Analytics::SetLogPath(first);
    Analytics::LogEvent("One");
    Analytics::SetLogPath(second);
    Analytics::LogEvent("Two");
    Analytics::SetLogPath(first);
    Analytics::LogEvent("Three");
    ASSERT_TRUE(Analytics::Flush());
    EXPECT_EQ(LineCount(first), 2);
    EXPECT_EQ(LineCount(second), 1);

    const auto blocked = dir_ / "blocked";
    std::filesystem::create_directories(blocked / "inside");
    Analytics::SetLogPath(blocked);
    Analytics::LogEvent("Refused");
    ASSERT_TRUE(Analytics::Flush());
    std::filesystem::remove_all(blocked);
    Analytics::LogEvent("Written");
    ASSERT_TRUE(Analytics::Flush());
    EXPECT_EQ(LineCount(blocked), 1);
}

TEST_F(AnalyticsTest, DefaultPathIsInTheUserDataDirectory) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(Analytics::LogPath(), "/data/home/farmgame/analytics.jsonl");
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(Analytics::DefaultLogPath(), "/home/player/.local/share/farmgame/analytics.jsonl");
}

} // namespace
