// cVostManager: the game's 2D layer. One long-lived object binds the 2D kit to the engine
// (six scene managers by kit camera id, the game's modules registered), mounts the 2D
// archive, sets up the five outline-font slots with their glyph caches and the engine's
// bitmap font for the kit's text modules, makes the global space, and runs every live screen
// object once per frame: the exec list of effect handles is updated by the clamped frame step,
// drawn into the scene managers and given its post step. Beside it stand the standing effects
// (the init effect, the global fade) and the loading-items overlay that follows the current
// race's flags.
//
// The application makes, in order, the effect table (cVostEffectManager::create), this
// manager (initialize) and the pack manager, and destroys them in reverse.
//
// Units: VostManager.cpp (creation, shutdown, archive, fonts, kit binding, modules, tables),
// VostManager_frame.cpp (the frame: step, exec-list walk, post step, begin, draw, end, fade).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "files/VolumeXAF.h"

class cVostData;
class cVostDatabase;
class cVostEffect;
class cVostFade;
class _sFontDatabase;
class _sFontManager;
class _sCamera;
class cVost2DCommunicate;
class cVostBackGround;
class cVostBackGroundResult;
class cVostGuide;
class cVostLoadingScreen;
class cVostMessageDialog;
class cVostNewChallenger;
class cVostTopBar;

class cVostManager {
public:
  static constexpr int32_t kFontSlots = 5;
  static constexpr uint32_t kGlyphCapacity = 1024;
  static constexpr unsigned long kSoftCtrlPackets = 512;
  static constexpr unsigned long kKitDeleteListSize = 4096;
  // A step above this (or not a number) is taken as one frame.
  static constexpr float kMaxStep = 15.0f;

  static cVostManager* g_pVostManager;

  // Makes the manager unless it exists (the construction, then the standing effects).
  static void initialize();
  // Tears it down; nothing without one.
  static void destroy();

  cVostManager();
  ~cVostManager();
  cVostManager(const cVostManager&) = delete;
  cVostManager& operator=(const cVostManager&) = delete;

  // ---- Exec list ----
  void addExecHandle(int32_t handle) { execList.push_back(handle); }
  // Removes the first occurrence of a handle of 0 or more; false for a negative or absent one.
  bool eraseHandle(int32_t handle);
  // Moves a handle to just before another in the exec list (the draw order): false when either
  // is absent or they are one. A backdrop started after the effect it lies behind uses it.
  bool moveHandleBefore(int32_t handle, int32_t before);
  // The first effect of the exec list whose path equals the text; null when none.
  cVostEffect* find(const char* path) const;
  void load();
  cVostData* getData(cVostEffect* effect);
  cVostDatabase* getDatabase() const { return pDatabase; }

  // ---- Frame ----
  void ServerPostExec();
  void update();
  void begin();
  void draw();
  void end();
  // The frame step of this frame in 1/60 s, from the clock record (0 while paused), unclamped.
  float measureStep();
  // Clamped: above 15 or not a number gives 1.
  static float clampStep(float step);

  // ---- Fonts ----
  void clearFontCacheAll();

  // ---- Archive ----
  void openXaf();
  void closeXaf();
  // path, or with the archive mounted the volume name, ":" and the path without "./data/".
  void getXafName(const char* path, std::string& out) const;
  bool isXafMounted() const { return !strXafName.empty(); }

  // ---- Fade ----
  void FadeIn(float frames);
  void FadeOut(float frames);
  void BlackOut();
  void FadeReset();
  bool isFadeFinish() const { return fFadeCount <= 0.0f; }
  cVostFade* getFade() const { return pFade; }

  // ---- Tables ----
  // The kit's car picture index of a car id (model bits 8 to 15, variant bits 0 to 7); 0 for a
  // model above 7 or a variant past the model's count.
  static int32_t convCarId(int32_t carId);
  // The first and second character's face picture of a car picture index; 0 outside 0 to 31.
  static int32_t getRivalFace0(int32_t carIndex);
  static int32_t getRivalFace1(int32_t carIndex);
  void setRival(int32_t type, int32_t index);

  // The game's module classes registered with the kit's default module server; the number.
  static int attachMomentum();

  // ---- Shared widgets (VostManager_widgets.cpp): made on demand, kept until released; a make
  // does nothing when the widget exists, a release nothing when it does not ----
  void createMessageDialog();
  void disposeMessageDialog();
  void makeVostTopBar();
  void releaseVostTopBar();
  void makeVostGuide();
  void releaseVostGuide();
  void makeVostBackGround();
  void releaseVostBackGround();
  void makeVostBackGroundBlend();
  void releaseVostBackGroundBlend();
  void makeVostBackGroundWipe();
  void releaseVostBackGroundWipe();
  void makeVostBackGroundResult();
  void releaseVostBackGroundResult();
  void makeVostBackGroundResultBlend();
  void releaseVostBackGroundResultBlend();
  void makeVostNewChallenger();
  void releaseVostNewChallenger();
  cVostMessageDialog* getMessageDialog() const { return pMessageDialog; }
  cVostTopBar* getTopBar() const { return pTopBar; }
  cVostGuide* getGuide() const { return pGuide; }
  cVostBackGround* getBackGround() const { return pBackGround; }
  cVostBackGround* getBackGroundBlend() const { return pBackGroundBlend; }
  cVostBackGround* getBackGroundWipe() const { return pBackGroundWipe; }
  cVostBackGroundResult* getBackGroundResult() const { return pBackGroundResult; }
  cVostBackGroundResult* getBackGroundResultBlend() const { return pBackGroundResultBlend; }
  cVostNewChallenger* getNewChallenger() const { return pNewChallenger; }
  cVost2DCommunicate* getCommIcon() const { return pCommIcon; }
  // The network status icon made, started, pinned and put on the back buffer (not with "-t").
  void makeCommIcon();
  // Rebuilt after a million frames with its states kept (the third mapped to 3 or 0).
  void rebuildCommIcon();
  void placeCommIcon();

  // ---- Loading screen ----
  enum LoadingScreenType : int32_t {
    kLOADING_SCREEN_NORMAL = 0,
    kLOADING_SCREEN_TUNE_SHOP = 1,
    kLOADING_SCREEN_EVENT = 2,
  };
  // The fade reset, then the loading screen started.
  void startLoadingScreen(LoadingScreenType type, bool noTips);
  void stopLoadingScreen();
  bool isLoadingScreen() const;
  LoadingScreenType getLoadingScreenType() const;
  cVostLoadingScreen* getLoadingScreen() const { return pLoadingScreen; }

  // ---- Fields, in order ----
  std::list<int32_t> execList;
  cVostEffect* pInitEffect = nullptr;
  cVostDatabase* pDatabase = nullptr;
  cVostFade* pFade = nullptr;
  cVostEffect* pLoadingItems = nullptr;
  float fFadeCount = 0.0f;
  int32_t slRivalNumber = 0;
  int32_t slRivalIndex = 0;
  int32_t slRivalType = 0;
  int32_t slClockHandle = -1;
  gorlan::VolumeXAF xafVolume;
  std::string strXafName;
  // The 2D pass's own camera: the screens' camera takes the pass while they are loaded, and
  // the pass gets this one back before their resources go.
  _sCamera* p2DCamera = nullptr;
  // The shared widgets and the standing icon; null until made.
  cVost2DCommunicate* pCommIcon = nullptr;
  cVostLoadingScreen* pLoadingScreen = nullptr;
  cVostMessageDialog* pMessageDialog = nullptr;
  cVostTopBar* pTopBar = nullptr;
  cVostGuide* pGuide = nullptr;
  cVostBackGround* pBackGround = nullptr;
  cVostBackGround* pBackGroundBlend = nullptr;
  cVostBackGround* pBackGroundWipe = nullptr;
  cVostBackGroundResult* pBackGroundResult = nullptr;
  cVostBackGroundResult* pBackGroundResultBlend = nullptr;
  cVostNewChallenger* pNewChallenger = nullptr;

  static _sFontDatabase _FontDB;
  static _sFontManager* _pFontManager;

private:
  void setUpFonts();
  void setUpBitmapFont();
  void bindKit();
  void makeStandingEffects();
  void updateLoadingItems();
  void resetFade();
  // The widgets' share of the frame: the dialog's raw-step update; the icon, top bar and
  // banner after the exec-list walk; their release at shutdown.
  void updateDialog(float rawStep);
  void updateWidgets();
  void tickWidgets();
  void destroyWidgets();
  void releaseWidgets();
  void makeLoadingScreen();
  void destroyLoadingScreen();
  // The exec list copied for a walk (effects may end others while they run); kept to allocate
  // once.
  const std::vector<int32_t>& snapshot();
  std::vector<int32_t> walkHandles;
};
