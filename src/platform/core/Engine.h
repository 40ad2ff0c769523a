#pragma once

#include "platform/core/ErrorUnit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <cstddef>
#include <functional>

namespace engine {

// What game code asks of the engine as a whole. The object table, the handler order and the
// lifecycle are the engine layer's own (EngineAccess.h and its neighbours).
class Engine {
public:
    // A process-wide value's reset, run whenever the runtime is reset (tests, shutdown).
    static void AddStaticReset(std::function<void()> fn);
    // Live objects, templates included.
    [[nodiscard]] static std::size_t ObjectCount();

private:
    friend struct EngineAccess;
    static void RunStaticResets();
};

} // namespace engine
