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

// The components of one execution order, by creation order: a new one always goes last. The
// lists of the frame phases hold the live components only ("started, enabled, on an active object
// and not being destroyed"), so that a walk does not visit the others to skip them.
struct Bucket {
    int order = 0;
    KeyedList<Component*> entries;
};

enum Phase { kFixed, kFrame, kLate, kPause, kPhaseCount };
constexpr std::array<std::uint8_t, kPhaseCount> kPhaseBit = {
    detail::kFixedUpdate, detail::kUpdate, detail::kLateUpdate, detail::kApplicationPause};

struct OrderState {
    std::array<std::vector<Bucket>, kPhaseCount> phases; // each by execution order
    std::vector<Component*> pending;
    int iterating = 0;
    bool holed = false;       // a walk left holes that may want compacting
    std::uint64_t joined = 0; // counts the components that came to life during walks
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

// The component's list in each phase its type takes part in.
template <class F> void ForEachOwnList(Component& c, F&& f) {
    auto& s = A::State(c);
    for (int p = 0; p < kPhaseCount; ++p) {
        if (!(s.dispatch & kPhaseBit[p]))
            continue;
        auto& buckets = O().phases[p];
        auto it = BucketAt(buckets, s.type->executionOrder);
        if (it != buckets.end() && it->order == s.type->executionOrder)
            f(static_cast<Phase>(p), it->entries);
    }
}

// Whether the phase's list holds the component: the pause handler goes to every one.
bool Wanted(Phase p, const Component& c) {
    return p == kPause || (A::State(c).started && c.isActiveAndEnabled());
}

// A walk's holes wait for its end.
void Drop(KeyedList<Component*>& entries, std::uint64_t seq) {
    auto& o = O();
    if (!entries.Remove(seq))
        return;
    if (o.iterating > 0)
        o.holed = true;
    else if (entries.Sparse())
        entries.Compact();
}

void AfterWalks() {
    auto& o = O();
    if (!o.holed && o.pending.empty())
        return;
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

// Components inserted during the walk wait for its end, removed ones leave holes in place; one
// that comes to life after the walk's place is called in it.
template <class F> void Walk(Phase phase, F&& f) {
    auto& o = O();
    ++o.iterating;
    auto& buckets = o.phases[phase];
    for (std::size_t b = 0; b < buckets.size(); ++b) {
        auto& entries = buckets[b].entries;
        auto& items = entries.WithHoles();
        std::size_t n = items.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = items[i];
            if (!c)
                continue;
            const std::uint64_t joined = o.joined;
            f(*c);
            // Components that came to life may have moved it on or come after it.
            if (o.joined != joined) {
                i = entries.IndexAfter(A::State(*c).seq) - 1;
                n = items.size();
            }
        }
    }
    if (--o.iterating == 0)
        AfterWalks();
}

template <class F> void Dispatch(Phase phase, const char* what, F&& handler) {
    Walk(phase, [&](Component& c) { Guard(&c, what, [&] { handler(c); }); });
}

} // namespace

Placed PlaceOf(Component& c) {
    return {A::State(c).type->executionOrder, A::State(c).seq, &c};
}

bool Before(const Placed& a, const Placed& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
}

namespace {

// Components in creation order already, as those of objects just made come, with few execution
// orders among them: gathering each order's in turn keeps creation order within it.
bool SortFewOrders(std::vector<Placed>& placed) {
    constexpr std::size_t kMost = 8;
    std::array<int, kMost> orders{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (i > 0 && placed[i].seq < placed[i - 1].seq)
            return false;
        // The orders seen so far, kept sorted.
        const auto known = orders.begin() + static_cast<std::ptrdiff_t>(count);
        const auto at = std::lower_bound(orders.begin(), known, placed[i].order);
        if (at != known && *at == placed[i].order)
            continue;
        if (count == kMost)
            return false;
        std::copy_backward(at, known, known + 1);
        *at = placed[i].order;
        ++count;
    }
    std::vector<Placed> sorted;
    sorted.reserve(placed.size());
    for (std::size_t k = 0; k < count; ++k)
        for (const Placed& p : placed)
            if (p.order == orders[k])
                sorted.push_back(p);
    placed = std::move(sorted);
    return true;
}

} // namespace

void Sort(std::vector<Placed>& placed) {
    // A lambda, which the sort inlines, where a function pointer would be called.
    constexpr auto before = [](const Placed& a, const Placed& b) { return Before(a, b); };
    // Objects made in one pass usually come in order already.
    if (std::is_sorted(placed.begin(), placed.end(), before) || SortFewOrders(placed))
        return;
    // Sequence numbers are unique, so the order is total and need not be stable.
    std::sort(placed.begin(), placed.end(), before);
}

void Sort(std::vector<Component*>& comps) {
    // Most batches come in order: seeing that needs no copy.
    constexpr auto before = [](Component* a, Component* b) {
        return Before(PlaceOf(*a), PlaceOf(*b));
    };
    if (std::is_sorted(comps.begin(), comps.end(), before))
        return;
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
    for (int p = 0; p < kPhaseCount; ++p) {
        if (!(s.dispatch & kPhaseBit[p]))
            continue;
        auto& entries = BucketFor(o.phases[p], s.type->executionOrder).entries;
        if (Wanted(static_cast<Phase>(p), c))
            entries.Add(s.seq, &c);
    }
}

void Remove(Component& c) {
    auto& o = O();
    if (!o.pending.empty() && std::erase(o.pending, &c) > 0)
        return;
    ForEachOwnList(c,
                   [&](Phase, KeyedList<Component*>& entries) { Drop(entries, A::State(c).seq); });
    A::State(c).dispatch = 0;
}

void RefreshStarted(Component& c) {
    ForEachOwnList(c, [&](Phase p, KeyedList<Component*>& entries) {
        if (Wanted(p, c)) {
            entries.Add(A::State(c).seq, &c);
            if (O().iterating > 0)
                ++O().joined;
        } else
            Drop(entries, A::State(c).seq);
    });
}

void DispatchFixedUpdate() {
    Dispatch(kFixed, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
}

void DispatchUpdate() {
    Dispatch(kFrame, "Update", [](Component& c) { c.Update(); });
}

void DispatchLateUpdate() {
    Dispatch(kLate, "LateUpdate", [](Component& c) { c.LateUpdate(); });
}

void SendApplicationPause(bool paused) {
    Walk(kPause, [paused](Component& c) {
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
