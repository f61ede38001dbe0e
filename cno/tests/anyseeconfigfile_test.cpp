// The look-up rule of the configuration file, on files written into a
// temporary folder.
#include <gtest/gtest.h>

#include <fstream>

#include "cno/anyseeconfigfile.h"
#include "testing/support/tempfolder.h"

using cTempFolder = testsupport::TempFolder;

namespace {

// Each call writes to the same file name and reads it with a new object, so no lines carry over
// from an earlier case. Read must come before GetValue, which looks only at lines already read.
std::string ValueIn(const cTempFolder& folder, const std::string& content, const std::string& key)
{
    cAnyseeConfigFile file(folder.Write("CNO.CNO", content));
    file.Read();
    return file.GetValue(key);
}

} // namespace

// The first line that holds the key anywhere, in the same letter case, decides. One character
// after the key is dropped whatever it is, then any blanks; the rest up to the line end is the
// value. In "xDVBC-TPListy=abc" the dropped character is the "y", which leaves "=abc".
TEST(AnyseeConfigFile, LookUpRule)
{
    const cTempFolder folder;
    const struct {
        const char* what;
        // A std::string because the binary row holds zero bytes: its explicit length of 11 keeps
        // what follows the first one.
        std::string content;
        const char* key;
        // Empty stands for both "found but empty" and "not found". The rows with a second line
        // "Key=later" tell them apart: a search that went on would return "later".
        std::string value;
    } cases[] = {
        {"separator, two blanks, word", "[CNO]\nDVBC-TPList=  abc\n", "DVBC-TPList", "abc"},
        {"any separator is skipped", "Key:value\n", "Key", "value"},
        {"only one separator is skipped", "Key==value\n", "Key", "=value"},
        {"blank as the separator", "Key value\n", "Key", "value"},
        {"key and separator only: empty, found", "Key=\nKey=later\n", "Key", ""},
        {"key last on its line: empty, found", "Key\nKey=later\n", "Key", ""},
        {"key at the very end of the file", "Other=1\nKey", "Key", ""},
        {"only blanks after the separator", "Key=    \nKey=later\n", "Key", ""},
        {"tab stays the first character", "Key=\tvalue\n", "Key", "\tvalue"},
        {"trailing blanks stay", "Key= value  \n", "Key", "value  "},
        {"inside a longer word", "xDVBC-TPListy=abc\n", "DVBC-TPList", "=abc"},
        {"letter before the key", "MyKey=abc\n", "Key", "abc"},
        {"other letter case is not found", "key=abc\nKEY=def\n", "Key", ""},
        {"first line wins", "Key=first\nKey=second\n", "Key", "first"},
        {"any section", "[Other]\nKey=1\n[CNO]\nKey=2\n", "Key", "1"},
        {"CR LF line ends", "A=1\r\nKey=abc\r\nB=2\r\n", "Key", "abc"},
        {"CR LF, value of blanks", "Key=  \r\n", "Key", ""},
        {"CR inside a line stays", "Key=a\rb\n", "Key", "a\rb"},
        {"no final line end", "A=1\nKey=abc", "Key", "abc"},
        {"missing key", "A=1\nB=2\n", "Key", ""},
        {"empty file", "", "Key", ""},
        {"key in binary data", std::string("\x00\xff\x01Key=\x80\x00z\n", 11) + "\x1a\xfe", "Key",
         std::string("\x80\x00z", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueIn(folder, c.content, c.key), c.value) << c.what;
    }
}

TEST(AnyseeConfigFile, MissingFileReadAgainAndClear)
{
    const cTempFolder folder;
    cAnyseeConfigFile missing(folder.File("absent.CNO"));
    missing.Read();
    EXPECT_EQ(missing.GetValue("Key"), "");
    EXPECT_EQ(missing.GetValue(""), "");

    const std::string path = folder.Write("CNO.CNO", "Key=one\n");
    cAnyseeConfigFile file(path);
    EXPECT_EQ(file.GetValue("Key"), "") << "nothing is read before Read";
    file.Read();
    EXPECT_EQ(file.GetValue("Key"), "one");
    // The first matching line wins, so lines merely added to the old ones would still give "one".
    folder.Write("CNO.CNO", "Key=two\n");
    file.Read();
    EXPECT_EQ(file.GetValue("Key"), "two") << "Read replaces the lines";
    file.Clear();
    EXPECT_EQ(file.GetValue("Key"), "");
}

TEST(AnyseeConfigFile, LinesOfAMillionCharacters)
{
    const cTempFolder folder;
    const std::string longValue(1000000, 'v');
    // The first line has 2,000,004 characters before its CR LF and the key starts at offset
    // 1,000,000, so a line buffer of limited size would lose the key or cut its value.
    const std::string content = std::string(1000000, 'x') + "Key=" + longValue + "\r\n" + std::string(999999, 'y') +
                                "\nOther=" + std::string(5, ' ') + "end";
    cAnyseeConfigFile file(folder.Write("CNO.CNO", content));
    file.Read();
    EXPECT_EQ(file.GetValue("Key"), longValue);
    EXPECT_EQ(file.GetValue("Other"), "end");
    EXPECT_EQ(file.GetValue("Missing"), "");
}

TEST(AnyseeConfigFile, HundredMegabyteFile)
{
    const cTempFolder folder;
    const std::string path = folder.File("huge.CNO");
    {
        // 100 MB of short lines, the keys near the end.
        std::string block;
        // Only whole lines of 41 bytes are added, 25,576 of them (1,048,616 bytes), so repeated
        // blocks join without a broken line.
        while (block.size() < 1024 * 1024) {
            block += "Filler-Line-Without-The-Keys=0123456789\r\n";
        }
        // Binary mode keeps each "\r\n" as written where text mode would expand the "\n". The
        // enclosing scope closes the stream, so everything is on disk before Read.
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 100; ++i) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        out << "Broadcast-System=DVBC\r\nDVBC-TPList=.\\TPL\\KABEL.TPL";
    }
    cAnyseeConfigFile file(path);
    file.Read();
    EXPECT_EQ(file.GetValue("Broadcast-System"), "DVBC");
    EXPECT_EQ(file.GetValue("DVBC-TPList"), ".\\TPL\\KABEL.TPL");
    // An absent key is answered only after all the lines, over 2.5 million, have been searched.
    EXPECT_EQ(file.GetValue("DVBT-TPList"), "");
}
