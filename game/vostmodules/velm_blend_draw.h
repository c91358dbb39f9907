// _velmBlendDraw (2043): shape 0 of the scene database of the leaf's first resource drawn as a
// 3D model on a chosen scene manager, either at the 2D transform or placed in front of that
// manager's camera at pixel scale (one model unit covers one pixel), tinted with the leaf
// colour and made transparent by an authored percentage, or by the value the kit's parameter
// senders pass (id 0, added up until a clear).
//
// Parameter block: 0 target scene manager (1: 3, 2D; 2: 5, glare; else 10, main), 4 place in
// front of the camera (non-zero), 8 transparency in percent (f32; 0 opaque, 100 invisible).
//
// The model goes through the kit's deferred deletion when the module goes: a packet queued in
// the module's last frame is executed at the start of the next one. Filed in the global space
// under its key. A leaf without a resource leaves the module disabled.
#pragma once

#include <cstdint>

#include "game/vostmodules/VostModule.h"

class _sStandardModel;
namespace _sSerial {
class _sSceneDatabase;
}

class _velmBlendDraw : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2043;
  static constexpr uint32_t kLayoutBytes = 12;

  _velmBlendDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmBlendDraw() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  // Effect colour and opacity.
  void ExecCallingNow(QetMatrix* m, float step) override;
  // The world matrix and the model queued.
  void DrawCallingNow(QetMatrix* m, float step) override;
  // Id 0 adds the value to the external transparency and marks it set; other ids nothing.
  void SetExternControlParam(unsigned long index, float value) override;
  // The external value back to 0 (the mark stays).
  void ClearExternControlParam() override;

  // The scene manager number of a block's target code.
  static uint32_t targetSceneManager(int32_t code);

  _sSerial::_sSceneDatabase* pDatabase = nullptr;
  _sStandardModel* pModel = nullptr;
  uint32_t ulSceneManager = 10;
  float fExternTransparency = 0.0f;
  bool bExternSet = false;

private:
  // The render container that owns the model and its world matrix until the kit deletes it.
  class cModelHolder;
  cModelHolder* _pHolder = nullptr;
};
