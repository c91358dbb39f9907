// The servers' key halves, the tests' key table and the cipher.
#include "tools/servers/KeyRing.h"

#include <openssl/aes.h>
#include <openssl/bn.h>

#include <cstdio>
#include <cstring>

namespace servers {

struct KeyRing::Half {
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
  ~Half() {
    BN_free(n);
    BN_free(e);
  }
};

KeyRing::KeyRing() : halves_(new Half[sRSAKeyTable::kSets]) {}
KeyRing::~KeyRing() = default;

std::unique_ptr<KeyRing> KeyRing::fromTable(const sRSAKeyTable& table, std::string* reason) {
  if (!table.bValid) {
    if (reason != nullptr) *reason = "the key table is not valid";
    return nullptr;
  }
  auto ring = std::make_unique<KeyRing>();
  ring->table_ = table;
  for (int i = 0; i < sRSAKeyTable::kSets; ++i) {
    Half& h = ring->halves_[i];
    if (BN_dec2bn(&h.n, table.set[i].modulus) == 0 || BN_dec2bn(&h.e, table.set[i].publicExponent) == 0 ||
        BN_num_bits(h.n) > 512 || BN_is_zero(h.e)) {
      if (reason != nullptr) *reason = "key set " + std::to_string(i) + " does not parse";
      return nullptr;
    }
    ring->hashes_[i] = Vynt_Crypt::getHash(table.set[i].modulus, &table);
  }
  return ring;
}

std::unique_ptr<KeyRing> KeyRing::fromFile(const char* path, std::string* reason) {
  // The table is large; it stays off the stack.
  auto table = std::make_unique<sRSAKeyTable>();
  if (!loadRSAKeyTable(path, table.get(), reason)) return nullptr;
  std::unique_ptr<KeyRing> ring = fromTable(*table, reason);
  std::memset(table.get(), 0, sizeof *table);
  return ring;
}

bool KeyRing::encrypt(int set, const uint8_t m[64], uint8_t c[64]) const {
  if (set < 0 || set >= sRSAKeyTable::kSets) return false;
  BN_CTX* context = BN_CTX_new();
  BIGNUM* bm = BN_lebin2bn(m, 64, nullptr);
  BIGNUM* bc = BN_new();
  const bool ok = BN_mod_exp(bc, bm, halves_[set].e, halves_[set].n, context) == 1 &&
                  BN_bn2lebinpad(bc, c, 64) == 64;
  BN_free(bm);
  BN_free(bc);
  BN_CTX_free(context);
  return ok;
}

namespace {

constexpr uint32_t kW = 0x01000193u;
constexpr uint32_t kE = 0x5bd1e995u;
constexpr uint32_t kT[16] = {0x9e3779b9u, 0x7f4a7c15u, 0xf39cc060u, 0x5cedc834u, 0x1b873593u, 0xcc9e2d51u,
                             0x85ebca6bu, 0xc2b2ae35u, 0x27d4eb2fu, 0x165667b1u, 0xd3a2646cu, 0xfd7046c5u,
                             0xb55a4f09u, 0x9c6e2b7au, 0x3c6ef372u, 0xa54ff53au};

std::string toDec(const BIGNUM* b) {
  char* text = BN_bn2dec(b);
  std::string s = text;
  OPENSSL_free(text);
  return s;
}

// The key-set hash under the test constants, written here apart from the cabinet's.
uint32_t independentHash(const sRSAKeySet& set) {
  uint32_t h = 0;
  for (const char* p = set.modulus; *p != 0; ++p) {
    const uint32_t c = static_cast<uint8_t>(*p);
    h = (h * kW + (c ^ kE)) ^ kT[c & 15];
  }
  return h;
}

}  // namespace

const KeyRing& testKeyRing() {
  static KeyRing* ring = [] {
    auto* out = new KeyRing();
    BN_CTX* context = BN_CTX_new();
    BIGNUM *p = BN_new(), *q = BN_new(), *phi = BN_new(), *p1 = BN_new(), *q1 = BN_new(), *d = BN_new();
    for (int i = 0; i < sRSAKeyTable::kSets; ++i) {
      KeyRing::Half& pub = out->halves_[i];
      pub.n = BN_new();
      pub.e = BN_new();
      BN_set_word(pub.e, 65537);
      for (;;) {
        BN_generate_prime_ex(p, 256, 0, nullptr, nullptr, nullptr);
        BN_generate_prime_ex(q, 256, 0, nullptr, nullptr, nullptr);
        BN_mul(pub.n, p, q, context);
        BN_sub(p1, p, BN_value_one());
        BN_sub(q1, q, BN_value_one());
        BN_mul(phi, p1, q1, context);
        if (BN_num_bits(pub.n) == 512 && BN_mod_inverse(d, pub.e, phi, context) != nullptr) break;
      }
      sRSAKeySet& set = out->table_.set[i];
      std::snprintf(set.modulus, sizeof set.modulus, "%s", toDec(pub.n).c_str());
      std::snprintf(set.exponent, sizeof set.exponent, "%s", toDec(d).c_str());
      std::snprintf(set.publicExponent, sizeof set.publicExponent, "65537");
      set.word = 0x100u + static_cast<uint32_t>(i);
    }
    for (BIGNUM* b : {p, q, phi, p1, q1, d}) BN_free(b);
    BN_CTX_free(context);
    out->table_.uW = kW;
    out->table_.uE = kE;
    std::memcpy(out->table_.uE2, kT, sizeof kT);
    out->table_.bValid = true;
    for (int i = 0; i < sRSAKeyTable::kSets; ++i) out->hashes_[i] = independentHash(out->table_.set[i]);
    return out;
  }();
  return *ring;
}

const sRSAKeyTable& testKeyTable() { return testKeyRing().table(); }

void installTestKeyTable(bool valid) {
  rsa_all_data = testKeyTable();
  rsa_all_data.bValid = valid;
  if (!valid) std::memset(&rsa_all_data, 0, sizeof rsa_all_data);
}

uint32_t testHash(int index) { return independentHash(testKeyTable().set[index]); }

std::vector<uint8_t> aesEcb(const std::vector<uint8_t>& key, const uint8_t* data, size_t n, bool encrypt) {
  AES_KEY k;
  if (encrypt)
    AES_set_encrypt_key(key.data(), 128, &k);
  else
    AES_set_decrypt_key(key.data(), 128, &k);
  std::vector<uint8_t> out(n / 16 * 16);
  for (size_t i = 0; i + 16 <= n; i += 16) {
    if (encrypt)
      AES_encrypt(data + i, out.data() + i, &k);
    else
      AES_decrypt(data + i, out.data() + i, &k);
  }
  return out;
}

}  // namespace servers
