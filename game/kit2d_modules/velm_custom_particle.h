// _velmCustomParticle (2001, filed, draws): the game's general particle emitter. Particles
// leave a sphere or a box placed by the leaf's matrix (or relative to the camera) at an
// interval until a stop rule holds, optionally filling the path of a moving emitter (line
// density); each has a life, a velocity that follows the emitter, drag, an acceleration, three
// spins, flutter, contact with a ground plane (die, stick or bounce) and four key curves
// (scale with a pivot offset, colour, alpha, brightness) whose start values follow two
// emitter-level curves. A leaf showing a texture draws every particle as a quad of one
// primitive batch (and of a second, untextured one); a leaf showing models draws the leaf's
// model, at most one particle at a time.
//
// Block (492 bytes; offsets in bytes): 0 scale lock, 4 leaf colour, 8 blend code, 16 emitter
// motion mode, 20/24 inherited share, 28/32 drags, 36 axis speed, 40 follow, 44 shape, 48..56
// origin, 60 camera-relative, 64 radius, 68..76 box, 80 life distribution, 92 initial scale
// keys, 96 initial colour keys, 100 scale keys, 104 pool size, 108 interval, 112/116 count,
// 120/124 stop rule and limit, 136..216 X, Y and Z spins, 220..252 velocity, 260..280
// acceleration, 284..296 end rule and life, 300 key times in percent, 304/308/312 colour,
// alpha and brightness keys, 316/320 facing mode and axis, 324 camera offset, 328..364
// pattern, 368..392 model animation, 396..428 flutter, 432..464 ground plane, 468/472 line
// density, 476 second batch, 480 emission switch, 484/488 scale and alpha multipliers.
//
// The disabled mark is the kit flag of velm_drop_particle.h for what the start finds; what the
// construction finds (empty key lists, a model leaf without resources) stays for the module's
// life. Keys past the tenth of a per-particle curve are neither copied nor followed.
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

class _velmCustomParticle : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2001;
  static constexpr uint32_t kLayoutBytes = 492;
  static constexpr int32_t kCopiedKeys = 10;

  struct _stParticlePV {
    QetMatrix rotation;  // the emitter matrix at birth, translation cleared
    KfVector accelRate, accel, velocity, travelOffset, position;
    int32_t follows;
    KfVector startVelocity, travelVelocity, inherited;
    float axisSpeed, startAxisSpeed, axisDistance;
    KfVector drag;
    int32_t firstFollow;
    float alphaScale, scaleScale;
    // The four curves in a row (scale, colour, alpha, brightness): their segments' times are
    // gathered into the lanes of one register.
    VelmCurve scaleCurve, colourCurve, alphaCurve, brightCurve;
    float scaleStart[4], scaleEnd[4], offsetStart[4], offsetEnd[4];
    // Each alpha value after the colour's three: the colour word's four lanes in a row.
    float colourStart[3], alphaStart;
    float colourEnd[3], alphaEnd;
    float brightStart, brightEnd;
    int32_t scaleKeys, colourKeys, alphaKeys, brightKeys;
    uint8_t onGround;
    float snapAngle;
    float scaleTime, colourTime, alphaTime, brightTime;
    float life, lifeLess3, frameTimer, width, height;
    int32_t frame;
    // The three spins' slow-downs, speeds and angles, each three in a row (Z, X, Y): the
    // speeds are slowed in the lanes of one register.
    int32_t slowZ, slowX, slowY, speedZ, speedX, speedY, angleZ, angleX, angleY;
    int32_t dead;
    _stParticlePV* prev;
    _stParticlePV* next;
    // What the update reads only on the ground, with flutter or on entering a key, after what
    // it reads every pass: fewer cache lines a particle.
    QetMatrix plane;     // plane frame A
    QetMatrix planeReverse;
    KfVector planePoint;  // w: the plane height
    KfVector origin;
    VelmScaleRange scaleRanges[kCopiedKeys];
    VelmColourRange colourRanges[kCopiedKeys];
    VelmValueRange alphaRanges[kCopiedKeys];
    VelmValueRange brightRanges[kCopiedKeys];
    float flutterNext, flutterTimer, flutterPhase, flutterSpeed, flutterRadius, flutterPhaseOffset;
    KfVector flutterDrift;
    int32_t flutterDirection;
    float flutterDistance, flutterFade;
    KfVector stickPoint;
    KfVector dragCopy, startVelocityLocal, inheritedCopy;
    XolTexture* pTexture;
    int32_t modelIndex;
    KfVector motionDirection;
    float cameraDistance;

    // The copied key ranges (VelmParticleCurves.h).
    int32_t scaleCount() const { return scaleKeys; }
    int32_t colourCount() const { return colourKeys; }
    int32_t alphaCount() const { return alphaKeys; }
    int32_t brightCount() const { return brightKeys; }
    const VelmScaleRange& scaleRange(int32_t i) const { return scaleRanges[i]; }
    const VelmColourRange& colourRange(int32_t i) const { return colourRanges[i]; }
    const VelmValueRange& alphaRange(int32_t i) const { return alphaRanges[i]; }
    const VelmValueRange& brightRange(int32_t i) const { return brightRanges[i]; }
  };
  // Where the block keeps the per-particle curves.
  static constexpr VelmCurveLists kCurves{100, 304, 308, 312, 300, kVelmEpsilon};

  _velmCustomParticle(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmCustomParticle() override;
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmCustomParticle>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  // The game's three setters.
  void setEnableLineDensity(bool on, float density, long cap);
  void setPrimitiveSortGroupOffset(long offset) { slPrimitiveSortGroupOffset = static_cast<int32_t>(offset); }
  void setModelSortGroupOffset(long offset) { slModelSortGroupOffset = static_cast<int32_t>(offset); }

  bool isDisabled() const { return isInert() || bBroken || (_flags & kVelmParticleDisabled) != 0; }
  void disable() { _flags |= kVelmParticleDisabled; }
  bool showsModels() const;

  // Emission.
  void _CreateParticle(_stParticlePV* p, const QetMatrix* m, float step);
  void CopyKeyInfo(_stParticlePV* p) const;
  int32_t _getRandomPattern() const;
  void _setParticleInitialColor(_stParticlePV* p);
  void _setParticleInitialScale(_stParticlePV* p);

  // The update and the drawing.
  void _ParticleMainExec(_stParticlePV* p, const QetMatrix* m, unsigned long vertex, float step);
  void _SetPatternAnimation(_stParticlePV* p, float* u, float* v);
  void _setParticleScaleSetting(_stParticlePV* p, int32_t key);
  void _setParticleColorSetting(_stParticlePV* p, int32_t key);
  void _setParticleAlphaSetting(_stParticlePV* p, int32_t key);
  void _setParticleBrightSetting(_stParticlePV* p, int32_t key);
  void _GetLinearScale(KfVector* scale, KfVector* offset, float time, const _stParticlePV* p) const;
  _sSerial::_sColor8 _getParticleColor(float time, _stParticlePV* p) const;
  float _getParticleAlpha(float time, _stParticlePV* p) const;
  float _getParticleBright(float time, _stParticlePV* p) const;
  bool beginParticle(_sPrimitive* primitive, XolTexture* texture);
  void addParticle(_sPrimitive* primitive, long vertex, float width, float height, const _sSerial::_sVector3d& centre,
                   const _sSerial::_sColor8& colour, float u0, float u1, float v0, float v1,
                   const _sSerial::_sMatrix34& m) const;
  void _TurnCameraRotateOnly(QetMatrix* m) const;
  void _TransCameraOffset(QetMatrix* m) const;
  void _TurnFixAxis(QetMatrix* m) const;
  float _calcPrimitiveSnapY(_stParticlePV* p, KfVector old, KfVector now) const;
  _sSerial::_sVector3d ViewTransform(_sSerial::_sVector3d p) const;
  QetMatrix _calcVectorSnapMatrix(KfVector a, KfVector b) const;

  // Module state.
  float fDrawStep = 0.0f;
  float fEmitTimer = 0.0f;
  float fAge = 0.0f;
  float fCellSize = 0.0f;
  int32_t slTextureIndex = 0;
  int32_t slBlend = 0;
  int32_t slFrameCount = 0;
  int32_t slFrameRule = 0;
  uint16_t usExecSteps = 0;
  KfVector vUp{0.0f, 1.0f, 0.0f, 0.0f};
  float fPlaneHeight = 0.0f;
  KfVector vPlanePoint{0.0f, 0.0f, 0.0f, 0.0f};
  QetMatrix mPlane;
  QetMatrix mPlaneReverse;
  XolTexture* pTexture = nullptr;
  VelmParticlePool<_stParticlePV> pool;
  QetMatrix mEmitter;
  QetMatrix mPrevious;
  QetMatrix mLastEmission;
  KfVector vMotion{0.0f, 0.0f, 0.0f, 0.0f};
  int32_t slMoved = 0;
  VelmInitScale initScale{};
  VelmInitColour initColour{};
  cMomModelArray* pModels = nullptr;
  uint32_t ulModelArrays = 0;
  cMomPrimitive* pBatch = nullptr;
  cMomPrimitive* pBatch2 = nullptr;
  int32_t slLineDensityCap = 0;
  int32_t slPrimitiveSortGroupOffset = 0;
  int32_t slModelSortGroupOffset = 0;
  bool bBroken = false;  // what the construction found: for the module's life

private:
  // What every particle of a draw pass reads alike, read once for the pass: the camera, the
  // block's fields of the update and the facing (nothing writes the block while the module
  // draws), the direction and place the followers are pulled to, the first batch's room.
  struct sPass {
    cVostBlock block;  // the module's block, read once for the pass
    sVelmCameraView view;
    bool models, pattern, modelFrames, ground, flutter, spinX, spinY, spinZ, second;
    int32_t endRule, facing, lie;
    float cameraOffset, travelDrag, axisDrag, follow;
    // The follower's factors of the pass's step: what each follower's move would divide again.
    float axisKeep, travelKeep, firstDrag, dragShare;
    KfVector followAxis, emitter;
    KfVector ahead;  // the camera's target - its eye
    VelmQuadRoom room;
    // The leaf the colour words combine with (velmLeafColourOf).
    const _velkLeafStatus* leafColour = nullptr;
    // The placements' last row unread: the quads of the facings that only turn and move.
    bool rows3 = false;
  };
  sPass passOf(const sVelmCameraView& view, float step) const;
  // A particle between its update and its facing: its placement before the facing and what
  // its draw takes.
  struct sPlaced {
    _stParticlePV* p;
    QetMatrix m;
    KfVector old, scale, offset;
    uint32_t colour;
    unsigned long vertex;
    float uv[4];
  };
  // _ParticleMainExec within a pass: the update, then the facing and the draw.
  void mainExec(_stParticlePV* p, unsigned long vertex, float step, const sPass& pass);
  // kPlain: the pass known plain (plainPass): its checks of what a plain pass leaves out made
  // once for the pass instead of for every particle.
  template <bool kPlain = false>
  void updateParticle(_stParticlePV* p, unsigned long vertex, float step, const sPass& pass, sPlaced* out);
  // A pass without models, pattern, ground, flutter or spins, whose particles end by their life.
  static bool plainPass(const sPass& pass);
  // turned: the camera turn of facings 1 and 4 already made (velmTurnRunToEye over a run).
  void faceParticle(sPlaced& placed, const sPass& pass, bool turned = false);
  template <bool kPlain = false>
  void moveParticle(_stParticlePV* p, float s, const sPass& pass);
  void groundParticle(_stParticlePV* p);
  template <bool kPlain = false>
  void spinParticle(_stParticlePV* p, float s, const sPass& pass);
  void drawParticle(_stParticlePV* p, const QetMatrix& m, const KfVector& offset, uint32_t colour,
                    unsigned long vertex, const float uv[4], const sPass& pass);
  void emitLine(const QetMatrix* m, float step);
};
