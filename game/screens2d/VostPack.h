// cVostPack: the base of the effect packs, the sets of screen effects of one phase of the game
// (attract, entry, rival scenes, race). Each pack measures its own frame step with its own
// record in the game clock. cVostPackManager holds one pack per type and the current one,
// which the sequence manager ticks, updates and draws while it is initialised.
//
// Main thread only.
#pragma once

#include <cstdint>

class cVostGamePack;
class cVostAdvPack;
class cVostRivalPack;
class cVostEntryPack;

class cVostPack {
public:
  // Registers the pack's clock record (-1 when the clock's table is full or there is none).
  cVostPack();
  // Frees the clock record.
  virtual ~cVostPack();
  cVostPack(const cVostPack&) = delete;
  cVostPack& operator=(const cVostPack&) = delete;

  // Clears the second flag and the step, marks initialised and resets the global fade.
  virtual void initialize();
  virtual void destroy() { bInitialized = false; }
  virtual void onTick() {}
  // The pack's step of this frame (1/60 s, 0 while the clock is paused, not clamped).
  virtual float onUpdate();
  virtual void onDraw() {}

  bool isInitialized() const { return bInitialized; }

  bool bInitialized = false;
  bool bSecond = false;
  int32_t slClockHandle = -1;
  float fStep = 0.0f;
};

class cVostPackManager {
public:
  enum AP_TYPE : int32_t {
    kAP_TYPE_NONE = 0,
    kAP_TYPE_ADV = 1,
    kAP_TYPE_ENTRY = 2,
    kAP_TYPE_PLAIN = 3,
    kAP_TYPE_RIVAL = 4,
    kAP_TYPE_GAME = 5,
    kAP_TYPE_COUNT = 6,
  };

  static cVostPackManager* g_pVostPackManager;

  // Makes the manager unless it exists and constructs the five packs (types 1 to 5); none is
  // initialised and the current type is 0.
  static void initialize();
  static void destroy();
  static void setCurrent(AP_TYPE type);
  static void resetCurrent();
  static void destroyCurrent();
  // The current pack when it is of the type, else null.
  static cVostPack* getCurrent(AP_TYPE type);
  static cVostPack* getCurrent();
  // The current pack when it is the attract (rival) pack, else null.
  static cVostAdvPack* getAdvPack();
  static cVostRivalPack* getRivalPack();
  static void clear();
  // The race pack while it is the current pack, else null.
  static cVostGamePack* getGamePack();
  // The entry pack while it is the current pack, else null.
  static cVostEntryPack* getEntryPack();

  cVostPackManager() = default;
  virtual ~cVostPackManager();

  cVostPack* apPack[kAP_TYPE_COUNT] = {};
  cVostPack* pCurrent = nullptr;
  int32_t slCurrentType = kAP_TYPE_NONE;
};
