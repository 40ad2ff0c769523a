#include "platform/core/Engine.h"

#include "platform/core/Random.h"
#include "platform/core/Schema.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace engine {

namespace {

bool OrderLess(const Component* a, const Component* b) {
    int oa = a->engine_.type->executionOrder, ob = b->engine_.type->executionOrder;
    return oa != ob ? oa < ob : a->engine_.seq < b->engine_.seq;
}

void SortByOrder(std::vector<Component*>& comps) {
    std::stable_sort(comps.begin(), comps.end(), OrderLess);
}

} // namespace

// ---- objects ----

GameObject& Engine::Create(std::string name, Transform* parent, int sceneHandle, bool dormant) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject& go = *owned;
    go.engine_.seq = nextSeq_++;
    go.engine_.sceneHandle = sceneHandle;
    go.engine_.dormant = dormant;
    owned_.emplace(&go, std::move(owned));
    tags_[go.tag_].push_back(&go);
    if (parent) {
        parent->children_.push_back(&go.transform_);
        go.transform_.parent_ = parent;
        go.engine_.dormant = dormant || parent->gameObject().engine_.dormant;
    } else if (!dormant) {
        roots_.push_back(&go);
    }
    RefreshActive(go);
    return go;
}

void Engine::OnTagChanged(GameObject& go, const std::string& oldTag) {
    auto& old = tags_[oldTag];
    std::erase(old, &go);
    auto& list = tags_[go.tag_];
    auto at = std::lower_bound(list.begin(), list.end(), &go, [](GameObject* a, GameObject* b) {
        return a->engine_.seq < b->engine_.seq;
    });
    list.insert(at, &go);
}

const std::vector<GameObject*>* Engine::TagList(std::string_view tag) {
    auto it = tags_.find(std::string(tag));
    return it == tags_.end() ? nullptr : &it->second;
}

void Engine::MakePersistent(GameObject& go) {
    Transform& root = go.transform().root();
    root.gameObject().engine_.sceneHandle = 0;
}

void Engine::SetParent(GameObject& child, GameObject* parent) {
    Transform& t = child.transform_;
    if (t.parent_)
        std::erase(t.parent_->children_, &t);
    else
        std::erase(roots_, &child);
    t.parent_ = parent ? &parent->transform_ : nullptr;
    if (parent) {
        parent->transform_.children_.push_back(&t);
    } else if (!child.engine_.dormant) {
        child.engine_.sceneHandle = activeSceneHandle_;
        roots_.push_back(&child);
    }
    RefreshActive(child);
}

GameObject* Engine::FindByPath(std::string_view path) {
    return FindInRoots(roots_, path);
}

GameObject* Engine::FindInRoots(const std::vector<GameObject*>& roots, std::string_view path) {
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

GameObject* Engine::FindByName(std::string_view name) {
    GameObject* found = nullptr;
    for (GameObject* r : roots_) {
        r->VisitSubtree([&](GameObject& g) {
            if (!found && g.activeInHierarchy() && g.name == name)
                found = &g;
        });
        if (found)
            break;
    }
    return found;
}

// ---- handler order ----

template <class F> void Engine::ForEachOrdered(F&& f) {
    ++iterating_;
    std::size_t n = ordered_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = ordered_[i].component)
            f(*c);
    --iterating_;
    if (iterating_ == 0)
        MergePending();
}

namespace {
bool KeyLess(const Engine::OrderEntry& e, const Engine::OrderEntry& k) {
    return e.order != k.order ? e.order < k.order : e.seq < k.seq;
}
} // namespace

void Engine::InsertOrdered(Component& c) {
    if (iterating_ > 0) {
        pendingOrdered_.push_back(&c);
        return;
    }
    OrderEntry key{c.engine_.type->executionOrder, c.engine_.seq, &c};
    ordered_.insert(std::lower_bound(ordered_.begin(), ordered_.end(), key, KeyLess), key);
}

void Engine::RemoveOrdered(Component& c) {
    if (std::erase(pendingOrdered_, &c) > 0)
        return;
    OrderEntry key{c.engine_.type->executionOrder, c.engine_.seq, &c};
    auto it = std::lower_bound(ordered_.begin(), ordered_.end(), key, KeyLess);
    if (it == ordered_.end() || it->component != &c)
        return;
    // While a dispatch walks the list, slots keep their place.
    if (iterating_ > 0) {
        it->component = nullptr;
        ++nulls_;
    } else {
        ordered_.erase(it);
    }
}

void Engine::MergePending() {
    if (nulls_ > 0) {
        std::erase_if(ordered_, [](const OrderEntry& e) { return e.component == nullptr; });
        nulls_ = 0;
    }
    if (pendingOrdered_.empty())
        return;
    auto pending = std::move(pendingOrdered_);
    pendingOrdered_.clear();
    for (Component* c : pending)
        InsertOrdered(*c);
}

// ---- lifecycle ----

void Engine::OnAttach(Component& c) {
    c.engine_.seq = nextSeq_++;
    c.engine_.type = &Registry::Of(c);
    InsertOrdered(c);
    if (c.gameObject().activeInHierarchy()) {
        std::vector<Component*> one{&c};
        RunBecameActive(one);
    }
}

void Engine::QueueStart(Component& c) {
    if (c.engine_.started || c.engine_.inStartQueue)
        return;
    c.engine_.inStartQueue = true;
    startQueue_.push_back(&c);
}

void Engine::Collect(GameObject& go, bool parentActive, std::vector<Component*>& changed) {
    bool now = parentActive && go.activeSelf_ && !go.engine_.dormant;
    if (now == go.activeInHierarchy_)
        return;
    go.activeInHierarchy_ = now;
    for (auto& c : go.components_)
        changed.push_back(c.get());
    for (std::size_t i = 0; i < go.transform_.children_.size(); ++i)
        Collect(go.transform_.children_[i]->gameObject(), now, changed);
}

void Engine::RefreshActive(GameObject& go) {
    Transform* parent = go.transform_.parent_;
    bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    bool was = go.activeInHierarchy_;
    std::vector<Component*> changed;
    Collect(go, parentActive, changed);
    if (go.activeInHierarchy_ == was)
        return;
    SortByOrder(changed);
    if (go.activeInHierarchy_)
        RunBecameActive(changed);
    else
        RunBecameInactive(changed);
}

void Engine::RunBecameActive(std::vector<Component*>& comps) {
    for (Component* c : comps) {
        if (c->engine_.destroyPending || !c->gameObject().activeInHierarchy())
            continue;
        if (!c->engine_.awoken) {
            c->engine_.awoken = true;
            Guard(c, "Awake", [&] { c->Awake(); });
        }
        if (c->enabled() && !c->engine_.enableSent && c->gameObject().activeInHierarchy()) {
            c->engine_.enableSent = true;
            Guard(c, "OnEnable", [&] { c->OnEnable(); });
        }
        if (c->enabled())
            QueueStart(*c);
    }
}

void Engine::RunBecameInactive(std::vector<Component*>& comps) {
    for (Component* c : comps) {
        if (c->engine_.enableSent) {
            c->engine_.enableSent = false;
            Guard(c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
    for (Component* c : comps)
        if (!c->gameObject().activeInHierarchy())
            Scheduler::KillRoutines(*c);
}

void Engine::OnEnabledChanged(Component& c) {
    if (!c.gameObject().activeInHierarchy() || c.engine_.destroyPending)
        return;
    if (c.enabled() && !c.engine_.enableSent) {
        c.engine_.enableSent = true;
        Guard(&c, "OnEnable", [&] { c.OnEnable(); });
        QueueStart(c);
    } else if (!c.enabled() && c.engine_.enableSent) {
        c.engine_.enableSent = false;
        Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Engine::Activate(const std::vector<GameObject*>& roots) {
    std::vector<Component*> changed;
    for (GameObject* r : roots) {
        r->VisitSubtree([](GameObject& g) { g.engine_.dormant = false; });
        if (!r->transform_.parent_)
            roots_.push_back(r);
    }
    for (GameObject* r : roots) {
        Transform* parent = r->transform_.parent_;
        Collect(*r, parent ? parent->gameObject().activeInHierarchy_ : true, changed);
    }
    SortByOrder(changed);
    RunBecameActive(changed);
}

// ---- frame phases ----

void Engine::RunPendingStarts() {
    if (startQueue_.empty())
        return;
    auto batch = std::move(startQueue_);
    startQueue_.clear();
    SortByOrder(batch);
    for (Component* c : batch) {
        c->engine_.inStartQueue = false;
        if (c->engine_.started || c->engine_.destroyPending)
            continue;
        if (!c->isActiveAndEnabled()) {
            QueueStart(*c);
            continue;
        }
        c->engine_.started = true;
        Guard(c, "Start", [&] { c->Start(); });
    }
}

void Engine::DispatchFixedUpdate() {
    ForEachOrdered([](Component& c) {
        if (c.engine_.started && c.isActiveAndEnabled())
            Guard(&c, "FixedUpdate", [&] { c.FixedUpdate(); });
    });
}

void Engine::DispatchUpdate() {
    ForEachOrdered([](Component& c) {
        if (c.engine_.started && c.isActiveAndEnabled())
            Guard(&c, "Update", [&] { c.Update(); });
    });
}

void Engine::DispatchLateUpdate() {
    ForEachOrdered([](Component& c) {
        if (c.engine_.started && c.isActiveAndEnabled())
            Guard(&c, "LateUpdate", [&] { c.LateUpdate(); });
    });
}

void Engine::SendApplicationPause(bool paused) {
    ForEachOrdered([paused](Component& c) {
        if (c.engine_.awoken && c.gameObject().activeInHierarchy())
            Guard(&c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
    });
}

void Engine::QueueDestroy(Object& obj) {
    destroyQueue_.push_back(Ref<Object>(&obj));
}

void Engine::QueueDestroyAt(GameObject& obj, std::int64_t clockUs) {
    timedDestroys_.emplace_back(Ref<GameObject>(&obj), clockUs);
}

void Engine::RunDeferredDestroys() {
    std::erase_if(timedDestroys_, [](auto& entry) {
        GameObject* g = entry.first.get();
        if (g && entry.second > Time::ClockUs())
            return false;
        Destroy(g);
        return true;
    });
    // Destroy handlers may destroy more; those go in the same phase.
    for (int round = 0; !destroyQueue_.empty() && round < 64; ++round) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<GameObject*> objects;
        for (auto& ref : batch) {
            Object* o = ref.get();
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                objects.push_back(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (std::find(objects.begin(), objects.end(), &c->gameObject()) == objects.end())
                    EndComponent(*c);
            }
        }
        EndObjects(std::move(objects));
    }
    if (iterating_ == 0)
        MergePending();
}

void Engine::EndComponent(Component& c) {
    if (c.engine_.enableSent) {
        c.engine_.enableSent = false;
        Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.engine_.awoken)
        Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
    Scheduler::KillRoutines(c);
    Scheduler::CancelInvokes(c);
    RemoveOrdered(c);
    if (c.engine_.inStartQueue)
        std::erase(startQueue_, &c);
    auto& list = c.gameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end())
        list.erase(it);
}

void Engine::EndObjects(std::vector<GameObject*> roots) {
    // A root inside another root's subtree goes with that subtree.
    std::vector<Ref<GameObject>> live;
    for (GameObject* r : roots) {
        bool nested = false;
        for (Transform* t = r->transform_.parent_; t && !nested; t = t->parent_)
            nested = std::find(roots.begin(), roots.end(), &t->gameObject()) != roots.end();
        if (!nested)
            live.emplace_back(r);
    }
    std::vector<Component*> comps;
    for (auto& r : live)
        r->VisitSubtree([&](GameObject& g) {
            g.engine_.destroyPending = true;
            for (auto& c : g.components_)
                comps.push_back(c.get());
        });
    SortByOrder(comps);
    for (Component* c : comps)
        if (c->engine_.enableSent) {
            c->engine_.enableSent = false;
            Guard(c, "OnDisable", [&] { c->OnDisable(); });
        }
    for (Component* c : comps)
        if (c->engine_.awoken)
            Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    for (auto& r : live) {
        if (GameObject* g = r.get()) {
            Unlink(*g);
            DeleteSubtree(*g);
        }
    }
}

void Engine::Unlink(GameObject& go) {
    Transform& t = go.transform_;
    if (t.parent_)
        std::erase(t.parent_->children_, &t);
    else
        std::erase(roots_, &go);
    t.parent_ = nullptr;
}

void Engine::DeleteSubtree(GameObject& go) {
    for (Transform* child : go.transform_.children_)
        DeleteSubtree(child->gameObject());
    go.transform_.children_.clear();
    for (auto& c : go.components_) {
        Scheduler::KillRoutines(*c);
        Scheduler::CancelInvokes(*c);
        RemoveOrdered(*c);
        if (c->engine_.inStartQueue)
            std::erase(startQueue_, c.get());
    }
    go.components_.clear();
    std::erase(tags_[go.tag_], &go);
    owned_.erase(&go);
}

void Engine::DiscardSilently(GameObject& root) {
    Unlink(root);
    DeleteSubtree(root);
}

void Engine::DestroyScene(int sceneHandle) {
    std::vector<GameObject*> doomed;
    for (auto& [ptr, owned] : owned_) {
        GameObject* g = owned.get();
        if (!g->transform_.parent_ && g->engine_.sceneHandle == sceneHandle)
            doomed.push_back(g);
    }
    std::sort(doomed.begin(), doomed.end(),
              [](GameObject* a, GameObject* b) { return a->engine_.seq < b->engine_.seq; });
    EndObjects(std::move(doomed));
    MergePending();
}

void Engine::LogUnitError(const Object* where, std::string_view what, std::string_view error) {
    std::string line = where ? where->DebugName() : std::string("(engine)");
    line += " ";
    line += what;
    line += ": ";
    line += error;
    Debug::LogError(std::move(line));
}

void Engine::AddStaticReset(std::function<void()> fn) {
    staticResets_.push_back(std::move(fn));
}

void Engine::Reset() {
    std::vector<GameObject*> all;
    for (auto& [ptr, owned] : owned_)
        if (!owned->transform_.parent_)
            all.push_back(owned.get());
    for (GameObject* g : all)
        DiscardSilently(*g);
    owned_.clear();
    roots_.clear();
    ordered_.clear();
    pendingOrdered_.clear();
    nulls_ = 0;
    startQueue_.clear();
    destroyQueue_.clear();
    timedDestroys_.clear();
    tags_.clear();
    activeSceneHandle_ = 1;
    Random::InitState(Random::kDefaultSeed);
    Scheduler::Reset();
    for (auto& fn : staticResets_)
        fn();
}

} // namespace engine
