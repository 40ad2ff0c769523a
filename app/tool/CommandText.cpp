#include "tool/CommandText.h"
#include "platform/core/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

using namespace engine;

namespace gametool {

std::optional<double> ParseNumber(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatFloat(float f) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, f);
    return std::string(text, end);
}

std::string FormatVector(Vector3 v) {
    std::string out = "(";
    out.append(FormatFloat(v.x)).append(", ").append(FormatFloat(v.y)).append(", ");
    return out.append(FormatFloat(v.z)).append(")");
}

// Field values written from floats print as the float's shortest form, not the double's.
void TidyFloats(Json& j) {
    if (j.is_number_float()) {
        double d = j.get<double>();
        auto f = static_cast<float>(d);
        if (static_cast<double>(f) == d)
            j = std::strtod(FormatFloat(f).c_str(), nullptr);
        return;
    }
    if (j.is_structured())
        for (auto& item : j)
            TidyFloats(item);
}

std::string Printable(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Words come from the user and may be of any length.
std::string Quoted(const std::string& s) {
    return Printable(Json(Excerpt(s)));
}

// A command's number out of its range, saying the range.
std::string NeedsUpTo(std::string_view command, std::string_view what, double max,
                      const std::string& word) {
    return std::string(command) + " needs " + std::string(what) + " from 0 to " +
           FormatFloat(static_cast<float>(max)) + "; not " + Quoted(word);
}

// The words from `first` on, as one text with a space between words.
std::string JoinWords(const std::vector<CommandInterpreter::Token>& words, std::size_t first) {
    std::string text;
    for (std::size_t i = first; i < words.size(); ++i)
        text += (i == first ? "" : " ") + words[i].text;
    return text;
}
std::string OnOff(bool b) {
    return b ? "on" : "off";
}

} // namespace gametool
