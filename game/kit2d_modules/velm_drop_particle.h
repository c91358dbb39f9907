// _velmDropParticle (2031, filed, draws): a box of falling streaks. The start makes every drop
// at once; each falls at its own speed and is placed anew (at a random place in the box, which
// may be tilted about X and Y and placed relative to the camera) when it leaves the box's
// height band. Drops are never removed. Every drop is one textured quad standing on its
// position and turned about its own Y axis toward the camera; all of them go into one
// primitive per frame.
//
// Block: 0..8 box origin (camera-relative with 12: right, height, behind), 12 camera flag,
// 16..24 box size, 28, 32 width range, 36, 40 length range, 44 length follows width, 48 blend
// mode, 52 drop count, 56, 60 fall speed range, 64 alpha, 84, 88 width scale at the low and
// high tilt bound, 92, 96 the bounds (degrees), 100 tilt about X, 104 about Y.
//
// The disabled flag is bit 30 of the kit's flag word on purpose: a trunk restart clears it, so
// the next start checks its data again. Fewer than one drop, a leaf without texture or a pool
// that cannot be had disable.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/kit2d_modules/VelmModule.h"
#include "game/kit2d_modules/VelmParticleDraw.h"
#include "game/kit2d_modules/VelmParticlePool.h"

class cMomPrimitive;
class XolTexture;
class _sPrimitive;

// The module's own disabled mark in the kit's flag word (cleared by a state reset).
inline constexpr uint32_t kVelmParticleDisabled = 0x40000000u;

class _velmDropParticle : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2031;
  static constexpr uint32_t kLayoutBytes = 108;

  struct _stParticlePV {
    float position[4];
    float speed;
    float width;
    float length;
    int32_t dead;
    _stParticlePV* prev;
    _stParticlePV* next;
  };

  _velmDropParticle(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmDropParticle() override;
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmDropParticle>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  bool isDisabled() const { return isInert() || (_flags & kVelmParticleDisabled) != 0; }
  void disable() { _flags |= kVelmParticleDisabled; }

  // Places a drop anew: origin, speed, the three MT draws z, y, x, width and length.
  void _ResetParticle(_stParticlePV* p);
  // The band test, the move, and the quad at `vertex`.
  void _ParticleMainExec(_stParticlePV* p, const QetMatrix* m, float step, long vertex);
  // W turned about its own Y axis toward the camera.
  _sSerial::_sMatrix34 _TurnFixAxis(const _sSerial::_sMatrix34& w) const;
  void addParticle(_sPrimitive* primitive, long vertex, float width, float height, const _sSerial::_sVector3d& centre,
                   const _sSerial::_sColor8& colour, float u0, float u1, float v0, float v1,
                   const _sSerial::_sMatrix34& m) const;
  // The pool's steps by their names.
  bool _InitParticleList(int32_t n) { return pool.allocate(n); }
  _stParticlePV* _GetIdlingParticle() { return pool.take(); }
  void _CreateParticle(_stParticlePV* p);
  void _DeleteParticle() { pool.recycle(); }
  // The width scale by tilt: (max(|tilt x|, |tilt y|) - |low|) / (|high| - |low|), at most 1;
  // 0 for equal bounds.
  float calcParticleScale() const;
  float _getBetweenValue(float a, float b) const;
  bool beginParticle();
  void endParticle();
  // The alpha byte of the block's alpha (clamped to 0 .. 255).
  static uint32_t alphaByte(float alpha);

  // What every drop of one draw shares: the leaf matrix, the tilt, the camera turn of the
  // drops' matrices, the colour, the width scale and the band.
  struct DrawContext {
    _sSerial::_sMatrix34 m;
    _sSerial::_sMatrix34 tilt;  // Ry x Rx
    VelmCameraFacing facing;
    _sSerial::_sColor8 colour{0};
    float widthScale = 1.0f;
    float band = 0.0f;  // |size y| x 0.5 + origin y, before the drop's speed
  };
  void _prepareDraw(DrawContext* c, const QetMatrix* m) const;
  void _drawParticle(_stParticlePV* p, const DrawContext& c, float step, long vertex);

  float fLastStep = 0.0f;
  uint32_t uBlendMode = 0;
  XolTexture* pTexture = nullptr;
  VelmParticlePool<_stParticlePV> pool;
  cMomPrimitive* pBatch = nullptr;
};
