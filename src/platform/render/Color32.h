#pragma once

#include "platform/core/Schema.h"

#include <cstdint>

namespace engine {

// A colour of four 8-bit channels.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr bool operator==(const Color32&) const = default;
    // Each channel divided by 255.
    [[nodiscard]] constexpr Color ToColor() const {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }
};

// [r, g, b] or [r, g, b, a], each a whole number 0 to 255.
template <> struct FieldCodec<Color32> : detail::CopiedAsIs<Color32> {
    static void Read(const Json& v, Color32& out, LoadContext& ctx) {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4))
            return ctx.Error("expected [r, g, b] or [r, g, b, a], found " + detail::JsonKind(v));
        std::uint8_t c[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number_integer() || v[i].get<long long>() < 0 ||
                v[i].get<long long>() > 255)
                return ctx.Error("a colour channel is a whole number 0 to 255");
            c[i] = static_cast<std::uint8_t>(v[i].get<long long>());
        }
        out = {c[0], c[1], c[2], c[3]};
    }
    static Json Write(Color32 c, const WriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

} // namespace engine
