// The particle modules' shared emission steps.
#include "game/kit2d_modules/VelmParticleEmit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/zirn_random_core.h"
#include "game/kit2d_modules/VelmParticleDraw.h"
#include "game/vostmodules/MomModelArray.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "kit2d/math/qet_matrix.h"
#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_lib.h"

namespace {

// Computes a new particle's place, motion and life from offsets into a module's data block, and
// manages the arrays and batches the module draws with. velmParticleBirth ties the placing steps
// together: origin, shape point, optional matrix, then velocity and acceleration. Two random
// sources are in use, the kit's table for the per-axis ranges and MT for shapes and radial speeds,
// and both are consumed in a fixed order, so moving a draw changes the values of those after it.
constexpr float kTiny = 1.1920929e-7f;

}  // namespace

KfVector velmUnitOrUp(const KfVector& v) {
  const float sq = v.x * v.x + v.y * v.y + v.z * v.z;
  // The limit is on the square, so a vector shorter than about 0.000345 counts as having no
  // direction.
  if (sq <= kTiny) return KfVector{0.0f, 1.0f, 0.0f, 0.0f};
  const float l = std::sqrt(sq);
  return KfVector{v.x / l, v.y / l, v.z / l, 0.0f};
}

float velmMtBetween(float a, float b) { return a + (b - a) * _sRandom::getRandMT_F32(); }

// The point is drawn in a cube and then brought to unit length, so directions toward the cube's
// corners come up more often than those along its axes.
KfVector velmRandomDirection() {
  const float x = _sRandom::getRandMT_F32() * 2.0f - 1.0f;
  const float y = _sRandom::getRandMT_F32() * 2.0f - 1.0f;
  const float z = _sRandom::getRandMT_F32() * 2.0f - 1.0f;
  return velmUnitOrUp(KfVector{x, y, z, 0.0f});
}

KfVector velmParticleShapePoint(const cVostBlock& b, uint32_t shapeAt, uint32_t radiusAt, uint32_t boxAt) {
  const float size[3] = {b.f32(boxAt), b.f32(boxAt + 4), b.f32(boxAt + 8)};
  float p[3] = {0.0f, 0.0f, 0.0f};
  switch (b.s32(shapeAt)) {
    case 1: {
      const KfVector d = velmRandomDirection();
      const float r = b.f32(radiusAt);
      return KfVector{d.x * r, d.y * r, d.z * r, 0.0f};
    }
    case 2:
      // A width of 4 and a draw of 0.75 give -2 + 3 = 1, so the box is centred on the origin.
      for (int k = 0; k < 3; ++k) p[k] = -size[k] * 0.5f + size[k] * _sRandom::getRandMT_F32();
      break;
    case 3: {
      // Faces 0 and 1 are +x and -x, 2 and 3 +y and -y, 4 and 5 +z and -z. Each face is about
      // equally likely whatever its area, and only the two other axes draw a float.
      const uint32_t face = _sRandom::getRandMT_U32() % 6;
      const uint32_t axis = face / 2;
      for (uint32_t k = 0; k < 3; ++k) {
        if (k == axis) {
          p[k] = (face % 2 == 0 ? 0.5f : -0.5f) * size[k];
        } else {
          p[k] = -size[k] * 0.5f + size[k] * _sRandom::getRandMT_F32();
        }
      }
      break;
    }
    default: {
      const KfVector d = velmRandomDirection();
      // The distance is a plain fraction of the radius, so points crowd toward the centre rather
      // than fill the sphere evenly.
      const float r = b.f32(radiusAt) * _sRandom::getRandMT_F32();
      return KfVector{d.x * r, d.y * r, d.z * r, 0.0f};
    }
  }
  return KfVector{p[0], p[1], p[2], 0.0f};
}

KfVector velmParticleRadialVelocity(const KfVector& position, const KfVector& origin, float speedMin, float speedMax) {
  KfVector d{position.x - origin.x, position.y - origin.y, position.z - origin.z, 0.0f};
  // Only below 0.0001 is the direction random; a distance of 0.0002 passes this test but is still
  // too short for velmUnitOrUp, which gives straight up.
  d = velmLength(d) < 0.0001f ? velmRandomDirection() : velmUnitOrUp(d);
  const float speed = velmMtBetween(speedMin, speedMax);
  return KfVector{d.x * speed, d.y * speed, d.z * speed, 0.0f};
}

float velmParticleLife(int32_t distribution, float base, float lowPercent, float highPercent) {
  switch (distribution) {
    case 0:
      return velmParticleBetween(lowPercent, highPercent) / 100.0f * base;
    case 1: {
      // The cosine of a random angle within a quarter turn lies between 0 and 1, and the MT bit
      // picks its sign. With base 60 and percentages 50 and 150 the middle is (30 + 90) / 2 = 60,
      // so the life falls between 59 and 61.
      float c = std::cos(_velkGetEasyRndFloatAuto() * 1.5707964f);
      if ((_sRandom::getRandMT_U32() & 1u) != 0) c = -c;
      return c + (base * lowPercent / 100.0f + base * highPercent / 100.0f) / 2.0f;
    }
    default:
      return 0.0f;
  }
}

int32_t velmParticleSlowDown(int32_t speed, float percent, float lifeLess3) {
  // A speed of 1000 at 50 percent keeps 500; with lifeLess3 at 25, the result is 500 / 25 = 20 to
  // take off per frame.
  const int32_t kept = QetTruncToInt32(static_cast<float>(speed) * (1.0f - percent / 100.0f));
  // The difference is made in 64 bits because a percentage above 100 turns kept against speed's
  // sign, and the gap can then exceed 32 bits.
  return QetTruncToInt32(static_cast<float>(int64_t{speed} - kept) / lifeLess3);
}

void velmParticleBirth(const cVostBlock& b, const VelmBirthAt& at, const QetMatrix* m, KfVector* origin,
                       KfVector* position, KfVector* velocity, KfVector* accel) {
  *origin = velmParticleOrigin(b.f32(at.origin), b.f32(at.origin + 4), b.f32(at.origin + 8), b.s32(at.origin + 12) != 0);
  const KfVector shape = velmParticleShapePoint(b, at.shape, at.radius, at.box);
  *position = KfVector{origin->x + shape.x, origin->y + shape.y, origin->z + shape.z, 0.0f};
  // Position and origin go through the same matrix before the radial velocity is taken, so its
  // direction is measured between the transformed points.
  if (m != nullptr) {
    QetMatrixCalcPoint(position, m);
    QetMatrixCalcPoint(origin, m);
  }
  *velocity = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
  const uint32_t v = at.velocityMode + 4;
  if (b.s32(at.velocityMode) == 1) {
    *velocity = velmParticleRadialVelocity(*position, *origin, b.f32(at.radial), b.f32(at.radial + 4));
  } else if (b.s32(at.velocityMode) == 0) {
    // Each call takes the next table value, so z, y, x is part of the result and not a matter of
    // style.
    velocity->z = velmParticleBetween(b.f32(v + 16), b.f32(v + 20));
    velocity->y = velmParticleBetween(b.f32(v + 8), b.f32(v + 12));
    velocity->x = velmParticleBetween(b.f32(v), b.f32(v + 4));
  }
  *accel = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
  accel->z = velmParticleBetween(b.f32(at.accel + 16), b.f32(at.accel + 20));
  accel->y = velmParticleBetween(b.f32(at.accel + 8), b.f32(at.accel + 12));
  accel->x = velmParticleBetween(b.f32(at.accel), b.f32(at.accel + 4));
}

int32_t velmParticleModelIndex(const _velkLeafStatus* leaf, const cMomModelArray* arrays, uint32_t count) {
  if (leaf == nullptr || arrays == nullptr || leaf->pObject == nullptr) return 0;
  const _sSerial::_sSceneDatabase* current = leaf->pObject->_pDatabase;
  for (uint32_t i = 0; i < count; ++i) {
    // A null database never matches, and among duplicates the first wins. An index of 0 can
    // therefore mean either a match on the first array or no match.
    if (current != nullptr && arrays[i].pDatabase == current) return static_cast<int32_t>(i);
  }
  return 0;
}

bool velmMakeParticleParts(const _velkLeafStatus* leaf, const _velkBranchStatus* branch, bool models, bool second,
                           cMomModelArray** arrays, uint32_t* arrayCount, cMomPrimitive** batch,
                           cMomPrimitive** batch2) {
  if (models) {
    *arrayCount = vostLeafResourceCount(leaf);
    if (*arrayCount == 0) return false;
    *arrays = new (std::nothrow) cMomModelArray[*arrayCount];
    if (*arrays == nullptr) {
      *arrayCount = 0;
      return false;
    }
  }
  const int32_t shader = vostBranchShaderId(branch);
  *batch = new (std::nothrow) cMomPrimitive();
  // A batch that cannot be allocated stays null and the function still returns true;
  // velmBeginParticles and velmEndParticles both accept a null batch.
  if (*batch != nullptr) (*batch)->initialize(shader);
  // Without second, *batch2 is not written, so the caller must have set it to null before
  // velmReleaseParticleParts reads it; the same holds for *arrays without models.
  if (second) {
    *batch2 = new (std::nothrow) cMomPrimitive();
    if (*batch2 != nullptr) (*batch2)->initialize(shader);
  }
  if (*batch != nullptr && (*batch)->pPrimitive != nullptr) (*batch)->pPrimitive->attribute.uBlendMode = {};
  return true;
}

void velmReleaseParticleParts(cMomModelArray** arrays, uint32_t* arrayCount, cMomPrimitive** batch,
                              cMomPrimitive** batch2) {
  if (*batch != nullptr) (*batch)->destroy();
  if (*batch2 != nullptr) (*batch2)->destroy();
  *batch = *batch2 = nullptr;
  if (*arrays != nullptr) {
    // The count must still be the one the arrays were allocated with. Pointers and count are
    // cleared afterwards, so a second release does nothing.
    for (uint32_t i = 0; i < *arrayCount; ++i) (*arrays)[i].destroy();
    delete[] *arrays;
  }
  *arrays = nullptr;
  *arrayCount = 0;
}

bool velmParticleFrames(const cVostBlock& b, const _velkLeafStatus* leaf, bool models, uint32_t modelAt,
                        uint32_t patternAt, int32_t* count, int32_t* rule) {
  const uint32_t entries = vostLeafResourceCount(leaf);
  if (models) {
    // With the animation off, count and rule are left as they were, so the caller must give them
    // their defaults beforehand.
    if (b.s32(modelAt) != 1) return true;
    // The larger end sets the count, so 2 to 7 and 7 to 2 both give 8 frames, numbered from 0.
    const int32_t first = b.s32(modelAt + 12), last = b.s32(modelAt + 16);
    *count = static_cast<int32_t>(std::min<int64_t>(int64_t{std::max(first, last)} + 1, INT32_MAX));
    if (entries == 0) return false;
    *rule = std::max(0, velmPatternMode(b.s32(modelAt + 20), first, last));
    return true;
  }
  if (b.s32(patternAt) != 1) return true;
  const int64_t n = b.s32(patternAt + 20);
  // A grid of 4 has 16 cells, so first and last must lie in 0 to 15; a grid of 0 has none and is
  // refused. The square is made in 64 bits, as 32 would overflow from 46341 on.
  const int64_t cells = n * n;
  const int64_t first = b.s32(patternAt + 24), last = b.s32(patternAt + 28);
  const int32_t entry = b.s32(patternAt + 4);
  if (entries == 0 || entry < 0 || static_cast<uint32_t>(entry) >= entries || first < 0 || first >= cells || last < 0 ||
      last >= cells) {
    return false;
  }
  *count = static_cast<int32_t>(cells);
  *rule = std::max(0, velmPatternMode(b.s32(patternAt + 32), b.s32(patternAt + 24), b.s32(patternAt + 28)));
  return true;
}
