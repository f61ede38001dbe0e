// The bytes of one registry value, in 16 bytes: up to 12 of them in place
// (a dword, a short name), longer ones on the heap. A channel key holds ten
// values; a hundred thousand keys hold a million, which a std::string each
// (32 bytes) would make the largest part of an export's memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

class cValueBytes {
public:
    cValueBytes() = default;
    explicit cValueBytes(const std::string& bytes) { Assign(bytes.data(), bytes.size()); }
    ~cValueBytes() { Free(); }

    cValueBytes(const cValueBytes& other) { Assign(other.data(), other.size()); }
    cValueBytes& operator=(const cValueBytes& other)
    {
        if (this != &other) {
            cValueBytes copy(other);
            Swap(copy);
        }
        return *this;
    }
    cValueBytes(cValueBytes&& other) noexcept { Swap(other); }
    cValueBytes& operator=(cValueBytes&& other) noexcept
    {
        if (this != &other) {
            cValueBytes moved;
            moved.Swap(other);
            Swap(moved);
        }
        return *this;
    }

    const char* data() const { return length <= kInPlace ? place : Heap(); }
    std::size_t size() const { return length; }

private:
    static constexpr std::size_t kInPlace = 12;
    static_assert(sizeof(char*) <= kInPlace, "the heap's pointer is held in place of the bytes");

    char* Heap() const
    {
        char* heap = nullptr;
        std::memcpy(&heap, place, sizeof heap);
        return heap;
    }
    void Assign(const char* from, std::size_t count)
    {
        if (count > UINT32_MAX) {
            throw std::length_error("a registry value of more than 4 GiB");
        }
        if (count > kInPlace) {
            char* heap = new char[count];
            std::memcpy(heap, from, count);
            std::memcpy(place, &heap, sizeof heap);
        } else if (count > 0) {
            std::memcpy(place, from, count);
        }
        length = static_cast<uint32_t>(count);
    }
    void Free()
    {
        if (length > kInPlace) {
            delete[] Heap();
        }
        length = 0;
    }
    void Swap(cValueBytes& other) noexcept
    {
        char held[kInPlace];
        std::memcpy(held, place, kInPlace);
        std::memcpy(place, other.place, kInPlace);
        std::memcpy(other.place, held, kInPlace);
        const uint32_t count = length;
        length = other.length;
        other.length = count;
    }

    uint32_t length = 0;
    char place[kInPlace] = {}; // the bytes, or (beyond kInPlace) the heap's pointer
};

// Whether `count` bytes at `a` and at `b` are alike, compared eight at a
// time in place: the value names compared for every value of an export are
// a few words long, shorter than a call of memcmp is worth.
inline bool SameBytes(const void* a, const void* b, std::size_t count)
{
    const char* left = static_cast<const char*>(a);
    const char* right = static_cast<const char*>(b);
    for (; count >= sizeof(uint64_t); left += sizeof(uint64_t), right += sizeof(uint64_t), count -= sizeof(uint64_t)) {
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, left, sizeof x);
        std::memcpy(&y, right, sizeof y);
        if (x != y) {
            return false;
        }
    }
    for (; count > 0; ++left, ++right, --count) {
        if (*left != *right) {
            return false;
        }
    }
    return true;
}
