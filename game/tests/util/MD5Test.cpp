// MD5 against the test suite of RFC 1321, and against OpenSSL's digest over random messages
// fed in random pieces (the buffering across block ends is where a digest goes wrong).
#include "game/util/MD5.h"

#include "game/tests/util/MD5Vectors.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(GameUtilMD5, Rfc1321Suite) {
  for (const Md5Vector& c : kRfc1321Suite) {
    uint8_t d[16];
    MD5Digest(c.text, std::string(c.text).size(), d);
    EXPECT_EQ(md5Hex(d), c.digest) << '"' << c.text << '"';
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
    ASSERT_EQ(md5Hex(ours), md5Hex(theirs)) << "length " << msg.size();
  }
}

}  // namespace
