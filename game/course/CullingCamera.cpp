// Model boxes from vertex data and the culling camera's plane selectors.
#include "game/course/CullingCamera.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_vertex_array.h"

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

namespace {

// Turns shape vertices into bounding boxes and tests boxes against a camera's frustum planes. Both
// box builders gather a shape header's bounds through recalcBoundaryMaxMin, then expand centre and
// size into eight corners with the shared corner-factor table. The camera uses factors of the same
// ±0.5 kind as selectors, so set must run before isVisible can give answers for a given view. The
// table of turns is built once, on first use, and only read afterwards.
constexpr float kLargestFloat = 3.4028235e38f;

_sVector3d cornerOf(const _sVector3d& center, const _sVector3d& size, const _sVector3d& factor) {
  return {center.x + size.x * factor.x, center.y + size.y * factor.y, center.z + size.z * factor.z};
}

// Inverted bounds, so that the first point widened replaces both ends. With this start value,
// maximum minus minimum of untouched bounds is still finite: twice 2^127 - 2^103 is exactly the
// largest float.
void startBounds(_sVector3d* maximum, _sVector3d* minimum) {
  const float f = cCullingCamera::kUNLIMITED_FAR;
  *maximum = {-f, -f, -f};
  *minimum = {f, f, f};
}

// fmin and fmax return the other operand when one is NaN, so a NaN coordinate leaves the bounds as
// they were.
void widen(const _sVector3d& p, _sVector3d* maximum, _sVector3d* minimum) {
  minimum->x = std::fmin(minimum->x, p.x);
  minimum->y = std::fmin(minimum->y, p.y);
  minimum->z = std::fmin(minimum->z, p.z);
  maximum->x = std::fmax(maximum->x, p.x);
  maximum->y = std::fmax(maximum->y, p.y);
  maximum->z = std::fmax(maximum->z, p.z);
}

// Every shape of the header widens the bounds, through the matrix when one is given.
void headerBounds(const _sSerial::_sShapeHeader* header, const _sMatrix34* matrix, _sVector3d* maximum,
                  _sVector3d* minimum) {
  startBounds(maximum, minimum);
  // Without a header the bounds stay inverted, minimum above maximum.
  if (header == nullptr) return;
  for (int32_t i = 0; i < header->getShapeNumber(); ++i) {
    const _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(i));
    if (shape != nullptr) recalcBoundaryMaxMin(shape, maximum, minimum, matrix);
  }
}

// The turns about the vertical axis by +0.314 k radians (k = 1 to 4) and their inverses.
struct Turns {
  // Angles of about 18, 36, 54 and 72 degrees. A fifth step would be a quarter turn, which only
  // swaps a box's x and z edges.
  _sMatrix34 turn[4];
  _sMatrix34 inverse[4];
  Turns() {
    for (int i = 0; i < 4; ++i) {
      turn[i] = yTurn(0.314f * static_cast<float>(i + 1));
      inverse[i] = yTurn(-0.314f * static_cast<float>(i + 1));
    }
  }
  // The inverse of a turn is the turn by the negative angle: the cosine stays and both sine terms
  // change sign.
  static _sMatrix34 yTurn(float a) {
    const float c = std::cos(a), s = std::sin(a);
    _sMatrix34 m = _sMatrix34::unit;
    m.m[0][0] = c;
    m.m[0][1] = 0.0f;
    m.m[0][2] = s;
    m.m[0][3] = 0.0f;
    m.m[1][0] = 0.0f;
    m.m[1][1] = 1.0f;
    m.m[1][2] = 0.0f;
    m.m[1][3] = 0.0f;
    m.m[2][0] = -s;
    m.m[2][1] = 0.0f;
    m.m[2][2] = c;
    m.m[2][3] = 0.0f;
    return m;
  }
};

const Turns& turns() {
  static const Turns table;
  return table;
}

}  // namespace

const _sVector3d* cCullingCamera::cornerFactor() {
  static const _sVector3d table[8] = {
      {0.5f, 0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {-0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},
      {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
  };
  return table;
}

void recalcBoundaryMaxMin(const _sSerial::_sShape* shape, _sVector3d* maximum, _sVector3d* minimum,
                          const _sMatrix34* matrix) {
  if (shape == nullptr || shape->displayList == nullptr) return;
  const _sSerial::_sDisplayList* list = shape->displayList;
  if (list->primitiveList._size <= 0) return;
  const _sSerial::_sGeometry* geometry = list->geometry;
  if (geometry == nullptr || geometry->vertexArray == nullptr) return;
  // The stride is rounded down to a multiple of four bytes, so 30 becomes 28. Each vertex must
  // start with its position as three floats, hence the minimum stride of 12 below.
  const uint32_t stride = static_cast<uint32_t>(geometry->strideSize) & ~3u;
  // The positions are read from the array's own block, never past its vertex count: a
  // primitive list naming vertices the array lacks widens by the ones it has.
  auto* array = const_cast<_sSerial::_sVertexArray*>(geometry->vertexArray);
  const auto* bytes = static_cast<const unsigned char*>(array->getBuffer());
  const uint64_t count = array->getVertexNumber();
  if (bytes == nullptr || stride < 12) return;
  for (int32_t p = 0; p < list->primitiveList._size; ++p) {
    const _sSerial::_sPrimitiveList* run = list->primitiveList[p];
    if (run == nullptr) continue;
    // The end number is inclusive. The 64-bit index also keeps the byte offset v * stride from
    // wrapping in 32 bits.
    for (uint64_t v = run->startNumber; v <= run->endNumber && v < count; ++v) {
      float f[3];
      std::memcpy(f, bytes + v * stride, sizeof f);
      _sVector3d pos{f[0], f[1], f[2]};
      if (matrix != nullptr) pos = matrix->transformPoint(pos);
      widen(pos, maximum, minimum);
    }
  }
}

sCenterSizeBox createAABB(const _sSerial::_sShapeHeader* header, const _sMatrix34& matrix) {
  _sVector3d maximum, minimum;
  headerBounds(header, nullptr, &maximum, &minimum);
  const _sVector3d center{(maximum.x + minimum.x) * 0.5f, (maximum.y + minimum.y) * 0.5f,
                          (maximum.z + minimum.z) * 0.5f};
  const _sVector3d size{maximum.x - minimum.x, maximum.y - minimum.y, maximum.z - minimum.z};
  _sVector3d worldMax, worldMin;
  startBounds(&worldMax, &worldMin);
  const _sVector3d* factor = cCullingCamera::cornerFactor();
  // The matrix moves the eight corners of the local box, not the vertices, so the result encloses
  // the model but can be larger than its tightest world box. A 2 x 2 footprint turned by 45
  // degrees becomes about 2.83 wide.
  for (int i = 0; i < 8; ++i) widen(matrix.transformPoint(cornerOf(center, size, factor[i])), &worldMax, &worldMin);
  return {{(worldMax.x + worldMin.x) * 0.5f, (worldMax.y + worldMin.y) * 0.5f, (worldMax.z + worldMin.z) * 0.5f},
          {worldMax.x - worldMin.x, worldMax.y - worldMin.y, worldMax.z - worldMin.z}};
}

cCullingCamera::sBBox createBBox(const _sSerial::_sShapeHeader* header, const _sMatrix34& matrix) {
  cCullingCamera::sBBox result;
  float best = kLargestFloat;
  const Turns& t = turns();
  const _sVector3d* factor = cCullingCamera::cornerFactor();
  for (int i = 0; i < 4; ++i) {
    _sVector3d maximum, minimum;
    // The vertices themselves are turned before they are measured, so each candidate box is tight
    // in its own turned frame.
    headerBounds(header, &t.turn[i], &maximum, &minimum);
    const _sVector3d center{(maximum.x + minimum.x) * 0.5f, (maximum.y + minimum.y) * 0.5f,
                            (maximum.z + minimum.z) * 0.5f};
    const _sVector3d size{maximum.x - minimum.x, maximum.y - minimum.y, maximum.z - minimum.z};
    const float volume = size.x * size.y * size.z;
    // Written as a negated comparison so that a NaN volume is skipped too.
    if (!(volume < best)) continue;  // the earlier of two equal volumes stays
    // The corners are found in the turned frame, so the inverse turn brings them back to model
    // space. The model's matrix follows once, after the best turn is known.
    for (int k = 0; k < 8; ++k) result.vCorner[k] = t.inverse[i].transformPoint(cornerOf(center, size, factor[k]));
    best = volume;
  }
  for (_sVector3d& corner : result.vCorner) corner = matrix.transformPoint(corner);
  return result;
}

cCullingCamera::sBBox::sBBox() {
  for (_sVector3d& corner : vCorner) corner = _sVector3d{0.0f, 0.0f, 0.0f};
}

cCullingCamera::sBBox::sBBox(const _sVector3d& center, const _sVector3d& size) {
  const _sVector3d* factor = cornerFactor();
  for (int i = 0; i < 8; ++i) vCorner[i] = cornerOf(center, size, factor[i]);
}

cCullingCamera::cCullingCamera() {
  for (_sVector3d& s : vSelector) s = _sVector3d{-0.5f, -0.5f, -0.5f};
}

cCullingCamera::~cCullingCamera() = default;

void cCullingCamera::set(const _sCamera& camera, const sParam& param) {
  static_cast<_sCamera&>(*this) = camera;
  const float m11 = mtxProjection.m[1][1];
  // A perspective matrix holds 1 / tan(fovY / 2) in m[1][1], so 1.0 gives 90 degrees. Angle and
  // aspect must be read here, before setPerspective replaces the projection they come from.
  const float fovY = 2.0f * std::atan(1.0f / m11);
  const float aspect = std::fabs(m11 / mtxProjection.m[0][0]);
  setPerspective(fovY, aspect, camera.fNear, std::fmin(param.fFar, camera.fFar));
  updateViewFrustum();
  // Needs the planes updateViewFrustum has just computed; selectors left from an earlier
  // projection could name the wrong corner.
  for (int i = 0; i < 6; ++i) {
    const _sSerial::_sVector4d& n = vFrustumPlane[i];
    vSelector[i] = {n.x > 0.0f ? 0.5f : -0.5f, n.y > 0.0f ? 0.5f : -0.5f, n.z > 0.0f ? 0.5f : -0.5f};
  }
}

// If even the corner farthest along a plane's normal is behind that plane, the whole box is. For
// normal (1, 0, 0) and w = 5, a box of width 4 centred at x = -8 reaches -6, giving -1, and is
// rejected; centred at -6 it gives 1 and passes. A corner exactly on the plane counts as visible,
// and a box outside the frustum but behind no single plane passes as well.
bool cCullingCamera::isVisible(const _sVector3d& center, const _sVector3d& size) const {
  for (int i = 0; i < 6; ++i) {
    const _sSerial::_sVector4d& n = vFrustumPlane[i];
    const _sVector3d p = cornerOf(center, size, vSelector[i]);
    if (n.x * p.x + n.y * p.y + n.z * p.z + n.w < 0.0f) return false;
  }
  return true;
}
