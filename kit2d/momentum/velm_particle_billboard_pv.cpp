// Module 103: the emitter, the batches, the pre-warm; the rest is the PV particle core's.
#include "kit2d/momentum/velm_particle_billboard_pv.h"

#include <cmath>
#include <new>

#include "engine/math/zirn_random_core.h"

namespace {

// Decides when and where this module's particles are born and leaves their later life to the core.
// The table tells the core at which byte offsets of the parameter block the shared fields lie,
// while _decodeOwn reads the emitter's own fields. ExecCalling1st has to succeed first, since it
// prepares the pool and curves; if it fails, the error flag turns the later exec and draw calls
// into no-ops. After that, ExecCallingNow stores the step and emits through _GetIdlingParticle and
// _CreateParticle, and DrawCallingNow hands the active list to the core.
constexpr VelmPVLayout kLayout = {
    _velmParticleBillboardPV::kParamSize,
    0x028, 0x02C, 0x030, 0x034, 0x038,  // sizes, keep ratio
    0x03C, 0x040, 0x044, 0x048, 0x04C, 0x050,  // scale flag, list, loop, colour source, blend, capacity
    0x05C, 0x060, 0x064, 0x068, 0x06C,  // limit kind, value, rotation range, align mode
    0x070, 0x074, 0x08C, 0x090, 0x094, 0x0AC, 0x0B0,  // velocity, speeds, acceleration, removal, life
    0x0B8, 0x0BC, 0x0C0, 0x0C4, 0x0C8, 0x0CC,  // colour list, loop, pattern flag, resource, surface, time
    0x0D0, 0x0D4, 0x0D8, 0x0DC, 0x0E0, 0x0E4,  // pattern loop, grid, cells, direction, random start
};

}  // namespace

_velkMomBase* _velmParticleBillboardPV::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                              _velkLeafStatus* leaf) {
  // A failed allocation yields a null module instead of an exception.
  return new (std::nothrow) _velmParticleBillboardPV(trunk, branch, leaf);
}

unsigned long _velmParticleBillboardPV::GetId() { return 103; }

_velmParticleBillboardPV::_velmParticleBillboardPV(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                                   _velkLeafStatus* leaf)
    : VelmParticlePVCore(trunk, branch, leaf, kLayout, false) {
  _decodeOwn();
}

_velmParticleBillboardPV::~_velmParticleBillboardPV() = default;

void _velmParticleBillboardPV::_decodeOwn() {
  const _velqMomParam& b = _pMomParam;
  _own.shape = b.wordS32(0x000);
  _own.world = b.word(0x004);
  for (uint32_t i = 0; i < 3; ++i) {
    _own.centre[i] = b.wordF32(0x008 + 4 * i);
    _own.box[i] = b.wordF32(0x01C + 4 * i);
  }
  _own.camera = b.word(0x014);
  _own.radius = b.wordF32(0x018);
  _own.interval = b.wordF32(0x054);
  _own.perEmission = b.wordS32(0x058);
  _own.prewarm = b.wordF32(0x0B4);
}

void _velmParticleBillboardPV::ExecCalling1st(QetMatrix* m, float) {
  if ((_flags & kVelkFlagError) != 0) return;
  if (!_startCommon()) {
    _flags |= kVelkFlagError;
    return;
  }
  _decodeOwn();
  _surfaceIndex = _params.surfaceIndex;
  // A full timer makes the first ExecCallingNow emit at once instead of waiting out an interval.
  _emissionTimer = _own.interval;
  // The test is negated so that a NaN in either value also skips the pre-warm.
  if (!(_own.interval > kVelmTinyTime && _own.prewarm > kVelmTinyTime)) return;

  // The pre-warm: batches a pre-warm interval apart, each followed by one step of every
  // particle. Only the count limit stops it, counted exactly.
  const float s = _own.interval;
  float p = 0.0f;
  // The first batch comes before the time is tested: interval 10 and pre-warm 25 give batches at
  // 0, 10 and 20, and the loop ends at 30.
  do {
    for (int32_t i = 0; i < _own.perEmission; ++i) {
      if (_params.limitKind == 1 && static_cast<float>(_madeNum) >= _params.limitValue) break;
      VelmParticlePV* rec = _GetIdlingParticle();
      if (rec == nullptr) break;  // the pool is spent: so are the rest of the batch
      _CreateParticle(rec, m);
    }
    for (VelmParticlePV* rec = _pActive; rec != nullptr; rec = rec->next) _ParticlePreExec(rec, s);
    // _ParticlePreExec only marks, so the removal waits until the walk is over; unlinking a record
    // inside the loop could break its next link.
    _DeleteParticle();
    const float next = p + s;
    // A pre-warm time beyond the interval's precision would never be reached.
    if (!(next > p)) break;
    p = next;
  } while (p < _own.prewarm);
}

void _velmParticleBillboardPV::_ParticlePreExec(VelmParticlePV* p, float s) {
  _CheckDelete(p, s);
  if (p->remove != 0) return;
  p->age += s;
  p->scaleTime += s;
  if (_params.scaleLoop == 1) {
    // Looping keeps the remainder: with a total of 10, time 8 and step 5 give 3, while a curve
    // that does not loop stays at 10.
    if (p->scaleTime >= _scale.total) p->scaleTime -= _scale.total;
  } else if (p->scaleTime > _scale.total) {
    p->scaleTime = _scale.total;
  }
  _move(p, s);
}

void _velmParticleBillboardPV::ExecCallingNow(QetMatrix* m, float step) {
  if ((_flags & kVelkFlagError) != 0) return;
  _frameStep = step;
  _emissionTimer += step;
  _elapsed += step;
  // The limit is asked once per batch, so a batch that has begun is cut short only by an empty
  // pool. The pre-warm, by contrast, tests its count before each particle.
  if (_emissionTimer >= _own.interval && !_limitReached()) {
    for (int32_t i = 0; i < _own.perEmission; ++i) {
      VelmParticlePV* rec = _GetIdlingParticle();
      if (rec == nullptr) break;
      _CreateParticle(rec, m);
    }
    // The timer returns to 0 rather than dropping by the interval: 9 + 3 against an interval of 10
    // emits one batch and discards the extra 2. While the limit holds emission back, it keeps
    // growing.
    _emissionTimer = 0.0f;
  }
  _axesAndRemoval();
}

void _velmParticleBillboardPV::DrawCallingNow(QetMatrix* m, float) {
  if ((_flags & kVelkFlagError) != 0 || _pActive == nullptr) return;
  // World-placed particles already hold world positions.
  if (_own.world == 1 && m != nullptr) QetMatrixInit(m);
  _drawParticles(m, _surfaceIndex);
}

int _velmParticleBillboardPV::_CreateParticle(VelmParticlePV* p, const QetMatrix* m) {
  if (p == nullptr) return 0;
  p->remove = 0;

  // The emitter's centre, or the camera-relative place it names.
  KfVector e = {_own.centre[0], _own.centre[1], _own.centre[2], 0.0f};
  KfVector eye;
  KfVector target;
  if (_own.camera != 0 && velmCameraEyeTarget(&eye, &target)) {
    KfVector f = {target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f};
    velmUnitOrUp(&f);
    KfVector r = velmCross(f, KfVector{0.0f, 1.0f, 0.0f, 0.0f});
    // When the camera looks straight up or down the cross product vanishes, and world up stands in
    // for the right axis.
    velmUnitOrUp(&r);
    const float a = _own.centre[0];
    const float b = _own.centre[1];
    const float c = _own.centre[2];
    // The first offset runs along the camera's right, the second along world y rather than the
    // camera's own up, and the third against the view direction. With the eye at the origin
    // looking along -z, (2, 1, -5) lands at (2, 1, -5), five units in front.
    e = KfVector{eye.x + r.x * a - f.x * c, eye.y + r.y * a + b - f.y * c, eye.z + r.z * a - f.z * c, 0.0f};
  }

  // The position on or in the emitter's shape.
  KfVector pos = e;
  const float* box = _own.box;
  switch (_own.shape) {
    case 1: {
      KfVector d;
      // Random numbers are drawn in the order z, y, x here and in the box cases; each draw
      // advances the generator, so another order would give other positions from the same state.
      d.z = 2.0f * _sRandom::getRandMT_F32() - 1.0f;
      d.y = 2.0f * _sRandom::getRandMT_F32() - 1.0f;
      d.x = 2.0f * _sRandom::getRandMT_F32() - 1.0f;
      d.w = 0.0f;
      QetVectorUnit(&d);
      pos = KfVector{e.x + _own.radius * d.x, e.y + _own.radius * d.y, e.z + _own.radius * d.z, 0.0f};
      break;
    }
    case 2:
      pos.z = e.z + (_sRandom::getRandMT_F32() - 0.5f) * box[2];
      pos.y = e.y + (_sRandom::getRandMT_F32() - 0.5f) * box[1];
      pos.x = e.x + (_sRandom::getRandMT_F32() - 0.5f) * box[0];
      break;
    case 3: {
      const uint32_t face = _sRandom::getRandMT_U32() % 6;
      // The pair of faces picks the axis and the lowest bit picks the side: face 3 is y at -0.5 *
      // box[1]. Faces are chosen without regard to their area.
      const float sign = (face & 1) == 0 ? 0.5f : -0.5f;
      if (face < 2) {
        pos.x = e.x + sign * box[0];
        pos.z = e.z + (_sRandom::getRandMT_F32() - 0.5f) * box[2];
        pos.y = e.y + (_sRandom::getRandMT_F32() - 0.5f) * box[1];
      } else if (face < 4) {
        pos.y = e.y + sign * box[1];
        pos.z = e.z + (_sRandom::getRandMT_F32() - 0.5f) * box[2];
        pos.x = e.x + (_sRandom::getRandMT_F32() - 0.5f) * box[0];
      } else {
        pos.z = e.z + sign * box[2];
        pos.y = e.y + (_sRandom::getRandMT_F32() - 0.5f) * box[1];
        pos.x = e.x + (_sRandom::getRandMT_F32() - 0.5f) * box[0];
      }
      break;
    }
    default: {
      // The distance is drawn evenly along the radius, so about half the particles lie within half
      // the radius and the cloud is densest at its centre.
      const float r = _sRandom::getRandMT_F32() * _own.radius;
      const KfVector d = _randomDirection();
      pos = KfVector{e.x + r * d.x, e.y + r * d.y, e.z + r * d.z, 0.0f};
      break;
    }
  }
  pos.w = 0.0f;

  // World placement: the particle, and the centre it flies from, take the leaf's translation.
  if (_own.world == 1 && m != nullptr) {
    KfVector t = {0.0f, 0.0f, 0.0f, 0.0f};
    // Sending the zero point through the matrix yields its translation alone, so the leaf's turn
    // and scale do not alter the offset from the centre. Shifting e by the same amount keeps pos -
    // e intact for the radial velocity below.
    QetMatrixCalcPoint(&t, m);
    pos.x += t.x;
    pos.y += t.y;
    pos.z += t.z;
    e.x += t.x;
    e.y += t.y;
    e.z += t.z;
  }
  p->position = pos;

  if (_params.velocityMode == 0) {
    p->velocity = _rangeVector(_params.velocity);
  } else if (_params.velocityMode == 1) {
    const KfVector raw = {pos.x - e.x, pos.y - e.y, pos.z - e.z, 0.0f};
    KfVector d = raw;
    velmUnitOrUp(&d);
    const float speed = _params.speedMin + (_params.speedMax - _params.speedMin) * _sRandom::getRandMT_F32();
    // The length is tested on raw because velmUnitOrUp has already replaced a zero vector with up;
    // without this, particles born at the centre would all fly upward.
    if (std::sqrt(raw.x * raw.x + raw.y * raw.y + raw.z * raw.z) < kVelmTinyTime) d = _randomDirection();
    p->velocity = KfVector{speed * d.x, speed * d.y, speed * d.z, 0.0f};
  }
  p->velocity.w = 0.0f;

  _finishParticle(p);
  return 1;
}
