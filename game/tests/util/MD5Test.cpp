// MD5 against the test suite of RFC 1321, and against OpenSSL's digest over random messages
// fed in random pieces (the buffering across block ends is where a digest goes wrong).
#include "game/util/MD5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

std::string hex(const uint8_t d[16]) {
  std::string s;
  char b[3];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(b, sizeof b, "%02x", d[i]);
    s += b;
  }
  return s;
}

TEST(GameUtilMD5, Rfc1321Suite) {
  const struct {
    const char* message;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    uint8_t d[16];
    MD5Digest(c.message, std::string(c.message).size(), d);
    EXPECT_EQ(hex(d), c.digest) << '"' << c.message << '"';
  }
}

TEST(GameUtilMD5, PiecesMatchOpenSsl) {
  std::mt19937 rng(37);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> msg(rng() % 600);
    for (auto& b : msg) b = static_cast<uint8_t>(rng());
    MD5_CTX ctx;
    MD5Init(&ctx);
    size_t at = 0;
    while (at < msg.size()) {
      const size_t n = std::min<size_t>(msg.size() - at, rng() % 130);
      MD5Update(&ctx, msg.data() + at, n);
      at += n;
    }
    uint8_t ours[16], theirs[16];
    MD5Final(ours, &ctx);
    unsigned int length = 16;
    ASSERT_EQ(EVP_Digest(msg.data(), msg.size(), theirs, &length, EVP_md5(), nullptr), 1);
    ASSERT_EQ(hex(ours), hex(theirs)) << "length " << msg.size();
  }
}

}  // namespace
