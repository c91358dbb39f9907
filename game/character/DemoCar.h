// The cars of a cut. cDemoCar plays a car track (at most two cars, a pose and a light, brake
// and driver state per car per frame); each car is a cDemoCarModel wrapping a drawable car and
// its car state. From the pose alone the model derives a suspension offset and a rolling angle
// for each wheel, so that the animated car sits on the ground plane of the cut (the characters'
// height) and its tyres turn. A car is a story rival's (built for the cut, owned) or one of the
// two cars of the race just run (the player's, PLAYER_CAR, and the rival's, RIVAL_CAR,
// borrowed); a track name the table lacks plays as RIVAL_CAR.
//
// A car whose record the car table lacks has no dimension record: its wheels then have no
// positions or radii, and its suspension and tyre rotation are left alone. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"
#include "game/carmodel/CarState.h"
#include "game/character/DemoResource.h"

class cCarModel;
struct cCarSpec;

class cDemoCarModel {
public:
  static constexpr int32_t kRows = 32;
  static constexpr int32_t kRivalRows = 30;
  static constexpr int32_t kPLAYER_CAR = 30;
  static constexpr int32_t kRIVAL_CAR = 31;
  static constexpr float kSuspensionLimit = 0.2f;
  static const char* const carNameDefTbl[kRows];

  // The wheel layout and tyre sizes of a car (the car table's record).
  struct sDimension {
    float frontHalfTrack = 0.0f;
    float rearHalfTrack = 0.0f;
    float frontAxle = 0.0f;
    float rearAxle = 0.0f;
    float frontDiameter = 0.0f;
    float rearDiameter = 0.0f;
  };

  cDemoCarModel();
  ~cDemoCarModel();
  cDemoCarModel(const cDemoCarModel&) = delete;
  cDemoCarModel& operator=(const cDemoCarModel&) = delete;

  void initialize(int32_t identifier, long side);
  const sDimension* createSpecCar(const cCarSpec* spec, long side);
  const sDimension* createNormalCar(const char* name, const char* colour, long side);
  void tick(const _sSerial::_sMatrix34& matrix, bool night, bool headLights, bool brake, bool driverVisible);
  void tick(const _sSerial::_sMatrix34& matrix);
  void update();
  void updateMaterial();
  void draw();
  void terminate();
  cCarState* getCarState() { return &carState; }
  const cCarState* getCarState() const { return &carState; }

  static int32_t getCarId(const char* name);
  void calcGroundPlane(const _sSerial::_sMatrix34& matrix);
  void calcSuspension();
  void calcTireRotation();

  // Sets wheel positions and radii from a dimension record (the record kept, or null).
  void setDimension(const sDimension* dimension);
  // The car table's record of a car id into out; false when the table lacks the car.
  static bool lookUpDimension(uint16_t carId, sDimension& out);

  cCarModel* pCarModel = nullptr;
  bool bOwned = false;
  const sDimension* pDimension = nullptr;
  cCarState carState;
  _sSerial::_sVector3d vPlanePoint = {0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d vPlaneNormal = {0.0f, 1.0f, 0.0f};
  int32_t slCarId = kRIVAL_CAR;
  long slSide = 0;  // the race side it was made for
  float afRadius[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  _sSerial::_sMatrix34 mtxPrevious;
  bool bFirstFrame = true;

private:
  void setOptions(uint32_t time, uint32_t weather);
  sDimension dimension;
  cCarSpec* pOwnSpec = nullptr;  // the spec of a car built by name
};

class cDemoCar : public cDemoCarResource {
public:
  static constexpr uint32_t kFLAG_FINISHED = 1u << 0;
  static constexpr uint32_t kFLAG_UNLOADED = 1u << 1;

  cDemoCar() = default;
  ~cDemoCar() override;

  void loadAnimation(const uint8_t* record, size_t size);
  // Reads a loose track file; one that does not open or check leaves the car unloaded.
  void loadAnimation(const char* path);
  void loadAnimationCore();
  void createCarModel();
  void destroyCarModel();
  long tick();
  long tick(long target);
  void resetFrame();
  void update();
  void updateMaterial();
  void draw();
  int32_t getCarNumber() const { return slCars; }
  cCarState* getCarState(int32_t i);
  cCarModel* getCarModel(int32_t i) const;
  cDemoCarModel& getModel(int32_t i) { return aModel[i == 1 ? 1 : 0]; }
  void unloadAnimation();

  long getFrame() const { return slFrame; }
  uint32_t getCarFlags() const { return ulCarFlags; }
  cDemoCarIterator& getIterator() { return iterator; }

private:
  cDemoCarIterator iterator;
  long slFrame = 0;
  uint32_t ulCarFlags = kFLAG_UNLOADED;
  cDemoCarModel aModel[kMaxCars];
  int32_t slCars = 0;
};
