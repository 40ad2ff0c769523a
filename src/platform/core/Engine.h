#pragma once

#include "platform/core/ErrorUnit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

// What game code asks of the engine as a whole. The object table, the handler order and the
// lifecycle are the engine layer's own (EngineAccess.h and its neighbours).
class Engine {
public:
    // A process-wide value's reset, run whenever the runtime is reset (tests, shutdown).
    static void AddStaticReset(std::function<void()> fn);
    // Live objects, templates included.
    [[nodiscard]] static std::size_t ObjectCount();

    // Inspection, for tools that show or drive the world from outside the game's components.
    // The roots of the world (no templates, no scene being built), in creation order.
    [[nodiscard]] static std::vector<GameObject*> LiveRoots();
    // The object at a path ("/Root/Child") below a root of the world, active or not.
    [[nodiscard]] static GameObject* AtPath(std::string_view path);
    // From Destroy (of it, its object or an ancestor) until it is gone at the frame's end.
    [[nodiscard]] static bool IsBeingDestroyed(const Component& c);
    // The application-pause handler, to every component that came to life on an active object.
    static void SendApplicationPause(bool paused);

private:
    friend struct EngineAccess;
    static void RunStaticResets();
};

} // namespace engine
