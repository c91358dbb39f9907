// The field-of-view module.
#include "game/kit2d_modules/velm_screen_perspective2.h"

#include "engine/scene/zirn_camera.h"
#include "kit2d/render/xol_env.h"

// Keeps the last field of view received under id 0, in degrees, and ExecCallingNow sets it on the
// current camera. With no environment or camera it does nothing, and the value stays for a later
// call.
_velmScreenPerspective2::_velmScreenPerspective2(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                                 _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kUnfiled) {}

void _velmScreenPerspective2::SetExternControlParam(unsigned long id, float value) {
  if (id == 0) fFovy = value;
}

void _velmScreenPerspective2::ExecCallingNow(QetMatrix*, float) {
  if (g_pEnv == nullptr || g_pEnv->_pCurrentCamera == nullptr) return;
  _sCamera* camera = g_pEnv->_pCurrentCamera->_pCamera;
  if (camera == nullptr) return;
  // The call sets all four values, so the camera's own three are handed back.
  camera->setPerspective(fFovy * kVelmDegreeToRadian, camera->fAspect, camera->fNear, camera->fFar);
}
