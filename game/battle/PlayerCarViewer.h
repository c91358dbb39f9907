// cPlayerCarViewer: the player's car turning on its stand while the in-store matching search
// runs. It puts a camera of its own into the main camera channel (the first free slot, made
// active), builds the course record "Selector" as the stand (direction 1, day, fine weather),
// creates the car model of the player's current car, and at each draw turns the car by 0.01 rad
// and draws the stand and, once loaded, the car. The destructor takes all of it back.
//
// A course table without the "Selector" record gives no viewer (create is false).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/carmodel/CarState.h"

class cCarModel;
struct cCarSpec;
class cCourseModel;
class cPlayer;

class cPlayerCarViewer {
public:
  static constexpr char kStageName[] = "Selector";
  static constexpr uint32_t kStageDirection = 1u << 28;
  static constexpr float kTurnStep = 0.01f;

  cPlayerCarViewer();
  ~cPlayerCarViewer();
  cPlayerCarViewer(const cPlayerCarViewer&) = delete;
  cPlayerCarViewer& operator=(const cPlayerCarViewer&) = delete;

  // False (nothing made) without the stand's record or the player's car.
  bool create(cPlayer* player);
  // The same for a car given by its spec.
  bool create(const cCarSpec* spec);

  // What makes the car model of a spec (a built cCarModel); tests put a model of their own in
  // its place. Null: the viewer builds it.
  static inline cCarModel* (*_pMakeCarModel)(const cCarSpec* spec) = nullptr;
  // One draw: the turn, the models' updates, the stand and (loaded) the car.
  void draw();

  bool isLoaded() const;

  cCourseModel* pCourseModel = nullptr;
  cCarModel* pCarModel = nullptr;
  cCarState carState;
  int32_t slCamera = -1;
  float fYaw = 0.0f;
  bool bPrepared = false;
};
