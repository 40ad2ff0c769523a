/*
 * Turns a checked build into a flat plan and makes the same objects again from that plan, without
 * reading the JSON. Compiling walks the document and the built tree in step: the document tells
 * which keys were given, the tree supplies most of the values. References stay keyed by the
 * objects of the checked build, and a table maps those keys to plan indexes, which the rebuild
 * turns into its own new objects. Both sides depend on one order: assets, template trees, scene
 * trees, with parents before children.
 */
#include "platform/core/ScenePlan.h"

#include "platform/core/internal/EngineAccess.h"
#include "platform/core/internal/ObjectTable.h"

#include <optional>
#include <string_view>
#include <unordered_map>

namespace engine::SceneLoader {

namespace {

using namespace std::string_view_literals;

// One step of reading a component, in the order the file's keys are read: a field, or (with
// no field) its enabled flag.
struct Step {
    // Null marks the step for the enabled flag; `enabled` below is read only then.
    const FieldInfo* field = nullptr;
    bool enabled = true;
};

// Holds just the keys the file named. A field without a step is not copied, so a rebuilt component
// keeps what its creation gave it.
struct PlannedComponent {
    const TypeInfo* type = nullptr;
    std::unique_ptr<Object> values; // never attached: only read from
    std::vector<Step> steps;
};

struct PlannedObject {
    std::string name;
    int parent = -1; // index in the plan's objects; -1 for a root
    std::string tag;
    int layer = 0;
    bool active = true;
    // Empty when the file did not give the key; the rebuild then leaves that part of the transform
    // untouched.
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation; // as read, before the transform normalises it
    std::optional<Vector3> scale;
    // No start index is needed, as components are stored in the same order as the objects. Objects
    // with 2 and then 3 components own entries 0 to 1 and 2 to 4.
    std::size_t componentCount = 0;
};

// The name is set directly and is not among the fields, which are listed in file order.
struct PlannedAsset {
    const TypeInfo* type = nullptr;
    std::string name;
    std::unique_ptr<Object> values;
    std::vector<const FieldInfo*> fields;
};

// What a reference of the checked build named, by the index of its counterpart.
struct PlanTarget {
    // The first three kinds index the plan's objects, components and assets; the two shared kinds
    // index sharedNames.
    enum Kind { kObject, kComponent, kAsset, kShared, kSharedComponent } kind;
    std::size_t index = 0;
    std::size_t component = 0; // of a shared template's root
};

// The key a reference to this object carries, so a key met while copying can be looked up in
// Plan::targets.
std::uint64_t KeyOf(const Object& o) {
    return Ref<const Object>(&o).Key();
}

} // namespace

class Plan {
public:
    // The plan points at type and field records of the registry, so it may be used only while the
    // registry still has this version.
    std::uint64_t registryVersion = 0;
    std::vector<PlannedAsset> assets;
    // Preorder: each template's tree, then the scene's trees.
    std::vector<PlannedObject> objects;
    std::vector<PlannedComponent> components;
    // Where the references are resolved in the checked build: after each template's tree, then
    // after the scene's trees; ends of those runs of objects.
    std::vector<std::size_t> groupEnds;
    std::size_t templateCount = 0; // roots among the first groups
    std::vector<std::string> sharedNames;
    // Keyed by objects of the checked build. The rebuild uses the keys alone and never follows the
    // old pointers, since those objects may be gone by then.
    std::unordered_map<std::uint64_t, PlanTarget> targets;
};

namespace {

const Json* Member(const Json& node, const char* key) {
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

// Works in two passes: Tree and Assets record the structure and the targets, then Values copies
// the fields and resolves what they name. The document must have built without error, because its
// entries are matched to built objects by position, unchecked.
class Compiler {
public:
    Compiler(Plan& plan, const std::map<std::string, GameObject*>& shared)
        : plan_(plan), shared_(shared) {
        // The rotation read in Tree reports here; the messages are dropped because the document
        // has already passed its check.
        ctx_.diagnostics = &ignored_;
    }

    void Tree(const Json& node, const GameObject& go, int parent) {
        // Taken before the push, so it is this object's own position: with 5 objects planned it is
        // 5, and the children record 5 as their parent.
        const int index = static_cast<int>(plan_.objects.size());
        plan_.targets[KeyOf(go)] = {PlanTarget::kObject, static_cast<std::size_t>(index)};
        PlannedObject o;
        o.name = go.name;
        o.parent = parent;
        o.tag = go.tag();
        o.layer = go.layer;
        o.active = go.activeSelf();
        const Transform& t = go.transform();
        if (const Json* tj = Member(node, "transform")) {
            if (tj->contains("position"))
                o.position = t.localPosition();
            // Read again from the document, as the built transform no longer has the value as it
            // was written.
            if (const Json* r = Member(*tj, "rotation")) {
                Quaternion q;
                FieldCodec<Quaternion>::Read(*r, q, ctx_);
                o.rotation = q;
            }
            if (tj->contains("scale"))
                o.scale = t.localScale();
        }
        o.componentCount = go.components().size();
        // Must come before the recursion: children are appended after their parent, so a rebuild
        // finds the parent already created.
        plan_.objects.push_back(std::move(o));
        // The object's own components are planned before those of its children. The rebuild takes
        // components by a running count, so another order would attach them to the wrong objects.
        if (const Json* comps = Member(node, "components"))
            for (std::size_t i = 0; i < comps->size(); ++i)
                Planned((*comps)[i], *go.components()[i]);
        if (const Json* children = Member(node, "children"))
            for (std::size_t i = 0; i < children->size(); ++i)
                Tree((*children)[i], t.GetChild(static_cast<int>(i)).gameObject(), index);
    }

    void Assets(const Json& nodes, const Built& built) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            Asset& a = *built.assets[i];
            plan_.targets[KeyOf(a)] = {PlanTarget::kAsset, i};
            PlannedAsset p;
            p.type = Registry::Find(nodes[i]["type"].get<std::string>());
            p.name = a.name;
            p.values = p.type->create();
            for (auto& [key, value] : nodes[i].items())
                if (key != "type"sv && key != "name"sv)
                    p.fields.push_back(p.type->schema.FindField(key));
            plan_.assets.push_back(std::move(p));
            pendingAssets_.push_back(&a);
        }
    }

    // Copies the built values into the plan once every counterpart is known; false when one
    // of them named something the plan cannot name again.
    bool Values() {
        // Needs the finished Tree and Assets passes. The pending lists run parallel to the plan's
        // lists, so index i is the live source of planned entry i.
        for (std::size_t i = 0; i < plan_.assets.size(); ++i) {
            PlannedAsset& p = plan_.assets[i];
            for (const FieldInfo* f : p.fields)
                f->copy(p.type->self(pendingAssets_[i]), p.type->self(p.values.get()), names_);
        }
        for (std::size_t i = 0; i < plan_.components.size(); ++i) {
            PlannedComponent& p = plan_.components[i];
            for (const Step& s : p.steps)
                if (s.field)
                    s.field->copy(p.type->self(pending_[i]), p.type->self(p.values.get()), names_);
        }
        // Comes after the copies because they are what fills the list of referenced objects.
        return names_.Complete(plan_, shared_);
    }

private:
    void Planned(const Json& node, Component& c) {
        plan_.targets[KeyOf(c)] = {PlanTarget::kComponent, plan_.components.size()};
        PlannedComponent p;
        p.type = &Registry::Of(c);
        p.values = p.type->create();
        for (auto& [key, value] : node.items()) {
            if (key == "type"sv)
                continue;
            // The flag is taken from the built component, not from the JSON value.
            if (key == "enabled"sv)
                p.steps.push_back({nullptr, c.enabled()});
            else
                p.steps.push_back({p.type->schema.FindField(key)});
        }
        plan_.components.push_back(std::move(p));
        pending_.push_back(&c);
    }

    // Keeps each reference as it is and notes what it names.
    class Names final : public CopyContext {
    public:
        Names() : CopyContext(false) {}
        // An object referenced several times is resolved once, since its first resolution adds it
        // to the targets. Failure means that it is neither in the plan nor a shared template's
        // root or one of that root's components; a child of a shared template is such a case.
        bool Complete(Plan& plan, const std::map<std::string, GameObject*>& shared) const {
            for (Object* o : seen_) {
                if (plan.targets.contains(KeyOf(*o)))
                    continue;
                if (!SharedTarget(plan, shared, *o))
                    return false;
            }
            return true;
        }

    protected:
        // Null references are not noted and stay null. The others are returned unchanged, so the
        // planned values keep the keys of the checked build.
        Object* Target(Object* live, std::uint64_t) const override {
            if (live)
                seen_.push_back(live);
            return live;
        }

    private:
        static bool SharedTarget(Plan& plan, const std::map<std::string, GameObject*>& shared,
                                 Object& o) {
            for (auto& [name, root] : shared) {
                const auto& comps = root->components();
                std::size_t at = 0;
                while (at < comps.size() && comps[at].get() != &o)
                    ++at;
                // For a root with 3 components, a match on the second stops at 1. If nothing
                // matches, `at` is 3 and the next template is tried, unless the object is the root
                // itself, where `at` goes unused.
                if (root != &o && at == comps.size())
                    continue;
                // The index is that of the name pushed just below. A root and its component get
                // separate entries even when the template name is the same.
                plan.targets[KeyOf(o)] = {root == &o ? PlanTarget::kShared
                                                     : PlanTarget::kSharedComponent,
                                          plan.sharedNames.size(), at};
                plan.sharedNames.push_back(name);
                return true;
            }
            return false;
        }
        mutable std::vector<Object*> seen_;
    };

    Plan& plan_;
    const std::map<std::string, GameObject*>& shared_;
    LoadContext ctx_;
    std::vector<std::string> ignored_;
    // Borrowed from the build being compiled, which must stay alive until Values has run.
    std::vector<Component*> pending_;
    std::vector<Asset*> pendingAssets_;
    Names names_;
};

// Resolves the plan's references to the objects of this build.
class Counterparts final : public CopyContext {
public:
    Counterparts(const Plan& plan, const TemplateSource& globals)
        : CopyContext(false), plan_(plan), globals_(globals),
          shared_(plan.sharedNames.size(), nullptr), tried_(plan.sharedNames.size(), false) {}

    // BuildFromPlan appends to these three in plan order, so a plan index is also an index here.
    // An entry must be created before a reference to it is copied.
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    std::vector<Asset*> assets;
    [[nodiscard]] bool Missing() const { return missing_; }

protected:
    Object* Target(Object*, std::uint64_t key) const override {
        auto it = plan_.targets.find(key);
        // A reference that was null in the checked build had no target noted, so it comes out null
        // again.
        if (it == plan_.targets.end())
            return nullptr;
        const auto& t = it->second;
        switch (t.kind) {
        case PlanTarget::kObject:
            return objects[t.index];
        case PlanTarget::kComponent:
            return components[t.index];
        case PlanTarget::kAsset:
            return assets[t.index];
        default:
            break;
        }
        GameObject* root = Shared(t.index);
        if (!root)
            return nullptr;
        if (t.kind == PlanTarget::kShared)
            return root;
        // The template may have been built anew since the plan was made, so the component index is
        // checked against its present root.
        return t.component < root->components().size() ? root->components()[t.component].get()
                                                       : nullptr;
    }

private:
    // Looked up when first needed, as the checked build does.
    GameObject* Shared(std::size_t i) const {
        // Remembers failures too, so an entry is asked for at most once per build. With no source
        // given, the lookup counts as missing.
        if (!tried_[i]) {
            tried_[i] = true;
            shared_[i] = globals_ ? globals_(plan_.sharedNames[i]) : nullptr;
            if (!shared_[i])
                missing_ = true;
        }
        return shared_[i];
    }

    const Plan& plan_;
    const TemplateSource& globals_;
    mutable std::vector<GameObject*> shared_;
    mutable std::vector<bool> tried_;
    mutable bool missing_ = false;
};

} // namespace

// Returns null when a reference cannot be named again; the text then has no plan. `shared` must
// already hold the templates this build used, or references to them are not recognised.
std::shared_ptr<const Plan> Compile(const Json& doc, const Built& built,
                                    const std::map<std::string, GameObject*>& shared) {
    auto plan = std::make_shared<Plan>();
    plan->registryVersion = Registry::Version();
    Compiler compiler(*plan, shared);
    if (const Json* assets = Member(doc, "assets"))
        compiler.Assets(*assets, built);
    if (const Json* templates = Member(doc, "templates"))
        for (std::size_t i = 0; i < templates->size(); ++i) {
            compiler.Tree((*templates)[i], *built.templates[i], -1);
            // Templates of 3 and 2 objects followed by a scene of 4 give the ends 3, 5 and 9.
            plan->groupEnds.push_back(plan->objects.size());
        }
    plan->templateCount = built.templates.size();
    if (const Json* objects = Member(doc, "objects"))
        for (std::size_t i = 0; i < objects->size(); ++i)
            compiler.Tree((*objects)[i], *built.roots[i], -1);
    // All scene roots form a single group, so they can refer to one another whatever their order.
    plan->groupEnds.push_back(plan->objects.size());
    if (!compiler.Values())
        return nullptr;
    return plan;
}

std::shared_ptr<const Plan> CompileTemplate(const Json& tree, const Built& built) {
    auto plan = std::make_shared<Plan>();
    plan->registryVersion = Registry::Version();
    const std::map<std::string, GameObject*> none; // its references stay inside it
    Compiler compiler(*plan, none);
    compiler.Tree(tree, *built.templates.front(), -1);
    plan->groupEnds.push_back(plan->objects.size());
    // Makes the rebuild put the single root among the templates, not the scene roots.
    plan->templateCount = 1;
    if (!compiler.Values())
        return nullptr;
    return plan;
}

// To be asked before BuildFromPlan, which does not check the version itself.
bool IsCurrent(const Plan& plan) {
    return plan.registryVersion == Registry::Version();
}

// Adds to `out` and returns true, or returns false with `out` discarded when a shared template is
// missing, so that the caller can fall back to the checked build.
bool BuildFromPlan(const Plan& plan, int sceneHandle, const TemplateSource& globalTemplates,
                   Built& out) {
    Counterparts to(plan, globalTemplates);
    for (const PlannedAsset& p : plan.assets) {
        auto* asset = static_cast<Asset*>(p.type->create().release());
        out.assets.emplace_back(asset);
        asset->name = p.name;
        to.assets.push_back(asset);
    }
    // A separate pass, because an asset may refer to a later one: asset 0 can name asset 1 only
    // once both exist.
    for (std::size_t i = 0; i < plan.assets.size(); ++i) {
        const PlannedAsset& p = plan.assets[i];
        for (const FieldInfo* f : p.fields)
            f->copy(p.type->self(p.values.get()), p.type->self(to.assets[i]), to);
    }
    to.objects.reserve(plan.objects.size());
    to.components.reserve(plan.components.size());
    std::size_t object = 0;
    std::size_t roots = 0;
    for (const std::size_t end : plan.groupEnds) {
        // Marks where this group's components begin, so the copy loop below covers this group
        // only.
        const std::size_t firstComponent = to.components.size();
        for (; object < end; ++object) {
            const PlannedObject& p = plan.objects[object];
            Transform* parent = p.parent < 0 ? nullptr : &to.objects[p.parent]->transform();
            GameObject& go = ObjectTable::Create(p.name, parent, sceneHandle, true);
            to.objects.push_back(&go);
            // Only parentless objects advance the counter. With a templateCount of 2, roots 0 and
            // 1 go to the templates and root 2 starts the scene's roots.
            if (!parent)
                (roots++ < plan.templateCount ? out.templates : out.roots).push_back(&go);
            EngineAccess::Components(go).reserve(p.componentCount);
            go.SetTag(p.tag);
            go.layer = p.layer;
            go.SetActive(p.active);
            if (p.position)
                go.transform().SetLocalPosition(*p.position);
            if (p.rotation)
                go.transform().SetLocalRotation(*p.rotation);
            if (p.scale)
                go.transform().SetLocalScale(*p.scale);
            for (std::size_t c = 0; c < p.componentCount; ++c) {
                // The number of components made so far is the index of the next planned one, which
                // holds because each pass attaches exactly one.
                const PlannedComponent& pc = plan.components[to.components.size()];
                Component* comp = &EngineAccess::Attach(go, *pc.type);
                to.components.push_back(comp);
                for (const Step& s : pc.steps)
                    if (!s.field)
                        comp->SetEnabled(s.enabled);
            }
        }
        // Fields wait until the whole group exists, since a component may refer to an object or
        // component created after it.
        for (std::size_t c = firstComponent; c < to.components.size(); ++c) {
            const PlannedComponent& pc = plan.components[c];
            for (const Step& s : pc.steps)
                if (s.field)
                    s.field->copy(pc.type->self(pc.values.get()), pc.type->self(to.components[c]),
                                  to);
        }
    }
    // Known only now, as shared templates are looked up while fields are copied. One missing
    // template rejects the whole build.
    if (to.Missing()) {
        out.Discard();
        return false;
    }
    return true;
}

} // namespace engine::SceneLoader
