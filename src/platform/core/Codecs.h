/*
 * Converts component fields between scene-file JSON and C++ values, with one codec per kind of
 * type. Read checks the JSON first and reports a mismatch through the load context, Write produces
 * JSON, and Copy gives a field the value it needs in a duplicate without going through JSON.
 * Containers call the codec of their element type, so lists and maps nest, and they extend the
 * context's field path so that an error names the exact element. References to objects and
 * components are resolved in a deferred step, which holds addresses of the fields being filled.
 */
#pragma once

// Scene-file value codecs for the field types components declare.

#include "platform/core/Asset.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Schema.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace engine {

namespace detail {
[[nodiscard]] std::string JsonKind(const Json& v);
[[nodiscard]] Json RefToJson(const Object* target, const WriteContext& ctx);
[[nodiscard]] GameObject* ResolveObjectRef(const Json& v, LoadContext& ctx);
[[nodiscard]] bool ReadFloats(const Json& v, float* out, int n, LoadContext& ctx);
void OutOfRange(const Json& v, LoadContext& ctx);

// A finite number that T can hold without becoming infinite.
template <class T> [[nodiscard]] bool FitsFloat(const Json& v) {
    // Measured as a double before narrowing: 1e39 is finite there but above the float maximum of
    // about 3.4e38, so a float field refuses it.
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
}

// Values that writing out and reading back give back unchanged.
template <class T> struct CopiedAsIs {
    // For plain values only; a codec whose type holds references or is normalised on reading has
    // its own Copy.
    static void Copy(const T& from, T& to, const CopyContext&) { to = from; }
};
} // namespace detail

template <> struct FieldCodec<bool> : detail::CopiedAsIs<bool> {
    static void Read(const Json& v, bool& out, LoadContext& ctx) {
        if (!v.is_boolean())
            return ctx.Error("expected true or false, found " + detail::JsonKind(v));
        out = v.get<bool>();
    }
    static Json Write(bool v, const WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : detail::CopiedAsIs<T> {
    static void Read(const Json& v, T& out, LoadContext& ctx) {
        // A number written with a decimal point, such as 3.0, counts as floating and is refused.
        if (!v.is_number_integer())
            return ctx.Error("expected a whole number, found " + detail::JsonKind(v));
        // Numbers above the signed range arrive unsigned; reading them signed would wrap.
        const bool fits = v.is_number_unsigned() ? std::in_range<T>(v.get<std::uint64_t>())
                                                 : std::in_range<T>(v.get<std::int64_t>());
        // For a 32-bit int, 3000000000 is above 2147483647, so it is reported and the field keeps
        // its earlier value.
        if (!fits)
            return detail::OutOfRange(v, ctx);
        out = v.get<T>();
    }
    static Json Write(T v, const WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : detail::CopiedAsIs<T> {
    static void Read(const Json& v, T& out, LoadContext& ctx) {
        if (!v.is_number())
            return ctx.Error("expected a number, found " + detail::JsonKind(v));
        if (!detail::FitsFloat<T>(v))
            return detail::OutOfRange(v, ctx);
        out = v.get<T>();
    }
    static Json Write(T v, const WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : detail::CopiedAsIs<T> {
    static void Read(const Json& v, T& out, LoadContext& ctx) {
        using Raw = std::underlying_type_t<T>;
        // Starting from the current value makes a refused read cast back to that same value. The
        // range check is that of the underlying type.
        auto raw = static_cast<Raw>(out);
        FieldCodec<Raw>::Read(v, raw, ctx); // unchanged when refused
        out = static_cast<T>(raw);
    }
    static Json Write(T v, const WriteContext&) { return static_cast<int>(v); }
};

template <> struct FieldCodec<std::string> : detail::CopiedAsIs<std::string> {
    static void Read(const Json& v, std::string& out, LoadContext& ctx) {
        if (!v.is_string())
            return ctx.Error("expected a string, found " + detail::JsonKind(v));
        out = v.get<std::string>();
    }
    static Json Write(const std::string& v, const WriteContext&) { return v; }
};

template <> struct FieldCodec<Vector3> : detail::CopiedAsIs<Vector3> {
    static void Read(const Json& v, Vector3& out, LoadContext& ctx) {
        float f[3];
        if (detail::ReadFloats(v, f, 3, ctx))
            out = {f[0], f[1], f[2]};
    }
    static Json Write(Vector3 v, const WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};

// [x, y, z, w], or {"euler": [x, y, z]} in degrees.
template <> struct FieldCodec<Quaternion> {
    static void Read(const Json& v, Quaternion& out, LoadContext& ctx) {
        float f[4];
        // The object form needs euler as its single key; an object with another key beside it
        // falls through to the four-number form.
        if (v.is_object() && v.size() == 1 && v.contains("euler")) {
            const std::string base = ctx.fieldPath;
            ctx.fieldPath += ".euler";
            if (detail::ReadFloats(v["euler"], f, 3, ctx))
                out = Quaternion::Euler(f[0], f[1], f[2]);
            // Put back on failure as well, since the caller goes on using the same context for
            // later fields.
            ctx.fieldPath = base;
            return;
        }
        // Scaled to unit length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
        if (detail::ReadFloats(v, f, 4, ctx))
            out = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
    }
    static Json Write(Quaternion q, const WriteContext&) {
        return Json::array({q.x, q.y, q.z, q.w});
    }
    static void Copy(Quaternion from, Quaternion& to, const CopyContext& ctx) {
        // A round-trip copy must match writing and reading back, and reading normalises; otherwise
        // the components are taken over exactly.
        to = ctx.roundTrip ? from.normalized() : from;
    }
};

// [r, g, b] or [r, g, b, a], each 0 to 1.
template <> struct FieldCodec<Color> : detail::CopiedAsIs<Color> {
    static void Read(const Json& v, Color& out, LoadContext& ctx) {
        float f[4] = {0, 0, 0, 1};
        if (v.is_array() && v.size() == 3) {
            if (detail::ReadFloats(v, f, 3, ctx))
                out = {f[0], f[1], f[2], 1};
            return;
        }
        if (detail::ReadFloats(v, f, 4, ctx))
            out = {f[0], f[1], f[2], f[3]};
    }
    static Json Write(Color c, const WriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static void Read(const Json& v, std::vector<T>& out, LoadContext& ctx) {
        // A refused value leaves the old list in place; past this point the old elements are
        // replaced, whatever happens to the new ones.
        if (!v.is_array())
            return ctx.Error("expected an array, found " + detail::JsonKind(v));
        // Sized once: deferred reference fixups keep pointers to the elements.
        out.assign(v.size(), T{});
        std::string base = ctx.fieldPath;
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Built from the saved base each time, so the third element of points is reported as
            // points[2] and not below points[1].
            ctx.fieldPath = base + "[" + std::to_string(i) + "]";
            FieldCodec<T>::Read(v[i], out[i], ctx);
        }
        ctx.fieldPath = base;
    }
    static Json Write(const std::vector<T>& v, const WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& item : v)
            a.push_back(FieldCodec<T>::Write(item, ctx));
        return a;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyContext& ctx) {
        to.assign(from.size(), T{});
        // Element by element, because an element may be a reference that has to be mapped for the
        // copy.
        for (std::size_t i = 0; i < from.size(); ++i)
            FieldCodec<T>::Copy(from[i], to[i], ctx);
    }
};

template <class T> struct FieldCodec<Array<T>> {
    static void Read(const Json& v, Array<T>& out, LoadContext& ctx) {
        FieldCodec<std::vector<T>>::Read(v, out.vec(), ctx);
    }
    static Json Write(const Array<T>& v, const WriteContext& ctx) {
        return FieldCodec<std::vector<T>>::Write(v.vec(), ctx);
    }
    static void Copy(const Array<T>& from, Array<T>& to, const CopyContext& ctx) {
        FieldCodec<std::vector<T>>::Copy(from.vec(), to.vec(), ctx);
    }
};

template <class T> struct FieldCodec<std::map<std::string, T>> {
    static void Read(const Json& v, std::map<std::string, T>& out, LoadContext& ctx) {
        if (!v.is_object())
            return ctx.Error("expected an object, found " + detail::JsonKind(v));
        // The file replaces the whole map; default entries that it does not name are gone.
        out.clear();
        std::string base = ctx.fieldPath;
        for (auto& [key, item] : v.items()) {
            ctx.fieldPath = base + "." + key;
            // The entry is created before its value is read, so a refused value still leaves the
            // key in the map. Map nodes do not move on later insertions, which keeps the addresses
            // taken by deferred references valid.
            FieldCodec<T>::Read(item, out[key], ctx);
        }
        ctx.fieldPath = base;
    }
    static Json Write(const std::map<std::string, T>& v, const WriteContext& ctx) {
        Json o = Json::object();
        for (const auto& [key, item] : v)
            o[key] = FieldCodec<T>::Write(item, ctx);
        return o;
    }
    static void Copy(const std::map<std::string, T>& from, std::map<std::string, T>& to,
                     const CopyContext& ctx) {
        to.clear();
        for (const auto& [key, item] : from)
            FieldCodec<T>::Copy(item, to[key], ctx);
    }
};

// References: an object path ("/Root/Child"), a template ("#Name"), a component by the path of
// its object (the first component of the field's type there), an asset by name; null for none.
template <class T> struct FieldCodec<Ref<T>> {
    static void Read(const Json& v, Ref<T>& out, LoadContext& ctx) {
        // Unlike the plain values, a reference is emptied first, so a failed read leaves none
        // rather than an earlier target.
        out = nullptr;
        if (v.is_null())
            return;
        if constexpr (std::is_base_of_v<Asset, T>) {
            if (!v.is_string())
                return ctx.Error("expected an asset name, found " + detail::JsonKind(v));
            Asset* a = ctx.findAsset ? ctx.findAsset(v.get<std::string>()) : nullptr;
            // An asset of another type gives null here while a stays set, which turns the message
            // into "no matching asset".
            T* t = dynamic_cast<T*>(a);
            if (!t)
                return ctx.Error("no " + std::string(a ? "matching " : "") + "asset named \"" +
                                 Excerpt(v.get<std::string>()) + "\"");
            out = t;
        } else {
            if (!v.is_string() && !v.is_object())
                return ctx.Error("expected an object path, found " + detail::JsonKind(v));
            // The object may be read later than this reference, so the lookup waits. The closure
            // keeps references to both the field and the JSON value: neither may move or be
            // destroyed before it runs.
            ctx.Defer([&out, &v](LoadContext& saved) {
                GameObject* go = detail::ResolveObjectRef(v, saved);
                if (!go)
                    return;
                if constexpr (std::is_same_v<T, GameObject>) {
                    out = go;
                } else if (auto* c = go->GetComponent<T>()) {
                    out = c;
                } else {
                    saved.Error("object \"" + Excerpt(go->Path()) +
                                "\" has no component of this type");
                }
            });
        }
    }
    static Json Write(const Ref<T>& v, const WriteContext& ctx) {
        if (v.IsEmpty())
            return nullptr;
        return detail::RefToJson(v.get(), ctx);
    }
    // The copy context chooses the target, so a copied object need not go on pointing into its
    // source.
    static void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& ctx) { to = ctx.Map(from); }
};

} // namespace engine
