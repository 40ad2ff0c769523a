#pragma once

#include "platform/core/RuntimeError.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Base of everything a Ref can name: objects, components and assets. Each lives in a slot of
// one table; a slot's generation changes when its object dies, so old handles see it gone.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    [[nodiscard]] std::uint32_t slot() const { return slot_; }
    [[nodiscard]] std::uint32_t generation() const { return generation_; }
    // What error lines call this object: a path for objects and components, a name for assets.
    [[nodiscard]] virtual std::string DebugName() const = 0;

    // Handle resolution; nullptr when the slot was freed or reused.
    [[nodiscard]] static Object* Resolve(std::uint32_t slot, std::uint32_t generation);

private:
    std::uint32_t slot_;
    std::uint32_t generation_;
};

// A weak handle to an Object. Dereferencing an empty or dead handle throws NullReferenceError.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) {
        if (obj) {
            slot_ = obj->slot();
            generation_ = obj->generation();
        }
    }
    Ref(T& obj) : Ref(&obj) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // nullptr when empty or dead.
    [[nodiscard]] T* get() const {
        if (generation_ == 0)
            return nullptr;
        return static_cast<T*>(Object::Resolve(slot_, generation_));
    }
    [[nodiscard]] T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
    [[nodiscard]] bool IsEmpty() const { return generation_ == 0; }
    // Who the handle names, alive or not: no two objects ever share it.
    [[nodiscard]] std::uint64_t Key() const { return std::uint64_t{slot_} << 32 | generation_; }
    // Same target (or both dead/empty targets naming one slot).
    bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    [[nodiscard]] T& Checked() const {
        T* p = get();
        if (!p)
            throw NullReferenceError(generation_ == 0 ? "reference is not set"
                                                      : "referenced object was destroyed");
        return *p;
    }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// An array whose indexing is checked like the engine's: out of range throws.
template <class T> class Array {
public:
    Array() = default;
    Array(std::initializer_list<T> items) : items_(items) {}
    explicit Array(std::vector<T> items) : items_(std::move(items)) {}
    explicit Array(std::size_t n) : items_(n) {}

    [[nodiscard]] int Length() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] int size() const { return Length(); }
    [[nodiscard]] bool empty() const { return items_.empty(); }

    T& operator[](long long i) { return items_[Check(i)]; }
    const T& operator[](long long i) const { return items_[Check(i)]; }

    void push_back(T v) { items_.push_back(std::move(v)); }
    void clear() { items_.clear(); }
    void resize(std::size_t n) { items_.resize(n); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    [[nodiscard]] std::vector<T>& vec() { return items_; }
    [[nodiscard]] const std::vector<T>& vec() const { return items_; }

private:
    std::size_t Check(long long i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= items_.size())
            throw IndexOutOfRangeError("index " + std::to_string(i) +
                                       " is outside the array of length " +
                                       std::to_string(items_.size()));
        return static_cast<std::size_t>(i);
    }
    std::vector<T> items_;
};

// The checked element access for a plain vector field.
template <class T> T& At(std::vector<T>& v, long long i) {
    if (i < 0 || static_cast<std::size_t>(i) >= v.size())
        throw IndexOutOfRangeError("index " + std::to_string(i) +
                                   " is outside the array of length " + std::to_string(v.size()));
    return v[static_cast<std::size_t>(i)];
}

} // namespace engine
