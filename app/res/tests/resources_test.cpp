// The resource script, compiled into this test program, as Windows reads it:
// version information from the build settings, the icon in three sizes, the
// 24-bit donation picture and the manifest.
#include "app/res/resource.h"
#include "buildsettings.h"

#include <windows.h>

#include "winlib/handles.h"
#include "winlib/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string VersionString(const std::vector<char>& info, const char* name)
{
    void* value = nullptr;
    UINT length = 0;
    // The block name is hexadecimal: language 0409 and code page 04E4 (1252). The resource script
    // must use the same block, or every lookup ends in "(missing)".
    const std::string query = std::string("\\StringFileInfo\\040904E4\\") + name;
    if (!VerQueryValueA(info.data(), query.c_str(), &value, &length) || length == 0) {
        return "(missing)";
    }
    // value points into info, so the text is copied out before the caller's buffer can go.
    return std::string(static_cast<const char*>(value));
}

TEST(ResourcesTest, VersionInformationComesFromTheBuildSettings)
{
    const std::string path = winlib::ModuleFileName();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root block is a VS_FIXEDFILEINFO inside info, so info must outlive fixed.
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    // Each DWORD holds two 16-bit parts, the first in the high word: version 2.5 gives 0x00020005.
    // The shift binds tighter than the or.
    const DWORD ms = static_cast<DWORD>(KELVARRO_VERSION_MAJOR) << 16 | KELVARRO_VERSION_MINOR;
    const DWORD ls = static_cast<DWORD>(KELVARRO_VERSION_RELEASE) << 16 | KELVARRO_VERSION_BUILD;
    EXPECT_EQ(fixed->dwFileVersionMS, ms);
    EXPECT_EQ(fixed->dwFileVersionLS, ls);
    EXPECT_EQ(fixed->dwProductVersionMS, ms);
    EXPECT_EQ(fixed->dwProductVersionLS, ls);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    EXPECT_EQ(VersionString(info, "CompanyName"), KELVARRO_MAKER_NAME);
    EXPECT_EQ(VersionString(info, "FileDescription"), "Kelvarro");
    EXPECT_EQ(VersionString(info, "ProductName"), "Kelvarro");
    EXPECT_EQ(VersionString(info, "OriginalFilename"), "Kelvarro.exe");
    EXPECT_EQ(VersionString(info, "FileVersion"), KELVARRO_VERSION_STRING);
    // Searched for rather than compared, so the words around the years may change.
    EXPECT_NE(VersionString(info, "LegalCopyright").find(KELVARRO_YEARS), std::string::npos);
}

TEST(ResourcesTest, IconHasThreeSizesOf32BitBitmaps)
{
    // The icon directory: 16, 32 and 48 pixels, 32 bits per pixel each.
    HRSRC group = FindResourceA(nullptr, MAKEINTRESOURCEA(IDI_KELVARRO), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, group)));
    ASSERT_NE(dir, nullptr);
    // The directory starts with three little-endian words, the third being the count: bytes 3 and
    // 0 give 3.
    const int count = dir[4] | dir[5] << 8;
    ASSERT_EQ(count, 3);
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        // A 6-byte header comes first, then entries of 14 bytes: the third starts at 6 + 28 = 34.
        const BYTE* entry = dir + 6 + 14 * i; // width, height, colours, reserved, planes, bits, bytes, id
        sizes.push_back(entry[0]);
        EXPECT_EQ(entry[1], entry[0]);
        EXPECT_EQ(entry[6] | entry[7] << 8, 32);
        // Stored as a bitmap (a BITMAPINFOHEADER), not PNG, which Windows XP cannot read.
        const int id = entry[12] | entry[13] << 8;
        HRSRC image = FindResourceA(nullptr, MAKEINTRESOURCEA(id), RT_ICON);
        ASSERT_NE(image, nullptr);
        const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, image)));
        ASSERT_NE(header, nullptr);
        // A PNG image starts with its signature, so this first field would not be the header size
        // of 40.
        EXPECT_EQ(header->biSize, sizeof(BITMAPINFOHEADER));
        EXPECT_EQ(header->biBitCount, 32);
    }
    // The order counts too: the directory must list the sizes from small to large.
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));

    // Asks Windows for the icon at each size, where the checks above read the raw directory.
    for (int size : {16, 32, 48}) {
        const winlib::IconHandle icon(static_cast<HICON>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_KELVARRO), IMAGE_ICON, size, size, 0)));
        EXPECT_TRUE(icon) << size;
    }
}

TEST(ResourcesTest, DonationPictureIs24BitAt110By23)
{
    // LR_CREATEDIBSECTION keeps the picture's own colour depth; without it the bitmap would take
    // the display's, and the 24-bit check would depend on the screen. Width and height 0 ask for
    // the actual size.
    const winlib::BitmapHandle bitmap(static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_DONATE), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    ASSERT_NE(GetObjectA(bitmap.Get(), sizeof(info), &info), 0);
    EXPECT_EQ(info.bmWidth, 110);
    EXPECT_EQ(info.bmHeight, 23);
    EXPECT_EQ(info.bmBitsPixel, 24);
}

TEST(ResourcesTest, ManifestAsksForCommonControls6AndNoExecutionLevel)
{
    HRSRC found = FindResourceA(nullptr, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    ASSERT_NE(found, nullptr);
    const auto* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    ASSERT_NE(data, nullptr);
    // Resource data has no terminating zero to rely on, so the length comes from SizeofResource.
    const std::string manifest(data, SizeofResource(nullptr, found));
    // A plain text search: another order or spacing of these attributes fails the test even if
    // Windows reads the manifest alike.
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos);
    // An execution level would switch off the VirtualStore redirection that
    // older CNO installations rely on.
    EXPECT_EQ(manifest.find("<trustInfo"), std::string::npos);
    EXPECT_EQ(manifest.find("<requestedExecutionLevel"), std::string::npos);
}

} // namespace
