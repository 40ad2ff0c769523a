/*
 * Gives the preference tests a private folder, raw access to the store's file, and a fixture that
 * opens the store before a test and closes it after. A test works through the store, then uses the
 * SQLite and file helpers to see or disturb the same file from outside. Log entries are kept, so
 * that Errors can return what the store reported since the last reset.
 */
#pragma once

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace engine::prefs_test {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    // The process id separates test programs running at once, the counter the folders within one.
    // A leftover with the same name is removed first.
    TempDir() {
        static std::atomic<int> counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("prefs-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

using SqliteHandle = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// A second connection to a store's file, to look at it from outside.
inline SqliteHandle OpenSqlite(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
    return {db, sqlite3_close};
}

inline void ExecSql(sqlite3* db, const std::string& sql) {
    // ASSERT returns from this function only; the calling test goes on after a failure.
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db);
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetKeepEntries(true);
        Log::Reset();
        PrefsStore::Open(path_);
    }
    // Runs before the fixture's members are destroyed, so the store is closed by the time dir_
    // deletes its folder.
    void TearDown() override { PrefsStore::Close(); }

    void Reopen() {
        PrefsStore::Close();
        PrefsStore::Open(path_);
    }

    [[nodiscard]] static std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        for (const auto& entry : Log::Entries()) {
            if (entry.level == LogLevel::Error)
                errors.push_back(entry.message);
        }
        return errors;
    }

    // Must stay above path_, whose initializer reads it.
    TempDir dir_;
    // Nested, so that every test also covers creating the missing directories.
    std::filesystem::path path_ = dir_.Path() / "user data" / "farmgame" / "prefs.sqlite";
};

} // namespace engine::prefs_test
