// Fuzzes the particle bench's tyre-mark conversion: the bytes as a texture file. A refused file
// leaves the output empty; an accepted one gives the 128-byte head unchanged followed by whole
// 32-bit words, never more than the input held, and every word's colour bytes are one of the
// level colours (each byte 0 or 0xFF).
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "game/devviewers/SeqParticleTest.h"

using fuzzcheck::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  const bool ok = seqParticleTest::convertTireMark(data, size, out);
  if (!ok) {
    check(out.empty());  // a refused file writes nothing
    return 0;
  }
  check(size >= seqParticleTest::kDdsHeadSize);  // accepted only with a whole head
  check(out.size() <= size);  // never more than the input held
  check((out.size() - seqParticleTest::kDdsHeadSize) % 4 == 0);  // whole words
  check(std::memcmp(out.data(), data, seqParticleTest::kDdsHeadSize) == 0);  // the head copied
  for (size_t i = seqParticleTest::kDdsHeadSize; i + 4 <= out.size(); i += 4) {
    for (size_t b = 0; b < 3; ++b) check(out[i + b] == 0 || out[i + b] == 0xFF);  // a level colour
  }
  return 0;
}
