// Module 101's per-frame side: the camera data of the frame, the step of every particle by
// the stored frame step, and its quad in the render layer's texture vertex store.
#include <cmath>

#include "engine/database/common/zirn_Scene_database.h"
#include "kit2d/math/qet_interpolation.h"
#include "kit2d/momentum/velm_particle_billboard_ex.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/render/xol_prim_low.h"
#include "kit2d/render/xol_screen.h"
#include "kit2d/velk_std_def.h"

// Advances the live particles and turns them into quads. DrawCallingNow settles what they share
// (the upright axis, the texture, whether vertices are stored), then passes each one to
// _ParticleMainExec, which updates cell, scale, motion, removal mark and colour before storing
// four vertices. Time comes from _frameStep, not from the draw's own argument, and is set to 0
// once used. Particles are only marked with deleteFlag here and stay on the active list, so the
// walk over next is not disturbed. _billboard must be refreshed before the draw, because
// camera-facing quads are built from it.
void _velmParticleBillboardEx::_refreshBillboard() {
  QetMatrix34 view;
  QetMatrixInit(&_billboard);
  if (!VelkCurrentCameraView(&view, nullptr)) return;
  for (int i = 0; i < 12; ++i) _billboard.m[i] = view.m[i];
  // The translation goes first: what remains is a pure turn, whose transpose is its inverse.
  QetMatrixUnitTranslate(&_billboard);
  QetMatrixTranspose(&_billboard);
}

void _velmParticleBillboardEx::DrawCallingNow(QetMatrix* m, float) {
  if ((_flags & kVelkFlagError) != 0 || _pActive == nullptr) return;
  const Params& p = _params;
  if (p.world == 1 && m != nullptr) QetMatrixInit(m);

  // The upright facing turns about the world Y axis toward the camera: one horizontal axis
  // for the frame.
  _upright[0] = 1.0f;
  _upright[1] = 0.0f;
  KfVector eye;
  KfVector target;
  if (p.facing == 1 && velmCameraEyeTarget(&eye, &target)) {
    // The axis is the horizontal view direction turned by a quarter: a camera looking along -z
    // with target.z - eye.z = -10 gives hx = 10, hz = 0 and the axis (1, 0), so the quad's width
    // lies along world x.
    const float hx = -(target.z - eye.z);
    const float hz = target.x - eye.x;
    const float h2 = hx * hx + hz * hz;
    if (h2 > kVelmTinySquared) {
      const float inv = 1.0f / std::sqrt(h2);
      _upright[0] = hx * inv;
      _upright[1] = hz * inv;
    } else {
      // A camera looking straight up or down has no horizontal direction; the zero axis gives the
      // quads no width for this draw.
      _upright[0] = 0.0f;
      _upright[1] = 0.0f;
    }
  }

  // A texture index past the leaf's textures names no picture: the particles still live
  // their lives, but none is drawn.
  const bool output = static_cast<uint32_t>(_textureIndex) < static_cast<uint32_t>(_leafTextureCount());
  // The comparison above is unsigned, so an index of -1 fails it too, and a texture count of 0
  // lets no index pass.
  if (output) {
    XolPrimitiveBegin();
    XolPrimitiveSetType(kXolPrimitiveStrip3D, 1);
    XolPrimitiveSetTexture(_pTexture, _textureIndex);
    XolPrimitiveSetBlendMode(static_cast<XolBlendMode>(static_cast<uint32_t>(_blendMode)));
    XolPrimitiveBeginTextureVertex(4);
  }
  _drawOutput = output;
  const float dt = _frameStep;
  for (_stParticle* q = _pActive; q != nullptr; q = q->next) _ParticleMainExec(q, dt);
  if (output) {
    XolPrimitiveEndTextureVertex();
    XolPrimitiveEnd();
  }
  _frameStep = 0.0f;
}

// Cells are numbered row by row from the top left: with a grid of 4 and _cellSize 0.25, cell 6 is
// column 2, row 1, so u runs from 0.5 to 0.75 and v from 0.25 to 0.5. A grid of 0 counts as 1,
// which avoids a division by zero.
void _velmParticleBillboardEx::_SetUVParam(int32_t cell, float u[4], float v[4]) const {
  const int32_t grid = _params.grid != 0 ? _params.grid : 1;
  const auto column = static_cast<float>(cell % grid);
  const auto row = static_cast<float>(cell / grid);
  const float u0 = column * _cellSize;
  const float u1 = (column + 1.0f) * _cellSize;
  const float v0 = row * _cellSize;
  const float v1 = (row + 1.0f) * _cellSize;
  // Corners 0 and 1 on the left, 0 and 2 at the top.
  u[0] = u0;
  v[0] = v0;
  u[1] = u0;
  v[1] = v1;
  u[2] = u1;
  v[2] = v0;
  u[3] = u1;
  v[3] = v1;
}

void _velmParticleBillboardEx::_SetPatternAnimation(_stParticle* q, float u[4], float v[4], float dt) {
  const Params& p = _params;
  if (dt < q->patternTimer) {
    q->patternTimer -= dt;
  } else {
    // The timer restarts at the full interval and at most one cell passes per draw: timer 1, step
    // 3 and interval 4 leave 4, not 2.
    q->patternTimer = p.patternInterval;
    q->cell = velmPatternStep(_patternMode, q->cell, p.firstCell, p.lastCell, _cellCount, p.patternLoop != 0);
  }
  _SetUVParam(q->cell, u, v);
}

void _velmParticleBillboardEx::_GetLinearScale(float out[2], float time) const { _scale.line(out, time); }

void _velmParticleBillboardEx::_CheckDelete(_stParticle* q, float dt) {
  switch (_params.deletion) {
    case 0:
      q->life -= dt;
      if (q->life <= 0.0f) q->deleteFlag = 1;
      break;
    case 1:
    case 2: {
      const float* v = q->velocity;
      const float speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      // Rule 1 removes particles that have become fast enough, rule 2 those that have become slow
      // enough; life is then a fixed threshold and is not counted down.
      if (_params.deletion == 1 ? speed >= q->life : speed <= q->life) q->deleteFlag = 1;
      break;
    }
    default:
      break;
  }
}

void _velmParticleBillboardEx::_CheckColorFrame(_stParticle* q, float dt) {
  q->colourTime += dt;
  // Looping keeps the remainder, so 29 + 3 with a total of 30 gives 2; otherwise the time holds at
  // 30. A total too small to wrap by takes the holding branch.
  if (_params.colourLoop != 0 && _colourTotal > kVelmTinyTime) {
    q->colourTime = velmWrapTime(q->colourTime, _colourTotal);
  } else if (q->colourTime > _colourTotal) {
    q->colourTime = _colourTotal;
  }
}

uint32_t _velmParticleBillboardEx::_GetParticleColor(float time) const {
  if (_colourKeyNum == 1 || _colourTotal < kVelmTinyTime) return _constantColour;
  return velmKeyColour(_pColourKeys, _colourKeyNum, _colourTotal, time, false);
}

int32_t _velmParticleBillboardEx::_Vector2Angle(const float velocity[4]) const {
  const KfVector v = {velocity[0], velocity[1], velocity[2], 0.0f};
  return velmFlightAngle(v, _right, _up, _params.rotation == 2);
}

void _velmParticleBillboardEx::_ParticleMainExec(_stParticle* q, float dt) {
  const Params& p = _params;
  float u[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  float v[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  if (p.patternFlag == 1) _SetPatternAnimation(q, u, v, dt);

  float scale[2] = {1.0f, 1.0f};
  if (p.scaleFlag == 1) {
    q->scaleTime += dt;
    // Unlike the colour time, a looping scale restarts at exactly 0: 19 + 3 with a total of 20
    // gives 0, not 2.
    if (q->scaleTime > _scale.total) q->scaleTime = p.scaleLoop == 1 ? 0.0f : _scale.total;
    _scale.at(scale, q->scaleTime);
  }

  float corner[4][3];
  if (p.facing == 1) {
    // Corner 0's x is -w/2, and its negative serves the right-hand corners, so only the width
    // follows the axis while the height stays on world y.
    const float a = scale[0] * q->corners[0][0];
    for (int i = 0; i < 4; ++i) {
      const float side = i < 2 ? a : -a;
      corner[i][0] = side * _upright[0];
      corner[i][1] = scale[1] * q->corners[i][1];
      corner[i][2] = side * _upright[1];
    }
  } else {
    for (int i = 0; i < 4; ++i) {
      corner[i][0] = scale[0] * q->corners[i][0];
      corner[i][1] = scale[1] * q->corners[i][1];
      corner[i][2] = 0.0f;
    }
  }

  for (int i = 0; i < 3; ++i) {
    // Velocity is updated before position, so acceleration already counts in this step: from rest,
    // acceleration 2 and step 1 move the particle by 2.
    q->velocity[i] += dt * q->acceleration[i];
    q->position[i] += dt * q->velocity[i];
  }

  QetMatrix m;
  QetMatrixInit(&m);
  QetMatrixTranslateXYZ(&m, q->position[0], q->position[1], q->position[2]);
  if (p.rotation == 0) QetMatrixRotateZ(&m, q->angle);
  if (p.facing == 0) {
    QetMatrixMul(&m, &_billboard);
  } else if (p.facing == 2 && _pDirection != nullptr) {
    QetMatrixMul(&m, &_pDirection[q->slot]);
  }
  // A rotation of 1 meets neither this test nor the one for 0, so no angle is applied. From 2 up,
  // the angle is recomputed from the velocity just updated.
  if (p.rotation >= 2) {
    q->angle = _Vector2Angle(q->velocity);
    QetMatrixRotateZ(&m, q->angle);
  }

  _CheckDelete(q, dt);
  _CheckColorFrame(q, dt);
  uint32_t colour = 0;
  // A particle marked in this very step is still stored, but with colour 0.
  if (q->deleteFlag == 0) {
    if (p.followColour != 0) {
      const XolColorReal& c = _pLeafStatus->color;
      colour = velmPackColour(c.r, c.g, c.b, c.a, true);
    } else {
      colour = _GetParticleColor(q->colourTime);
    }
  }
  if (!_drawOutput) return;
  for (int i = 0; i < 4; ++i) {
    XolPrimitiveStoreTextureVertex(corner[i][0], corner[i][1], corner[i][2], u[i], v[i], _sSerial::_sColor8{colour}, &m);
  }
}
