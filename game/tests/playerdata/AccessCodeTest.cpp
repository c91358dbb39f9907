// Access codes: round trips, every one-character change refused, the low 8 digits of large
// numbers, the deck steps on hand-made decks, and a keyed deck still a permutation.
#include "game/playerdata/AccessCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

const char* kPrefix = "01010";
const char* kPerm = ACKEY_DefaultPermutation;

std::string codeOf(uint64_t n) {
  char out[21];
  EXPECT_EQ(ACKEY_EncodeAccessCode(n, kPrefix, kPerm, out), 0);
  return out;
}

TEST(AccessCode, RoundTrips) {
  std::mt19937 rng(105);
  std::vector<uint32_t> numbers = {0, 1, 99999999, 12345678};
  for (int i = 0; i < 300; ++i) numbers.push_back(rng() % 100000000);
  for (uint32_t n : numbers) {
    const std::string code = codeOf(n);
    ASSERT_EQ(code.size(), 20u);
    EXPECT_EQ(code.substr(0, 5), kPrefix);
    uint32_t back = 0xFFFFFFFF;
    ASSERT_EQ(ACKEY_DecodeAccessCode(code.c_str(), kPrefix, kPerm, &back), 0) << code;
    EXPECT_EQ(back, n);
  }
}

TEST(AccessCode, DigitsAreEncipheredAndCheckIsKey) {
  // The plain number never shows through for a sample: the cipher moved some digit.
  int same = 0;
  for (uint32_t n = 0; n < 50; ++n) {
    const std::string code = codeOf(n * 1234567u);
    char plain[9];
    ac_itoa(n * 1234567u, plain, 8);
    if (code.substr(5, 8) == plain) ++same;
    char back[9];
    sol_exec(1, code.substr(13, 7).c_str(), code.substr(5, 8).c_str(), back);
    EXPECT_STREQ(back, plain);
  }
  EXPECT_LT(same, 3);
}

TEST(AccessCode, EveryOneCharacterChangeIsRefused) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    const std::string code = codeOf(rng() % 100000000);
    for (int i = 0; i < 20; ++i) {
      for (char c : std::string("0123456789A")) {
        if (c == code[i]) continue;
        std::string bad = code;
        bad[i] = c;
        uint32_t n = 77;
        EXPECT_EQ(ACKEY_DecodeAccessCode(bad.c_str(), kPrefix, kPerm, &n), 2) << bad;
        EXPECT_EQ(n, 77u);
      }
    }
  }
  // A short code, a wrong prefix, a wrong permutation.
  const std::string code = codeOf(4711);
  EXPECT_EQ(ACKEY_DecodeAccessCode(code.substr(0, 19).c_str(), kPrefix, kPerm, nullptr), 2);
  EXPECT_EQ(ACKEY_DecodeAccessCode(code.c_str(), "01011", kPerm, nullptr), 2);
  EXPECT_EQ(ACKEY_DecodeAccessCode(code.c_str(), kPrefix, "0123456789ABCDEF", nullptr), 2);
}

TEST(AccessCode, LargeNumbersUseTheirLowEightDigits) {
  EXPECT_EQ(codeOf(100000000ull), codeOf(0));
  EXPECT_EQ(codeOf(123456789012ull), codeOf(56789012));
  char text[12];
  ac_itoa(0xFFFFFFFFFFull, text, 10);  // 1099511627775
  EXPECT_STREQ(text, "9511627775");
  ac_itoa(42, text, 7);
  EXPECT_STREQ(text, "0000042");
}

TEST(AccessCode, BadPermutation) {
  char out[21] = "untouched";
  EXPECT_EQ(ACKEY_EncodeAccessCode(5, kPrefix, "0123456789ABCDEG", out), 1);
  EXPECT_STREQ(out, "untouched");
  EXPECT_EQ(ACKEY_EncodeAccessCode(5, kPrefix, "0123", out), 1);
  uint32_t key = 3;
  EXPECT_EQ(ACKEY_CreateIcKey(1, 0, "x123456789ABCDEF", &key), 1);
  EXPECT_EQ(key, 3u);
  EXPECT_EQ(ACKEY_CreateIcKey(1, 0, kPerm, &key), 0);
  uint32_t key2 = 0;
  EXPECT_EQ(ACKEY_CreateIcKey(2, 0, kPerm, &key2), 0);
  EXPECT_NE(key, key2);
}

TEST(AccessCode, Hex2Int) {
  const struct {
    char c;
    int v;
  } cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'a', 10}, {'f', 15}, {'G', -1}, {'g', -1}, {' ', -1}, {'\0', -1}};
  for (auto c : cases) EXPECT_EQ(hex2int(c.c), c.v) << c.c;
}

TEST(AccessCode, ProjectHashPermutes) {
  uint8_t d[16], out[16];
  for (int i = 0; i < 16; ++i) d[i] = static_cast<uint8_t>(0xA0 + i);
  ASSERT_TRUE(project_hash("FEDCBA9876543210", d, out));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], 0xA0 + 15 - i);
}

TEST(AccessCode, DeckSteps) {
  uint8_t deck[22];
  auto set = [&](std::vector<int> v) {
    for (int i = 0; i < 22; ++i) deck[i] = static_cast<uint8_t>(v[i]);
  };
  auto get = [&] { return std::vector<int>(deck, deck + 22); };
  std::vector<int> ordered(22);
  for (int i = 0; i < 22; ++i) ordered[i] = i + 1;

  // Joker A at the bottom moves to just below the top card.
  set(ordered);
  std::swap(deck[20], deck[21]);  // ..., 22, 21
  move_card(deck, 21);
  EXPECT_EQ(get(), (std::vector<int>{1, 21, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22}));
  // Elsewhere it swaps with the card below.
  set(ordered);
  move_card(deck, 5);
  EXPECT_EQ(deck[4], 6);
  EXPECT_EQ(deck[5], 5);

  // Triple cut: 1 2 | J 3 J | 4..20
  set({1, 2, 21, 3, 22, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
  swap_outside_joker(deck);
  EXPECT_EQ(get(), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 3, 22, 1, 2}));

  // Count cut by the bottom card 3: the top three go above it.
  set(ordered);
  deck[21] = 3;
  deck[2] = 22;
  cut_by_bottom_card_num(deck);
  EXPECT_EQ(get(), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 1, 2, 22, 3}));
  // A joker at the bottom counts 21: nothing moves.
  set(ordered);
  cut_by_bottom_card_num(deck);
  EXPECT_EQ(get(), ordered);

  // Output: the top card's value counted from 0; a joker on top counts 21.
  set(ordered);
  EXPECT_EQ(get_num_of_top_card_num(deck), 2);
  deck[0] = 22;
  EXPECT_EQ(get_num_of_top_card_num(deck), 22);
}

TEST(AccessCode, KeyedDecksKeepAllValues) {
  std::mt19937 rng(22);
  for (int round = 0; round < 200; ++round) {
    char key[8];
    ac_itoa(rng() % 10000000, key, 7);
    uint8_t deck[22];
    create_deck(deck, key);
    for (int s = 0; s < 10; ++s) {
      const int out = hash_deck(deck);
      EXPECT_GE(out, 1);
      EXPECT_LE(out, 20);
    }
    std::vector<int> v(deck, deck + 22);
    std::sort(v.begin(), v.end());
    for (int i = 0; i < 22; ++i) ASSERT_EQ(v[i], i + 1) << key;
  }
}

TEST(AccessCode, SchemeIsASetting) {
  const std::string before = codeOf(31415926);
  ACKEY_SCHEME s = ACKEY_DefaultScheme();
  std::swap(s.deck[0], s.deck[5]);
  ASSERT_TRUE(ACKEY_SetScheme(s));
  const std::string other = codeOf(31415926);
  EXPECT_NE(other, before);
  EXPECT_EQ(other.substr(13), before.substr(13));  // the check number does not use the deck
  uint32_t n = 0;
  EXPECT_EQ(ACKEY_DecodeAccessCode(other.c_str(), kPrefix, kPerm, &n), 0);
  EXPECT_EQ(n, 31415926u);
  s.deck[0] = s.deck[1];  // no longer a permutation
  EXPECT_FALSE(ACKEY_SetScheme(s));
  ASSERT_TRUE(ACKEY_SetScheme(ACKEY_DefaultScheme()));
  EXPECT_EQ(codeOf(31415926), before);
}

}  // namespace
