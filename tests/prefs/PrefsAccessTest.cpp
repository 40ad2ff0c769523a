// A store that another program holds locked, or that may only be read.

#include "PrefsTestSupport.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace engine::prefs_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Opens the store itself, on a file it prepared.
class PrefsAccessTest : public PrefsTest {
protected:
    // Leaves a closed store on disk that holds "saved" = 7, so the tests start from an existing
    // file whose content can be checked. The log is cleared last, so that setup adds nothing to
    // the errors they count.
    void SetUp() override {
        Log::SetKeepEntries(true);
        fs::create_directories(path_.parent_path());
        PrefsStore::Open(path_);
        PlayerPrefs::SetInt("saved", 7);
        PrefsStore::Close();
        Log::Reset();
    }

    [[nodiscard]] std::string Described() const {
        return "Preference store \"" + path_.string() + "\"";
    }
    [[nodiscard]] bool MovedAside() const { return fs::exists(path_.string() + ".corrupt-1"); }
};

TEST_F(PrefsAccessTest, StoreThatStaysLockedIsKeptInMemoryAndLeftUntouched) {
    struct Case {
        const char* name;
        bool freshFile; // a new store another program is creating
    };
    // The second pass deletes the file first, so the locker's own connection starts a new database
    // at the same path.
    for (const Case c : {Case{"existing store", false}, Case{"store being created", true}}) {
        SCOPED_TRACE(c.name);
        if (c.freshFile)
            fs::remove(path_);
        const auto locker = OpenSqlite(path_);
        // In write-ahead-log mode BEGIN EXCLUSIVE alone still lets other connections read. The
        // exclusive locking mode shuts readers out as well, so the store cannot even load.
        ExecSql(locker.get(), "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE");
        // Read after the lock is taken, so that anything written while taking it is part of the
        // baseline.
        const auto original = ReadFile(path_);
        Log::Reset();

        const auto start = std::chrono::steady_clock::now();
        PrefsStore::Open(path_, 50ms);
        // Only the lower bound is tested, since a busy machine may take far longer than 50 ms.
        EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms) << "given up before the wait";
        EXPECT_EQ(Errors(), std::vector<std::string>{Described() +
                                                     " stayed locked by another program for 50 ms "
                                                     "(database is locked); keeping preferences in "
                                                     "memory only and leaving the file untouched"});
        EXPECT_FALSE(MovedAside());
        PlayerPrefs::SetInt("in memory", 1);
        PrefsStore::Flush();
        EXPECT_EQ(PlayerPrefs::GetInt("in memory"), 1);
        PrefsStore::Close();
        // Still the single error from opening: neither Flush nor Close may report the file a
        // second time.
        EXPECT_EQ(Errors().size(), 1u);
        EXPECT_TRUE(ReadFile(path_) == original);
        ExecSql(locker.get(), "COMMIT");
    }
    // With the lock gone the file opens normally, which shows that the value kept in memory never
    // reached it.
    PrefsStore::Open(path_);
    EXPECT_FALSE(PlayerPrefs::HasKey("in memory"));
}

// Holds a write lock on its own connection from Hold until `holdFor` has passed.
class Locker {
public:
    // The thread copies the path and the SQL, because the references may name temporaries of the
    // caller that die while the lock is still held.
    Locker(const fs::path& path, const std::string& begin, std::chrono::milliseconds holdFor)
        : thread_([this, path, begin, holdFor] {
              const auto db = OpenSqlite(path);
              ExecSql(db.get(), begin);
              locked_.set_value();
              std::this_thread::sleep_for(holdFor);
              ExecSql(db.get(), "COMMIT");
          }) {
        // Returns only once the lock is held. Without this wait the test could reach the store
        // first and meet no lock at all.
        locked_.get_future().wait();
    }
    // Blocks until COMMIT has run, and keeps the promise alive for as long as the thread may use
    // it.
    ~Locker() { thread_.join(); }
    Locker(const Locker&) = delete;
    Locker& operator=(const Locker&) = delete;

private:
    // Must stay declared before the thread: members are constructed in this order, and the thread
    // uses the promise as soon as it runs.
    std::promise<void> locked_;
    std::thread thread_;
};

TEST_F(PrefsAccessTest, LockReleasedWithinTheBusyTimeOutIsWaitedForThreaded) {
    {
        Locker locker(path_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", 100ms);
        // The lock lasts about 100 ms and the store may wait 10 s, so opening has to succeed late
        // rather than give up.
        PrefsStore::Open(path_, 10s);
        EXPECT_EQ(PlayerPrefs::GetInt("saved"), 7);
    }
    PlayerPrefs::SetInt("at shutdown", 8);
    {
        // Takes the write lock only. The value above was set without a Flush, so Close has to wait
        // for the lock to save it.
        Locker locker(path_, "BEGIN IMMEDIATE", 100ms);
        PrefsStore::Close();
    }
    // The streamed front() is evaluated only if the check fails, when the list has an entry.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    PrefsStore::Open(path_);
    EXPECT_EQ(PlayerPrefs::GetInt("at shutdown"), 8);
    EXPECT_FALSE(MovedAside());
}

// Runs `body` in a child process that permissions apply to: as root, it becomes the user
// "nobody". Returns the child's log, one "<level>: <message>" line each, and what `body` adds.
std::string RunUnprivileged(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const passwd* nobody = getpwnam("nobody");
        // The group is changed before the user, because after setuid the process no longer has the
        // right to change its group.
        if (geteuid() == 0 && (!nobody || setgid(nobody->pw_gid) != 0 ||
                               setuid(nobody->pw_uid) != 0 || geteuid() == 0))
            _exit(3);
        // fork copied the parent's log, whose entries would otherwise be returned as the child's.
        Log::Reset();
        std::string out = body();
        for (const auto& entry : Log::Entries())
            out += std::string(LogLevelName(entry.level)) + ": " + entry.message + "\n";
        (void)!write(fds[1], out.data(), out.size());
        // Ends without running the exit handlers and static destructors copied from the test
        // process.
        _exit(0);
    }
    // Without this the parent would itself keep the pipe open for writing and the loop below would
    // never see its end.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    // The pipe is drained before waitpid: a child with more output than the pipe holds would block
    // in write and never exit.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports the raw wait status, so on Linux _exit(3) shows up as 768.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child failed with status " + std::to_string(status);
    return out;
}

// Makes `path` readable but not writable for the child of RunUnprivileged; restores it when
// the test ends, so that the temporary folder can be removed.
class ReadOnly {
public:
    ReadOnly(fs::path path, fs::path writable) : path_(std::move(path)) {
        const passwd* nobody = getpwnam("nobody");
        if (geteuid() == 0 && nobody) {
            // Root passes every permission check: the child runs as nobody, who owns what
            // stays writable and not what is made read-only.
            EXPECT_EQ(chown(writable.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        mode_ = fs::status(path_).permissions();
        // Takes the write bit from owner, group and others alike, so it holds even for a path the
        // child's user owns.
        fs::permissions(path_,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    ~ReadOnly() { fs::permissions(path_, mode_); }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

private:
    fs::path path_;
    fs::perms mode_{};
};

TEST_F(PrefsAccessTest, ReadOnlyStoreIsLoadedAndKeptWithAWarning) {
    if (geteuid() == 0 && !getpwnam("nobody"))
        GTEST_SKIP() << "running as root without a user \"nobody\" to drop to: permissions "
                        "cannot be made to apply";
    const fs::path folder = path_.parent_path();
    struct Case {
        const char* name;
        fs::path readOnly;
        fs::path writable;
    };
    // A writable file is not enough in the second case, since SQLite creates its journal files in
    // the same folder.
    for (const Case& c : {Case{"read-only file", path_, folder},
                          Case{"writable file in a read-only folder", folder, path_}}) {
        SCOPED_TRACE(c.name);
        const auto original = ReadFile(path_);
        const ReadOnly guard(c.readOnly, c.writable);
        // Results come back as text, because a failed expectation in the child would not be
        // recorded in the parent.
        const std::string out = RunUnprivileged([this] {
            PrefsStore::Open(path_);
            std::string loaded = "saved=" + std::to_string(PlayerPrefs::GetInt("saved")) + "\n";
            PlayerPrefs::SetInt("changed", 1);
            PrefsStore::Flush();
            loaded += "changed=" + std::to_string(PlayerPrefs::GetInt("changed")) + "\n";
            PrefsStore::Close();
            return loaded;
        });
        EXPECT_TRUE(
            out.starts_with("saved=7\nchanged=1\nwarning: " + Described() + " is read-only ("))
            << out;
        EXPECT_TRUE(out.ends_with("); changes will not be saved\n")) << out;
        // Two lines from the body and one warning: Flush and Close must log nothing more.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
        EXPECT_TRUE(ReadFile(path_) == original);
        EXPECT_FALSE(MovedAside());
    }
}

} // namespace
} // namespace engine::prefs_test
