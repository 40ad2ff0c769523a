/*
 * Turns scene JSON into dormant objects and assets, writes objects back as JSON, and clones live
 * trees. Build reads assets first, then templates, then objects, since later parts look up earlier
 * ones; problems are gathered as diagnostics while the rest is still read. References are queued
 * as fixups while trees are built and resolved by RunFixups once their targets exist. Clone works
 * in the same two steps without JSON: CopyObject makes the whole tree, then fields are copied with
 * references mapped through CopyMap. A clone that throws is discarded whole.
 */
#include "platform/core/SceneLoader.h"

#include "platform/core/JsonReader.h"
#include "platform/core/internal/Destruction.h"
#include "platform/core/internal/EngineAccess.h"
#include "platform/core/internal/ObjectTable.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <string_view>
#include <unordered_map>

namespace engine::SceneLoader {

namespace {

using namespace std::string_view_literals;

// Objects built so far by path without the leading "/", the first built winning as a search
// would. Only paths whose every name is plain (not empty, no "/") are kept: any other path
// reads differently from how it was written.
using PathIndex = std::unordered_map<std::string, GameObject*, detail::StringHash, std::equal_to<>>;

// Everything one build shares. ctx reports into the caller's Built and queues into fixups, so both
// must outlive its use.
struct BuildState {
    BuildState(Built& built, std::string file, int handle) : out(built), sceneHandle(handle) {
        ctx.file = std::move(file);
        ctx.diagnostics = &built.diagnostics;
        ctx.fixups = &fixups;
    }
    BuildState(const BuildState&) = delete; // ctx points into it
    BuildState& operator=(const BuildState&) = delete;

    Built& out;
    LoadContext ctx;
    std::vector<Fixup> fixups;
    PathIndex paths;
    bool indexPaths = false;
    int sceneHandle = 0;
};

// Deeper trees are refused: building and walking them would recurse without a useful bound.
constexpr int kMaxObjectDepth = 128;

constexpr std::string_view kObjectKeys[] = {"name",      "tag",        "layer",   "active",
                                            "transform", "components", "children"};
// Positions in kObjectKeys: kTag is 1 and kLayer 2 because "name" holds 0. A key added to one goes
// at the same place in the other.
enum ObjectKey { kTag = 1, kLayer, kActive, kTransform, kComponents, kChildren };

void ReadTransform(const Json& t, GameObject& go, LoadContext& ctx) {
    if (!t.is_object())
        return ctx.Error("expected an object, found " + detail::JsonKind(t));
    std::string base = ctx.fieldPath;
    for (auto& [key, value] : t.items()) {
        ctx.fieldPath = "transform." + key;
        if (key == "position"sv) {
            Vector3 p;
            FieldCodec<Vector3>::Read(value, p, ctx);
            go.transform().SetLocalPosition(p);
        } else if (key == "rotation"sv) {
            Quaternion q;
            FieldCodec<Quaternion>::Read(value, q, ctx);
            go.transform().SetLocalRotation(q);
        } else if (key == "scale"sv) {
            Vector3 s = Vector3::one();
            FieldCodec<Vector3>::Read(value, s, ctx);
            go.transform().SetLocalScale(s);
        } else {
            ctx.Error("unknown field");
        }
    }
    ctx.fieldPath = base;
}

void ReadComponent(const Json& node, GameObject& go, BuildState& st) {
    LoadContext& ctx = st.ctx;
    const auto typeField = node.find("type");
    if (!node.is_object() || typeField == node.end() || !typeField->is_string())
        return ctx.Error("a component needs a \"type\" string");
    const std::string& typeName = typeField->get_ref<const std::string&>();
    const TypeInfo* info = Registry::Find(typeName);
    if (!info || info->isAsset)
        return ctx.Error("unknown component type \"" + Excerpt(typeName) + "\"");
    Component* comp = &EngineAccess::Attach(go, *info);
    std::string savedPath = ctx.objectPath;
    // Errors in this component then read like "/Hall/Lamp (Door)"; the plain path comes back at
    // the end.
    ctx.objectPath.append(" (").append(typeName).append(")");
    for (auto& [key, value] : node.items()) {
        if (key == "type"sv)
            continue;
        ctx.fieldPath = key;
        // Handled before the schema, so a schema field called "enabled" would not be reached.
        if (key == "enabled"sv) {
            bool enabled = true;
            FieldCodec<bool>::Read(value, enabled, ctx);
            comp->SetEnabled(enabled);
        } else if (const FieldInfo* f = info->schema.FindField(key)) {
            f->read(info->self(comp), value, ctx);
        } else {
            ctx.Error("unknown field");
        }
    }
    ctx.fieldPath.clear();
    ctx.objectPath = savedPath;
}

// `parentPath` is "" for a root; `depth` counts the levels above the node; `plainPath` says
// whether every name above is plain.
GameObject* BuildObject(const Json& node, Transform* parent, const std::string& parentPath,
                        int depth, BuildState& st, bool plainPath = true) {
    LoadContext& ctx = st.ctx;
    std::string where = ctx.objectPath;
    const auto nameField = node.find("name");
    if (!node.is_object() || nameField == node.end() || !nameField->is_string()) {
        ctx.Error("an object needs a \"name\" string");
        return nullptr;
    }
    // Made dormant, so Create neither lists the object in the table's roots nor refreshes its
    // active state. It does append it to the parent's children, which keeps siblings in file
    // order.
    GameObject& go =
        ObjectTable::Create(nameField->get<std::string>(), parent, st.sceneHandle, true);
    const std::string path = parentPath + "/" + go.name;
    // An object named "A/B" would read as B under A, so it and everything below it stay out of the
    // index and are left to FindInRoots.
    plainPath = plainPath && !go.name.empty() && go.name.find('/') == std::string::npos;
    // emplace keeps the entry already there, so of two siblings named "Lamp" the first is found.
    if (st.indexPaths && plainPath)
        st.paths.emplace(path.substr(1), &go);
    ctx.objectPath = path;
    // One pass over the keys; the fields are then read in a fixed order.
    std::array<const Json*, std::size(kObjectKeys)> fields{};
    for (auto& [key, value] : node.items()) {
        const auto* at = std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key);
        if (at != std::end(kObjectKeys)) {
            // value refers into node, so the pointer stays good as long as the document does.
            fields[static_cast<std::size_t>(at - std::begin(kObjectKeys))] = &value;
            continue;
        }
        ctx.fieldPath = key;
        ctx.Error("unknown field");
    }
    ctx.fieldPath.clear();
    // An absent key leaves target alone, which is how the defaults below hold.
    auto read = [&](ObjectKey key, auto& target) {
        if (!fields[key])
            return;
        ctx.fieldPath = kObjectKeys[key];
        FieldCodec<std::decay_t<decltype(target)>>::Read(*fields[key], target, ctx);
        ctx.fieldPath.clear();
    };
    std::string tag = "Untagged";
    read(kTag, tag);
    go.SetTag(tag);
    read(kLayer, go.layer);
    bool active = true;
    read(kActive, active);
    go.SetActive(active);
    if (fields[kTransform])
        ReadTransform(*fields[kTransform], go, ctx);
    // Null both for an absent key and for one that is not an array; only the second is reported.
    auto list = [&](ObjectKey key) -> const Json* {
        const Json* value = fields[key];
        if (value && !value->is_array()) {
            ctx.fieldPath = kObjectKeys[key];
            ctx.Error("expected an array, found " + detail::JsonKind(*value));
            ctx.fieldPath.clear();
            return nullptr;
        }
        return value;
    };
    // Components come before children, an order CopyObject repeats, so that a clone creates things
    // in the same order as a build.
    if (const Json* comps = list(kComponents))
        for (auto& c : *comps)
            ReadComponent(c, go, st);
    if (const Json* children = list(kChildren)) {
        // The root is at depth 0, so an object at depth 127 is on the 128th level and may have
        // only an empty list.
        if (depth + 1 >= kMaxObjectDepth && !children->empty()) {
            ctx.fieldPath = "children";
            ctx.Error("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            ctx.fieldPath.clear();
        } else {
            for (auto& c : *children) {
                BuildObject(c, &go.transform(), path, depth + 1, st, plainPath);
                ctx.objectPath = path;
            }
        }
    }
    ctx.objectPath = where;
    return &go;
}

void ReadAssets(const Json& assets, BuildState& st) {
    LoadContext& ctx = st.ctx;
    if (!assets.is_array()) {
        ctx.fieldPath = "assets";
        ctx.Error("expected an array, found " + detail::JsonKind(assets));
        ctx.fieldPath.clear();
        return;
    }
    std::set<std::string> names;
    for (auto& node : assets) {
        if (!node.is_object() || !node.contains("type") || !node["type"].is_string() ||
            !node.contains("name") || !node["name"].is_string()) {
            ctx.objectPath = "assets";
            ctx.Error("an asset needs \"type\" and \"name\" strings");
            continue;
        }
        std::string type = node["type"].get<std::string>();
        std::string name = node["name"].get<std::string>();
        ctx.objectPath = "asset \"" + name + "\"";
        const TypeInfo* info = Registry::Find(type);
        if (!info || !info->isAsset) {
            ctx.Error("unknown asset type \"" + Excerpt(type) + "\"");
            continue;
        }
        // The first asset keeps the name. One refused above for its type has not taken it.
        if (!names.insert(name).second) {
            ctx.Error("a second asset of this name");
            continue;
        }
        auto obj = info->create();
        // The cast relies on the isAsset test above; from the next line on, out.assets owns the
        // asset.
        auto* asset = static_cast<Asset*>(obj.release());
        st.out.assets.emplace_back(asset);
        asset->name = name;
        for (auto& [key, value] : node.items()) {
            if (key == "type"sv || key == "name"sv)
                continue;
            ctx.fieldPath = key;
            if (const FieldInfo* f = info->schema.FindField(key))
                f->read(info->self(asset), value, ctx);
            else
                ctx.Error("unknown field");
        }
        ctx.fieldPath.clear();
    }
    ctx.objectPath.clear();
}

void RunFixups(BuildState& st) {
    // In the order queued, each under the paths saved with it. A fixup must not queue another,
    // because growing the vector would invalidate this loop.
    for (auto& fix : st.fixups) {
        st.ctx.objectPath = std::move(fix.objectPath);
        st.ctx.fieldPath = std::move(fix.fieldPath);
        fix.run(st.ctx);
    }
    st.ctx.objectPath.clear();
    st.ctx.fieldPath.clear();
    st.fixups.clear();
}

// Reference lookup while building: "/Root/Child" in the file's objects, "#Name" in its
// templates (then the shared ones).
std::function<GameObject*(const std::string&)> Finder(const std::vector<GameObject*>* roots,
                                                      const PathIndex* paths, Built* built,
                                                      TemplateSource globals) {
    // Holds plain pointers: roots, paths and built must live until the last lookup. They are read
    // at each call, so objects added after Finder returned are found too.
    return [roots, paths, built, globals](const std::string& key) -> GameObject* {
        if (!key.empty() && key[0] == '#') {
            std::string name = key.substr(1);
            for (GameObject* t : built->templates)
                if (t->name == name)
                    return t;
            return globals ? globals(name) : nullptr;
        }
        std::string_view plain = key;
        // find_first_not_of gives npos for "" or "//"; min turns that into the full length, so
        // plain ends up empty instead of overrunning.
        plain.remove_prefix(std::min(plain.find_first_not_of('/'), plain.size()));
        if (auto it = paths->find(plain); it != paths->end())
            return it->second;
        // Reached for paths the index lacks: a name that is not plain, or no such object.
        return ObjectTable::FindInRoots(*roots, key);
    };
}

// The copies, by original; a target that was not copied stays. Every copy exists before the
// first lookup, so the table is built once at its final size: open addressing, half full at most.
class CopyMap final : public CopyContext {
public:
    CopyMap() : CopyContext(true) {}
    void Add(const Object& from, Object& to) { copies_.emplace_back(&from, &to); }
    // Call it after the last Add and before the first lookup. Five copies give size 16, as 2, 4
    // and 8 are below 10. A power of two lets mask_ wrap the index, and the empty half ensures
    // that every probe ends.
    void Seal() {
        std::size_t size = 2;
        while (size < 2 * copies_.size())
            size *= 2;
        mask_ = size - 1;
        table_.assign(size, Copy{});
        for (const Copy& c : copies_) {
            std::size_t i = SlotOf(c.first);
            while (table_[i].first)
                i = (i + 1) & mask_;
            table_[i] = c;
        }
    }

protected:
    // Follows the same probe path as Seal; an empty slot proves the object was not copied, so a
    // reference out of the tree keeps its target. Needs Seal to have run.
    Object* Target(Object* live, std::uint64_t) const override {
        for (std::size_t i = SlotOf(live); table_[i].first; i = (i + 1) & mask_)
            if (table_[i].first == live)
                return table_[i].second;
        return live;
    }

private:
    using Copy = std::pair<const Object*, Object*>;
    // The lowest address bits barely differ between aligned objects, so they are shifted off; the
    // multiplication spreads the rest, and the slot comes from bit 32 upwards, where they are
    // mixed.
    [[nodiscard]] std::size_t SlotOf(const Object* o) const {
        const auto bits = reinterpret_cast<std::uintptr_t>(o) >> 4;
        return static_cast<std::size_t>(bits * 0x9E3779B97F4A7C15ull >> 32) & mask_;
    }
    std::vector<Copy> copies_;
    std::vector<Copy> table_;
    std::size_t mask_ = 0;
};

struct ComponentCopy {
    const TypeInfo* type;
    Component* from;
    Component* to;
};

struct CopyState {
    CopyMap copies;
    std::vector<ComponentCopy> components;
    // The first object made, which is all DiscardCopy needs to take back a half-made tree.
    GameObject* root = nullptr;
    int sceneHandle = 0;
};

// The copy of an object, its components and (preorder) its subtree, created in the order a
// build from the object's data creates them; fields are copied once every copy exists.
void CopyObject(const GameObject& from, std::string name, Transform* parent, int depth,
                CopyState& st) {
    GameObject& go = ObjectTable::Create(std::move(name), parent, st.sceneHandle, true);
    if (!st.root)
        st.root = &go;
    const Transform& t = from.transform();
    EngineAccess::Components(go).reserve(from.components().size());
    EngineAccess::Children(go.transform()).reserve(t.children().size());
    st.copies.Add(from, go);
    ObjectTable::CopyTag(go, from);
    go.layer = from.layer;
    go.SetActive(from.activeSelf());
    go.transform().SetLocalPosition(t.localPosition());
    go.transform().SetLocalRotation(t.localRotation().normalized());
    go.transform().SetLocalScale(t.localScale());
    for (auto& c : from.components()) {
        // A component being destroyed is not copied, so it never enters the map and references to
        // it keep the original.
        if (EngineAccess::State(*c).destroyPending)
            continue;
        const TypeInfo& info = Registry::Of(*c);
        if (!info.create)
            throw RuntimeError(go.Path() + ": unknown component type \"" + info.name + "\"");
        Component* comp = &EngineAccess::Attach(go, info);
        comp->SetEnabled(c->enabled());
        st.copies.Add(*c, *comp);
        st.components.push_back({&info, c.get(), comp});
    }
    for (Transform* child : t.children()) {
        if (EngineAccess::State(child->gameObject()).destroyPending)
            continue;
        // Counted from the copied object, since Clone starts at 0, not from the top of the scene.
        if (depth + 1 >= kMaxObjectDepth)
            throw RuntimeError(go.Path() + ": objects nested deeper than " +
                               std::to_string(kMaxObjectDepth) + " levels");
        CopyObject(child->gameObject(), child->name(), &go.transform(), depth + 1, st);
    }
}

// What a copy that failed had made so far.
void DiscardCopy(const CopyState& st) {
    if (st.root)
        Destruction::DiscardSilently(*st.root);
}

} // namespace

// Objects go before the assets their components may point at. The lists end empty, so a second
// call does nothing; the diagnostics stay.
void Built::Discard() {
    for (GameObject* r : roots)
        Destruction::DiscardSilently(*r);
    for (GameObject* t : templates)
        Destruction::DiscardSilently(*t);
    roots.clear();
    templates.clear();
    assets.clear();
}

// The null returned on failure is also what a file holding just null gives; the added diagnostic
// tells them apart.
Json Parse(const std::string& text, const std::string& fileLabel,
           std::vector<std::string>& diagnostics) {
    std::string error;
    std::optional<Json> doc = ReadJson(text, error);
    if (!doc) {
        diagnostics.push_back(fileLabel + ": " + error);
        return nullptr;
    }
    return std::move(*doc);
}

Built Build(const std::string& text, const std::string& fileLabel, int sceneHandle,
            const TemplateSource& globalTemplates) {
    Built out;
    Json doc = Parse(text, fileLabel, out.diagnostics);
    if (!out.ok())
        return out;
    return Build(doc, fileLabel, sceneHandle, globalTemplates);
}

Built Build(const Json& doc, const std::string& fileLabel, int sceneHandle,
            const TemplateSource& globalTemplates) {
    Built out;
    BuildState st(out, fileLabel, sceneHandle);
    if (!doc.is_object()) {
        st.ctx.Error("a scene file holds an object with \"objects\", \"templates\", \"assets\"");
        return out;
    }
    for (auto& [key, value] : doc.items())
        if (key != "objects"sv && key != "templates"sv && key != "assets"sv) {
            st.ctx.fieldPath = key;
            st.ctx.Error("unknown field");
            st.ctx.fieldPath.clear();
        }
    std::unordered_map<std::string, Asset*> assetsByName;
    if (doc.contains("assets"))
        ReadAssets(doc["assets"], st);
    for (auto& a : out.assets)
        assetsByName[a->name] = a.get();
    // Refers to the local map, which works because RunFixups is done before Build returns.
    st.ctx.findAsset = [&assetsByName](const std::string& name) -> Asset* {
        auto it = assetsByName.find(name);
        return it == assetsByName.end() ? nullptr : it->second;
    };

    auto readTrees = [&](const char* key, std::vector<GameObject*>& into, bool selfContained) {
        if (!doc.contains(key))
            return;
        if (!doc[key].is_array()) {
            st.ctx.fieldPath = key;
            st.ctx.Error("expected an array, found " + detail::JsonKind(doc[key]));
            st.ctx.fieldPath.clear();
            return;
        }
        for (auto& node : doc[key]) {
            st.ctx.objectPath.clear();
            // A template's references stay inside the template. Deferred references keep the
            // finder in force when they were read, so it is set before the tree is built.
            std::vector<GameObject*> own;
            if (selfContained) {
                // Cleared for each template so that a path cannot lead into the one before.
                st.paths.clear();
                st.ctx.findObject = Finder(&own, &st.paths, &out, globalTemplates);
            }
            GameObject* g = BuildObject(node, nullptr, "", 0, st);
            if (g) {
                into.push_back(g);
                own.push_back(g);
            }
            // Must run inside this pass: the finder points at own, which dies at its end. "#Name"
            // thus reaches this template and those before it, then the shared ones.
            if (selfContained)
                RunFixups(st);
        }
    };
    st.indexPaths = true;
    readTrees("templates", out.templates, true);
    st.paths.clear();
    st.ctx.findObject = Finder(&out.roots, &st.paths, &out, globalTemplates);
    readTrees("objects", out.roots, false);
    // Only now, so an object may refer to one that stands later in the file.
    RunFixups(st);
    return out;
}

// Builds one object node as a template that stands alone: asset names find nothing, "/" paths stay
// in its tree and "#Name" can match only the template itself.
Built BuildTemplate(const Json& doc, const std::string& fileLabel) {
    Built out;
    BuildState st(out, fileLabel, 0);
    st.ctx.findAsset = [](const std::string&) -> Asset* { return nullptr; };
    st.indexPaths = true;
    st.ctx.findObject = Finder(&out.templates, &st.paths, &out, nullptr);
    GameObject* root = BuildObject(doc, nullptr, "", 0, st);
    if (root)
        out.templates.push_back(root);
    RunFixups(st);
    return out;
}

// Writes the keys BuildObject reads, so the result can be built again. Components and children
// waiting to be destroyed are left out, though go itself is written regardless.
Json Serialize(const GameObject& go, const WriteContext& ctx) {
    Json node;
    node["name"] = go.name;
    node["tag"] = go.tag();
    node["layer"] = go.layer;
    node["active"] = go.activeSelf();
    const Transform& t = go.transform();
    node["transform"] = {{"position", FieldCodec<Vector3>::Write(t.localPosition(), ctx)},
                         {"rotation", FieldCodec<Quaternion>::Write(t.localRotation(), ctx)},
                         {"scale", FieldCodec<Vector3>::Write(t.localScale(), ctx)}};
    Json comps = Json::array();
    for (auto& c : go.components()) {
        if (EngineAccess::State(*c).destroyPending)
            continue;
        const TypeInfo& info = Registry::Of(*c);
        Json cj = info.schema.WriteFields(info.self(c.get()), ctx);
        // Set after WriteFields, so these two win over schema fields of the same name.
        cj["type"] = info.name;
        cj["enabled"] = c->enabled();
        comps.push_back(std::move(cj));
    }
    node["components"] = std::move(comps);
    Json children = Json::array();
    for (Transform* child : t.children())
        if (!EngineAccess::State(child->gameObject()).destroyPending)
            children.push_back(Serialize(child->gameObject(), ctx));
    node["children"] = std::move(children);
    return node;
}

// The copy comes back dormant, with references inside the tree led to the copies: if a component
// on A refers to its child B and to an outside C, the clone's refers to B's copy and still to C.
// Without a parent it is not among the table's roots until AddRoot puts it there.
GameObject& Clone(const GameObject& original, Transform* parent) {
    CopyState st;
    st.sceneHandle = ObjectTable::ActiveSceneHandle();
    try {
        // Only the top object is renamed: "Lamp" becomes "Lamp(Clone)", while its children keep
        // their names.
        CopyObject(original, original.name + "(Clone)", parent, 0, st);
        // Every copy exists before any reference is copied.
        st.copies.Seal();
        for (auto& [type, from, to] : st.components)
            type->schema.CopyFields(type->self(from), type->self(to), st.copies);
    } catch (const RuntimeError& e) {
        DiscardCopy(st);
        throw RuntimeError("cannot copy " + original.Path() + ": " + e.what());
    } catch (...) {
        // Other exceptions, such as bad_alloc, pass on unchanged, but the half-made tree still
        // goes.
        DiscardCopy(st);
        throw;
    }
    return *st.root;
}

} // namespace engine::SceneLoader
