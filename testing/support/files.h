// Whole-file reads and writes of the tests, the same in every lane. Paths are
// narrow strings as the program keeps them (the ANSI code page on Windows).
#pragma once

#include <optional>
#include <string>

namespace testsupport {

// The bytes of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
// Writes the bytes, replacing the file; a failure is a failure of the running test.
void WriteWholeFile(const std::string& path, const std::string& content);
bool PathExists(const std::string& path);
// Sets or clears the read-only state (Windows attribute, POSIX write bits).
void SetReadOnly(const std::string& path, bool readOnly);

} // namespace testsupport
