// cApplication: the game's top-level object, of which there is exactly one (gApp, reached
// through pInst). It reads the command line, builds every long-lived game object in a fixed
// order once the engine has started (create), runs one game frame per engine frame (run) and
// tears everything down in a fixed order at the end (destroy). It also holds what many parts
// share: the test flag, the name of the cabinet's settings file, the game-mode word, the
// pending system error, the application's own ghost record, the default camera, and the sound
// manager with its cue sheets, shared players and volume table.
//
// The providers of later subsystems are built through the entries of cAppModules
// (game/app/AppModules.h); the application never names their classes.
//
// Units: Application.cpp (command line, shared state), Application_create.cpp (build order,
// scene set-up), Application_run.cpp (the frame, developer keys), Application_destroy.cpp,
// Application_sound.cpp (sound set-up, volumes, shared players).
#pragma once

#include <cstdint>

#include "engine/system/Fix.h"

class iGhostResource;
class cAppModules;
class cUi;
class cFeedback;
class _sCamera;
class _sLight;
class _sSceneManager;
class cUiHost;
class cSequence;
class iSoundLevels;
class caManager;
class caUtil;
class caCueSheetAudio;
class caCueSheetADX;
class caPlaySFD;
struct caPlayAudio;
struct caPlayADX;
struct caPlayAHX;

// The debug-text overlay's switch of the developer keys (initially true).
extern bool g_useFix;

class cApplication {
public:
  static constexpr uint32_t kSettingFileSize = 260;
  static constexpr int32_t kCarSECount = 20;
  static constexpr int32_t kCarSERingSize = 8;
  static constexpr int32_t kVolumeRows = 3;
  static constexpr int32_t kVolumeCategories = 16;
  static constexpr int32_t kVolumeExtraCount = 8;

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

  // Developer keys on the first port of the engine's input service.
  enum DEVELOPER_KEY : uint32_t {
    kKEY_CTRL = 0x80,
    kKEY_SHIFT = 0x100,
    kKEY_ALT = 0x800,
    kKEY_DELETE = 0x2000,
    kKEY_HOME = 0x10000,
  };

  // The scene set-up's work buffer of immediate primitives.
  static constexpr uint32_t kPrimitiveWorkBytes = 0x400000;
  static constexpr uint32_t kPrimitiveAttributes = 4096;

  static cApplication* pInst;

  // Publishes the object as pInst.
  cApplication();
  virtual ~cApplication();
  cApplication(const cApplication&) = delete;
  cApplication& operator=(const cApplication&) = delete;

  static uint32_t getSceneKind(uint32_t gameMode) { return gameMode >> 24; }
  static uint32_t getSubMode(uint32_t gameMode) { return (gameMode >> 16) & 0xffu; }

  // ---- Life cycle ----
  // Reads the engine's command line: "-t" and "-i <file>.ini". A named file that cannot be
  // opened ends the process with status -1.
  void checkCmdLine();
  // The same on a given line (null leaves the defaults).
  void checkCmdLine(const char* commandLine);
  void create();
  // One game frame; false once the sequence tree has emptied.
  bool run();
  void destroy();
  void initScene();
  void termScene();

  // The 2D kit's locale data directory.
  const char* VOST_LOCALE_PATH() const;
  // Swallows a debug-text line (the shape of _sFix::put2).
  static void screenDummyPut(long x, long y, _sFix::FIX_COLOR_TYPE color, const char* format, ...);

  // ---- Volumes and shared sound players ----
  uint8_t getModeVol(uint8_t attract, uint8_t story, uint8_t game) const;
  uint8_t getModeVolCoin(uint8_t attract, uint8_t story, uint8_t game) const;
  uint8_t getVolMovie() const;
  void setDefAllVol();
  void setVolumeDebug();
  void setVolumeProfile(long level, long voice);
  caPlayAudio* getCarSE();
  void setAllCarSE_WetDrySendOff();
  void setAllCarSE_WetDrySendOn(float wet, float a);

  // ---- What the tests and the hooks reach ----
  // The entries the application builds through (the installed set by default).
  void setModules(cAppModules* modules) { pModules = modules; }
  cAppModules* getModules() const { return pModules; }
  // The input drivers' makers (cUiJVS and cFeedbackSCI by default); tests give their own.
  void setInputFactory(cUi* (*makeUi)(), cFeedback* (*makeFeedback)()) {
    pfnMakeUi = makeUi;
    pfnMakeFeedback = makeFeedback;
  }
  // The root sequence's maker (seqStartup by default).
  void setStartupFactory(cSequence* (*makeStartup)()) { pfnMakeStartup = makeStartup; }
  cUi* getUi() const { return pUi; }
  // Replaces the force-feedback driver (the force-feedback test restarts the wheel board so):
  // the application's driver is ended and deleted, a new one is made by the driver maker,
  // published as cFeedback::pInstance and initialised. The application owns it as it owned the
  // first and deletes it at the end. Returns the new driver.
  cFeedback* replaceFeedback();
  cFeedback* getFeedback() const { return pFeedback; }

  bool bTestFlag = false;  // the command-line option "-t"
  bool bPause = false;     // developer pause: the sequence tree is not ticked
  bool bStep = false;      // single step: one unpaused frame, then paused again
  _sCamera* pCamera = nullptr;
  int32_t slStartupSequence = -1;
  uint32_t tStartTime = 0;  // seconds since the epoch, 32 bits
  char strSettingFile[kSettingFileSize] = "vantor.ini";
  uint32_t ulGameMode = 0;
  // What the cabinet is doing, for the store network and the race log (0x03FF0000 in the test
  // mode).
  uint32_t ulCabinetStatus = 0;
  int32_t slErrorCode = kERROR_NONE;

  // Sound (all null in test mode but the manager).
  caManager* pSoundManager = nullptr;
  caUtil* pSoundUtil = nullptr;
  caCueSheetAudio* pCueSheetSE = nullptr;
  caPlayAudio* pCoinSE[2] = {nullptr, nullptr};
  caPlayAudio* pAmbientSE = nullptr;
  caPlayAudio* pOtherCarSE = nullptr;
  caPlayAudio* pCarSE[kCarSECount] = {};
  caCueSheetADX* pCueSheetADX = nullptr;
  caPlayADX* pMusicADX = nullptr;
  caPlayADX* pADXPair[2] = {nullptr, nullptr};
  caPlayADX* pADXSpare = nullptr;  // never filled
  caPlayAHX* pAHX[2] = {nullptr, nullptr};
  int32_t slADXToggle = 0;
  int32_t slCarSERing = 0;
  // Which of the two coin players the credit sound uses next (0 or 1); the credit handler
  // advances it.
  int32_t slCoinToggle = 0;
  caPlaySFD* pMovie = nullptr;
  uint8_t ucVolume[kVolumeRows][kVolumeCategories] = {};
  uint8_t ucVolumeExtra[kVolumeExtraCount] = {};
  // Written by the rival's spoken lines, read by the engine sound; 0 until first written.
  float fDuckGain = 0.0f;

  // The application's own ghost record (the car simulation's cGhostResource behind its seam),
  // used by ghost recording and replays; made by the ghost module entry at start (null without
  // one). The teardown empties it, then the entry deletes it.
  iGhostResource* ghost = nullptr;

private:
  void setUpSound();
  void tearDownSound();
  void developerKeys();
  void pauseGame();
  void resumeGame();

  cAppModules* pModules;
  cUi* (*pfnMakeUi)();
  cFeedback* (*pfnMakeFeedback)();
  cSequence* (*pfnMakeStartup)();
  cUi* pUi = nullptr;
  cFeedback* pFeedback = nullptr;
  _sSceneManager* pSceneManager1 = nullptr;
  _sLight* pLight = nullptr;
  cUiHost* pUiHost = nullptr;
  // The engine sound's mode levels, installed with the sound.
  iSoundLevels* pSoundLevels = nullptr;
};
