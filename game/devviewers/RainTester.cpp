// seqParticleTest::cRainTester: the box, its turns and its drawing.
#include <cmath>

#include "engine/system/Interface.h"
#include "game/devviewers/SeqParticleTest.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith_local.h"

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;
using arith::add;
using arith::cross;
using arith::dot;
using arith::scale;
using arith::sub;

namespace {

// Shows which faces of a turnable box the rain would hit. initialize() sets up corners and faces,
// update() turns the box by keys and refreshes the face normals, and draw() outlines it and marks
// each face with a short arrow, red for wet and white for dry. Normals are kept in world space, so
// draw() relies on those the last update() computed from the matrix.
constexpr float kDegree = 3.14159265358979f / 180.0f;
constexpr _sVector3d kRain{0.0f, -1.0f, 0.0f};

// The index encodes the signs: bit 0 set means y is negative, bit 1 x and bit 2 z. The face and
// edge tables depend on this order.
const _sVector3d kCorner[8] = {{0.5f, 0.5f, 0.5f},   {0.5f, -0.5f, 0.5f},   {-0.5f, 0.5f, 0.5f},
                               {-0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, -0.5f},   {0.5f, -0.5f, -0.5f},
                               {-0.5f, 0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}};
// z = +0.5, y = +0.5, x = +0.5, x = -0.5, y = -0.5, z = -0.5; every normal points inwards.
const int32_t kFace[6][4] = {{0, 1, 3, 2}, {4, 0, 2, 6}, {4, 5, 1, 0}, {2, 3, 7, 6}, {1, 5, 7, 3}, {6, 7, 5, 4}};

// A letter key held, in either case (an unshifted key reports the lower-case symbol).
bool letterHeld(char c) {
  // c must be a capital letter, as the second test derives the small one from it.
  return _sInterface::checkKeyboardSts(static_cast<unsigned long>(c)) ||
         _sInterface::checkKeyboardSts(static_cast<unsigned long>(c - 'A' + 'a'));
}

// m := r x m with m's translation column kept.
void turnAboutCentre(_sMatrix34& m, const _sMatrix34& r) {
  // The product turns the translation too, which would swing the box around the world's origin;
  // putting the old column back turns it in place.
  const float t[3] = {m.m[0][3], m.m[1][3], m.m[2][3]};
  m = r * m;
  for (int i = 0; i < 3; ++i) m.m[i][3] = t[i];
}

}  // namespace

// The ring at z = +0.5, the ring at z = -0.5, then the four edges joining them.
const int32_t seqParticleTest::cRainTester::aEdge[kEdgeNumber][2] = {
    {0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7}, {7, 6}, {6, 4}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};

const _sVector3d& seqParticleTest::cRainTester::sPlane::calcNormal(const std::vector<_sVector3d>& vertices,
                                                                    const _sMatrix34& m) {
  const _sVector3d a = m.transformPoint(vertices[static_cast<size_t>(aslIndex[0])]);
  const _sVector3d b = m.transformPoint(vertices[static_cast<size_t>(aslIndex[1])]);
  const _sVector3d d = m.transformPoint(vertices[static_cast<size_t>(aslIndex[2])]);
  // The order of the first three indices sets the direction. Face 0 has b - a = (0, -1, 0) and d -
  // a = (-1, -1, 0), so n = (0, 0, -1), pointing inwards from z = +0.5.
  const _sVector3d n = cross(sub(b, a), sub(d, a));
  const float sq = dot(n, n);
  // A face without area keeps a zero normal instead of dividing by zero, and isWet() then calls it
  // dry.
  vNormal = sq > 0.0f ? scale(n, 1.0f / std::sqrt(sq)) : n;
  return vNormal;
}

seqParticleTest::cRainTester::cRainTester() : mtx(_sMatrix34::unit) {}

seqParticleTest::cRainTester::~cRainTester() {
  std::vector<_sVector3d>().swap(vecLocal);
  std::vector<_sVector3d>().swap(vecWorld);
  std::vector<sPlane>().swap(vecPlane);
}

void seqParticleTest::cRainTester::initialize() {
  vecLocal.clear();
  vecPlane.clear();
  vecLocal.assign(std::begin(kCorner), std::end(kCorner));
  vecWorld.resize(vecLocal.size(), _sVector3d{0.0f, 0.0f, 0.0f});
  for (const auto& f : kFace) vecPlane.push_back(sPlane{{f[0], f[1], f[2], f[3]}, {0.0f, 1.0f, 0.0f}});
  for (sPlane& p : vecPlane) p.calcNormal(vecLocal, mtx);
  mtx = _sMatrix34::unit;
  mtx.m[0][3] = 4.0f;
  mtx.m[1][3] = 0.0f;
  mtx.m[2][3] = 0.0f;
}

void seqParticleTest::cRainTester::update() {
  float a = 0.0f;
  // One degree per update while a key is held; J wins over U, and K over H below.
  if (letterHeld('J')) {
    a = -kDegree;
  } else if (letterHeld('U')) {
    a = kDegree;
  }
  float b = 0.0f;
  if (letterHeld('K')) {
    b = -kDegree;
  } else if (letterHeld('H')) {
    b = kDegree;
  }
  if (a * a > 0.0f) {
    const float c = std::cos(a), s = std::sin(a);
    const _sMatrix34 rx{{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, c, -s, 0.0f}, {0.0f, s, c, 0.0f}}};
    // Multiplying from the left turns about the world's axis, not the box's own.
    turnAboutCentre(mtx, rx);
  }
  if (b * b > 0.0f) {
    const float c = std::cos(b), s = std::sin(b);
    const _sMatrix34 ry{{{c, 0.0f, s, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {-s, 0.0f, c, 0.0f}}};
    turnAboutCentre(mtx, ry);
  }
  for (sPlane& p : vecPlane) p.calcNormal(vecLocal, mtx);
}

// Inward normals make a face wet when its normal points along the rain: the top of an unturned box
// gives 1, the bottom -1. The sides give 0 and count as dry.
bool seqParticleTest::cRainTester::isWet(const sPlane& plane) { return dot(plane.vNormal, kRain) > 0.0f; }

void seqParticleTest::cRainTester::draw(_sSceneManager*) {
  vecWorld.resize(vecLocal.size());
  for (size_t i = 0; i < vecLocal.size(); ++i) vecWorld[i] = mtx.transformPoint(vecLocal[i]);
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer == nullptr) return;
  // The edge table reaches index 7, so after destroy() no lines are drawn.
  if (cLineArt* art = renderer->getLineArt(); art != nullptr && vecWorld.size() >= 8) {
    for (const auto& e : aEdge) art->drawLine(vecWorld[static_cast<size_t>(e[0])], vecWorld[static_cast<size_t>(e[1])], nullptr);
  }
  for (const sPlane& p : vecPlane) {
    _sVector3d centre{0.0f, 0.0f, 0.0f};
    for (int32_t index : p.aslIndex) centre = add(centre, vecWorld[static_cast<size_t>(index)]);
    // A quarter of the sum of the four corners is the middle of the face, where the arrow starts.
    centre = scale(centre, 0.25f);
    const _sSerial::_sColor8 colour = isWet(p) ? _sSerial::_sColor8::red : _sSerial::_sColor8::white;
    renderer->drawVector(centre, add(centre, scale(p.vNormal, 0.25f)), &colour, true);
  }
}

void seqParticleTest::cRainTester::destroy() {
  vecLocal.clear();
  vecPlane.clear();
}
