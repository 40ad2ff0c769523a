#pragma once

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handlers.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

using Json = nlohmann::json;

class Asset;
class LoadContext;

// A reference resolved once every object of the file exists, reported where it was read.
struct Fixup {
    std::string objectPath;
    std::string fieldPath;
    std::function<void(LoadContext& ctx)> run;
};

// Collects what a scene file gets wrong and the references to resolve once every object exists.
class LoadContext {
public:
    std::string file;
    std::string objectPath;
    std::string fieldPath;
    std::vector<std::string>* diagnostics = nullptr;

    void Error(const std::string& message) const;

    // Resolution of names found in values.
    std::function<GameObject*(const std::string& path)> findObject;
    std::function<Asset*(const std::string& name)> findAsset;
    // Deferred until every object of the file exists; the values read stay alive until then.
    std::vector<Fixup>* fixups = nullptr;

    void Defer(std::function<void(LoadContext& ctx)> fn) const {
        fixups->push_back(Fixup{objectPath, fieldPath, std::move(fn)});
    }
};

// How references are written: paths for reading by people, or relative to a subtree's root
// ({"$local": path}) and by identity outside it ({"$id": [slot, generation]}), to compare
// subtrees.
struct WriteContext {
    const GameObject* cloneRoot = nullptr;
};

// How a copy of a value names objects: a reference's target inside the copied objects becomes
// its copy, one outside stays. `roundTrip` asks for what writing the value out and reading it
// back gives (a rotation comes back normalised).
class CopyContext {
public:
    explicit CopyContext(bool roundTrip) : roundTrip(roundTrip) {}
    virtual ~CopyContext() = default;
    const bool roundTrip;

    template <class T> [[nodiscard]] Ref<T> Map(const Ref<T>& r) const {
        if (r.IsEmpty())
            return nullptr;
        return static_cast<T*>(Target(r.get(), r.Key()));
    }

protected:
    // `live` is null when the original target is gone; `key` still names it.
    [[nodiscard]] virtual Object* Target(Object* live, std::uint64_t key) const = 0;
};

template <class T, class = void> struct FieldCodec;

template <class T>
concept Described = requires(T& t) {
    T::Describe;
};

struct FieldInfo {
    std::string name;
    std::function<void(void* obj, const Json& value, LoadContext& ctx)> read;
    std::function<Json(const void* obj, const WriteContext& ctx)> write;
    std::function<void(const void* from, void* to, const CopyContext& ctx)> copy;
};

// What a named operation gives back: a started routine, or nothing.
struct OpResult {
    Coroutine routine;
};

struct OpInfo {
    std::string name;
    bool takesArgument = false;
    bool takesObject = false; // the argument is an object path
    bool isRoutine = false;
    // arg is null for operations without an argument.
    std::function<OpResult(void* obj, Component& self, const Json* arg)> call;
};

struct TypeSchema {
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    [[nodiscard]] const FieldInfo* FindField(std::string_view name) const;
    [[nodiscard]] const OpInfo* FindOp(std::string_view name) const;
    void ReadFields(void* obj, const Json& object, LoadContext& ctx) const;
    [[nodiscard]] Json WriteFields(const void* obj, const WriteContext& ctx) const;
    void CopyFields(const void* from, void* to, const CopyContext& ctx) const;
};

namespace detail {
// Lets string-keyed hash maps be searched with a view, without building a string.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The live object that an operation's argument names by path ("/Canvas/Panel"), active or not;
// throws RuntimeError when there is none.
[[nodiscard]] GameObject& ObjectArgument(const Json& arg);
} // namespace detail

// Operations: void() or Routine(), optionally with one int, float, bool, string or object
// (Ref<GameObject>, given as a path) argument.
template <class T> class Schema {
public:
    explicit Schema(TypeSchema& s) : s_(s) {}

    template <class M> Schema& Field(std::string name, M T::*member) {
        s_.fields.push_back(
            FieldInfo{std::move(name),
                      [member](void* obj, const Json& v, LoadContext& ctx) {
                          FieldCodec<M>::Read(v, static_cast<T*>(obj)->*member, ctx);
                      },
                      [member](const void* obj, const WriteContext& ctx) {
                          return FieldCodec<M>::Write(static_cast<const T*>(obj)->*member, ctx);
                      },
                      [member](const void* from, void* to, const CopyContext& ctx) {
                          FieldCodec<M>::Copy(static_cast<const T*>(from)->*member,
                                              static_cast<T*>(to)->*member, ctx);
                      }});
        return *this;
    }

    template <class R, class... A> Schema& Op(std::string name, R (T::*method)(A...)) {
        static_assert(sizeof...(A) <= 1, "a named operation takes at most one argument");
        OpInfo op;
        op.name = std::move(name);
        op.takesArgument = sizeof...(A) == 1;
        op.takesObject = (std::is_same_v<std::decay_t<A>, Ref<GameObject>> || ...);
        op.isRoutine = std::is_same_v<R, Routine>;
        op.call = [method](void* obj, Component& self, const Json* arg) -> OpResult {
            T* t = static_cast<T*>(obj);
            auto invoke = [&]() -> decltype(auto) {
                if constexpr (sizeof...(A) == 0)
                    return (t->*method)();
                else
                    return (t->*method)(ArgOf<std::decay_t<A>...>(arg));
            };
            if constexpr (std::is_same_v<R, Routine>) {
                return {self.StartCoroutine(invoke())};
            } else {
                invoke();
                return {};
            }
        };
        s_.ops.push_back(std::move(op));
        return *this;
    }

    // The fields and operations of a base class.
    template <class B> Schema& Inherit() {
        TypeSchema base;
        Schema<B> bs(base);
        B::Describe(bs);
        for (auto& f : base.fields)
            s_.fields.push_back(
                FieldInfo{f.name,
                          [read = f.read](void* obj, const Json& v, LoadContext& ctx) {
                              read(static_cast<B*>(static_cast<T*>(obj)), v, ctx);
                          },
                          [write = f.write](const void* obj, const WriteContext& ctx) {
                              return write(static_cast<const B*>(static_cast<const T*>(obj)), ctx);
                          },
                          [copy = f.copy](const void* from, void* to, const CopyContext& ctx) {
                              copy(static_cast<const B*>(static_cast<const T*>(from)),
                                   static_cast<B*>(static_cast<T*>(to)), ctx);
                          }});
        for (auto& o : base.ops) {
            OpInfo op = o;
            op.call = [call = o.call](void* obj, Component& self, const Json* arg) {
                return call(static_cast<B*>(static_cast<T*>(obj)), self, arg);
            };
            s_.ops.push_back(std::move(op));
        }
        return *this;
    }

private:
    template <class A> static A ArgOf(const Json* arg) {
        if (!arg)
            throw RuntimeError("operation needs an argument");
        if constexpr (std::is_same_v<A, Ref<GameObject>>) {
            return Ref<GameObject>(detail::ObjectArgument(*arg));
        } else {
            try {
                return arg->get<A>();
            } catch (const Json::exception&) {
                throw RuntimeError("operation argument " + ExcerptOf(*arg) + " has the wrong type");
            }
        }
    }

    TypeSchema& s_;
};

// Record types with a Describe(Schema<T>&) read and write as JSON objects.
template <class T>
struct FieldCodec<T, std::enable_if_t<Described<T> && !std::is_base_of_v<Object, T>>> {
    static const TypeSchema& Get() {
        static const TypeSchema schema = [] {
            TypeSchema s;
            Schema<T> w(s);
            T::Describe(w);
            return s;
        }();
        return schema;
    }
    static void Read(const Json& v, T& out, LoadContext& ctx) {
        if (!v.is_object())
            return ctx.Error("expected an object");
        Get().ReadFields(&out, v, ctx);
    }
    static Json Write(const T& v, const WriteContext& ctx) { return Get().WriteFields(&v, ctx); }
    static void Copy(const T& from, T& to, const CopyContext& ctx) {
        Get().CopyFields(&from, &to, ctx);
    }
};

// A registered component or asset type.
struct TypeInfo {
    std::string name;
    int executionOrder = 0;
    bool isAsset = false;
    std::uint8_t handlers = detail::kAllHandlers; // a type nobody registered gets every phase
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Object>()> create;
    // The address the schema's accessors expect, from the base pointer.
    void* (*self)(Object*) = [](Object* o) -> void* { return o; };
    TypeSchema schema;
    mutable detail::TypeLookups lookups; // what GetComponent has learnt of the type
};

class Registry {
public:
    template <class T> static void Register(std::string name, int executionOrder = 0) {
        TypeInfo info;
        info.name = std::move(name);
        info.executionOrder = executionOrder;
        info.isAsset = std::is_base_of_v<Asset, T>;
        if constexpr (std::is_base_of_v<Component, T>)
            info.handlers = detail::HandlersOf<T>();
        info.type = typeid(T);
        info.create = [] { return std::unique_ptr<Object>(new T()); };
        info.self = [](Object* o) -> void* { return static_cast<T*>(o); };
        if constexpr (Described<T>) {
            Schema<T> s(info.schema);
            T::Describe(s);
        }
        // A type's own statics go back to their start with every reset of the runtime.
        if constexpr (requires { T::ResetStatics(); })
            Engine::AddStaticReset(&T::ResetStatics);
        Add(std::move(info));
    }

    [[nodiscard]] static const TypeInfo* Find(std::string_view name);
    [[nodiscard]] static const TypeInfo* Find(std::type_index type);
    // The type of an object, registering an unknown component type on the fly (tests).
    [[nodiscard]] static const TypeInfo& Of(const Component& c);
    // Changes with every registration: what was worked out from the types holds until then.
    [[nodiscard]] static std::uint64_t Version();

private:
    static void Add(TypeInfo info);
};

// Calls a named operation on a component; an unknown name throws RuntimeError.
OpResult CallOp(Component& component, std::string_view opName, const Json* arg = nullptr);

} // namespace engine

#include "platform/core/Codecs.h"
