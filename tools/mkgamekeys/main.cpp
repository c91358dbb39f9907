// mkgamekeys <path>: writes a game-server key file (owner-only) with ten fresh RSA-512 key sets
// (public exponent 65537) and fresh hash constants, when no file is there. The numbers come
// from the kernel's random source; the primes are found with the game's VLONG arithmetic
// (trial division, then Miller-Rabin), and every set is checked by a round trip before it is
// written. An existing file is kept: its keys are the cabinet's.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/network/VLONG.h"
#include "game/network/VyntCrypt.h"

namespace {

FILE* g_random = nullptr;

void randomBytes(uint8_t* out, size_t n) {
  if (std::fread(out, 1, n, g_random) != n) {
    std::fprintf(stderr, "mkgamekeys: the random source failed\n");
    std::exit(1);
  }
}

VLONG small(uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                  static_cast<uint8_t>(v >> 24)};
  VLONG x;
  x.setFromByteData(b, 4);
  return x;
}

uint32_t modSmall(const VLONG& a, uint32_t m) {
  VLONG q, r;
  q.getDivide(a, small(m), r);
  return r.getLimb(0);
}

bool isOne(const VLONG& a) { return a.getLength() == 1 && a.getLimb(0) == 1; }

// a * b mod m.
VLONG mulMod(const VLONG& a, const VLONG& b, const VLONG& m) {
  VLONG p, q, r;
  p.getProduct(a, b);
  q.getDivide(p, m, r);
  return r;
}

bool millerRabin(const VLONG& n, int rounds) {
  VLONG nMinus1 = n;
  VLONG::setAbsSub(nMinus1, small(1));
  // n - 1 = d * 2^s.
  VLONG d = nMinus1;
  int s = 0;
  while ((d.getLimb(0) & 1) == 0) {
    VLONG q, r;
    q.getDivide(d, small(2), r);
    d = q;
    ++s;
  }
  for (int round = 0; round < rounds; ++round) {
    uint8_t bytes[32];
    randomBytes(bytes, sizeof bytes);
    VLONG a, q, r;
    a.setFromByteData(bytes, sizeof bytes);
    // a in [2, n - 2].
    VLONG range = n;
    VLONG::setAbsSub(range, small(3));
    q.getDivide(a, range, r);
    VLONG::setAbsAdd(r, small(2));
    VLONG x;
    x.getExpMod(r, d, n, false);
    if (isOne(x) || VLONG::Cmp(x, nMinus1) == 0) continue;
    bool composite = true;
    for (int k = 1; k < s; ++k) {
      x = mulMod(x, x, n);
      if (VLONG::Cmp(x, nMinus1) == 0) {
        composite = false;
        break;
      }
    }
    if (composite) return false;
  }
  return true;
}

// A 256-bit prime p with its two top bits set (so that two of them make 512 bits) and
// p - 1 prime to 65537.
VLONG prime256() {
  static const uint32_t smallPrimes[] = {3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61,
                                         67, 71, 73, 79, 83, 89, 97, 101, 103, 107, 109, 113, 127, 131, 137};
  for (;;) {
    uint8_t bytes[32];
    randomBytes(bytes, sizeof bytes);
    bytes[31] |= 0xC0;
    bytes[0] |= 1;
    VLONG p;
    p.setFromByteData(bytes, sizeof bytes);
    bool divisible = false;
    for (uint32_t sp : smallPrimes)
      if (modSmall(p, sp) == 0) {
        divisible = true;
        break;
      }
    if (divisible || modSmall(p, 65537) == 1) continue;
    if (millerRabin(p, 24)) return p;
  }
}

// The inverse of a modulo m (a and m coprime, m small).
uint32_t inverseSmall(uint32_t a, uint32_t m) {
  int64_t t = 0, newT = 1, r = m, newR = a;
  while (newR != 0) {
    const int64_t q = r / newR;
    t -= q * newT;
    std::swap(t, newT);
    r -= q * newR;
    std::swap(r, newR);
  }
  if (t < 0) t += m;
  return static_cast<uint32_t>(t);
}

bool makeSet(sRSAKeySet* set) {
  const uint32_t e = 65537;
  VLONG p = prime256(), q = prime256();
  if (VLONG::Cmp(p, q) == 0) return false;
  VLONG n;
  n.getProduct(p, q);
  if (n.getLeftFlag() != 511) return false;
  VLONG p1 = p, q1 = q, phi;
  VLONG::setAbsSub(p1, small(1));
  VLONG::setAbsSub(q1, small(1));
  phi.getProduct(p1, q1);
  // d = (1 + k * phi) / e with k * phi = -1 (mod e).
  const uint32_t r = modSmall(phi, e);
  if (r == 0) return false;
  const uint32_t k = (e - inverseSmall(r, e)) % e;
  VLONG kphi, d, rest;
  kphi.getProduct(small(k), phi);
  VLONG::setAbsAdd(kphi, small(1));
  d.getDivide(kphi, small(e), rest);
  if (!(rest.getLength() == 1 && rest.getLimb(0) == 0)) return false;
  // A round trip with a random message.
  uint8_t bytes[63];
  randomBytes(bytes, sizeof bytes);
  VLONG m, c, back;
  m.setFromByteData(bytes, sizeof bytes);
  c.getExpMod(m, small(e), n, false);
  back.getExpMod(c, d, n, false);
  if (VLONG::Cmp(m, back) != 0) return false;
  if (!n.setStrDEC(set->modulus, sizeof set->modulus) || !d.setStrDEC(set->exponent, sizeof set->exponent))
    return false;
  std::snprintf(set->publicExponent, sizeof set->publicExponent, "%u", e);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkgamekeys <key file>\n");
    return 2;
  }
  const std::string path = argv[1];
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return 0;  // kept
  g_random = std::fopen("/dev/urandom", "rb");
  if (g_random == nullptr) {
    std::fprintf(stderr, "mkgamekeys: no random source\n");
    return 1;
  }
  static sRSAKeyTable table;
  std::memset(&table, 0, sizeof table);
  for (int i = 0; i < sRSAKeyTable::kSets; ++i) {
    while (!makeSet(&table.set[i])) {
    }
    uint8_t w[4];
    randomBytes(w, 4);
    table.set[i].word = static_cast<uint32_t>(w[0] | w[1] << 8 | w[2] << 16) | static_cast<uint32_t>(w[3]) << 24;
  }
  uint8_t words[18 * 4];
  randomBytes(words, sizeof words);
  auto word = [&](int k) {
    return static_cast<uint32_t>(words[4 * k] | words[4 * k + 1] << 8 | words[4 * k + 2] << 16) |
           static_cast<uint32_t>(words[4 * k + 3]) << 24;
  };
  table.uW = word(0) | 1;  // an odd multiplier keeps the hash's low bits moving
  table.uE = word(1);
  for (int k = 0; k < 16; ++k) table.uE2[k] = word(2 + k);
  std::fclose(g_random);
  table.bValid = true;

  // Owner-only from the first byte, under a temporary name, then moved into place.
  const std::string temp = path + ".tmp";
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) {
    std::fprintf(stderr, "mkgamekeys: cannot create %s: %s\n", temp.c_str(), std::strerror(errno));
    return 1;
  }
  const std::string text = formatRSAKeyTable(table);
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  std::memset(&table, 0, sizeof table);
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    std::fprintf(stderr, "mkgamekeys: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
