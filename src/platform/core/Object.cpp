#include "platform/core/Object.h"

namespace engine {

namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

struct SlotTable {
    std::vector<Slot> slots; // slot 0, made with the first object, is never used
    std::vector<std::uint32_t> freeSlots;
};

// Built before any code runs, so that a lookup needs no check that it was.
constinit SlotTable table;

} // namespace

Object::Object() {
    auto& t = table;
    if (t.slots.empty())
        t.slots.push_back({});
    if (t.freeSlots.empty()) {
        slot_ = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    } else {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    }
    Slot& s = t.slots[slot_];
    // Generations never repeat for a slot and never hit 0, the empty handle's value.
    if (++s.generation == 0)
        s.generation = 1;
    s.object = this;
    generation_ = s.generation;
}

Object::~Object() {
    auto& t = table;
    Slot& s = t.slots[slot_];
    s.object = nullptr;
    if (++s.generation == 0)
        s.generation = 1;
    t.freeSlots.push_back(slot_);
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
    auto& t = table;
    if (slot >= t.slots.size())
        return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

} // namespace engine
