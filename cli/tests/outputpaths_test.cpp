// The paths of the files a run writes: joined, cut at their folders, and the
// folders above them that a run may have to make.
#include <gtest/gtest.h>

#include "cli/outputpaths.h"

namespace {

TEST(OutputPaths, FoldersFromTheTopDown)
{
    struct sCase {
        const char* path;
        std::vector<std::string> chain;
        const char* parent;
    } cases[] = {
        {"out", {"out"}, "."},
        {"a/b/c", {"a", "a/b", "a/b/c"}, "a/b"},
        {"/srv/x", {"/srv", "/srv/x"}, "/srv"},
        {"out/", {"out"}, "out"},
        {"a//b", {"a", "a//b"}, "a/"},
        {"/", {}, "/"},
#ifdef _WIN32
        {"C:\\scan\\tables", {"C:", "C:\\scan", "C:\\scan\\tables"}, "C:\\scan"},
        {"a\\b/c", {"a", "a\\b", "a\\b/c"}, "a\\b"},
#else
        {"a\\b/c", {"a\\b", "a\\b/c"}, "a\\b"},
#endif
    };
    for (const sCase& c : cases) {
        EXPECT_EQ(FolderChain(c.path), c.chain) << c.path;
        EXPECT_EQ(ParentFolder(c.path), c.parent) << c.path;
    }
    EXPECT_EQ(JoinPath("out", "dvb-c/de-Kabel_Net"), "out/dvb-c/de-Kabel_Net");
    EXPECT_EQ(JoinPath("out/", "channels.csv"), "out/channels.csv");
    EXPECT_EQ(JoinPath("", "channels.csv"), "channels.csv");
}

} // namespace
