#pragma once

// The engine layer's one use of the HTTP library: a GET of a plain http address. It lives in a
// module of its own, loaded on the first fetch, since the library brings TLS and compression
// libraries that would otherwise be loaded and set up at every start.

#include <chrono>
#include <cstddef>
#include <string>

namespace engine {

struct FetchControl;

struct HttpGetRequest {
    std::string host;
    int port = 80;
    std::string path;
    std::chrono::milliseconds timeout{0};           // per connect, read and write
    std::chrono::steady_clock::time_point deadline; // for the whole exchange
    std::size_t maxBytes = 0;                       // a longer body ends the read
};

struct HttpGetAnswer {
    bool answered = false; // a status and a body arrived
    bool late = false;     // the deadline or a cancel ended the exchange
    bool readFailed = false;
    bool tooLarge = false;
    std::string error; // the library's, when not answered
    int status = 0;
    std::string body;
};

// The module's entry point, looked up by this name.
inline constexpr const char* kHttpGetSymbol = "EngineHttpGet";
inline constexpr const char* kHttpModuleFile = "libgamehttp.so";
using HttpGetFunction = void (*)(const HttpGetRequest&, FetchControl&, HttpGetAnswer&);

// The module's entry point, loaded on the first call; null with `error` set when it cannot be.
HttpGetFunction LoadHttpGet(std::string& error);

} // namespace engine
