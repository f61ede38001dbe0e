// What Kelvarro.exe does when std::terminate is called (an exception that no
// handler caught; the window's callbacks let none through): it aborts, as
// the standard library's own handler does after it has written the
// exception's type, demangled, to standard error. A window program has no
// standard error to show that line, and the standard library's handler
// would link the C++ name demangler and a printf for it (about 50 KB of the
// 32-bit program). Linked into the window program alone: kelvarro-cli and
// the tests keep the library's handler and its message.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

// Replaces the library's handler of that name, which std::terminate calls
// unless a program sets another (std::set_terminate).
void __verbose_terminate_handler()
{
    std::abort();
}

} // namespace __gnu_cxx
