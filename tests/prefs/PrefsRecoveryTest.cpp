/*
 * Checks what becomes of a preference file that is damaged, of another layout, impossible to open,
 * or cut off in the middle of a write. The tests prepare a path, open the store on it, and compare
 * the logged errors, the bytes on disk and the values that can be read. Damaged files are moved
 * aside and replaced, while sound databases of another layout stay untouched and preferences live
 * in memory only. The store and the log are shared by the whole process, so a test that loops over
 * cases closes the store and resets the log for each one. The last test uses a child process,
 * because it has to be killed during a flush.
 */
#include "PrefsTestSupport.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace engine::prefs_test {
namespace {

namespace fs = std::filesystem;

// These tests open the store themselves, on files they prepared.
class PrefsRecoveryTest : public PrefsTest {
protected:
    // Opens no store and creates only the folder, which must exist before a test can write a file
    // at the path.
    void SetUp() override {
        Log::SetKeepEntries(true);
        Log::Reset();
        fs::create_directories(path_.parent_path());
    }

    // For reason "file is not a database" and n = 2 the text ends in .corrupt-2"; starting a fresh
    // store. Head and tail are also used separately where only the start of the reason is known.
    [[nodiscard]] std::string CorruptMessage(const std::string& reason, int n) const {
        return CorruptHead() + reason + CorruptTail(n);
    }
    [[nodiscard]] std::string CorruptHead() const {
        return "Preference store \"" + path_.string() + "\" is corrupt (";
    }
    [[nodiscard]] std::string CorruptTail(int n) const {
        return "); moved aside to \"" + path_.string() + ".corrupt-" + std::to_string(n) +
               "\"; starting a fresh store";
    }

    // Expects an empty store, then reads the new value only after Reopen(), so keeping it in
    // memory is not enough. The store is left open for the caller to close.
    void ExpectFreshStoreWorks() {
        EXPECT_TRUE(PrefsStore::Dump().empty());
        PlayerPrefs::SetInt("fresh", 42);
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 42);
    }
};

// The connection lasts only for this call, so it holds no lock when the store opens the file.
void MakeSqlite(const fs::path& path, const std::string& sql) {
    const auto db = OpenSqlite(path);
    ExecSql(db.get(), sql);
}

void MakeDamagedStore(const fs::path& path) {
    PrefsStore::Open(path);
    // 2000 values of 100 bytes are at least 200,000 bytes, far more than the range overwritten
    // below.
    for (int i = 0; i < 2000; ++i)
        PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    // Closed before the file is read, so that the entries are in the main file and no open
    // connection sees it change.
    PrefsStore::Close();
    auto bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 40'000u);
    // Overwrites bytes 20,000 to 23,999 and leaves the header intact, so the file still passes as
    // a database and the damage shows only in the integrity check.
    for (std::size_t i = 20'000; i < 24'000; ++i)
        bytes[i] = static_cast<char>(i * 7);
    WriteFile(path, bytes);
}

struct CorruptCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason; // or how it starts
};

TEST_F(PrefsRecoveryTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    const CorruptCase cases[] = {
        {"garbage", [](const fs::path& p) { WriteFile(p, std::string(5000, '\x9c')); },
         "file is not a database"},
        {"damaged page", MakeDamagedStore, "quick_check: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Reset();
        c.make(path_);
        const auto original = ReadFile(path_);
        // Making the damaged store opens and closes a real one, so whatever that logged is dropped
        // before counting.
        Log::Reset();
        PrefsStore::Open(path_);

        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with(CorruptHead() + c.reason)) << errors[0];
        EXPECT_TRUE(errors[0].ends_with(CorruptTail(1))) << errors[0];
        EXPECT_TRUE(ReadFile(path_.string() + ".corrupt-1") == original);
        ExpectFreshStoreWorks();
        // The reopening inside ExpectFreshStoreWorks() must not have found the new file corrupt
        // too.
        EXPECT_EQ(Errors().size(), 1u);

        PrefsStore::Close();
        // Removes the moved copy as well, so the next case is numbered from 1 again.
        fs::remove_all(path_.parent_path());
        fs::create_directories(path_.parent_path());
    }
}

// A sound database of another layout may belong to another program or a later version: it is
// never moved or written.
TEST_F(PrefsRecoveryTest, DatabaseOfAnotherLayoutIsLeftAsItIs) {
    const CorruptCase cases[] = {
        {"foreign table",
         [](const fs::path& p) { MakeSqlite(p, "CREATE TABLE scores (player TEXT, points INT)"); },
         "unexpected table scores"},
        {"prefs table of another layout",
         [](const fs::path& p) { MakeSqlite(p, "CREATE TABLE prefs (key TEXT, value TEXT)"); },
         "unexpected columns in table prefs"},
        {"row of unknown type",
         [](const fs::path& p) {
             // The table has the layout the store accepts, so the check gets as far as the rows
             // and rejects the type value 9.
             MakeSqlite(p, "CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT "
                           "NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID; INSERT INTO prefs "
                           "VALUES (x'6b', 9, 1)");
         },
         "invalid row 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(path_);
        const auto original = ReadFile(path_);
        Log::Reset();
        PrefsStore::Open(path_);
        PlayerPrefs::SetInt("in memory", 3);
        PrefsStore::Flush();
        EXPECT_EQ(PlayerPrefs::GetInt("in memory"), 3);
        PrefsStore::Close();

        // Comparing the whole list also proves that Flush and Close added no second error.
        EXPECT_EQ(Errors(), std::vector<std::string>{"Preference store \"" + path_.string() +
                                                     "\" is not a preference store (" + c.reason +
                                                     "); keeping preferences in memory only and "
                                                     "leaving the file untouched"});
        EXPECT_TRUE(ReadFile(path_) == original);
        EXPECT_FALSE(fs::exists(path_.string() + ".corrupt-1"));
        // The last two cases both create a table named prefs, which would fail if the previous
        // file were still there.
        fs::remove(path_);
    }
}

TEST_F(PrefsRecoveryTest, MovingAsideNeverReplacesAnEarlierCopy) {
    WriteFile(path_.string() + ".corrupt-1", "first");
    // The journal has to move along with its database; left behind, it would lie beside the fresh
    // store under the name SQLite looks for.
    WriteFile(path_.string() + "-wal", "journal of the damaged file");
    const std::string damaged(5000, '\x9c');
    WriteFile(path_, damaged);
    PrefsStore::Open(path_);
    ASSERT_EQ(Errors().size(), 1u);
    // Number 1 is taken by the earlier copy, so the next free number, 2, is used for the file and
    // its journal.
    EXPECT_EQ(Errors()[0], CorruptMessage("file is not a database", 2));
    EXPECT_EQ(ReadFile(path_.string() + ".corrupt-1"), "first");
    EXPECT_TRUE(ReadFile(path_.string() + ".corrupt-2") == damaged);
    EXPECT_EQ(ReadFile(path_.string() + ".corrupt-2-wal"), "journal of the damaged file");
    ExpectFreshStoreWorks();
}

TEST_F(PrefsRecoveryTest, UnopenablePathIsReportedAndPrefsStayInMemory) {
    WriteFile(dir_.Path() / "plain file", "");
    // The first argument is the target and the second the link. Each link names the other, so
    // following them never reaches a file.
    fs::create_symlink("loop b", dir_.Path() / "loop a");
    fs::create_symlink("loop a", dir_.Path() / "loop b");
    fs::create_symlink("gone/prefs.sqlite", dir_.Path() / "dangling");
    const auto nowhere = "it is a symbolic link to \"" +
                         (dir_.Path() / "gone/prefs.sqlite").string() +
                         "\", whose folder does not exist";
    const std::pair<fs::path, std::string> cases[] = {
        {path_, "it is a directory"},
        {dir_.Path() / "plain file" / "prefs.sqlite", "cannot create"},
        {dir_.Path() / "loop a", "its symbolic links form a loop"},
        {dir_.Path() / "dangling", nowhere},
    };
    // Turns the store's own path into a directory, for the first case.
    fs::create_directories(path_);
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        Log::Reset();
        PrefsStore::Open(path);
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        const auto prefix = "Preference store \"" + path.string() + "\" cannot be opened (";
        // Only the start is compared, since "cannot create" may be followed by more detail.
        EXPECT_TRUE(errors[0].starts_with(prefix + reason)) << errors[0];
        EXPECT_TRUE(errors[0].ends_with("); keeping preferences in memory only")) << errors[0];

        PlayerPrefs::SetInt("in memory", 5);
        PrefsStore::Flush();
        EXPECT_EQ(PlayerPrefs::GetInt("in memory"), 5);
        PrefsStore::Close();
        EXPECT_EQ(Errors().size(), 1u);
    }
    // No file may have been created inside the directory that stood in the store's place.
    EXPECT_TRUE(fs::is_empty(path_));
    EXPECT_FALSE(fs::exists(dir_.Path() / "gone")) << "nothing is made where the link points";
}

// The child reports each finished flush with 'f', the start of the large flush with 'B' and its
// end with 'D'.
void RunChild(const fs::path& path, int out, int frames) {
    PrefsStore::Open(path);
    for (int frame = 1; frame <= frames; ++frame) {
        PlayerPrefs::SetInt("count", frame);
        // The length equals the frame number, so frame 3 stores "fff" and the parent can check
        // each value exactly.
        PlayerPrefs::SetString("frame" + std::to_string(frame), std::string(frame, 'f'));
        PrefsStore::Flush();
        (void)!write(out, "f", 1);
    }
    // The large flush changes the counter, deletes a key and adds 40 MB of values, so a partly
    // applied flush would show in any of the three.
    PlayerPrefs::SetInt("count", -1);
    PlayerPrefs::DeleteKey("frame1");
    for (int i = 0; i < 4000; ++i)
        PlayerPrefs::SetString("big" + std::to_string(i), std::string(10'000, 'b'));
    (void)!write(out, "B", 1);
    PrefsStore::Flush();
    (void)!write(out, "D", 1);
}

// Counts a missing file as size 0, because the log may not exist yet when it is polled.
std::uintmax_t FileSize(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

TEST_F(PrefsRecoveryTest, KillDuringAFlushKeepsEveryCompletedFlush) {
    constexpr int kFrames = 20;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        RunChild(path_, fds[1], kFrames);
        _exit(0);
    }
    // Leaves the child as the only writer, so that reads here end when it dies instead of
    // blocking.
    close(fds[1]);
    std::string reports;
    char c = 0;
    // Reads byte by byte up to 'B' and leaves a later 'D' in the pipe for the check after the
    // kill.
    while (c != 'B' && read(fds[0], &c, 1) == 1)
        reports += c;
    ASSERT_EQ(reports, std::string(kFrames, 'f') + "B");

    // Kill once the large transaction is well under way in the write-ahead log.
    const fs::path wal = path_.string() + "-wal";
    const auto walBefore = FileSize(wal);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for 8 MB of growth out of some 40 MB, so the kill lands inside the transaction. The
    // deadline keeps a log that never grows from hanging the test.
    while (FileSize(wal) < walBefore + 8'000'000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child is dead by now, so the pipe holds either 'D', which means the kill came too late,
    // or nothing, and read returns 0.
    ASSERT_NE(read(fds[0], &c, 1), 1) << "the large flush finished before the kill";
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The child never closed the store, so opening has to recover from the log it left: finished
    // transactions count and the unfinished one is ignored.
    PrefsStore::Open(path_);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(PlayerPrefs::GetInt("count"), kFrames);
    for (int frame = 1; frame <= kFrames; ++frame)
        EXPECT_EQ(PlayerPrefs::GetString("frame" + std::to_string(frame)), std::string(frame, 'f'));
    EXPECT_FALSE(PlayerPrefs::HasKey("big0"));
    // The 20 frame keys and "count" make 21 entries, with "frame1" still there although the
    // interrupted flush deleted it.
    EXPECT_EQ(PrefsStore::Dump().size(), kFrames + 1u);
}

} // namespace
} // namespace engine::prefs_test
