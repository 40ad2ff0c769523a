#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Outside input nests no deeper than this (an object or array opens one level).
inline constexpr int kMaxJsonDepth = 32;

// Parses JSON text from outside the program. Text that is not valid JSON, or nests deeper than
// `maxDepth`, gives no value and a reason in `error`; such text is never built into a document.
[[nodiscard]] std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error,
                                                          int maxDepth = kMaxJsonDepth);

} // namespace engine
