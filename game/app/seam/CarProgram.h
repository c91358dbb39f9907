// iCarProgram: the car driver behind an actor (cCarProgram: the player's car, a rival, a network
// opponent, a ghost, the stream and path cars) as the race core drives it. The actor binds the
// four links (the slot that holds its current car state, the course, the car spec record and
// its slot) and the engine-sound id; the race starts the program with init, the actor ticks it,
// calls its update and draw hooks, tells it every condition change and ends it with exit. The
// per-frame flag is cleared by the actor after customUpdate. The kind word tells the drivers
// apart (2 the player's car on the driving model).
//
// The player's car program also counts, for the rival scenes after the race, how often the car
// hit the wall, how many rivals it collided with, and which of four story conditions it met;
// the other programs count nothing.
#pragma once

#include <cstdint>

class cCarState;
class iRaceCourse;
struct cCarSpec;

class iCarProgram {
public:
  virtual ~iCarProgram() = default;
  // Start driving at that race-relative time.
  virtual void init(unsigned long time) = 0;
  virtual void tick(unsigned long time) = 0;
  virtual void exit() = 0;
  virtual void customUpdate() = 0;
  virtual void customDraw() = 0;
  virtual void changeCondition(long condition) = 0;
  // Chooses the engine sound from the car id.
  virtual void setEngineID(unsigned long carId) = 0;

  static constexpr uint32_t kCONDITION_JUMP = 1u << 0;
  static constexpr uint32_t kCONDITION_ATTACK_GUTTER = 1u << 1;
  static constexpr uint32_t kCONDITION_ATTACK_PLAYER = 1u << 2;
  static constexpr uint32_t kCONDITION_ATTACK_RIVAL = 1u << 3;
  virtual int32_t getWallHitCount() const { return 0; }
  virtual int32_t getCollidedRivalCount() const { return 0; }
  // The kCONDITION_ bits met so far.
  virtual uint32_t getConditionFlags() const { return 0; }

  static constexpr int32_t kKIND_PLAYER_CAR = 2;

  // The story event word, one for the car's own events and the notices it is given. The
  // player's car sets, in its story-mode tick, bits 0 to 3 (the kCONDITION_ bits: a jump,
  // slippery ground, getting ahead at night without lights, being overtaken by a rival driving
  // without lights) and bit 4 (a tyre in the gutter), each on its own event, and keeps bit 29
  // on a night course. The rival's spoken lines read bits 2 to 5 of the player's word (bits 0
  // and 1 of a rival's) as the techniques shown, and mark the lead changes in bits 30 (the
  // player fell behind) and 31 (the player got ahead), which the player's next story tick
  // consumes.
  static constexpr uint32_t kSTORY_GUTTER = 1u << 4;
  static constexpr uint32_t kSTORY_NIGHT = 1u << 29;
  static constexpr uint32_t kNOTICE_BEHIND = 1u << 30;
  static constexpr uint32_t kNOTICE_AHEAD = 1u << 31;
  static constexpr uint32_t kNOTICE_MASK = kNOTICE_BEHIND | kNOTICE_AHEAD;
  uint32_t ulStoryEvents = 0;

  int32_t slKind = 0;
  cCarState** ppCarState = nullptr;  // the actor's slot of its current car state
  iRaceCourse* pCourse = nullptr;
  const cCarSpec* pCarSpec = nullptr;
  int32_t slActorIndex = -1;
  bool bFrameFlag = false;  // cleared by the actor after customUpdate
};
