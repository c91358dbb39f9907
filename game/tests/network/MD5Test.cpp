// md5: the RFC 1321 test suite, split updates, the digest's text form and comparison, and
// random data against OpenSSL's MD5.
#include "game/network/MD5.h"

#include "game/tests/util/MD5Vectors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// OpenSSL's one-shot MD5. Its header's context type has the same name as ours, so the function
// is declared here as the library exports it.
extern "C" unsigned char* MD5(const unsigned char* data, size_t length, unsigned char* digest);

namespace {

TEST(MD5Test, Rfc1321Suite) {
  const md5 m;
  for (const Md5Vector& c : kRfc1321Suite) {
    uint8_t d[16];
    m.generate(reinterpret_cast<const uint8_t*>(c.text), static_cast<int32_t>(std::strlen(c.text)), d);
    EXPECT_EQ(md5Hex(d), c.digest) << '"' << c.text << '"';
  }
}

TEST(MD5Test, SplitUpdatesEqualOneAndFinalClearsTheContext) {
  std::vector<uint8_t> data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);
  const md5 m;
  uint8_t whole[16], split[16];
  m.generate(data.data(), static_cast<int32_t>(data.size()), whole);
  MD5_CTX context;
  m.init(&context);
  // Pieces that cross the 64-byte blocks at every offset kind: inside, at and past a boundary.
  size_t at = 0;
  for (size_t piece : {1u, 62u, 1u, 64u, 65u, 127u, 0u, 300u}) {
    m.update(&context, data.data() + at, static_cast<uint32_t>(piece));
    at += piece;
  }
  m.update(&context, data.data() + at, static_cast<uint32_t>(data.size() - at));
  m.final(split, &context);
  EXPECT_TRUE(m.compare(whole, split));
  const MD5_CTX zero{};
  EXPECT_EQ(std::memcmp(&context, &zero, sizeof zero), 0);
}

TEST(MD5Test, RandomDataEqualsOpenSSL) {
  std::mt19937 random(40);
  const md5 m;
  for (int round = 0; round < 50; ++round) {
    std::vector<uint8_t> data(random() % 5000);
    for (auto& b : data) b = static_cast<uint8_t>(random());
    uint8_t ours[16], theirs[16];
    m.generate(data.data(), static_cast<int32_t>(data.size()), ours);
    MD5(data.data(), data.size(), theirs);
    ASSERT_EQ(md5Hex(ours), md5Hex(theirs)) << data.size() << " bytes";
  }
}

TEST(MD5Test, TextFormAndComparison) {
  const md5 m;
  uint8_t d[16];
  m.txt2binMD5(reinterpret_cast<const uint8_t*>("0123456789abcdefABCDEF0123456789"), d);
  const uint8_t want[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                            0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89};
  EXPECT_EQ(std::memcmp(d, want, 16), 0);
  // A character that is no hexadecimal digit counts as 0.
  m.txt2binMD5(reinterpret_cast<const uint8_t*>("zz1g0000000000000000000000000000"), d);
  EXPECT_EQ(d[0], 0x00);
  EXPECT_EQ(d[1], 0x10);
  uint8_t other[16];
  std::memcpy(other, want, 16);
  EXPECT_TRUE(m.compare(want, other));
  other[15] ^= 1;
  EXPECT_FALSE(m.compare(want, other));
  other[15] ^= 1;
  other[0] ^= 0x80;
  EXPECT_FALSE(m.compare(want, other));
}

TEST(MD5Test, PrintWritesLowerCaseHex) {
  const md5 m;
  uint8_t d[16];
  m.generate(reinterpret_cast<const uint8_t*>("abc"), 3, d);
  testing::internal::CaptureStdout();
  m.print(d);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
