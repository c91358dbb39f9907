// KfParticleBillboard: the kit's self-contained particle system. One block of caller memory
// holds the system header, n particle records and n output vertices; a descriptor fixes
// everything at creation. Each frame the owner steps the system with the current time and an
// emitter matrix: particles whose cycle has restarted are born again, every live particle is
// evaluated in closed form from its age (nothing accumulates from frame to frame), and one
// camera-facing quad vertex is written per live particle. XolParticleBillboardDraw hands
// those vertices to the render layer.
//
// Births draw from the engine's one generator (_sRandom::getRandMT_F32) in a fixed order, so
// a system is deterministic for a given seed and sequence of step times. Descriptors come
// from module parameter blocks, that is from data: every float-to-int conversion goes
// through QetTruncToInt32, counts below 0 count as 0, and table indexes are kept in range.
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix44.h"
#include "kit2d/math/qet_matrix.h"
#include "kit2d/render/xol_prim_low.h"

class XolTexture;

// The descriptor: 56 32-bit words.
struct KfParticleBillboardDesc {
  int32_t count;
  float emissionPeriod;  // first births are spread over this time from 0
  float endEmission;     // > 0: no particle starts a cycle at or after this age
  float lifetime;
  float lifetimeRange;
  int32_t birthType;  // 0 ring, 1 box, any other a point
  float birthRadius;
  float birthBox[4];  // x, y, z extents; the fourth is not used
  int32_t radial;     // with the ring: velocities point outwards
  float v0[4];        // w not used
  float v0Range[4];
  float radialSpeed;
  float radialSpeedRange;
  float radialElevation;  // degrees
  float radialElevationRange;
  float acceleration[4];
  float drag;          // 0 for none
  int32_t converge;    // the path's distance from the spin axis shrinks with the remaining life
  float axisSpin;      // degrees per time unit, about the emitter's y axis
  float axisSpinRange;
  int32_t velocityInWorld;
  int32_t accelerationInWorld;
  int32_t patternTable;   // 0, 1 or 2
  uint32_t patternCount;  // cells used
  float patternInterval;  // time per cell; negative: the cells run once over each life
  float startSize;
  float startSizeRange;
  float sizeGrowth;
  float startAngleRange;  // degrees
  float spriteSpin;       // degrees per time unit
  float color0[4];        // RGBA at birth
  float color1[4];        // the middle colour
  float color3[4];        // at death
  float fadeIn;
  float fadeOut;
};
static_assert(sizeof(KfParticleBillboardDesc) == 56 * 4, "the descriptor is 56 words");

// One particle (100 bytes).
struct KfParticleBillboardSub {
  float birthPosition[4];  // w = 1
  float velocity[4];       // w = 1
  float acceleration[4];
  float spinAxis[4];  // (0, 1, 0, 0) turned by the emitter matrix
  int32_t cycle;      // of the last birth
  float ringRadius;
  int32_t ringAngleBase;  // angle units
  float birthOffset;
  float lifetime;
  float startSize;
  float startAngle;  // angle units
  int32_t axisSpin;  // angle units per time unit
  int32_t born;      // 1 once born in its current cycle
};
static_assert(sizeof(KfParticleBillboardSub) == 100, "particle records are 100 bytes");

// A texture-pattern cell: u0, v0, u1, v1.
struct KfParticleBillboardCell {
  float u0, v0, u1, v1;
};

// The system header. Its pointers make it larger than the cabinet's 284 bytes: sizes always
// come from KfParticleBillboardCalcSize.
struct KfParticleBillboard {
  KfParticleBillboardSub* particles;
  int32_t count;
  XolParticleVertex* vertices;
  int32_t liveCount;  // vertices written by the last step
  float emissionPeriod;
  float endEmission;
  float lifetime;
  float lifetimeRange;
  int32_t endFade;  // 1 after initialisation; for the owner
  int32_t birthType;
  float birthRadius;
  float birthBox[4];
  int32_t radial;
  float v0[4];
  float v0Range[4];
  float radialSpeed;
  float radialSpeedRange;
  float radialElevation;  // whole angle units
  float radialElevationRange;
  float acceleration[4];
  float accelerationPlusV0;  // the owner sets it every frame
  float drag;
  int32_t converge;
  int32_t velocityInWorld;
  int32_t accelerationInWorld;
  uint32_t patternCount;  // clamped to the table
  float patternRate;      // 1 / interval, or -1 for a negative interval
  const KfParticleBillboardCell* patternCells;
  int32_t patternTable;
  float color[4][4];  // keys 0 to 3, RGBA; key 2 starts as key 1
  float fadeIn;
  float fadeOut;
  float sizeGrowth;
  float scaleRatioY;
  int32_t rotationPatternStep;  // angle units
  float rotationPatternRate;
  float spriteSpin;     // angle units per time unit
  float baseColor[4];   // RGBA multipliers
  int32_t fourKeyColor;  // records SetColorMiddle2
  XolTexture* texture;   // both set by the last draw
  int32_t blendCode;
};

// The block size for the descriptor: the header, then n particles, then n vertices (0 for a
// null descriptor, or when the block would not fit in 32 bits).
uint32_t KfParticleBillboardCalcSize(const KfParticleBillboardDesc* desc);
// Sets the system up in its block (of KfParticleBillboardCalcSize bytes). Flags bit 0 spreads
// the first births evenly instead of randomly. Nothing for a null pointer.
void KfParticleBillboardInit(KfParticleBillboard* sys, const KfParticleBillboardDesc* desc, uint32_t flags);
// One step at time; the emitter matrix may be null.
void KfParticleBillboardCalculateOrbit(KfParticleBillboard* sys, float time, const QetMatrix* emitter);
// The same, and every particle that continues its cycle has its birth position moved by the
// wind once per call; a null wind does nothing at all.
void KfParticleBillboardCalculateOrbit_WithWind(KfParticleBillboard* sys, float time, const float wind[3],
                                                const QetMatrix* emitter);
// The birth of one particle in the given cycle (position, velocity, acceleration and spin
// axis); the cycle number and born flag are left alone.
void KfPaticleBillboardSetUpSub(KfParticleBillboardSub* p, KfParticleBillboard* sys, uint32_t cycle,
                                const _sSerial::_sMatrix44* emitter);
// e^x by a fifth-order series of |x| (its inverse for x < 0), as the drag law uses it.
float KfPaticleBillboardExp(float x);
// Records the current environment's texture and attribute blend code (also with nothing
// alive), then draws the live vertices as camera-facing quads.
void XolParticleBillboardDraw(KfParticleBillboard* sys);
// The same draw with the texture and blend code of the last XolParticleBillboardDraw.
void _DrawParticleNow(const KfParticleBillboard* sys);

// Setters and getters: nothing (or the value shown) for a null system or vector.
void KfParticleBillboard_GetBaseColor(const KfParticleBillboard* sys, float out[4]);
void KfParticleBillboard_SetBaseColor(KfParticleBillboard* sys, const float in[4]);
float KfParticleBillboard_GetEndBirth(const KfParticleBillboard* sys);  // 0 for null
void KfParticleBillboard_ChengeEndBirth(KfParticleBillboard* sys, float end);
int32_t KfParticleBillboard_GetBirthType(const KfParticleBillboard* sys);  // 3 for null
float KfParticleBillboard_GetBirthRadius(const KfParticleBillboard* sys);  // 0 for null
// Stores r and draws every particle's ring radius anew (r x a random number).
void KfParticleBillboard_ChengeBirthRadius(KfParticleBillboard* sys, float r);
void KfParticleBillboard_GetBirthBox(const KfParticleBillboard* sys, float out[4]);
void KfParticleBillboard_ChengeBirthBox(KfParticleBillboard* sys, const float in[4]);
// The radial flag (0 for a null system).
int32_t KfParticleBillboard_CheckRadially(const KfParticleBillboard* sys);
void KfParticleBillboard_GetV0_direct(const KfParticleBillboard* sys, float* v0, float* range);
void KfParticleBillboard_ChengeV0_direct(KfParticleBillboard* sys, const float* v0, const float* range);
// Elevations as stored, in angle units.
void KfParticleBillboard_GetV0_radially(const KfParticleBillboard* sys, float* speed, float* speedRange,
                                        float* elevation, float* elevationRange);
void KfParticleBillboard_ChengeV0_radially(KfParticleBillboard* sys, float speed, float speedRange, float elevation,
                                           float elevationRange);
void KfParticleBillboard_GetAcceleration(const KfParticleBillboard* sys, float out[4]);
void KfParticleBillboard_ChengeAcceleration(KfParticleBillboard* sys, const float in[4]);
void KfParticleBillboard_BirthEndFadeOFF(KfParticleBillboard* sys);
void KfParticleBillboard_SetAccelerationPlusV0(KfParticleBillboard* sys, float k);
// Step 0 to 5 of (0, 45, 90, 180, 270, 315 degrees) per interval; another step turns by 0.
void KfParticleBillboard_SetRotationPatternAnimation(KfParticleBillboard* sys, int32_t step, float interval);
void KfParticleBillboard_SetScaleRatioY(KfParticleBillboard* sys, float ratio);
void KfParticleBillboard_SetColorMiddle2(KfParticleBillboard* sys, const float in[4]);
