// The operator's EEPROM record and the server box's network start.
#include "game/util/Backup_eeprom.h"

#include "cabinet/ArcadeBackup.h"
#include "cabinet/Osinfo.h"
#include "cabinet/SysData.h"
#include "engine/system/System.h"
#include "game/util/LittleEndian.h"

#include <unistd.h>

#include <cstring>

// Holds the operator's settings as 100 raw bytes and brings up the cabinet's Ethernet. The
// constructor builds the magic first, because setDefaults copies it into the record, and then runs
// clear, whose network step can block on DHCP. initialize runs clear again, lets the platform fill
// the same buffer from the EEPROM and returns to the defaults when the check or the magic fails.
// Changes made in the buffer reach the EEPROM through update, which needs the handle initialize
// obtained. The DHCP functions pass a shrinking budget back to the loop in clear.
orvo::cBackup_eeprom* g_pBackup_eeprom = nullptr;

namespace orvo {

char g_strMagic[64] = {};
// Set when DHCP answers OK and also when fixed Ethernet settings were applied.
bool cBackup_eeprom::isGetFirstDHCP = false;

namespace {

// In tenths: a request to end the program (SIGTERM, the close button) that comes while the
// server box's DHCP is awaited ends the wait, and the retries with it.
void realSleep(uint32_t seconds) {
  // A signal can cut one usleep short, so the wait may end slightly before the full time.
  for (uint32_t tenth = 0; tenth < seconds * 10 && !_sSystem::isCloseRequested(); ++tenth) ::usleep(100000);
}
// Never null: setSleepFunction swaps null for realSleep, so recoverServerBoxDHCP calls it
// unchecked.
cBackup_eeprom::SleepFunction g_sleep = realSleep;

// The answers recoverServerBoxDHCP tells apart; another value just uses up its attempts.
constexpr int32_t kDhcpOk = 0;
constexpr int32_t kDhcpFailed = -1;
constexpr int32_t kDhcpBusy = -2;
// A return value for the loop in clear; it shares -1 with kDhcpFailed but is not a DHCP answer.
constexpr int32_t kEnd = -1;

}  // namespace

uint32_t ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  const uint8_t octets[4] = {a, b, c, d};
  uint32_t word = 0;
  std::memcpy(&word, octets, 4);
  return word;
}

uint32_t seatAddress(int32_t seat) {
  // getSeatNumber can give up to 8 with a server box; seats above 2 fall back to seat 0's address
  // here.
  if (seat < 0 || seat > 2) seat = 0;
  return ipv4(192, 168, 66, static_cast<uint8_t>(48 + seat));
}

void initializeArcadeBackup() {}

void cBackup_eeprom::setSleepFunction(SleepFunction sleep) { g_sleep = sleep != nullptr ? sleep : realSleep; }

cBackup_eeprom::cBackup_eeprom() : m_record{}, m_handle(arcade::_sArcadeBackup::kNoHandle) {
  // strcat appends at the first zero byte. Without this reset a second object would append 32
  // characters to the 32 already there, and the terminator would land past the 64 bytes.
  std::memset(g_strMagic, 0, sizeof g_strMagic);
  for (int i = 0; i < 4; ++i) std::strcat(g_strMagic, "KWZP101");
  clear();
  isGetFirstDHCP = false;
}

cBackup_eeprom::~cBackup_eeprom() = default;

void cBackup_eeprom::setDefaults() {
  // Also zeroes byte 63, which lies between the weekday times (49 to 62) and the first 32-bit word
  // at 64.
  std::memset(m_record, 0, sizeof m_record);
  std::memcpy(m_record + kOFS_MAGIC, g_strMagic, kMagicSize);
  m_record[kOFS_ADVERTISE_SOUND] = 1;
  m_record[kOFS_DIFFICULTY] = 2;
  m_record[kOFS_DEFAULT_VIEW] = 1;
  m_record[kOFS_SEAT] = 0;
  m_record[kOFS_USE_CARD_RW] = 1;
  m_record[kOFS_USE_CONTINUE] = 1;
  m_record[kOFS_IN_SHOP_VS] = 3;
  m_record[kOFS_OSTRAV_VS] = 1;
  m_record[kOFS_FORCE_FEEDBACK] = 4;
  m_record[kOFS_ADJ_STEER] = 0;
  // The getters return the four pedal limits as stored, with no range check or substitute.
  m_record[kOFS_ADJ_ACC_MIN] = 29;
  m_record[kOFS_ADJ_ACC_MAX] = 203;
  m_record[kOFS_ADJ_BRK_MIN] = 12;
  m_record[kOFS_ADJ_BRK_MAX] = 229;
  m_record[kOFS_CLOSE_TYPE] = 0;
  m_record[kOFS_CLOSE_DAILY] = 24;
  m_record[kOFS_CLOSE_DAILY + 1] = 0;
  for (uint32_t day = 0; day < 7; ++day) {
    // Saturday, day 6, lands on bytes 61 and 62; 24:00 is the midnight that ends the day.
    m_record[kOFS_CLOSE_WEEKDAY + day * 2] = 24;
    m_record[kOFS_CLOSE_WEEKDAY + day * 2 + 1] = 0;
  }
  // Most of these words count as on only when exactly 1; the port binding accepts any value but 0.
  le::put32(m_record + kOFS_P2P_MATCH, 1);
  le::put32(m_record + kOFS_UDP_PORT_BINDING, 1);
  le::put32(m_record + kOFS_KICKBACK_FULL, 1);
  le::put32(m_record + kOFS_RACE_TIME_INFINITE, 0);
  le::put32(m_record + kOFS_FORCE_RACE_CONTROL, 1);
  le::put32(m_record + kOFS_TIME_ATTACK_MODE, 1);
  le::put32(m_record + kOFS_SERVER_MODE, 1);
  const uint8_t address[4] = {192, 168, 66, 0};
  const uint8_t netmask[4] = {255, 255, 255, 0};
  // Copied as octets, not through le::put32, so that the getters' memcpy yields network byte
  // order.
  std::memcpy(m_record + kOFS_STORE_SERVER_ADDR, address, 4);
  std::memcpy(m_record + kOFS_STORE_SERVER_MASK, netmask, 4);
}

void cBackup_eeprom::clear() {
  setDefaults();
  // The default seat byte (0) means a server box: its network comes up now.
  if (m_record[kOFS_SEAT] == 0) {
    // While DHCP stays busy the calls run with 5, 4, 3, 2, 1 and 0; the last returns -1 and ends
    // the loop after six waits.
    int32_t budget = 5;
    while ((budget = setServerBoxEnableNetework(budget)) >= 0 && !_sSystem::isCloseRequested()) {
    }
  }
}

bool cBackup_eeprom::initialize() {
  clear();
  // The platform keeps the registered buffer for its writes and hands over the stored bytes
  // even when they fail their check: what does not pass is replaced by the defaults again.
  const int32_t rc = arcade::_sArcadeBackup::initUserEEPROM(&m_handle, 0, kRecordSize, m_record, true);
  const bool foreign = rc >= 0 && std::memcmp(m_record + kOFS_MAGIC, g_strMagic, kMagicSize) != 0;
  m_failure = rc < 0 ? kFAILURE_CHECK : foreign ? kFAILURE_FOREIGN : kFAILURE_NONE;
  if (m_failure != kFAILURE_NONE) {
    // setDefaults rather than clear: the network was already started above, and clear would wait
    // for DHCP again.
    setDefaults();
    return false;
  }
  return true;
}

void cBackup_eeprom::reportFailure(const char* then) const {
  if (m_failure == kFAILURE_NONE) return;
  const int32_t offset = arcade::_sArcadeBackup::getRegionAlignedOffsetEEPROM(m_handle);
  const int32_t size = arcade::_sArcadeBackup::getRegionAlignedSizeEEPROM(m_handle);
  if (offset < 0 || size <= 0) return;
  const uint32_t first = arcade::_sArcadeBackup::kEepromUserBase + static_cast<uint32_t>(offset);
  // Twice the aligned size covers both stored copies: with an aligned size of 128 the second bound
  // would be first + 256.
  arcade::_sArcadeBackup::reportLostData(true, first, first + 2u * static_cast<uint32_t>(size),
                                         "the operator's settings of the test menu", then,
                                         m_failure == kFAILURE_FOREIGN ? "it holds another game's record" : nullptr);
}

bool cBackup_eeprom::update() {
  if (m_handle == arcade::_sArcadeBackup::kNoHandle) return false;
  // The platform writes from the registered m_record, so edits made through getRecord need no
  // further copying.
  return arcade::_sArcadeBackup::updateUserEEPROM(m_handle) >= 0;
}

uint32_t cBackup_eeprom::word(uint32_t offset) const { return le::get32(m_record + offset); }

int32_t cBackup_eeprom::getSeatNumber() const {
  // 0x82 is seat 2 without a server box; 0x05 is seat 5 with one; 0x85 gives 0, as seat 5 is
  // beyond the limit of 3.
  const int32_t seat = m_record[kOFS_SEAT] & 0x7f;
  const int32_t limit = isUseServerBox() ? 9 : 3;
  return seat < limit ? seat : 0;
}

int32_t cBackup_eeprom::getDifficulty() const {
  const uint8_t v = m_record[kOFS_DIFFICULTY];
  return v < 5 ? v : 2;
}

int32_t cBackup_eeprom::getDefaultView() const {
  const uint8_t v = m_record[kOFS_DEFAULT_VIEW];
  // An invalid view reads as 0, whereas setDefaults stores 1.
  return v < 2 ? v : 0;
}

int32_t cBackup_eeprom::getInShopVS() const {
  const uint8_t v = m_record[kOFS_IN_SHOP_VS];
  return v < 4 ? v : 1;
}

int32_t cBackup_eeprom::getOstravVS() const {
  const uint8_t v = m_record[kOFS_OSTRAV_VS];
  return v < 2 ? v : 1;
}

int8_t cBackup_eeprom::getForceFeedBackValue() const {
  const int8_t v = static_cast<int8_t>(m_record[kOFS_FORCE_FEEDBACK]);
  return v >= 0 && v <= 10 ? v : 4;
}

int8_t cBackup_eeprom::getAdjSteerValue() const {
  // The byte is signed: 0xD8 is -40 and passes, 0xD7 is -41 and reads as 0.
  const int8_t v = static_cast<int8_t>(m_record[kOFS_ADJ_STEER]);
  return v >= -40 && v <= 40 ? v : 0;
}

int32_t cBackup_eeprom::getCloseSettingType() const {
  const uint8_t v = m_record[kOFS_CLOSE_TYPE];
  return v < 3 ? v : 0;
}

uint8_t cBackup_eeprom::getCloseHourOfWeek(int32_t weekday) const {
  if (weekday < 0 || weekday > 6) return 0;
  return m_record[kOFS_CLOSE_WEEKDAY + static_cast<uint32_t>(weekday) * 2];
}

uint8_t cBackup_eeprom::getCloseMinuteOfWeek(int32_t weekday) const {
  if (weekday < 0 || weekday > 6) return 0;
  return m_record[kOFS_CLOSE_WEEKDAY + static_cast<uint32_t>(weekday) * 2 + 1];
}

int32_t cBackup_eeprom::getServerMode() const {
  const uint32_t v = word(kOFS_SERVER_MODE);
  // Compared while unsigned, so 0xFFFFFFFF becomes 0 instead of passing as -1.
  return v <= 7 ? static_cast<int32_t>(v) : 0;
}

uint32_t cBackup_eeprom::getStoreServerIpAddr() const {
  // Without a server box no store server exists; the pair's network address stands in.
  if (!isUseServerBox()) return ipv4(192, 168, 66, 0);
  uint32_t address = 0;
  std::memcpy(&address, m_record + kOFS_STORE_SERVER_ADDR, 4);
  return address;
}

uint32_t cBackup_eeprom::getStoreServerNetMask() const {
  uint32_t netmask = 0;
  std::memcpy(&netmask, m_record + kOFS_STORE_SERVER_MASK, 4);
  return netmask;
}

int32_t cBackup_eeprom::setServerBoxEnableNetework(int32_t budget) {
  AM_SYSDATA_NETWORK_ETH0 eth0{};
  // An unreadable Ethernet record is replaced by the platform's initial one and stored, and the
  // start goes on with that.
  if (amBackupRecordReadDup(&amSysDataRecord_Eth0, &eth0) < 0) {
    amSysData_InitNetwork0(&eth0);
    amBackupRecordWriteDup(&eth0, &amSysDataRecord_Eth0);
  }
  if ((eth0.flags & AM_SYSDATA_ETH0_FLAG_DHCP) != 0) return recoverServerBoxDHCP(budget);

  bool applied = false;
  for (int attempt = 0; attempt < 5 && !applied; ++attempt) applied = amOsinfoModifyNetworkProperty(&eth0) == 0;
  if (applied) isGetFirstDHCP = true;
  // Ends the caller's loop even when all five attempts failed; isGetFirstDHCP alone shows the
  // difference.
  return kEnd;
}

int32_t cBackup_eeprom::recoverServerBoxDHCP(int32_t budget) {
  int32_t answer = amOsinfoGetParamByDhcp(0);
  if (answer == kDhcpOk) {
    isGetFirstDHCP = true;
    return kEnd;
  }
  // Counts the rounds of this call only. Three failures in a row give kEnd, while a busy answer
  // leaves early with the budget one lower, and the next call starts again at 3.
  int32_t attempts = 3;
  while (attempts > 0 && budget >= 0) {
    if (answer == kDhcpBusy) {
      // Still working: ask once more, give it a second and let the caller come back.
      answer = amOsinfoGetParamByDhcp(0);
      g_sleep(1);
      --budget;
      break;
    }
    if (answer == kDhcpFailed) {
      answer = amOsinfoGetParamByDhcp(1);
    }
    --attempts;
    if (answer == kDhcpOk) break;
  }
  if (answer == kDhcpOk) {
    isGetFirstDHCP = true;
    return kEnd;
  }
  return attempts <= 0 ? kEnd : budget;
}

int32_t cBackup_eeprom::setServerBoxDisableNetework(int32_t seat) {
  const uint32_t netmask = ipv4(255, 255, 255, 0);
  int32_t result = -1;
  for (int attempt = 0; attempt < 5; ++attempt) {
    amOsinfoModifyNetworkAdr(seatAddress(seat), netmask);
    AM_OSINFO_NETWORK_PROPERTY_ETH0 property{};
    result = amOsinfoGetNetworkPropertyEth0(&property);
    // Success is judged by reading the property back; after five failed reads the last error is
    // returned.
    if (result == 0) break;
  }
  return result;
}

}  // namespace orvo
