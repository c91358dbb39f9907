// The cabinet configuration: defaults, the operator record, the settings file.
#include "game/util/Config.h"

#include "cabinet/ArcadeBackup.h"
#include "cabinet/ArcadeManager.h"
#include "game/app/Application.h"
#include "game/util/Backup_eeprom.h"
#include "game/util/SettingFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Indexed by the operator record's versus settings in checkTestModeSetting; the order is therefore
// tied to the stored values.
const int32_t anStrWinLimitTable[4] = {1, 3, 5, 0};

const char cConfig::kDefaultServerAddr[] = "127.0.0.1";
const char cConfig::kDefaultNewsUrl[] = "http://127.0.0.1/news/news50JP.txt";
const char cConfig::kDefaultCardDbAddr[] = "127.0.0.1";

namespace {

template <size_t N>
void copyText(char (&to)[N], const char* from) {
  // N is deduced from the destination array, so longer text is cut to N - 1 characters and still
  // terminated.
  std::snprintf(to, N, "%s", from);
}

int32_t clampInt(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The settings file's values: decimal numbers, ports with their low 16 bits, flags true for 1.
class Reader {
public:
  // Keeps only references and pointers, so the file and both strings must outlive the reader. The
  // path is used just for warnings, which is why number, port and text work without one.
  Reader(const cSettingFile& file, const char* category, const char* path = nullptr)
      : file_(file), category_(category), path_(path) {}

  bool number(const char* key, long* out) const {
    const char* v = file_.getValue(category_, key);
    // False means that the key is absent. Text without leading digits still returns true, with the
    // 0 that strtol gives.
    if (v == nullptr) return false;
    *out = std::strtol(v, nullptr, 10);
    return true;
  }
  void port(const char* key, uint16_t* out) const {
    long n = 0;
    // An absent key leaves the port as it was. Values beyond 16 bits wrap instead of being
    // refused: 70000 becomes 4464.
    if (number(key, &n)) *out = static_cast<uint16_t>(static_cast<unsigned long>(n) & 0xffffu);
  }
  // Anything but 0 and 1 is named: it reads as off.
  void flag(const char* key, bool* out) const {
    long n = 0;
    if (!number(key, &n)) return;
    *out = n == 1;
    const char* v = file_.getValue(category_, key);
    if (!isSettingNumber(v) || (n != 0 && n != 1)) warnSettingReplaced(path_, category_, key, v, "not 0 or 1", "0");
  }
  template <size_t N>
  void text(const char* key, char (&out)[N]) const {
    const char* v = file_.getValue(category_, key);
    if (v != nullptr) copyText(out, v);
  }
  // A credit value: below lo gives below (negative gives 0, a bonus below 2 gives 0, ...); above
  // hi, more than the credit configuration's byte takes as the platform checks it, the value
  // stays what it was (the default). Each replacement, and text that is no number, is named.
  // also, when not negative, is one more value taken as it is.
  void credit(const char* key, int32_t* out, long lo, int32_t below, long hi, const char* accepted,
              long also = -1) const {
    // An absent key keeps the current value. With the bonus limits (lo 2, below 0, hi 9), a text
    // of 1 gives 0 and a text of 12 keeps the old bonus, both with a warning.
    const char* v = file_.getValue(category_, key);
    if (v == nullptr) return;
    const long n = std::strtol(v, nullptr, 10);
    int32_t used = static_cast<int32_t>(n);
    const char* problem = nullptr;
    // Tested before the lower limit, because an accepted extra value may lie below it: a bonus of
    // 0 would otherwise be reported as replaced.
    if (also >= 0 && n == also) {
      used = static_cast<int32_t>(n);
    } else if (n < lo) {
      used = below;
      problem = accepted;
    } else if (n > hi) {
      used = *out;
      problem = accepted;
    }
    // Overrides any range problem found above, so the warning names the more basic cause; the
    // value in use does not change.
    if (!isSettingNumber(v)) problem = "not a number";
    if (problem != nullptr) warnSettingReplaced(path_, category_, key, v, problem, std::to_string(used).c_str());
    *out = used;
  }

private:
  const cSettingFile& file_;
  const char* category_;
  const char* path_;
};

}  // namespace

cConfig::cConfig() { setDefault(); }

cConfig::~cConfig() = default;

// Every later step overwrites only what it finds, so these values remain wherever a settings key
// is absent. initialize calls this again so that nothing from an earlier run survives.
void cConfig::setDefault() {
  bEepromReset = false;
  // Becomes the suffix of the numbered server keys in checkNetworkSettingFile, so 4 selects
  // MATCH_SERVER_ADDR_4 and its companions.
  nServerSet = 4;
  copyText(strMatchServerAddr, kDefaultServerAddr);
  usMatchServerPortTcp = 6666;
  usMatchServerPortUdpSend = 12353;
  usMatchServerPortUdpRecv = 12354;
  bMatchServer = true;
  bOwnUdpPortFromHost = true;
  usMatchPortPairCount = 1;
  usMatchPortPairIndex = 0;
  bConnectionTest = true;
  copyText(strRouterHost, "localhost");
  bStoreLiveCastEnable = true;
  usStoreMonitorPort = 13345;
  usStoreMatchUdpSend = 13349;
  usStoreMatchUdpRecv = 13350;
  bStoreNetworkState = false;
  bJoinStoreNetwork = true;
  copyText(strStoreDbServerAddr, "127.0.0.1");
  usStoreDbServerPortTcp = 11876;
  copyText(strPairCabinetAddr, "192.168.66.0");
  copyText(strUserDbServerAddr, kDefaultServerAddr);
  usUserDbServerPortTcp = 21876;
  usUserDbServerPortHttp = 80;
  copyText(strEventServerAddr, kDefaultServerAddr);
  usEventServerPortTcp = 22929;
  copyText(strScreenshotServerAddr, kDefaultServerAddr);
  usScreenshotServerPortTcp = 2468;
  copyText(strNewsUrl, kDefaultNewsUrl);
  usNewsServerPortHttp = 80;
  copyText(strCardDbServerAddr, kDefaultCardDbAddr);
  usCardDbServerPortHttp = 80;
  nCreditGameStart = 2;
  nCreditContinue = 2;
  nCreditBuyCard = 3;
  nCreditBuyCar = 1;
  nCreditBase = 1;
  nCreditBonus = 0;
  nCreditMulti = 1;
  bFreePlay = false;
  copyText(strCarModelPath, "./data/CAR");
  bUseGtWheel = false;
  bAdvertiseSound = true;
  bUseCardRW = true;
  bUseContinue = true;
  bChinese = false;
  bUseServerBox = true;
  nDefaultView = 1;
  nDifficulty = 2;
  nForceFeedback = 4;
  nPairGroup = 90;
  nSeatNumber = 0;
  nRegion = 0;
  nLanguage = 0;
  nOstravWinLimit = 3;
  nInShopWinLimit = 3;
  bMatchingSearch = true;
  bTolerateMissingIoNodes = false;
}

// Layers the sources so that later ones win: defaults, settings file, operator record, then the
// server keys of the settings file. The result tells whether the record was reset, not whether the
// call succeeded.
bool cConfig::initialize() {
  setDefault();

  arcade::_sArcadeBackup::initialize(16, 16);
  orvo::initializeArcadeBackup();

  // Deleting the old record first lets initialize run again without leaking it; on the first run
  // the pointer may be null, which delete accepts.
  delete g_pBackup_eeprom;
  g_pBackup_eeprom = new orvo::cBackup_eeprom;
  if (!g_pBackup_eeprom->initialize()) {
    // The reset flag resets the rankings, the penalty counters and the card copies with it.
    g_pBackup_eeprom->reportFailure(
        "their defaults are used and written back, and the course rankings, the penalty counters and the kept card "
        "data are reset with them");
    bEepromReset = true;
    g_pBackup_eeprom->update();
  } else {
    bEepromReset = false;
  }

  bStoreNetworkState = false;
  // Has to be known before checkSettingFile, which reads either the store database port or the
  // pair cabinet address depending on it.
  bUseServerBox = g_pBackup_eeprom->isUseServerBox();

  checkSettingFile();
  // Runs after the settings file and replaces its region, as well as the seat and group that
  // checkSettingFile resets.
  checkTestModeSetting();

  if (!g_pBackup_eeprom->isUseServerBox()) {
    // Passes nSeatNumber on to the record, so it must follow checkTestModeSetting, which reads and
    // clamps the seat.
    setPairCabinetAddr();
    bJoinStoreNetwork = false;
  }

  checkNetworkSettingFile();
  return bEepromReset;
}

// A true result also implies that the application instance exists, which checkNetworkSettingFile
// relies on when it takes the path from it.
bool cConfig::loadSettingFile(cSettingFile& file) {
  if (cApplication::pInst == nullptr) return false;
  return file.load(cApplication::pInst->strSettingFile);
}

void cConfig::checkSettingFile() {
  cSettingFile file;
  if (!loadSettingFile(file)) return;

  const Reader assignments(file, "Assignments");
  long n = 0;
  // A region outside 0 to 2 is ignored without a warning and the default stays; the language below
  // is treated the same way with 0 to 1.
  if (assignments.number("REGION_SETTING", &n) && n >= 0 && n <= 2) nRegion = static_cast<int32_t>(n);
  if (assignments.number("LANGUAGE_SETTING", &n) && n >= 0 && n <= 1) nLanguage = static_cast<int32_t>(n);

  const char* path = cApplication::pInst != nullptr ? cApplication::pInst->strSettingFile : nullptr;
  const Reader network(file, "Network", path);
  network.flag("STORE_LIVECAST_ENABLE", &bStoreLiveCastEnable);
  network.port("STORE_NETMONITOR_PORT", &usStoreMonitorPort);
  network.port("STORE_MATCH_UDP_SEND", &usStoreMatchUdpSend);
  network.port("STORE_MATCH_UDP_RECV", &usStoreMatchUdpRecv);
  if (bUseServerBox) {
    network.port("STOREDB_SERVER_PORT_TCP", &usStoreDbServerPortTcp);
  } else {
    network.text("PAIR_CABINET_ADDR", strPairCabinetAddr);
  }
  network.text("CARDB_SERVER_ADDR", strCardDbServerAddr);
  network.port("CARDB_SERVER_PORT_HTTP", &usCardDbServerPortHttp);

  // The credit configuration keeps each value in a byte, and the platform takes coins per
  // credit, costs, multiplier and bonus only up to 9.
  const Reader credit(file, "Credit", path);
  credit.flag("CREDIT_FREEPLAY", &bFreePlay);
  credit.credit("CREDIT_BASE", &nCreditBase, 0, 0, 9, "not a number of coins from 0 to 9");
  // A bonus of 0 is none.
  credit.credit("CREDIT_BONUS", &nCreditBonus, 2, 0, 9, "neither 0 nor a number of coins from 2 to 9", 0);
  credit.credit("CREDIT_MULTI", &nCreditMulti, 1, 1, 9, "not a multiplier from 1 to 9");
  credit.credit("CREDIT_FIRST_PLAY", &nCreditGameStart, 0, 0, 9, "not a number of credits from 0 to 9");
  // Shares its target with CREDIT_FIRST_PLAY, and the later key wins. If it is above 9, the
  // earlier key's result stays: 3 followed by 12 leaves 3.
  credit.credit("CREDIT_GAME_START", &nCreditGameStart, 0, 0, 9, "not a number of credits from 0 to 9");
  credit.credit("CREDIT_CONTINUE", &nCreditContinue, 0, 0, 9, "not a number of credits from 0 to 9");
  credit.credit("CREDIT_FIRST_BUY_CARD", &nCreditBuyCard, 0, 0, 9, "not a number of credits from 0 to 9");
  credit.credit("CREDIT_FIRST_BUY_CAR", &nCreditBuyCar, 0, 0, 9, "not a number of credits from 0 to 9");

  Reader(file, "ModelPath").text("CAR_ZFO_READ_BASE_PATH", strCarModelPath);
  Reader(file, "Device", path).flag("USE_GT_WHEEL", &bUseGtWheel);

  nSeatNumber = 0;
  nPairGroup = 90;
}

// Takes over the operator's choices from the record. The switches count as on only for exactly 1,
// and the numeric settings compared with a range are clamped, so a damaged record cannot push them
// outside it.
void cConfig::checkTestModeSetting() {
  const orvo::cBackup_eeprom* record = g_pBackup_eeprom;
  if (record == nullptr) return;

  nRegion = arcade::_sArcadeManager::_arcadeContext.sysStatic.region;
  bAdvertiseSound = record->isUseAdvertiseSound() == 1;
  bUseCardRW = record->getUseCardRW() == 1;
  bUseContinue = record->getUseContinue() == 1;
  nDifficulty = clampInt(record->getDifficulty(), 0, 4);
  // The cast comes before the limit, so a value of -1 would turn into 255 and end as 10, not 0.
  const uint8_t strength = static_cast<uint8_t>(record->getForceFeedBackValue());
  nForceFeedback = strength > 10 ? 10 : strength;
  nDefaultView = clampInt(record->getDefaultView(), 0, 1);
  nSeatNumber = record->getSeatNumber();
  if (!record->isUseServerBox()) {
    nPairGroup = 90;
    nSeatNumber = clampInt(nSeatNumber, 0, 2);
  } else if (nSeatNumber == 0) {
    nPairGroup = 90;
  } else {
    bJoinStoreNetwork = true;
    // Two neighbouring seats share a group: seats 1 and 2 give 65, seats 3 and 4 give 66. Seat 0
    // keeps group 90 and leaves bJoinStoreNetwork alone.
    nPairGroup = 65 + (nSeatNumber - 1) / 2;
  }
  // This setting reaches only the first two table entries, giving 1 or 3, while the in-shop
  // setting below can pick all four.
  nOstravWinLimit = anStrWinLimitTable[clampInt(record->getOstravVS(), 0, 1)];
  nInShopWinLimit = anStrWinLimitTable[clampInt(record->getInShopVS(), 0, 3)];
}

void cConfig::checkNetworkSettingFile() {
  cSettingFile file;
  if (!loadSettingFile(file)) return;

  const Reader network(file, "Network", cApplication::pInst->strSettingFile);
  char key[64];
  // Returns the one shared buffer, which the next call overwrites, so each key must be used up
  // before another is built. Two calls within one statement would end up with the same key.
  auto numbered = [&](const char* format) {
    std::snprintf(key, sizeof key, format, static_cast<long>(nServerSet));
    return key;
  };
  network.text(numbered("MATCH_SERVER_ADDR_%ld"), strMatchServerAddr);
  network.port(numbered("MATCH_SERVER_PORT_TCP_%ld"), &usMatchServerPortTcp);
  network.port(numbered("MATCH_SERVER_PORT_UDP_SEND_%ld"), &usMatchServerPortUdpSend);
  network.port(numbered("MATCH_SERVER_PORT_UDP_RECV_%ld"), &usMatchServerPortUdpRecv);
  network.text("ROUTER_HOST", strRouterHost);
  network.flag("CONNECTION_TEST", &bConnectionTest);
  network.text(numbered("USERDB_SERVER_ADDR_%ld"), strUserDbServerAddr);
  network.port(numbered("USERDB_SERVER_PORT_TCP_%ld"), &usUserDbServerPortTcp);
  network.port("USERDB_SERVER_PORT_HTTP", &usUserDbServerPortHttp);
  network.text(numbered("EVENT_SERVER_ADDR_%ld"), strEventServerAddr);
  network.port(numbered("EVENT_SERVER_PORT_TCP_%ld"), &usEventServerPortTcp);
  network.text(numbered("SCREENSHOT_SERVER_ADDR_%ld"), strScreenshotServerAddr);
  network.port("SCREENSHOT_SERVER_PORT_TCP", &usScreenshotServerPortTcp);
  network.text(numbered("ADV_NEWS_SERVER_URL_%ld"), strNewsUrl);
  network.port("ADV_NEWS_SERVER_PORT_HTTP", &usNewsServerPortHttp);
}

// Reads the flag from the record again and clears the store network state. Without a record it
// returns false but leaves bUseServerBox as it was.
bool cConfig::checkServerBoxFlag() {
  bStoreNetworkState = false;
  if (g_pBackup_eeprom == nullptr) return false;
  bUseServerBox = g_pBackup_eeprom->isUseServerBox();
  return bUseServerBox;
}

void cConfig::setPairCabinetAddr() {
  if (g_pBackup_eeprom == nullptr || g_pBackup_eeprom->isUseServerBox()) return;
  g_pBackup_eeprom->setServerBoxDisableNetework(nSeatNumber);
}

void cConfig::terminate() {
  delete g_pBackup_eeprom;
  // The null pointer is what the record checks in this class look for, and it makes a second
  // terminate do nothing.
  g_pBackup_eeprom = nullptr;
}
