// The fuzz seeds a test rebuilds with the project's own writers: each is compared with its
// committed file in the target's folder of the game corpus, or, with
// VANTOR_WRITE_GAME_CORPUS=1, written there. The including test defines GAME_CORPUS_DIR.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace corpus_seeds {

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// seeds: (file name, bytes) pairs.
template <class Seeds>
void checkOrWrite(const std::string& target, const Seeds& seeds) {
  const char* write = std::getenv("VANTOR_WRITE_GAME_CORPUS");
  const bool writing = write != nullptr && std::strcmp(write, "1") == 0;
  for (const auto& [name, bytes] : seeds) {
    const std::string path = std::string(GAME_CORPUS_DIR) + "/" + target + "/" + name;
    const std::string text(bytes.begin(), bytes.end());
    if (writing) {
      std::ofstream out(path, std::ios::binary);
      out << text;
      EXPECT_TRUE(out.good()) << path;
      continue;
    }
    EXPECT_EQ(readFile(path), text) << "seed " << path << " is out of date";
  }
}

}  // namespace corpus_seeds
