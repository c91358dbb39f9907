// The fuzz targets' seeds as the tests rebuild them from their fakes: with the environment
// variable set to 1 they are written into the corpus directory, otherwise the committed ones
// must still match.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace servicetest {

using Seeds = std::vector<std::pair<std::string, std::string>>;

inline void checkOrWriteSeeds(const std::string& dir, const Seeds& seeds, const char* variable) {
  const char* write = std::getenv(variable);
  for (const auto& [name, bytes] : seeds) {
    const std::string path = dir + "/" + name;
    if (write != nullptr && std::strcmp(write, "1") == 0) {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), bytes) << "seed " << path << " is out of date";
  }
}

}  // namespace servicetest
