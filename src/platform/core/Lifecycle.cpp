/*
 * Turns changes of active state and enabled flags into Awake, OnEnable, OnDisable and Start calls.
 * A hierarchy change is first written to the whole subtree while the affected components are
 * collected; the list is then sorted by HandlerOrder, and only then do handlers run, so they see a
 * subtree already switched. Start is not called on the spot: components wait in a queue until
 * RunPendingStarts. Handlers may re-enter these functions, so the flags in a component's state are
 * set before its handler is called.
 */
#include "platform/core/internal/Lifecycle.h"

#include "platform/core/ErrorUnit.h"
#include "platform/core/Schema.h"
#include "platform/core/internal/EngineAccess.h"
#include "platform/core/internal/HandlerOrder.h"
#include "platform/core/internal/ObjectTable.h"
#include "platform/time/Scheduler.h"

#include <algorithm>

namespace engine::Lifecycle {

namespace {

using A = EngineAccess;

// By handle: a component that goes before its start leaves a dead handle, not a dangling one.
std::vector<Ref<Component>>& StartQueue() {
    static std::vector<Ref<Component>> queue;
    return queue;
}

// A batch of components whose buffer outlives it in spare, so that the next batch of its kind
// grows none; one begun inside a handler of another of its kind takes a fresh buffer.
class Batch {
public:
    explicit Batch(std::vector<Component*>& spare) : spare_(spare), items_(std::move(spare)) {}
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch() {
        // clear keeps the capacity that the move hands back. After nesting, the outer batch ends
        // last and its buffer replaces the inner one's.
        items_.clear();
        spare_ = std::move(items_);
    }
    std::vector<Component*>& items() { return items_; }

private:
    std::vector<Component*>& spare_;
    std::vector<Component*> items_;
};

void QueueStart(Component& c) {
    auto& s = A::State(c);
    // Switching a component off and on before its start leaves one queue entry, not two.
    if (s.started || s.inStartQueue)
        return;
    s.inStartQueue = true;
    StartQueue().emplace_back(&c);
}

void SendEnable(Component& c) {
    auto& s = A::State(c);
    if (!c.enabled() || s.enableSent || !c.gameObject().activeInHierarchy())
        return;
    // Set before the call: if OnEnable switches its own component off, SendDisable finds the flag
    // and sends the matching OnDisable.
    s.enableSent = true;
    Guard(&c, "OnEnable", [&] { c.OnEnable(); });
}

void Collect(GameObject& go, bool parentActive, std::vector<Component*>& changed) {
    bool now = parentActive && go.activeSelf() && !A::State(go).dormant;
    // A child's state depends on its parent's, so an unchanged object ends the descent. Switching
    // on an object under an inactive parent changes nothing here.
    if (now == go.activeInHierarchy())
        return;
    A::ActiveInHierarchy(go) = now;
    for (auto& c : A::Components(go)) {
        HandlerOrder::Refresh(*c);
        changed.push_back(c.get());
    }
    auto& children = A::Children(go.transform());
    for (std::size_t i = 0; i < children.size(); ++i)
        Collect(children[i]->gameObject(), now, changed);
}

bool ParentActive(GameObject& go) {
    Transform* parent = go.transform().parent();
    return parent ? parent->gameObject().activeInHierarchy() : true;
}

void RunBecameActive(std::vector<Component*>& comps) {
    for (Component* c : comps) {
        auto& s = A::State(*c);
        // Checked per component, since a handler earlier in the pass may have destroyed or
        // switched off a later one.
        if (s.destroyPending || !c->gameObject().activeInHierarchy())
            continue;
        // Awake does not wait for the enabled flag; OnEnable and the start queue do.
        if (!s.awoken) {
            s.awoken = true;
            Guard(c, "Awake", [&] { c->Awake(); });
        }
        SendEnable(*c);
        if (c->enabled())
            QueueStart(*c);
    }
}

void RunBecameInactive(std::vector<Component*>& comps) {
    for (Component* c : comps)
        SendDisable(*c);
    // A second pass, after every OnDisable: an object that a handler switched back on keeps its
    // routines.
    for (Component* c : comps)
        if (!c->gameObject().activeInHierarchy())
            Scheduler::KillRoutines(*c);
}

} // namespace

void OnAttach(Component& c) {
    A::State(c).seq = ObjectTable::NextSeq();
    A::State(c).type = &Registry::Of(c);
    A::State(c).lookups = &A::State(c).type->lookups;
    HandlerOrder::Insert(c);
    if (c.gameObject().activeInHierarchy()) {
        std::vector<Component*> one{&c};
        RunBecameActive(one);
    }
}

void RefreshActive(GameObject& go) {
    bool was = go.activeInHierarchy();
    // Apart from the start batch's: start handlers switch objects on.
    static std::vector<Component*> spare;
    Batch batch(spare);
    auto& changed = batch.items();
    Collect(go, ParentActive(go), changed);
    if (go.activeInHierarchy() == was)
        return;
    HandlerOrder::Sort(changed);
    // All collected components changed in the same direction as go, so one test serves the whole
    // list.
    if (go.activeInHierarchy())
        RunBecameActive(changed);
    else
        RunBecameInactive(changed);
}

void OnEnabledChanged(Component& c) {
    HandlerOrder::Refresh(c);
    if (!c.gameObject().activeInHierarchy() || A::State(c).destroyPending)
        return;
    if (c.enabled()) {
        SendEnable(c);
        QueueStart(c);
    } else {
        SendDisable(c);
    }
}

void Activate(const std::vector<GameObject*>& roots) {
    std::vector<Component*> changed;
    for (GameObject* r : roots) {
        r->VisitSubtree([](GameObject& g) { A::State(g).dormant = false; });
        if (!r->transform().parent())
            ObjectTable::AddRoot(*r);
    }
    // A separate loop: each root's dormant flags are cleared before any state is computed, and no
    // handler runs until all roots are collected.
    for (GameObject* r : roots)
        Collect(*r, ParentActive(*r), changed);
    HandlerOrder::Sort(changed);
    RunBecameActive(changed);
}

void RunPendingStarts() {
    auto& queue = StartQueue();
    if (queue.empty())
        return;
    static std::vector<Component*> spare;
    Batch starting(spare);
    auto& batch = starting.items();
    for (auto& ref : queue)
        if (Component* c = ref.get(); c && A::State(*c).inStartQueue)
            batch.push_back(c);
    // Emptied before any handler runs, so a component queued by a Start waits for the next call.
    queue.clear();
    HandlerOrder::Sort(batch);
    for (Component* c : batch) {
        auto& s = A::State(*c);
        s.inStartQueue = false;
        // One that is switched off now is queued again when it comes back.
        if (s.started || s.destroyPending || A::State(c->gameObject()).destroyPending ||
            !c->isActiveAndEnabled())
            continue;
        // Set before the call, so QueueStart refuses it from inside Start. It also drops a second
        // entry, left when a component was forgotten and queued again.
        s.started = true;
        HandlerOrder::Refresh(*c);
        Guard(c, "Start", [&] { c->Start(); });
    }
}

void SendDisable(Component& c) {
    auto& s = A::State(c);
    // A component that never got OnEnable gets no OnDisable.
    if (!s.enableSent)
        return;
    s.enableSent = false;
    Guard(&c, "OnDisable", [&] { c.OnDisable(); });
}

void ForgetStart(Component& c) {
    // The handle stays in the queue; RunPendingStarts passes over it because the flag is down.
    A::State(c).inStartQueue = false;
}

void Reset() {
    StartQueue().clear();
}

} // namespace engine::Lifecycle
