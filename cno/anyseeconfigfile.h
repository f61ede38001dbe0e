#pragma once
// Unit Anyseeconfigfile: reads the configuration file of the receiver's
// configuration program line by line and looks values up by key.
//
// Look-up rule: the first line that contains the key (case-sensitive, byte for
// byte, anywhere in the line, in any section) gives the value: the rest of the
// line after the key and one separator character, with leading blanks (code
// 32 only) removed. A key at the very end of its line gives an empty value and
// still counts as found. Lines end at LF; a CR directly before the LF is not
// part of the line.

#include <string>
#include <vector>

class cAnyseeConfigFile {
public:
    explicit cAnyseeConfigFile(const std::string& path);
    virtual ~cAnyseeConfigFile();

    // Replaces the lines held by the file's present content; a file that cannot
    // be opened leaves no lines.
    void Read();
    // The value of key, or an empty text when no line holds it. Sections are
    // not consulted: every line of the file is searched.
    std::string GetValue(const std::string& key) const;
    void Clear();

private:
    std::string fileName;
    std::vector<std::string> lines;
};
