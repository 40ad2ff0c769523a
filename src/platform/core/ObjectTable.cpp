/*
 * Owns the GameObjects and keeps the lists that find them by tag, by path and in creation order.
 * Create stores an object in owned, files it under "Untagged" and links it to its parent or,
 * unless dormant, to the roots; Free empties its slot, which a later call closes. The functions
 * share one TableState whose lists hold raw pointers, so an object has to leave any list that
 * outlives it. Path and name searches walk roots, while RootsOfScene and AllRoots scan owned and
 * so also see dormant objects.
 */
#include "platform/core/internal/ObjectTable.h"

#include "platform/core/internal/EngineAccess.h"
#include "platform/core/internal/KeyedList.h"
#include "platform/core/internal/Lifecycle.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace engine::ObjectTable {

namespace {

using A = EngineAccess;

// Objects are many and made often: each stays in the allocator's 256-byte size class.
static_assert(sizeof(GameObject) <= 256);

// A tag's objects, by creation order.
struct TagEntry : detail::Tag {
    KeyedList<GameObject*> objects;
};

struct TableState {
    KeyedList<GameObject*> roots; // by rootKey: the order in which they became roots
    // In no order, each knowing its index. A freed object leaves a hole, closed once holes are
    // half the table, when the next object comes or a scene goes: freeing never touches another
    // object.
    std::vector<std::unique_ptr<GameObject>> owned;
    std::size_t holes = 0;
    std::unordered_map<std::string_view, std::unique_ptr<TagEntry>> tags; // by the entry's text
    TagEntry* untagged = nullptr;
    std::uint64_t nextSeq = 1;
    std::uint64_t nextRootKey = 1;
    int activeSceneHandle = 1;
};

TableState& T() {
    static TableState state;
    return state;
}

void CloseOwnedHoles() {
    auto& t = T();
    // With 10 slots, 4 holes stay (8 < 10) and a fifth triggers the pass, so the cost of
    // renumbering is spread over many frees.
    if (t.holes == 0 || t.holes * 2 < t.owned.size())
        return;
    std::erase(t.owned, nullptr);
    // erase shifted the survivors down, so each stored index is rewritten; Free would otherwise
    // reset another object's slot.
    for (std::size_t i = 0; i < t.owned.size(); ++i)
        A::State(*t.owned[i]).ownedIndex = i;
    t.holes = 0;
}

bool Older(const GameObject* a, const GameObject* b) {
    return A::State(*a).seq < A::State(*b).seq;
}

TagEntry& EntryOf(const GameObject& go) {
    return static_cast<TagEntry&>(*A::State(go).tag);
}

TagEntry& EntryOf(std::string_view tag) {
    auto& tags = T().tags;
    auto it = tags.find(tag);
    if (it == tags.end()) {
        auto entry = std::make_unique<TagEntry>();
        entry->name = tag;
        // The key views the text inside the heap entry, which outlives the caller's tag and does
        // not move when the map rehashes. An entry's name must therefore not change while it is in
        // the map.
        const std::string_view key = entry->name;
        it = tags.emplace(key, std::move(entry)).first;
    }
    return *it->second;
}

TagEntry& Untagged() {
    auto& t = T();
    if (!t.untagged)
        t.untagged = &EntryOf("Untagged");
    return *t.untagged;
}

// A tag's list is read through TagList, which closes its holes; this closes those of a list that
// nobody reads ("Untagged" holds most objects) before it grows by the objects that left it.
void LinkTag(GameObject& go, TagEntry& entry) {
    auto& state = A::State(go);
    state.tag = &entry;
    if (entry.objects.Sparse())
        entry.objects.Compact();
    // Filed by creation number, so a retagged object takes its place by age, not by when it got
    // the tag.
    entry.objects.Add(state.seq, &go);
}

void Retag(GameObject& go, TagEntry& entry) {
    if (A::State(go).tag == &entry)
        return;
    EntryOf(go).objects.Remove(A::State(go).seq);
    LinkTag(go, entry);
}

void LinkRoot(GameObject& go) {
    auto& t = T();
    A::State(go).rootKey = t.nextRootKey++;
    t.roots.Add(A::State(go).rootKey, &go);
}

} // namespace

GameObject& Create(std::string name, Transform* parent, int sceneHandle, bool dormant) {
    // Runs before the new slot is taken, since closing holes renumbers owned.
    CloseOwnedHoles();
    auto& t = T();
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject& go = *owned;
    auto& state = A::State(go);
    state.seq = NextSeq();
    state.sceneHandle = sceneHandle;
    state.dormant = dormant;
    state.ownedIndex = t.owned.size();
    t.owned.push_back(std::move(owned));
    LinkTag(go, Untagged());
    if (parent) {
        A::Children(*parent).push_back(&go.transform());
        A::SetParentLink(go.transform(), parent);
        state.dormant = dormant || A::State(parent->gameObject()).dormant;
    } else if (!dormant) {
        // A dormant parentless object gets no root key here; AddRoot can list it later.
        LinkRoot(go);
    }
    // A dormant object is inactive as made.
    if (!state.dormant)
        Lifecycle::RefreshActive(go);
    return go;
}

std::uint64_t NextSeq() {
    return T().nextSeq++;
}

int ActiveSceneHandle() {
    return T().activeSceneHandle;
}

void SetActiveSceneHandle(int handle) {
    T().activeSceneHandle = handle;
}

void AddRoot(GameObject& root) {
    LinkRoot(root);
}

void SetTag(GameObject& go, std::string_view tag) {
    if (tag != go.tag())
        Retag(go, EntryOf(tag));
}

void CopyTag(GameObject& to, const GameObject& from) {
    Retag(to, EntryOf(from));
}

// Null for a tag that was never used. Entries outlive their last object, so a tag that was used
// once can give an empty list.
const std::vector<GameObject*>* TagList(std::string_view tag) {
    auto& tags = T().tags;
    auto it = tags.find(tag);
    return it == tags.end() ? nullptr : &it->second->objects.Dense();
}

void MakePersistent(GameObject& go) {
    // Marks the top of go's tree, as RootsOfScene looks at parentless objects only; no other
    // object in the tree changes.
    A::State(go.transform().root().gameObject()).sceneHandle = 0;
}

// A non-dormant child given no parent joins the active scene and gets a fresh root key, so it goes
// to the end of the roots even if it was one already. RefreshActive comes last, once the new
// parent link is in place.
void SetParent(GameObject& child, GameObject* parent) {
    Transform& tr = child.transform();
    Unlink(child);
    if (parent) {
        A::SetParentLink(tr, &parent->transform());
        A::Children(parent->transform()).push_back(&tr);
    } else if (!A::State(child).dormant) {
        A::State(child).sceneHandle = ActiveSceneHandle();
        LinkRoot(child);
    }
    Lifecycle::RefreshActive(child);
}

GameObject* FindByPath(std::string_view path) {
    return FindInRoots(T().roots.Dense(), path);
}

GameObject* FindInRoots(const std::vector<GameObject*>& roots, std::string_view path) {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    // For "/A/B", first is "A" and "B" goes to Find. A root named "A" without a "B" does not end
    // the search: a later root of the same name may have it.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots) {
        if (r->name != first)
            continue;
        if (slash == std::string_view::npos)
            return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1)))
            return &t->gameObject();
    }
    return nullptr;
}

GameObject* FindByName(std::string_view name) {
    GameObject* found = nullptr;
    for (GameObject* r : T().roots.Dense()) {
        r->VisitSubtree([&](GameObject& g) {
            if (!found && g.activeInHierarchy() && g.name == name)
                found = &g;
        });
        if (found)
            break;
    }
    return found;
}

namespace {
// Parentless objects that pass the filter, in creation order.
template <class F> std::vector<GameObject*> RootsWhere(F&& keep) {
    std::vector<GameObject*> out;
    for (auto& owned : T().owned)
        if (owned && !owned->transform().parent() && keep(*owned))
            out.push_back(owned.get());
    std::sort(out.begin(), out.end(), Older);
    return out;
}
} // namespace

std::vector<GameObject*> RootsOfScene(int sceneHandle) {
    return RootsWhere([&](GameObject& g) { return A::State(g).sceneHandle == sceneHandle; });
}

std::vector<GameObject*> AllRoots() {
    return RootsWhere([](GameObject&) { return true; });
}

void Unlink(GameObject& go) {
    Transform& tr = go.transform();
    if (Transform* parent = tr.parent())
        std::erase(A::Children(*parent), &tr);
    else
        T().roots.Remove(A::State(go).rootKey);
    A::SetParentLink(tr, nullptr);
}

void UnlinkAll(const std::vector<GameObject*>& objects) {
    // One pass over each parent's children, however many of them go.
    std::unordered_set<const Transform*> leaving;
    std::vector<Transform*> parents;
    for (GameObject* g : objects) {
        Transform* parent = g->transform().parent();
        if (!parent) {
            Unlink(*g);
            continue;
        }
        leaving.insert(&g->transform());
        parents.push_back(parent);
        A::SetParentLink(g->transform(), nullptr);
    }
    // Siblings bring the same parent several times; sorting lets unique drop the repeats, so three
    // leaving children of one parent cost one pass over its list.
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (Transform* parent : parents)
        std::erase_if(A::Children(*parent), [&](Transform* c) { return leaving.contains(c); });
}

void Free(GameObject& go) {
    auto& t = T();
    // The tag entry and the index are read from go's state, so both steps need go alive. Emptying
    // the slot rather than erasing it keeps the other objects' indexes valid.
    EntryOf(go).objects.Remove(A::State(go).seq);
    t.owned[A::State(go).ownedIndex].reset();
    ++t.holes;
}

void CloseHoles() {
    CloseOwnedHoles();
    for (auto& [name, entry] : T().tags)
        if (entry->objects.Sparse())
            entry->objects.Compact();
}

std::size_t Count() {
    return T().owned.size() - T().holes;
}

void Reset() {
    auto& t = T();
    // Objects are destroyed before the tag entries their state points at, and untagged is dropped
    // with the entries so that Untagged looks it up anew.
    t.owned.clear();
    t.holes = 0;
    t.roots.Clear();
    t.tags.clear();
    t.untagged = nullptr;
    t.activeSceneHandle = 1;
}

} // namespace engine::ObjectTable
