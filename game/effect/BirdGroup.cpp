/*
 * Scatters birds at random inside a group's box, steps them and queues those in view. initialize()
 * has to store the box before addBird(), which reads it to choose the anchor and the starting
 * point. draw() decides bVisible and the next update() obeys it, so a group out of view stays
 * frozen until a later draw() finds it again. The group deletes its birds in destroy(), which
 * initialize() and the destructor also run.
 */
#include "game/effect/BirdGroup.h"

#include <algorithm>
#include <cmath>

#include "game/effect/Crow.h"
#include "game/effect/Kite.h"
#include "game/util/Arith.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

void addCrow(cBirdGroup& g, _sSerial::_sSceneDatabase* db) {
  const _sSerial::_sVector3d& c = g.v3Center;
  const _sSerial::_sVector3d& e = g.v3Extent;
  // The cap never exceeds the box, so anchor and start together stay inside it: with e.x = 100 the
  // anchor lies within 70 of the centre and the start within 30 of the anchor. With e.x = 20 the
  // anchor sits at the centre.
  const _sSerial::_sVector3d cap = {std::min(e.x, 30.0f), std::min(e.y, 5.0f), std::min(e.z, 30.0f)};
  _sSerial::_sVector3d a;
  a.z = c.z + (e.z - cap.z) * (1.0f - 2.0f * bird::randomUnit());
  a.y = c.y + (e.y - cap.y) * (1.0f - 2.0f * bird::randomUnit());
  a.x = c.x + (e.x - cap.x) * (1.0f - 2.0f * bird::randomUnit());
  auto* crow = new cCrow;
  crow->initialize(db);
  crow->v3Anchor = a;
  crow->v3Spring.z = 0.001f * bird::randomUnit();
  crow->v3Spring.y = 0.001f * bird::randomUnit();
  crow->v3Spring.x = 0.001f * bird::randomUnit();
  const float ua = bird::randomUnit();
  const float ub = bird::randomUnit();
  const float uc = bird::randomUnit();
  crow->setPosition({a.x + cap.x * (1.0f - 2.0f * uc), a.y + cap.y * (1.0f - 2.0f * ub), a.z + cap.z * (1.0f - 2.0f * ua)});
  g.vBird.push_back(crow);
}

void addKite(cBirdGroup& g, _sSerial::_sSceneDatabase* db) {
  const _sSerial::_sVector3d& c = g.v3Center;
  const _sSerial::_sVector3d& e = g.v3Extent;
  const _sSerial::_sVector3d cap = {std::min(e.x, 15.0f), std::min(e.y, 5.0f), std::min(e.z, 15.0f)};
  // The eighth power pushes most draws towards 0 and so r towards 1, crowding the anchors near the
  // rim: a draw of 0.5 gives r of about 0.999, and only a draw of 1 gives 0.75.
  const float u8 = std::pow(bird::randomUnit(), 8.0f);
  const float r = 0.75f + 0.25f * (1.0f - u8);
  const float theta = kTwoPi * bird::randomUnit();
  const float sx = r * std::cos(theta);
  const float sz = r * std::sin(theta);
  const float flat = sx * sx + sz * sz;
  // The height range narrows towards the rim, about 0.66 at r = 0.75 and 0 at r = 1. The test
  // keeps rounding from putting a negative number under the root.
  const float h = flat < 1.0f ? std::sqrt(1.0f - flat) : 0.0f;
  const float sy = bird::randomSigned();
  const _sSerial::_sVector3d a = {c.x + (e.x - 2.0f * cap.x) * sx, c.y + sy * (e.y - 2.0f * cap.y) * h,
                                  c.z + (e.z - 2.0f * cap.z) * sz};
  auto* kite = new cKite;
  kite->initialize(db);
  kite->v3Anchor = a;
  kite->v3Spring.z = 0.005f * bird::randomUnit();
  kite->v3Spring.y = 0.002f * bird::randomUnit();
  kite->v3Spring.x = 0.005f * bird::randomUnit();
  _sSerial::_sVector3d o;
  o.z = bird::randomSigned() * cap.z;
  o.y = bird::randomSigned() * cap.y;
  o.x = bird::randomSigned() * cap.x;
  kite->setPosition({a.x + o.x, a.y + o.y, a.z + o.z});
  const float u = bird::randomUnit();
  // j lies between 0.98 and 0.999, so the orbit point starts slightly nearer the anchor than the
  // kite: an offset of 10 puts it at 9.8 to 9.99.
  const float j = 0.98f * u + 0.999f * (1.0f - u);
  kite->setOrbit({a.x + j * o.x, a.y + j * o.y, a.z + j * o.z});
  const float leash = std::min(cap.z, cap.x);
  kite->fLeashSq = leash * leash;
  float step = 0.002f + 0.0005f * bird::randomUnit();
  // Half of the 256 values turn the step round, so kites circle both ways.
  if ((std::rand() & 0xFF) > 127) step = -step;
  kite->setVelocity(step);
  g.vBird.push_back(kite);
}

}  // namespace

cBirdGroup::cBirdGroup() : v3Center{0.0f, 0.0f, 0.0f}, v3Extent{0.0f, 0.0f, 0.0f}, bVisible(true) {}

cBirdGroup::~cBirdGroup() { destroy(); }

void cBirdGroup::initialize(const _sSerial::_sVector3d& center, const _sSerial::_sVector3d& extent) {
  destroy();
  v3Center = center;
  v3Extent = extent;
  bVisible = true;
}

void cBirdGroup::addBird(TYPE_ID type, _sSerial::_sSceneDatabase* db) {
  if (type == TYPE_CROW) {
    addCrow(*this, db);
  } else if (type == TYPE_KITE) {
    addKite(*this, db);
  }
}

void cBirdGroup::update() {
  if (!bVisible) return;
  for (iBird* b : vBird) b->update(v3Center, v3Extent);
}

unsigned long cBirdGroup::draw(_sSceneManager* manager, const cArith::cFrustum& frustum, unsigned long maxCount) {
  const float radius = std::max(v3Extent.x, std::max(v3Extent.y, v3Extent.z));
  // Set before the budget is looked at, so a group in view keeps moving even when maxCount is 0.
  bVisible = frustum.isOverlapped(cArith::cSphere(v3Center, radius));
  if (!bVisible || vBird.empty() || maxCount == 0) return 0;
  unsigned long queued = 0;
  for (iBird* b : vBird) {
    // Birds outside the frustum cost no budget; when it runs out, the birds added last are the
    // ones left out.
    if (queued >= maxCount) break;
    if (!frustum.isOverlapped(cArith::cSphere(b->getPosition(), kBirdRadius))) continue;
    b->draw(manager);
    ++queued;
  }
  return queued;
}

void cBirdGroup::destroy() {
  for (iBird* b : vBird) delete b;
  vBird.clear();
}
