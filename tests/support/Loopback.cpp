/*
 * Opens a listening TCP socket on the loopback interface and hands its descriptor to the caller,
 * who has to close it.
 */
#include "Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace test_support {

int ListenOnLoopback(const char* who, int backlog, int& port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so bind picks a free one and getsockname reveals
    // it.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, backlog) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        // A failure after socket() still owns a descriptor.
        if (listener >= 0)
            ::close(listener);
        throw std::runtime_error(std::string(who) + ": no port on 127.0.0.1");
    }
    port = ntohs(addr.sin_port);
    return listener;
}

} // namespace test_support
