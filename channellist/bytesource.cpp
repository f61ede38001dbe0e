#include "channellist/bytesource.h"

#include <algorithm>
#include <cstring>
#include <utility>

cMemoryByteSource::cMemoryByteSource(std::string bytes_, std::size_t pieceSize_)
    : bytes(std::move(bytes_)),
      pieceSize(std::max<std::size_t>(pieceSize_, 1))
{}

bool cMemoryByteSource::Read(char* buffer, std::size_t capacity, std::size_t& got)
{
    got = std::min({capacity, pieceSize, bytes.size() - position});
    if (got > 0) {
        std::memcpy(buffer, bytes.data() + position, got);
    }
    position += got;
    return true;
}

eReadAllResult ReadAllBounded(cByteSource& source, std::size_t limit, std::string& bytes)
{
    bytes.clear();
    // Room for the whole input at once (no copy at each doubling, nor twice
    // its size held while one is made), never for more than the limit takes.
    const std::size_t hint = source.SizeHint();
    bytes.reserve((hint < limit ? hint : limit) + 1);
    char buffer[65536];
    for (;;) {
        // Never asked for more than one byte past the limit.
        const std::size_t room = limit - bytes.size();
        const std::size_t wanted = room >= sizeof buffer ? sizeof buffer : room + 1;
        std::size_t got = 0;
        if (!source.Read(buffer, wanted, got)) {
            return eReadAllResult::kFailed;
        }
        if (got == 0) {
            return eReadAllResult::kDone;
        }
        if (got > limit - bytes.size()) {
            bytes.append(buffer, limit - bytes.size());
            return eReadAllResult::kTooLong;
        }
        bytes.append(buffer, got);
    }
}
