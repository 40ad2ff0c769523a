/*
 * Checks that preferences set through PlayerPrefs come back unchanged after the SQLite store
 * behind them is flushed or closed and reopened. Dump shows the stored entries with their types,
 * and Errors shows what was logged. Two tests open a second connection on the same path, one to
 * notice commits and one to hold a lock against them. The last test needs no store and only
 * changes environment variables.
 */
#include "platform/prefs/PrefsStore.h"
#include "PrefsTestSupport.h"
#include "platform/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

namespace engine::prefs_test {
namespace {

using Type = PrefsStore::Entry::Type;

// Floats are compared by bit pattern because == treats 0.0f and -0.0f as equal and a NaN as
// unequal to itself.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

TEST_F(PrefsTest, TypedValuesSurviveReopen) {
    // A NaN with payload bits: SQLite turns a NaN bound as a REAL into NULL, so this value shows
    // whether the exact bits survive.
    const float nan = std::bit_cast<float>(0x7fc01234u);
    const float floats[] = {3.14159f, -0.0f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(), nan};
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    for (int i = 0; i < 5; ++i)
        PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    PlayerPrefs::SetString("name", "Farmer");
    // The second write replaces the type as well as the value, so after reopening GetInt falls
    // back to -1.
    PlayerPrefs::SetInt("changes type", 7);
    PlayerPrefs::SetString("changes type", "now a string");
    Reopen();

    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Bits(PlayerPrefs::GetFloat("f" + std::to_string(i))), Bits(floats[i])) << i;
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Farmer");
    EXPECT_EQ(PlayerPrefs::GetInt("changes type", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("changes type"), "now a string");

    const auto dump = PrefsStore::Dump();
    // Nine keys: "changes type", f0 to f4, "max", "min" and "name". Dump returns them in key
    // order, which puts "max" at index 6.
    ASSERT_EQ(dump.size(), 9u);
    EXPECT_EQ(dump[0].key, "changes type");
    EXPECT_EQ(dump[0].type, Type::String);
    EXPECT_EQ(dump[0].s, "now a string");
    EXPECT_EQ(dump[1].key, "f0");
    EXPECT_EQ(dump[1].type, Type::Float);
    EXPECT_EQ(dump[1].f, 3.14159f);
    EXPECT_EQ(dump[6].key, "max");
    EXPECT_EQ(dump[6].type, Type::Int);
    EXPECT_EQ(dump[6].i, std::numeric_limits<int>::max());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PrefsTest, AbsentKeysAndOtherTypesReadAsTheDefault) {
    PlayerPrefs::SetInt("int", 5);
    PlayerPrefs::SetFloat("float", 2.5f);
    PlayerPrefs::SetString("string", "text");
    // "absent" passes all three checks and the other keys two each. Nothing is converted between
    // types: the int 5 read as a float gives the default, not 5.0f.
    for (const char* key : {"absent", "int", "float", "string"}) {
        SCOPED_TRACE(key);
        const std::string k = key;
        if (k != "int") {
            EXPECT_EQ(PlayerPrefs::GetInt(k), 0);
            EXPECT_EQ(PlayerPrefs::GetInt(k, -3), -3);
        }
        if (k != "float") {
            EXPECT_EQ(PlayerPrefs::GetFloat(k), 0.0f);
            EXPECT_EQ(PlayerPrefs::GetFloat(k, 1.5f), 1.5f);
        }
        if (k != "string") {
            EXPECT_EQ(PlayerPrefs::GetString(k), "");
            EXPECT_EQ(PlayerPrefs::GetString(k, "fallback"), "fallback");
        }
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
    EXPECT_TRUE(PlayerPrefs::HasKey("int"));
}

TEST_F(PrefsTest, DeletionsSurviveReopen) {
    PlayerPrefs::SetInt("keep", 1);
    PlayerPrefs::SetInt("drop", 2);
    // Set and deleted within one unflushed batch, whereas "drop" reaches the file first and its
    // deletion must remove a stored entry.
    PlayerPrefs::SetString("drop before any flush", "x");
    PlayerPrefs::DeleteKey("drop before any flush");
    PrefsStore::Flush();
    PlayerPrefs::DeleteKey("drop");
    PlayerPrefs::DeleteKey("never set");
    Reopen();
    EXPECT_TRUE(PlayerPrefs::HasKey("keep"));
    EXPECT_FALSE(PlayerPrefs::HasKey("drop"));
    EXPECT_FALSE(PlayerPrefs::HasKey("drop before any flush"));

    PlayerPrefs::SetInt("set after flush", 3);
    PrefsStore::Flush();
    // DeleteAll has to clear both flushed keys without swallowing the set that follows it, so
    // order within the batch matters.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("set after DeleteAll", 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
    Reopen();
    const auto dump = PrefsStore::Dump();
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_EQ(dump[0].key, "set after DeleteAll");
    EXPECT_EQ(dump[0].i, 4);
}

TEST_F(PrefsTest, AwkwardStringsRoundTripAsKeysAndValues) {
    // Strings with an embedded NUL are given a length, 12 for "before", NUL and "after", since a
    // plain literal would end at the NUL. The letter e is written \x65 because a hex escape would
    // otherwise take it in as a further digit.
    const std::string awkward[] = {
        "",
        "line one\nline two\r\n",
        std::string("before\0after", 12),
        std::string("\0", 1),
        "Gr\xc3\xbc\xc3\x9f\x65 \xe8\xbe\xb2\xe5\xa0\xb4 \xf0\x9f\x9a\x9c",
        "'; DROP TABLE prefs; -- \"quoted\" ?1 %s",
        std::string(10'000, 'w'),
        "\xff\xfe not UTF-8 at all",
    };
    for (const auto& s : awkward) {
        PlayerPrefs::SetString(s, s);
        PlayerPrefs::SetString("value:" + s, s);
    }
    Reopen();
    for (const auto& s : awkward) {
        // The "missing" default tells a lost key from a stored empty string.
        EXPECT_EQ(PlayerPrefs::GetString(s, "missing"), s) << s.size();
        EXPECT_EQ(PlayerPrefs::GetString("value:" + s, "missing"), s) << s.size();
    }
    // Eight strings, each stored under itself and under a prefixed key, make 16 distinct entries.
    EXPECT_EQ(PrefsStore::Dump().size(), 2 * std::size(awkward));
    EXPECT_TRUE(Errors().empty());
}

// PRAGMA data_version, read on another connection, moves only when the store commits something.
TEST_F(PrefsTest, SettingTheSameValueWritesNothing) {
    PlayerPrefs::SetInt("int", 1);
    PlayerPrefs::SetFloat("float", 0.0f);
    // A comparison with == would see a change here every time, since a NaN never equals itself.
    PlayerPrefs::SetFloat("nan", std::bit_cast<float>(0x7fc00001u));
    PlayerPrefs::SetString("string", std::string("a\0b", 3));
    PrefsStore::Flush();
    // Opened after the first flush, so the baseline version already includes the initial values.
    const auto observer = OpenSqlite(path_);
    const auto dataVersion = [&observer] {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(observer.get(), "PRAGMA data_version", -1, &statement, nullptr);
        sqlite3_step(statement);
        const int version = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return version;
    };
    const int before = dataVersion();

    PlayerPrefs::SetInt("int", 1);
    PlayerPrefs::SetFloat("float", 0.0f);
    PlayerPrefs::SetFloat("nan", std::bit_cast<float>(0x7fc00001u));
    PlayerPrefs::SetString("string", std::string("a\0b", 3));
    PlayerPrefs::DeleteKey("absent");
    PrefsStore::Flush();
    EXPECT_EQ(dataVersion(), before);

    // Equal to the stored 0.0f by ==, yet its sign bit differs, so it must be written.
    PlayerPrefs::SetFloat("float", -0.0f);
    PrefsStore::Flush();
    EXPECT_NE(dataVersion(), before);
    Reopen();
    EXPECT_EQ(Bits(PlayerPrefs::GetFloat("float")), Bits(-0.0f));
}

TEST_F(PrefsTest, WriteThatMeetsALockStaysPendingUntilAFlushSucceeds) {
    using namespace std::chrono_literals;
    PrefsStore::Close();
    PrefsStore::Open(path_, 100ms);
    PlayerPrefs::SetInt("before", 1);
    PrefsStore::Flush();
    const auto locker = OpenSqlite(path_);
    // Takes SQLite's write lock at once, without waiting for a first write, so the store's flushes
    // cannot commit.
    ExecSql(locker.get(), "BEGIN IMMEDIATE");

    // Another game holding the store for a few frames is no fault worth a word.
    PlayerPrefs::SetInt("during", 2);
    // Together with "during" this makes the 2 changed keys named in the message below.
    PlayerPrefs::DeleteKey("before");
    const auto lockedAt = std::chrono::steady_clock::now();
    PrefsStore::Flush();
    PrefsStore::Flush();
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    while (std::chrono::steady_clock::now() - lockedAt < 100ms)
        PrefsStore::Flush();
    // The loop's last flush may start just before the 100 ms are up, so one more follows.
    PrefsStore::Flush();
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << "a failure repeated every frame is logged once";
    EXPECT_EQ(errors[0], "Preference store \"" + path_.string() +
                             "\" stayed locked by another program for 100 ms (database is "
                             "locked); keeping 2 changed keys for the next flush");
    // The unwritten value stays readable while the file is locked.
    EXPECT_EQ(PlayerPrefs::GetInt("during"), 2);

    ExecSql(locker.get(), "ROLLBACK");
    PrefsStore::Flush();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("during"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
    EXPECT_EQ(Errors().size(), 1u);
}

TEST(PrefsDefaultPath, FollowsTheUsersDataDirectory) {
    // Copies the text because a later setenv may invalidate getenv's pointer. An empty optional
    // means the variable was unset, which differs from set but empty.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    const auto dataHome = saved("XDG_DATA_HOME");
    const auto home = saved("HOME");
    setenv("HOME", "/home/farmer", 1);

    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(PrefsStore::DefaultPath(), "/data/farmgame/prefs.sqlite");
    // An empty or relative XDG_DATA_HOME counts as unset, so the path falls back to .local/share
    // under HOME.
    for (const char* ignored : {"", "relative/dir"}) {
        setenv("XDG_DATA_HOME", ignored, 1);
        EXPECT_EQ(PrefsStore::DefaultPath(), "/home/farmer/.local/share/farmgame/prefs.sqlite");
    }
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PrefsStore::DefaultPath(), "/home/farmer/.local/share/farmgame/prefs.sqlite");

    // The checks above are all EXPECT, which do not leave the test on failure, so the environment
    // is still restored.
    restore("XDG_DATA_HOME", dataHome);
    restore("HOME", home);
}

} // namespace
} // namespace engine::prefs_test
