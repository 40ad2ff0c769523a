/*
 * Provokes failures through a world in this process, a remote configuration fetch, the command
 * interpreter and the game run as a separate process, and checks that the text reported names the
 * real cause. Each table row holds a closure that sets up the bad input and returns what was said;
 * the loop at the end runs the closures and searches each result for the expected words. Rows that
 * need files work in a temporary folder owned by the fixture. Rows that need a misbehaving HTTP
 * source start a server that answers a single connection from its own thread.
 */
#include "GameRun.h"
#include "platform/core/Log.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/RemoteConfig.h"
#include "platform/testing/World.h"
#include "support/Loopback.h"
#include "tool/CommandInterpreter.h"
#include "tool/GameLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Takes one connection on 127.0.0.1, reads the request, sends `answer` and then ends the
// connection: closed in order, or reset.
class OneAnswerServer {
public:
    enum class End { Close, Reset };

    OneAnswerServer(std::string answer, End end) : answer_(std::move(answer)), end_(end) {
        // The listener and port must be ready before the thread starts, since Serve() polls the
        // listener at once and Url() needs the port.
        listener_ = test_support::ListenOnLoopback("OneAnswerServer", 1, port_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~OneAnswerServer() {
        // Joined before the listener is closed, because Serve() may still be using it. If nobody
        // connects, this waits until the poll gives up after 10 seconds.
        thread_.join();
        ::close(listener_);
    }
    // The thread holds `this`, so the object must stay where it was built.
    OneAnswerServer(const OneAnswerServer&) = delete;
    OneAnswerServer& operator=(const OneAnswerServer&) = delete;

    [[nodiscard]] std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/config";
    }

private:
    void Serve() {
        pollfd waiting{listener_, POLLIN, 0};
        // Bounds the wait for a client; a plain accept() would block for ever if none came, and
        // the destructor's join with it.
        if (::poll(&waiting, 1, 10'000) <= 0)
            return;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0)
            return;
        // The whole request is read first: closing on unread bytes would reset the connection.
        std::string request;
        char buffer[1024];
        // Stops at the blank line that ends the headers. The search covers everything received so
        // far, so an ending split over two reads is still found.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const auto n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        (void)::send(fd, answer_.data(), answer_.size(), MSG_NOSIGNAL);
        if (end_ == End::Reset) {
            // Lingering switched on with a time of 0 makes close() drop the connection with a
            // reset instead of the orderly ending.
            const linger abort{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        ::close(fd);
    }

    std::string answer_;
    End end_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

class ErrorCauses : public ::testing::Test {
protected:
    ErrorCauses() {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("error-causes-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ErrorCauses() override { fs::remove_all(dir_); }

    // A content folder whose build list names "Main"; each of `folders` is made a folder in it.
    fs::path Content(const std::string& name, const std::vector<std::string>& folders) {
        const auto root = dir_ / name;
        fs::create_directories(root / "scenes");
        for (const auto& folder : folders)
            fs::create_directories(root / folder);
        // Skipped when a row has made build.json a folder, as the build list row does; that folder
        // is the fault under test.
        if (!fs::exists(root / "build.json"))
            std::ofstream(root / "build.json") << R"({"scenes": ["Main"]})";
        return root;
    }

    // The errors logged while a world on `content` starts and, if named, loads `scene`.
    static std::string WorldErrors(const fs::path& content, const std::string& scene = "") {
        engine::testing::World::Options options;
        options.contentRoot = content;
        engine::testing::World world(options);
        if (!scene.empty())
            (void)world.LoadScene(scene);
        // Collected while the world still exists, one message to a line.
        std::string errors;
        for (const auto& message : world.Messages(engine::LogLevel::Error))
            errors += message + "\n";
        return errors;
    }

    // Why a fetch from `source` failed.
    static std::string FetchError(const std::string& source) {
        engine::RemoteConfig config;
        config.SetSource(source);
        auto task = config.FetchAsync(0ms);
        const bool finished = task.Wait(10s);
        // The error is asked for only once the task has finished and faulted. The other two texts
        // match no expected cause, so a hang or an unexpected success fails the row and shows
        // which it was.
        std::string error = !finished          ? "the fetch did not finish"
                            : task.IsFaulted() ? task.Error()
                                               : "the fetch succeeded";
        // The queue is shared by the whole process, so it is emptied to keep leftovers of this
        // fetch from reaching a later row.
        config.Reset();
        engine::MainThreadQueue::Clear();
        return error;
    }

    // What the game says when started with `args` for a moment, on a store of this test's own
    // unless `args` names one.
    std::string GameSays(const std::string& args) {
        // Rows about the preference store pass their own --prefs; the others get one in the test's
        // folder, so the user's real store is not touched.
        const auto prefs = args.find("--prefs") == std::string::npos
                               ? " --prefs " + (dir_ / "prefs.sqlite").string()
                               : std::string();
        return game_run::RunGame(args + " --seconds 0.1" + prefs).output;
    }

    // What the interpreter says of one command line.
    static std::string CommandSays(const std::string& line) {
        // The name "line" and number 1 passed to Execute() come back as the "line:1: error:" that
        // the rows expect.
        engine::testing::World world;
        gametool::GameLoop loop{gametool::GameLoop::Settings{}};
        std::ostringstream out, err;
        gametool::CommandInterpreter interpreter(loop, out, err);
        (void)interpreter.Execute(line, "line", 1);
        return err.str();
    }

    fs::path dir_;
};

TEST_F(ErrorCauses, EachErrorNamesItsRealCause) {
    using End = OneAnswerServer::End;
    // One failure to provoke; `input` labels the row when its check fails.
    struct Case {
        const char* input;
        std::function<std::string()> said; // sets the input up and returns what is said of it
        std::string cause;                 // found in what is said
    };
    const Case cases[] = {
        {"a scene file that is a folder",
         [&] { return WorldErrors(Content("scene", {"scenes/Main.json"}), "Main"); },
         "Scene \"Main\" cannot be loaded: \"" + (dir_ / "scene/scenes/Main.json").string() +
             "\" is a folder, not a file"},
        {"a build list that is a folder",
         [&] { return WorldErrors(Content("build", {"build.json"})); },
         "Build list \"" + (dir_ / "build/build.json").string() + "\" is a folder, not a file"},
        {"a remote configuration file that is a folder",
         [&] {
             return FetchError(
                 (Content("remote", {"remote-config.json"}) / "remote-config.json").string());
         },
         "remote configuration file " + (dir_ / "remote/remote-config.json").string() +
             " is a folder, not a file"},
        {"a --remote-config that is a folder",
         [&] {
             // Content() returns the folder "option", and "/config" is added to name the folder
             // made inside it.
             return GameSays("--remote-config " + Content("option", {"config"}).string() +
                             "/config");
         },
         "remote configuration file \"" + (dir_ / "option/config").string() +
             "\" is a folder, not a file"},
        {"a preference store whose symbolic links form a loop",
         [&] {
             // A link may be created before its target exists, so the two can point at each other.
             // Both targets are relative to the folder holding the links.
             fs::create_symlink("loop b", dir_ / "loop a");
             fs::create_symlink("loop a", dir_ / "loop b");
             // The name contains a space, so it is quoted to arrive as a single argument.
             return GameSays("--prefs \"" + (dir_ / "loop a").string() + "\"");
         },
         "Preference store \"" + (dir_ / "loop a").string() +
             "\" cannot be opened (its symbolic links form a loop"},
        {"a preference store that is a link into a missing folder",
         [&] {
             // The folder "gone" is not created. The target is relative, yet the expected message
             // gives it as a full path under the link's folder.
             fs::create_symlink("gone/prefs.sqlite", dir_ / "dangling");
             return GameSays("--prefs " + (dir_ / "dangling").string());
         },
         "it is a symbolic link to \"" + (dir_ / "gone/prefs.sqlite").string() +
             "\", whose folder does not exist"},
        {"a wait past the longest", [] { return CommandSays("wait 1e308"); },
         "line:1: error: wait needs a number of seconds from 0 to 3600; not \"1e308\""},
        {"more frames than the most", [] { return CommandSays("frames 1000000000000"); },
         "line:1: error: frames needs a whole number from 0 to 180000; not \"1000000000000\""},
        {"an HTTP source that closes the connection within the body",
         [] {
             // Promises 100 bytes of body but sends 6, so the client is still waiting for 94 when
             // the connection ends.
             OneAnswerServer server("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"Farm",
                                    End::Close);
             // The result is built before `server` is destroyed, so the fetch is over by the time
             // the thread is joined.
             return FetchError(server.Url());
         },
         "closed the connection before answering in full"},
        // Said as soon as it happens, not as the time-out it used to be taken for.
        {"an HTTP source that resets the connection before answering",
         [] {
             OneAnswerServer server("", End::Reset);
             return FetchError(server.Url());
         },
         "closed the connection before answering in full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // EXPECT rather than ASSERT, so one wrong message does not keep the later rows from
        // running.
        EXPECT_THAT(c.said(), ::testing::HasSubstr(c.cause));
    }
}

} // namespace
