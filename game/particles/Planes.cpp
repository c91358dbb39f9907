// A plane set: the triangles' equations and edge planes, the inside test, copies and the debug
// drawing.
#include "game/particles/Planes.h"

#include <cmath>

#include "game/particles/ParticleMath.h"
#include "game/renderer/Renderer.h"

using namespace particle_math;

void cPlanes::initialize(uint32_t n) {
  planes.clear();
  planes.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    sPlane plane{};
    plane.vPoint[0] = {0.0f, 0.0f, 0.0f};
    plane.vPoint[1] = {0.0f, 0.0f, 1.0f};
    plane.vPoint[2] = {1.0f, 0.0f, 0.0f};
    updatePlane(plane);
    planes.push_back(plane);
  }
}

void cPlanes::destroy() { planes.clear(); }

void cPlanes::setPlane(uint32_t plane, const _sSerial::_sVectorStruct3d& p0, const _sSerial::_sVectorStruct3d& p1,
                       const _sSerial::_sVectorStruct3d& p2) {
  sPlane& p = planes[plane];
  p.vPoint[0] = of(p0);
  p.vPoint[1] = of(p1);
  p.vPoint[2] = of(p2);
  updatePlane(p);
}

void cPlanes::setPoint(uint32_t plane, uint32_t corner, const _sSerial::_sVectorStruct3d& point) {
  sPlane& p = planes[plane];
  p.vPoint[corner] = of(point);
  updatePlane(p);
}

bool cPlanes::isInside(const sPlane& plane, const _sSerial::_sVector3d& point) {
  for (int e = 0; e < 3; ++e) {
    if (dot(sub(point, plane.vPoint[e]), plane.vEdgeNormal[e]) * plane.fEdgeSign[e] < 0.0f) return false;
  }
  return true;
}

void cPlanes::copy(const cPlanes& source) {
  if (planes.size() == source.planes.size()) {
    for (size_t i = 0; i < planes.size(); ++i) planes[i] = source.planes[i];
    return;
  }
  planes.clear();
  if (source.planes.empty()) return;
  planes.reserve(source.planes.size());
  planes.insert(planes.end(), source.planes.begin(), source.planes.end());
}

void cPlanes::updatePlane(sPlane& plane) const {
  const _sVector3d& p0 = plane.vPoint[0];
  const _sVector3d& p1 = plane.vPoint[1];
  const _sVector3d& p2 = plane.vPoint[2];
  // 1. The triangle's own normal; a triangle without area is the caller's fault.
  const _sVector3d n = cross(sub(p0, p1), sub(p0, p2));
  const float length = std::sqrt(dot(n, n));
  plane.vNormal = {n.x / length, n.y / length, n.z / length};
  plane.fDistance = -dot(plane.vNormal, p0);
  // 2. The dominant axis gets 0: x wins a tie with y, y a tie with z; z only when strictly largest.
  const float ax = std::fabs(plane.vNormal.x);
  const float ay = std::fabs(plane.vNormal.y);
  const float az = std::fabs(plane.vNormal.z);
  if (ay > ax) {
    plane.vMask = az > ay ? _sVector3d{1.0f, 1.0f, 0.0f} : _sVector3d{1.0f, 0.0f, 1.0f};
  } else {
    plane.vMask = az > ax ? _sVector3d{1.0f, 1.0f, 0.0f} : _sVector3d{0.0f, 1.0f, 1.0f};
  }
  // 3. to 5. Edge planes across the dominant axis, and the third corner's side of each. An edge
  // is never along the dominant axis of a triangle with area, so no cross product is zero.
  const _sVector3d axis = {1.0f - plane.vMask.x, 1.0f - plane.vMask.y, 1.0f - plane.vMask.z};
  const _sVector3d edges[3] = {sub(p1, p0), sub(p2, p1), sub(p0, p2)};
  for (int e = 0; e < 3; ++e) {
    const _sVector3d c = cross(axis, edges[e]);
    const float len = std::sqrt(dot(c, c));
    plane.vEdgeNormal[e] = {c.x / len, c.y / len, c.z / len};
  }
  plane.fEdgeSign[0] = dot(sub(p2, p0), plane.vEdgeNormal[0]);
  plane.fEdgeSign[1] = dot(sub(p0, p1), plane.vEdgeNormal[1]);
  plane.fEdgeSign[2] = dot(sub(p1, p2), plane.vEdgeNormal[2]);
}

void cPlanes::draw() const {
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer == nullptr) return;
  for (const sPlane& p : planes) {
    renderer->drawVector(p.vPoint[0], p.vPoint[1], nullptr, false);
    renderer->drawVector(p.vPoint[1], p.vPoint[2], nullptr, false);
    renderer->drawVector(p.vPoint[2], p.vPoint[0], nullptr, false);
    const _sVector3d centre = scale(add(add(p.vPoint[0], p.vPoint[1]), p.vPoint[2]), 0.33333334f);
    renderer->drawVector(centre, add(centre, scale(p.vNormal, 0.4f)), nullptr, true);
  }
}
