#include "platform/services/JsonText.h"

namespace engine {

namespace {

// Builds the document in the same pass that checks syntax and depth, and stops at the first
// level too deep, so such text is never built.
class DepthLimitedBuild {
public:
    using Json = nlohmann::json;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    DepthLimitedBuild(Json& root, int maxDepth) : build_(root, false), maxDepth_(maxDepth) {}

    bool null() { return build_.null(); }
    bool boolean(bool value) { return build_.boolean(value); }
    bool number_integer(number_integer_t value) { return build_.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) { return build_.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) {
        return build_.number_float(value, text);
    }
    bool string(string_t& value) { return build_.string(value); }
    bool binary(binary_t& value) { return build_.binary(value); }
    bool start_object(std::size_t size) { return Open() && build_.start_object(size); }
    bool key(string_t& value) { return build_.key(value); }
    bool end_object() { return Close() && build_.end_object(); }
    bool start_array(std::size_t size) { return Open() && build_.start_array(size); }
    bool end_array() { return Close() && build_.end_array(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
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

    nlohmann::detail::json_sax_dom_parser<Json> build_;
    int maxDepth_;
    int depth_ = 0;
    std::string error_;
};

} // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error,
                                            int maxDepth) {
    nlohmann::json root;
    DepthLimitedBuild build(root, maxDepth);
    if (!nlohmann::json::sax_parse(text, &build)) {
        error = build.Error().empty() ? "invalid JSON" : build.Error();
        return std::nullopt;
    }
    error.clear();
    return root;
}

} // namespace engine
