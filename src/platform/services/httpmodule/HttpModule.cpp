// The HTTP library behind engine::http's Api; built as the module libgamehttp.so.

#include "platform/services/internal/HttpGet.h"

#include <httplib.h>

#include <chrono>

namespace {

using engine::http::GetError;
using engine::http::GetResult;
using engine::http::Sink;

// The timeout applies to connecting, reading and writing separately, so a whole exchange can last
// longer than `timeoutMs`. The caller owns the client and returns it through Close.
void* Open(const char* host, int port, long long timeoutMs) {
    auto* client = new httplib::Client(host, port);
    const std::chrono::milliseconds timeout(timeoutMs);
    client->set_connection_timeout(timeout);
    client->set_read_timeout(timeout);
    client->set_write_timeout(timeout);
    return client;
}

void Stop(void* client) {
    static_cast<httplib::Client*>(client)->stop();
}

void Get(void* client, const char* path, Sink sink, void* context, GetResult* out) {
    // When the sink returns false the library abandons the transfer, and the result then holds an
    // error instead of a response.
    const auto result = static_cast<httplib::Client*>(client)->Get(
        path, [&](const char* data, std::size_t length) { return sink(context, data, length); });
    // Any HTTP response counts, so a 404 gives status 404 with GetError::None; status 0 goes with
    // an error.
    if (result) {
        *out = {result->status, GetError::None, {}};
        return;
    }
    *out = {0, result.error() == httplib::Error::Read ? GetError::Read : GetError::Other,
            httplib::to_string(result.error())};
}

void Close(void* client) {
    delete static_cast<httplib::Client*>(client);
}

// The entries are positional: their order has to match the members of Api.
const engine::http::Api kApi{Open, Stop, Get, Close};

} // namespace

extern "C" const engine::http::Api* GameHttpApi() {
    return &kApi;
}
