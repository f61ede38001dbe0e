// Scoped owners of Win32 handles: one template, one traits struct per kind of
// handle, and two small classes for device contexts and selected GDI objects.
//
//     winlib::KernelHandle file(CreateFileA(...));
//     if (!file) { ... }            // NULL and INVALID_HANDLE_VALUE both count as none
//     ReadFile(file.Get(), ...);     // closed when `file` goes out of scope
//
// A handle that is moved from holds nothing. Reset and Close close what is held
// first; a handle that is none is never passed to the close function.
// Header only, so that any library can use it without linking the window library.
#pragma once

#include <windows.h>

#include <utility>

namespace winlib {

template <typename Traits>
class ScopedHandle {
public:
    using Type = typename Traits::Type;

    ScopedHandle() noexcept = default;
    explicit ScopedHandle(Type handle) noexcept : held(handle) {}
    ~ScopedHandle() { Close(); }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ScopedHandle(ScopedHandle&& other) noexcept : held(other.Release()) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept
    {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }

    Type Get() const noexcept { return held; }
    bool IsValid() const noexcept { return !Traits::IsNone(held); }
    explicit operator bool() const noexcept { return IsValid(); }

    // Gives up ownership without closing.
    Type Release() noexcept { return std::exchange(held, Traits::None()); }
    // Closes what is held and takes `handle` instead.
    void Reset(Type handle = Traits::None()) noexcept
    {
        Close();
        held = handle;
    }
    // Closes what is held; true when nothing was held or the close succeeded.
    bool Close() noexcept
    {
        const Type old = Release();
        return Traits::IsNone(old) || Traits::Close(old);
    }
    // For functions that hand a new handle out through a pointer: closes what
    // is held and returns the address to write the new one to.
    Type* Receive() noexcept
    {
        Close();
        return &held;
    }

private:
    Type held = Traits::None();
};

// Kernel objects: files, processes, threads, mutexes, tokens.
struct KernelHandleTraits {
    using Type = HANDLE;
    static Type None() noexcept { return nullptr; }
    static bool IsNone(Type handle) noexcept { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }
    static bool Close(Type handle) noexcept { return CloseHandle(handle) != FALSE; }
};

// Registry keys opened or created by the program (never a predefined root key).
struct RegistryKeyTraits {
    using Type = HKEY;
    static Type None() noexcept { return nullptr; }
    static bool IsNone(Type key) noexcept { return key == nullptr; }
    static bool Close(Type key) noexcept { return RegCloseKey(key) == ERROR_SUCCESS; }
};

// GDI objects the program created: fonts, bitmaps, brushes, pens.
template <typename Handle>
struct GdiObjectTraits {
    using Type = Handle;
    static Type None() noexcept { return nullptr; }
    static bool IsNone(Type object) noexcept { return object == nullptr; }
    static bool Close(Type object) noexcept { return DeleteObject(object) != FALSE; }
};

// Device contexts from CreateCompatibleDC or CreateDC.
struct CreatedDcTraits {
    using Type = HDC;
    static Type None() noexcept { return nullptr; }
    static bool IsNone(Type dc) noexcept { return dc == nullptr; }
    static bool Close(Type dc) noexcept { return DeleteDC(dc) != FALSE; }
};

// Hooks from SetWindowsHookEx.
struct HookTraits {
    using Type = HHOOK;
    static Type None() noexcept { return nullptr; }
    static bool IsNone(Type hook) noexcept { return hook == nullptr; }
    static bool Close(Type hook) noexcept { return UnhookWindowsHookEx(hook) != FALSE; }
};

// Icons from LoadImage or CreateIcon (not shared ones).
struct IconTraits {
    using Type = HICON;
    static Type None() noexcept { return nullptr; }
    static bool IsNone(Type icon) noexcept { return icon == nullptr; }
    static bool Close(Type icon) noexcept { return DestroyIcon(icon) != FALSE; }
};

using KernelHandle = ScopedHandle<KernelHandleTraits>;
using RegistryKeyHandle = ScopedHandle<RegistryKeyTraits>;
using FontHandle = ScopedHandle<GdiObjectTraits<HFONT>>;
using BitmapHandle = ScopedHandle<GdiObjectTraits<HBITMAP>>;
using BrushHandle = ScopedHandle<GdiObjectTraits<HBRUSH>>;
using CreatedDc = ScopedHandle<CreatedDcTraits>;
using HookHandle = ScopedHandle<HookTraits>;
using IconHandle = ScopedHandle<IconTraits>;

// The device context of a window's client area, or of the screen for a null
// window (GetDC), released on scope exit. Get() is null when GetDC failed.
class WindowDc {
public:
    explicit WindowDc(HWND ofWindow = nullptr) noexcept : window(ofWindow), dc(GetDC(ofWindow)) {}
    ~WindowDc()
    {
        if (dc != nullptr) {
            ReleaseDC(window, dc);
        }
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC Get() const noexcept { return dc; }
    explicit operator bool() const noexcept { return dc != nullptr; }

private:
    HWND window;
    HDC dc;
};

// Selects a GDI object into a device context and selects the one it replaced
// back on scope exit. A null object or context selects nothing.
class SelectedObject {
public:
    SelectedObject(HDC into, HGDIOBJ object) noexcept
        : dc(into),
          previous(into != nullptr && object != nullptr ? SelectObject(into, object) : nullptr)
    {}
    ~SelectedObject()
    {
        if (previous != nullptr && previous != HGDI_ERROR) {
            SelectObject(dc, previous);
        }
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc;
    HGDIOBJ previous;
};

// Searches from FindFirstFile, closed with FindClose.
struct FindHandleTraits {
    using Type = HANDLE;
    static Type None() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsNone(Type search) noexcept { return search == INVALID_HANDLE_VALUE || search == nullptr; }
    static bool Close(Type search) noexcept { return FindClose(search) != FALSE; }
};
using FindHandle = ScopedHandle<FindHandleTraits>;

} // namespace winlib
