// The light locus's two point lists: the ring of dynamic ribs and the list of frozen runs.
#include <algorithm>

#include "game/particles/LightLocus.h"

// ---- Dynamic points ---------------------------------------------------------------------

void cLightLocus::cDynamicPoints::initialize(uint32_t capacity) {
  // With capacity 0 there is no array: addPoint then finds the ring full and getCenterPosition
  // finds no rib, so neither reaches the modulo by the capacity.
  pPoints = capacity != 0 ? std::make_unique<sPoint[]>(capacity) : nullptr;
  ulCapacity = capacity;
  ulNumber = 0;
  ulHead = 0;
}

void cLightLocus::cDynamicPoints::destroy() {
  pPoints.reset();
  ulCapacity = 0;
  ulNumber = 0;
  ulHead = 0;
}

bool cLightLocus::cDynamicPoints::addPoint(const sPoint& point) {
  if (ulNumber >= ulCapacity) return false;
  // The slot behind the newest rib, wrapping round: with capacity 16, head 14 and 3 ribs, index(3)
  // is 17 % 16, so slot 1.
  pPoints[index(ulNumber)] = point;
  ++ulNumber;
  return true;
}

bool cLightLocus::cDynamicPoints::remove(uint32_t n) {
  if (n > ulNumber) return false;
  // Returning here also keeps a ring of capacity 0 away from index, which would divide by zero.
  if (n == 0) return true;
  ulHead = index(n);
  ulNumber -= n;
  return true;
}

bool cLightLocus::cDynamicPoints::getCenterPosition(uint32_t i, _sSerial::_sVector2d* out) const {
  if (i >= ulNumber) return false;
  const sPoint& p = getPoint(i);
  *out = {(p.vA.x + p.vB.x) * 0.5f, (p.vA.y + p.vB.y) * 0.5f};
  return true;
}

// ---- Static points ----------------------------------------------------------------------

void cLightLocus::cStaticPoints::initialize(uint32_t capacity) {
  pPoints = capacity != 0 ? std::make_unique<sPoint[]>(capacity) : nullptr;
  ulCapacity = capacity;
  ulNumber = 0;
}

void cLightLocus::cStaticPoints::destroy() {
  pPoints.reset();
  ulCapacity = 0;
  ulNumber = 0;
}

bool cLightLocus::cStaticPoints::addPoint(const sPoint& point) {
  if (ulNumber >= ulCapacity) return false;
  pPoints[ulNumber++] = point;
  return true;
}

bool cLightLocus::cStaticPoints::removeStrip() {
  if (ulNumber == 0) return false;
  uint32_t end = 0;
  while (end < ulNumber && pPoints[end].slRunPosition != kJoint) ++end;
  // Up to and including the joint; everything when there is none.
  return removePoints(0, end < ulNumber ? end + 1 : ulNumber);
}

bool cLightLocus::cStaticPoints::removePoints(uint32_t first, uint32_t n) {
  // Summed in 64 bits so that a large first plus n cannot wrap round and pass the check.
  if (static_cast<uint64_t>(first) + n > ulNumber) return false;
  // A forward copy suits the overlapping ranges because the target lies before the source.
  std::copy(pPoints.get() + first + n, pPoints.get() + ulNumber, pPoints.get() + first);
  ulNumber -= n;
  return true;
}

// With run positions 0, 1, 2, -1, 0, 1, starting at 1 gives 3 (the joint counts), at the joint
// itself 1, and at 4 gives 2.
uint32_t cLightLocus::cStaticPoints::getPointNumberInStrip(uint32_t i) const {
  if (i >= ulNumber) return 0;
  uint32_t end = i;
  while (end < ulNumber && pPoints[end].slRunPosition != kJoint) ++end;
  return (end < ulNumber ? end + 1 : ulNumber) - i;
}
