// cBlackMark: the dark marks sliding tyres leave on the road, kept for a whole race and drawn
// as one alpha-blended triangle strip over the road (a clone of the renderer's preset state 4
// with a depth bias, on the tyre-mark texture).
//
// Each wheel that can leave marks has a growing mark (sDynamicMark, one of eight by mark number)
// that follows the wheel while it slides, one cross-section (rib) per accepted point. When it
// is full (16 ribs), bends sharply or ends, it is frozen into one of twelve long-lived marks
// (sStaticMark, 148 ribs each): joined to an older mark nearby when it fits, else into an empty
// one, else in place of the least interesting one (an unseen mark older than 5000 frames, else
// the farthest unseen one, else the farthest). A mark's first rib is transparent and a mark
// that ends fades out through its last rib; nearly straight points are merged into the last
// rib. Marks are culled by their bounding spheres (70 units around the view's near point and
// the view frustum) before any vertex is written.
//
// The unit is split by topic: BlackMark.cpp (set-up, adding points, shaping ribs, freezing),
// BlackMark_draw.cpp (culling and the strip). Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"
#include "engine/math/zirn_vector4d.h"

class _sCamera;
class cStrip;
namespace _sSerial {
class _sState;
class _sTexture;
}  // namespace _sSerial

class cBlackMark {
public:
  static constexpr uint32_t kDynamicMarkNumber = 8;
  static constexpr uint32_t kStaticMarkNumber = 12;
  static constexpr uint32_t kDynamicRibNumber = 16;
  static constexpr uint32_t kStaticRibNumber = 148;
  // Two vertices per rib of every mark and two joining vertices per mark.
  static constexpr int32_t kVertexNumber =
      2 * (static_cast<int32_t>(kDynamicMarkNumber * kDynamicRibNumber) +
           static_cast<int32_t>(kStaticMarkNumber * kStaticRibNumber)) +
      2 * static_cast<int32_t>(kDynamicMarkNumber + kStaticMarkNumber);
  static constexpr float kHalfWidth = 0.15f;
  static constexpr float kJoinMargin = 15.0f;
  static constexpr float kDrawDistance = 70.0f;
  static constexpr uint32_t kOldAge = 5000;
  // A slip below this does not slide.
  static constexpr float kSlipThreshold = 1.1920929e-7f;
  // Three half widths in single precision: a shorter mark is dropped when it ends.
  static constexpr float kMinRadius = 0.45000002f;
  // A bend sharper than about 45.6 degrees (cosine below 0.7) splits the mark.
  static constexpr float kBendCosine = 0.7f;
  // 0.038 squared in single precision: the sideways change below which a point is merged.
  static constexpr float kStraightCross = 0.0014439999f;

  // One cross-section of a mark, eight 32-bit words.
  struct sRib {
    _sSerial::_sVector3d v3Left;
    _sSerial::_sVector3d v3Right;
    uint32_t ulColor;  // alpha in the top byte; red, green and blue 0
    float fV;          // texture coordinate along the mark, 10 per unit of length
  };
  struct sDynamicMark {
    uint32_t ulCount;  // 0: no mark
    sRib aRib[kDynamicRibNumber];
    _sSerial::_sVector4d v4Sphere;        // centre and radius
    _sSerial::_sVector3d v3LastDirection;  // unit direction of the last accepted segment
  };
  struct sStaticMark {
    uint32_t ulCount;  // 0: empty
    sRib aRib[kStaticRibNumber];
    _sSerial::_sVector4d v4Sphere;
    uint32_t ulAge;  // frames since the mark was started in an empty slot
  };

  cBlackMark();
  ~cBlackMark();
  cBlackMark(const cBlackMark&) = delete;
  cBlackMark& operator=(const cBlackMark&) = delete;

  // The tyre-mark texture; every mark emptied; the state and the strip made.
  void initialize(_sSerial::_sTexture* texture);
  // One point of mark number (its low three bits) at the wheel's contact point P with the slip
  // x (0 to 1); the camera chooses which mark to replace when all are in use.
  void addPoint(unsigned long number, const _sSerial::_sVector3d& P, float x, _sCamera* camera);
  // Ages every static mark by one frame, empty ones too.
  void update();
  // Every mark emptied, every age 0.
  void clear();
  // The visible marks into the strip, queued in scene manager n (main: 10).
  void draw(unsigned long n);
  void destroy();

  // The reference point inside the sphere (centre, radius) or nearer than radius + x to its
  // centre, and the camera's frustum overlapping it.
  static bool isVisible(const _sSerial::_sVector4d& sphere, const _sSerial::_sVector3d& point, _sCamera* camera,
                        float x);
  // Grows sphere a to enclose sphere b.
  static void expandSphere(_sSerial::_sVector4d& a, const _sSerial::_sVector4d& b);
  // Freezes the dynamic mark into a static mark (joined, empty or evicted); the caller then
  // empties or reuses the dynamic mark.
  void fix(sDynamicMark& mark, _sCamera* camera);
  // Re-places the newest ribs of the mark at half width w, in the horizontal plane.
  static void updateRib(sDynamicMark& mark, float w);

  const sDynamicMark& getDynamicMark(uint32_t i) const { return aDynamicMark[i]; }
  const sStaticMark& getStaticMark(uint32_t i) const { return aStaticMark[i]; }
  cStrip* getStrip() const { return pStrip; }

  // The midpoint of a rib's left and right points.
  static _sSerial::_sVector3d centreOf(const sRib& rib);

private:
  // The static mark a frozen mark goes into (step 1 to 3 of fix), emptied when it is evicted.
  uint32_t chooseStaticMark(const sDynamicMark& mark, const _sCamera* camera);

  _sSerial::_sState* pState;  // owned clone
  cStrip* pStrip;             // owned
  sDynamicMark aDynamicMark[kDynamicMarkNumber];
  sStaticMark aStaticMark[kStaticMarkNumber];
};
