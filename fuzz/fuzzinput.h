#pragma once
// Reads the fuzzer's bytes as little-endian numbers and length-prefixed
// texts. Past the end every number reads as 0 and every text as empty, so any
// input is a valid script.

#include <cstddef>
#include <cstdint>
#include <string>

class cFuzzInput {
public:
    cFuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return at_ >= size_; }
    std::size_t Left() const { return size_ - at_; }

    uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t U16()
    {
        const uint16_t low = U8();
        return static_cast<uint16_t>(low | U8() << 8);
    }
    uint32_t U32()
    {
        const uint32_t low = U16();
        return low | static_cast<uint32_t>(U16()) << 16;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }

    // `length` bytes, fewer when the input ends first.
    std::string Bytes(std::size_t length)
    {
        const std::size_t take = length < Left() ? length : Left();
        std::string bytes(reinterpret_cast<const char*>(data_ + at_), take);
        at_ += take;
        return bytes;
    }
    // A text of up to 65535 bytes after its 16-bit length.
    std::string Text16() { return Bytes(U16()); }
    // The rest of the input.
    std::string Rest() { return Bytes(Left()); }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
