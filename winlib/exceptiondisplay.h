// The standard exception display: an error box (MB_ICONERROR) with the
// exception's message, titled with the application's title and owned by the
// application's main window. Every window procedure and callback of the
// library runs its work through Guarded(), so that no exception unwinds
// through the system's code.
#pragma once

#include <exception>
#include <string>

#include <windows.h>

namespace winlib {

// The function that shows the boxes: MessageBoxA unless the program names its
// own (one with the same arguments and result, e.g. one that sets the button
// texts); nullptr returns to MessageBoxA.
using MessageBoxFunction = int (*)(HWND owner, const std::string& text, const std::string& title, UINT style);
void SetMessageBoxFunction(MessageBoxFunction function);

// Shows an error box with the message.
void ShowExceptionMessage(const std::string& message) noexcept;

// The message the display shows for an exception: the library's errors and
// other standard exceptions show their what(); anything else is shown as an
// error with an empty message.
std::string ExceptionMessage(const std::exception_ptr& error);

// Shows the exception that is being handled; call it inside a catch block.
void ShowCurrentException() noexcept;

// Runs work; an exception it throws is shown and goes no further.
template <class Work>
void Guarded(Work&& work) noexcept
{
    try {
        work();
    } catch (...) {
        ShowCurrentException();
    }
}

} // namespace winlib
