#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"
#include "platform/time/TimerOwner.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Collider;
struct Collision;
struct EngineAccess;
class GameObject;
class Transform;
struct TypeInfo;

namespace detail {

// Which of the first 64 types asked for by GetComponent a component type is one of (`isA`), for
// the types already asked about (`known`). One per component type.
struct TypeLookups {
    std::uint64_t known = 0;
    std::uint64_t isA = 0;
};

// The engine's bookkeeping of one component; only the engine layer reaches it.
struct ComponentState {
    const TypeInfo* type = nullptr;
    TypeLookups* lookups = nullptr; // its type's, reachable where TypeInfo is not defined
    std::uint64_t seq = 0;          // creation order
    bool awoken = false;
    bool started = false;
    bool enableSent = false; // the enable handler ran and no disable handler since
    bool destroyPending = false;
    bool inStartQueue = false;
    std::uint8_t dispatch = 0; // the frame phases whose lists hold it
};

// A small number per type asked for by GetComponent, in the order of first use.
[[nodiscard]] int NextLookupKey();
template <class T> [[nodiscard]] int LookupKey() {
    static const int key = NextLookupKey();
    return key;
}

// A tag as the tag table holds it, once however many objects bear it.
struct Tag {
    std::string name;
};

// The engine's bookkeeping of one object.
struct ObjectState {
    std::uint64_t seq = 0;
    std::uint64_t rootKey = 0; // its place among the live roots, while it is one
    std::size_t ownedIndex = 0;
    Tag* tag = nullptr;  // its entry in the tag table, which lists the objects of the tag
    int sceneHandle = 0; // which loaded scene holds it; 0 = persistent
    bool destroyPending = false;
    bool dormant = false; // templates: never active, never found
};

} // namespace detail

// A behaviour component. Handlers are virtual and empty by default; the engine calls them in the
// order of the frame and of the lifecycle.
class Component : public Object, public TimerOwner {
public:
    Component() = default;
    ~Component() override;

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] const std::string& tag() const;
    [[nodiscard]] bool CompareTag(std::string_view t) const { return tag() == t; }
    [[nodiscard]] const std::string& TypeName() const;
    [[nodiscard]] std::string DebugName() const override;

    [[nodiscard]] bool enabled() const { return enabled_; }
    // Enabling runs the enable handler at once when the object is active; disabling the disable
    // handler. Routines go on either way.
    void SetEnabled(bool value);
    [[nodiscard]] bool isActiveAndEnabled() const;

    template <class T> [[nodiscard]] T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}
    virtual void OnCollisionStay(Collision& collision) {}
    virtual void OnCollisionExit(Collision& collision) {}

    // Timed routines owned by this component.
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(std::string_view opName);
    void StopCoroutine(Coroutine c);
    void StopCoroutine(std::string_view opName);
    void StopAllCoroutines();

    // Delayed calls of named operations, in scaled seconds.
    void Invoke(std::string_view opName, float delay);
    void InvokeRepeating(std::string_view opName, float delay, float rate);
    void CancelInvoke(std::string_view opName);
    void CancelInvoke();
    [[nodiscard]] bool IsInvoking(std::string_view opName) const;

private:
    friend class GameObject;
    friend struct EngineAccess;
    bool RunTimedUnit(std::string_view what, const std::function<void()>& unit) override;
    void CallTimedOp(std::string_view opName) override;

    bool enabled_ = true; // first, so that it fills the time layer's padding
    detail::ComponentState engine_;
    GameObject* owner_ = nullptr;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    [[nodiscard]] const std::string& name() const;

    [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Moved();
    }
    [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Moved();
    }
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Moved();
    }
    [[nodiscard]] Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    [[nodiscard]] Vector3 position() const { return World().position; }
    void SetPosition(Vector3 p);
    [[nodiscard]] Quaternion rotation() const { return World().rotation; }
    void SetRotation(Quaternion q);
    [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    [[nodiscard]] Vector3 lossyScale() const { return World().scale; }

    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }
    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;
    // Moves along the object's own axes (selfSpace) or the world's.
    void Translate(Vector3 delta, bool selfSpace = true);
    void Rotate(Vector3 eulerDeg);

    [[nodiscard]] Transform* parent() const { return parent_; }
    // Keeps the world pose unless worldPositionStays is false.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform& GetChild(int index) const;
    // A child by name, or a path of names separated by '/'.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    [[nodiscard]] int GetSiblingIndex() const;
    [[nodiscard]] Transform& root();
    // Grows each time the world pose is composed again: while it stands, so does the pose.
    [[nodiscard]] std::uint64_t poseCount() const {
        (void)World();
        return poses_;
    }

private:
    friend class GameObject;
    friend struct EngineAccess;

    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    // The world pose, composed from the parent's once after each change above it.
    [[nodiscard]] const Pose& World() const { return worldStale_ ? ComposeWorld() : world_; }
    const Pose& ComposeWorld() const;
    // A stale transform's subtree is stale already.
    void Moved() {
        if (!worldStale_)
            MarkSubtreeStale();
    }
    void MarkSubtreeStale();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    mutable Pose world_;
    mutable bool worldStale_ = true;
    mutable std::uint64_t poses_ = 0;
};

class GameObject : public Object {
public:
    // Engine side; game code calls CreateGameObject.
    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;

private:
    // Its owner and parent links in the cache line of name, for walks up the tree.
    Transform transform_{*this};

public:
    int layer = 0;

private:
    // Beside layer, in what would be padding.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;

public:
    [[nodiscard]] const std::string& tag() const { return engine_.tag->name; }
    void SetTag(std::string_view tag);
    [[nodiscard]] bool CompareTag(std::string_view t) const { return tag() == t; }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs the creation, enable and disable handlers of the subtree synchronously.
    void SetActive(bool value);

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }

    template <class T> [[nodiscard]] T* GetComponent() const {
        for (auto& c : components_)
            if (T* t = As<T>(*c))
                return t;
        return nullptr;
    }
    template <class T> [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (T* t = As<T>(*c))
                out.push_back(t);
        return out;
    }
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        VisitSubtree([&](GameObject& g) {
            if (!found && (includeInactive || g.activeInHierarchy()))
                found = g.GetComponent<T>();
        });
        return found;
    }
    template <class T> T& AddComponent() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        AttachComponent(std::move(owned));
        return ref;
    }
    // By registered type name; throws RuntimeError for an unknown name.
    Component& AddComponent(std::string_view typeName);
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
        return components_;
    }

    // "/Root/Child/Leaf".
    [[nodiscard]] std::string Path() const;
    [[nodiscard]] std::string DebugName() const override { return Path(); }
    [[nodiscard]] bool IsPersistent() const;
    // From Destroy (of it or an ancestor) until it is gone at the frame's end.
    [[nodiscard]] bool IsBeingDestroyed() const { return engine_.destroyPending; }

    template <class F> void VisitSubtree(F&& f) {
        f(*this);
        for (std::size_t i = 0; i < transform_.children_.size(); ++i)
            transform_.children_[i]->gameObject().VisitSubtree(f);
    }

    // Active objects only, scene order. A name with '/' is a path from a root.
    [[nodiscard]] static GameObject* Find(std::string_view nameOrPath);
    [[nodiscard]] static GameObject* FindWithTag(std::string_view tag);
    [[nodiscard]] static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend struct EngineAccess;
    friend class Transform;
    void AttachComponent(std::unique_ptr<Component> component);
    // A new component of a registered type, its type known without a lookup.
    Component& AttachNew(const TypeInfo& type);
    // The component as a T unless it is about to be destroyed; what a type is stays noted.
    template <class T> [[nodiscard]] static T* As(Component& c) {
        if (c.engine_.destroyPending)
            return nullptr;
        if constexpr (std::is_base_of_v<T, Component>) {
            return &c;
        } else if constexpr (!std::is_base_of_v<Component, T>) {
            return dynamic_cast<T*>(&c);
        } else {
            const int key = detail::LookupKey<T>();
            if (key >= 64)
                return dynamic_cast<T*>(&c);
            const std::uint64_t bit = std::uint64_t{1} << key;
            detail::TypeLookups& lookups = *c.engine_.lookups;
            if (!(lookups.known & bit)) {
                lookups.known |= bit;
                if (dynamic_cast<T*>(&c))
                    lookups.isA |= bit;
            }
            return lookups.isA & bit ? static_cast<T*>(&c) : nullptr;
        }
    }

    detail::ObjectState engine_;
    std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const {
    return owner_->transform();
}

template <class T> T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

// A new, active object: a root of the active scene, or a child of parent.
GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
// Deferred to the end of the frame; a second call does nothing.
void Destroy(GameObject* obj);
void Destroy(Component* component);
inline void Destroy(GameObject& obj) {
    Destroy(&obj);
}
// Destroy after a delay in scaled seconds.
void Destroy(GameObject* obj, float delay);
void DontDestroyOnLoad(GameObject& obj);
// A new object tree built from the template's data (a template or any live object).
GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original);

} // namespace engine
