// AES: the FIPS-197 example vectors of every key length both ways, random blocks against
// OpenSSL's implementation, the block-count rules of EncryptN and DecryptN with the zero pad,
// the context that is not ready, and the key print behind the debug switch.
#include "game/network/AES.h"

#include <gtest/gtest.h>
#include <openssl/aes.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "game/network/NetworkDebug.h"

namespace {

// The tests check the AES class against published vectors, against OpenSSL on random blocks, and
// against itself for padding, in-place use and block counts. Small helpers decode hex, build a
// predictable key and return a context ready for use. A context goes through three steps,
// construction with a bit count, ReadCipherKey and KeySetup, and encrypts or decrypts only after
// the last. Output buffers are prefilled with a marker byte where a test has to show that nothing
// was written. The last tests cover the process-wide switch that allows a key to be printed, and
// put its state back afterwards.
std::vector<uint8_t> fromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  // Two digits make one byte. The bound k + 1 < size drops an odd last digit instead of reading
  // half a pair.
  for (size_t k = 0; k + 1 < hex.size(); k += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(k, 2), nullptr, 16)));
  return bytes;
}

// Gives 00 01 02 and so on, bits / 8 bytes long: 192 bits make 24 bytes, ending in 17 hex. This is
// the key that the FIPS-197 vectors below expect.
std::vector<uint8_t> countingKey(int bits) {
  std::vector<uint8_t> key(static_cast<size_t>(bits / 8));
  for (size_t k = 0; k < key.size(); ++k) key[k] = static_cast<uint8_t>(k);
  return key;
}

// The key has to be read before KeySetup builds the schedule from it. Only a pointer is passed, so
// the vector must hold at least bits / 8 bytes.
AES readyContext(int bits, const std::vector<uint8_t>& key) {
  AES aes(bits);
  aes.ReadCipherKey(key.data());
  aes.KeySetup();
  return aes;
}

struct Fips197Case {
  int bits;
  int rounds;
  const char* cipher;
};

// GoogleTest finds this overload by argument-dependent lookup. Without it, the parameter would be
// printed as raw bytes, including a pointer value that changes between runs.
void PrintTo(const Fips197Case& c, std::ostream* os) { *os << c.bits << " bits"; }

class AESFips197 : public ::testing::TestWithParam<Fips197Case> {};

TEST_P(AESFips197, AppendixCVectorEncryptsAndDecrypts) {
  const Fips197Case& c = GetParam();
  const std::vector<uint8_t> plain = fromHex("00112233445566778899aabbccddeeff");
  const std::vector<uint8_t> expected = fromHex(c.cipher);
  // One KeySetup serves both directions, and a const context is enough for Encrypt and Decrypt.
  const AES aes = readyContext(c.bits, countingKey(c.bits));
  EXPECT_EQ(aes.getKeyBits(), c.bits);
  EXPECT_EQ(aes.getRounds(), c.rounds);

  uint8_t out[16];
  aes.Encrypt(plain.data(), out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 16), expected);
  uint8_t back[16];
  aes.Decrypt(out, back);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 16), plain);

  // In place both ways.
  uint8_t block[16];
  // Input and output are the same array here, so the result is right only if no input byte is
  // overwritten before it has been used.
  std::memcpy(block, plain.data(), 16);
  aes.Encrypt(block, block);
  EXPECT_EQ(std::vector<uint8_t>(block, block + 16), expected);
  aes.Decrypt(block, block);
  EXPECT_EQ(std::vector<uint8_t>(block, block + 16), plain);
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, AESFips197,
                         ::testing::Values(Fips197Case{128, 10, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                                           Fips197Case{192, 12, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                                           Fips197Case{256, 14, "8ea2b7ca516745bfeafc49904b496089"}),
                         [](const ::testing::TestParamInfo<Fips197Case>& info) { return "Bits" + std::to_string(info.param.bits); });

TEST(AESTest, BitCountsRoundUpToTheThreeKeyLengths) {
  const struct {
    int32_t asked;
    int32_t bits;
  } cases[] = {{0, 128}, {1, 128}, {128, 128}, {129, 192}, {192, 192}, {193, 256}, {256, 256}, {1000, 256}};
  for (const auto& c : cases) {
    const AES aes(c.asked);
    EXPECT_EQ(aes.getKeyBits(), c.bits) << c.asked;
    // For 192 bits this is 192 / 32 + 6 = 12 rounds. The bit count alone fixes the rounds, before
    // a key has been read.
    EXPECT_EQ(aes.getRounds(), c.bits / 32 + 6) << c.asked;
    EXPECT_FALSE(aes.isReady());
  }
  EXPECT_EQ(AES().getKeyBits(), 128);
}

TEST(AESTest, RandomBlocksEqualOpenSSL) {
  // The fixed seed repeats the same keys and blocks on every run, so a reported trial number can
  // be reproduced.
  std::mt19937 random(40127);
  for (const int bits : {128, 192, 256}) {
    for (int trial = 0; trial < 200; ++trial) {
      std::vector<uint8_t> key(static_cast<size_t>(bits / 8));
      for (uint8_t& b : key) b = static_cast<uint8_t>(random());
      uint8_t plain[16];
      for (uint8_t& b : plain) b = static_cast<uint8_t>(random());

      const AES aes = readyContext(bits, key);
      AES_KEY encryptKey;
      AES_KEY decryptKey;
      ASSERT_EQ(AES_set_encrypt_key(key.data(), bits, &encryptKey), 0);
      // OpenSSL keeps a separate schedule for decryption, and both setup calls return 0 on
      // success.
      ASSERT_EQ(AES_set_decrypt_key(key.data(), bits, &decryptKey), 0);

      uint8_t ours[16];
      uint8_t theirs[16];
      aes.Encrypt(plain, ours);
      AES_encrypt(plain, theirs, &encryptKey);
      ASSERT_EQ(0, std::memcmp(ours, theirs, 16)) << bits << " bits, trial " << trial;
      // Decrypt is given the random block itself, not the ciphertext from above. A round trip
      // could hide an error that both directions share; comparing each with OpenSSL cannot.
      aes.Decrypt(plain, ours);
      AES_decrypt(plain, theirs, &decryptKey);
      ASSERT_EQ(0, std::memcmp(ours, theirs, 16)) << bits << " bits, trial " << trial;
    }
  }
}

TEST(AESTest, EncryptBeforeKeySetupLeavesTheOutputUntouched) {
  AES aes;
  const std::vector<uint8_t> key = countingKey(128);
  aes.ReadCipherKey(key.data());  // a key, but no schedule yet
  uint8_t in[32] = {1, 2, 3};
  uint8_t out[32];
  // Any byte written by the four calls below would replace this marker, unless it happened to have
  // the same value.
  std::memset(out, 0xA5, sizeof out);
  aes.Encrypt(in, out);
  aes.Decrypt(in, out);
  aes.EncryptN(in, out, 32);
  aes.DecryptN(in, out, 32);
  for (const uint8_t b : out) ASSERT_EQ(b, 0xA5);
  // The key read earlier is still held, so KeySetup alone makes the context ready.
  aes.KeySetup();
  EXPECT_TRUE(aes.isReady());
  aes.Encrypt(in, out);
  uint8_t expected[16];
  readyContext(128, key).Encrypt(in, expected);
  EXPECT_EQ(0, std::memcmp(out, expected, 16));
}

// EncryptN and DecryptN over lengths around the block size: blocks written, return value,
// and the bytes behind the last block untouched.
TEST(AESTest, EncryptNAndDecryptNBlockCounts) {
  const AES aes = readyContext(128, countingKey(128));
  // Encryption rounds the length up to whole blocks, while decryption rounds it down and ignores a
  // partial block. Length 20 gives 32 bytes one way and 16 the other; length 1 gives 16 and 0.
  // Zero and negative lengths give 0 both ways.
  const struct {
    int32_t length;
    int32_t encrypted;
    int32_t decrypted;
  } cases[] = {{-5, 0, 0}, {0, 0, 0}, {1, 16, 0}, {15, 16, 0}, {16, 16, 16}, {20, 32, 16}, {31, 32, 16}, {32, 32, 32}, {33, 48, 32}};
  for (const auto& c : cases) {
    // The input is exactly length bytes on the heap: a read past it is caught by the sanitizer.
    std::vector<uint8_t> in(static_cast<size_t>(c.length > 0 ? c.length : 1));
    for (size_t k = 0; k < in.size(); ++k) in[k] = static_cast<uint8_t>(0x30 + k);
    std::vector<uint8_t> out(64, 0xEE);
    EXPECT_EQ(aes.EncryptN(in.data(), out.data(), c.length), c.encrypted) << c.length;
    // The returned count is also the limit of what may be written: everything from there to the
    // end of the 64 bytes must keep the marker.
    for (size_t k = static_cast<size_t>(c.encrypted); k < out.size(); ++k) ASSERT_EQ(out[k], 0xEE) << c.length;
    std::vector<uint8_t> plain(64, 0xEE);
    // The ciphertext comes from the call above, but the length passed is again the plain one, so
    // lengths that are no multiple of 16 reach DecryptN too.
    EXPECT_EQ(aes.DecryptN(out.data(), plain.data(), c.length), c.decrypted) << c.length;
    for (size_t k = static_cast<size_t>(c.decrypted); k < plain.size(); ++k) ASSERT_EQ(plain[k], 0xEE) << c.length;
  }
}

// Above 0x7FFFFFF0 the rounded-up length would be 2^31: such a length is refused before any
// byte is read or written, instead of returning a wrapped, negative count.
TEST(AESTest, EncryptNRefusesALengthWhoseRoundedSizeHasNoInt32) {
  const AES aes = readyContext(128, countingKey(128));
  std::vector<uint8_t> in(32, 0x11);
  std::vector<uint8_t> out(32, 0xEE);
  // These are the first refused length, one between the limits in value terms the limit plus 15,
  // and INT32_MAX. The buffers hold only 32 bytes, so the refusal has to come before any block is
  // processed.
  for (const int32_t length : {AES::kMaxEncryptLength + 1, AES::kMaxEncryptLength + 15, INT32_MAX}) {
    EXPECT_EQ(aes.EncryptN(in.data(), out.data(), length), 0) << length;
    for (const uint8_t b : out) ASSERT_EQ(b, 0xEE) << length;
  }
  // Being a multiple of 16, the limit rounds up to itself and still fits in an int32_t.
  EXPECT_EQ(AES::kMaxEncryptLength % 16, 0);
}

TEST(AESTest, EncryptNPadsTheLastBlockWithZeros) {
  const AES aes = readyContext(128, countingKey(128));
  std::vector<uint8_t> in(20);
  for (size_t k = 0; k < in.size(); ++k) in[k] = static_cast<uint8_t>(0xC0 + k);
  uint8_t out[32];
  ASSERT_EQ(aes.EncryptN(in.data(), out, 20), 32);

  uint8_t first[16];
  aes.Encrypt(in.data(), first);
  EXPECT_EQ(0, std::memcmp(out, first, 16));
  // Bytes 16 to 19 of the input are followed by 12 zeros. Encrypting this block on its own must
  // give the second half of the output, which also shows that no block depends on the one before
  // it.
  uint8_t padded[16] = {};
  std::memcpy(padded, in.data() + 16, 4);
  uint8_t second[16];
  aes.Encrypt(padded, second);
  EXPECT_EQ(0, std::memcmp(out + 16, second, 16));

  // The receiver's side: all 32 bytes decrypt to the 20 and a zero pad.
  uint8_t back[32];
  // DecryptN returns the full 32 and does not strip the pad, so the real length of 20 has to be
  // known by other means.
  ASSERT_EQ(aes.DecryptN(out, back, 32), 32);
  EXPECT_EQ(0, std::memcmp(back, in.data(), 20));
  for (int k = 20; k < 32; ++k) EXPECT_EQ(back[k], 0) << k;
}

TEST(AESTest, EncryptNInPlace) {
  const AES aes = readyContext(128, countingKey(128));
  // Encrypting 40 bytes writes 48, so a buffer used in place needs room for the rounded-up length,
  // not just for the data.
  uint8_t buffer[48] = {};
  for (int k = 0; k < 40; ++k) buffer[k] = static_cast<uint8_t>(k * 7);
  uint8_t copy[48];
  // The copy is taken before the in-place call, because that call overwrites its own input. It
  // serves both as the source for the separate output and as the reference for the round trip.
  std::memcpy(copy, buffer, sizeof copy);
  uint8_t separate[48];
  ASSERT_EQ(aes.EncryptN(copy, separate, 40), 48);
  ASSERT_EQ(aes.EncryptN(buffer, buffer, 40), 48);
  EXPECT_EQ(0, std::memcmp(buffer, separate, 48));
  ASSERT_EQ(aes.DecryptN(buffer, buffer, 48), 48);
  EXPECT_EQ(0, std::memcmp(buffer, copy, 40));
}

class AESPrintKey : public ::testing::Test {
protected:
  // The switch is global to the process, so it is turned off even when a test stops at a failed
  // assertion; otherwise later tests would run with printing on.
  void TearDown() override { network::setKeyPrintAllowed(false); }
};

TEST_F(AESPrintKey, PrintsTheFirstSixteenKeyBytesOnlyWhenAllowed) {
  // The key has 32 bytes but only the first 16 are expected in the output. KeySetup is not called:
  // printing needs just the key that was read.
  AES aes(256);
  const std::vector<uint8_t> key = countingKey(256);
  aes.ReadCipherKey(key.data());

  network::setKeyPrintAllowed(false);
  ::testing::internal::CaptureStdout();
  aes.printKEY();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  network::setKeyPrintAllowed(true);
  ::testing::internal::CaptureStdout();
  aes.printKEY();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "000102030405060708090a0b0c0d0e0f\n");
}

// The switch as a fresh process reads it: each case runs in a newly started copy of the test
// binary (the threadsafe death-test style executes it again), with the environment variable
// set as the case says. Only "1" turns it on; setKeyPrintAllowed overrides the environment.
TEST(KeyPrintSwitch, OffUnlessTheEnvironmentSaysOne) {
  const char* kName = "VANTOR_NETWORK_PRINT_KEYS";
  const char* saved = std::getenv(kName);
  // The text is copied because setenv and unsetenv may invalidate the pointer from getenv. After
  // this, saved serves only to tell an unset variable from an empty one.
  const std::string savedValue = saved != nullptr ? saved : "";
  const std::string savedStyle = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");

  const struct {
    const char* value;  // null: unset
    bool allowed;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"yes", false}, {"11", false}, {"1", true}};
  for (const auto& c : cases) {
    if (c.value != nullptr) {
      setenv(kName, c.value, 1);
    } else {
      unsetenv(kName);
    }
    // The child reports the switch through its exit code, 1 for allowed and 0 for not. The
    // variable has to be set before this line, since the child inherits the environment when it
    // starts.
    EXPECT_EXIT(std::_Exit(network::isKeyPrintAllowed() ? 1 : 0), ::testing::ExitedWithCode(c.allowed ? 1 : 0), "")
        << (c.value != nullptr ? c.value : "(unset)");
  }
  // With the variable at "1" the child would exit with 1 on its own, so an exit code of 0 shows
  // that the explicit call wins.
  setenv(kName, "1", 1);
  EXPECT_EXIT(
      {
        network::setKeyPrintAllowed(false);
        std::_Exit(network::isKeyPrintAllowed() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");

  // A variable that was unset before is removed again and not left empty, so the tests that follow
  // see the same environment.
  if (saved != nullptr) {
    setenv(kName, savedValue.c_str(), 1);
  } else {
    unsetenv(kName);
  }
  GTEST_FLAG_SET(death_test_style, savedStyle);
}

}  // namespace
