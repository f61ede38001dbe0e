// A file of a run that cannot outlive the run.
#pragma once

#include <windows.h>

// Marks an open file (opened with DELETE access) to be removed when its last
// handle closes, or clears the mark: so that a file of a run cannot outlive
// the run, a kill included. NtSetInformationFile with
// FileDispositionInformation: there since Windows NT, and a mark that can be
// cleared again, which FILE_FLAG_DELETE_ON_CLOSE is not before Windows 10.
// While marked, the file cannot be opened by its name. False with the last
// error set when the system refuses.
bool SetRemovedOnClose(HANDLE file, bool removed);
