// The scratch files a batch of files leaves when its run is cut short, in a
// form the next run reads back: the journal of a file written over in place
// and (Windows) the note that names the scratch files of a move or a swap.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The old bytes of a file written over in place, and what tells that file: its
// identity (sFileIdentity's device and file) and its name in the folder. Its
// form, all of it written and flushed before the file is touched:
//   kelvarro journal 1\n
//   device <decimal>\n file <decimal>\n length <old length>\n
//   name <bytes in the name>\n<the file's name in the folder>\n
//   <the old bytes>
// A journal of another length was cut while it was written (its file was not
// touched yet); an empty one was done with.
struct sJournal {
    uint64_t device = 0;
    uint64_t file = 0;
    std::string name;
    std::string oldBytes;
};

std::string JournalText(const sJournal& journal);

// None for a journal that is cut, empty or not one, and for a name that is no
// plain name in the folder (empty, ".", "..", holding "/" or "\").
std::optional<sJournal> ReadJournal(const std::string& bytes);

// True when the bytes start as a journal does, whole or cut.
bool LooksLikeJournal(const std::string& bytes);

// Windows: the names of the scratch files a move or a swap is about to leave
// in the folder (the temporary file, once it is no longer removed when it
// closes, and the swap's backup), written before it:
//   kelvarro scratch 1\n then for each: name <bytes in the name>\n<the name>\n
std::string ScratchNoteText(const std::vector<std::string>& names);

// The names; none for a note that is cut or not one.
std::optional<std::vector<std::string>> ReadScratchNote(const std::string& bytes);
