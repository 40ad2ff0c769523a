#pragma once

#include <cstddef>
#include <string>

// An HTTP GET through the HTTP library, which lives in a module of its own
// (libgamehttp.so beside the executable): the library brings TLS, compression and their
// start-up work with it, and only a remote configuration at an http:// address needs it, so
// every other run starts without loading them.
namespace engine::http {

enum class GetError { None, Read, Other };

struct GetResult {
    int status = 0;
    GetError error = GetError::None;
    std::string errorText; // the library's words for the error
};

// Takes each piece of the body as it arrives; false ends the exchange.
using Sink = bool (*)(void* context, const char* data, std::size_t length);

// What the module gives. A client serves one exchange; `stop` may be called from another thread
// while `get` runs.
struct Api {
    void* (*open)(const char* host, int port, long long timeoutMs);
    void (*stop)(void* client);
    void (*get)(void* client, const char* path, Sink sink, void* context, GetResult* out);
    void (*close)(void* client);
};

// The module's name, and the C name of the function it exports that returns its Api.
inline constexpr const char* kModuleFile = "libgamehttp.so";
inline constexpr const char* kApiSymbol = "GameHttpApi";

// The module, loaded on first use from the executable's folder; null with the reason in `error`.
const Api* Module(std::string& error);

} // namespace engine::http
