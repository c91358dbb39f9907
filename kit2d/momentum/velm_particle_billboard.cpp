// Module 100: the system built from the block, its step and its draw under every emitter.
#include "kit2d/momentum/velm_particle_billboard.h"

#include <new>

#include "engine/database/common/zirn_Scene_database.h"
#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/render/kf_particle_billboard.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_matrix.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_record_list.h"

namespace {

// Builds a particle system from a parameter block, steps it each frame and draws it once under
// each emitter matrix. The constructor checks the block and, for wind mode 1, enters the first
// wind key; the start callback then allocates the system and the matrix array as a pair and fills
// both from the block. The frame step hands the system an absolute time, the matrix it was called
// with and, where the mode has one, a wind. Start, step and draw return at once when the error
// flag is set, and step and draw also need a system.
constexpr uint32_t kWindKeys = 0x114;
constexpr uint32_t kEmitters = 0x118;

// Three floats of the block and a fourth 0.
void vector3(const _velqMomParam& b, uint32_t at, float out[4]) {
  out[0] = b.wordF32(at);
  out[1] = b.wordF32(at + 4);
  out[2] = b.wordF32(at + 8);
  out[3] = 0.0f;
}

// Four floats 4 bytes apart: from 0x0C0 it reads 0x0C0, 0x0C4, 0x0C8 and 0x0CC.
void vector4(const _velqMomParam& b, uint32_t at, float out[4]) {
  for (uint32_t i = 0; i < 4; ++i) out[i] = b.wordF32(at + 4 * i);
}

// The descriptor's fields in its own order, from where the block holds them.
KfParticleBillboardDesc descriptorOf(const _velqMomParam& b) {
  KfParticleBillboardDesc d = {};
  // A word above INT32_MAX does not survive this cast, so ExecCalling1st tests the raw word before
  // it sizes the system from the descriptor.
  d.count = static_cast<int32_t>(b.word(0x010));
  d.emissionPeriod = b.wordF32(0x014);
  d.endEmission = b.wordF32(0x018);
  d.lifetime = b.wordF32(0x01C);
  d.lifetimeRange = b.wordF32(0x020);
  d.birthType = b.wordS32(0x02C);
  d.birthRadius = b.wordF32(0x030);
  vector3(b, 0x034, d.birthBox);
  d.radial = static_cast<int32_t>(b.word(0x040));
  vector3(b, 0x044, d.v0);
  vector3(b, 0x050, d.v0Range);
  d.radialSpeed = b.wordF32(0x05C);
  d.radialSpeedRange = b.wordF32(0x060);
  d.radialElevation = b.wordF32(0x064);
  d.radialElevationRange = b.wordF32(0x068);
  vector3(b, 0x06C, d.acceleration);
  d.drag = b.wordF32(0x07C);
  d.converge = static_cast<int32_t>(b.word(0x080));
  d.axisSpin = b.wordF32(0x084);
  d.axisSpinRange = b.wordF32(0x088);
  d.velocityInWorld = static_cast<int32_t>(b.word(0x08C));
  d.accelerationInWorld = static_cast<int32_t>(b.word(0x090));
  d.patternTable = b.wordS32(0x094);
  d.patternCount = b.word(0x098);
  d.patternInterval = b.wordF32(0x09C);
  d.startSize = b.wordF32(0x0A0);
  d.startSizeRange = b.wordF32(0x0A4);
  d.sizeGrowth = b.wordF32(0x0A8);
  d.startAngleRange = b.wordF32(0x0B0);
  d.spriteSpin = b.wordF32(0x0B4);
  vector4(b, 0x0C0, d.color0);
  vector4(b, 0x0D0, d.color1);
  vector4(b, 0x0F4, d.color3);
  d.fadeIn = b.wordF32(0x104);
  d.fadeOut = b.wordF32(0x108);
  return d;
}

}  // namespace

_velkMomBase* _velmParticleBillboard::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                            _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmParticleBillboard(trunk, branch, leaf);
}

unsigned long _velmParticleBillboard::GetId() { return 100; }

_velmParticleBillboard::_velmParticleBillboard(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                               _velkLeafStatus* leaf)
    : _velkMomBase(trunk, branch, leaf, kParamSize) {
  _callState |= kVelkMomDraws;
  // Must precede the reads below. The length leaves no slack: the emitter list's word at 0x118
  // (280) ends at byte 284.
  if (GetParamSize() < kParamSize) {
    _flags |= kVelkFlagError;
    return;
  }
  if (_pMomParam.wordS32(0x10C) != 1) return;
  const VelkRecordList keys(_pMomParam, kWindKeys);
  if (keys.count() == 0) {
    _flags |= kVelkFlagError;
    return;
  }
  _target = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
  _keyIndex = 0;
  _pending = 0.0f;
  _enterWindKey(0, false);
}

_velmParticleBillboard::~_velmParticleBillboard() {
  // A restart rebuilds the system after an earlier release set the deleted flag: whatever is
  // held now goes with the module.
  velmFree(_pSystem);
  _pSystem = nullptr;
  velmFree(_pEmitterMatrix);
  _pEmitterMatrix = nullptr;
}

// Doubles as the failure path of ExecCalling1st, where one of the two buffers may exist without
// the other. The emitter count goes to 0 with the matrices, since the draw loop indexes them by
// it.
void _velmParticleBillboard::_release() {
  velmFree(_pSystem);
  _pSystem = nullptr;
  velmFree(_pEmitterMatrix);
  _pEmitterMatrix = nullptr;
  _emitterNum = 0;
  _flags |= kVelkFlagEnded;
}

void _velmParticleBillboard::ExecCalling1st(QetMatrix*, float) {
  if ((_flags & kVelkFlagError) != 0) return;
  const _velqMomParam& b = _pMomParam;
  const VelkRecordList emitters(b, kEmitters);
  const uint32_t n = emitters.count();
  // A restart can arrive with the buffers of the run before still held; they go first, or the new
  // pointers would overwrite them.
  velmFree(_pSystem);
  _pSystem = nullptr;
  velmFree(_pEmitterMatrix);
  _pEmitterMatrix = nullptr;
  _emitterNum = 0;

  const KfParticleBillboardDesc desc = descriptorOf(b);
  // The count is an unsigned word: one the descriptor cannot hold is a size that does not fit.
  const bool countFits = b.word(0x010) <= static_cast<uint32_t>(INT32_MAX);
  // Zero bytes means no usable size: the system is then not allocated and the start ends in the
  // failure branch below.
  const uint32_t bytes = countFits ? KfParticleBillboardCalcSize(&desc) : 0;
  if (GetParamSize() >= kParamSize && n != 0) {
    _pEmitterMatrix = velmAllocateArray<QetMatrix>(n);
    if (_pEmitterMatrix != nullptr && bytes != 0) _pSystem = static_cast<KfParticleBillboard*>(velmAllocate(bytes));
  }
  if (_pSystem == nullptr || _pEmitterMatrix == nullptr) {
    _release();
    _flags |= kVelkFlagError;
    return;
  }
  _emitterNum = n;
  _textureIndex = b.word(0x000);
  // The environment's blend code is one byte, so only the low byte counts: 0x104 gives 4.
  _blendMode = b.word(0x008) & 0xFFu;

  // The setters below adjust the system this call has initialised, so they have to follow it.
  KfParticleBillboardInit(_pSystem, &desc, b.word(0x024) != 0 ? 1u : 0u);
  if (b.word(0x0E0) != 0) {
    float middle2[4];
    vector4(b, 0x0E4, middle2);
    KfParticleBillboard_SetColorMiddle2(_pSystem, middle2);
  }
  KfParticleBillboard_SetRotationPatternAnimation(_pSystem, b.wordS32(0x0B8), b.wordF32(0x0BC));
  const float ratio = b.wordF32(0x0AC);
  if (ratio != 1.0f) KfParticleBillboard_SetScaleRatioY(_pSystem, ratio);
  if (b.word(0x028) == 0) KfParticleBillboard_BirthEndFadeOFF(_pSystem);

  // Nine floats per record, the last at 0x20, fill its 36 bytes. Translation, rotation and scale
  // are applied to the same matrix in turn, so swapping them changes the placement. The angles are
  // authored in degrees.
  for (uint32_t i = 0; i < n; ++i) {
    const _velqMomParam e = emitters.record(i, kEmitterSize);
    QetMatrix* m = &_pEmitterMatrix[i];
    QetMatrixInit(m);
    QetMatrixTranslateXYZ(m, e.wordF32(0x00), e.wordF32(0x04), e.wordF32(0x08));
    QetMatrixRotateXYZ(m, velmDegreesToAngle(e.wordF32(0x0C)), velmDegreesToAngle(e.wordF32(0x10)),
                       velmDegreesToAngle(e.wordF32(0x14)));
    QetMatrixScaleXYZ(m, e.wordF32(0x18), e.wordF32(0x1C), e.wordF32(0x20));
  }
}

void _velmParticleBillboard::ExecCallingNow(QetMatrix* m, float step) {
  if ((_flags & kVelkFlagError) != 0 || _pSystem == nullptr) return;
  const _velqMomParam& b = _pMomParam;
  KfParticleBillboard_SetAccelerationPlusV0(_pSystem, b.wordF32(0x078));
  if (b.word(0x004) != 0 && _pLeafStatus != nullptr) {
    const XolColorReal& c = _pLeafStatus->color;
    const float colour[4] = {c.r, c.g, c.b, c.a};
    KfParticleBillboard_SetBaseColor(_pSystem, colour);
  }
  // An absolute time, not an increment: a counter of 10 with a block offset of 5 steps the system
  // to 15.
  const float t = GetMyCounter() + b.wordF32(0x00C);
  switch (b.wordS32(0x10C)) {
    case 0:
      KfParticleBillboardCalculateOrbit(_pSystem, t, m);
      break;
    case 1: {
      // The keyed wind moves on first, then is scaled to this frame: a step of 0.5 and a wind x of
      // 4 pass 2.
      _SetWindInnerSet(step);
      const float wind[3] = {step * _wind.x, step * _wind.y, step * _wind.z};
      KfParticleBillboardCalculateOrbit_WithWind(_pSystem, t, wind, m);
      break;
    }
    case 2: {
      const float wind[3] = {_value.x, _value.y, _value.z};
      KfParticleBillboardCalculateOrbit_WithWind(_pSystem, t, wind, m);
      break;
    }
    // A mode outside 0 to 2 leaves the system unstepped, though it is still drawn.
    default:
      break;
  }
}

void _velmParticleBillboard::ExecCallingAfter(QetMatrix*, float) {
  if ((_flags & kVelkFlagEnded) == 0) _release();
}

void _velmParticleBillboard::DrawCallingNow(QetMatrix*, float) {
  if ((_flags & kVelkFlagError) != 0 || _pSystem == nullptr || _pLeafStatus == nullptr) return;
  XolTexture* texture = _pLeafStatus->GetTexturePtr();
  if (texture == nullptr || g_pEnv == nullptr || g_pEnv->_pAttribute == nullptr) return;
  // A texture without a database counts as 0 textures, so every index fails the next test and
  // nothing is drawn.
  const int count = texture->_pDatabase != nullptr ? texture->_pDatabase->getTextureNumber() : 0;
  if (_textureIndex >= static_cast<uint32_t>(count)) return;
  XolEnv* env = g_pEnv;
  env->SetTexture(texture, static_cast<int32_t>(_textureIndex));
  // The attribute is shared through g_pEnv; the old code is kept and put back after the loop, or
  // later draws would inherit this module's blend.
  const uint8_t saved = env->_pAttribute->blendCode;
  env->_stackAttribute();
  env->_pAttribute->blendCode = static_cast<uint8_t>(_blendMode);
  // The loop replaces the current matrix for each emitter, so the push and pop must enclose it.
  // The matrix passed to the draw is unused.
  XolMatrixPush();
  for (uint32_t i = 0; i < _emitterNum; ++i) {
    XolMatrixSet(&_pEmitterMatrix[i]);
    XolParticleBillboardDraw(_pSystem);
  }
  XolMatrixPop();
  env->_stackAttribute();
  env->_pAttribute->blendCode = saved;
}
