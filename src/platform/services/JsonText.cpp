/*
 * Parses JSON in two passes over the same text. DepthCheck first receives the parser's events and
 * stops at the first syntax error or at a level too deep; only text that gets through is parsed
 * again into a document. The cost is reading accepted text twice.
 */
#include "platform/services/JsonText.h"

namespace engine {

namespace {

// First pass: checks syntax and depth without building anything.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DepthCheck(int maxDepth) : maxDepth_(maxDepth) {}

    // Returning true lets the parser go on and false stops it, so plain values and keys simply
    // pass.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        error_ = ex.what();
        return false;
    }

    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    bool Open() {
        // With a limit of 2, "[[1]]" reaches depth 2 and passes, while the third bracket of
        // "[[[1]]]" makes it 3 and stops the pass.
        if (++depth_ <= maxDepth_)
            return true;
        error_ = "nesting deeper than " + std::to_string(maxDepth_) + " levels";
        return false;
    }
    bool Close() {
        --depth_;
        return true;
    }

    int maxDepth_;
    int depth_ = 0;
    std::string error_;
};

} // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error,
                                            int maxDepth) {
    DepthCheck check(maxDepth);
    if (!nlohmann::json::sax_parse(text, &check)) {
        error = check.Error().empty() ? "invalid JSON" : check.Error();
        return std::nullopt;
    }
    // Clears what an earlier failed call may have left in the caller's string.
    error.clear();
    return nlohmann::json::parse(text);
}

} // namespace engine
