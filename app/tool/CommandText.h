#pragma once

// The words of the command language: numbers read and written as the commands show them, and the
// texts of their errors. Shared by the interpreter's sources.

#include "tool/CommandInterpreter.h"

#include "platform/core/Schema.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gametool {

// A finite number that is the whole word; none otherwise.
[[nodiscard]] std::optional<double> ParseNumber(const std::string& text);
[[nodiscard]] std::string FormatFloat(float f);
[[nodiscard]] std::string FormatVector(engine::Vector3 v);
// Field values written from floats print as the float's shortest form, not the double's.
void TidyFloats(engine::Json& j);
[[nodiscard]] std::string Printable(const engine::Json& j);
// Words come from the user and may be of any length.
[[nodiscard]] std::string Quoted(const std::string& s);
// A command's number out of its range, saying the range.
[[nodiscard]] std::string NeedsUpTo(std::string_view command, std::string_view what, double max,
                                    const std::string& word);
// The words from `first` on, as one text with a space between words.
[[nodiscard]] std::string JoinWords(const std::vector<CommandInterpreter::Token>& words,
                                    std::size_t first);
[[nodiscard]] std::string OnOff(bool b);

} // namespace gametool
