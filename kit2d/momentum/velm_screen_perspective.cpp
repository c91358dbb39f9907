// Module 550: the camera's field of view from senders.
#include "kit2d/momentum/velm_screen_perspective.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/render/xol_env.h"

// Collects a field of view from parameter senders and hands it to the current camera. Values add
// up in _fFov, ExecCallingNow passes on the sum, and ClearExternControlParam has to run between
// frames or the sum would carry over.
_velkMomBase* _velmScreenPerspective::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScreenPerspective(t, b, l);
}

namespace {

constexpr float kDegreeToRadian = 0.017453292f;

}  // namespace

_velmScreenPerspective::_velmScreenPerspective(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {}

void _velmScreenPerspective::ExecCallingNow(QetMatrix*, float) {
  if ((_flags & kVelmFlagInvalid) != 0) return;
  // The environment, its camera and the engine camera may each be null; the frame then changes
  // nothing.
  XolCamera* camera = g_pEnv != nullptr ? g_pEnv->_pCurrentCamera : nullptr;
  _sCamera* engine = camera != nullptr ? camera->_pCamera : nullptr;
  if (engine == nullptr) return;
  // setPerspective takes the whole set, so the camera's other three values are passed back
  // unchanged.
  engine->setPerspective(_fFov * kDegreeToRadian, engine->fAspect, engine->fNear, engine->fFar);
}

void _velmScreenPerspective::SetExternControlParam(unsigned long index, float value) {
  // Two senders giving 30 and 15 degrees result in 45; other indices are ignored.
  if (index == 0) _fFov += value;
}

float* _velmScreenPerspective::_externParamSlot(unsigned long index) { return index == 0 ? &_fFov : nullptr; }

void _velmScreenPerspective::ClearExternControlParam() { _fFov = 0.0f; }
