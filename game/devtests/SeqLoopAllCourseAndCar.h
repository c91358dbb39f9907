// seqLoopAllCourseAndCar: an endless loop over the courses and cars: it loads a course variant,
// builds a car, drives the car along the course's centre path one point a frame under a chase
// camera, destroys both and goes on with the next variant; after the 48 variants of courses 0
// to 5 (forward and reverse, dry and wet, day and night) it moves on to the next car of the car
// table. Escape on port 1 ends it once the pending loads have finished. Only the developer
// entry starts it, by name. A course variant without a drivable centre path (fewer than two
// points) is shown for no frame, and a car id the car table does not hold is skipped.
#pragma once

#include <cstdint>
#include <string>

#include "game/app/Sequence.h"
#include "game/carmodel/CarState.h"

class cCarModel;
class cCourse;
class cTextureCombiner;
class cXsiCamera;
struct cCarSpec;

class seqLoopAllCourseAndCar : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_INIT = 0,
    kPHASE_COURSE_LOAD = 1,
    kPHASE_COURSE_WAIT = 2,
    kPHASE_CAR_LOAD = 3,
    kPHASE_CAR_WAIT = 4,
    kPHASE_SHOW = 5,
    kPHASE_DESTROY = 6,
    kPHASE_KILL = 7,
    kPHASE_ERROR = 8,
  };
  static constexpr int32_t kVariants = 48;
  static constexpr uint16_t kAtlasWidth = 960;
  static constexpr uint16_t kAtlasHeight = 728;
  static constexpr uint16_t kAtlasMargin = 2;
  static constexpr float kRideHeight = 0.31f;
  static constexpr float kLookAhead = 5.0f;
  static constexpr float kChaseDistance = 8.0f;
  static constexpr float kChaseHeight = 3.0f;
  static constexpr const char* kCourseFailed = "コースインスタンス作成失敗";
  static constexpr const char* kCarFailed = "クルマインスタンス作成失敗";
  static constexpr const char* kCombinerFailed = "テクスチャコンバイナ作成失敗";

  seqLoopAllCourseAndCar() = default;
  ~seqLoopAllCourseAndCar() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

  // The course code of variant n: direction bit 28 = bit 0 of n, weather bit 24 = bit 1, time
  // of day bit 20 = bit 2, course index = n >> 3.
  static uint32_t variantCode(int32_t n);

  int32_t getVariantCounter() const { return slVariant; }
  uint32_t getCourseCode() const { return ulCourseCode; }
  uint16_t getCarId() const { return usCarId; }
  int32_t getMakerCounter() const { return slMaker; }
  int32_t getModelCounter() const { return slModel; }
  int32_t getCurrentPoint() const { return slCurrent; }
  int32_t getStartPoint() const { return slStart; }
  int32_t getEndPoint() const { return slEnd; }
  const cCourse* getCourse() const { return pCourse; }
  const cCarModel* getCarModel() const { return pCarModel; }
  const cCarState& getCarState() const { return carState; }
  const cXsiCamera* getCamera() const { return pCamera; }
  const std::string& getMessage() const { return strMessage; }

private:
  void advanceCar();
  void buildCar();
  void combineTextures();
  void driveStep();
  bool courseSettled();
  bool carSettled() const;
  void deleteCourseAndCar();
  int32_t step() const { return (ulCourseCode & (1u << 28)) != 0 ? -1 : 1; }

  // ---- Fields, in order ----
  cXsiCamera* pCamera = nullptr;  // owned by the camera channel
  int32_t slCameraSlot = -1;
  cCourse* pCourse = nullptr;
  int32_t slVariant = 0;
  uint32_t ulCourseCode = 0;
  int32_t slCurrent = 0;
  int32_t slStart = 0;
  int32_t slEnd = 0;
  int32_t slMaker = 0;
  int32_t slModel = 0;
  uint16_t usCarId = 0;
  cCarModel* pCarModel = nullptr;
  cTextureCombiner* pCombiner = nullptr;
  cCarState carState;
  std::string strMessage;
  const cCarSpec* pSpec = nullptr;  // the car table's record of the car being shown
};
