#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// An HTTP server on 127.0.0.1 at an ephemeral port that answers each path with a fixed status
// and body. A held path notes the request and answers only after Release (or a time-out).
class LocalHttpServer {
public:
    struct Route {
        std::string path;
        int status = 200;
        std::string body;
        bool held = false;
    };

    explicit LocalHttpServer(const std::vector<Route>& routes);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    [[nodiscard]] int Hits(const std::string& path);
    // True once a held path has been asked for, within the time-out.
    bool WaitForHeldRequest(std::chrono::milliseconds timeout);
    void Release();

private:
    void Answer(const Route& route, httplib::Response& res);

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, int> hits_;
    bool heldArrived_ = false;
    bool released_ = false;
};

// A port on 127.0.0.1 that nothing listens on.
[[nodiscard]] int ClosedPort();

} // namespace test_support
