// Fuzzes the player database's reply readers: the first byte picks the reply type (1, 2, 10,
// 15, 17, 19, 22, 24, 28, 31, 33 or 100), the rest is the body after the type word, cut or
// padded with zeros to the type's length; the reply then goes through its reader into a player
// record, a garage and ranking tables shaped like the backup's. Checked: a reply shorter than
// its type is refused; the garage holds at most three cars; every name of the player record and
// every ranking name ends inside its field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "game/playerdata/PlayerDBMessages.h"
#include "game/playerdata/PlayerData.h"
#include "game/util/Ranker.h"

namespace {

using fuzzcheck::check;
using fuzzcheck::checkEnded;

void checkRecord(const cPlayerData& d) {
  checkEnded(d.driverName);
  checkEnded(d.teamName);
  checkEnded(d.battleComment);
  check(d.garage.count >= 0 && d.garage.count <= cGarage::kCarMax);
}

constexpr int16_t kTypes[] = {1, 2, 10, 15, 17, 19, 22, 24, 28, 31, 33, 100};

// Tables of one course as the backup keeps them.
struct Tables {
  cRanker ten[playerdb::kTenBestRows];
  cRanker car[playerdb::kCarBestRows];
};

void store(Tables& t, const playerdb::sTenBestTable* ten, const playerdb::sCarBestTable* car) {
  if (ten != nullptr) {
    check(ten->courseIndex < playerdb::kCourseIndices);
    for (int n = 0; n < playerdb::kTenBestRows; ++n) playerdb::rankerFromWire(t.ten[n], ten->records[n], false);
  }
  if (car != nullptr) {
    for (int n = 0; n < playerdb::kCarBestRows; ++n) playerdb::rankerFromWire(t.car[n], car->records[n], true);
  }
  for (const cRanker& r : t.ten) checkEnded(r.strName);
  for (const cRanker& r : t.car) checkEnded(r.strName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int16_t type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
  const size_t length = static_cast<size_t>(playerdb::messageSize(type));
  std::vector<uint8_t> reply(length, 0);
  reply[0] = static_cast<uint8_t>(type);
  reply[1] = static_cast<uint8_t>(static_cast<uint16_t>(type) >> 8);
  const size_t body = size - 1 < length - 2 ? size - 1 : length - 2;
  std::memcpy(reply.data() + 2, data + 1, body);
  // The same reply one byte short is refused by every reader.
  const size_t cut = length - 1;

  static cPlayerData player;
  static Tables tables;
  player.init();
  switch (type) {
    case 1: {
      uint32_t a = 0, b = 0;
      check(playerdb::readDone(reply.data(), length, &a, &b));
      check(!playerdb::readDone(reply.data(), cut, &a, &b));
      break;
    }
    case 2: {
      uint16_t code = 0;
      check(playerdb::readVersionAnswer(reply.data(), length, &code));
      check(!playerdb::readVersionAnswer(reply.data(), cut, &code));
      break;
    }
    case 10:
    case 22:
    case 28:
    case 31: {
      Vynt_DB_down_user_common rec;
      check(!playerdb::readUserCommon(reply.data(), cut, &rec));
      check(playerdb::readUserCommon(reply.data(), length, &rec));
      DBcommon_into_PlayerData(&player, &rec, static_cast<cPlayerDataManager*>(nullptr));
      if (type != 10) {
        const int32_t n = playerdb::readGarageCars(reply.data(), length, type, player.garage,
                                                   type == 28 ? reply.data() + 1846 : rec.carStickers(0));
        check(n >= 0 && n <= cGarage::kCarMax);
        check(playerdb::readGarageCars(reply.data(), cut, type, player.garage, nullptr) == 0);
      }
      checkRecord(player);
      break;
    }
    case 15: {
      int32_t rank = 0;
      check(playerdb::readRank(reply.data(), length, &rank));
      check(!playerdb::readRank(reply.data(), cut, &rank));
      break;
    }
    case 17: {
      playerdb::sTenBestTable t[playerdb::kTenBestTables];
      const int32_t n = playerdb::readTenBest(reply.data(), length, t);
      check(n >= 0 && n <= playerdb::kTenBestTables);
      for (int32_t i = 0; i < n; ++i) store(tables, &t[i], nullptr);
      check(playerdb::readTenBest(reply.data(), cut, t) == -1);
      break;
    }
    case 19: {
      playerdb::sCarBestTable t;
      const int32_t n = playerdb::readCarBest(reply.data(), length, &t);
      check(n == 0 || n == 1);
      if (n == 1) {
        check(t.courseIndex < playerdb::kCourseIndices);
        store(tables, nullptr, &t);
      }
      check(playerdb::readCarBest(reply.data(), cut, &t) == -1);
      break;
    }
    case 24:
      check(!playerdb::readEnemy(reply.data(), cut, player, data[0] % 5));
      check(playerdb::readEnemy(reply.data(), length, player, data[0] % 5));
      checkRecord(player);
      break;
    case 33: {
      int32_t v[4];
      check(playerdb::readConfig(reply.data(), length, v));
      check(!playerdb::readConfig(reply.data(), cut, v));
      break;
    }
    case 100: {
      playerdb::sTenBestTable ten;
      playerdb::sCarBestTable car;
      check(playerdb::readMerge(reply.data(), length, &ten, &car));
      check(!playerdb::readMerge(reply.data(), cut, &ten, &car));
      ten.courseIndex = 0;
      store(tables, &ten, &car);
      break;
    }
    default:
      break;
  }
  return 0;
}
