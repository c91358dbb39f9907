// The certification exchange and the session cipher: the key-set hash, the key file's checks,
// the certification's key-set search and block reuse, the answer's fields, and the staging of
// received cipher bytes, with OpenSSL as the servers' side.
#include "game/network/VyntCrypt.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/network/NetworkClock.h"
#include "game/network/Socket.h"
#include "tools/servers/ScriptedServers.h"
#include "game/util/LittleEndian.h"

namespace {

network::CertificationIdentity testIdentity() {
  network::CertificationIdentity id{};
  std::memcpy(id.identifier, "ABCD12345678", 12);
  id.placeId = 0x2345;
  id.clockDifference = -1;
  return id;
}

network::CertificationIdentity shortIdentity() {
  network::CertificationIdentity id{};
  std::strcpy(id.identifier, "XY9");
  id.placeId = 7;
  id.clockDifference = 1234;
  return id;
}

void noSleep(uint32_t) {}

class VyntCryptTest : public ::testing::Test {
protected:
  void SetUp() override {
    servers::installTestKeyTable();
    previousSleep_ = network::setSleepFunction(noSleep);
    previousIdentity_ = network::setIdentityFunction(testIdentity);
  }
  void TearDown() override {
    network::setSleepFunction(previousSleep_);
    network::setIdentityFunction(previousIdentity_);
    servers::installTestKeyTable(false);
  }

  // A server's block: m (63 random bytes, below every modulus) encrypted with set's public
  // half, the session value and a hash.
  struct Block {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> key;
  };
  static Block makeBlock(int set, uint32_t hash, uint32_t session, int size = 72, int32_t pieceSize = 0) {
    // A fake server makes blocks; one connection's worth is all that is needed here.
    Block b;
    b.bytes.assign(static_cast<size_t>(size), 0);
    servers::ConnectionScript script;
    script.keySet = set;
    script.useHashOverride = true;
    script.hashOverride = hash;
    script.session = session;
    script.pieceSize = pieceSize;
    BlockMaker maker;
    maker.make(script, size, &b);
    return b;
  }
  // Reaches the fake server's block maker through a socket pair.
  class BlockMaker : public servers::ScriptedGameServer {
  public:
    void make(const servers::ConnectionScript& script, int size, Block* out) {
      int sv[2];
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
      servers::ConnectionRecord record;
      ASSERT_TRUE(sendBlock(sv[0], script, &record, size));
      ASSERT_EQ(::recv(sv[1], out->bytes.data(), out->bytes.size(), MSG_WAITALL),
                static_cast<ssize_t>(out->bytes.size()));
      out->key = record.key;
      ::close(sv[0]);
      ::close(sv[1]);
    }
  };

  static void load(Vynt_Crypt& crypt, const Block& block) {
    std::memcpy(crypt.getCertificationArea(), block.bytes.data(), block.bytes.size());
  }
  // The key the context's cipher holds, seen through what it encrypts.
  static bool cipherUsesKey(const Vynt_AES& context, const std::vector<uint8_t>& key) {
    uint8_t plain[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, ours[16];
    context.aes.Encrypt(plain, ours);
    return servers::aesEcb(key, plain, 16, true) == std::vector<uint8_t>(ours, ours + 16);
  }

  network::SleepFunction previousSleep_ = nullptr;
  network::IdentityFunction previousIdentity_ = nullptr;
};

TEST_F(VyntCryptTest, HashFollowsItsFormula) {
  sRSAKeyTable t{};
  t.uW = 1;
  EXPECT_EQ(Vynt_Crypt::getHash("", &t), 0u);
  EXPECT_EQ(Vynt_Crypt::getHash("abc", &t), 97u + 98u + 99u);  // W 1, E 0, T 0: the byte sum
  t.uW = 31;
  t.uE = 0xFF;
  t.uE2[1] = 0x80000000u;  // 'a' is 97, 97 mod 16 = 1
  EXPECT_EQ(Vynt_Crypt::getHash("a", &t), (0u * 31u + (97u ^ 0xFFu)) ^ 0x80000000u);
  // High bytes count unsigned.
  t = sRSAKeyTable{};
  t.uW = 1;
  EXPECT_EQ(Vynt_Crypt::getHash("\xF0", &t), 0xF0u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Vynt_Crypt::getHash(servers::testKeyTable().set[i].modulus), servers::testHash(i));
  EXPECT_EQ(Vynt_Crypt::find_RSA_PubKey(servers::testHash(7), &rsa_all_data, 10), 7);
  EXPECT_EQ(Vynt_Crypt::find_RSA_PubKey(servers::testHash(7), &rsa_all_data, 7), -1);
  EXPECT_EQ(Vynt_Crypt::find_RSA_PubKey(0x12345678u, &rsa_all_data, 10), -1);
}

TEST_F(VyntCryptTest, FirstBlockSearchesEvenThoughSet2IsLoaded) {
  Vynt_Crypt crypt;
  Vynt_AES context;
  crypt.setup_RSA_Key(&rsa_all_data, 2);
  EXPECT_EQ(crypt.getKeyIndex(), 2);
  EXPECT_EQ(crypt.getKeyHash(), 0u);
  const Block b = makeBlock(5, servers::testHash(5), 0xCAFEF00D);
  load(crypt, b);
  EXPECT_EQ(crypt.receive_Certification(&context), 0);
  EXPECT_EQ(crypt.getKeyIndex(), 5);
  EXPECT_EQ(crypt.getKeyHash(), servers::testHash(5));
  EXPECT_EQ(context.uSession, 0xCAFEF00Du);
  EXPECT_TRUE(crypt.isKeyReady());
  // The key is the decrypted block's low 16 bytes.
  EXPECT_TRUE(cipherUsesKey(context, b.key));
}

TEST_F(VyntCryptTest, SameBlockKeepsTheKeyWithoutAnExponentiation) {
  Vynt_Crypt crypt;
  Vynt_AES context;
  crypt.setup_RSA_Key(&rsa_all_data, 2);
  const Block b = makeBlock(2, servers::testHash(2), 1);
  load(crypt, b);
  crypt.receive_Certification(&context);
  EXPECT_EQ(crypt.getRSACount(), 1u);
  // The same RSA block with another session value: the session changes, the key does not.
  Block again = b;
  le::put32(again.bytes.data() + 64, 2);
  load(crypt, again);
  crypt.receive_Certification(&context);
  EXPECT_EQ(crypt.getRSACount(), 1u);
  EXPECT_EQ(context.uSession, 2u);
  EXPECT_TRUE(cipherUsesKey(context, b.key));
  // A new block runs the exponentiation again.
  const Block fresh = makeBlock(2, servers::testHash(2), 3);
  load(crypt, fresh);
  crypt.receive_Certification(&context);
  EXPECT_EQ(crypt.getRSACount(), 2u);
  EXPECT_TRUE(cipherUsesKey(context, fresh.key));
}

TEST_F(VyntCryptTest, RememberedHashCausesNoSecondSearch) {
  Vynt_Crypt crypt;
  Vynt_AES context;
  crypt.setup_RSA_Key(&rsa_all_data, 2);
  load(crypt, makeBlock(7, servers::testHash(7), 1));
  crypt.receive_Certification(&context);
  ASSERT_EQ(crypt.getKeyIndex(), 7);
  // Were the sets searched again, set 7's hash would now find slot 3.
  std::swap(rsa_all_data.set[3], rsa_all_data.set[7]);
  const Block next = makeBlock(7, servers::testHash(7), 2);
  load(crypt, next);
  crypt.receive_Certification(&context);
  EXPECT_EQ(crypt.getKeyIndex(), 7);
  EXPECT_EQ(crypt.getRSACount(), 2u);
  EXPECT_TRUE(cipherUsesKey(context, next.key));
}

TEST_F(VyntCryptTest, UnknownHashKeepsTheCurrentSet) {
  Vynt_Crypt crypt;
  Vynt_AES context;
  crypt.setup_RSA_Key(&rsa_all_data, 2);
  const Block b = makeBlock(4, 0xDEADBEEF, 1);
  load(crypt, b);
  crypt.receive_Certification(&context);
  EXPECT_EQ(crypt.getKeyIndex(), 2);
  EXPECT_EQ(crypt.getKeyHash(), 0u);
  // Decrypted with set 2's exponent, the block gives another key than the server's.
  EXPECT_FALSE(cipherUsesKey(context, b.key));
  // setup_RSA_Key above 9 does nothing.
  crypt.setup_RSA_Key(&rsa_all_data, 10);
  EXPECT_EQ(crypt.getKeyIndex(), 2);
}

TEST_F(VyntCryptTest, AnswerFields) {
  Vynt_Crypt crypt;
  Vynt_AES context;
  crypt.setup_RSA_Key(&rsa_all_data, 2);
  const Block b = makeBlock(2, servers::testHash(2), 0x01020304);
  load(crypt, b);
  crypt.receive_Certification(&context);
  ASSERT_EQ(crypt.make_CertificationData(&context), 48);
  const std::vector<uint8_t> a = servers::aesEcb(b.key, crypt.getCipherOutput(), 48, false);
  EXPECT_EQ(le::get32(&a[0]), 0x01020304u);
  EXPECT_EQ(std::string(a.begin() + 4, a.begin() + 16), "ABCD12345678");  // no terminator
  EXPECT_EQ(std::string(a.begin() + 16, a.begin() + 20), "3.00");
  EXPECT_EQ(le::get32(&a[20]), 0u);
  EXPECT_EQ(std::string(a.begin() + 24, a.begin() + 28), "KWZP");
  EXPECT_EQ(le::get32(&a[28]), 0u);
  EXPECT_EQ(le::get16(&a[32]), 0x2345u);
  EXPECT_EQ(le::get16(&a[34]), 0u);
  EXPECT_EQ(static_cast<int32_t>(le::get32(&a[36])), -1);
  EXPECT_EQ(le::get32(&a[40]), 0u);
  EXPECT_EQ(le::get32(&a[44]), 0u);

  // A shorter identifier is zero-filled; the measured clock difference goes into offset 36.
  network::setIdentityFunction(shortIdentity);
  crypt.make_CertificationData(&context);
  const std::vector<uint8_t> s = servers::aesEcb(b.key, crypt.getCipherOutput(), 48, false);
  EXPECT_EQ(std::string(s.begin() + 4, s.begin() + 16), std::string("XY9\0\0\0\0\0\0\0\0\0", 12));
  EXPECT_EQ(le::get32(&s[36]), 1234u);
  EXPECT_EQ(le::get16(&s[32]), 7u);
}

TEST_F(VyntCryptTest, ScreenShotBlockAndAnswer) {
  Vynt_SST_Crypt crypt;
  Vynt_AES context;
  crypt.setup_RSA_Key(&rsa_all_data, 2);
  const Block b = makeBlock(2, servers::testHash(2), 9, 80, 8000);
  load(crypt, b);
  int32_t piece = 0;
  EXPECT_EQ(crypt.receive_CertificationSST(&context, &piece), 0);
  EXPECT_EQ(piece, 8000);
  EXPECT_TRUE(crypt.isKeyReadySST());
  EXPECT_FALSE(crypt.isKeyReady());  // its own flag
  ASSERT_EQ(crypt.make_CertificationDataSST(&context, 777, 20016), 48);
  const std::vector<uint8_t> a = servers::aesEcb(b.key, crypt.getCipherOutput(), 48, false);
  EXPECT_EQ(le::get32(&a[36]), 777u);
  EXPECT_EQ(le::get32(&a[40]), 20016u);
  EXPECT_EQ(std::string(a.begin() + 24, a.begin() + 28), "KWZP");
  EXPECT_EQ(crypt.CertificationSST(&context), 0);
}

class StagingTest : public VyntCryptTest {
protected:
  void SetUp() override {
    VyntCryptTest::SetUp();
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv_), 0);
    socket_._nDescriptor = sv_[0];
    key_.assign(16, 0);
    for (int i = 0; i < 16; ++i) key_[static_cast<size_t>(i)] = static_cast<uint8_t>(0xA0 + i);
    context_.aes.ReadCipherKey(key_.data());
    context_.aes.KeySetup();
    for (int i = 0; i < 64; ++i) plain_[i] = static_cast<uint8_t>(i * 5 + 1);
    wire_ = servers::aesEcb(key_, plain_, 64, true);
  }
  void TearDown() override {
    if (sv_[1] >= 0) ::close(sv_[1]);
    VyntCryptTest::TearDown();
  }
  void peerSends(size_t from, size_t n) { ASSERT_EQ(::send(sv_[1], wire_.data() + from, n, 0), static_cast<ssize_t>(n)); }

  int sv_[2] = {-1, -1};
  cTCPSocket socket_{0};
  Vynt_AES context_;
  Vynt_Crypt crypt_;
  std::vector<uint8_t> key_;
  uint8_t plain_[64];
  std::vector<uint8_t> wire_;
};

TEST_F(StagingTest, PartialBlocksStayStaged) {
  uint8_t out[64] = {};
  EXPECT_EQ(crypt_.AES_recv_TCP(&socket_, out, 64, &context_), 0);  // nothing to read
  peerSends(0, 10);
  EXPECT_EQ(crypt_.AES_recv_TCP(&socket_, out, 64, &context_), 0);
  EXPECT_EQ(context_.nStaged, 10);
  peerSends(10, 22);
  EXPECT_EQ(crypt_.AES_recv_TCP(&socket_, out, 64, &context_), 32);
  EXPECT_EQ(context_.nStaged, 0);
  EXPECT_EQ(std::memcmp(out, plain_, 32), 0);
}

TEST_F(StagingTest, DestinationRoomLimitsTheDecryption) {
  uint8_t out[64] = {};
  peerSends(0, 48);
  EXPECT_EQ(crypt_.AES_recv_TCP(&socket_, out, 20, &context_), 16);
  EXPECT_EQ(context_.nStaged, 32);
  peerSends(48, 16);
  EXPECT_EQ(crypt_.AES_recv_TCP(&socket_, out + 16, 48, &context_), 48);
  EXPECT_EQ(std::memcmp(out, plain_, 64), 0);
}

TEST_F(StagingTest, CloseAndFullStagingFail) {
  uint8_t out[64] = {};
  context_.nStaged = Vynt_AES::kStagingSize - 1;  // no room left for a receive
  peerSends(0, 16);
  EXPECT_EQ(crypt_.AES_recv_TCP(&socket_, out, 64, &context_), -1);
  context_.clearStaging();
  ::close(sv_[1]);
  sv_[1] = -1;
  EXPECT_EQ(crypt_.AES_recv_TCP(&socket_, out, 64, &context_), 16);  // what was sent before the close
  EXPECT_EQ(crypt_.AES_recv_TCP(&socket_, out, 64, &context_), -1);
}

TEST_F(StagingTest, SendRoundsUpWithAZeroPad) {
  uint8_t message[32];
  std::memset(message, 0xEE, sizeof message);  // what follows the 20 bytes must not travel
  for (int i = 0; i < 20; ++i) message[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(crypt_.AES_send_TCP(&socket_, message, 20, &context_), 32);
  uint8_t wire[64];
  ASSERT_EQ(::recv(sv_[1], wire, sizeof wire, 0), 32);
  const std::vector<uint8_t> plain = servers::aesEcb(key_, wire, 32, false);
  EXPECT_EQ(std::memcmp(plain.data(), message, 20), 0);
  for (int i = 20; i < 32; ++i) EXPECT_EQ(plain[static_cast<size_t>(i)], 0) << i;
  EXPECT_EQ(crypt_.AES_send_TCP(&socket_, message, Vynt_Crypt::kAreaSize, &context_), -1);
}

// ---- the key file ----------------------------------------------------------------------------

std::string validText() { return formatRSAKeyTable(servers::testKeyTable()); }

std::string replaceLine(const std::string& text, const std::string& prefix, const std::string& line) {
  const size_t at = text.find("\n" + prefix);
  const size_t end = text.find('\n', at + 1);
  return text.substr(0, at + 1) + line + text.substr(end);
}

TEST(VyntKeyTableTest, FormattedTableReadsBack) {
  sRSAKeyTable t;
  std::string reason;
  const std::string text = validText();
  ASSERT_TRUE(parseRSAKeyTable(text.data(), text.size(), &t, &reason)) << reason;
  EXPECT_TRUE(t.bValid);
  const sRSAKeyTable& want = servers::testKeyTable();
  for (int i = 0; i < 10; ++i) {
    EXPECT_STREQ(t.set[i].modulus, want.set[i].modulus);
    EXPECT_STREQ(t.set[i].exponent, want.set[i].exponent);
    EXPECT_STREQ(t.set[i].publicExponent, "65537");
    EXPECT_EQ(t.set[i].word, want.set[i].word);
  }
  EXPECT_EQ(t.uW, want.uW);
  EXPECT_EQ(t.uE, want.uE);
  EXPECT_EQ(std::memcmp(t.uE2, want.uE2, sizeof t.uE2), 0);
}

TEST(VyntKeyTableTest, BadTablesAreRefused) {
  const std::string ok = validText();
  const std::string n2 = servers::testKeyTable().set[2].modulus;
  const std::string d2 = servers::testKeyTable().set[2].exponent;
  const std::string big512 =  // 2^512 exactly
      "13407807929942597099574024998205846127479365820592393377723561443721764030073546976801874298166903427690031"
      "858186486050853753882811946569946433649006084096";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"a set missing", replaceLine(ok, "SET 9", "# none")},
      {"a set twice", replaceLine(ok, "SET 9", "SET 1 " + n2 + " " + d2 + " 65537 0")},
      {"set index 10", replaceLine(ok, "SET 9", "SET 10 " + n2 + " " + d2 + " 65537 0")},
      {"a digit that is a letter", replaceLine(ok, "SET 2", "SET 2 12a4 " + d2 + " 65537 0")},
      {"156 digits", replaceLine(ok, "SET 2", "SET 2 1" + std::string(155, '0') + " " + d2 + " 65537 0")},
      {"a modulus of 2^512", replaceLine(ok, "SET 2", "SET 2 " + big512 + " " + d2 + " 65537 0")},
      {"an exponent of 2^512", replaceLine(ok, "SET 2", "SET 2 " + n2 + " " + big512 + " 65537 0")},
      {"a modulus of 1", replaceLine(ok, "SET 2", "SET 2 1 " + d2 + " 65537 0")},
      {"a short set line", replaceLine(ok, "SET 2", "SET 2 " + n2 + " " + d2)},
      {"a word too large", replaceLine(ok, "SET 2", "SET 2 " + n2 + " " + d2 + " 65537 0x100000000")},
      {"W missing", replaceLine(ok, "W ", "# no W")},
      {"T short", replaceLine(ok, "T ", "T 1 2 3")},
      {"an unknown line", ok + "KEY 1\n"},
      {"a NUL inside", replaceLine(ok, "W ", std::string("W 0x1\0", 6))},
  };
  for (const auto& c : cases) {
    sRSAKeyTable t;
    std::string reason;
    EXPECT_FALSE(parseRSAKeyTable(c.text.data(), c.text.size(), &t, &reason)) << c.what;
    EXPECT_FALSE(t.bValid) << c.what;
    EXPECT_FALSE(reason.empty()) << c.what;
    // The reason names no key material.
    EXPECT_EQ(reason.find(d2.substr(0, 20)), std::string::npos) << c.what;
  }
}

TEST(VyntKeyTableTest, FileMustBeTheOwnersAlone) {
  char path[] = "/tmp/vantor-keys-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string text = validText();
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
  sRSAKeyTable t;
  std::string reason;
  for (mode_t mode : {0640, 0604, 0660, 0606}) {
    ASSERT_EQ(chmod(path, mode), 0);
    EXPECT_FALSE(loadRSAKeyTable(path, &t, &reason)) << std::oct << mode;
    EXPECT_FALSE(t.bValid);
  }
  for (mode_t mode : {0600, 0400}) {
    ASSERT_EQ(chmod(path, mode), 0);
    EXPECT_TRUE(loadRSAKeyTable(path, &t, &reason)) << std::oct << mode << ": " << reason;
  }
  ::unlink(path);
  EXPECT_FALSE(loadRSAKeyTable(path, &t, &reason));
  EXPECT_FALSE(loadRSAKeyTable("/tmp", &t, &reason));
}

}  // namespace
