#pragma once

namespace test_support {

// A socket listening on 127.0.0.1 at an ephemeral port, which is written to `port`. Throws
// std::runtime_error naming `who` when there is none.
[[nodiscard]] int ListenOnLoopback(const char* who, int backlog, int& port);

} // namespace test_support
