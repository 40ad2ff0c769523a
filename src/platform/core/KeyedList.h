#pragma once

// Shared by the engine layer's sources only: game code includes the public headers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Items in the order of their keys. New keys are the largest in practice, so adding appends.
// Removing leaves a hole (an Item{}) that a later compaction closes: removing many items costs
// time linear in them, never in the list times them, and a walk by index stays valid.
template <class Item> class KeyedList {
public:
    void Add(std::uint64_t key, Item item) {
        if (keys_.empty() || keys_.back() < key) {
            keys_.push_back(key);
            items_.push_back(item);
            return;
        }
        auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
        auto index = at - keys_.begin();
        if (at != keys_.end() && *at == key) {
            holes_ -= items_[static_cast<std::size_t>(index)] == Item{} ? 1 : 0;
            items_[static_cast<std::size_t>(index)] = item;
            return;
        }
        keys_.insert(at, key);
        items_.insert(items_.begin() + index, item);
    }

    // The item under a key, a hole included; nullptr when the key was never added or compacted.
    [[nodiscard]] Item* Find(std::uint64_t key) {
        auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
        if (at == keys_.end() || *at != key)
            return nullptr;
        return &items_[static_cast<std::size_t>(at - keys_.begin())];
    }

    bool Remove(std::uint64_t key) {
        Item* item = Find(key);
        if (!item || *item == Item{})
            return false;
        *item = Item{};
        ++holes_;
        return true;
    }

    [[nodiscard]] bool Sparse() const { return holes_ * 2 > items_.size(); }

    void Compact() {
        if (holes_ == 0)
            return;
        std::size_t out = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i] == Item{})
                continue;
            keys_[out] = keys_[i];
            items_[out++] = items_[i];
        }
        keys_.resize(out);
        items_.resize(out);
        holes_ = 0;
    }

    // Holes included: for walks that must not move the items.
    [[nodiscard]] std::vector<Item>& WithHoles() { return items_; }
    [[nodiscard]] const std::vector<Item>& Dense() {
        Compact();
        return items_;
    }
    [[nodiscard]] bool Empty() const { return items_.size() == holes_; }

    void Clear() {
        keys_.clear();
        items_.clear();
        holes_ = 0;
    }

private:
    std::vector<std::uint64_t> keys_;
    std::vector<Item> items_;
    std::size_t holes_ = 0;
};

} // namespace engine
