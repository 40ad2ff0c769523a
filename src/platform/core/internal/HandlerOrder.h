#pragma once

// Shared by the engine layer's sources only: game code includes the public headers.

#include "platform/core/internal/EngineAccess.h"

#include <cstdint>
#include <vector>

namespace engine {

// The order in which components' handlers run: the type's execution order, then creation order.
namespace HandlerOrder {

// A component with its place in that order read once, so that sorting many of them does not
// chase each one again at every comparison.
struct Placed {
    int order;
    std::uint64_t seq;
    Component* component;
};

[[nodiscard]] Placed PlaceOf(Component& c);
[[nodiscard]] bool Before(const Placed& a, const Placed& b);
void Sort(std::vector<Placed>& placed);
void Sort(std::vector<Component*>& comps);

// A component joins or leaves the lists of the phases whose handlers its type overrides. Changes
// made while a dispatch walks them take effect when it ends.
void Insert(Component& c);
void Remove(Component& c);
// Refresh's work for a component that started.
void RefreshStarted(Component& c);
// After it started, or its enabled flag, its object's activity or its destruction changed:
// whether the frame phases call it. Inline, as whole subtrees of components that never started
// come through here.
inline void Refresh(Component& c) {
    // Before its start a component is in the pause list only, which holds it throughout.
    const auto& s = EngineAccess::State(c);
    if (s.dispatch != 0 && s.started)
        RefreshStarted(c);
}

void DispatchFixedUpdate();
void DispatchUpdate();
void DispatchLateUpdate();
// To every component that came to life on an active object.
void SendApplicationPause(bool paused);
void Reset();

} // namespace HandlerOrder

} // namespace engine
