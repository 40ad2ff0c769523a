#include "platform/core/HandlerOrder.h"

#include "platform/core/EngineAccess.h"
#include "platform/core/ErrorUnit.h"
#include "platform/core/Schema.h"

#include <algorithm>
#include <cstdint>

namespace engine::HandlerOrder {

namespace {

using A = EngineAccess;

struct Entry {
    int order;
    std::uint64_t seq;
    Component* component; // null while a dispatch walks past a removed one
};

struct OrderState {
    std::vector<Entry> ordered;
    std::vector<Component*> pending;
    int iterating = 0;
    std::size_t nulls = 0;
};

OrderState& O() {
    static OrderState state;
    return state;
}

Entry KeyOf(Component& c) {
    return {A::State(c).type->executionOrder, A::State(c).seq, &c};
}

bool KeyLess(const Entry& e, const Entry& k) {
    return e.order != k.order ? e.order < k.order : e.seq < k.seq;
}

void MergePending() {
    auto& o = O();
    if (o.nulls > 0) {
        std::erase_if(o.ordered, [](const Entry& e) { return e.component == nullptr; });
        o.nulls = 0;
    }
    if (o.pending.empty())
        return;
    auto pending = std::move(o.pending);
    o.pending.clear();
    for (Component* c : pending)
        Insert(*c);
}

template <class F> void ForEachOrdered(F&& f) {
    auto& o = O();
    ++o.iterating;
    std::size_t n = o.ordered.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = o.ordered[i].component)
            f(*c);
    if (--o.iterating == 0)
        MergePending();
}

template <class F> void DispatchStarted(const char* what, F&& handler) {
    ForEachOrdered([&](Component& c) {
        if (A::State(c).started && c.isActiveAndEnabled())
            Guard(&c, what, [&] { handler(c); });
    });
}

} // namespace

bool Before(const Component& a, const Component& b) {
    int oa = A::State(a).type->executionOrder, ob = A::State(b).type->executionOrder;
    return oa != ob ? oa < ob : A::State(a).seq < A::State(b).seq;
}

void Sort(std::vector<Component*>& comps) {
    std::stable_sort(comps.begin(), comps.end(),
                     [](const Component* a, const Component* b) { return Before(*a, *b); });
}

void Insert(Component& c) {
    auto& o = O();
    if (o.iterating > 0) {
        o.pending.push_back(&c);
        return;
    }
    Entry key = KeyOf(c);
    o.ordered.insert(std::lower_bound(o.ordered.begin(), o.ordered.end(), key, KeyLess), key);
}

void Remove(Component& c) {
    auto& o = O();
    if (std::erase(o.pending, &c) > 0)
        return;
    Entry key = KeyOf(c);
    auto it = std::lower_bound(o.ordered.begin(), o.ordered.end(), key, KeyLess);
    if (it == o.ordered.end() || it->component != &c)
        return;
    // Slots keep their place until the next compaction: erasing each one at once would shift the
    // whole list per removal, and a frame that destroys many components would cost their square.
    it->component = nullptr;
    ++o.nulls;
    if (o.iterating == 0 && o.nulls * 2 > o.ordered.size())
        MergePending();
}

void DispatchFixedUpdate() {
    DispatchStarted("FixedUpdate", [](Component& c) { c.FixedUpdate(); });
}

void DispatchUpdate() {
    DispatchStarted("Update", [](Component& c) { c.Update(); });
}

void DispatchLateUpdate() {
    DispatchStarted("LateUpdate", [](Component& c) { c.LateUpdate(); });
}

void SendApplicationPause(bool paused) {
    ForEachOrdered([paused](Component& c) {
        if (A::State(c).awoken && c.gameObject().activeInHierarchy())
            Guard(&c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
    });
}

void Reset() {
    auto& o = O();
    o.ordered.clear();
    o.pending.clear();
    o.nulls = 0;
}

} // namespace engine::HandlerOrder
