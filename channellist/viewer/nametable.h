// Items by a UTF-16 name, for the hundred thousand channel keys an export may
// hold: the items lie in pieces of a fixed size, in the order first entered
// (an item never moves, so a reference to it stays good until it is erased),
// found through an index of their positions with open addressing. A name
// costs no node of its own to make or to free; the index keeps a part of each
// name's hash beside its position, so that neither a probe past another name
// nor growing the index reads the items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

template <typename Item>
class cNameTable {
public:
    // The item of `name`; a new one (Item{}) when the name is not in the table.
    Item& Enter(std::u16string_view name)
    {
        const uint32_t hash = HashOf(name);
        sSlot* slot = SlotOf(name, hash);
        if (slot->position != 0) {
            sEntry& entry = At(slot->position - 1);
            if (entry.erased) {
                entry.erased = false;
                entry.item = Item{};
                ++live;
            }
            return entry.item;
        }
        if ((count + 1) * 2 > slots.size()) {
            Grow();
            slot = SlotOf(name, hash);
        }
        if (count == pieces.size() * kPieceItems) {
            pieces.push_back(std::make_unique<sEntry[]>(kPieceItems));
        }
        sEntry& entry = At(count);
        entry.name.assign(name.data(), name.size());
        *slot = sSlot{hash, static_cast<uint32_t>(++count)};
        ++live;
        return entry.item;
    }

    void Erase(std::u16string_view name)
    {
        if (slots.empty()) {
            return;
        }
        const uint32_t position = SlotOf(name, HashOf(name))->position;
        if (position != 0 && !At(position - 1).erased) {
            sEntry& entry = At(position - 1);
            entry.erased = true; // the name keeps its place: entered again, the item is made afresh
            entry.item = Item{};
            --live;
        }
    }

    void Clear()
    {
        pieces.clear();
        slots.clear();
        count = 0;
        live = 0;
    }

    bool Empty() const { return live == 0; }
    std::size_t Size() const { return live; }

    // Calls `visit(name, item)` for every item, in the order first entered.
    template <typename Visit>
    void ForEach(Visit&& visit)
    {
        for (std::size_t index = 0; index < count; ++index) {
            sEntry& entry = At(index);
            if (!entry.erased) {
                visit(static_cast<const std::u16string&>(entry.name), entry.item);
            }
        }
    }

private:
    struct sEntry {
        std::u16string name;
        bool erased = false;
        Item item{};
    };
    static constexpr std::size_t kPieceItems = 256;
    static constexpr std::size_t kFirstSlots = 1024;

    struct sSlot {
        uint32_t hash = 0;     // the low bits of the name's hash
        uint32_t position = 0; // the item's index + 1; 0: free
    };

    sEntry& At(std::size_t index) { return pieces[index / kPieceItems][index % kPieceItems]; }

    static uint32_t HashOf(std::u16string_view name)
    {
        return static_cast<uint32_t>(std::hash<std::u16string_view>{}(name));
    }

    // The slot that holds `name`, or the empty slot where it would go.
    sSlot* SlotOf(std::u16string_view name, uint32_t hash)
    {
        if (slots.empty()) {
            slots.resize(kFirstSlots);
        }
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            sSlot& slot = slots[at];
            if (slot.position == 0 || (slot.hash == hash && std::u16string_view(At(slot.position - 1).name) == name)) {
                return &slot;
            }
        }
    }

    // Twice the slots; at most half of them are ever taken.
    void Grow()
    {
        std::vector<sSlot> grown(slots.size() * 2);
        const std::size_t mask = grown.size() - 1;
        for (const sSlot& slot : slots) {
            if (slot.position == 0) {
                continue;
            }
            std::size_t at = slot.hash & mask;
            while (grown[at].position != 0) {
                at = (at + 1) & mask;
            }
            grown[at] = slot;
        }
        slots.swap(grown);
    }

    std::vector<std::unique_ptr<sEntry[]>> pieces;
    std::vector<sSlot> slots;
    std::size_t count = 0; // items made, erased ones among them
    std::size_t live = 0;  // items not erased
};
