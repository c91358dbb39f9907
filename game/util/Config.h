// cConfig: the cabinet's configuration as the whole game reads it: server addresses and ports,
// credit costs, region, language, seat and the operator's test-mode choices. initialize fills
// it in order from the defaults, the operator's EEPROM record (orvo::cBackup_eeprom, which it
// creates), the settings file named on the command line and the platform's region; game code
// reads the members directly.
#pragma once

#include <cstdint>

class cSettingFile;

// The win limits of the battle choices of the operator record; 0 stands for no limit.
extern const int32_t anStrWinLimitTable[4];

class cConfig {
public:
  static constexpr uint32_t kAddrSize = 256;
  static constexpr uint32_t kPathSize = 260;
  // The default host of the game servers, the card database and the news: this machine, so
  // that nothing leaves it unless the settings file says so.
  static const char kDefaultServerAddr[];
  static const char kDefaultNewsUrl[];
  static const char kDefaultCardDbAddr[];

  cConfig();
  virtual ~cConfig();
  cConfig(const cConfig&) = delete;
  cConfig& operator=(const cConfig&) = delete;

  // The whole start-up; returns the EEPROM-reset flag.
  bool initialize();
  void setDefault();
  void checkSettingFile();
  void checkTestModeSetting();
  void checkNetworkSettingFile();
  bool checkServerBoxFlag();
  void setPairCabinetAddr();
  void terminate();

  bool bEepromReset;
  int32_t nServerSet;
  char strMatchServerAddr[kAddrSize];
  uint16_t usMatchServerPortTcp;
  uint16_t usMatchServerPortUdpSend;
  uint16_t usMatchServerPortUdpRecv;
  bool bMatchServer;
  bool bOwnUdpPortFromHost;
  uint16_t usMatchPortPairCount;
  uint16_t usMatchPortPairIndex;
  // The online matching's connection test with the offered peer (off: poor conditions are
  // reported at once) and the host of the shop's router whose round trip it watches.
  bool bConnectionTest;
  char strRouterHost[kAddrSize];
  bool bStoreLiveCastEnable;
  uint16_t usStoreMonitorPort;
  uint16_t usStoreMatchUdpSend;
  uint16_t usStoreMatchUdpRecv;
  bool bStoreNetworkState;
  bool bJoinStoreNetwork;
  char strStoreDbServerAddr[kAddrSize];
  uint16_t usStoreDbServerPortTcp;
  char strPairCabinetAddr[kAddrSize];
  char strUserDbServerAddr[kAddrSize];
  uint16_t usUserDbServerPortTcp;
  uint16_t usUserDbServerPortHttp;
  char strEventServerAddr[kAddrSize];
  uint16_t usEventServerPortTcp;
  char strScreenshotServerAddr[kAddrSize];
  uint16_t usScreenshotServerPortTcp;
  char strNewsUrl[kAddrSize];
  uint16_t usNewsServerPortHttp;
  char strCardDbServerAddr[kAddrSize];
  uint16_t usCardDbServerPortHttp;
  int32_t nCreditGameStart;
  int32_t nCreditContinue;
  int32_t nCreditBuyCard;
  int32_t nCreditBuyCar;
  int32_t nCreditBase;
  int32_t nCreditBonus;
  int32_t nCreditMulti;
  bool bFreePlay;
  char strCarModelPath[kPathSize];
  bool bUseGtWheel;
  bool bAdvertiseSound;
  bool bUseCardRW;
  bool bUseContinue;
  bool bChinese;
  bool bUseServerBox;
  int32_t nDefaultView;
  int32_t nDifficulty;
  int32_t nForceFeedback;
  int32_t nPairGroup;
  int32_t nSeatNumber;
  int32_t nRegion;
  int32_t nLanguage;
  int32_t nOstravWinLimit;
  int32_t nInShopWinLimit;
  bool bMatchingSearch;
  bool bTolerateMissingIoNodes;
  // Interim cards may be sold (set from the player database's settings when it answers).
  uint8_t ucInterimIssue = 0;

private:
  // The settings file named on the command line, loaded into file; false when there is none.
  static bool loadSettingFile(cSettingFile& file);
};
