/*
 * Sets or clears the delete mark of an open handle through an ntdll function found at run time,
 * and reports failure as a Win32 last error.
 */
#include "channellist/fileoutput/removedonclose_win32.h"

bool SetRemovedOnClose(HANDLE file, bool removed)
{
    struct sIoStatus {
        ULONG_PTR status;
        ULONG_PTR information;
    };
    using SetInformation =
        LONG(WINAPI*)(HANDLE file, sIoStatus * status, void* information, ULONG length, ULONG informationClass);
    constexpr ULONG kFileDispositionInformation = 13;
    // Looked up on the first call and kept; ntdll is loaded in every Win32 process.
    static const auto set = reinterpret_cast<SetInformation>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtSetInformationFile")));
    if (set == nullptr) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return false;
    }
    sIoStatus status{};
    BOOLEAN deleteFile = removed ? TRUE : FALSE;
    const LONG result = set(file, &status, &deleteFile, sizeof deleteFile, kFileDispositionInformation);
    // A negative status means failure; the caller sees ERROR_ACCESS_DENIED whatever the cause.
    if (result < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}
