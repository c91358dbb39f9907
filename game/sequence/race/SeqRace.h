// seqRace: the base of every race sequence (time attack, story, battles, rival challenge). It
// binds the sequence to the race the game session made, owns the three race cameras of the
// main camera channel (back view, onboard, goal), switches between back view and onboard view
// on VIEW CHANGE, plays the course's goal camera set when the player wins, forwards tick,
// update and draw to the race, and ends a race with a fade to black and, when the session asks
// for them, the automatic race photos.
//
// The subclasses own the phases: tickInitialize once after the race exists, checkViewChange
// while driving, beginFinalize when the race is over, then tickFinalize and drawFinalize every
// frame until tickFinalize kills the sequence (the result code is theirs to set before).
//
// The player's view choice lives in bit 3 of the game configuration's third byte from one race
// of a play to the next: onExit stores it, and a subclass starts its race with
// setViewMode(that bit, 0).
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/Sequence.h"

class cCameraChannel;
class cEasySSCaptor;
class cGameSession;
class cRace;
namespace LibRepCam {
class cExecutor;
}

class seqRace : public cSequence {
public:
  enum VIEW_MODE : int32_t { kVIEW_BACK = 0, kVIEW_ONBOARD = 1 };
  static constexpr int32_t kViewBlendMs = 200;
  static constexpr float kFadeFrames = 15.0f;
  static constexpr const char* kGoalCameraUse = "goal_cam";
  // The course id's reverse-direction bit.
  static constexpr uint32_t kCOURSE_REVERSE = 1u << 28;
  // The game configuration's view bit (third byte).
  static constexpr uint8_t kCONFIG_ONBOARD = 1u << 3;
  // Session flags word: race photos wanted, screenshot requested, race photos taken.
  static constexpr uint32_t kFLAG_PHOTO_WANTED = 1u << 0;
  static constexpr uint32_t kFLAG_SCREENSHOT_REQUESTED = 1u << 1;
  static constexpr uint32_t kFLAG_PHOTO_TAKEN = 1u << 3;
  // The actor's draw mode for an inside view.
  static constexpr int32_t kDRAW_MODE_INSIDE = 2;

  seqRace() = default;
  ~seqRace() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

  // The cameras and the goal camera set.
  virtual void tickInitialize();
  // VIEW CHANGE pressed and the channel not blending: the other view over 200 ms.
  virtual void checkViewChange();
  // Switches the main channel to the view of mode bit 0: a blend over blendTime ms, a cut when
  // it is 0 or less.
  virtual void onChangeView(long mode, long blendTime) const;

  void setViewMode(long mode, long blendTime);
  bool isOnboardCamera() const;
  // No photo captor, or it has taken every shot.
  bool isCompleteSS() const;
  void beginFinalize(bool takePhoto);
  void tickFinalize();
  void drawFinalize();

  // The goal camera's random source (std::rand); tests put a scripted one in its place.
  static inline int (*_pRandom)() = nullptr;

  // The main camera channel of the camera interface; null without one.
  static cCameraChannel* mainChannel();
  // The goal camera set's file for a course id (bit 28: reverse) with the course volume's
  // prefix when the course database names one; "" when the course has no such file name.
  static void goalCameraFile(uint32_t courseId, char* out, size_t outSize);

  // ---- Fields, in order ----
  cRace* pRace = nullptr;
  int32_t slOnboardCamera = -1;
  int32_t slBackViewCamera = -1;
  int32_t slGoalCamera = -1;
  LibRepCam::cExecutor* pGoalCameraSet = nullptr;  // one reference held
  uint32_t ulGoalCameraIndex = 0;
  int32_t slViewMode = kVIEW_BACK;
  cEasySSCaptor* pSSCaptor = nullptr;
  int32_t slFinalizeStep = 0;

private:
  // The course id of the race: course-table entry and the reverse bit.
  uint32_t courseId() const;
  void loadGoalCameraSet();
  void releaseGoalCameraSet();
  void deleteCaptor();
  bool isCaptorBusy() const;
  static cGameSession* session();
};
