#include "platform/core/internal/Destruction.h"

#include "platform/core/ErrorUnit.h"
#include "platform/core/Handlers.h"
#include "platform/core/Schema.h"
#include "platform/core/internal/ChangeCount.h"
#include "platform/core/internal/EngineAccess.h"
#include "platform/core/internal/HandlerOrder.h"
#include "platform/core/internal/Lifecycle.h"
#include "platform/core/internal/ObjectTable.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace engine::Destruction {

namespace {

using A = EngineAccess;

// An object or a component waiting for the frame's end.
struct Queued {
    Ref<Object> target;
    bool isObject;
};

struct DestroyState {
    std::vector<Queued> queue;
    std::vector<std::pair<Ref<GameObject>, std::int64_t>> timed;
};

DestroyState& D() {
    static DestroyState state;
    return state;
}

// The component's place in the engine goes; its memory stays with its object.
void Forget(Component& c) {
    Scheduler::KillRoutines(c);
    Scheduler::CancelInvokes(c);
    HandlerOrder::Remove(c);
    Lifecycle::ForgetStart(c);
}

// The component is looked up again after its handlers, since they may have changed the list.
// Erasing the owning pointer deletes it, so c must not be used afterwards.
void EndComponent(Component& c) {
    Lifecycle::SendDisable(c);
    if (A::State(c).awoken)
        Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
    Forget(c);
    auto& list = A::Components(c.gameObject());
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end())
        list.erase(it);
}

// Works from the leaves up: the children are gone before this object's components are forgotten
// and the object itself is freed.
void DeleteSubtree(GameObject& go) {
    auto& children = A::Children(go.transform());
    for (Transform* child : children)
        DeleteSubtree(child->gameObject());
    children.clear();
    auto& comps = A::Components(go);
    for (auto& c : comps)
        Forget(*c);
    comps.clear();
    ObjectTable::Free(go);
}

// Deletes objects no handler has seen, none inside another's subtree.
void DiscardAll(const std::vector<GameObject*>& roots) {
    ObjectTable::UnlinkAll(roots);
    for (GameObject* r : roots)
        DeleteSubtree(*r);
}

void EndObjects(const std::vector<GameObject*>& roots) {
    // A root inside another root's subtree goes with that subtree.
    std::unordered_set<const GameObject*> given;
    if (std::any_of(roots.begin(), roots.end(), [](auto* r) { return r->transform().parent(); }))
        given.insert(roots.begin(), roots.end());
    std::vector<Ref<GameObject>> live;
    for (GameObject* r : roots) {
        bool nested = false;
        for (Transform* t = r->transform().parent(); t && !nested; t = t->parent())
            nested = given.contains(&t->gameObject());
        if (!nested)
            live.emplace_back(r);
    }
    // Only types with an enable, disable or destroy handler can tell whether those handlers are
    // sent: the others are left out of both passes.
    std::vector<HandlerOrder::Placed> disabling;
    std::vector<HandlerOrder::Placed> destroying;
    for (auto& r : live)
        r->VisitSubtree([&](GameObject& g) {
            A::State(g).destroyPending = true;
            for (auto& c : A::Components(g)) {
                const std::uint8_t handlers = A::State(*c).type->handlers;
                if (handlers & detail::kEnableDisable)
                    disabling.push_back(HandlerOrder::PlaceOf(*c));
                if (handlers & detail::kDestroy)
                    destroying.push_back(HandlerOrder::PlaceOf(*c));
            }
        });
    ChangeCount::TreeChanged(); // the subtrees are doomed before their disable handlers run
    HandlerOrder::Sort(disabling);
    for (auto& p : disabling)
        Lifecycle::SendDisable(*p.component);
    HandlerOrder::Sort(destroying);
    for (auto& p : destroying)
        if (A::State(*p.component).awoken)
            Guard(p.component, "OnDestroy", [&] { p.component->OnDestroy(); });
    std::vector<GameObject*> remaining;
    for (auto& r : live)
        if (GameObject* g = r.get())
            remaining.push_back(g);
    DiscardAll(remaining);
}

} // namespace

void QueueDestroy(GameObject& obj) {
    D().queue.push_back({Ref<Object>(&obj), true});
}

void QueueDestroy(Component& component) {
    D().queue.push_back({Ref<Object>(&component), false});
}

// Sets no pending flag, so one object may have several entries; Destroy ignores the later ones.
void QueueDestroyAt(GameObject& obj, std::int64_t clockUs) {
    D().timed.emplace_back(Ref<GameObject>(&obj), clockUs);
}

void RunDeferredDestroys() {
    auto& d = D();
    // An entry whose time equals the clock is due. Destroy adds to the queue and not to this list,
    // so erasing while calling it is sound, and the object goes in the loop below.
    std::erase_if(d.timed, [](auto& entry) {
        GameObject* g = entry.first.get();
        if (g && entry.second > Time::ClockUs())
            return false;
        Destroy(g);
        return true;
    });
    // Destroy handlers may destroy more; those go in the same phase.
    for (int round = 0; !d.queue.empty() && round < 64; ++round) {
        // Taking the queue out lets handlers append to it without disturbing the loop over the
        // batch.
        auto batch = std::move(d.queue);
        d.queue.clear();
        // A component goes on its own unless its object was queued before it.
        std::vector<GameObject*> objects;
        std::unordered_set<const GameObject*> seen; // filled only once a component comes
        std::size_t seenCount = 0;
        for (auto& queued : batch) {
            Object* o = queued.target.get();
            if (!o)
                continue;
            if (queued.isObject) {
                objects.push_back(static_cast<GameObject*>(o));
                continue;
            }
            auto& c = static_cast<Component&>(*o);
            // With object A, a component of A, a component of B and then B queued, A's component
            // is left to EndObjects while B's ends here. Only the queued object itself is matched,
            // so a component on a child of A also ends here.
            for (; seenCount < objects.size(); ++seenCount)
                seen.insert(objects[seenCount]);
            if (!seen.contains(&c.gameObject()))
                EndComponent(c);
        }
        EndObjects(objects);
    }
}

void DestroyScene(int sceneHandle) {
    EndObjects(ObjectTable::RootsOfScene(sceneHandle));
    ObjectTable::CloseHoles();
}

void DiscardSilently(GameObject& root) {
    DiscardAll({&root});
}

void Reset() {
    DiscardAll(ObjectTable::AllRoots());
    D().queue.clear();
    D().timed.clear();
}

} // namespace engine::Destruction
