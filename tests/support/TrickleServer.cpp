/*
 * Drips one canned response to each client from a single background thread, which the constructor
 * starts and the destructor stops and joins.
 */
#include "TrickleServer.h"

#include "Loopback.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace test_support {

// The cap reads response_.size(), so response_ has to stay declared ahead of burst_.
TrickleServer::TrickleServer(std::string response, std::size_t burst,
                             std::chrono::milliseconds interval)
    : response_(std::move(response)), burst_(std::min(burst, response_.size())),
      interval_(interval) {
    listener_ = ListenOnLoopback("TrickleServer", 8, port_);
    thread_ = std::thread([this] { Serve(); });
}

TrickleServer::~TrickleServer() {
    // Serve checks the flag once per tick, so the join can last about one interval; the listener
    // is closed only after the thread that polls it has ended.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

// One thread for every connection: each tick accepts what is waiting and sends every
// connection its next byte.
void TrickleServer::Serve() {
    struct Connection {
        int fd;
        std::size_t sent;
    };
    std::vector<Connection> connections;
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The poll time-out doubles as the tick.
        if (::poll(&waiting, 1, static_cast<int>(interval_.count())) > 0) {
            if (int fd = ::accept(listener_, nullptr, nullptr); fd >= 0) {
                // MSG_NOSIGNAL makes a client that hung up a failed send rather than a SIGPIPE
                // that ends the process.
                const auto sent = ::send(fd, response_.data(), burst_, MSG_NOSIGNAL);
                connections.push_back({fd, sent > 0 ? static_cast<std::size_t>(sent) : 0});
                ++accepted_;
            }
        }
        for (auto& c : connections) {
            if (c.sent < response_.size() &&
                ::send(c.fd, response_.data() + c.sent, 1, MSG_NOSIGNAL) == 1)
                ++c.sent;
        }
    }
    for (const auto& c : connections)
        ::close(c.fd);
}

} // namespace test_support
