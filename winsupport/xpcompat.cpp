// Windows XP has no GetTickCount64, but the POSIX thread runtime that is
// linked statically into the program imports it (for its timed waits), and a
// missing import would stop Kelvarro.exe from loading on XP at all. This file
// defines the import slot itself, so the linker takes it instead of kernel32's
// entry: it calls the real function where Windows has it (Vista and later)
// and otherwise extends GetTickCount's 32-bit count with a wrap counter.
#include "winsupport/tickcount.h"

#include <windows.h>

namespace {

using TickCount64Function = ULONGLONG(WINAPI*)();

TickCount64Function LookUpTickCount64()
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (kernel == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<TickCount64Function>(reinterpret_cast<void*>(GetProcAddress(kernel, "GetTickCount64")));
}

unsigned long long tickState = 0;

ULONGLONG WINAPI TickCount64()
{
    static const TickCount64Function systemTickCount64 = LookUpTickCount64();
    if (systemTickCount64 != nullptr) {
        return systemTickCount64();
    }
    unsigned long long old = __atomic_load_n(&tickState, __ATOMIC_ACQUIRE);
    for (;;) {
        const unsigned long long next = winsupport::AdvanceTickCount(old, GetTickCount());
        if (__atomic_compare_exchange_n(&tickState, &old, next, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
            return next;
        }
    }
}

} // namespace

#if defined(__i386__)
// The 32-bit import slot's symbol: __imp_ + the stdcall-decorated name.
extern "C" TickCount64Function const kelvarroImportGetTickCount64 __asm__("__imp__GetTickCount64@0");
extern "C" TickCount64Function const kelvarroImportGetTickCount64 __asm__("__imp__GetTickCount64@0") = TickCount64;
#else
// 64-bit Windows starts at XP x64 / Server 2003, whose kernel32 also lacks the
// function; the slot has no decoration there.
extern "C" TickCount64Function const kelvarroImportGetTickCount64 __asm__("__imp_GetTickCount64");
extern "C" TickCount64Function const kelvarroImportGetTickCount64 __asm__("__imp_GetTickCount64") = TickCount64;
#endif
