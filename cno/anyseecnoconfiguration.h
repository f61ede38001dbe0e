#pragma once
// Unit Anyseecnoconfiguration: where the receiver's configuration program CNO
// is installed and how it is set up (its transponder lists, its active
// broadcast system, its version), read once; and closing and starting CNO.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cno/cnolocations.h"
#include "winsupport/fileversion.h"

class cAnyseeCnoConfiguration {
public:
    // Finds and reads everything; never fails. Without CNO or its
    // configuration the lists and the broadcast system are unknown.
    cAnyseeCnoConfiguration();
    // The same with the given shell folders instead of the system's (tests hand
    // in folders of their own), for texts in the ANSI code page `codePage`.
    cAnyseeCnoConfiguration(const sCnoFolders& shellFolders, const sAnsiCodePage& codePage);
    virtual ~cAnyseeCnoConfiguration();
    cAnyseeCnoConfiguration(const cAnyseeCnoConfiguration&) = delete;
    cAnyseeCnoConfiguration& operator=(const cAnyseeCnoConfiguration&) = delete;

    // The full path and the file name of CNO's list for a broadcast-system code
    // (0 DVB-T, 3 DVB-C, 255 the system CNO has active); "C:Unknown.TPL" and
    // "Unknown.TPL" for other codes and for a list whose path would not fit the
    // Windows path limit.
    std::string GetActiveListPath(uint8_t code) const;
    std::string GetActiveListName(uint8_t code) const;
    // The files CNO reads the list at path from once it is started again: the
    // path itself, and the per-user VirtualStore copy of it where CNO reads
    // that copy but this program writes the real file (ListFilesCnoReads, for
    // this process's token and CNO's version).
    std::vector<std::string> GetListFilesCnoReads(const std::string& path) const;
    // The version of CNO.EXE, "0.0.0.0000" when it is not installed.
    std::string GetCnoVersion() const;
    uint8_t GetBroadcastSystem() const;

    // What became of the request to end CNO.
    enum class eCloseCno {
        NotRunning, // no CNO window: nothing was asked
        Closed,     // its window handled the request
        NotClosed,  // its window did not handle it: it hangs, or it runs elevated
                    // while this program does not, and Windows refused the message
    };
    // Asks a running CNO to end, waiting a few seconds at most for its window.
    eCloseCno CloseCnoWindow();
    // True when a CNO window was found and handled the request to end.
    bool CloseCno() { return CloseCnoWindow() == eCloseCno::Closed; }
    // Starts CNO, not elevated; true when it was started.
    bool StartCno();

private:
    sCnoFolders folders;
    std::unique_ptr<cFileVersion> cnoVersion;
    bool cnoNewerThan1270 = false;
    cCnoSettings settings;
};
