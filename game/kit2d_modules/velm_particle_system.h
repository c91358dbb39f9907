// _velmParticleSystem (2041, filed, draws): the lighter sibling of the custom particle module
// (velm_custom_particle.h). Particles leave a sphere or a box placed by the leaf's matrix (or
// relative to the camera) at an interval; the drawn count ramps in after the start and ramps
// out after a stop. Each particle has a life, a start velocity slowed by a brake, an
// acceleration, one in-plane spin, a pattern cell or model frame and four key curves (scale
// with a pivot offset, colour, alpha, brightness) whose start values follow two emitter-level
// curves; unlike the custom module a particle copies every key of its curves and follows them
// all. Quads of one primitive batch (and of a second, untextured one) on a leaf showing a
// texture; the leaf's models (pool-size sets per resource entry) on a leaf showing models.
//
// Block (320 bytes): 0 scale lock, 4 leaf colour, 8 blend code, 12 brake, 16 shape, 20..28
// origin, 32 camera-relative, 36 radius, 40..48 box, 52/56 initial scale and colour keys, 60
// scale keys, 64 pool size, 68 interval, 72/76 count, 80/84 stop rule and limit, 88/92 ramp-in
// and ramp-out, 96..120 spin, 124..156 velocity, 164..184 acceleration, 188..204 end rule,
// life and distribution, 208 key times in percent, 212/216/220 colour, alpha and brightness
// keys, 224/228 facing mode and axis, 232 camera offset, 236..272 pattern, 276..300 model
// animation, 304 second batch, 308 emission switch, 312/316 scale and alpha multipliers.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/kit2d_modules/VelmCameraTurn.h"
#include "game/kit2d_modules/VelmModule.h"
#include "game/kit2d_modules/VelmParticleDraw.h"
#include "game/kit2d_modules/VelmParticleCurves.h"
#include "game/kit2d_modules/VelmParticleKeys.h"
#include "game/kit2d_modules/VelmParticlePool.h"
#include "game/kit2d_modules/velm_drop_particle.h"

class cMomModelArray;
class cMomPrimitive;
class XolTexture;
class _sPrimitive;

// A growable array of a record's own: trivial, so that the records stay pool memory. Emptying
// keeps the storage; growing replaces it (velmAllocate, never throwing: a failure leaves the
// array empty).
template <class T>
struct VelmKeyVector {
  T* data;
  uint32_t size;
  uint32_t capacity;

  bool resize(uint32_t n) {
    if (n > capacity) {
      velmFree(data);
      data = static_cast<T*>(velmAllocate(uint64_t{n} * sizeof(T)));
      capacity = data != nullptr ? n : 0;
    }
    size = n <= capacity ? n : 0;
    return size == n;
  }
  void clear() { size = 0; }
  void release() {
    velmFree(data);
    data = nullptr;
    size = capacity = 0;
  }
};

class _velmParticleSystem : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2041;
  static constexpr uint32_t kLayoutBytes = 320;

  using CUSTOM_VECTOR = VelmScaleRange;
  using CUSTOM_COLOR = VelmColourRange;
  using CUSTOM_FLOAT = VelmValueRange;

  struct _stParticlePV {
    QetMatrix rotation;
    KfVector accelRate, accel, velocity;
    KfVector position;
    int32_t brakeMotion;
    KfVector startVelocity;
    KfVector brake;
    int32_t firstBrake;
    float alphaScale, scaleScale;
    int32_t modelIndex;
    // The four curves in a row (scale, colour, alpha, brightness): their segments' times are
    // gathered into the lanes of one register.
    VelmCurve scaleCurve, colourCurve, alphaCurve, brightCurve;
    float scaleStart[4], scaleEnd[4], offsetStart[4], offsetEnd[4];
    // Each alpha value after the colour's three: the colour word's four lanes in a row.
    float colourStart[3], alphaStart;
    float colourEnd[3], alphaEnd;
    float brightStart, brightEnd;
    VelmKeyVector<CUSTOM_VECTOR> scaleRanges;
    VelmKeyVector<CUSTOM_COLOR> colourRanges;
    VelmKeyVector<CUSTOM_FLOAT> alphaRanges;
    VelmKeyVector<CUSTOM_FLOAT> brightRanges;
    float snapAngle;
    float scaleTime, colourTime, alphaTime, brightTime;
    float life, lifeLess3, frameTimer, width, height;
    int32_t frame;
    int32_t angle, speed, slow;
    int32_t dead;
    _stParticlePV* prev;
    _stParticlePV* next;

    // Every key's ranges (VelmParticleCurves.h).
    int32_t scaleCount() const { return static_cast<int32_t>(scaleRanges.size); }
    int32_t colourCount() const { return static_cast<int32_t>(colourRanges.size); }
    int32_t alphaCount() const { return static_cast<int32_t>(alphaRanges.size); }
    int32_t brightCount() const { return static_cast<int32_t>(brightRanges.size); }
    const CUSTOM_VECTOR& scaleRange(int32_t i) const { return scaleRanges.data[i]; }
    const CUSTOM_COLOR& colourRange(int32_t i) const { return colourRanges.data[i]; }
    const CUSTOM_FLOAT& alphaRange(int32_t i) const { return alphaRanges.data[i]; }
    const CUSTOM_FLOAT& brightRange(int32_t i) const { return brightRanges.data[i]; }
  };
  // Where the block keeps the per-particle curves; a segment is of no length only exactly.
  static constexpr VelmCurveLists kCurves{60, 212, 216, 220, 208, 0.0f};

  _velmParticleSystem(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmParticleSystem() override;
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmParticleSystem>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  bool isDisabled() const { return isInert() || bBroken || (_flags & kVelmParticleDisabled) != 0; }
  void disable() { _flags |= kVelmParticleDisabled; }
  bool showsModels() const;

  void _CreateParticle(_stParticlePV* p, QetMatrix* m, float step);
  void CopyKeyInfo(_stParticlePV* p);
  // Everything zero but the key-range vectors' storage, which is kept (emptied).
  static void clearParticleWithZero(_stParticlePV* p);
  void _setParticleInitialScale(_stParticlePV* p);
  void _setParticleInitialColor(_stParticlePV* p);
  void _setParticleScaleSetting(_stParticlePV* p, int32_t key);
  void _setParticleColorSetting(_stParticlePV* p, int32_t key);
  void _setParticleAlphaSetting(_stParticlePV* p, int32_t key);
  void _setParticleBrightSetting(_stParticlePV* p, int32_t key);
  void _InitColorAndScale();
  void _getInitColorInterpolate(float step);
  void _getInitScaleInterpolate(float step);
  int32_t _getRandomPattern() const;

  void _ParticleMainExec(_stParticlePV* p, const QetMatrix* m, unsigned short vertex, float step);
  void _SetPatternAnimation(_stParticlePV* p, float* u, float* v);
  void _GetLinearScale(KfVector* scale, KfVector* offset, float time, const _stParticlePV* p) const;
  _sSerial::_sColor8 _getParticleColor(float time, _stParticlePV* p) const;
  float _getParticleAlpha(float time, _stParticlePV* p) const;
  float _getParticleBright(float time, _stParticlePV* p) const;
  void addParticle(_sPrimitive* primitive, long vertex, float width, float height, const _sSerial::_sVector3d& centre,
                   const _sSerial::_sColor8& colour, float u0, float u1, float v0, float v1,
                   const _sSerial::_sMatrix34& m) const;
  void _TurnCameraRotateOnly(QetMatrix* m) const;
  void _TransCameraOffset(QetMatrix* m) const;
  void _TurnFixAxis(QetMatrix* m) const;
  float _calcPrimitiveSnapY(_stParticlePV* p, KfVector old, KfVector now) const;
  _sSerial::_sVector3d ViewTransform(_sSerial::_sVector3d p) const;

  float fDrawStep = 0.0f;
  float fEmitTimer = 0.0f;
  float fAge = 0.0f;
  float fCellSize = 0.0f;
  int32_t slTextureIndex = 0;
  int32_t slBlend = 0;
  int32_t slFrameCount = 0;
  int32_t slFrameRule = 0;
  uint16_t usExecSteps = 0;
  XolTexture* pTexture = nullptr;
  VelmParticlePool<_stParticlePV> pool;
  float fRampIn = 0.0f;
  float fRampOut = 0.0f;
  VelmInitScale initScale{};
  VelmInitColour initColour{};
  cMomModelArray* pModels = nullptr;
  uint32_t ulModelArrays = 0;
  cMomPrimitive* pBatch = nullptr;
  cMomPrimitive* pBatch2 = nullptr;
  bool bBroken = false;  // what the construction found: for the module's life

private:
  // What every particle of a draw pass reads alike, read once for the pass: the camera, the
  // block's fields of the update and the facing (nothing writes the block while the module
  // draws), the first batch's room.
  struct sPass {
    sVelmCameraView view;
    bool models, pattern, modelFrames, spins, second;
    int32_t endRule, facing;
    float brake, cameraOffset;
    // The brake's shares of the first move and of each later one: what each braked move would
    // divide again.
    float firstBrakeShare, brakeShare;
    VelmQuadRoom room;
    // The leaf the colour words combine with (velmLeafColourOf).
    const _velkLeafStatus* leafColour = nullptr;
    // The placements' last row unread: the quads of the facings that only turn and move.
    bool rows3 = false;
  };
  sPass passOf(const sVelmCameraView& view) const;
  // A particle between its update and its facing: its placement before the facing and what
  // its draw takes.
  struct sPlaced {
    _stParticlePV* p;
    QetMatrix m;
    KfVector old, scale, offset;
    uint32_t colour;
    unsigned short vertex;
    float uv[4];
  };
  // _ParticleMainExec within a pass: the update, then the facing and the draw.
  void mainExec(_stParticlePV* p, unsigned short vertex, float step, const sPass& pass);
  void updateParticle(_stParticlePV* p, unsigned short vertex, float step, const sPass& pass, sPlaced* out);
  // turned: the camera turn of facings 1 and 4 already made (velmTurnRunToEye over a run).
  void faceParticle(sPlaced& placed, const sPass& pass, bool turned = false);
  void releaseRanges();
  void drawParticle(_stParticlePV* p, const QetMatrix& m, const KfVector& offset, uint32_t colour,
                    unsigned short vertex, const float uv[4], const sPass& pass);
};
