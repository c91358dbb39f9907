// The engine's random source: the 32-bit Mersenne twister MT19937 with its standard seeding,
// renewed one state word per draw. MtRandom is the generator; _sRandom and the two free
// functions reach the one generator that the whole engine shares. The shared generator is not
// locked: callers on different threads must not draw from it at the same time.
#pragma once

#include <cstdint>

class MtRandom {
public:
  static constexpr int32_t kStateSize = 624;
  static constexpr int32_t kMiddle = 397;
  static constexpr uint32_t kMultiplier = 1812433253u;
  static constexpr uint32_t kUpperMask = 0x80000000u;
  static constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
  // The shared generator's seed at program start.
  static constexpr uint32_t kStartupSeed = 1u;

  // Constant-evaluable, so that the shared generator is seeded when the program is loaded.
  constexpr explicit MtRandom(uint32_t seed = kStartupSeed) : state{}, index(0) { Init(seed); }
  virtual ~MtRandom();

  MtRandom(const MtRandom&) = default;
  MtRandom& operator=(const MtRandom&) = default;

  // The standard seeding; the next draws start the seed's sequence from its beginning.
  constexpr void Init(uint32_t seed) {
    state[0] = seed;
    for (int32_t i = 1; i < kStateSize; ++i) {
      state[i] = kMultiplier * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<uint32_t>(i);
    }
    index = 0;
  }

  // The next tempered word.
  uint32_t Rand();

  uint32_t state[kStateSize];
  int32_t index;  // the next state word to renew, 0..623
};

class _sRandom {
public:
  // Reseeds the shared generator.
  static void initRandMT(uint32_t seed);
  // The shared generator's next word.
  static uint32_t getRandMT_U32();
  // The next word mapped to [0, 1], both ends included (u / (2^32 - 1), rounded to float).
  static float getRandMT_F32();
  // The mapping of getRandMT_F32: word times the double nearest to 1 / (2^32 - 1), rounded to
  // the nearest float. 0 gives 0; the 129 largest words give exactly 1.
  static float wordToF32(uint32_t word);
};

// The same seeding and draw as _sRandom::initRandMT and getRandMT_U32.
void init_genrand(uint32_t seed);
uint32_t genrand_int32();
