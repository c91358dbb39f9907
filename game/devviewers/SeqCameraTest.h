// seqCameraTest: a one-car developer race on a fixed course for judging and tuning the race
// cameras while driving: a chase camera, a driver-view camera and a free viewer camera in the
// current camera channel, the view button switching between chase and driver view with a short
// blend, the camera editor panel, the race pack's meter fed from the car, and the game and
// sequence clocks in debug text. It makes its own game session and driver; holding the view
// button while it starts puts a path-following car program on the car instead of the driven
// one. BackSpace or Escape returns.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cActor;
class cCameraEdit;
class cRace;
class cSimpleCharacter;
class cVost2DTacho;

class seqCameraTest : public cSequence {
public:
  static constexpr int32_t kCourseIndex = 3;
  static constexpr uint16_t kCarCode = 0x0300;
  static constexpr int32_t kBlendMs = 200;
  static constexpr int32_t kViewModeChase = 0;
  static constexpr int32_t kViewModeDriver = 2;
  static constexpr long kGamePackMode = 8;

  seqCameraTest() = default;
  ~seqCameraTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

  int32_t getTimerHandle() const { return slTimer; }
  int32_t getPausePresses() const { return slPausePresses; }
  int32_t getViewerCamera() const { return slViewerCamera; }
  int32_t getOnboardCamera() const { return slOnboardCamera; }
  int32_t getBackViewCamera() const { return slBackViewCamera; }
  int32_t getViewMode() const { return slViewMode; }
  cCameraEdit* getCameraEdit() const { return pCameraEdit; }
  cRace* getRace() const { return pRace; }
  cActor* getActor() const { return pActor; }
  cSimpleCharacter* getDriver() const { return pDriver; }
  bool isStarted() const { return bStarted; }
  // The current race pack's meter; null without one.
  cVost2DTacho* getTacho() const;

private:
  // The course key: the course index, forward, fine, day, the course type in bits 16-19.
  static unsigned long courseKey();
  // True once the race's course model is built (or there is none to build).
  bool courseBuilt();
  // The driver, the car, the cameras, the editor and the race's start.
  void startRace();
  void makeDriver();
  void makeActor();
  void makeCameras();
  // The race pack made current and built for this race, its meter shown.
  void makeGamePack();

  int32_t slTimer = 0;
  int32_t slPausePresses = 0;
  int32_t slViewerCamera = -1;
  int32_t slOnboardCamera = -1;
  int32_t slBackViewCamera = -1;
  cCameraEdit* pCameraEdit = nullptr;
  cRace* pRace = nullptr;
  cActor* pActor = nullptr;
  cSimpleCharacter* pDriver = nullptr;
  int32_t slViewMode = kViewModeChase;  // the actor's view: 0 chase, 2 driver
  bool bStarted = false;  // the course is built and the race started
};
