// The game-server clients' cryptography, each beside OpenSSL on the same input in the same
// run. Counters: ours and the peer's time per operation, ratio = ours / peer (time), and
// speed = peer / ours (the share of the peer's speed we reach).
// - AES-128 ECB over 8 KiB: AES::EncryptN against 512 calls of AES_encrypt, the library's
//   table implementation. Goal: speed of at least 0.5.
// - One RSA-512 decryption (512-bit private exponent and modulus) with the pauses off:
//   RSA512::exec, with its schoolbook products and bitwise long division, against BN_mod_exp
//   of the same numbers. Goal: ours below 30 ms.
// - MD5 of 16 KiB: md5::generate against OpenSSL's MD5. Goal: speed of at least 0.6.
#include <benchmark/benchmark.h>
#include <openssl/aes.h>
#include <openssl/bn.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/network/AES.h"
#include "game/network/MD5.h"
#include "game/network/RSA512.h"

// OpenSSL's one-shot MD5; its header's context type has the name of ours, so the function is
// declared here as the library exports it.
extern "C" unsigned char* MD5(const unsigned char* data, size_t length, unsigned char* digest);

namespace {

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void setCounters(benchmark::State& state, double ours, double peer, int64_t runs, const char* unit) {
  const double n = static_cast<double>(runs);
  state.counters[std::string("ours_") + unit] = ours / n;
  state.counters[std::string("peer_") + unit] = peer / n;
  state.counters["ratio"] = peer > 0 ? ours / peer : 0;
  state.counters["speed"] = ours > 0 ? peer / ours : 0;
}

// AES-128 ECB ----------------------------------------------------------------------------

constexpr int kAesBytes = 8192;

void BM_AES128_ECB_8KiB(benchmark::State& state) {
  std::mt19937 random(8192);
  uint8_t key[16];
  for (uint8_t& b : key) b = static_cast<uint8_t>(random());
  std::vector<uint8_t> plain(kAesBytes);
  for (uint8_t& b : plain) b = static_cast<uint8_t>(random());
  std::vector<uint8_t> ours(kAesBytes);
  std::vector<uint8_t> peer(kAesBytes);

  AES aes;
  aes.ReadCipherKey(key);
  aes.KeySetup();
  AES_KEY peerKey;
  AES_set_encrypt_key(key, 128, &peerKey);

  // Rounds of several passes each, so the clock's own cost is small beside them.
  constexpr int kPasses = 16;
  double oursTime = 0;
  double peerTime = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int p = 0; p < kPasses; ++p) {
      aes.EncryptN(plain.data(), ours.data(), kAesBytes);
      benchmark::DoNotOptimize(ours.data());
      benchmark::ClobberMemory();
    }
    oursTime += microsecondsSince(start);
    start = Clock::now();
    for (int p = 0; p < kPasses; ++p) {
      for (int k = 0; k < kAesBytes; k += 16) AES_encrypt(plain.data() + k, peer.data() + k, &peerKey);
      benchmark::DoNotOptimize(peer.data());
      benchmark::ClobberMemory();
    }
    peerTime += microsecondsSince(start);
    runs += kPasses;
  }
  if (ours != peer) state.SkipWithError("the ciphertexts differ");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPasses * kAesBytes);
  setCounters(state, oursTime, peerTime, runs, "us");
}
BENCHMARK(BM_AES128_ECB_8KiB)->Unit(benchmark::kMicrosecond);

// RSA-512 decryption ---------------------------------------------------------------------

struct RsaInput {
  std::string modulus;
  std::string exponent;
  uint8_t block[64];
  BIGNUM* n = nullptr;
  BIGNUM* d = nullptr;
  BIGNUM* c = nullptr;
};

// A key set with a 512-bit modulus and the encryption of a random block under its public half.
const RsaInput& rsaInput() {
  static const RsaInput input = [] {
    RsaInput in;
    BN_CTX* context = BN_CTX_new();
    BIGNUM* p = BN_new();
    BIGNUM* q = BN_new();
    BIGNUM* phi = BN_new();
    BIGNUM* e = BN_new();
    BIGNUM* m = BN_new();
    in.n = BN_new();
    in.d = BN_new();
    in.c = BN_new();
    BN_set_word(e, 65537);
    for (;;) {
      BN_generate_prime_ex(p, 256, 0, nullptr, nullptr, nullptr);
      BN_generate_prime_ex(q, 256, 0, nullptr, nullptr, nullptr);
      BN_mul(in.n, p, q, context);
      BN_sub_word(p, 1);
      BN_sub_word(q, 1);
      BN_mul(phi, p, q, context);
      if (BN_num_bits(in.n) == 512 && BN_mod_inverse(in.d, e, phi, context) != nullptr && BN_num_bits(in.d) > 500) break;
    }
    BN_rand_range(m, in.n);
    BN_mod_exp(in.c, m, e, in.n, context);
    BN_bn2lebinpad(in.c, in.block, 64);
    char* text = BN_bn2dec(in.n);
    in.modulus = text;
    OPENSSL_free(text);
    text = BN_bn2dec(in.d);
    in.exponent = text;
    OPENSSL_free(text);
    for (BIGNUM* b : {p, q, phi, e, m}) BN_free(b);
    BN_CTX_free(context);
    return in;
  }();
  return input;
}

void BM_RSA512_Decrypt(benchmark::State& state) {
  const RsaInput& in = rsaInput();
  RSA512 rsa;
  rsa.setPub_Key(in.modulus.c_str());
  rsa.setLoc_Key(in.exponent.c_str());
  rsa.setPause(false);
  rsa.setIn_Data(in.block);
  BN_CTX* context = BN_CTX_new();
  BIGNUM* result = BN_new();

  double oursTime = 0;
  double peerTime = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    rsa.exec();
    oursTime += microsecondsSince(start);
    start = Clock::now();
    BN_mod_exp(result, in.c, in.d, in.n, context);
    peerTime += microsecondsSince(start);
    ++runs;
  }
  uint8_t ours[64];
  uint8_t peer[64];
  rsa.putOut_Data(ours);
  BN_bn2lebinpad(result, peer, 64);
  if (std::memcmp(ours, peer, 64) != 0) state.SkipWithError("the decryptions differ");
  setCounters(state, oursTime / 1000, peerTime / 1000, runs, "ms");
  BN_free(result);
  BN_CTX_free(context);
}
BENCHMARK(BM_RSA512_Decrypt)->Iterations(40)->Unit(benchmark::kMillisecond);

// MD5 ------------------------------------------------------------------------------------

constexpr int kMd5Bytes = 16384;

void BM_MD5_16KiB(benchmark::State& state) {
  std::mt19937 random(16384);
  std::vector<uint8_t> data(kMd5Bytes);
  for (uint8_t& b : data) b = static_cast<uint8_t>(random());
  const md5 m;
  uint8_t ours[16];
  uint8_t peer[16];
  constexpr int kPasses = 8;
  double oursTime = 0;
  double peerTime = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int p = 0; p < kPasses; ++p) {
      m.generate(data.data(), kMd5Bytes, ours);
      benchmark::DoNotOptimize(ours);
      benchmark::ClobberMemory();
    }
    oursTime += microsecondsSince(start);
    start = Clock::now();
    for (int p = 0; p < kPasses; ++p) {
      MD5(data.data(), kMd5Bytes, peer);
      benchmark::DoNotOptimize(peer);
      benchmark::ClobberMemory();
    }
    peerTime += microsecondsSince(start);
    runs += kPasses;
  }
  if (std::memcmp(ours, peer, 16) != 0) state.SkipWithError("the digests differ");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPasses * kMd5Bytes);
  setCounters(state, oursTime, peerTime, runs, "us");
}
BENCHMARK(BM_MD5_16KiB)->Unit(benchmark::kMicrosecond);

}  // namespace
