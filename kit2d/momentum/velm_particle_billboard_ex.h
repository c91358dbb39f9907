// _velmParticleBillboardEx (module 101): a particle system of its own at one leaf, each
// particle one textured quad: camera-facing, upright (turning about the world Y axis toward
// the camera) or in a fixed random direction; born on or in a ball, sphere or box around an
// origin (fixed, or placed relative to the camera), in the leaf's space or in world space;
// with colour keys over its age, a scale curve, texture-grid cells and a turn that may follow
// its flight on the screen. A fixed pool on two intrusive lists, bursts at an interval, a
// pre-warm at the start.
//
// The exec side stores the frame step, emits, refreshes the camera data and removes; the draw
// side steps every particle by the stored step and draws it (a second draw in a frame moves
// nothing). Units: velm_particle_billboard_ex.cpp (the block, the start, the emission, the
// creation), velm_particle_billboard_ex_draw.cpp (the camera data, the step and the draw).
#pragma once

#include <cstdint>

#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/velk_mom_base.h"

class QetInterpolationKBSpline;
class XolTexture;

class _velmParticleBillboardEx : public _velkMomBase {
public:
  static constexpr uint32_t kParamSize = 260;

  // One particle.
  struct _stParticle {
    float corners[4][2];  // 0 (-w/2, h/2), 1 (-w/2, -h/2), 2 (w/2, h/2), 3 (w/2, -h/2)
    float acceleration[4];
    float velocity[4];
    float position[4];
    float scaleTime;
    float colourTime;
    float life;  // frames left, or the speed threshold
    float patternTimer;
    int32_t slot;  // the record's index in the pool and of its direction matrix
    int32_t cell;
    int32_t angle;  // 65536 units per turn
    int32_t deleteFlag;
    _stParticle* prev;
    _stParticle* next;  // also the idle list's link
  };

  // The block, as words.
  struct Params {
    int32_t facing;  // 0 to 2; any other value reads 0
    float direction[3][2];
    int32_t shape;  // 1 sphere surface, 2 box volume, 3 box surface, other ball
    uint32_t world;
    float origin[3];
    uint32_t cameraRelative;
    float radius;
    float box[3];
    float width[2], height[2];
    uint32_t keepAspect;
    uint32_t scaleFlag;
    uint32_t scaleLoop;
    uint32_t followColour;
    int32_t blend;
    int32_t capacity;
    float interval;
    int32_t perEmission;
    int32_t limitKind;
    float limitValue;
    float angle[2];
    int32_t rotation;
    int32_t velocityMode;
    float velocity[3][2];
    float radialSpeed[2];
    float acceleration[3][2];
    int32_t deletion;
    float life;
    float prewarm;
    uint32_t colourLoop;
    uint32_t patternFlag;
    int32_t textureNumber;
    int32_t textureIndex;
    float patternInterval;
    uint32_t patternLoop;
    int32_t grid;
    int32_t firstCell, lastCell;
    int32_t patternDirection;
    uint32_t randomStart;
  };

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId();

  _velmParticleBillboardEx(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  // Frees the pool, the direction matrices and the keys; destroys the spline.
  ~_velmParticleBillboardEx() override;

  // The start and the pre-warm.
  void ExecCalling1st(QetMatrix* m, float step) override;
  // The stored step, the emission, the camera data, the removal.
  void ExecCallingNow(QetMatrix* m, float step) override;
  // Every particle stepped by the stored step and drawn as one textured quad.
  void DrawCallingNow(QetMatrix* m, float step) override;

  // ---- Own operations ----
  void _InitParticleList();
  _stParticle* _GetIdlingParticle();
  void _DeleteParticle();
  // 0 for a null particle; else the particle is made under the matrix and 1.
  int _CreateParticle(_stParticle* p, const QetMatrix* m);
  void _ParticlePreExec(_stParticle* p, float step);
  int _CreateSplineObject();
  static float _getBetweenValue(float a, float b);
  int32_t _getRandomPattern();
  // The rotation that turns `from` onto the unit vector `to` (translation 0).
  static void _createQuaternion(QetMatrix* out, const KfVector& from, const KfVector& to);
  // The per-frame step of one particle (u, v: the four corners' texture coordinates).
  void _SetPatternAnimation(_stParticle* p, float u[4], float v[4], float step);
  void _SetUVParam(int32_t cell, float u[4], float v[4]) const;
  void _GetLinearScale(float out[2], float time) const;
  void _CheckDelete(_stParticle* p, float step);
  void _CheckColorFrame(_stParticle* p, float step);
  uint32_t _GetParticleColor(float time) const;
  int32_t _Vector2Angle(const float velocity[4]) const;
  void _ParticleMainExec(_stParticle* p, float step);

  // ---- State ----
  Params _params = {};
  QetMatrix _billboard = {};
  KfVector _right = {1.0f, 0.0f, 0.0f, 0.0f};
  KfVector _up = {0.0f, 1.0f, 0.0f, 0.0f};
  int32_t _textureIndex = 0;
  int32_t _blendMode = 3;
  int32_t _cellCount = 0;
  int32_t _patternMode = -1;
  uint32_t _emittedNum = 0;  // never decreased
  float _frameStep = 0.0f;
  float _emissionTimer = 0.0f;
  float _emissionTime = 0.0f;  // never decreased
  VelmScaleCurve _scale;
  float _colourTotal = 0.0f;
  float _cellSize = 1.0f;
  uint32_t _constantColour = 0;
  XolTexture* _pTexture = nullptr;
  _stParticle* _pPool = nullptr;
  uint32_t _poolNum = 0;
  _stParticle* _pActive = nullptr;
  _stParticle* _pIdle = nullptr;
  QetMatrix* _pDirection = nullptr;
  VelmColourKey* _pColourKeys = nullptr;
  uint32_t _colourKeyNum = 0;

private:
  bool _decode();
  bool _start(QetMatrix* m);
  void _releaseAll();
  // The frame's billboard matrix: the inverse of the current camera's turn (the identity
  // without a camera).
  void _refreshBillboard();
  // The burst of the frame (pre-warm: the count limit only, compared in floats).
  void _burst(const QetMatrix* m, bool prewarm);
  // The texture count of the leaf's texture (0 without one).
  int32_t _leafTextureCount() const;

  // The upright facing's horizontal axis for the draw under way.
  float _upright[2] = {1.0f, 0.0f};
  // Whether the draw under way stores vertices (its texture index names a texture).
  bool _drawOutput = true;
};
