#include "platform/core/ObjectTable.h"

#include "platform/core/EngineAccess.h"
#include "platform/core/Lifecycle.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace engine::ObjectTable {

namespace {

using A = EngineAccess;

struct TableState {
    std::vector<GameObject*> roots;
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> owned;
    std::unordered_map<std::string, std::vector<GameObject*>> tags;
    std::uint64_t nextSeq = 1;
    int activeSceneHandle = 1;
};

TableState& T() {
    static TableState state;
    return state;
}

bool Older(const GameObject* a, const GameObject* b) {
    return A::State(*a).seq < A::State(*b).seq;
}

} // namespace

GameObject& Create(std::string name, Transform* parent, int sceneHandle, bool dormant) {
    auto& t = T();
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject& go = *owned;
    auto& state = A::State(go);
    state.seq = NextSeq();
    state.sceneHandle = sceneHandle;
    state.dormant = dormant;
    t.owned.emplace(&go, std::move(owned));
    t.tags[go.tag()].push_back(&go);
    if (parent) {
        A::Children(*parent).push_back(&go.transform());
        A::Parent(go.transform()) = parent;
        state.dormant = dormant || A::State(parent->gameObject()).dormant;
    } else if (!dormant) {
        t.roots.push_back(&go);
    }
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
    T().roots.push_back(&root);
}

void OnTagChanged(GameObject& go, const std::string& oldTag) {
    auto& tags = T().tags;
    std::erase(tags[oldTag], &go);
    auto& list = tags[go.tag()];
    list.insert(std::lower_bound(list.begin(), list.end(), &go, Older), &go);
}

const std::vector<GameObject*>* TagList(std::string_view tag) {
    auto& tags = T().tags;
    auto it = tags.find(std::string(tag));
    return it == tags.end() ? nullptr : &it->second;
}

void MakePersistent(GameObject& go) {
    A::State(go.transform().root().gameObject()).sceneHandle = 0;
}

void SetParent(GameObject& child, GameObject* parent) {
    Transform& tr = child.transform();
    Unlink(child);
    if (parent) {
        A::Parent(tr) = &parent->transform();
        A::Children(parent->transform()).push_back(&tr);
    } else if (!A::State(child).dormant) {
        A::State(child).sceneHandle = ActiveSceneHandle();
        T().roots.push_back(&child);
    }
    Lifecycle::RefreshActive(child);
}

GameObject* FindByPath(std::string_view path) {
    return FindInRoots(T().roots, path);
}

GameObject* FindInRoots(const std::vector<GameObject*>& roots, std::string_view path) {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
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
    for (GameObject* r : T().roots) {
        r->VisitSubtree([&](GameObject& g) {
            if (!found && g.activeInHierarchy() && g.name == name)
                found = &g;
        });
        if (found)
            break;
    }
    return found;
}

std::vector<GameObject*> RootsOfScene(int sceneHandle) {
    std::vector<GameObject*> out;
    for (auto& [ptr, owned] : T().owned)
        if (!owned->transform().parent() && A::State(*owned).sceneHandle == sceneHandle)
            out.push_back(owned.get());
    std::sort(out.begin(), out.end(), Older);
    return out;
}

std::vector<GameObject*> AllRoots() {
    std::vector<GameObject*> out;
    for (auto& [ptr, owned] : T().owned)
        if (!owned->transform().parent())
            out.push_back(owned.get());
    return out;
}

void Unlink(GameObject& go) {
    Transform& tr = go.transform();
    if (Transform* parent = tr.parent())
        std::erase(A::Children(*parent), &tr);
    else
        std::erase(T().roots, &go);
    A::Parent(tr) = nullptr;
}

void Free(GameObject& go) {
    auto& t = T();
    std::erase(t.tags[go.tag()], &go);
    t.owned.erase(&go);
}

std::size_t Count() {
    return T().owned.size();
}

void Reset() {
    auto& t = T();
    t.owned.clear();
    t.roots.clear();
    t.tags.clear();
    t.activeSceneHandle = 1;
}

} // namespace engine::ObjectTable
