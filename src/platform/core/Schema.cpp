/*
 * Drives reading, writing, copying and calls by name from a table of types, each with a schema of
 * fields and operations. A read walks the JSON keys and hands each value to its field's accessor,
 * while the load context carries the current path, so mistakes collect as diagnostics and reading
 * goes on. Calls by name throw instead. The type table is one process-wide state, filled by
 * registration and also by looking up a component whose type it lacks.
 */
#include "platform/core/Schema.h"

#include "platform/core/internal/EngineAccess.h"
#include "platform/core/internal/ObjectTable.h"

#include <cxxabi.h>

#include <cstdlib>
#include <unordered_map>

namespace engine {

// ---- diagnostics ----

void LoadContext::Error(const std::string& message) const {
    // Names come from the file and may be of any length; the message stays readable.
    constexpr std::size_t kMaxNameLength = 200;
    // Empty paths are left out, so an unknown key "b" in record "a" of object "/X" gives "file:
    // /X: a.b: unknown field".
    std::string line = file;
    if (!objectPath.empty())
        line += ": " + Excerpt(objectPath, kMaxNameLength);
    if (!fieldPath.empty())
        line += ": " + Excerpt(fieldPath, kMaxNameLength);
    line += ": " + message;
    diagnostics->push_back(std::move(line));
}

// ---- schema ----

const FieldInfo* TypeSchema::FindField(std::string_view name) const {
    for (auto& f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

const OpInfo* TypeSchema::FindOp(std::string_view name) const {
    for (auto& o : ops)
        if (o.name == name)
            return &o;
    return nullptr;
}

// Walks the JSON's keys, not the schema's fields, so a field the JSON omits keeps its present
// value and an unknown key is reported without stopping the rest.
void TypeSchema::ReadFields(void* obj, const Json& object, LoadContext& ctx) const {
    std::string base = ctx.fieldPath;
    for (auto& [key, value] : object.items()) {
        // A nested record reads through this same context and sees the longer path as its base,
        // which is how "a" grows to "a.b".
        ctx.fieldPath = base.empty() ? key : base + "." + key;
        if (const FieldInfo* f = FindField(key))
            f->read(obj, value, ctx);
        else
            ctx.Error("unknown field");
    }
    ctx.fieldPath = base;
}

Json TypeSchema::WriteFields(const void* obj, const WriteContext& ctx) const {
    // Starting from an object makes a type without fields write {} rather than null.
    Json out = Json::object();
    for (auto& f : fields)
        out[f.name] = f.write(obj, ctx);
    return out;
}

void TypeSchema::CopyFields(const void* from, void* to, const CopyContext& ctx) const {
    for (auto& f : fields)
        f.copy(from, to, ctx);
}

// ---- registry ----

namespace {

// `types` owns the entries and the maps only point at them; each entry has its own allocation, so
// those pointers survive growth of the vector.
struct RegistryState {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*, detail::StringHash, std::equal_to<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::uint64_t version = 0;
};

RegistryState& R() {
    // Built on first use, so registration during static initialisation finds it ready whatever the
    // order of source files.
    static RegistryState state;
    return state;
}

std::string Demangle(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : name;
    // The demangled name is allocated with malloc, hence free; on failure it is null, which free
    // accepts.
    std::free(d);
    return out;
}

} // namespace

std::uint64_t Registry::Version() {
    return R().version;
}

void Registry::Add(TypeInfo info) {
    auto& r = R();
    // Both paths below count, since a replaced entry also outdates whatever was derived from it.
    ++r.version;
    if (auto it = r.byName.find(info.name); it != r.byName.end()) {
        // Registering again replaces the entry; the type it named no longer maps to it.
        r.byType.erase(it->second->type);
        *it->second = std::move(info);
        // The entry is overwritten in place, so pointers from earlier lookups stay valid but now
        // show the new registration.
        r.byType[it->second->type] = it->second;
        return;
    }
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    r.byName[owned->name] = owned.get();
    r.byType[owned->type] = owned.get();
    r.types.push_back(std::move(owned));
}

const TypeInfo* Registry::Find(std::string_view name) {
    auto& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) {
    auto& r = R();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

// Tries the type recorded in the component's state, then its dynamic C++ type, and registers an
// entry as the last resort, which also raises the version.
const TypeInfo& Registry::Of(const Component& c) {
    if (const TypeInfo* known = EngineAccess::State(c).type)
        return *known;
    std::type_index type = typeid(c);
    if (const TypeInfo* t = Find(type))
        return *t;
    // A type nobody registered (a test's own component): known by its C++ name, order 0.
    TypeInfo info;
    info.name = Demangle(type.name());
    info.type = type;
    Add(std::move(info));
    return *Find(type);
}

OpResult CallOp(Component& component, std::string_view opName, const Json* arg) {
    const TypeInfo& type = Registry::Of(component);
    const OpInfo* op = type.schema.FindOp(opName);
    if (!op)
        throw RuntimeError(type.name + " has no operation \"" + Excerpt(opName) + "\"");
    if (op->takesArgument && !arg)
        throw RuntimeError(type.name + "." + op->name + " needs an argument");
    // The accessors need the address `self` works out, which may differ from the base pointer. An
    // argument given to an operation that takes none is dropped.
    return op->call(type.self(&component), component, op->takesArgument ? arg : nullptr);
}

// ---- codec helpers ----

namespace detail {

std::string JsonKind(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    // The JSON library parses 5 as unsigned and -5 as signed; both are whole numbers to the
    // reader.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "a whole number";
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

// Elements are stored as they pass, so [1, 2, "x"] with n = 3 sets out[0] and out[1], reports a
// string at 2 and returns false.
bool ReadFloats(const Json& v, float* out, int n, LoadContext& ctx) {
    if (!v.is_array() || static_cast<int>(v.size()) != n) {
        ctx.Error("expected an array of " + std::to_string(n) + " numbers, found " + JsonKind(v));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!v[i].is_number()) {
            ctx.Error("expected an array of " + std::to_string(n) + " numbers, found " +
                      JsonKind(v[i]) + " at " + std::to_string(i));
            return false;
        }
        if (!FitsFloat<float>(v[i])) {
            // The index joins the path for this one message, as in "size[1]", and is taken off
            // again for the fields that follow.
            const std::string base = ctx.fieldPath;
            ctx.fieldPath.append("[").append(std::to_string(i)).append("]");
            OutOfRange(v[i], ctx);
            ctx.fieldPath = base;
            return false;
        }
        out[i] = v[i].get<float>();
    }
    return true;
}

void OutOfRange(const Json& v, LoadContext& ctx) {
    ctx.Error("number " + ExcerptOf(v) + " is out of range");
}

namespace {
const GameObject* ObjectOf(const Object* o) {
    if (auto* g = dynamic_cast<const GameObject*>(o))
        return g;
    if (auto* c = dynamic_cast<const Component*>(o))
        return &c->gameObject();
    return nullptr;
}

// Climbs from the target, putting each name in front: for C under B under the root, `rel` goes
// from "C" to "B/C". The root itself gives an empty path and true; outside the root, `out` is
// untouched.
bool RelativePath(const GameObject& target, const GameObject& root, std::string& out) {
    std::string rel;
    for (const Transform* t = &target.transform(); t; t = t->parent()) {
        if (&t->gameObject() == &root) {
            out = rel;
            return true;
        }
        rel = rel.empty() ? t->name() : t->name() + "/" + rel;
    }
    return false;
}
} // namespace

Json RefToJson(const Object* target, const WriteContext& ctx) {
    if (!target)
        return ctx.cloneRoot ? Json(nullptr) : Json("<destroyed>");
    const GameObject* go = ObjectOf(target);
    if (ctx.cloneRoot) {
        std::string rel;
        if (go && RelativePath(*go, *ctx.cloneRoot, rel))
            return Json{{"$local", rel}};
        // Outside the subtree, slot and generation identify the target, so two copies compare
        // equal only when they refer to the very same object.
        return Json{{"$id", {target->slot(), target->generation()}}};
    }
    if (go)
        return go->Path();
    return target->DebugName();
}

GameObject& ObjectArgument(const Json& arg) {
    if (!arg.is_string())
        throw RuntimeError("expected an object path as the argument, found " + JsonKind(arg));
    const std::string path = arg.get<std::string>();
    GameObject* go = ObjectTable::FindByPath(path);
    // An object queued for destruction can still be found by path, but counts as gone here.
    if (!go || EngineAccess::State(*go).destroyPending)
        throw NullReferenceError("no object at \"" + path + "\"");
    return *go;
}

// Reports a failure in the context and returns null, where ObjectArgument throws; without a
// `findObject` callback, every path is unresolved.
GameObject* ResolveObjectRef(const Json& v, LoadContext& ctx) {
    if (!v.is_string()) {
        ctx.Error("expected an object path, found " + JsonKind(v));
        return nullptr;
    }
    const std::string& key = v.get_ref<const std::string&>();
    GameObject* go = ctx.findObject ? ctx.findObject(key) : nullptr;
    if (!go)
        ctx.Error("unresolved reference \"" + Excerpt(key) + "\"");
    return go;
}

} // namespace detail

} // namespace engine
