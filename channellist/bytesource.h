// Input read piece by piece: a file, standard input or bytes in memory. The
// readers of the program's inputs take their bytes through it, so that no
// input has to be held whole before it is read, and so that tests hand them
// bytes of their own.
#pragma once

#include <cstddef>
#include <string>

class cByteSource {
public:
    virtual ~cByteSource() = default;

    // Reads at most `capacity` bytes into `buffer`; `got` is 0 at the end of
    // the input. False when reading fails; FailureText() then says why.
    virtual bool Read(char* buffer, std::size_t capacity, std::size_t& got) = 0;
    virtual std::string FailureText() const { return "it cannot be read"; }
    // How many bytes the input is likely to hold (a file's size), 0 when not
    // known: a reader that takes it whole makes room for them at once.
    virtual std::size_t SizeHint() const { return 0; }
};

// Bytes in memory, handed out in pieces of at most `pieceSize` bytes.
class cMemoryByteSource : public cByteSource {
public:
    explicit cMemoryByteSource(std::string bytes, std::size_t pieceSize = 65536);

    bool Read(char* buffer, std::size_t capacity, std::size_t& got) override;
    std::size_t SizeHint() const override { return bytes.size() - position; }
    // How many bytes were handed out so far: how far a reader read.
    std::size_t BytesHandedOut() const { return position; }

private:
    std::string bytes;
    std::size_t pieceSize;
    std::size_t position = 0;
};

enum class eReadAllResult { kDone, kFailed, kTooLong };

// Reads the rest of `source` into `bytes` for a reader that wants its input
// whole. At most `limit` bytes are taken in: a larger input gives kTooLong
// once `limit` + 1 bytes were read, whatever its size.
eReadAllResult ReadAllBounded(cByteSource& source, std::size_t limit, std::string& bytes);
