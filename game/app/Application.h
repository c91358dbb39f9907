// cApplication: the game's top-level object, of which there is exactly one (pInst). This
// header holds the members that the whole game reads and writes: the test flag, the name of
// the cabinet's settings file, the game-mode word, the pending system error and the
// application's own ghost record. The application's life cycle (building and tearing down the
// game's services, the frame step) joins them here.
#pragma once

#include <cstdint>

class cGhostResource;

class cApplication {
public:
  static constexpr uint32_t kSettingFileSize = 260;

  // ulGameMode: bits 24-31 the scene kind, 16-23 the sub-mode (0xff none), 0-15 the low half
  // of the game session's mode word. The words the sequences write when they start:
  enum GAME_MODE : uint32_t {
    kGAME_MODE_INITIALIZE = 0x00ff0000,
    kGAME_MODE_ADVERTISE = 0x01ff0000,
    kGAME_MODE_ENTRY = 0x02010000,
    kGAME_MODE_STORY = 0x02030000,
    kGAME_MODE_TIME_ATTACK = 0x02040000,
    kGAME_MODE_NETWORK_BATTLE = 0x02050000,
    kGAME_MODE_STORE_BATTLE = 0x02060000,
    kGAME_MODE_EVENT = 0x02070000,
    kGAME_MODE_TEST = 0x03ff0000,
    kGAME_MODE_ERROR = 0x04ff0000,
    kGAME_MODE_DEVELOP = 0x05ff0000,
  };

  // slErrorCode: the errors with a message of their own on the error display.
  enum ERROR_CODE : int32_t {
    kERROR_NONE = 0,
    kERROR_JVS_NO_NODE = 11,      // no JVS I/O node answers
    kERROR_JVS_MISMATCH = 12,     // the JVS I/O node does not meet the game's requirements
    kERROR_ETHERNET_DOWN = 520,   // the Ethernet link is down
  };

  static cApplication* pInst;

  // Publishes the object as pInst.
  cApplication();
  virtual ~cApplication();
  cApplication(const cApplication&) = delete;
  cApplication& operator=(const cApplication&) = delete;

  static uint32_t getSceneKind(uint32_t gameMode) { return gameMode >> 24; }
  static uint32_t getSubMode(uint32_t gameMode) { return (gameMode >> 16) & 0xffu; }

  bool bTestFlag = false;                           // the command-line option "-t"
  char strSettingFile[kSettingFileSize] = "vantor.ini";
  uint32_t ulGameMode = 0;
  int32_t slErrorCode = kERROR_NONE;
  // The application's own ghost record, used by ghost recording and replays; null until the
  // race code gives the application one.
  cGhostResource* ghost = nullptr;
  // Which of the two coin players the credit sound uses next (0 or 1); the credit handler
  // advances it.
  int32_t slCoinToggle = 0;
};
