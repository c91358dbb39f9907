// Fuzzes the player card's record. The input's first 1,334 bytes are the card image (zero
// padded), and the input from its start up to 1,808 bytes the predecessor image; its last byte
// also picks the merge's mode and flags and the sync's flags. Over a small car table
// (so that card cars really enter the garage) the record goes through the CRC check, the entry
// check, every translation into the player, the version conversion, a merge with a server copy
// decoded from the same bytes, and the sync back.
// Checked: no crash or access outside the images or the record; afterwards the garage holds
// at most three cars, its current car is valid, and its stock decodes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/playerdata/CarDB.h"
#include "game/playerdata/Garage.h"
#include "game/playerdata/PlayerDataManager.h"

namespace {

void write(const std::string& path, const char* text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fputs(text, f);
  std::fclose(f);
}

// A private tree with makers 0 to 2, cars 0x0000, 0x0100, 0x0101 and 0x0200 (those of the sample
// cards among them), parts 0x1201 and the set 0xFE01, loaded once.
cCarDB_CSV* loadCars() {
  char dir[] = "/tmp/vantor-card-record-XXXXXX";
  if (mkdtemp(dir) == nullptr) std::abort();
  const std::string root = dir;
  const std::string tables = root + "/data/CAR/info_csv";
  std::string made = root;
  for (const char* part : {"/data", "/CAR", "/info_csv"}) {
    made += part;
    mkdir(made.c_str(), 0700);
  }
  write(tables + "/car_maker_info.txt", "3,A,M0,;B,M1,;C,M2,;");
  write(tables + "/M0_car_info.txt", "1,0x0000,Z,Z,0,;");
  write(tables + "/M1_car_info.txt", "2,256,N,X0,0,;257,N,X1,0,;");
  write(tables + "/M2_car_info.txt", "1,512,N,Y0,0,;");
  for (const char* code : {"Z", "X0", "X1", "Y0"}) {
    write(tables + "/" + code + "_car_parts_info.txt", "2,0xFE01,Std,,0,0,0,;0x1201,A,,0,0,0,;");
    write(tables + "/" + code + "_car_partsset_info.txt", "1,0xFE01,Std,1,0x1201,0,0,0,;");
  }
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr || chdir(dir) != 0) std::abort();
  cCarDB_CSV* db = cCarDB_CSV::create();
  if (chdir(here) != 0) std::abort();
  return db;
}

void checkGarage(const cPlayerData& d) {
  const cGarage& g = d.garage;
  if (g.count < 0 || g.count > cGarage::kCarMax) std::abort();
  if (g.count == 0 ? g.current != -1 && g.current != 0 : g.current < 0 || g.current >= g.count) std::abort();
  cPartsStocker stock;
  stock.initialize(g.cars, g.stockBounds, g.stockIds);
  stock.decode(g.cars);
  stock.destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static cCarDB_CSV* cars = loadCars();
  (void)cars;
  static cPlayerData player;
  static cPlayerDataManager manager;
  manager.player = &player;
  player.init();
  manager.initialize();
  const size_t current = std::min<size_t>(size, cCardRecord::kSize);
  std::memcpy(manager.cardImage, data, current);
  const size_t predecessor = std::min<size_t>(size, cCardRecord::kPlevoSize);
  std::memcpy(manager.plevoImage, data, predecessor);
  const uint8_t choice = size > 0 ? data[size - 1] : 0;

  (void)manager.checkCRC();
  (void)manager.checkCardData();
  (void)manager.isOfflineCard();
  manager.applyCardData(nullptr);
  manager.applyCardDataEx(nullptr);
  manager.applyCardDataBasicOnly(nullptr);
  manager.applyCardDataSucceed();
  manager.applyPrevCardID(nullptr);
  checkGarage(player);

  // The server's copy: the same record decoded into it, stamps from its bytes.
  manager.serverData.init();
  manager.applyCardData(&manager.serverData);
  manager.applyCardDataEx(&manager.serverData);
  manager.serverUpdateStamp = manager.card().get(kCF_BASIC_USER_ID);
  manager.cardUpdateStamp = manager.card().get(kCF_BASIC_PREV_CARD_ID);
  (void)manager.updateCardVersion();
  manager.mergePlayerData(choice & 1, (choice & 2) != 0, (choice & 4) != 0);
  checkGarage(player);
  manager.syncCardData(choice >> 3);
  checkGarage(player);
  manager.syncCardGarageData();
  manager.applyGameTermination();
  checkGarage(player);
  return 0;
}
