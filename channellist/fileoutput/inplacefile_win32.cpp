#include "channellist/fileoutput/inplacefile_win32.h"

#include <algorithm>
#include <utility>

namespace {

// WriteFile takes at most this much at once here.
constexpr std::size_t kWriteChunk = 1u << 20;

// Writes `bytes` from the start of the open file, ends the file after them
// and flushes it; false when any step failed.
bool PutAtStart(HANDLE file, const std::string& bytes, const sFileOutputCalls& calls)
{
    LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != FALSE && WriteAll(file, bytes, calls.writeInPlace) &&
           calls.cutInPlace(file) && calls.flushInPlace(file);
}

} // namespace

bool WriteToFile(HANDLE file, const char* data, DWORD size, DWORD& written)
{
    return WriteFile(file, data, size, &written, nullptr) != FALSE;
}

bool WriteAll(HANDLE file, const std::string& content,
              const std::function<bool(HANDLE file, const char* data, DWORD size, DWORD& written)>& write)
{
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min(left, kWriteChunk));
        DWORD written = 0;
        if (!write(file, data, chunk, written) || written == 0 || written > chunk) {
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

std::optional<std::string> ReadRest(HANDLE file)
{
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof(buffer), &got, nullptr)) {
            return std::nullopt;
        }
        if (got == 0) {
            return content;
        }
        content.append(buffer, got);
    }
}

bool ReadsBackAs(const std::string& path, const std::string& content, const sFileOutputCalls& calls)
{
    const std::optional<std::string> found = calls.readBack(path);
    return found.has_value() && *found == content;
}

bool cInPlaceFile::Open(const sFileOutputCalls& calls)
{
    file = calls.openInPlace(path);
    if (!file) {
        return false;
    }
    std::optional<std::string> bytes = ReadRest(file.Get());
    if (!bytes) {
        const DWORD error = GetLastError();
        file.Close();
        SetLastError(error);
        return false;
    }
    old = std::move(*bytes);
    return true;
}

eInPlaceWrite cInPlaceFile::Write(const std::string& content, const sFileOutputCalls& calls)
{
    if (PutAtStart(file.Get(), content, calls) && file.Close()) {
        return eInPlaceWrite::written;
    }
    // Never part of each: the old bytes go back.
    const DWORD error = GetLastError();
    const bool back = PutOldBytesBack(calls);
    SetLastError(error);
    return back ? eInPlaceWrite::oldBytesBack : eInPlaceWrite::neither;
}

bool cInPlaceFile::Restore(const sFileOutputCalls& calls)
{
    return PutOldBytesBack(calls);
}

// Through the handle still open or a new one, until the path reads back as
// before (two tries).
bool cInPlaceFile::PutOldBytesBack(const sFileOutputCalls& calls)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!file) {
            file = calls.openInPlace(path);
        }
        const bool put = file && PutAtStart(file.Get(), old, calls);
        const bool closed = file.Close();
        if (put && closed && ReadsBackAs(path, old, calls)) {
            return true;
        }
    }
    return false;
}
