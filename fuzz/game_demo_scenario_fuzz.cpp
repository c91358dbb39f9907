// Fuzzes the scenario scripts: the bytes as a compiled script (little-endian words) run for
// every scene name of the fade table; a run either yields at most 16 names of the box table or
// stops at a limit with none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/character/DemoScenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<int32_t> words(size / 4);
  for (size_t i = 0; i < words.size(); ++i) {
    words[i] = static_cast<int32_t>(static_cast<uint32_t>(data[4 * i]) | static_cast<uint32_t>(data[4 * i + 1]) << 8 |
                                    static_cast<uint32_t>(data[4 * i + 2]) << 16 | static_cast<uint32_t>(data[4 * i + 3]) << 24);
  }
  cDemoScenario s;
  s.initVariableTable();
  for (const char* scene : cDemoScenario::scnNameTbl) {
    s.execCode(words.data(), static_cast<long>(words.size()), scene);
    if (s.getBoxCount() < 0 || s.getBoxCount() > cDemoScenario::kMaxBoxes) std::abort();
    if (s.hasFaulted() && s.getBoxCount() != 0) std::abort();
    if (s.stackIndex < 0 || s.stackIndex >= cDemoScenario::kStackSize) std::abort();
    for (int32_t b = 0; b < s.getBoxCount(); ++b) {
      if (s.getBoxName(b) == nullptr) std::abort();
    }
    s.setFadeFlags(scene);
  }
  return 0;
}
