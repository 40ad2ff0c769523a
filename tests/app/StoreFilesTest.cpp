// Games run as a user would, looking at the files they leave: one store shared by two games
// started at once, and nothing written outside the folders a run was given.

#include "../prefs/PrefsTestSupport.h"
#include "GameRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

using engine::prefs_test::ExecSql;
using engine::prefs_test::OpenSqlite;

// Starts real game processes on stores in a temporary folder, then reads the SQLite files and
// folder listings they leave, so the checks do not rely on the games' own word. Folder and
// WriteScript prepare the input, game_run starts and finishes the processes, and StoredInt,
// DeleteKeys and FileNames work on the result. A store is inspected only after the games using it
// have ended.
class StoreFiles : public ::testing::Test {
protected:
    [[nodiscard]] fs::path Folder(const std::string& name) const {
        fs::create_directories(dir_.Path() / name);
        return dir_.Path() / name;
    }
    [[nodiscard]] std::string WriteScript(const std::string& name, const std::string& text) const {
        const auto path = dir_.Path() / name;
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before a game opens it.
        std::ofstream(path) << text;
        return path.string();
    }

private:
    engine::prefs_test::TempDir dir_;
};

// The int stored under `key`, read straight from the file.
std::optional<int> StoredInt(const fs::path& store, const std::string& key) {
    const auto db = OpenSqlite(store);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT value FROM prefs WHERE key = ?1", -1, &raw, nullptr) !=
        SQLITE_OK)
        return std::nullopt;
    // Declared after `db`, so the statement is finalized before the connection goes.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    // Bound as a blob because SQLite never treats text and blob as equal; DeleteKeys casts for the
    // same reason. SQLITE_STATIC makes no copy, so `key` must outlive the statement.
    sqlite3_bind_blob(raw, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(raw) != SQLITE_ROW)
        return std::nullopt;
    return sqlite3_column_int(raw, 0);
}

// Clearing the keys means that a value found after the next round was written in that round.
void DeleteKeys(const fs::path& store, const std::vector<std::string>& keys) {
    const auto db = OpenSqlite(store);
    for (const auto& key : keys)
        ExecSql(db.get(), "DELETE FROM prefs WHERE key = CAST('" + key + "' AS BLOB)");
}

// Lists subfolders as well as files, by path relative to `folder`; an empty folder gives an empty
// list.
std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    return names;
}

// One of a pair of games: the profile choice it makes, stored as the key of its own.
struct Player {
    std::string key;
    int value;
};
// The keys differ, so both values must survive: a game writing back a stale copy of the store
// would drop the other's key. Being constexpr, the strings must be short enough to need no heap
// memory.
constexpr std::array kPlayers{Player{"Character", 2}, Player{"Flag", 3}};

TEST_F(StoreFiles, TwoGamesStartedAtOnceOnOneStoreLoseNothing) {
    std::array<std::string, kPlayers.size()> scripts;
    for (std::size_t i = 0; i < kPlayers.size(); ++i)
        scripts[i] =
            WriteScript(kPlayers[i].key + ".txt",
                        "set-active /Canvas/Profile on\nsignal /Canvas/Profile " + kPlayers[i].key +
                            " " + std::to_string(kPlayers[i].value) + "\n");
    // Pairs on stores of their own run side by side to keep the test short; 100 pairs on
    // fresh stores, then 100 on the stores they left.
    constexpr int kLanes = 4;
    // 4 lanes of 2 games make 8 processes a round, and 25 rounds in each of two passes make 400
    // runs.
    constexpr int kRounds = 25;
    std::vector<fs::path> stores;
    for (int lane = 0; lane < kLanes; ++lane)
        stores.push_back(Folder("lane" + std::to_string(lane)) / "prefs.sqlite");

    // The fresh pass must come first, as the second deletes keys from the stores it leaves.
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "fresh store" : "existing store");
        for (int round = 0; round < kRounds; ++round) {
            // All games are started before the first is waited for. Calling Finish inside the
            // starting loop would run them one by one, and no two would meet on a store.
            std::vector<FILE*> runs;
            for (const auto& store : stores) {
                if (fresh) {
                    // The whole folder goes, so no file beside the store lives on into the next
                    // round.
                    fs::remove_all(store.parent_path());
                    fs::create_directories(store.parent_path());
                } else {
                    DeleteKeys(store, {kPlayers[0].key, kPlayers[1].key});
                }
                for (const auto& script : scripts)
                    runs.push_back(game_run::StartGame("--scene Intro --seconds 0.1 --prefs " +
                                                       store.string() + " --script " + script));
            }
            // Runs lie in pairs by store: run 5 is lane 2 (5 / 2) with the second script, Flag.
            // The checks inside are non-fatal so that every pipe gets closed.
            for (std::size_t i = 0; i < runs.size(); ++i) {
                const auto run = game_run::Finish(runs[i]);
                SCOPED_TRACE("round " + std::to_string(round) + ", run " + std::to_string(i));
                EXPECT_EQ(run.exitCode, 0) << run.output;
                EXPECT_THAT(run.output, Not(HasSubstr("Preference store")));
            }
            for (const auto& store : stores) {
                for (const auto& player : kPlayers)
                    EXPECT_EQ(StoredInt(store, player.key), player.value)
                        << store << " round " << round;
                for (const auto& name : FileNames(store.parent_path()))
                    EXPECT_THAT(name, Not(HasSubstr(".corrupt"))) << store;
            }
            // Stops after the first bad round, with its stores already reported, instead of
            // repeating the failure.
            if (HasFailure())
                return;
        }
    }
}

TEST_F(StoreFiles, RunGivenAStoreWritesOnlyBesideIt) {
    const auto home = Folder("home");
    // The space in the name is why the value is quoted below: the command line goes through a
    // shell.
    const auto dataHome = Folder("data home");
    const auto store = Folder("given") / "prefs.sqlite";
    const auto run =
        game_run::RunGame("--scene Menu --seconds 0.1 --prefs " + store.string(),
                          "HOME=" + home.string() + " XDG_DATA_HOME='" + dataHome.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Empty folders prove something only if the run had an event to write, so this must hold
    // first.
    ASSERT_THAT(run.output, HasSubstr("Analytics event: MainMenu_Enter"));

    // The message is built only on failure, when the folder has an entry, so front() is not called
    // on an empty list.
    EXPECT_TRUE(fs::is_empty(home)) << FileNames(home).front();
    EXPECT_TRUE(fs::is_empty(dataHome)) << FileNames(dataHome).front();
    std::ifstream log(store.parent_path() / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    EXPECT_THAT(line, HasSubstr("\"MainMenu_Enter\""));
}

} // namespace
