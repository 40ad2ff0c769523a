#pragma once

// Shared by the engine layer's sources only: game code includes the public headers.

#include <cstdint>
#include <vector>

namespace engine {

class Component;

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
// After it started, or its enabled flag, its object's activity or its destruction changed:
// whether the frame phases call it.
void Refresh(Component& c);

void DispatchFixedUpdate();
void DispatchUpdate();
void DispatchLateUpdate();
// To every component that came to life on an active object.
void SendApplicationPause(bool paused);
void Reset();

} // namespace HandlerOrder

} // namespace engine
