/*
 * Checks version formats, applies them to four numbers, and reads those numbers from a file's
 * version resource on Windows. Formatting goes through IsVersionFormat first, so an unchecked
 * format never reaches snprintf. cFileVersion starts from zeros and their text, then replaces both
 * only after a complete read, so its getters work after a failed one too.
 */
#include "winsupport/fileversion.h"

#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "winlib/paths.h"
#endif

bool IsVersionFormat(const char* format)
{
    if (format == nullptr) {
        return false;
    }
    int conversions = 0;
    for (const char* c = format; *c != '\0'; ++c) {
        if (*c != '%') {
            continue;
        }
        // A '%' at the very end leaves c on the terminator; the test for 'd' then fails and
        // returns before the loop can step past it.
        ++c;
        if (*c == '%') {
            continue;
        }
        // Leading zeros are taken as flags, not as width: "%04d" counts one width digit.
        while (*c == '-' || *c == '+' || *c == ' ' || *c == '0') {
            ++c;
        }
        int widthDigits = 0;
        while (*c >= '0' && *c <= '9') {
            ++c;
            ++widthDigits;
        }
        // Anything but a plain 'd' is refused here, so "%s", "%ld", "%.2d" and "%*d" all fail.
        if (widthDigits > 2 || *c != 'd') {
            return false;
        }
        if (++conversions > 4) {
            return false;
        }
    }
    return true;
}

std::string FormatVersionText(const char* format, const tVersionNumbers& numbers)
{
    const char* used = IsVersionFormat(format) ? format : DefaultVersionFormat;
    // The checked format holds only %d conversions of int arguments, and no
    // more than four: the four numbers are always enough.
    const int length = std::snprintf(nullptr, 0, used, numbers[0], numbers[1], numbers[2], numbers[3]);
    // Zero comes from an empty format, which passes the check; a negative length is a formatting
    // error.
    if (length <= 0) {
        return std::string();
    }
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), used, numbers[0], numbers[1], numbers[2], numbers[3]);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

bool IsVersionNewer(const tVersionNumbers& version, const tVersionNumbers& other)
{
    for (std::size_t i = 0; i < version.size(); ++i) {
        if (version[i] != other[i]) {
            return version[i] > other[i];
        }
    }
    return false;
}

tVersionNumbers SplitFileVersion(uint32_t mostSignificant, uint32_t leastSignificant)
{
    // 0x00010002 and 0x00070000 give 1, 2, 7, 0. Each part is within 0 to 65535.
    return {static_cast<int32_t>(mostSignificant >> 16), static_cast<int32_t>(mostSignificant & 0xFFFFu),
            static_cast<int32_t>(leastSignificant >> 16), static_cast<int32_t>(leastSignificant & 0xFFFFu)};
}

#ifdef _WIN32

cFileVersion::cFileVersion(const std::string& path) : cFileVersion(path.c_str(), DefaultVersionFormat)
{}

cFileVersion::cFileVersion(const char* path, const char* versionFormat)
    : format(IsVersionFormat(versionFormat) ? versionFormat : DefaultVersionFormat)
{
    // Must precede ReadVersion, whose early returns leave this text in place.
    versionText = FormatVersionText(format.c_str(), numbers);
    ReadVersion(path != nullptr ? std::string(path) : winlib::ModuleFileName());
}

cFileVersion::~cFileVersion() = default;

void cFileVersion::ReadVersion(const std::string& path)
{
    if (path.empty()) {
        return;
    }
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0) {
        return;
    }
    std::vector<BYTE> resource(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, resource.data())) {
        return;
    }
    void* value = nullptr;
    UINT valueLength = 0;
    char root[] = "\\";
    // The root block holds the fixed version numbers. value points into resource, so it is valid
    // only while that buffer lives.
    if (!VerQueryValueA(resource.data(), root, &value, &valueLength) || value == nullptr ||
        valueLength < sizeof(VS_FIXEDFILEINFO)) {
        return;
    }
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
    numbers = SplitFileVersion(info->dwFileVersionMS, info->dwFileVersionLS);
    versionText = FormatVersionText(format.c_str(), numbers);
}

const std::string& cFileVersion::GetVersionText() const
{
    return versionText;
}

bool cFileVersion::IsNewerThan(int32_t major, int32_t minor, int32_t release, int32_t build) const
{
    return IsVersionNewer(numbers, {major, minor, release, build});
}

#endif
