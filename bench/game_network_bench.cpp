// The game-server clients' cryptography, each beside OpenSSL on the same input in the same
// run. Counters: ours and the peer's time per operation, ratio = ours / peer (time), and
// speed = peer / ours (the share of the peer's speed we reach).
// - AES-128 ECB over 8 KiB: AES::EncryptN against 512 calls of AES_encrypt, the library's
//   table implementation. Goal: speed of at least 0.5.
// - One RSA-512 decryption (512-bit private exponent and modulus) with the pauses off:
//   RSA512::exec, with its schoolbook products and bitwise long division, against BN_mod_exp
//   of the same numbers. Goal: ours below 30 ms.
// - MD5 of 16 KiB: md5::generate against OpenSSL's MD5. Goal: speed of at least 0.6.
// - 10,000 own-car datagrams (112 bytes) over loopback: the UDP client's receive job into a
//   vehicle watcher against a plain recvfrom loop on an identical socket. Counters: datagrams
//   per second of each and speed = ours / plain. Goal: speed of at least 0.8.
#include <benchmark/benchmark.h>
#include <openssl/aes.h>
#include <openssl/bn.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "game/network/AES.h"
#include "game/network/UDPClient.h"
#include "game/network/UDPWatcher.h"
#include "game/util/JobThread.h"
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

// UDP receive -----------------------------------------------------------------------------

namespace {

constexpr int kDatagrams = 10000;
constexpr uint16_t kOursPort = 47311;
constexpr uint16_t kPlainPort = 47312;
constexpr uint32_t kCarId = 0x0B0B0B0Bu;

cHostEntry loopback(uint16_t port) {
  cHostEntry e;
  e._addr.sin_family = AF_INET;
  e._addr.sin_port = htons(port);
  e._addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return e;
}

// Room for the whole burst, so that neither side loses datagrams to a full buffer.
void growBuffer(int fd) {
  const int bytes = 32 << 20;
  if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof(bytes)) != 0)
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
}

class CountingWatcher : public cUDPVecicleKelmWatcher {
public:
  CountingWatcher() : cUDPVecicleKelmWatcher(kCarId) {}
  bool onReceive(void* datagram) override {
    const bool dropped = cUDPVecicleKelmWatcher::onReceive(datagram);
    if (!dropped) seen.fetch_add(1, std::memory_order_relaxed);
    return dropped;
  }
  std::atomic<int> seen{0};
};

// Sends the burst; returns the seconds until count() reached it (or gave up after 10 s) and the
// count reached.
template <class F>
double burst(int sender, uint16_t port, F count, int* reached) {
  uint8_t d[112] = {};
  d[0] = 0x4D;
  d[1] = 0x56;
  d[2] = 112;
  std::memcpy(d + 8, &kCarId, 4);
  const cHostEntry to = loopback(port);
  const auto start = Clock::now();
  for (int i = 0; i < kDatagrams; ++i)
    ::sendto(sender, d, sizeof d, 0, reinterpret_cast<const sockaddr*>(&to._addr), sizeof to._addr);
  while (count() < kDatagrams && Clock::now() - start < std::chrono::seconds(10)) std::this_thread::yield();
  *reached = count();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

void BM_UDPReceive_10000(benchmark::State& state) {
  cJobThread pool;
  cJobThread::_pInstance = &pool;
  pool.initialize(1);
  const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
  double oursRate = 0, plainRate = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    // Ours: the client's receive job into the watcher.
    auto* client = new cUDPClient();
    cUDPClient::_pInstance = client;
    client->initialize();
    client->create(loopback(kOursPort), loopback(kOursPort));
    growBuffer(client->pRecvSocket->_nDescriptor);
    CountingWatcher watcher;
    client->addWatcher(&watcher);
    int oursReached = 0;
    const double ours = burst(sender, kOursPort, [&] { return watcher.seen.load(); }, &oursReached);
    client->removeWatcher(&watcher);
    client->destroy();
    delete client;
    cUDPClient::_pInstance = nullptr;

    // The peer: an identical bound socket read by a plain recvfrom loop.
    const int plainFd = ::socket(AF_INET, SOCK_DGRAM, 0);
    cHostEntry bindTo = loopback(kPlainPort);
    bindTo._addr.sin_addr.s_addr = htonl(INADDR_ANY);
    ::bind(plainFd, reinterpret_cast<const sockaddr*>(&bindTo._addr), sizeof bindTo._addr);
    growBuffer(plainFd);
    std::atomic<int> plainSeen{0};
    std::thread reader([&] {
      uint8_t buffer[1472];
      sockaddr_in from{};
      while (plainSeen.load() < kDatagrams) {
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(plainFd, buffer, sizeof buffer, MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &len);
        if (n <= 0) {
          if (plainSeen.load() < 0) break;
          std::this_thread::yield();
          continue;
        }
        uint32_t id;
        std::memcpy(&id, buffer + 8, 4);
        if (id == kCarId) plainSeen.fetch_add(1);
      }
    });
    int plainReached = 0;
    const double plain = burst(sender, kPlainPort, [&] { return plainSeen.load(); }, &plainReached);
    if (plainReached < kDatagrams) plainSeen.store(-kDatagrams * 2);
    reader.join();
    ::close(plainFd);

    oursRate += oursReached / ours;
    plainRate += plainReached / plain;
    ++runs;
  }
  ::close(sender);
  cJobThread::_pInstance = nullptr;
  const double n = static_cast<double>(runs);
  state.counters["ours_per_s"] = oursRate / n;
  state.counters["plain_per_s"] = plainRate / n;
  state.counters["speed"] = plainRate > 0 ? oursRate / plainRate : 0;
}
BENCHMARK(BM_UDPReceive_10000)->Iterations(5)->Unit(benchmark::kMillisecond);

