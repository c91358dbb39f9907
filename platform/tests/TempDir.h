// A private temporary folder for a test, a benchmark or a fuzz target: made with a name of its
// own under the system's temporary folder (TMPDIR when set), removed with everything in it when
// the object goes. It needs no test framework, so that fuzz targets and benchmarks can use it.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace vantortest {

class TempDir {
public:
  // The folder's name begins with prefix; made() says whether it could be made.
  explicit TempDir(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
      why_ = "no temporary folder: " + ec.message();
      return;
    }
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    } else {
      why_ = "cannot make " + pattern + ": " + std::error_code(errno, std::generic_category()).message();
    }
  }
  ~TempDir() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // False when the folder could not be made; why() then says why (a full disk, say).
  bool made() const { return !path_.empty(); }
  const std::string& why() const { return why_; }
  // The folder, without a trailing '/'.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Writes bytes to name inside the folder, making the folders on the way, and returns the
  // full path; empty when the file could not be written whole.
  std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    if (!made()) return std::string();
    const std::string full = file(name);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ignored);
    FILE* f = std::fopen(full.c_str(), "wb");
    if (f == nullptr) return std::string();
    const bool whole = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    return whole && closed ? full : std::string();
  }

private:
  std::string path_;
  std::string why_;
};

}  // namespace vantortest
