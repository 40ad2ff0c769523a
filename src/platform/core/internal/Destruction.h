#pragma once

// Shared by the engine layer's sources only: game code includes the public headers.

#include <cstdint>

namespace engine {

class Component;
class GameObject;

// How objects and components go: deferred to the frame's end, disable handlers before destroy
// handlers, whole scenes at once.
namespace Destruction {

void QueueDestroy(GameObject& obj);
void QueueDestroy(Component& component);
void QueueDestroyAt(GameObject& obj, std::int64_t clockUs);
void RunDeferredDestroys();
// Ends every object of a scene (disable handlers first, then destroy handlers).
void DestroyScene(int sceneHandle);
// Deletes objects no handler has seen (a refused scene, a template).
void DiscardSilently(GameObject& root);
// Deletes every object without a handler and forgets what was queued.
void Reset();

} // namespace Destruction

} // namespace engine
