// Fuzzes the game's draw modules for the 2D kit on trunk data: the bytes, with their length, are
// a VLDA image on a data instance with the data tree's draw pack attached (the numbered cells,
// the three shapes, the three solid textures), background loading off, without GL. Every trunk
// of the image is run as fuzz/game_velm_fuzz_kit.h says.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/game_velm_fuzz_kit.h"
#include "tools/mkvelostra/VelmDrawBasic.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;

velm_fuzz::Run g_run;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velm_fuzz::start(&g_run, &mkvelostra::velmDrawPack);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  velm_fuzz::runTrunks(&g_run, std::vector<uint8_t>(data, data + size), nullptr);
  return 0;
}
