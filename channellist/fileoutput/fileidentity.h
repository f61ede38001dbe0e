// Telling whether two paths name the same file: "a.txt", "./a.txt", its
// absolute path, a symbolic link to it and a second hard link all do.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sFileIdentity {
    // An existing file: its device and inode (Windows: volume serial number
    // and file index). A file that does not exist yet: those of the folder it
    // would be made in, with its name there.
    uint64_t device = 0;
    uint64_t file = 0;
    // Empty for an existing file. Windows compares names without regard to
    // case and without trailing dots and blanks, as its file systems do.
    std::string name;

    bool operator==(const sFileIdentity& other) const
    {
        return device == other.device && file == other.file && name == other.name;
    }
};

// The file the path names, after following symbolic links (also one whose
// target does not exist yet). None for what is no file whose content could be
// lost (a character device, a FIFO) and for a path whose folder cannot be
// found (writing there fails anyway).
std::optional<sFileIdentity> IdentifyFile(const std::string& path);

using FileIdentifier = std::function<std::optional<sFileIdentity>(const std::string& path)>;

// A file a run reads or writes.
struct sFileUse {
    std::string path;
    bool output = false;
    // An input that the run deliberately writes again (it reads a file, changes
    // it and writes it back): it may be one output too.
    bool rewritten = false;
};

// Two uses of one file that cannot go together: the indices in the list, the
// earlier first.
struct sFileClash {
    std::size_t first = 0;
    std::size_t second = 0;
};

// The first clash in the list: two outputs that are the same file, or an
// output that is an input (other than one marked rewritten, for which one
// output is allowed). Inputs may be the same file as each other.
std::optional<sFileClash> FindFileClash(const std::vector<sFileUse>& uses, const FileIdentifier& identify);
