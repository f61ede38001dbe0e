#pragma once
// A fresh folder below the system's temporary folder, removed with everything
// in it when the object ends.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class cTempFolder {
public:
  cTempFolder() {
    std::mt19937_64 random(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
      path = std::filesystem::temp_directory_path() / ("kelvarro-cno-" + std::to_string(random()));
      if (std::filesystem::create_directory(path)) return;
    }
  }
  ~cTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  cTempFolder(const cTempFolder&) = delete;
  cTempFolder& operator=(const cTempFolder&) = delete;

  // Writes content (bytes as they are) into the named file; returns its path.
  std::string Write(const std::string& name, const std::string& content) const {
    const std::filesystem::path file = path / name;
    std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
    return file.string();
  }
  std::string PathOf(const std::string& name) const { return (path / name).string(); }

  std::filesystem::path path;
};
