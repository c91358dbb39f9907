// The seeds of game_playerdb_replies, made with the tests' reply builder: each seed is the
// index of its reply type in the target's list, then the reply's bytes after the type word. The
// test checks the committed seeds; with VANTOR_WRITE_GAME_CORPUS=1 it writes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "game/tests/playerdata/PlayerDBReplies.h"

namespace playerdata_test {
namespace {

// The target's reply types, in its order.
constexpr int16_t kTypes[] = {1, 2, 10, 15, 17, 19, 22, 24, 28, 31, 33, 100};

// The type word becomes its position in kTypes, so type 22 gives a first byte of 6, and the
// reply's bytes from offset 2 follow. Trailing zeros are then cut, but never the first byte: type
// 1 has index 0, and that byte must stay even when it is zero.
std::string seed(const Reply& r) {
  const int16_t type = static_cast<int16_t>(r.b[0] | r.b[1] << 8);
  // The reply's type must be listed in kTypes; the match is what ends the search.
  size_t index = 0;
  while (kTypes[index] != type) ++index;
  std::string bytes(1, static_cast<char>(index));
  bytes.append(reinterpret_cast<const char*>(r.b.data()) + 2, r.b.size() - 2);
  while (bytes.size() > 1 && bytes.back() == '\0') bytes.pop_back();
  return bytes;
}

// A failed ASSERT only returns from this function, so the test goes on to the remaining seeds. In
// write mode nothing is compared.
void checkOrWrite(const std::string& name, const std::string& bytes) {
  const std::string path = std::string(GAME_CORPUS_DIR) + "/game_playerdb_replies/" + name;
  const char* write = std::getenv("VANTOR_WRITE_GAME_CORPUS");
  if (write != nullptr && std::strcmp(write, "1") == 0) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << path;
  std::stringstream s;
  s << in.rdbuf();
  // Compared as one boolean so that a mismatch prints the path and not the binary contents.
  EXPECT_TRUE(s.str() == bytes) << "seed " << path << " is out of date";
}

// Shared by the user, garage, reissue and recover seeds, so a change to one field here can put all
// four out of date.
UserRecord userRecord() {
  UserRecord u;
  u.u8(0, 5);
  u.u8(1, 1);
  u.u32(4, 4242);
  u.u32(8, 17);
  u.u32(16, 40);
  u.u32(20, 45);
  u.u32(316, 61000);
  u.u16(444, 0x0105);
  u.u8(508, 0x06);
  u.u8(540, 0x01);
  u.u16(214, 1);
  u.u8(216, 0x25);
  u.text(1212, "TWENTY-FIVE-BYTE-NAME-XX");
  // Has to come after the name: its 24 characters run past the 20-byte field into 1232, and the
  // team name then overwrites that tail.
  u.text(1232, "TEAM");
  u.text(1264, "COMMENT");
  u.u8(1296 + 4, 2);
  return u;
}

TEST(PlayerDBCorpus, Seeds) {
  cCarSpec spec;
  spec.nCarID = 0x0105;
  spec.partsInfo[0] = 0x1202;
  spec.EvStickerID[0] = 3;
  Reply done(1);
  done.u32(4, 77);
  done.u32(8, 88);
  checkOrWrite("done.bin", seed(done));
  Reply version(2);
  version.u16(4, 7);
  checkOrWrite("version.bin", seed(version));
  Reply user(10);
  userRecord().into(user);
  checkOrWrite("user.bin", seed(user));
  Reply rank(15);
  rank.u32(4, 0x8000);
  checkOrWrite("rank.bin", seed(rank));
  Reply ten(17);
  ten.u16(2, 3);
  for (int t = 0; t < 3; ++t) {
    const size_t at = 4 + 416 * static_cast<size_t>(t);
    // The third table gets index 40, above the highest course index, 31; the first two get 14 and
    // 15.
    ten.u16(at, t == 2 ? 40 : 14 + t);
    ten.u16(at + 2, 1);
    ten.u32(at + 16, 1000);
    ten.u8(at + 16 + 14, 1);
    ten.text(at + 16 + 20, "ABCDEFGHIJKLMNOPQRST");
  }
  checkOrWrite("tenbest.bin", seed(ten));
  Reply car(19);
  car.u16(2, 1);
  car.u16(4, 20);
  car.text(4 + 4 + 32, "CARBEST");
  checkOrWrite("carbest.bin", seed(car));
  Reply garage(22);
  userRecord().into(garage);
  // Claims nine cars, while the three car slots of 92 bytes from 1456 already end at 1732, where
  // the stock data starts.
  garage.u16(2, 9);
  for (int c = 0; c < 3; ++c) garage.car(1456 + 92 * static_cast<size_t>(c), spec);
  checkOrWrite("garage.bin", seed(garage));
  Reply enemy(24);
  enemy.u32(4, 3003);
  enemy.u32(8, 12);
  enemy.u8(13, 8);
  enemy.text(272, "RIVAL");
  enemy.car(180, spec);
  checkOrWrite("enemy.bin", seed(enemy));
  Reply reissue(28);
  userRecord().into(reissue);
  reissue.u16(2, 3);
  reissue.u16(1458, 2);
  reissue.car(1460, spec);
  checkOrWrite("reissue.bin", seed(reissue));
  Reply recover(31);
  userRecord().into(recover);
  recover.u16(1458, 1);
  recover.car(1460, spec);
  checkOrWrite("recover.bin", seed(recover));
  Reply config(33);
  config.u32(4, 2);
  config.u32(12, 9);
  checkOrWrite("config.bin", seed(config));
  Reply merge(100);
  merge.u16(4, 2);
  merge.text(4 + 16 + 20, "MERGED");
  merge.u16(424, 2);
  checkOrWrite("merge.bin", seed(merge));
}

}  // namespace
}  // namespace playerdata_test
