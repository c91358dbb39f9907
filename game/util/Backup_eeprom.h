// orvo::cBackup_eeprom: the operator's record in the cabinet EEPROM (100 bytes, two copies
// behind the platform's CRC): game options of the test menu, pedal and steering calibration,
// closing times, the seat and server-box choice and a few network options. One object exists,
// made by the configuration's start-up and reached through g_pBackup_eeprom. The record is
// kept as its stored bytes and every getter decodes its field, substituting the field's
// default when the stored value is out of range.
//
// Making the object (its clear) also brings up the cabinet's network for the server box from
// the platform's stored Ethernet settings; while DHCP is busy it waits up to six times one
// second, through a sleep function that tests replace.
#pragma once

#include <cstdint>

namespace orvo {

extern char g_strMagic[64];

class cBackup_eeprom {
public:
  static constexpr uint32_t kRecordSize = 100;
  static constexpr uint32_t kMagicSize = 32;

  // Field offsets of the stored record.
  enum OFFSET : uint32_t {
    kOFS_MAGIC = 0,
    kOFS_ADVERTISE_SOUND = 32,
    kOFS_DIFFICULTY = 33,
    kOFS_DEFAULT_VIEW = 34,
    kOFS_SEAT = 35,  // bit 7 set: no server box; bits 0-6 the seat
    kOFS_USE_CARD_RW = 36,
    kOFS_USE_CONTINUE = 37,
    kOFS_IN_SHOP_VS = 38,
    kOFS_OSTRAV_VS = 39,
    kOFS_FORCE_FEEDBACK = 40,
    kOFS_ADJ_STEER = 41,
    kOFS_ADJ_ACC_MIN = 42,
    kOFS_ADJ_ACC_MAX = 43,
    kOFS_ADJ_BRK_MIN = 44,
    kOFS_ADJ_BRK_MAX = 45,
    kOFS_CLOSE_TYPE = 46,
    kOFS_CLOSE_DAILY = 47,    // hour, minute
    kOFS_CLOSE_WEEKDAY = 49,  // seven pairs of hour, minute, Sunday first
    kOFS_P2P_MATCH = 64,
    kOFS_UDP_PORT_BINDING = 68,
    kOFS_KICKBACK_FULL = 72,
    kOFS_RACE_TIME_INFINITE = 76,
    kOFS_FORCE_RACE_CONTROL = 80,
    kOFS_TIME_ATTACK_MODE = 84,
    kOFS_SERVER_MODE = 88,
    kOFS_STORE_SERVER_ADDR = 92,  // network byte order
    kOFS_STORE_SERVER_MASK = 96,
  };

  using SleepFunction = void (*)(uint32_t seconds);

  static bool isGetFirstDHCP;

  cBackup_eeprom();
  ~cBackup_eeprom();
  cBackup_eeprom(const cBackup_eeprom&) = delete;
  cBackup_eeprom& operator=(const cBackup_eeprom&) = delete;

  // The defaults, and the server-box network brought up.
  void clear();
  // clear, then registers the record as the EEPROM's first user region and reads it. False
  // (defaults in place) when it cannot be read, fails its check or carries another magic.
  bool initialize();
  // After an initialize that found a stored record it could not use, names it in a platform
  // warning with then, what the caller does about it; nothing otherwise (or for a new EEPROM).
  void reportFailure(const char* then) const;
  // Writes the record; false without a region or when the write fails.
  bool update();
  void terminate() {}

  // Network of the server box. The results follow the retry protocol of clear: a value of 0 or
  // more asks the caller to call again with it as the budget, -1 ends.
  int32_t setServerBoxEnableNetework(int32_t budget);
  int32_t recoverServerBoxDHCP(int32_t budget);
  int32_t setServerBoxDisableNetework(int32_t seat);

  uint8_t isUseAdvertiseSound() const { return m_record[kOFS_ADVERTISE_SOUND]; }
  uint8_t getUseCardRW() const { return m_record[kOFS_USE_CARD_RW]; }
  uint8_t getUseContinue() const { return m_record[kOFS_USE_CONTINUE]; }
  bool isUseServerBox() const { return (m_record[kOFS_SEAT] & 0x80u) == 0; }
  int32_t getSeatNumber() const;
  int32_t getDifficulty() const;
  int32_t getDefaultView() const;
  int32_t getInShopVS() const;
  int32_t getOstravVS() const;
  int8_t getForceFeedBackValue() const;
  int8_t getAdjSteerValue() const;
  uint8_t getAdjAccMinValue() const { return m_record[kOFS_ADJ_ACC_MIN]; }
  uint8_t getAdjAccMaxValue() const { return m_record[kOFS_ADJ_ACC_MAX]; }
  uint8_t getAdjBrkMinValue() const { return m_record[kOFS_ADJ_BRK_MIN]; }
  uint8_t getAdjBrkMaxValue() const { return m_record[kOFS_ADJ_BRK_MAX]; }
  int32_t getCloseSettingType() const;
  // The daily closing time, and the closing time of a weekday (0 Sunday to 6); hours after
  // midnight count on from 24. A weekday outside 0 to 6 gives 0.
  uint8_t getCloseHour() const { return m_record[kOFS_CLOSE_DAILY]; }
  uint8_t getCloseMinute() const { return m_record[kOFS_CLOSE_DAILY + 1]; }
  uint8_t getCloseHourOfWeek(int32_t weekday) const;
  uint8_t getCloseMinuteOfWeek(int32_t weekday) const;
  bool getP2PMatchEnable() const { return word(kOFS_P2P_MATCH) == 1; }
  bool getUDPPortBinding() const { return word(kOFS_UDP_PORT_BINDING) != 0; }
  bool getKickBackFullModeEnable() const { return word(kOFS_KICKBACK_FULL) == 1; }
  bool getRaceTimeInfiniteEnable() const { return word(kOFS_RACE_TIME_INFINITE) == 1; }
  bool getForceRaceControlEnable() const { return word(kOFS_FORCE_RACE_CONTROL) == 1; }
  bool getTimeAttackModeEnable() const { return word(kOFS_TIME_ATTACK_MODE) == 1; }
  int32_t getServerMode() const;
  // IPv4 words in network byte order (the stored octets in order in memory).
  uint32_t getStoreServerIpAddr() const;
  uint32_t getStoreServerNetMask() const;
  bool getFirstDHCP() const { return isGetFirstDHCP; }

  // The stored bytes, for the test menu's changes (followed by update) and for tests.
  uint8_t* getRecord() { return m_record; }
  const uint8_t* getRecord() const { return m_record; }
  uint32_t getHandle() const { return m_handle; }

  // The wait between two DHCP polls; null returns to the real sleep.
  static void setSleepFunction(SleepFunction sleep);

private:
  uint32_t word(uint32_t offset) const;
  void setDefaults();

  // What the last initialize found wrong with the stored record.
  enum FAILURE { kFAILURE_NONE, kFAILURE_CHECK, kFAILURE_FOREIGN };

  uint8_t m_record[kRecordSize];
  uint32_t m_handle;
  FAILURE m_failure = kFAILURE_NONE;
};

// The record's seat addresses without a server box: 192.168.66.48 + seat (seats 0 to 2),
// network byte order.
uint32_t seatAddress(int32_t seat);
// An IPv4 word in network byte order from its four octets.
uint32_t ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

// The game's other user regions of the platform backup: none yet.
void initializeArcadeBackup();

}  // namespace orvo

extern orvo::cBackup_eeprom* g_pBackup_eeprom;
