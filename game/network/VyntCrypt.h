// The certification exchange that begins every game-server connection and the per-connection
// session cipher. The server sends a block RSA-encrypted under one of the ten key sets of the
// key table; the cabinet decrypts it with the set's private exponent, takes the low 16 bytes as
// the AES-128 key and answers with a 48-byte identification block under that key. Everything
// after travels AES-128-ECB encrypted.
//
// The key table is provisioned data: a key file whose path is a setting (see
// loadRSAKeyTable). Without a valid table no certification succeeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/network/AES.h"
#include "game/network/RSA512.h"

class cTCPSocket;

// One key set: the modulus and the private exponent as decimal texts, a third decimal number
// (the cabinet never reads it; the key file carries the public exponent there, which the test
// servers use) and a 32-bit word the cabinet never reads.
struct sRSAKeySet {
  static constexpr size_t kDigits = 155;  // the most decimal digits of a number below 2^512
  char modulus[kDigits + 1];
  char exponent[kDigits + 1];
  char publicExponent[kDigits + 1];
  uint32_t word;
};

// The key table with the key-set hash's constants: multiplier W, XOR constant E, table T.
struct sRSAKeyTable {
  static constexpr int kSets = 10;
  sRSAKeySet set[kSets];
  uint32_t uW;
  uint32_t uE;
  uint32_t uE2[16];
  bool bValid;  // false until a complete table has been loaded
};

// The cabinet's key table, read once before the game-server clients are made.
extern sRSAKeyTable rsa_all_data;

// Parses a key file's text into table (bValid set). Lines, blanks between fields, "#" starts a
// comment line:
//   W <word>            the hash multiplier
//   E <word>            the hash XOR constant
//   T <word> x 16       the hash table
//   SET <n> <modulus> <exponent> <public exponent> <word>   n from 0 to 9, each set once
// Words are decimal or 0x-hexadecimal 32-bit numbers; the three numbers of a set are 1 to 155
// decimal digits, the modulus and the exponent below 2^512 and the modulus above 1. False with
// the reason (naming no key) and a table that is not valid when anything is missing or wrong.
bool parseRSAKeyTable(const char* text, size_t length, sRSAKeyTable* table, std::string* reason);
// Reads the key file at path into table. A file that group or others may read or write is
// refused, as is one that is not a regular file or larger than 64 KiB.
bool loadRSAKeyTable(const char* path, sRSAKeyTable* table, std::string* reason);
// Loads rsa_all_data from the setting's path (network settings keyTablePath) once; later calls
// return the first result. A failure prints one notice to standard error.
bool loadGameServerKeys();
// Writes a key table in the key file's form (the data-tree generator and the tests).
std::string formatRSAKeyTable(const sRSAKeyTable& table);

// What the certification answer says about the cabinet. The default source reads the arcade
// object's identifier, the online service's place id and the clock difference (-1 until the
// network status monitor measures one); tests install their own.
namespace network {
struct CertificationIdentity {
  char identifier[13];     // up to 12 characters
  uint16_t placeId;        // low 16 bits of the online service's place id
  int32_t clockDifference; // ms to the player-database server, -1 when not measured
};
using IdentityFunction = CertificationIdentity (*)();
CertificationIdentity certificationIdentity();
IdentityFunction setIdentityFunction(IdentityFunction function);  // null: the default source
// The network status monitor's measured clock difference (-1: not measured).
void setMeasuredClockDifference(int32_t difference);
// Sends every byte on the socket, waiting for room in its buffer; false when the send fails or
// the peer takes nothing for 5 s.
bool sendAllTCP(cTCPSocket* socket, const uint8_t* data, int32_t length);
}  // namespace network

// The cipher context of one connection.
class Vynt_AES {
public:
  static constexpr int32_t kStagingSize = 8196;

  Vynt_AES() : aes(128), aes2(128) {}

  // Empties the staging area: a new connection starts with no leftover cipher bytes.
  void clearStaging() { nStaged = 0; }

  uint32_t uSession = 0;
  AES aes;   // both directions of the TCP connections
  AES aes2;  // not used on the TCP connections
  int32_t nStaged = 0;
  uint8_t staging[kStagingSize] = {};
};

class Vynt_Crypt {
public:
  static constexpr int32_t kAreaSize = 8196;
  static constexpr int32_t kBlockSize = 72;
  static constexpr int32_t kAnswerSize = 48;
  static constexpr int32_t kSets = sRSAKeyTable::kSets;

  Vynt_Crypt();
  virtual ~Vynt_Crypt();
  Vynt_Crypt(const Vynt_Crypt&) = delete;
  Vynt_Crypt& operator=(const Vynt_Crypt&) = delete;

  // The key-set hash of a NUL-terminated text under table's constants (rsa_all_data's when
  // null); 0 for an empty text.
  static uint32_t getHash(const char* text, const sRSAKeyTable* table = nullptr);

  // Loads set index of the table (an index above 9 does nothing); the remembered hash stays.
  void setup_RSA_Key(const sRSAKeyTable* table, uint32_t index);
  // Loads the first set whose modulus hashes to hash and remembers index and hash; nothing
  // changes when none does.
  void change_RSA_Key(uint32_t hash);
  // The first of count sets whose modulus hashes to hash; -1 when none.
  static int32_t find_RSA_PubKey(uint32_t hash, const sRSAKeyTable* table, int32_t count);

  // Processes the 72-byte block in the certification input area; returns 0.
  int32_t receive_Certification(Vynt_AES* context);
  // The 48-byte answer, encrypted into the cipher output area; returns 48.
  int32_t make_CertificationData(Vynt_AES* context);
  // Encrypts length bytes of message (rounded up to 16, a zero pad) into the cipher output area
  // and sends them all; the rounded length, or -1 when it does not fit or the send fails.
  int32_t AES_send_TCP(cTCPSocket* socket, const uint8_t* message, int32_t length, Vynt_AES* context);
  // Receives into the staging area and decrypts its whole blocks into destination (at most
  // room rounded down to 16): the decrypted count, 0 when nothing was decrypted yet, -1 when
  // the peer closed, the receive failed or the staging area is full.
  int32_t AES_recv_TCP(cTCPSocket* socket, uint8_t* destination, int32_t room, Vynt_AES* context);
  // Does nothing; returns 0.
  int32_t Certification(Vynt_AES* context);
  // Sends the 48 encrypted bytes of the answer in the cipher output area.
  bool sendCertificationData(cTCPSocket* socket) const;

  // Whether the key table is usable: the transport fails a certification at once otherwise.
  static bool isKeyTableValid() { return rsa_all_data.bValid; }

  int32_t getKeyIndex() const { return nKeyIndex; }
  uint32_t getKeyHash() const { return uKeyHash; }
  bool isKeyReady() const { return bKeyReady != 0; }
  uint8_t* getCertificationArea() { return certIn; }
  const uint8_t* getCipherOutput() const { return cipherOut; }
  const uint8_t* getAnswer() const { return answer; }
  RSA512& getRSA() { return rsa; }
  // How many RSA exponentiations this object has run (a repeated block runs none).
  uint32_t getRSACount() const { return uRSACount; }

protected:
  // Steps 1 to 4 of processing a certification block, with the key-ready flag of the caller.
  void processBlock(Vynt_AES* context, int32_t* keyReady);
  // The answer with the given word at offset 36 and 40, encrypted; returns 48.
  int32_t makeAnswer(Vynt_AES* context, int32_t word36, int32_t word40);

  int32_t nKeyIndex;
  uint32_t uKeyHash;
  RSA512 rsa;
  uint8_t cipherOut[kAreaSize];
  uint8_t certIn[kAreaSize];
  uint8_t answer[kAnswerSize];
  int32_t bKeyReady;
  uint32_t uRSACount = 0;
};

// The screenshot server's certification: an 80-byte block that also carries the upload's
// piece size, and an answer with the player id and the upload size.
class Vynt_SST_Crypt : public Vynt_Crypt {
public:
  static constexpr int32_t kBlockSizeSST = 80;

  int32_t receive_CertificationSST(Vynt_AES* context, int32_t* pieceSize);
  int32_t make_CertificationDataSST(Vynt_AES* context, int32_t playerId, int32_t totalSize);
  int32_t CertificationSST(Vynt_AES* context);

  bool isKeyReadySST() const { return bKeyReadySST != 0; }

private:
  int32_t bKeyReadySST = 0;
};
