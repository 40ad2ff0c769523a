/*
 * Implements the object tree: components owned by objects, transforms with cached world poses, and
 * the free functions that create, copy and destroy objects. A move only marks the subtree stale,
 * and the next read composes the pose again from the nearest fresh ancestor down. Changes of
 * activity set their flag first and then hand over to Lifecycle. Parent links, tags and lookups go
 * through ObjectTable, while destruction flags the target and queues it.
 */
#include "platform/core/GameObject.h"

#include "platform/core/SceneLoader.h"
#include "platform/core/Schema.h"
#include "platform/core/internal/ChangeCount.h"
#include "platform/core/internal/Destruction.h"
#include "platform/core/internal/EngineAccess.h"
#include "platform/core/internal/HandlerOrder.h"
#include "platform/core/internal/Lifecycle.h"
#include "platform/core/internal/ObjectTable.h"
#include "platform/time/Time.h"

#include <atomic>

namespace engine {

// ---- Component ----

Component::~Component() = default;

const std::string& Component::tag() const {
    return owner_->tag();
}

const std::string& Component::TypeName() const {
    return Registry::Of(*this).name;
}

std::string Component::DebugName() const {
    // There is no owner until AttachComponent has run, so an unattached component still gets a
    // printable name.
    return (owner_ ? owner_->Path() : std::string("?")) + " (" + TypeName() + ")";
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value)
        return;
    enabled_ = value;
    Lifecycle::OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy() && !engine_.destroyPending;
}

// ---- Transform ----

const std::string& Transform::name() const {
    return owner_->name;
}

const Transform::Pose& Transform::ComposeWorld() const {
    // Composed in the order of a walk to the root, so that cached and walked poses are equal.
    if (parent_) {
        // World() composes a stale parent first, so a fresh transform never has a stale ancestor;
        // MarkSubtreeStale relies on this. With an unrotated parent at x = 10, scale 2 and a local
        // x of 1, the world x is 10 + 2 * 1 = 12.
        const Pose& up = parent_->World();
        world_.position = up.position + up.rotation * Vector3::Scale(up.scale, localPosition_);
        world_.rotation = (up.rotation * localRotation_).normalized();
        world_.scale = Vector3::Scale(up.scale, localScale_);
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    worldStale_ = false;
    ++poses_;
    return world_;
}

void Transform::MarkSubtreeStale() {
    // Set before the children are visited. Moved() stops at a child that is stale already, so
    // repeated moves without a read in between cost one check, not a walk of the subtree.
    worldStale_ = true;
    for (Transform* child : children_)
        child->Moved();
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Moved();
}

void Transform::SetRotation(Quaternion q) {
    q = q.normalized();
    // Takes the parent's rotation off the left: under a parent turned 90 degrees about y, a world
    // turn of 120 about y is stored as 30.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q;
    Moved();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Pose& w = World();
    return w.position + w.rotation * Vector3::Scale(w.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse order: position, then rotation, then scale.
    Vector3 d = Quaternion::Inverse(rotation()) * (world - position());
    Vector3 s = lossyScale();
    // An axis scaled to nearly zero has no inverse; it gives 0 instead of an infinity or NaN that
    // would spread into the local position.
    auto safe = [](float v, float k) { return std::abs(k) < 1e-12f ? 0.0f : v / k; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::Translate(Vector3 delta, bool selfSpace) {
    SetPosition(position() + (selfSpace ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDeg) {
    // Multiplied on the right, so the turn is about the object's own axes as they stand now.
    SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDeg));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    // The walk starts at the new parent itself, so both the transform and its descendants are
    // refused, before anything has changed. A null parent skips it and makes the object a root.
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this)
            throw RuntimeError("cannot make " + owner_->Path() + " a child of its own subtree");
    // Read before the relinking, because afterwards the same local values would compose under the
    // new parent.
    Vector3 p = position();
    Quaternion r = rotation();
    ChangeCount::TreeChanged();
    ObjectTable::SetParent(*owner_, newParent ? &newParent->gameObject() : nullptr);
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
    }
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw IndexOutOfRangeError("child index " + std::to_string(index) + " of " +
                                   owner_->Path() + " is out of range");
    return *children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    // Without a slash the count is npos, which takes the whole path as the name.
    std::string_view first = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->name() != first)
            continue;
        if (slash == std::string_view::npos)
            return c;
        // Siblings may share a name, so a failed branch does not end the search: for "Arm/Hand"
        // with two children "Arm", the second is tried when the first has no "Hand".
        if (Transform* deeper = c->Find(path.substr(slash + 1)))
            return deeper;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_)
        return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string_view tag) {
    ObjectTable::SetTag(*this, tag);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value)
        return;
    activeSelf_ = value;
    Lifecycle::RefreshActive(*this);
}

Component& GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* info = Registry::Find(typeName);
    // Assets are registered beside components but cannot be attached; AttachNew casts without a
    // check and relies on this test.
    if (!info || info->isAsset)
        throw RuntimeError("unknown component type \"" + std::string(typeName) + "\"");
    return AttachNew(*info);
}

Component& GameObject::AttachNew(const TypeInfo& type) {
    auto* c = static_cast<Component*>(type.create().release());
    c->engine_.type = &type;
    AttachComponent(std::unique_ptr<Component>(c));
    return *c;
}

int detail::NextLookupKey() {
    // Atomic, so no two types get the same number even when first asked for on different threads.
    // Numbers from 64 up do not fit the lookup bits, and As falls back to dynamic_cast for them.
    static std::atomic<int> next{0};
    return next++;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    // Taken before the move below empties the pointer. Owner and list entry are in place before
    // OnAttach, so whatever it sets off can reach the object.
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    ChangeCount::TreeChanged();
    Lifecycle::OnAttach(c);
}

std::string GameObject::Path() const {
    // Gathered leaf first, written root first: linear in the depth, however deep.
    std::vector<const std::string*> names;
    std::size_t length = 0;
    for (const Transform* t = &transform_; t; t = t->parent()) {
        names.push_back(&t->gameObject().name);
        // One more for the slash before each name: "/Root/Child" is (4 + 1) + (5 + 1) = 11.
        length += names.back()->size() + 1;
    }
    std::string path;
    path.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        path.append("/").append(**it);
    return path;
}

bool GameObject::IsPersistent() const {
    const Transform* t = &transform_;
    while (t->parent())
        t = t->parent();
    // Only the root's scene handle decides, whatever the object's own says.
    return t->gameObject().engine_.sceneHandle == 0;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') == std::string_view::npos)
        return ObjectTable::FindByName(nameOrPath);
    GameObject* g = ObjectTable::FindByPath(nameOrPath);
    // A path lookup also finds inactive objects, which Find must not return.
    return g && g->activeInHierarchy() ? g : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    if (auto* list = ObjectTable::TagList(tag))
        for (GameObject* g : *list)
            if (g->activeInHierarchy())
                return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (auto* list = ObjectTable::TagList(tag))
        for (GameObject* g : *list)
            if (g->activeInHierarchy())
                out.push_back(g);
    return out;
}

// ---- free functions ----

GameObject& CreateGameObject(std::string name, Transform* parent) {
    return ObjectTable::Create(std::move(name), parent, ObjectTable::ActiveSceneHandle(), false);
}

void Destroy(GameObject* obj) {
    if (!obj || EngineAccess::State(*obj).destroyPending)
        return;
    // Set before queueing, so that a repeated Destroy returns above and the object is queued once.
    EngineAccess::State(*obj).destroyPending = true;
    ChangeCount::TreeChanged();
    Destruction::QueueDestroy(*obj);
}

void Destroy(Component* component) {
    if (!component || EngineAccess::State(*component).destroyPending)
        return;
    EngineAccess::State(*component).destroyPending = true;
    // Must follow the flag: isActiveAndEnabled reads it, and so decides whether the component
    // still belongs in the frame lists.
    HandlerOrder::Refresh(*component);
    ChangeCount::TreeChanged();
    Destruction::QueueDestroy(*component);
}

void Destroy(GameObject* obj, float delay) {
    // Nothing is flagged yet, so the object counts as live until the delay has passed.
    if (obj)
        Destruction::QueueDestroyAt(*obj, Time::ClockUs() + SecondsToUs(delay));
}

void DontDestroyOnLoad(GameObject& obj) {
    ObjectTable::MakePersistent(obj);
}

GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    GameObject& copy = SceneLoader::Clone(original, parent);
    // The pose is set before Activate, so that nothing activation sets off sees the copy at the
    // original's place.
    copy.transform().SetPosition(position);
    copy.transform().SetRotation(rotation);
    Lifecycle::Activate({&copy});
    return copy;
}

GameObject& Instantiate(const GameObject& original) {
    GameObject& copy = SceneLoader::Clone(original, nullptr);
    // The copy has no parent, so the original's world position and rotation serve as its local
    // ones, even when the original is itself a child.
    copy.transform().SetLocalPosition(original.transform().position());
    copy.transform().SetLocalRotation(original.transform().rotation());
    Lifecycle::Activate({&copy});
    return copy;
}

} // namespace engine
