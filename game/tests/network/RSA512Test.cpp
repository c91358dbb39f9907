// RSA512: a key set made with OpenSSL decrypts what OpenSSL encrypted with its public half, in
// 64-byte and 16-byte blocks; the pauses follow the switch; the remembered block compares like
// memcmp; a key set without a modulus is refused.
#include "game/network/RSA512.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/network/NetworkClock.h"

namespace {

// Checks RSA512 against OpenSSL's big numbers. One 512-bit key is made for the whole suite: its
// decimal text goes to the object under test, while encrypt works with the BIGNUM values. A round
// trip runs from encrypt through setIn_Data and exec to putOut_Data, which must give back the
// plain bytes. Pauses are counted in a static that SetUp sets to 0 before each test.
struct KeySet {
  std::string modulus;   // decimal
  std::string exponent;  // private, decimal
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
};

class RSA512Test : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    BN_CTX* context = BN_CTX_new();
    BIGNUM* p = BN_new();
    BIGNUM* q = BN_new();
    BIGNUM* phi = BN_new();
    BIGNUM* p1 = BN_new();
    BIGNUM* q1 = BN_new();
    BIGNUM* d = BN_new();
    key.n = BN_new();
    key.e = BN_new();
    BN_set_word(key.e, 65537);
    // Draws primes until the modulus has exactly 512 bits, so its top byte is at least 0x80, and
    // until 65537 has an inverse modulo phi; BN_mod_inverse gives null when the two share a
    // factor.
    for (;;) {
      ASSERT_TRUE(BN_generate_prime_ex(p, 256, 0, nullptr, nullptr, nullptr));
      ASSERT_TRUE(BN_generate_prime_ex(q, 256, 0, nullptr, nullptr, nullptr));
      BN_mul(key.n, p, q, context);
      BN_sub(p1, p, BN_value_one());
      BN_sub(q1, q, BN_value_one());
      BN_mul(phi, p1, q1, context);
      if (BN_num_bits(key.n) == 512 && BN_mod_inverse(d, key.e, phi, context) != nullptr) break;
    }
    char* text = BN_bn2dec(key.n);
    key.modulus = text;
    // BN_bn2dec hands over an allocated string, which is freed once the std::string has its copy.
    OPENSSL_free(text);
    text = BN_bn2dec(d);
    key.exponent = text;
    OPENSSL_free(text);
    // key.n and key.e are not in this list: encrypt needs them until TearDownTestSuite.
    for (BIGNUM* b : {p, q, phi, p1, q1, d}) BN_free(b);
    BN_CTX_free(context);
  }
  static void TearDownTestSuite() {
    BN_free(key.n);
    BN_free(key.e);
  }

  // Static, because it is installed as a plain function pointer; the length of the pause is
  // ignored and no time is spent.
  static void countSleep(uint32_t) { ++sleeps; }
  void SetUp() override {
    sleeps = 0;
    previous = network::setSleepFunction(&countSleep);
  }
  void TearDown() override { network::setSleepFunction(previous); }

  // The public half's encryption of a block of n bytes (least significant first), as 64 bytes.
  static std::vector<uint8_t> encrypt(const std::vector<uint8_t>& plain) {
    BN_CTX* context = BN_CTX_new();
    BIGNUM* m = BN_lebin2bn(plain.data(), static_cast<int>(plain.size()), nullptr);
    BIGNUM* c = BN_new();
    BN_mod_exp(c, m, key.e, key.n, context);
    std::vector<uint8_t> block(64);
    // Pads with zeros at the high end, so a small result still fills the 64 bytes; a value below a
    // 512-bit modulus cannot need more.
    BN_bn2lebinpad(c, block.data(), 64);
    BN_free(m);
    BN_free(c);
    BN_CTX_free(context);
    return block;
  }

  static KeySet key;
  static int sleeps;
  network::SleepFunction previous = nullptr;
};
KeySet RSA512Test::key;
int RSA512Test::sleeps = 0;

TEST_F(RSA512Test, DecryptsWhatThePublicHalfEncrypted) {
  // The fixed seed repeats the plain bytes on each run, though the key is new each time.
  std::mt19937 random(21127);
  RSA512 rsa;
  ASSERT_TRUE(rsa.setPub_Key(key.modulus.c_str()));
  ASSERT_TRUE(rsa.setLoc_Key(key.exponent.c_str()));
  EXPECT_EQ(rsa.getPub_KeyText(), key.modulus.c_str());
  EXPECT_EQ(rsa.getLoc_KeyText(), key.exponent.c_str());
  for (int trial = 0; trial < 4; ++trial) {
    std::vector<uint8_t> plain(64);
    for (uint8_t& b : plain) b = static_cast<uint8_t>(random());
    plain[63] = static_cast<uint8_t>(trial);  // below the modulus; trial 0 leaves the top byte 0
    const std::vector<uint8_t> block = encrypt(plain);
    rsa.setIn_Data(block.data());
    ASSERT_TRUE(rsa.exec());
    uint8_t out[64];
    // The filler exposes bytes that putOut_Data leaves unwritten, above all the top 0 of trial 0.
    std::memset(out, 0xEE, sizeof out);
    rsa.putOut_Data(out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 64), plain) << trial;

    // The session key is the low 16 bytes of the same output.
    uint8_t key16[17];
    // A guard behind the 16 bytes: it stays 0xEE only if the call writes no further.
    key16[16] = 0xEE;
    rsa.putOut_Data_AES128(key16);
    EXPECT_EQ(0, std::memcmp(key16, plain.data(), 16));
    EXPECT_EQ(key16[16], 0xEE);
  }
}

TEST_F(RSA512Test, SixteenByteInputAndZeroFilledOutput) {
  RSA512 rsa;
  ASSERT_TRUE(rsa.setPub_Key(key.modulus.c_str()));
  ASSERT_TRUE(rsa.setLoc_Key("1"));  // the identity: output = input
  const uint8_t in[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 1, 2, 3, 4, 5, 6, 7, 0};
  rsa.setIn_Data_AES128(in);
  ASSERT_TRUE(rsa.exec());
  uint8_t out[64];
  std::memset(out, 0xEE, sizeof out);
  rsa.putOut_Data(out);
  EXPECT_EQ(0, std::memcmp(out, in, 16));
  // The 48 bytes above the short input must be written as 0, not left at 0xEE.
  for (int k = 16; k < 64; ++k) EXPECT_EQ(out[k], 0) << k;
  uint8_t out16[16];
  rsa.putOut_Data_AES128(out16);
  EXPECT_EQ(0, std::memcmp(out16, in, 16));
}

TEST_F(RSA512Test, PausesFollowTheSwitch) {
  RSA512 rsa;
  ASSERT_TRUE(rsa.setPub_Key(key.modulus.c_str()));
  ASSERT_TRUE(rsa.setLoc_Key(key.exponent.c_str()));
  // The top byte 0x11 is below 0x80, so this block is smaller than the modulus.
  const std::vector<uint8_t> block = encrypt(std::vector<uint8_t>(64, 0x11));
  rsa.setIn_Data(block.data());
  EXPECT_TRUE(rsa.getPause());
  ASSERT_TRUE(rsa.exec());
  // Starts as null so that BN_dec2bn allocates the number; it returns 0 on failure.
  BIGNUM* d = nullptr;
  ASSERT_GT(BN_dec2bn(&d, key.exponent.c_str()), 0);
  const int highestBit = BN_num_bits(d) - 1;
  BN_free(d);
  // One pause for each 16 bits below the highest: an exponent of 510 bits has its highest bit at
  // 509, and 509 / 16 gives 31.
  EXPECT_EQ(sleeps, highestBit / 16);
  sleeps = 0;
  rsa.setPause(false);
  ASSERT_TRUE(rsa.exec());
  EXPECT_EQ(sleeps, 0);
}

TEST_F(RSA512Test, RemembersTheLastBlock) {
  RSA512 rsa;
  std::vector<uint8_t> block(64);
  for (size_t k = 0; k < block.size(); ++k) block[k] = static_cast<uint8_t>(k);
  EXPECT_NE(rsa.cmpIn_Data(block.data()), 0);  // nothing remembered yet: zeros
  rsa.storeIn_Data(block.data());
  EXPECT_EQ(rsa.cmpIn_Data(block.data()), 0);
  std::vector<uint8_t> other = block;
  other[63] = 0xFF;  // larger in the last byte
  // The sign is that of the remembered block against the argument: 63 against 0xFF is negative.
  EXPECT_LT(rsa.cmpIn_Data(other.data()), 0);
  other = block;
  other[0] = 0xFF;
  EXPECT_LT(rsa.cmpIn_Data(other.data()), 0);
  other[0] = 0;
  other[1] = 0;
  // Byte 0 is equal again, so byte 1 decides: 1 remembered against 0 gives a positive result.
  EXPECT_GT(rsa.cmpIn_Data(other.data()), 0);
}

TEST_F(RSA512Test, WithoutAModulusExecIsRefused) {
  RSA512 rsa;
  ASSERT_TRUE(rsa.setLoc_Key("65537"));
  const uint8_t in[64] = {5};
  rsa.setIn_Data(in);
  EXPECT_FALSE(rsa.exec());
  uint8_t out[64];
  std::memset(out, 0xEE, sizeof out);
  rsa.putOut_Data(out);
  // After a refused exec the output is 64 zeros, not the input or an older result.
  for (const uint8_t b : out) EXPECT_EQ(b, 0);
  ASSERT_TRUE(rsa.setPub_Key("1"));
  EXPECT_FALSE(rsa.exec());
  ASSERT_TRUE(rsa.setPub_Key("0x7"));  // "x" counts as 0: the modulus 7
  // The block 5 and the exponent 65537 set before the refusals are still in use here.
  EXPECT_TRUE(rsa.exec());
  rsa.putOut_Data(out);
  EXPECT_EQ(out[0], 3);  // 5^65537 mod 7 = 5^(65537 mod 6) = 5^5 mod 7 = 3
}

}  // namespace
