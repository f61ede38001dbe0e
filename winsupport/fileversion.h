#pragma once
// Unit Fileversion: the version resource of an executable file as four numbers
// and as a text in a version format of the program's own.
//
// A version format is a printf format that the program itself writes down as a
// literal ("%d.%02d", "%d.%d.%d.%04d", "%d.%02d.%02d"): ordinary characters,
// "%%", and at most four conversions of the form %[flags][width]d, where the
// flags are any of "-+ 0" and the width has at most two digits. The numbers are
// applied in the order major, minor, release, build. Texts from outside the
// program (files, registry, user input) are never passed as a format; a format
// that breaks these rules is not used, the default format takes its place.

#include <array>
#include <cstdint>
#include <string>

// "1.2.7.0000" for version 1.2.7.0.
inline constexpr const char* DefaultVersionFormat = "%d.%d.%d.%04d";

// Major, minor, release, build.
using tVersionNumbers = std::array<int32_t, 4>;

// True when format follows the rules above (nullptr is not a format).
bool IsVersionFormat(const char* format);

// The numbers applied to format, or to the default format when format is not
// a version format.
std::string FormatVersionText(const char* format, const tVersionNumbers& numbers);

// True when version is greater than other, compared part by part from major to
// build as signed numbers; equal versions are not newer.
bool IsVersionNewer(const tVersionNumbers& version, const tVersionNumbers& other);

// The four numbers of the two 32-bit words of a file version (the high and low
// halves of the most and of the least significant word).
tVersionNumbers SplitFileVersion(uint32_t mostSignificant, uint32_t leastSignificant);

#ifdef _WIN32

// The file version of an executable, read once when the object is made.
class cFileVersion {
public:
    // The file at path, with the default format.
    explicit cFileVersion(const std::string& path);
    // The file at path (nullptr: the running program's own executable) with a
    // version format of the program's own (a literal, see above).
    cFileVersion(const char* path, const char* format);
    virtual ~cFileVersion();

    // The version in the object's format; the format applied to four zeros when
    // the file has no readable version.
    const std::string& GetVersionText() const;
    // True when the file's version is greater than the given one.
    bool IsNewerThan(int32_t major, int32_t minor, int32_t release, int32_t build) const;

private:
    void ReadVersion(const std::string& path);

    std::string format;
    std::string versionText;
    tVersionNumbers numbers{};
};

#endif
