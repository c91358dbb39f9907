// _velmDBAccess (2047): a placeholder for the game-database access of a screen (car and
// colour): it keeps its two parameters and the leaf's transform; its change hooks do nothing.
// Filed in the global space under its key.
//
// Parameter block (32-bit signed): 0 first value (its low 16 bits), 4 second value.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/carmodel/CarState.h"
#include "game/vostmodules/VostModule.h"

class cModelObject;

class _velmDBAccess : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2047;
  static constexpr uint32_t kLayoutBytes = 8;

  _velmDBAccess(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  // The owned object deleted when set; the module's entries removed.
  ~_velmDBAccess() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  // The module's matrix := the leaf's transform.
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;
  void changeCar() {}
  void changeColor() {}

  cModelObject* pObject = nullptr;
  cCarState carState;
  uint16_t usFirst = 0;
  int32_t slSecond = 0;
  bool bFirstFlag = true;
  bool bSecondFlag = false;
  _sSerial::_sMatrix34 mtx = _sSerial::_sMatrix34::unit;
};
