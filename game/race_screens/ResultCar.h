// cResultCar: the player's car on the display stage behind a result screen. It builds the
// course-table record "Selector" as a course model, borrows the car model of the race's player
// actor, turns the car 60 degrees on the stage and points the active camera at it; the result
// background's camera motion then places it each frame. While the stage loads, the renderer's
// blend pass stays fully on; once it is built the blend level falls 16 a frame and the pass is
// switched off. What it changes on the car model and the renderer is saved and put back.
//
// An actor whose car model is not a cCarModel counts as having none: the stage only is shown,
// nothing is saved and nothing is put back.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix34.h"
#include "game/carmodel/CarState.h"

class cCarModel;
class cCourseModel;
class cRace;

class cResultCar {
public:
  static constexpr char kStageName[] = "Selector";
  static constexpr uint32_t kStageCodeBit = 1u << 28;
  static constexpr float kTurn = 1.0471976f;  // 60 degrees
  static constexpr float kStandHeight = 0.8f;
  static constexpr uint8_t kBlendStep = 16;

  cResultCar();
  ~cResultCar();
  cResultCar(const cResultCar&) = delete;
  cResultCar& operator=(const cResultCar&) = delete;

  // Builds the stage and prepares the race's player car; configName picks the stage's shader
  // configuration by name (null: the first).
  void initialize(cRace* race, const char* configName);
  void setCarMatrix(const _sSerial::_sMatrix34& m);
  void update();
  // The stage and the car, once the stage is built.
  void draw();
  // Puts back what initialize changed (nothing without a car model or a race).
  void restoreRenderState();
  void destroy();

  // The stage is built.
  bool isBuilt() const;

  cRace* pRace = nullptr;
  cCourseModel* pCourseModel = nullptr;
  cCarModel* pCarModel = nullptr;
  cCarState carState;
  uint8_t ucBlendLevel = 255;
  bool bSavedDrawPerson = false;
  bool bSavedCombinedObject = false;
  bool bSavedDrawShadow = false;
  bool bSavedSpecularMap = false;
  bool bSavedSpecularCamera = false;
  bool bSavedUnitaryShading = false;
  bool bSavedRendererBlend = false;
  uint8_t ucSavedRendererBlendLevel = 255;

private:
  void prepareCar();
};
