#include "platform/core/internal/HandlerOrder.h"

#include "platform/core/ErrorUnit.h"
#include "platform/core/Schema.h"
#include "platform/core/internal/EngineAccess.h"
#include "platform/core/internal/KeyedList.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace engine::HandlerOrder {

namespace {

using A = EngineAccess;

// One component in a phase's list. `live` is "started, enabled, on an active object and not
// being destroyed", kept here so that a walk does not visit the component or its object to skip it.
struct Entry {
    Component* component = nullptr;
    bool live = false;
    bool operator==(const Entry&) const = default;
};

// The components of one execution order, by creation order: a new one always goes last.
struct Bucket {
    int order = 0;
    KeyedList<Entry> entries;
};

enum Phase { kFixed, kFrame, kLate, kPause, kPhaseCount };
constexpr std::array<std::uint8_t, kPhaseCount> kPhaseBit = {
    detail::kFixedUpdate, detail::kUpdate, detail::kLateUpdate, detail::kApplicationPause};

struct OrderState {
    std::array<std::vector<Bucket>, kPhaseCount> phases; // each by execution order
    std::vector<Component*> pending;
    int iterating = 0;
    bool holed = false; // a walk left holes that may want compacting
};

OrderState& O() {
    static OrderState state;
    return state;
}

auto BucketAt(std::vector<Bucket>& buckets, int order) {
    return std::lower_bound(buckets.begin(), buckets.end(), order,
                            [](const Bucket& b, int o) { return b.order < o; });
}

Bucket& BucketFor(std::vector<Bucket>& buckets, int order) {
    auto it = BucketAt(buckets, order);
    if (it == buckets.end() || it->order != order)
        it = buckets.insert(it, Bucket{order, {}});
    return *it;
}

// The component's entry in each phase list that holds it.
template <class F> void ForEachOwnEntry(Component& c, F&& f) {
    auto& s = A::State(c);
    for (int p = 0; p < kPhaseCount; ++p) {
        if (!(s.dispatch & kPhaseBit[p]))
            continue;
        auto& buckets = O().phases[p];
        auto it = BucketAt(buckets, s.type->executionOrder);
        if (it != buckets.end() && it->order == s.type->executionOrder)
            f(it->entries);
    }
}

bool Live(const Component& c) {
    return A::State(c).started && c.isActiveAndEnabled();
}

void AfterWalks() {
    auto& o = O();
    if (std::exchange(o.holed, false))
        for (auto& buckets : o.phases)
            for (auto& b : buckets)
                if (b.entries.Sparse())
                    b.entries.Compact();
    auto pending = std::move(o.pending);
    o.pending.clear();
    for (Component* c : pending)
        Insert(*c);
}

// Entries added during the walk wait for its end; removed ones leave holes in place.
template <class F> void Walk(Phase phase, F&& f) {
    auto& o = O();
    ++o.iterating;
    auto& buckets = o.phases[phase];
    for (std::size_t b = 0; b < buckets.size(); ++b) {
        auto& entries = buckets[b].entries.WithHoles();
        const std::size_t n = entries.size();
        for (std::size_t i = 0; i < n; ++i)
            if (entries[i].component)
                f(entries[i]);
    }
    if (--o.iterating == 0)
        AfterWalks();
}

template <class F> void DispatchLive(Phase phase, const char* what, F&& handler) {
    Walk(phase, [&](const Entry& e) {
        if (!e.live)
            return;
        Component& c = *e.component;
        Guard(&c, what, [&] { handler(c); });
    });
}

} // namespace

Placed PlaceOf(Component& c) {
    return {A::State(c).type->executionOrder, A::State(c).seq, &c};
}

bool Before(const Placed& a, const Placed& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
}

void Sort(std::vector<Placed>& placed) {
    // Objects made in one pass usually come in order already.
    if (std::is_sorted(placed.begin(), placed.end(), Before))
        return;
    // Sequence numbers are unique, so the order is total and need not be stable.
    std::sort(placed.begin(), placed.end(), Before);
}

void Sort(std::vector<Component*>& comps) {
    std::vector<Placed> placed;
    placed.reserve(comps.size());
    for (Component* c : comps)
        placed.push_back(PlaceOf(*c));
    Sort(placed);
    for (std::size_t i = 0; i < placed.size(); ++i)
        comps[i] = placed[i].component;
}

void Insert(Component& c) {
    auto& o = O();
    if (o.iterating > 0) {
        o.pending.push_back(&c);
        return;
    }
    auto& s = A::State(c);
    s.dispatch = s.type->handlers;
    for (int p = 0; p < kPhaseCount; ++p)
        if (s.dispatch & kPhaseBit[p])
            BucketFor(o.phases[p], s.type->executionOrder).entries.Add(s.seq, {&c, Live(c)});
}

void Remove(Component& c) {
    auto& o = O();
    if (!o.pending.empty() && std::erase(o.pending, &c) > 0)
        return;
    ForEachOwnEntry(c, [&](KeyedList<Entry>& entries) {
        entries.Remove(A::State(c).seq);
        if (o.iterating > 0)
            o.holed = true;
        else if (entries.Sparse())
            entries.Compact();
    });
    A::State(c).dispatch = 0;
}

void Refresh(Component& c) {
    if (A::State(c).dispatch == 0)
        return;
    const bool live = Live(c);
    ForEachOwnEntry(c, [&](KeyedList<Entry>& entries) {
        if (Entry* e = entries.Find(A::State(c).seq); e && e->component)
            e->live = live;
    });
}

void DispatchFixedUpdate() {
    DispatchLive(kFixed, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
}

void DispatchUpdate() {
    DispatchLive(kFrame, "Update", [](Component& c) { c.Update(); });
}

void DispatchLateUpdate() {
    DispatchLive(kLate, "LateUpdate", [](Component& c) { c.LateUpdate(); });
}

void SendApplicationPause(bool paused) {
    Walk(kPause, [paused](const Entry& e) {
        Component& c = *e.component;
        if (A::State(c).awoken && c.gameObject().activeInHierarchy())
            Guard(&c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
    });
}

void Reset() {
    auto& o = O();
    for (auto& buckets : o.phases)
        buckets.clear();
    o.pending.clear();
}

} // namespace engine::HandlerOrder
