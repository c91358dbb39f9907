// The golden trace files of the particle tests: one "frame hash" line a frame after a comment
// line naming the test that writes it. VANTOR_REWRITE_GOLDEN=1 has a test write its file anew.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace particle_test {

inline bool rewriteGolden() {
  const char* v = std::getenv("VANTOR_REWRITE_GOLDEN");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

// The hashes of frames 0, 1, ... in order (reading stops at the first frame out of order).
inline std::vector<uint64_t> readGolden(const char* path) {
  std::vector<uint64_t> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    int frame = 0;
    uint64_t hash = 0;
    if (std::sscanf(line.c_str(), "%d %" SCNx64, &frame, &hash) == 2 && frame == static_cast<int>(out.size())) {
      out.push_back(hash);
    }
  }
  return out;
}

inline void writeGolden(const char* path, const char* title, const std::vector<uint64_t>& hashes) {
  std::ofstream out(path);
  out << "# frame hash: " << title << "\n";
  for (size_t f = 0; f < hashes.size(); ++f) {
    char line[64];
    std::snprintf(line, sizeof line, "%zu %016" PRIx64 "\n", f, hashes[f]);
    out << line;
  }
}

}  // namespace particle_test
