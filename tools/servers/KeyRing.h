// The servers' halves of the game servers' key sets: for each of the ten sets of a key table the
// modulus and public exponent as OpenSSL numbers, with the hash the certification block names
// the set by. The cabinet holds the private halves in its key file; a server made from the same
// file encrypts the session key so that only that cabinet reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/network/VyntCrypt.h"

namespace servers {

class KeyRing {
public:
  KeyRing();
  ~KeyRing();
  KeyRing(const KeyRing&) = delete;
  KeyRing& operator=(const KeyRing&) = delete;

  // The ring of a valid key table, its hashes by the cabinet's own key-set hash. Null with the
  // reason (naming no key) when the table is not valid or a number does not parse.
  static std::unique_ptr<KeyRing> fromTable(const sRSAKeyTable& table, std::string* reason);
  // The ring of the cabinet's key file (owner-only, as the cabinet demands of it).
  static std::unique_ptr<KeyRing> fromFile(const char* path, std::string* reason);

  // c = m^e mod n of set index for a 64-byte little-endian m; false for a set out of range.
  bool encrypt(int set, const uint8_t m[64], uint8_t c[64]) const;
  uint32_t hash(int set) const { return set >= 0 && set < sRSAKeyTable::kSets ? hashes_[set] : 0; }
  const sRSAKeyTable& table() const { return table_; }

private:
  friend const KeyRing& testKeyRing();
  struct Half;
  sRSAKeyTable table_{};
  std::unique_ptr<Half[]> halves_;
  uint32_t hashes_[sRSAKeyTable::kSets] = {};
};

// A key table of ten fresh RSA-512 sets and fixed hash constants; the same table each time in
// one process (made once).
const sRSAKeyTable& testKeyTable();
// Its ring, whose hashes are computed by testHash, independently of the cabinet's code.
const KeyRing& testKeyRing();
// Installs the test table as rsa_all_data (or clears it: not valid).
void installTestKeyTable(bool valid = true);
// The hash of set index under the test table's constants, computed independently of the code
// under test.
uint32_t testHash(int index);

// AES-128-ECB with OpenSSL (whole blocks of data; a tail short of 16 bytes is left out).
std::vector<uint8_t> aesEcb(const std::vector<uint8_t>& key, const uint8_t* data, size_t n, bool encrypt);

}  // namespace servers
