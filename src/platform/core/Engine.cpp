/*
 * Keeps a process-wide list of reset callbacks and runs them in the order they were added. The
 * list is not emptied, so each callback runs again at every reset.
 */
#include "platform/core/Engine.h"

#include "platform/core/EngineAccess.h"
#include "platform/core/ObjectTable.h"

#include <vector>

namespace engine {

namespace {

// Built on first use, so registration works even during static initialization.
std::vector<std::function<void()>>& StaticResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

} // namespace

void Engine::AddStaticReset(std::function<void()> fn) {
    StaticResets().push_back(std::move(fn));
}

std::size_t Engine::ObjectCount() {
    return ObjectTable::Count();
}

void Engine::RunStaticResets() {
    for (auto& fn : StaticResets())
        fn();
}

void EngineAccess::RunStaticResets() {
    Engine::RunStaticResets();
}

} // namespace engine
