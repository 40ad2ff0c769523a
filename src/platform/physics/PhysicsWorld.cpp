#include "platform/physics/PhysicsWorld.h"

#include "platform/core/EngineAccess.h"
#include "platform/core/ErrorUnit.h"
#include "platform/core/HandlerOrder.h"
#include "platform/core/Schema.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace engine {

namespace {

enum class ContactKind { None, Trigger, Collision };

// Colliders by creation order: the lower one is side a.
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct Entry {
    Collider* collider = nullptr;
    std::vector<PairKey> contacts;
};

struct Contact {
    Ref<Collider> a, b;
    int idA = -1, idB = -1;
    ContactKind kind = ContactKind::None;
    std::uint64_t serial = 0;
    bool enteredA = false, enteredB = false; // the side's enter was sent: it is owed an exit
};

struct Found {
    PairKey key;
    int idA, idB;
    ContactKind kind;
};

enum class Phase { Enter, Stay, Exit };

struct Event {
    Phase phase;
    ContactKind kind;
    PairKey key;
    std::uint64_t serial;
    Ref<Collider> a, b;
    bool toA = true, toB = true;
};

struct State {
    std::vector<Entry> entries;
    std::vector<int> freeIds;
    std::vector<Rigidbody*> bodies;
    physics::BroadPhase grid;
    std::map<PairKey, Contact> contacts;
    std::uint64_t nextSerial = 1;
    // Contacts unlinked so far, and the count when this step's dispatch began: while they are
    // equal every contact of the step's events still stands.
    std::uint64_t unlinks = 0;
    std::uint64_t unlinksAtDispatch = 0;
    // Scratch space kept between steps.
    std::vector<physics::WorldShape> shapes;
    std::vector<std::pair<int, int>> candidates;
    std::vector<Found> found;
};

// Never destroyed: colliders may outlive other statics at process exit.
State& S() {
    static State* state = new State;
    return *state;
}

bool OnPendingDestroy(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (EngineAccess::State(t->gameObject()).destroyPending)
            return true;
    return false;
}

// Enabled on an active object, and neither it nor its object about to be destroyed.
bool TakesPart(const Collider* c) {
    if (!c || PhysicsWorld::SlotOf(*c) < 0 || EngineAccess::State(*c).destroyPending)
        return false;
    const GameObject& go = c->gameObject();
    return go.activeInHierarchy() && !OnPendingDestroy(go);
}

PairKey KeyOf(const Collider& a, const Collider& b) {
    return {std::min(EngineAccess::State(a).seq, EngineAccess::State(b).seq),
            std::max(EngineAccess::State(a).seq, EngineAccess::State(b).seq)};
}

ContactKind Classify(const Collider& a, const Collider& b) {
    if (&a.gameObject() == &b.gameObject())
        return ContactKind::None;
    Rigidbody* ra = a.attachedRigidbody();
    Rigidbody* rb = b.attachedRigidbody();
    if (ra && ra == rb)
        return ContactKind::None;
    if (a.isTrigger || b.isTrigger)
        return ContactKind::Trigger;
    return ra || rb ? ContactKind::Collision : ContactKind::None;
}

// Returns the new contact's serial.
std::uint64_t LinkContact(const PairKey& key, int idA, int idB, ContactKind kind, Collider& a,
                          Collider& b) {
    State& s = S();
    const std::uint64_t serial = s.nextSerial++;
    s.contacts[key] = Contact{Ref<Collider>(&a), Ref<Collider>(&b), idA, idB, kind, serial};
    s.entries[static_cast<std::size_t>(idA)].contacts.push_back(key);
    s.entries[static_cast<std::size_t>(idB)].contacts.push_back(key);
    return serial;
}

void UnlinkContact(std::map<PairKey, Contact>::iterator it) {
    State& s = S();
    ++s.unlinks;
    for (int id : {it->second.idA, it->second.idB})
        std::erase(s.entries[static_cast<std::size_t>(id)].contacts, it->first);
    s.contacts.erase(it);
}

Event ExitOf(const PairKey& key, const Contact& c) {
    return Event{Phase::Exit, c.kind, key, c.serial, c.a, c.b, c.enteredA, c.enteredB};
}

// Is the contact of an enter or stay event still there, with both sides taking part?
bool StillTouching(const Event& e) {
    State& s = S();
    if (s.unlinks != s.unlinksAtDispatch) {
        auto it = s.contacts.find(e.key);
        if (it == s.contacts.end() || it->second.serial != e.serial)
            return false;
    }
    return TakesPart(e.a.get()) && TakesPart(e.b.get());
}

// The components a side's handlers go to: the collider's object, then its rigid body's object
// when that is an ancestor; each in handler order.
std::vector<Ref<Component>> Recipients(const Collider& side) {
    std::vector<Ref<Component>> out;
    auto addAll = [&](const GameObject& go) {
        std::vector<Component*> comps;
        for (auto& c : go.components())
            if (!EngineAccess::State(*c).destroyPending)
                comps.push_back(c.get());
        HandlerOrder::Sort(comps);
        out.insert(out.end(), comps.begin(), comps.end());
    };
    addAll(side.gameObject());
    Rigidbody* body = side.attachedRigidbody();
    if (body && &body->gameObject() != &side.gameObject())
        addAll(body->gameObject());
    return out;
}

Vector3 VelocityOf(const Collider& c) {
    Rigidbody* body = c.attachedRigidbody();
    return body ? body->velocity : Vector3::zero();
}

const char* HandlerName(Phase phase, ContactKind kind) {
    static const char* names[2][3] = {{"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"},
                                      {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"}};
    return names[kind == ContactKind::Collision ? 1 : 0][static_cast<int>(phase)];
}

void CallHandler(Component& c, Phase phase, ContactKind kind, Collider& other,
                 Vector3 relativeVelocity) {
    using TriggerHandler = void (Component::*)(Collider&);
    using CollisionHandler = void (Component::*)(Collision&);
    static constexpr TriggerHandler triggers[] = {
        &Component::OnTriggerEnter, &Component::OnTriggerStay, &Component::OnTriggerExit};
    static constexpr CollisionHandler collisions[] = {
        &Component::OnCollisionEnter, &Component::OnCollisionStay, &Component::OnCollisionExit};
    const auto i = static_cast<std::size_t>(phase);
    Guard(&c, HandlerName(phase, kind), [&] {
        if (kind == ContactKind::Trigger)
            return (c.*triggers[i])(other);
        Collision collision(other, relativeVelocity);
        (c.*collisions[i])(collision);
    });
}

// The side's enter was sent: it is owed an exit.
void MarkEntered(const PairKey& key, int side) {
    auto& contacts = S().contacts;
    if (auto it = contacts.find(key); it != contacts.end())
        (side == 0 ? it->second.enteredA : it->second.enteredB) = true;
}

// Sends one event to side a, then side b. Enter and stay stop as soon as the contact is gone;
// an exit goes to each side that had the enter and still takes part.
void Dispatch(const Event& e) {
    auto live = [&](const Collider* self) {
        return e.phase == Phase::Exit ? TakesPart(self) : StillTouching(e);
    };
    for (int side = 0; side < 2; ++side) {
        Collider* self = (side == 0 ? e.a : e.b).get();
        Collider* other = (side == 0 ? e.b : e.a).get();
        if (!other || !(side == 0 ? e.toA : e.toB) || !live(self))
            continue;
        if (e.phase == Phase::Enter)
            MarkEntered(e.key, side);
        Vector3 relative = e.kind == ContactKind::Collision ? VelocityOf(*self) - VelocityOf(*other)
                                                            : Vector3::zero();
        for (const Ref<Component>& ref : Recipients(*self)) {
            if (!live(self))
                break;
            Component* c = ref.get();
            if (c && !EngineAccess::State(*c).destroyPending)
                CallHandler(*c, e.phase, e.kind, *other, relative);
        }
    }
}

// Detaches a collider's contacts; returns them as exit events in contact order.
std::vector<Event> TakeContacts(int id) {
    State& s = S();
    std::vector<PairKey> keys = s.entries[static_cast<std::size_t>(id)].contacts;
    std::sort(keys.begin(), keys.end());
    std::vector<Event> exits;
    for (const PairKey& key : keys) {
        auto it = s.contacts.find(key);
        if (it == s.contacts.end())
            continue;
        const Contact& c = it->second;
        exits.push_back(ExitOf(key, c));
        UnlinkContact(it);
    }
    return exits;
}

void Integrate(float dt) {
    // A copy: bodies do not run game code, but keep the walk safe all the same.
    std::vector<Rigidbody*> bodies = S().bodies;
    for (Rigidbody* body : bodies)
        body->Integrate(dt);
}

// Fills s.found with the overlapping pairs that make contacts, in contact order.
void FindContacts() {
    State& s = S();
    s.shapes.resize(s.entries.size());
    for (std::size_t id = 0; id < s.entries.size(); ++id) {
        Collider* c = s.entries[id].collider;
        if (!c)
            continue;
        if (!TakesPart(c)) {
            s.grid.Remove(static_cast<int>(id));
            continue;
        }
        s.shapes[id] = c->WorldShape();
        s.grid.Set(static_cast<int>(id), s.shapes[id].Bounds());
    }
    s.candidates.clear();
    s.grid.Pairs(s.candidates);
    s.found.clear();
    for (auto [ia, ib] : s.candidates) {
        Collider& a = *s.entries[static_cast<std::size_t>(ia)].collider;
        Collider& b = *s.entries[static_cast<std::size_t>(ib)].collider;
        if (!physics::Overlap(s.shapes[static_cast<std::size_t>(ia)],
                              s.shapes[static_cast<std::size_t>(ib)]))
            continue;
        ContactKind kind = Classify(a, b);
        if (kind == ContactKind::None)
            continue;
        if (EngineAccess::State(a).seq > EngineAccess::State(b).seq)
            std::swap(ia, ib);
        s.found.push_back(Found{KeyOf(a, b), ia, ib, kind});
    }
    std::sort(s.found.begin(), s.found.end(),
              [](const Found& x, const Found& y) { return x.key < y.key; });
}

Collider& ColliderAt(int id) {
    return *S().entries[static_cast<std::size_t>(id)].collider;
}

// Compares this step's pairs with the standing contacts and updates them. A pair whose kind
// changed (a trigger turned solid) leaves by its old kind just before it enters by the new one.
void Merge(std::vector<Event>& enters, std::vector<Event>& stays, std::vector<Event>& exits) {
    State& s = S();
    auto old = s.contacts.begin();
    auto leave = [&](std::vector<Event>& into, std::map<PairKey, Contact>::iterator it) {
        const Contact& c = it->second;
        into.push_back(ExitOf(it->first, c));
        auto next = std::next(it);
        UnlinkContact(it);
        return next;
    };
    auto enter = [&](const Found& f) {
        Collider& a = ColliderAt(f.idA);
        Collider& b = ColliderAt(f.idB);
        const std::uint64_t serial = LinkContact(f.key, f.idA, f.idB, f.kind, a, b);
        enters.push_back(Event{Phase::Enter, f.kind, f.key, serial, a, b});
    };
    for (const Found& f : s.found) {
        while (old != s.contacts.end() && old->first < f.key)
            old = leave(exits, old);
        if (old != s.contacts.end() && old->first == f.key) {
            if (old->second.kind == f.kind) {
                const Contact& c = old->second;
                stays.push_back(
                    Event{Phase::Stay, c.kind, f.key, c.serial, c.a, c.b, c.enteredA, c.enteredB});
                ++old;
                continue;
            }
            old = leave(enters, old);
        }
        // The new contact goes in just before `old`, which stays the next one to compare.
        enter(f);
    }
    while (old != s.contacts.end())
        old = leave(exits, old);
}

} // namespace

int PhysicsWorld::SlotOf(const Collider& c) {
    return c.physicsId_;
}

void PhysicsWorld::Add(Collider& c) {
    if (c.physicsId_ >= 0)
        return;
    State& s = S();
    int id;
    if (!s.freeIds.empty()) {
        id = s.freeIds.back();
        s.freeIds.pop_back();
    } else {
        id = static_cast<int>(s.entries.size());
        s.entries.emplace_back();
    }
    s.entries[static_cast<std::size_t>(id)].collider = &c;
    c.physicsId_ = id;
}

void PhysicsWorld::Gone(Collider& c) {
    int id = c.physicsId_;
    if (id < 0)
        return;
    std::vector<Event> exits = TakeContacts(id);
    Release(c);
    for (const Event& e : exits)
        Dispatch(e);
}

void PhysicsWorld::Forget(Collider& c) {
    if (c.physicsId_ < 0)
        return;
    (void)TakeContacts(c.physicsId_);
    Release(c);
}

void PhysicsWorld::Release(Collider& c) {
    State& s = S();
    s.grid.Remove(c.physicsId_);
    s.entries[static_cast<std::size_t>(c.physicsId_)] = Entry{};
    s.freeIds.push_back(c.physicsId_);
    c.physicsId_ = -1;
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.physicsId_ >= 0)
        return;
    body.physicsId_ = static_cast<int>(S().bodies.size());
    S().bodies.push_back(&body);
}

void PhysicsWorld::Forget(Rigidbody& body) {
    int id = body.physicsId_;
    if (id < 0)
        return;
    auto& bodies = S().bodies;
    bodies[static_cast<std::size_t>(id)] = bodies.back();
    bodies[static_cast<std::size_t>(id)]->physicsId_ = id;
    bodies.pop_back();
    body.physicsId_ = -1;
}

void PhysicsWorld::Step(float dt) {
    Integrate(dt);
    FindContacts();
    std::vector<Event> enters, stays, exits;
    Merge(enters, stays, exits);
    State& s = S();
    // A step run from inside a handler leaves the outer dispatch checking every contact.
    const std::uint64_t outer = s.unlinksAtDispatch;
    s.unlinksAtDispatch = s.unlinks;
    for (auto* list : {&enters, &stays, &exits})
        for (const Event& e : *list)
            Dispatch(e);
    s.unlinksAtDispatch = outer;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, int layerMask) {
    Vector3 dir = direction.normalized();
    if (!physics::IsFinite(origin) || !physics::IsFinite(dir) || dir.sqrMagnitude() == 0 ||
        !(maxDistance >= 0))
        return std::nullopt;
    std::optional<RaycastHit> best;
    std::uint64_t bestSeq = 0;
    for (const Entry& entry : S().entries) {
        Collider* c = entry.collider;
        if (!c || (c->isTrigger && !Physics::queriesHitTriggers))
            continue;
        int layer = c->gameObject().layer;
        if (layer < 0 || layer > 31 || (layerMask & (1 << layer)) == 0)
            continue;
        auto entry3 = physics::RayEnter(c->WorldShape(), origin, dir, maxDistance);
        if (!entry3)
            continue;
        bool nearer = !best || entry3->distance < best->distance ||
                      (entry3->distance == best->distance && EngineAccess::State(*c).seq < bestSeq);
        if (!nearer)
            continue;
        best = RaycastHit{origin + dir * entry3->distance, entry3->normal, entry3->distance,
                          Ref<Collider>(c)};
        bestSeq = EngineAccess::State(*c).seq;
    }
    return best;
}

int PhysicsWorld::ContactCount() {
    return static_cast<int>(S().contacts.size());
}

void PhysicsWorld::Reset() {
    State& s = S();
    for (Entry& e : s.entries)
        if (e.collider)
            e.collider->physicsId_ = -1;
    for (Rigidbody* body : s.bodies)
        body->physicsId_ = -1;
    s = State{};
}

} // namespace engine
