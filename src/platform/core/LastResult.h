#pragma once

#include <cstring>
#include <optional>
#include <type_traits>

namespace engine {

// The result of a pure computation, kept while its inputs hold the same bits. Bits, not ==:
// -0 and 0 may give different results, and a NaN input must still hit. A key has no padding.
template <class Key, class Value> class LastResult {
    static_assert(std::is_trivially_copyable_v<Key>, "a key is compared byte for byte");

public:
    template <class Compute> const Value& Get(const Key& key, Compute&& compute) {
        if (!value_ || std::memcmp(&key, &key_, sizeof(Key)) != 0) {
            value_ = compute();
            key_ = key;
        }
        return *value_;
    }

private:
    Key key_{};
    std::optional<Value> value_;
};

} // namespace engine
