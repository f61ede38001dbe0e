// Base class of the errors that the window library raises (the registry
// reader's errors among them). The application's standard exception display
// shows the message of such an error in an error box.
#pragma once

#include <stdexcept>
#include <string>

namespace winlib {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

} // namespace winlib
