/*
 * Turns an exception into text and shows it in an error box. ShowCurrentException gets the text
 * from ExceptionMessage and passes it to ShowExceptionMessage, which calls the box function held
 * in showBox.
 */
#include "winlib/exceptiondisplay.h"

#include <windows.h>

#include "winlib/application.h"

namespace winlib {

namespace {

int PlainMessageBox(HWND owner, const std::string& text, const std::string& title, UINT style)
{
    return MessageBoxA(owner, text.c_str(), title.c_str(), style);
}

MessageBoxFunction showBox = PlainMessageBox;

} // namespace

void SetMessageBoxFunction(MessageBoxFunction function)
{
    // Keeps showBox non-null, so it can be called without a check.
    showBox = function != nullptr ? function : PlainMessageBox;
}

void ShowExceptionMessage(const std::string& message) noexcept
{
    // An exception leaving a noexcept function would end the program.
    try {
        const std::string title = ApplicationTitle();
        showBox(ApplicationMainHandle(), message, title, MB_OK | MB_ICONERROR);
    } catch (...) {
        // Not even the box could be shown (out of memory): nothing more to do.
        MessageBoxA(nullptr, "", nullptr, MB_OK | MB_ICONERROR);
    }
}

std::string ExceptionMessage(const std::exception_ptr& error)
{
    // An exception_ptr gives no access to its object; rethrowing lets the handlers sort it by
    // type.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return std::string();
    }
}

void ShowCurrentException() noexcept
{
    // Stays empty if fetching the text throws; the box is still shown.
    std::string message;
    try {
        message = ExceptionMessage(std::current_exception());
    } catch (...) {
    }
    ShowExceptionMessage(message);
}

} // namespace winlib
