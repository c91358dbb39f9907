// The shared Mersenne twister against the standard library's MT19937 (the oracle), reseeding,
// the generator object on its own, and the float mapping.
#include "engine/math/zirn_random_core.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Enough draws to wrap the state index twice.
constexpr int kDraws = 1500;

std::vector<uint32_t> reference(uint32_t seed, int n) {
  std::mt19937 oracle(seed);
  std::vector<uint32_t> out(n);
  for (uint32_t& v : out) v = static_cast<uint32_t>(oracle());
  return out;
}

std::vector<uint32_t> shared(int n) {
  std::vector<uint32_t> out(n);
  for (uint32_t& v : out) v = _sRandom::getRandMT_U32();
  return out;
}

}  // namespace

TEST(RandomTest, SharedGeneratorMatchesTheReferenceForEverySeed) {
  const uint32_t seeds[] = {std::mt19937::default_seed, 0u, 1u, 42u, 0x12345678u, 0xFFFFFFFFu};
  for (const uint32_t seed : seeds) {
    SCOPED_TRACE(seed);
    _sRandom::initRandMT(seed);
    EXPECT_EQ(shared(kDraws), reference(seed, kDraws));
  }
}

TEST(RandomTest, GeneratorObjectAndFreeFunctions) {
  MtRandom own(0xC0FFEEu);
  std::vector<uint32_t> words(kDraws);
  for (uint32_t& v : words) v = own.Rand();
  EXPECT_EQ(words, reference(0xC0FFEEu, kDraws));

  // A default generator starts where the shared one starts, with the start-up seed.
  MtRandom startup;
  std::mt19937 oracle(MtRandom::kStartupSeed);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(startup.Rand(), oracle());

  // The free functions are the same seeding and draws of the shared generator.
  init_genrand(7u);
  std::vector<uint32_t> mixed;
  for (int i = 0; i < 700; ++i) mixed.push_back(i % 2 == 0 ? genrand_int32() : _sRandom::getRandMT_U32());
  EXPECT_EQ(mixed, reference(7u, 700));
}

TEST(RandomTest, ReseedingRepeatsTheSequence) {
  _sRandom::initRandMT(MtRandom::kStartupSeed);
  const std::vector<uint32_t> first = shared(50);
  MtRandom startup;
  for (const uint32_t v : first) EXPECT_EQ(v, startup.Rand());

  // Whatever was drawn in between, the same seed starts the same sequence again.
  for (int i = 0; i < 1000; ++i) _sRandom::getRandMT_U32();
  _sRandom::initRandMT(MtRandom::kStartupSeed);
  EXPECT_EQ(shared(50), first);
  _sRandom::initRandMT(99u);
  const std::vector<uint32_t> again = shared(3);
  _sRandom::initRandMT(99u);
  EXPECT_EQ(shared(3), again);
}

TEST(RandomTest, FloatsStayInTheUnitInterval) {
  _sRandom::initRandMT(2024u);
  std::mt19937 oracle(2024u);
  for (int i = 0; i < 20000; ++i) {
    const float f = _sRandom::getRandMT_F32();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    ASSERT_EQ(f, _sRandom::wordToF32(static_cast<uint32_t>(oracle())));
  }
}

TEST(RandomTest, FloatMappingAtTheEnds) {
  EXPECT_EQ(_sRandom::wordToF32(0u), 0.0f);
  EXPECT_GT(_sRandom::wordToF32(1u), 0.0f);
  EXPECT_EQ(_sRandom::wordToF32(0x80000000u), 0.5f);
  // The 129 largest words round up to exactly 1; the one below them does not.
  for (uint32_t w = 0xFFFFFF7Fu; w != 0u; ++w) EXPECT_EQ(_sRandom::wordToF32(w), 1.0f) << std::hex << w;
  EXPECT_LT(_sRandom::wordToF32(0xFFFFFF7Eu), 1.0f);
  // Monotonic over a coarse sweep.
  float last = 0.0f;
  for (uint64_t w = 0; w <= 0xFFFFFFFFull; w += 0x10001ull) {
    const float f = _sRandom::wordToF32(static_cast<uint32_t>(w));
    ASSERT_GE(f, last);
    last = f;
  }
}
