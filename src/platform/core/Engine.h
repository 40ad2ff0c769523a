#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// The object world and the lifecycle: who owns objects, which handlers run when, and in which
// order. The frame function (time/Frame.h) calls the phases in turn.
class Engine {
public:
    // Object ownership. Scene handle 0 holds persistent objects.
    static GameObject& Create(std::string name, Transform* parent, int sceneHandle, bool dormant);
    [[nodiscard]] static int ActiveSceneHandle() { return activeSceneHandle_; }
    static void SetActiveSceneHandle(int handle) { activeSceneHandle_ = handle; }

    // Lifecycle hooks from GameObject and Component.
    static void OnAttach(Component& c);
    static void RefreshActive(GameObject& go);
    static void OnEnabledChanged(Component& c);
    static void SetParent(GameObject& child, GameObject* parent);
    static void OnTagChanged(GameObject& go, const std::string& oldTag);
    static void MakePersistent(GameObject& go);

    // Turns built, dormant roots into live ones: creation and enable handlers, in order.
    static void Activate(const std::vector<GameObject*>& roots);
    // Deletes objects no handler has seen (a refused scene, a template).
    static void DiscardSilently(GameObject& root);

    // Frame phases.
    static void RunPendingStarts();
    static void DispatchFixedUpdate();
    static void DispatchUpdate();
    static void DispatchLateUpdate();
    static void QueueDestroy(Object& obj);
    static void QueueDestroyAt(GameObject& obj, std::int64_t clockUs);
    static void RunDeferredDestroys();
    static void SendApplicationPause(bool paused);
    // Ends every object of a scene (disable handlers first, then destroy handlers).
    static void DestroyScene(int sceneHandle);

    static GameObject* FindByPath(std::string_view path);
    // The object at a path ("/Root/Child") below one of the given roots.
    static GameObject* FindInRoots(const std::vector<GameObject*>& roots, std::string_view path);
    static GameObject* FindByName(std::string_view name);
    static const std::vector<GameObject*>* TagList(std::string_view tag);

    // Runs one unit of game code; an exception ends that unit only and is logged with the
    // object's path. Returns false when it threw.
    template <class F> static bool Guard(const Object* where, std::string_view what, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            LogUnitError(where, what, e.what());
        } catch (...) {
            LogUnitError(where, what, "unknown exception");
        }
        return false;
    }
    static void LogUnitError(const Object* where, std::string_view what, std::string_view error);

    [[nodiscard]] static std::size_t ObjectCount() { return owned_.size(); }

    // Destroys everything and runs the registered static resets (tests, shutdown).
    static void Reset();
    static void AddStaticReset(std::function<void()> fn);

    struct OrderEntry {
        int order;
        std::uint64_t seq;
        Component* component; // null while a dispatch walks past a removed one
    };

private:
    template <class F> static void ForEachOrdered(F&& f);
    static void InsertOrdered(Component& c);
    static void RemoveOrdered(Component& c);
    static void MergePending();
    static void QueueStart(Component& c);
    static void Collect(GameObject& go, bool parentActive, std::vector<Component*>& changed);
    static void RunBecameActive(std::vector<Component*>& comps);
    static void RunBecameInactive(std::vector<Component*>& comps);
    static void EndObjects(std::vector<GameObject*> roots);
    static void EndComponent(Component& c);
    static void Unlink(GameObject& go);
    static void DeleteSubtree(GameObject& go);

    static inline std::vector<GameObject*> roots_;
    static inline std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> owned_;
    static inline std::vector<OrderEntry> ordered_;
    static inline std::vector<Component*> pendingOrdered_;
    static inline int iterating_ = 0;
    static inline std::size_t nulls_ = 0;
    static inline std::vector<Component*> startQueue_;
    static inline std::vector<Ref<Object>> destroyQueue_;
    static inline std::vector<std::pair<Ref<GameObject>, std::int64_t>> timedDestroys_;
    static inline std::unordered_map<std::string, std::vector<GameObject*>> tags_;
    static inline std::uint64_t nextSeq_ = 1;
    static inline int activeSceneHandle_ = 1;
    static inline std::vector<std::function<void()>> staticResets_;
};

} // namespace engine
