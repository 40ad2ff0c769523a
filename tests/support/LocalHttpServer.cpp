/*
 * Runs an HTTP server on a background thread so that a test can count requests and freeze chosen
 * ones before their answer. Each request passes through Answer, which shares the hit counts and
 * two flags with the test thread under one mutex, and one condition variable wakes both sides.
 * Neither flag is ever reset, so after one Release later held requests are answered at once.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace test_support {

namespace {
constexpr auto kHoldLimit = std::chrono::seconds(10);
}

LocalHttpServer::LocalHttpServer(const std::vector<Route>& routes) {
    for (const Route& route : routes)
        server_.Get(route.path, [this, route](const httplib::Request&, httplib::Response& res) {
            Answer(route, res);
        });
    // Binding before the thread starts means Url has its port as soon as the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ < 0)
        throw std::runtime_error("LocalHttpServer: no port on 127.0.0.1 to bind");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
    // Handlers parked in Answer have to wake first, or the shutdown could wait out the hold limit.
    Release();
    server_.stop();
    thread_.join();
}

void LocalHttpServer::Answer(const Route& route, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    ++hits_[route.path];
    if (route.held) {
        heldArrived_ = true;
        changed_.notify_all();
        // The wait gives up the mutex, so Hits, WaitForHeldRequest and Release can run in the
        // meantime.
        changed_.wait_for(lock, kHoldLimit, [this] { return released_; });
    }
    res.status = route.status;
    res.set_content(route.body, "application/json");
}

int LocalHttpServer::Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
}

bool LocalHttpServer::WaitForHeldRequest(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return heldArrived_; });
}

void LocalHttpServer::Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // Port 0 in the bind leaves the choice to the system, so the number has to be read back.
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    ::close(fd);
    return ntohs(addr.sin_port);
}

} // namespace test_support
