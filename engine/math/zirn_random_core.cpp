// The Mersenne twister and the engine's shared generator.
#include "engine/math/zirn_random_core.h"

namespace {

// Constant-initialised: seeded before any static initialiser of the program can draw from it.
constinit MtRandom g_RandomObjectStatic(MtRandom::kStartupSeed);

// The nearest double to 1 / (2^32 - 1).
constexpr double kWordToUnit = 1.0 / 4294967295.0;

}  // namespace

MtRandom::~MtRandom() = default;

uint32_t MtRandom::Rand() {
  static const uint32_t mag01[2] = {0u, 0x9908B0DFu};

  // One word per draw: the words past 227 read partners already renewed in this pass, and
  // the last reads the renewed word 0, which gives exactly the block-renewed sequence.
  const int32_t i = index;
  const int32_t next = i < kStateSize - 1 ? i + 1 : 0;
  const uint32_t y = (state[i] & kUpperMask) | (state[next] & kLowerMask);
  int32_t partner = i + kMiddle;
  if (partner >= kStateSize) partner -= kStateSize;
  state[i] = state[partner] ^ (y >> 1) ^ mag01[y & 1u];
  index = next;

  uint32_t t = state[i];
  t ^= t >> 11;
  t ^= (t << 7) & 0x9D2C5680u;
  t ^= (t << 15) & 0xEFC60000u;
  t ^= t >> 18;
  return t;
}

void _sRandom::initRandMT(uint32_t seed) { g_RandomObjectStatic.Init(seed); }

uint32_t _sRandom::getRandMT_U32() { return g_RandomObjectStatic.Rand(); }

float _sRandom::getRandMT_F32() { return wordToF32(g_RandomObjectStatic.Rand()); }

float _sRandom::wordToF32(uint32_t word) { return static_cast<float>(static_cast<double>(word) * kWordToUnit); }

void init_genrand(uint32_t seed) { g_RandomObjectStatic.Init(seed); }

uint32_t genrand_int32() { return g_RandomObjectStatic.Rand(); }
