// The scratch files a batch of files leaves when its run is cut short, in a
// form the next run reads back: the journal of a file written over in place
// and (Windows) the note of a swap's backup.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

// Windows: the name of the backup a swap is about to leave in the folder,
// written before the swap:
//   kelvarro backup 1\n name <bytes in the name>\n<the backup's name>\n
std::string BackupNoteText(const std::string& backupName);

// The backup's name; none for a note that is cut or not one.
std::optional<std::string> ReadBackupNote(const std::string& bytes);
