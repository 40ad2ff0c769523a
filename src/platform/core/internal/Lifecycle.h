#pragma once

// Shared by the engine layer's sources only: game code includes the public headers.

#include <vector>

namespace engine {

class Component;
class GameObject;

// When creation, enable, start-up and disable handlers run.
namespace Lifecycle {

void OnAttach(Component& c);
// After activeSelf or the parent changed: the subtree's handlers, in handler order.
void RefreshActive(GameObject& go);
void OnEnabledChanged(Component& c);
// Turns built, dormant roots into live ones: creation and enable handlers, in order.
void Activate(const std::vector<GameObject*>& roots);
void RunPendingStarts();

// The disable handler, when the enable handler was the last one sent.
void SendDisable(Component& c);
// The component will never start (it is going away).
void ForgetStart(Component& c);
void Reset();

} // namespace Lifecycle

} // namespace engine
