// _velmRippleParticle (2030, unfiled, draws): short-lived particles that stay where they are
// made. Bursts leave a sphere or a box (placed in the leaf's frame, relative to the camera, or
// taken into world space when made) at an interval until a stop rule holds; each particle is a
// quad standing on its point and turned toward the camera, with a second quad lying flat under
// it when the leaf names a second texture; both follow a size curve over the particle's age
// and take their colours from two colour curves, and may play cells of a sprite sheet. A
// pre-run at the start puts the effect under way before it is first drawn.
//
// Block: 0 shape (1 sphere surface, 2 box volume, 3 box surface, other sphere volume), 4 world
// mode (1), 8..16 origin, 20 camera-relative, 24 radius, 28..36 box size, 40..52 main width
// and height ranges, 56, 60 second size range, 64 height follows width, 68 size curve, 72 size
// keys, 76 blend mode, 80 pool size, 84 interval, 88 per burst, 92, 96 stop rule and limit,
// 100, 104 end-of-life rule and life, 108 pre-run, 112 colour keys, 116 pattern on, 120 its
// resource entry, 128 frames per cell, 132 loop, 136 grid divisions, 140, 144 start and end
// cell, 148 backward, 152 random start cell.
//
// The disabled flag is bit 30 of the kit's flag word (see velm_drop_particle.h): a restart
// checks the data again. Data the module cannot use disables it: a size curve on with fewer
// than two keys, an inconsistent pattern, a pool that cannot be had, a leaf without texture, a
// spline that cannot be made, an empty colour key list or a key of negative time.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/kit2d_modules/VelmModule.h"
#include "game/kit2d_modules/VelmParticleDraw.h"
#include "game/kit2d_modules/VelmParticlePool.h"
#include "game/kit2d_modules/velm_drop_particle.h"

class cMomPrimitive;
class XolTexture;
class _sPrimitive;
struct VelmScaleCurve;

class _velmRippleParticle : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2030;
  static constexpr uint32_t kLayoutBytes = 156;
  static constexpr uint32_t kColourKeyBytes = 40;

  struct _stParticlePV {
    float position[4];
    float scaleTime;
    float colourTime;
    float life;
    float patternTime;
    float width;
    float height;
    float secondSize;
    int32_t cell;
    int32_t dead;
    _stParticlePV* prev;
    _stParticlePV* next;
  };

  // A colour key as the start decodes it: its time from the key before and both colours.
  struct ColourKey {
    float time;
    float first[4];
    float second[4];
  };

  _velmRippleParticle(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmRippleParticle() override;
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmRippleParticle>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  bool isDisabled() const { return isInert() || (_flags & kVelmParticleDisabled) != 0; }
  void disable() { _flags |= kVelmParticleDisabled; }

  // A particle made from a free record (nothing for none).
  void _CreateParticle(_stParticlePV* p, QetMatrix* emitter);
  void _ParticleMainExec(_stParticlePV* p, const QetMatrix* m, float step, long vertex);
  // The size curve (two keys a line, more a spline); false when it cannot be made.
  bool _CreateSplineObject();
  // The colour word of curve 1 (main quad) or 2 (second quad) at the time.
  uint32_t _getParticleColor(float time, long which) const;
  // Both at once (one walk over the keys).
  void colourWords(float time, uint32_t* first, uint32_t* second) const;
  // The pattern cell advanced (or kept while its time lasts) by the step, its rectangle out.
  void _SetPatternAnimation(_stParticlePV* p, float* u, float* v, float step);
  // A random start cell of the range by the frame direction rule.
  int32_t _getRandomPattern() const;
  _sSerial::_sMatrix34 _TurnFixAxis(const _sSerial::_sMatrix34& w) const;
  void addParticle(_sPrimitive* primitive, long vertex, float width, float height, const _sSerial::_sVector3d& centre,
                   const _sSerial::_sColor8& colour, float u0, float u1, float v0, float v1,
                   const _sSerial::_sMatrix34& m) const;
  bool _InitParticleList(int32_t n) { return pool.allocate(n); }
  _stParticlePV* _GetIdlingParticle() { return pool.take(); }
  void _DeleteParticle() { pool.recycle(); }
  // The end-of-life test after the step; true when the particle dies.
  bool _CheckDelete(_stParticlePV* p, float step) const;
  // One pre-run step of t frames.
  void _ParticlePreExec(_stParticlePV* p, float t);
  // The two-key size curve at the time.
  void _GetLinearScale(float out[2], float time) const;
  // Cell c's rectangle: (c mod n, c div n) x 1/n.
  void _setUVParam(int32_t cell, float* u0, float* u1, float* v0, float* v1) const;
  float _getBetweenValue(float a, float b) const;
  bool beginParticle();
  void endParticle();

  // Whether the stop rule holds now.
  bool isStopped() const;
  // One burst of the block's count from the free list (stopping early by rule 1 in a pre-run).
  void emit(QetMatrix* emitter, bool preRun);

  float fLastStep = 0.0f;
  float fSinceEmission = 0.0f;
  float fAge = 0.0f;
  float fColourLength = 0.0f;
  float fCellSize = 1.0f;
  int32_t lBlendMode = 0;
  int32_t lCellCount = 0;
  int32_t lFrameRule = 0;
  XolTexture* pTexture = nullptr;
  XolTexture* pSecondTexture = nullptr;
  VelmParticlePool<_stParticlePV> pool;
  // The size curve: its length, the two slopes of two keys, or the spline (made at the first
  // start that switches it on).
  VelmScaleCurve* pSizeCurve = nullptr;
  ColourKey* pColourKeys = nullptr;
  uint32_t ulColourKeys = 0;
  cMomPrimitive* pBatch = nullptr;
  cMomPrimitive* pSecondBatch = nullptr;

  // What every particle of one draw shares: the leaf matrix, the camera turn, and the block's
  // fields the per-particle step reads.
  struct DrawContext {
    _sSerial::_sMatrix34 m;
    VelmCameraFacing facing;
    bool pattern = false;
    bool sizeCurve = false;
    bool loop = false;
    int32_t lifeRule = 0;
    int32_t grid = 1;
    int32_t first = 0;
    int32_t last = 0;
    float frameTime = 0.0f;
  };
  void _prepareDraw(DrawContext* c, const QetMatrix* m) const;
  // _ParticleMainExec with the draw's shared part taken once.
  void _drawParticle(_stParticlePV* p, const DrawContext& c, float step, long vertex);

private:
  static bool _ends(_stParticlePV* p, int32_t rule, float step);
  void _advanceCell(_stParticlePV* p, const DrawContext& c, float step, float* u, float* v) const;
  bool _sizeCurveOn() const;
  void _releaseKeys();
};
