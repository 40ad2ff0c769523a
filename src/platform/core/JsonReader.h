#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Content files nest no deeper than this (an object or array opens one level).
inline constexpr int kMaxContentDepth = 512;

struct JsonReadOptions {
    int maxDepth = kMaxContentDepth;
    bool comments = true;
};

// Reads JSON text from outside the program without letting it abort or exhaust the process: a
// syntax error, a number no double can hold and nesting beyond `maxDepth` give no value and a
// reason in `error`, with the line and column where they are known.
[[nodiscard]] std::optional<nlohmann::json> ReadJson(std::string_view text, std::string& error,
                                                     const JsonReadOptions& options = {});

// At most `max` bytes of `text` for a message, cut at a character boundary and marked "...".
[[nodiscard]] std::string Excerpt(std::string_view text, std::size_t max = 80);
// A value as JSON text, cut the same way.
[[nodiscard]] std::string ExcerptOf(const nlohmann::json& value, std::size_t max = 80);

} // namespace engine
