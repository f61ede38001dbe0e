#pragma once
// A scratch folder for the files a fuzz target writes, made once per process
// and removed with its content when the process ends. It lies in /dev/shm
// where that exists, so that the writers' flushes cost no disk time.

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class cFuzzFolder {
public:
    explicit cFuzzFolder(const char* name)
    {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error)) {
            base = std::filesystem::temp_directory_path();
        }
        path_ = base / (std::string(name) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(path_, error);
        std::filesystem::create_directories(path_);
    }
    ~cFuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    cFuzzFolder(const cFuzzFolder&) = delete;
    cFuzzFolder& operator=(const cFuzzFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
