#include "files/tests/TempDir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace gorlan::test {

TempDir::TempDir() {
  char tmpl[] = "/tmp/gorlan_testXXXXXX";
  if (::mkdtemp(tmpl) != nullptr) path_ = tmpl;
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::vector<unsigned char>& bytes) const {
  const std::string full = path_ + "/" + name;
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  FILE* f = std::fopen(full.c_str(), "wb");
  if (f == nullptr) return full;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return full;
}

void TempDir::remove(const std::string& name) const { std::remove((path_ + "/" + name).c_str()); }

std::string numbered(const char* prefix, long i) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s%ld", prefix, i);
  return buf;
}

std::vector<unsigned char> patternBytes(size_t n, uint32_t seed) {
  std::vector<unsigned char> v(n);
  uint32_t x = seed * 2654435761u + 12345u;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    v[i] = static_cast<unsigned char>((x >> 16) ^ i);
  }
  return v;
}

}  // namespace gorlan::test

