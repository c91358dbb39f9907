// The course object set's drawing: frustum culling by boxes and corners, the LOD choice with
// the wall table, the per-slot visibility tables, the near range of maker signs, and the
// warm-up models queued once after the build.
#include <cmath>
#include <cstring>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/course/CourseObjectEx.h"

using _sSerial::_sVector3d;

namespace {

constexpr float kSignFar = 75.0f;
constexpr float kNearFar = 300.0f;
constexpr float kSignHeight = 2.0f;
constexpr unsigned long kSignPolygons = 1000;

// Outside when, for one plane, all eight corners are not in front of it.
bool cornersInside(const cCullingCamera& camera, const cCullingCamera::sBBox& box) {
  // Passing is conservative: a box is rejected only when a single plane has all its corners behind
  // or exactly on it, so a box near a frustum edge may pass without being visible.
  for (const _sSerial::_sVector4d& n : camera.vFrustumPlane) {
    bool any = false;
    for (const _sVector3d& c : box.vCorner) {
      if (n.x * c.x + n.y * c.y + n.z * c.z + n.w > 0.0f) {
        any = true;
        break;
      }
    }
    if (!any) return false;
  }
  return true;
}

// The box test of the draw: outside when the farthest corner along one normal is not in front.
bool boxInside(const cCullingCamera& camera, const _sVector3d& center, const _sVector3d& size) {
  for (int i = 0; i < 6; ++i) {
    const _sSerial::_sVector4d& n = camera.vFrustumPlane[i];
    // The selector scales the size per axis for this plane, so one point per plane replaces eight
    // corners. A point exactly on the plane counts as outside.
    const _sVector3d& s = camera.vSelector[i];
    const float x = center.x + size.x * s.x, y = center.y + size.y * s.y, z = center.z + size.z * s.z;
    if (n.x * x + n.y * y + n.z * z + n.w <= 0.0f) return false;
  }
  return true;
}

// Flags of a table's list for the eye: count entries, 1 for each listed index below count.
void flagsFromTable(const cVisibleManager& m, const _sVector3d& eye, size_t headers, std::vector<unsigned char>* flags) {
  const size_t count = headers % 65536;
  // All flags start at 0, so an eye position that has no list in the table hides every shape of
  // the slot.
  flags->assign(count, 0);
  const auto list = m.mapSortedIndex.find(m.searchPointNew(eye));
  if (list == m.mapSortedIndex.end()) return;
  for (uint16_t id : list->second) {
    // Ids come from table data, so one beyond the flag array is dropped instead of written past
    // its end.
    if (id < count) (*flags)[id] = 1;
  }
}

}  // namespace

void cCourseObjectEx::draw(_sSceneManager* manager, bool bUpdateCamera) {
  if (!bCreated || manager == nullptr) return;
  _sCamera* cam = manager->getAttachedCamera();
  if (cam == nullptr) return;
  // Without an update the culling frustum and the eye used for the tables stay where they were,
  // while the sign range and the warm-up placement below still follow the live camera.
  if (bUpdateCamera) cullingCamera.set(*cam, cullingParam);
  const cCullingCamera& view = cullingCamera;
  cCullingCamera sign;
  cCullingCamera::sParam signLimit;
  signLimit.fFar = kSignFar;
  sign.set(*cam, signLimit);
  const _sVector3d eye = view.vPosition;

  // 3. Warm-up models just inside the far plane, straight ahead.
  while (ulWarmUpCount < vWarmUpModel.size()) {
    // The counter is a member and is not reset here, so each model is queued by one draw only, and
    // the matrix change below is applied to it once.
    cStandardModel& m = vWarmUpModel[ulWarmUpCount];
    const _sVector3d d{cam->vInterest.x - cam->vPosition.x, cam->vInterest.y - cam->vPosition.y,
                       cam->vInterest.z - cam->vPosition.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    _sVector3d p = cam->vPosition;
    if (length > 0.0f) {
      // Scales the view direction to one unit short of the far plane. With a far plane of 1000 and
      // an interest point 10 away, f is 99.9 and the offset is 999.
      const float f = (cam->fFar - 1.0f) / length;
      p = {p.x + d.x * f, p.y + d.y * f, p.z + d.z * f};
    }
    // Added to the translation column rather than assigned, so an offset already in the matrix is
    // kept.
    m.mtxOwnWorld.m[0][3] += p.x;
    m.mtxOwnWorld.m[1][3] += p.y;
    m.mtxOwnWorld.m[2][3] += p.z;
    manager->addModel(&m);
    ++ulWarmUpCount;
  }

  // 4, 5. The slot of every object.
  vLODState.assign(mapObject.size(), 3);
  const bool wall = !visibleManager[3].vPoint.empty() && bEnableCulling;
  size_t index = 0;
  if (wall) {
    cCullingCamera nearView;
    cCullingCamera::sParam nearLimit;
    nearLimit.fFar = kNearFar;
    // Built from the culling view, not from the live camera, so the near range stays frozen
    // together with the frustum.
    nearView.set(view, nearLimit);
    flagsFromTable(visibleManager[3], eye, shapeHeaderArray[0].size(), &vVisibleFlag[3]);
    for (const auto& entry : mapObject) {
      const sObject& o = entry.second;
      unsigned long& state = vLODState[index++];
      if (!boxInside(view, o.vCenter, o.vSize)) continue;
      // The coarsest allowed slot is the default for an object in view; the wall table can only
      // choose a finer one.
      state = ulMaxLOD;
      const bool inNear = boxInside(nearView, o.vCenter, o.vSize);
      if (!inNear && ulMaxLOD < 2) continue;
      // With ulMaxLOD 2, an object with a listed shape gets slot 0 in the near range and slot 1
      // beyond it, and an object without one stays at 2. With ulMaxLOD 1, only near objects can
      // leave slot 1.
      const unsigned long target = inNear ? 0 : ulMaxLOD - 1;
      for (const sModel& m : o.vModel[0]) {
        // The wall flags were sized from the slot 0 headers, so only shape indices of slot 0
        // models may be looked up in them.
        if (m.ulShapeIndex < vVisibleFlag[3].size() && vVisibleFlag[3][m.ulShapeIndex] != 0) {
          state = target;
          break;
        }
      }
    }
  } else {
    for (const auto& entry : mapObject) {
      const sObject& o = entry.second;
      unsigned long& state = vLODState[index++];
      if (!boxInside(view, o.vCenter, o.vSize)) continue;
      for (const sModel& m : o.vModel[0]) {
        // An object box can touch the frustum while none of its models does; the state then stays
        // 3 and the object is skipped.
        if (boxInside(view, m.vCenter, m.vSize)) {
          state = 0;
          break;
        }
      }
    }
  }

  // 6. Per-slot visibility.
  for (uint32_t slot = 0; slot < kSLOTS; ++slot) {
    if (!visibleManager[slot].vPoint.empty() && bEnableCulling) {
      flagsFromTable(visibleManager[slot], eye, shapeHeaderArray[slot].size(), &vVisibleFlag[slot]);
    } else {
      // With no table, or with culling switched off, every shape is flagged visible and only the
      // frustum tests remain.
      vVisibleFlag[slot].assign(shapeHeaderArray[slot].size(), 1);
    }
  }

  // 7. Queueing.
  index = 0;
  for (auto& entry : mapObject) {
    const unsigned long slot = vLODState[index++];
    if (slot > 2 || !bDrawLOD[slot]) continue;
    for (sModel& m : entry.second.vModel[slot]) {
      if (m.ulShapeIndex >= vVisibleFlag[slot].size() || vVisibleFlag[slot][m.ulShapeIndex] == 0) continue;
      if (!isDrawnGroup(m.ulDrawGroup)) continue;
      if (!boxInside(view, m.vCenter, m.vSize) || !cornersInside(view, m.bbox)) continue;
      const _sSerial::_sShapeHeader* h = m.model.getShapeHeader();
      const _sSerial::_sShape* shape = h != nullptr && h->getShapeNumber() > 0 ? h->getShape(0) : nullptr;
      const _sSerial::_sState* state = shape != nullptr ? shape->state : nullptr;
      if (state == nullptr) continue;
      // The short range applies only to signs that are both low and heavy: under 2 units high,
      // over 1000 polygons, and with the name prefix. A sign of 800 polygons keeps the normal
      // range.
      const bool isSign = m.vSize.y < kSignHeight && shape->displayList != nullptr &&
                          shape->displayList->polygonNumber > kSignPolygons && state->getName() != nullptr &&
                          std::strncmp(state->getName(), "makersign_", 10) == 0;
      if (isSign && (!boxInside(sign, m.vCenter, m.vSize) || !cornersInside(sign, m.bbox))) continue;
      if (state->driverObject == nullptr) continue;  // drawn only with a shader driver attached
      manager->addModel(&m.model);
    }
  }
}
