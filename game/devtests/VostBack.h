// cVostBack: the car select test's 2D background: a screen object of the 2D layer drawn in a
// 3D scene manager, kept 927.05 units in front of the camera of that manager and always facing
// it, whose animation lists the test switches as its menus change.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cVostBack : public cRawVostEffect {
public:
  // The background's named animation lists; each selects a module list of the leaves of data
  // id 1.
  enum MOMENTUM_LIST_ID : int32_t {
    kMOMENTUM_LIST_ID_0 = 0,
    kMOMENTUM_LIST_ID_1 = 1,
    kMOMENTUM_LIST_ID_2 = 2,
    kMOMENTUM_LIST_ID_3 = 3,
    kMOMENTUM_LIST_ID_4 = 4,
    kMOMENTUM_LIST_ID_5 = 5,
    kMOMENTUM_LIST_ID_6 = 6,
    kMOMENTUM_LIST_ID_7 = 7,
    kMOMENTUM_LIST_ID_8 = 8,
  };
  static constexpr int32_t kMomentumLists = 9;
  static const uint32_t aulModuleList[kMomentumLists];
  static constexpr float kDistance = 927.05f;

  cVostBack() = default;
  ~cVostBack() override;

  using cRawVostEffect::initialize;
  // Step 0, then the trunk started on the instance; whether it started.
  bool initialize(VelkDataInst* instance, unsigned long branch, float speed) override;
  // Keeps the step: the trunk advances when it is drawn.
  void onUpdate(float step) override;
  void onDraw() override;
  void setCurrentMomentumList(MOMENTUM_LIST_ID id);
  // The object's matrix for a world-to-view matrix: the inverse view moved kDistance along
  // the view direction (the unit rotation for a singular view).
  static _sSerial::_sMatrix34 placement(const _sSerial::_sMatrix34& view);

  float fStep = 0.0f;
};
