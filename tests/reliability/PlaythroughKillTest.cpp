// The shipped playthrough killed with SIGKILL at random moments: afterwards every key holds a
// value it held at some frame end of an uninterrupted run (or is absent), and the store opens
// without being moved aside. GAME_KILL_CYCLES sets the number of kills (the long form of the
// reliability suite runs 1,000).

#include "platform/core/SceneManager.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/Services.h"
#include "platform/testing/World.h"
#include "tool/CommandInterpreter.h"
#include "tool/GameLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace engine;
using Values = std::map<std::string, std::set<std::string>>;

std::string Encode(const PrefsStore::Entry& e) {
    switch (e.type) {
    case PrefsStore::Entry::Type::Int:
        return "int " + std::to_string(e.i);
    case PrefsStore::Entry::Type::Float: {
        std::ostringstream s;
        s.precision(9);
        s << "float " << e.f;
        return s.str();
    }
    case PrefsStore::Entry::Type::String:
        return "string " + e.s;
    }
    return "";
}

// Plays the shipped demo script from build index 0 on the store at `prefs`. `afterFrame` runs
// after every frame.
void Play(const fs::path& prefs, const std::function<void()>& afterFrame) {
    engine::testing::World::Options options;
    options.prefsPath = prefs;
    engine::testing::World world(options);
    // As the `game` tool plays it: the services' latencies in game time, so that a loaded
    // machine cannot give the killed runs values the reference run never held.
    Services::UseGameTime(true);
    RemoteConfig::DefaultInstance().SetSource(
        (options.contentRoot / "remote-config.json").string());
    ASSERT_TRUE(world.LoadScene(0));
    gametool::GameLoop loop{gametool::GameLoop::Settings{}};
    loop.SetAfterFrame(afterFrame);
    std::ostringstream out;
    std::ifstream script(options.contentRoot / "scripts" / "demo.txt");
    ASSERT_TRUE(script);
    gametool::CommandInterpreter interpreter(loop, out, out);
    (void)interpreter.Run(script, "demo.txt");
}

int KillCycles() {
    const char* text = std::getenv("GAME_KILL_CYCLES");
    return text ? std::max(1, std::atoi(text)) : 3;
}

// Files beside the store other than its own journal files: a moved-aside copy among them.
std::vector<std::string> StrayFiles(const fs::path& store) {
    const std::string base = store.filename().string();
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(store.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name != base && name != base + "-wal" && name != base + "-shm" &&
            name != base + "-journal")
            stray.push_back(name);
    }
    return stray;
}

class PlaythroughKill : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("playthrough-kill-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(PlaythroughKill, EveryKeyKeepsAValueOfAFrameEndAndTheStoreStays) {
    // The uninterrupted run: every value each key holds at a frame end.
    Values seen;
    const auto started = std::chrono::steady_clock::now();
    Play(dir_ / "reference.sqlite", [&seen] {
        for (const auto& e : PrefsStore::Dump())
            seen[e.key].insert(Encode(e));
    });
    const auto runTime = std::chrono::steady_clock::now() - started;
    fs::remove_all(dir_);
    fs::create_directories(dir_);

    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<long long> killAfterUs(
        0, std::chrono::duration_cast<std::chrono::microseconds>(runTime).count());
    int killed = 0;
    for (int cycle = 0; cycle < KillCycles(); ++cycle) {
        const fs::path store = dir_ / ("cycle" + std::to_string(cycle)) / "prefs.sqlite";
        fs::create_directories(store.parent_path());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Play(store, [] {});
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        killed += WIFSIGNALED(status) ? 1 : 0;

        PrefsStore::Open(store);
        for (const auto& e : PrefsStore::Dump()) {
            ASSERT_TRUE(seen.count(e.key)) << "cycle " << cycle << ": unknown key " << e.key;
            EXPECT_TRUE(seen[e.key].count(Encode(e)))
                << "cycle " << cycle << ": " << e.key << " holds " << Encode(e);
        }
        PrefsStore::Close();
        EXPECT_TRUE(StrayFiles(store).empty())
            << "cycle " << cycle << ": the store was moved aside";
        fs::remove_all(store.parent_path());
    }
    RecordProperty("kills", killed);
}

} // namespace
