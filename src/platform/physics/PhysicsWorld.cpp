#include "platform/physics/PhysicsWorld.h"

#include "platform/core/ErrorUnit.h"
#include "platform/core/Schema.h"
#include "platform/core/internal/ChangeCount.h"
#include "platform/core/internal/EngineAccess.h"
#include "platform/core/internal/HandlerOrder.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace {

enum class ContactKind { None, Trigger, Collision };

// Colliders by creation order: the lower one is side a.
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

using Recipients = std::vector<Ref<Component>>;

struct Entry {
    Collider* collider = nullptr;
    std::vector<PairKey> contacts;
    // What the collider's contacts reach, as the tree stood at stamp `builtAt`: its attached
    // body, and the components with contact handlers (null when there are none).
    std::uint64_t builtAt = std::numeric_limits<std::uint64_t>::max();
    bool doomed = false; // it or an ancestor is about to be destroyed
    Rigidbody* body = nullptr;
    std::shared_ptr<const Recipients> recipients;
};

struct Contact {
    PairKey key;
    bool live = true; // false once unlinked; the slot goes at the next merge
    Ref<Collider> a, b;
    int idA = -1, idB = -1;
    ContactKind kind = ContactKind::None;
    std::uint64_t serial = 0;
    bool enteredA = false, enteredB = false; // the side's enter was sent: it is owed an exit
};

// What the narrow phase reads of a collider, gathered once a step.
struct Part {
    bool present = false; // it takes part
    std::uint64_t at = 0; // the tree's stamp when it was gathered
    std::uint64_t seq = 0;
    const GameObject* owner = nullptr;
    const Rigidbody* body = nullptr;
    bool trigger = false;
    bool heard = false; // some component has contact handlers

    // Whether it pairs as `o` does; who hears the contacts does not matter.
    [[nodiscard]] bool PairsAs(const Part& o) const {
        return present == o.present && seq == o.seq && owner == o.owner && body == o.body &&
               trigger == o.trigger;
    }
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
    int idA = -1, idB = -1;
    bool toA = true, toB = true;
};

struct State {
    std::vector<Entry> entries;
    std::vector<int> freeIds;
    // The slots the step looks at: those held, and those that took part last step; ascending.
    std::vector<int> watched;
    bool pruneWatched = false; // some watched slot may be neither held nor taking part
    std::vector<Rigidbody*> bodies;
    physics::BroadPhase grid;
    // In key order.
    std::vector<Contact> contacts;
    std::size_t liveContacts = 0;
    std::uint64_t nextSerial = 1;
    // Contacts unlinked so far, and the count when this step's dispatch began: while they are
    // equal every contact of the step's events still stands.
    std::uint64_t unlinks = 0;
    std::uint64_t unlinksAtMerge = 0; // while it equals `unlinks`, the contacts are the merge's
    std::uint64_t unlinksAtDispatch = 0;
    // The tree's change count when this step's dispatch began: while it stands too, every side of
    // the step's enters and stays still takes part.
    std::uint64_t treeAtDispatch = 0;
    // Bodies that left the world: a cached body is one of those that remain.
    std::uint64_t bodyLosses = 0;
    // Scratch space kept between steps.
    std::vector<Rigidbody*> integrating;
    std::vector<physics::WorldShape> shapes;
    std::vector<std::uint64_t> shapesMade; // the collider's count when its shape was stored
    std::vector<Part> parts;
    std::vector<std::pair<int, int>> candidates;
    std::vector<Found> found;
    bool foundCurrent = false; // `found` is last step's, and no collider changed since
    std::vector<char> moved;   // by slot: this step changed its shape or how it pairs
    std::vector<int> movedIds;
    std::vector<Contact> merged;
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

// The components a side's handlers go to: the collider's object, then its rigid body's object
// when that is an ancestor; each in handler order. Most hear none: nothing is allocated then.
std::shared_ptr<const Recipients> RecipientsOf(const Collider& side, const Rigidbody* body) {
    Recipients out;
    auto addAll = [&](const GameObject& go) {
        std::vector<Component*> comps;
        for (auto& c : go.components()) {
            const auto& state = EngineAccess::State(*c);
            if (!state.destroyPending && (state.type->handlers & detail::kContacts))
                comps.push_back(c.get());
        }
        HandlerOrder::Sort(comps);
        out.insert(out.end(), comps.begin(), comps.end());
    };
    addAll(side.gameObject());
    if (body && &body->gameObject() != &side.gameObject())
        addAll(body->gameObject());
    return out.empty() ? nullptr : std::make_shared<const Recipients>(std::move(out));
}

// What a collider's body and recipients depend on. Both counts only grow: their sum moves
// whenever either does.
std::uint64_t TreeStamp() {
    return ChangeCount::tree + S().bodyLosses;
}

// Gathers what the entry's contacts reach as the tree stands at `stamp`.
void Rebuild(Entry& e, std::uint64_t stamp) {
    e.builtAt = stamp;
    e.doomed = OnPendingDestroy(e.collider->gameObject());
    e.body = e.collider->attachedRigidbody();
    e.recipients = RecipientsOf(*e.collider, e.body);
}

// The slot's entry with its body and recipients brought up to date with the tree.
Entry& Current(int id) {
    Entry& e = S().entries[static_cast<std::size_t>(id)];
    if (const std::uint64_t stamp = TreeStamp(); e.builtAt != stamp)
        Rebuild(e, stamp);
    return e;
}

// Enabled on an active object, and neither it nor its object about to be destroyed.
bool TakesPart(const Collider* c) {
    if (!c || PhysicsWorld::SlotOf(*c) < 0 || EngineAccess::State(*c).destroyPending)
        return false;
    return c->gameObject().activeInHierarchy() && !Current(PhysicsWorld::SlotOf(*c)).doomed;
}

// A collider that left takes its body from the tree (an exit's other side).
Rigidbody* BodyOf(const Collider& c) {
    const int id = PhysicsWorld::SlotOf(c);
    return id < 0 ? c.attachedRigidbody() : Current(id).body;
}

ContactKind Classify(const Part& a, const Part& b) {
    if (a.owner == b.owner || (a.body && a.body == b.body))
        return ContactKind::None;
    if (a.trigger || b.trigger)
        return ContactKind::Trigger;
    return a.body || b.body ? ContactKind::Collision : ContactKind::None;
}

// The standing contact of the key, or null.
Contact* FindContact(const PairKey& key) {
    auto& contacts = S().contacts;
    auto it = std::lower_bound(contacts.begin(), contacts.end(), key,
                               [](const Contact& c, const PairKey& k) { return c.key < k; });
    return it != contacts.end() && it->key == key && it->live ? &*it : nullptr;
}

// A contact that begins, appended to `into`.
const Contact& LinkContact(std::vector<Contact>& into, const Found& f, Collider& a, Collider& b) {
    State& s = S();
    into.push_back(Contact{f.key, true, Ref<Collider>(&a), Ref<Collider>(&b), f.idA, f.idB, f.kind,
                           s.nextSerial++});
    ++s.liveContacts;
    s.entries[static_cast<std::size_t>(f.idA)].contacts.push_back(f.key);
    s.entries[static_cast<std::size_t>(f.idB)].contacts.push_back(f.key);
    return into.back();
}

void UnlinkContact(Contact& c) {
    State& s = S();
    ++s.unlinks;
    --s.liveContacts;
    c.live = false;
    for (int id : {c.idA, c.idB})
        std::erase(s.entries[static_cast<std::size_t>(id)].contacts, c.key);
}

// An enter goes to both sides; a stay or exit to each side that had its enter.
Event EventOf(Phase phase, const Contact& c) {
    Event e{phase, c.kind, c.key, c.serial, c.a, c.b, c.idA, c.idB};
    if (phase != Phase::Enter) {
        e.toA = c.enteredA;
        e.toB = c.enteredB;
    }
    return e;
}

// No contact was unlinked and nothing removed or destroyed since this step's dispatch began.
bool Calm() {
    const State& s = S();
    return s.unlinks == s.unlinksAtDispatch && ChangeCount::tree == s.treeAtDispatch;
}

// Is the contact of an enter or stay event still there, with both sides taking part?
bool StillTouching(const Event& e) {
    State& s = S();
    if (Calm())
        return true;
    if (s.unlinks != s.unlinksAtDispatch) {
        const Contact* c = FindContact(e.key);
        if (!c || c->serial != e.serial)
            return false;
    }
    return TakesPart(e.a.get()) && TakesPart(e.b.get());
}

Vector3 VelocityOf(const Collider& c) {
    Rigidbody* body = BodyOf(c);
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
    if (Contact* c = FindContact(key))
        (side == 0 ? c->enteredA : c->enteredB) = true;
}

// Sends one event to side a, then side b. Enter and stay stop as soon as the contact is gone;
// an exit goes to each side that had the enter and still takes part.
void Dispatch(const Event& e) {
    auto live = [&](const Collider* self) {
        return e.phase == Phase::Exit ? TakesPart(self) : StillTouching(e);
    };
    for (int side = 0; side < 2; ++side) {
        if (!(side == 0 ? e.toA : e.toB))
            continue;
        // While all is calm both sides of an enter or stay take part, and a side that no handler
        // hears only has its enter noted.
        const int id = side == 0 ? e.idA : e.idB;
        if (e.phase != Phase::Exit && Calm() && !S().parts[static_cast<std::size_t>(id)].heard) {
            if (e.phase == Phase::Enter)
                MarkEntered(e.key, side);
            continue;
        }
        Collider* self = (side == 0 ? e.a : e.b).get();
        Collider* other = (side == 0 ? e.b : e.a).get();
        if (!other || !live(self))
            continue;
        if (e.phase == Phase::Enter)
            MarkEntered(e.key, side);
        // Shared, not copied: a handler that changes the tree leaves this walk's list alone.
        std::shared_ptr<const Recipients> recipients =
            Current(PhysicsWorld::SlotOf(*self)).recipients;
        if (!recipients)
            continue;
        Vector3 relative = e.kind == ContactKind::Collision ? VelocityOf(*self) - VelocityOf(*other)
                                                            : Vector3::zero();
        for (const Ref<Component>& ref : *recipients) {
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
        Contact* c = FindContact(key);
        if (!c)
            continue;
        exits.push_back(EventOf(Phase::Exit, *c));
        UnlinkContact(*c);
    }
    return exits;
}

void Integrate(float dt) {
    // A copy: bodies do not run game code, but keep the walk safe all the same.
    std::vector<Rigidbody*>& bodies = S().integrating;
    bodies = S().bodies;
    for (Rigidbody* body : bodies)
        body->Integrate(dt);
}

// The pair makes a contact of `kind` when their shapes overlap: it goes to s.found, side a first.
void AddFound(int ia, int ib) {
    State& s = S();
    const Part* a = &s.parts[static_cast<std::size_t>(ia)];
    const Part* b = &s.parts[static_cast<std::size_t>(ib)];
    ContactKind kind = Classify(*a, *b);
    if (kind == ContactKind::None || !physics::Overlap(s.shapes[static_cast<std::size_t>(ia)],
                                                       s.shapes[static_cast<std::size_t>(ib)]))
        return;
    if (a->seq > b->seq) {
        std::swap(ia, ib);
        std::swap(a, b);
    }
    s.found.push_back(Found{{a->seq, b->seq}, ia, ib, kind});
}

bool KeyOrder(const Found& x, const Found& y) {
    return x.key < y.key;
}

// Last step's pairs of colliders that did not move still hold; only the movers look again.
void RefindMoved() {
    State& s = S();
    std::erase_if(s.found, [&](const Found& f) {
        return s.moved[static_cast<std::size_t>(f.idA)] || s.moved[static_cast<std::size_t>(f.idB)];
    });
    s.candidates.clear();
    for (int id : s.movedIds)
        s.grid.PairsOf(id, s.candidates);
    // Two movers that overlap came up once for each.
    std::sort(s.candidates.begin(), s.candidates.end());
    s.candidates.erase(std::unique(s.candidates.begin(), s.candidates.end()), s.candidates.end());
    const auto kept = static_cast<std::ptrdiff_t>(s.found.size());
    for (auto [ia, ib] : s.candidates)
        AddFound(ia, ib);
    std::sort(s.found.begin() + kept, s.found.end(), KeyOrder);
    std::inplace_merge(s.found.begin(), s.found.begin() + kept, s.found.end(), KeyOrder);
}

// Neither the tree nor the collider's state changed since its part was gathered: it takes part
// and pairs as it did.
bool PartStands(const Collider& c, const Part& part, std::uint64_t stamp) {
    const auto& state = EngineAccess::State(c);
    return part.present && part.at == stamp && part.seq == state.seq && !state.destroyPending &&
           c.gameObject().activeInHierarchy() && c.isTrigger == part.trigger;
}

// Fills s.found with the overlapping pairs that make contacts, in contact order; false when they
// are last step's.
bool FindContacts() {
    State& s = S();
    s.shapes.resize(s.entries.size());
    s.parts.resize(s.entries.size());
    s.shapesMade.resize(s.entries.size());
    s.moved.resize(s.entries.size());
    auto move = [&](std::size_t id) {
        s.moved[id] = true;
        s.movedIds.push_back(static_cast<int>(id));
    };
    // A slot that is neither held nor took part has nothing to do; it stops being watched.
    if (std::exchange(s.pruneWatched, false))
        std::erase_if(s.watched, [&](int slot) {
            const auto id = static_cast<std::size_t>(slot);
            return !s.entries[id].collider && !s.parts[id].present;
        });
    const std::uint64_t stamp = TreeStamp();
    for (int slot : s.watched) {
        const auto id = static_cast<std::size_t>(slot);
        Collider* c = s.entries[id].collider;
        Part& part = s.parts[id];
        bool pairsAsBefore = c && PartStands(*c, part, stamp);
        if (pairsAsBefore && PhysicsWorld::ShapeKept(*c, s.shapesMade[id]))
            continue;
        if (!pairsAsBefore) {
            // As TakesPart, with the entry brought up to date once.
            const Entry* current =
                c && !EngineAccess::State(*c).destroyPending && c->gameObject().activeInHierarchy()
                    ? &Current(static_cast<int>(id))
                    : nullptr;
            if (!current || current->doomed) {
                if (part.present) {
                    s.grid.Remove(static_cast<int>(id));
                    move(id);
                    part = Part{};
                    s.pruneWatched = s.pruneWatched || !c;
                }
                continue;
            }
            const Part now{
                true,          stamp,        EngineAccess::State(*c).seq,   &c->gameObject(),
                current->body, c->isTrigger, current->recipients != nullptr};
            pairsAsBefore = now.PairsAs(part);
            part = now;
        }
        const physics::WorldShape& shape = c->WorldShape();
        // A kept shape is the one seen last step, unless the slot changed hands.
        const bool remade = std::exchange(s.shapesMade[id], PhysicsWorld::ShapesMade(*c)) !=
                            PhysicsWorld::ShapesMade(*c);
        if (!pairsAsBefore || (remade && !(shape == s.shapes[id]))) {
            move(id);
            s.shapes[id] = shape;
            s.grid.Set(static_cast<int>(id), shape.Bounds());
        }
    }
    // A world at rest pairs as it did.
    if (s.foundCurrent && s.movedIds.empty())
        return false;
    // When most moved, walking the whole grid is cheaper than asking for each mover.
    if (s.foundCurrent && s.movedIds.size() * 2 <= s.entries.size()) {
        RefindMoved();
    } else {
        s.foundCurrent = true;
        s.candidates.clear();
        s.grid.Pairs(s.candidates);
        s.found.clear();
        for (auto [ia, ib] : s.candidates)
            AddFound(ia, ib);
        std::sort(s.found.begin(), s.found.end(), KeyOrder);
    }
    for (int id : s.movedIds)
        s.moved[static_cast<std::size_t>(id)] = false;
    s.movedIds.clear();
    return true;
}

Collider& ColliderAt(int id) {
    return *S().entries[static_cast<std::size_t>(id)].collider;
}

// Compares this step's pairs with the standing contacts and updates them. A pair whose kind
// changed (a trigger turned solid) leaves by its old kind just before it enters by the new one.
void Merge(std::vector<Event>& enters, std::vector<Event>& stays, std::vector<Event>& exits) {
    State& s = S();
    stays.reserve(s.found.size());
    std::vector<Contact>& merged = s.merged;
    merged.clear();
    auto old = s.contacts.begin();
    const auto end = s.contacts.end();
    auto leave = [&](std::vector<Event>& into, Contact& c) {
        into.push_back(EventOf(Phase::Exit, c));
        UnlinkContact(c);
    };
    // The standing contacts passed over have ended (all of them when there is no key).
    auto passBefore = [&](const PairKey* key) {
        for (; old != end && (!key || !old->live || old->key < *key); ++old)
            if (old->live)
                leave(exits, *old);
    };
    for (const Found& f : s.found) {
        passBefore(&f.key);
        if (old != end && old->key == f.key) {
            Contact& c = *old++;
            if (c.kind == f.kind) {
                stays.push_back(EventOf(Phase::Stay, c));
                merged.push_back(c);
                continue;
            }
            leave(enters, c);
        }
        enters.push_back(
            EventOf(Phase::Enter, LinkContact(merged, f, ColliderAt(f.idA), ColliderAt(f.idB))));
    }
    passBefore(nullptr);
    std::swap(s.contacts, merged);
    s.unlinksAtMerge = s.unlinks;
}

// The pairs are last merge's and none of its contacts ended since: each one stays.
bool StaysAsItWas() {
    const State& s = S();
    return s.unlinks == s.unlinksAtMerge;
}

void StayAll(std::vector<Event>& stays) {
    const std::vector<Contact>& contacts = S().contacts;
    stays.reserve(contacts.size());
    for (const Contact& c : contacts)
        stays.push_back(EventOf(Phase::Stay, c));
}

} // namespace

int PhysicsWorld::SlotOf(const Collider& c) {
    return c.physicsId_;
}

std::uint64_t PhysicsWorld::ShapesMade(const Collider& c) {
    return c.shapesMade_;
}

bool PhysicsWorld::ShapeKept(const Collider& c, std::uint64_t made) {
    return c.shapesMade_ == made && c.ShapeStands();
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
    // A new slot comes last.
    if (s.watched.empty() || s.watched.back() < id) {
        s.watched.push_back(id);
        return;
    }
    const auto at = std::lower_bound(s.watched.begin(), s.watched.end(), id);
    if (*at != id)
        s.watched.insert(at, id);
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
    s.pruneWatched = true;
    c.physicsId_ = -1;
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.physicsId_ >= 0)
        return;
    body.physicsId_ = static_cast<int>(S().bodies.size());
    S().bodies.push_back(&body);
}

void PhysicsWorld::Forget(Rigidbody& body) {
    ++S().bodyLosses;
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
    const bool paired = FindContacts();
    std::vector<Event> enters, stays, exits;
    if (!paired && StaysAsItWas())
        StayAll(stays);
    else
        Merge(enters, stays, exits);
    State& s = S();
    // A step run from inside a handler leaves the outer dispatch checking every contact.
    const std::uint64_t outerUnlinks = s.unlinksAtDispatch, outerTree = s.treeAtDispatch;
    s.unlinksAtDispatch = s.unlinks;
    s.treeAtDispatch = ChangeCount::tree;
    for (auto* list : {&enters, &stays, &exits})
        for (const Event& e : *list)
            Dispatch(e);
    s.unlinksAtDispatch = outerUnlinks;
    s.treeAtDispatch = outerTree;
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
    return static_cast<int>(S().liveContacts);
}

void PhysicsWorld::Reset() {
    State& s = S();
    for (Entry& e : s.entries)
        if (e.collider)
            e.collider->physicsId_ = -1;
    for (Rigidbody* body : s.bodies)
        body->physicsId_ = -1;
    // A dispatch under way (a reset from a handler) sees every contact gone.
    const std::uint64_t unlinks = s.unlinks + 1;
    s = State{};
    s.unlinks = unlinks;
}

} // namespace engine
