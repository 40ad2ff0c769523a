#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace test_support {

// A server on 127.0.0.1 that answers every connection with `response`: its first `burst` bytes
// at once, then one byte per `interval`; it never reads the request and holds the connection
// open until it is destroyed.
class TrickleServer {
public:
    TrickleServer(std::string response, std::size_t burst, std::chrono::milliseconds interval);
    ~TrickleServer();
    TrickleServer(const TrickleServer&) = delete;
    TrickleServer& operator=(const TrickleServer&) = delete;

    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Connections accepted so far.
    [[nodiscard]] int Accepted() const { return accepted_; }

private:
    void Serve();

    std::string response_;
    std::size_t burst_;
    std::chrono::milliseconds interval_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> accepted_ = 0;
    std::thread thread_;
};

} // namespace test_support
