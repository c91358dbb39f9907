// The trail and band modules' shared pieces.
#include "kit2d/momentum/velm_trail_common.h"

#include <cmath>

#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_matrix.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/render/xol_screen.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_std_def.h"

// Holds helpers for placing, timing and drawing trails: choosing a reference matrix, finding a
// point on an object's node, reading a clock, mapping points to frame buffer coordinates and
// drawing a strip. They keep no state of their own. velmFrameBufferMap prepares the screen mapping
// that velmFrameBufferUV then applies to a point.
void velmUseMatrix(const _velkMomBase* module, QetMatrix* out, const QetMatrix* m) {
  const _velkBranchStatus* b = module->_pBranchStatus;
  const uint32_t mode = b != nullptr && b->pBranchControl ? b->pBranchControl.coordMode() : 0;
  if (mode == 1 && module->_pTrunkStatus != nullptr) {
    QetMatrixCopy(out, &module->_pTrunkStatus->matrix);
  } else if (mode == 2 && m != nullptr) {
    QetMatrixCopy(out, m);
  } else {
    QetMatrixInit(out);
  }
}

KfVector velmNodePoint(const XolObject3D* object, const QetMatrix& base, int32_t node, const KfVector& offset) {
  QetMatrix n = base;
  if (object != nullptr) object->GetNodeConverted(&n, &base, node);
  KfVector turned = offset;
  // The offset is turned as a vector, without translation; the node's position is added once
  // below. Without an object the base matrix serves as the node.
  QetMatrixCalcVector(&turned, &n, &offset);
  return KfVector{n.m[3] + turned.x, n.m[7] + turned.y, n.m[11] + turned.z, 0.0f};
}

float velmGateTime(const _velkMomBase* module, int32_t source) {
  const _velkBranchStatus* b = module->_pBranchStatus;
  // A nonzero source reads the branch object's frame instead of the module's counter, and falls
  // back to the counter when there is no object.
  if (source != 0 && b != nullptr && b->pTopObject != nullptr) return b->pTopObject->_frame;
  return module->GetMyCounter();
}

VelmFrameBufferMap velmFrameBufferMap(float x0, float x1, float y0, float y1) {
  VelmFrameBufferMap map;
  XolScreen().GetSize(&map.width, &map.height);
  map.x0 = x0;
  map.y0 = y0;
  map.spanX = x1 - x0;
  map.spanY = y1 - y0;
  return map;
}

bool velmFrameBufferUV(XolTexture* texture, const VelmFrameBufferMap& map, const KfVector& p, float* u, float* v) {
  QetMatrix34 view;
  // When there is no camera view or the projection fails, the result is false and u and v are not
  // written.
  if (!VelkCurrentCameraView(&view, nullptr)) return false;
  float sx = 0.0f;
  float sy = 0.0f;
  if (XolScreen().CalculateProjection(&view, &p, &sx, &sy) == 0) return false;
  // A window of no size maps every pixel onto the copy's origin.
  const float x = map.width != 0.0f ? map.spanX / map.width * sx + map.x0 : map.x0;
  const float y = map.height != 0.0f ? map.spanY / map.height * sy + map.y0 : map.y0;
  _velkGetFrameBufferUVParam(texture, u, v, x, y);
  return true;
}

void velmDrawTrailStrip(XolTexture* texture, uint32_t blend, const XolTextureVertex* v, int32_t count, bool draw) {
  XolEnv* env = g_pEnv;
  if (env == nullptr) return;
  const int pushed = env->PushAttribute();
  env->SetTexture(texture, 0);
  XolAttribute* a = env->_pAttribute;
  uint8_t savedBlend = 0;
  if (a != nullptr) {
    a->uByte61 = static_cast<uint8_t>((a->uByte61 & ~0x1Fu) | 0x1u | (0x3u << 2));
    savedBlend = a->blendCode;
    a->blendCode = static_cast<uint8_t>(blend);
  }
  XolMatrixPush();
  // The strip is drawn with a unit matrix, so the current matrix does not move its vertices.
  XolMatrixUnit();
  if (draw) XolPolygon3DDrawStrip(v, count, 1);
  XolMatrixPop();
  // Restored by hand because the attributes are popped only if the push reported success.
  if (a != nullptr) a->blendCode = savedBlend;
  if (pushed != 0) env->PopAttribute();
}
