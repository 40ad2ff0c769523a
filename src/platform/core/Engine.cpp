/*
 * Forwards engine-wide queries to the object table, the per-object state and the handler order,
 * and keeps the one process-wide list of reset callbacks, run in order of registration.
 */
#include "platform/core/Engine.h"

#include "platform/core/internal/EngineAccess.h"
#include "platform/core/internal/HandlerOrder.h"
#include "platform/core/internal/ObjectTable.h"

#include <vector>

namespace engine {

namespace {

// Built on first use, so another unit's static initialiser can register a reset before this unit's
// globals exist.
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

std::vector<GameObject*> Engine::LiveRoots() {
    auto roots = ObjectTable::AllRoots();
    std::erase_if(roots, [](GameObject* g) { return EngineAccess::State(*g).dormant; });
    return roots;
}

GameObject* Engine::AtPath(std::string_view path) {
    return ObjectTable::FindByPath(path);
}

bool Engine::IsBeingDestroyed(const Component& c) {
    return EngineAccess::State(c).destroyPending;
}

void Engine::SendApplicationPause(bool paused) {
    HandlerOrder::SendApplicationPause(paused);
}

void Engine::RunStaticResets() {
    // The list is kept, so each reset runs again on the next call.
    for (auto& fn : StaticResets())
        fn();
}

void EngineAccess::RunStaticResets() {
    Engine::RunStaticResets();
}

} // namespace engine
