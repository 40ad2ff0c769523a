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
        const std::size_t index = IndexOf(key);
        auto at = keys_.begin() + static_cast<std::ptrdiff_t>(index);
        if (at != keys_.end() && *at == key) {
            holes_ -= items_[index] == Item{} ? 1 : 0;
            items_[index] = item;
            return;
        }
        keys_.insert(at, key);
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    }

    // The item under a key, a hole included; nullptr when the key was never added or compacted.
    [[nodiscard]] Item* Find(std::uint64_t key) {
        const std::size_t index = IndexOf(key);
        if (index == keys_.size() || keys_[index] != key)
            return nullptr;
        return &items_[index];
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
        hint_ = 0;
    }

    // The place after the key's.
    [[nodiscard]] std::size_t IndexAfter(std::uint64_t key) const {
        return static_cast<std::size_t>(std::upper_bound(keys_.begin(), keys_.end(), key) -
                                        keys_.begin());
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
        hint_ = 0;
    }

private:
    // Where the key belongs. Lookups often come in key order (a frame that destroys many), so the
    // search gallops on from the last place before it halves the whole list.
    std::size_t IndexOf(std::uint64_t key) {
        std::size_t lo = 0, hi = keys_.size();
        if (hint_ < keys_.size() && keys_[hint_] <= key) {
            lo = hint_;
            std::size_t step = 1;
            while (lo + step < keys_.size() && keys_[lo + step] < key) {
                lo += step;
                step *= 2;
            }
            hi = std::min(lo + step + 1, keys_.size());
        }
        auto first = keys_.begin();
        hint_ = static_cast<std::size_t>(std::lower_bound(first + static_cast<std::ptrdiff_t>(lo),
                                                          first + static_cast<std::ptrdiff_t>(hi),
                                                          key) -
                                         first);
        return hint_;
    }

    std::vector<std::uint64_t> keys_;
    std::vector<Item> items_;
    std::size_t holes_ = 0;
    std::size_t hint_ = 0;
};

} // namespace engine
