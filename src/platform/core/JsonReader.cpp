/*
 * Turns JSON text into a document through the library's parse events, which lets the nesting depth
 * be checked as each container opens. ReadJson gives the text to sax_parse, which calls the
 * builder for values, keys and container ends; the builder keeps a stack of open containers and
 * stores each value in the innermost one. A callback that returns false stops the parse, and the
 * reason it left becomes the caller's error.
 */
#include "platform/core/JsonReader.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxReasonLength = 200;

// Builds the document without recursion, refusing to open a level beyond the bound.
class BoundedBuilder : public nlohmann::json_sax<Json> {
public:
    BoundedBuilder(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t& v) override { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }

    // Failures found by the parser itself end here. A refusal by Open stops the parse without this
    // call, so its own message stays.
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const Json::exception& ex) override {
        constexpr int kNumberOverflow = 406;
        if (ex.id != kNumberOverflow) {
            error_ = SyntaxError(ex.what());
            return false;
        }
        // The position is just past the number; its line and column are where it starts.
        const std::size_t end = std::min(position, text_.size());
        const std::size_t start = end - std::min(end, lastToken.size());
        const std::string_view before = text_.substr(0, start);
        const std::size_t lineStart = before.rfind('\n') + 1; // npos + 1 is 0
        error_ = "line " + std::to_string(std::count(before.begin(), before.end(), '\n') + 1) +
                 ", column " + std::to_string(start - lineStart + 1) + ": number " +
                 Excerpt(lastToken) + " is out of range";
        return false;
    }

    [[nodiscard]] Json Take() { return std::move(root_); }
    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    // "line L, column C: invalid JSON: <reason>" from the library's "[json.exception...] parse
    // error at line L, column C: <reason>".
    static std::string SyntaxError(std::string_view what) {
        if (what.starts_with("[json.exception."))
            what.remove_prefix(std::min(what.size(), what.find("] ") + 2));
        std::string where;
        constexpr std::string_view kAt = "parse error at ";
        if (what.starts_with(kAt)) {
            what.remove_prefix(kAt.size());
            const std::size_t colon = std::min(what.size(), what.find(": "));
            where = std::string(what.substr(0, colon)) + ": ";
            what.remove_prefix(std::min(what.size(), colon + 2));
        }
        return where + "invalid JSON: " + Excerpt(what, kMaxReasonLength);
    }

    // Stores a value as the root, as the next array element or under the last key read. The
    // returned address is its final one, which Open needs to fill a container in place.
    Json* Place(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& top = *open_.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        Json& slot = top[key_]; // a repeated key keeps its last value
        slot = std::move(value);
        return &slot;
    }
    bool Put(Json value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json container) {
        // With a bound of 2, "[[1]]" passes at sizes 0 and 1, while a third bracket finds size 2
        // and is refused. Plain values open no level.
        if (static_cast<int>(open_.size()) >= maxDepth_) {
            error_ = "nesting deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        // Only the innermost open container grows, so the pointers above it stay valid.
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    std::string_view text_;
    int maxDepth_;
    Json root_;
    // Outermost first. The pointers lead into root_, so it must stay put until the parse is over.
    std::vector<Json*> open_;
    std::string key_;
    std::string error_;
};

} // namespace

std::optional<Json> ReadJson(std::string_view text, std::string& error,
                             const JsonReadOptions& options) {
    BoundedBuilder builder(text, options.maxDepth);
    // The literal true asks for strict parsing: further content after the first complete value is
    // an error.
    if (!Json::sax_parse(text, &builder, Json::input_format_t::json, true, options.comments)) {
        error = builder.Error().empty() ? "invalid JSON" : builder.Error();
        return std::nullopt;
    }
    error.clear();
    return builder.Take();
}

std::string Excerpt(std::string_view text, std::size_t max) {
    if (text.size() <= max)
        return std::string(text);
    std::size_t cut = max;
    // With max 4, "abcé" has 5 bytes and text[4] is the second byte of "é", so cut drops to 3 and
    // the result is "abc...". The dots come on top of max.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // never split a UTF-8 sequence
    return std::string(text.substr(0, cut)) + "...";
}

std::string ExcerptOf(const Json& value, std::size_t max) {
    // The replace handler substitutes invalid UTF-8, where the default one would throw while a
    // message is being built.
    return Excerpt(value.dump(-1, ' ', false, Json::error_handler_t::replace), max);
}

} // namespace engine
