// cActor: one racer of a race. It joins a driver (cCharacter: the local player, a human
// opponent, a story rival, a ghost) with the program that drives its car (iCarProgram), the
// car's drawable model (iCarModel, made by the first init) and the car's state (cCarState). The
// race places it on the course, ticks, updates and draws it every frame and moves it through
// its conditions; subclasses in the race sequences react through the four hooks, which see
// the condition the actor had before the change.
//
// The actor keeps a ring of its last 8 car states and answers the engine sound's view of an
// actor (iSoundActor, through getSoundView).
#pragma once

#include <cstdint>
#include <memory>

#include "game/carmodel/CarState.h"
#include "game/sound/seam/RaceView.h"

class cCharacter;
class iCarModel;
class iCarProgram;
class iRaceCourse;

// For slots 0 and 1, the address of the actor's current-car-state pointer; cRace::init clears
// both and cActor::init sets its slot's.
extern cCarState** g_pCarStateRef[2];

class cActor {
public:
  enum ACTOR_CONDITION : int32_t {
    kCONDITION_NONE = 0,
    kCONDITION_STANDING = 3,  // at the start
    kCONDITION_RACING = 4,
    kCONDITION_GOAL = 5,
    kCONDITION_END = 6,       // lost, time-out, aborted
    kCONDITION_INACTIVE = 7,  // neither ticked nor drawn
  };
  static constexpr int32_t kHistory = 8;
  static constexpr int32_t kDRAW_MODE_ACTOR = 0;
  static constexpr int32_t kDRAW_MODE_HIDDEN = 2;  // also invisible in the lighting scene

  // Tells the program condition 0 when there is one.
  cActor(cCharacter* character, iCarProgram* program);
  // Deletes the car model and the program.
  virtual ~cActor();
  cActor(const cActor&) = delete;
  cActor& operator=(const cActor&) = delete;

  virtual void onStanding(long time) { (void)time; }
  virtual void onGoal(long time) { (void)time; }
  virtual void onAbort(long time) { (void)time; }
  virtual void onCheckpoint(long checkpoint, long time) {
    (void)time;
    slLastCheckpoint = static_cast<int32_t>(checkpoint);
  }

  // Places the actor on its start place for slot and binds its program (cRace::addActor and
  // cRace::reset).
  void init(long slot, long time);
  void tick(unsigned long time);
  void update();
  void draw(bool mirrored);
  void exit();
  void setCondition(ACTOR_CONDITION condition, long time);

  // The newest history entry's predecessor (the state of the previous frame).
  const cCarState* getPreviousState() const;
  const iSoundActor* getSoundView() const { return &soundView_; }

  int32_t slSlot;
  float fCoursePosition;
  float fPrevCoursePosition;
  int32_t slRank;  // 0 leading
  int32_t slLastCheckpoint;
  int32_t slCondition;  // ACTOR_CONDITION
  iRaceCourse* pCourse;
  cCharacter* pCharacter;
  iCarModel* pCarModel;
  iCarProgram* pCarProgram;
  cCarState carState;
  cCarState* pCurrentCarState;
  std::unique_ptr<cCarState[]> pHistory;
  int32_t slHistoryIndex;
  int32_t slDrawMode;

private:
  class cStateView final : public iSoundCarState {
  public:
    const cCarState* pState = nullptr;
    float getSpeed() const override { return pState != nullptr ? pState->speed : 0.0f; }
    _sSerial::_sVector3d getPosition() const override {
      return pState != nullptr ? pState->position : _sSerial::_sVector3d{0.0f, 0.0f, 0.0f};
    }
  };
  class cSoundView final : public iSoundActor {
  public:
    explicit cSoundView(const cActor& actor) : actor_(actor) {}
    float getPathIndex() const override { return actor_.fCoursePosition; }
    const iSoundCarState* getCurrentState() const override;
    const iSoundCarState* getRingState(int32_t i) const override;
    int32_t getRingIndex() const override { return actor_.slHistoryIndex; }

  private:
    const cActor& actor_;
  };

  mutable cStateView currentView_;
  mutable cStateView ringView_[kHistory];
  cSoundView soundView_{*this};
};
