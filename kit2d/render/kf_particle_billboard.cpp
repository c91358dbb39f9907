// The kit's particle system: set-up, the closed-form step and the setters.
#include "kit2d/render/kf_particle_billboard.h"

#include <cmath>
#include <cstring>

#include "engine/math/zirn_random_core.h"

namespace {

// Cells of the three pattern tables, left to right then top to bottom.
struct CellTable {
  KfParticleBillboardCell cells[32];
  uint32_t count;
};

// Fills the table row by row, so cell r * columns + c is the one at row r, column c. In a 4 x 4
// grid, row 1, column 2 is index 6 and spans (0.5, 0.25) to (0.75, 0.5). The product columns *
// rows must not exceed the 32 entries of the array, which 8 x 4 fills exactly.
constexpr CellTable grid(int columns, int rows) {
  CellTable t{};
  t.count = static_cast<uint32_t>(columns * rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const float w = 1.0f / static_cast<float>(columns);
      const float h = 1.0f / static_cast<float>(rows);
      t.cells[r * columns + c] = {w * static_cast<float>(c), h * static_cast<float>(r), w * static_cast<float>(c + 1),
                                  h * static_cast<float>(r + 1)};
    }
  }
  return t;
}

// The position here is the descriptor's patternTable value: 1, 16 and 32 cells. Systems keep a
// pointer into these arrays, so they need static storage.
constexpr CellTable kPatternTables[3] = {grid(1, 1), grid(4, 4), grid(8, 4)};

// Angle units divide a full turn into 65536, so 8192 is 45 degrees and 57344 is 315.
constexpr int32_t kRotationPatternSteps[6] = {0, 8192, 16384, 32768, 49152, 57344};

float rnd() { return _sRandom::getRandMT_F32(); }

// a x b in 32 bits, wrapping as the cabinet's integer unit does.
int32_t wrapMul(int32_t a, int32_t b) {
  // The product is formed unsigned because signed overflow is undefined behaviour in C++.
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t wrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t wrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

float radians(int32_t units) { return static_cast<float>(units) * kQetAngleToRadian; }

void copy4(float* dst, const float* src) { std::memcpy(dst, src, 4 * sizeof(float)); }

// The particle count of a descriptor as the block holds it.
uint32_t countOf(const KfParticleBillboardDesc* desc) { return desc->count > 0 ? static_cast<uint32_t>(desc->count) : 0; }

uint32_t colourByte(float base, float k0, float k1, float f) {
  return static_cast<uint32_t>(QetTruncToInt32(base * 255.0f * (k0 + (k1 - k0) * f))) & 0xFF;
}

// What a step reads of the header, copied once: the vertices it writes are floats too, so
// read through the header every value would be fetched again for every particle.
struct StepLaw {
  float endEmission;
  float drag;
  bool converge;
  float sizeGrowth;
  float scaleRatioY;
  float rotationPatternRate;
  int32_t rotationPatternStep;
  float spriteSpin;
  float patternRate;
  uint32_t patternCount;
  uint32_t cellCount;  // the pattern count, 0 counting as one cell
  const KfParticleBillboardCell* cells;
  float fadeIn;
  float fadeOut;
  float color[4][4];
  float baseColor[4];

  explicit StepLaw(const KfParticleBillboard* sys)
      : endEmission(sys->endEmission),
        drag(sys->drag),
        converge(sys->converge != 0),
        sizeGrowth(sys->sizeGrowth),
        scaleRatioY(sys->scaleRatioY),
        rotationPatternRate(sys->rotationPatternRate),
        rotationPatternStep(sys->rotationPatternStep),
        spriteSpin(sys->spriteSpin),
        patternRate(sys->patternRate),
        patternCount(sys->patternCount),
        cellCount(sys->patternCount != 0 ? sys->patternCount : 1),
        cells(sys->patternCells),
        fadeIn(sys->fadeIn),
        fadeOut(sys->fadeOut) {
    std::memcpy(color, sys->color, sizeof color);
    std::memcpy(baseColor, sys->baseColor, sizeof baseColor);
  }

  // The colour word u into a life of the given length.
  uint32_t colourAt(float u, float lifetime) const {
    // The life splits into three stretches, each between two neighbouring keys. With lifetime 10,
    // fadeIn 2 and fadeOut 3, u = 1 lies halfway from key 0 to 1, u = 4.5 halfway from key 1 to 2,
    // and u = 8.5 halfway from key 2 to 3. A fade of 0 never reaches its own division, as u is at
    // least 0 and below the lifetime.
    int first;
    float f;
    if (u < fadeIn) {
      first = 0;
      f = u / fadeIn;
    } else if (u < lifetime - fadeOut) {
      first = 1;
      f = (u - fadeIn) / (lifetime - fadeIn - fadeOut);
    } else {
      first = 2;
      f = (u - (lifetime - fadeOut)) / fadeOut;
    }
    const float* a = color[first];
    const float* b = color[first + 1];
    const uint32_t r = colourByte(baseColor[0], a[0], b[0], f);
    const uint32_t g = colourByte(baseColor[1], a[1], b[1], f);
    const uint32_t bl = colourByte(baseColor[2], a[2], b[2], f);
    const uint32_t al = colourByte(baseColor[3], a[3], b[3], f);
    // Alpha takes the top byte, then red, green and blue: opaque red is 0xFFFF0000.
    return al << 24 | r << 16 | g << 8 | bl;
  }

  // The texture cell u into a life of the given length.
  const KfParticleBillboardCell& cellAt(float u, float lifetime) const {
    // One cell (the whole texture, or a count of 0 or 1) needs no index.
    if (cellCount == 1) return cells[0];
    uint32_t index;
    // A positive rate loops through the cells: rate 2, u = 4.5 and 4 cells give 9 % 4 = 1. The
    // cast to unsigned comes before the modulo, so even a negative truncation result ends up in
    // range.
    if (patternRate > 0.0f) {
      index = static_cast<uint32_t>(QetTruncToInt32(patternRate * u)) % cellCount;
    } else {
      // Otherwise the cells are spread over one life: 16 cells at u = 5 of a lifetime of 10 give
      // cell 8.
      const int32_t i = QetTruncToInt32(static_cast<float>(patternCount) * u / lifetime);
      // u stays below the lifetime, but rounding can reach the count.
      index = i < 0 ? 0 : static_cast<uint32_t>(i) < cellCount ? static_cast<uint32_t>(i) : cellCount - 1;
    }
    return cells[index];
  }
};

// Both orbit calls end up here. For each particle slot it derives the cycle and the time u into
// that cycle from the absolute time, gives birth again if the cycle changed, evaluates path,
// colour, size and cell at u, and writes one vertex. Slots that are not shown are skipped and the
// vertices are packed, so a vertex index is not a particle index.
void step(KfParticleBillboard* sys, float time, const float* wind, const QetMatrix* emitter) {
  _sSerial::_sMatrix44 engineEmitter;
  if (emitter != nullptr) QetMatrixToEngine(&engineEmitter, *emitter);
  const _sSerial::_sMatrix44* m = emitter != nullptr ? &engineEmitter : nullptr;
  const StepLaw law(sys);
  const int32_t count = sys->count;
  KfParticleBillboardSub* const particles = sys->particles;
  XolParticleVertex* const vertices = sys->vertices;
  int32_t live = 0;
  for (int32_t i = 0; i < count; ++i) {
    KfParticleBillboardSub* p = &particles[i];
    const float lifetime = p->lifetime;
    const float age = time - p->birthOffset;
    // The comparisons are written negated so that a NaN lifetime or age is skipped too.
    if (!(lifetime > 0.0f) || !(age >= 0.0f)) continue;  // never shown / not yet born
    // With time 7, birth offset 1 and lifetime 2.5 the age is 6, which makes this cycle 2 with u =
    // 1.
    const int32_t cycle = QetTruncToInt32(age / lifetime);
    const float end = law.endEmission;
    // What counts is when the cycle started, so a life already under way runs to its end. With end
    // 5 and lifetime 2, cycle 2 started at 4 and is shown until 6, while cycle 3 would start at 6
    // and is skipped.
    if (end > 0.0f && age >= end && static_cast<float>(cycle) * lifetime >= end) continue;
    // fmod is exact, whereas subtracting cycle * lifetime would round and could leave u slightly
    // outside the life.
    double ud = std::fmod(static_cast<double>(age), static_cast<double>(lifetime));
    if (ud < 0.0) ud += lifetime;
    const float u = static_cast<float>(ud);
    // The born flag is needed because Init leaves cycle at 0, which is also the number of the
    // first real cycle. Without it a new particle would look already born and fly from zeroed
    // data. Any other cycle number, even a lower one after time has run backwards, causes a birth.
    if (cycle == p->cycle && p->born != 0) {
      if (wind != nullptr) {
        // The wind is the one thing that adds up over steps; it lasts until the next birth
        // overwrites the position.
        for (int k = 0; k < 3; ++k) p->birthPosition[k] += wind[k];
      }
    } else {
      // The emitter matrix acts only here, at birth, so a moving emitter does not drag along
      // particles already in flight. Cycles that passed between two steps get no birth of their
      // own.
      KfPaticleBillboardSetUpSub(p, sys, static_cast<uint32_t>(cycle), m);
      p->cycle = cycle;
      p->born = 1;
    }
    // The displacement from the birth position at u (in scalars: an array here would be
    // stored element by element and read back in pairs, which the processor cannot forward).
    const float* v = p->velocity;
    const float* g = p->acceleration;
    float dx, dy, dz;
    const float drag = law.drag;
    // The drag form divides by drag, so zero drag needs the plain law. Velocity 2 and acceleration
    // -1 at u = 4 give 8 - 8 = 0.
    if (drag == 0.0f) {
      dx = u * v[0] + 0.5f * g[0] * u * u;
      dy = u * v[1] + 0.5f * g[1] * u * u;
      dz = u * v[2] + 0.5f * g[2] * u * u;
    } else {
      const float x = KfPaticleBillboardExp(-drag * u);
      // The solution of motion whose velocity changes by g - drag * velocity, with x standing for
      // e^(-drag * u). With g = 0, v = 4 and drag = 2 it is 2 * (1 - x), so the particle closes in
      // on a distance of 2.
      const auto dragged = [&](int k) { return (u / drag) * g[k] + (drag * v[k] - g[k]) * (1.0f - x) / (drag * drag); };
      dx = dragged(0);
      dy = dragged(1);
      dz = dragged(2);
    }
    // The turn about the spin axis, shrinking towards the axis with the remaining life when
    // the path converges.
    if (p->axisSpin != 0 || law.converge) {
      // A path that converges without spin gets angle 0, so c = 1 and s = 0 and only the shrinking
      // below acts.
      const int32_t b = p->axisSpin != 0 ? QetTruncToInt32(static_cast<float>(p->axisSpin) * u) : 0;
      float c = std::cos(radians(b));
      float s = std::sin(radians(b));
      if (law.converge) {
        const float left = (lifetime - u) / lifetime;
        c *= left;
        s *= left;
      }
      const float* k = p->spinAxis;
      const float kd = k[0] * dx + k[1] * dy + k[2] * dz;
      const float cx = k[1] * dz - k[2] * dy;
      const float cy = k[2] * dx - k[0] * dz;
      const float cz = k[0] * dy - k[1] * dx;
      // Rodrigues' rotation formula: this term gives back the part along the axis that scaling by
      // c takes away. With axis (0, 1, 0), displacement (4, 6, 0), half the life left and no spin,
      // c is 0.5 and the result is (2, 6, 0): the distance from the axis halves while the height
      // stays.
      const float rest = (1.0f - c) * kd;
      dx = c * dx + s * cx + rest * k[0];
      dy = c * dy + s * cy + rest * k[1];
      dz = c * dz + s * cz + rest * k[2];
    }
    // Everything is read before the vertex is written: its floats could be the particle's.
    const float x = p->birthPosition[0] + dx;
    const float y = p->birthPosition[1] + dy;
    const float z = p->birthPosition[2] + dz;
    const uint32_t colour = law.colourAt(u, lifetime);
    const float size = u * law.sizeGrowth + p->startSize;
    const float height = size * law.scaleRatioY;
    const KfParticleBillboardCell cell = law.cellAt(u, lifetime);
    // Without a rotation pattern step its term is 0 whatever u is.
    const int32_t turned = law.rotationPatternStep != 0
                               ? wrapMul(QetTruncToInt32(u * law.rotationPatternRate), law.rotationPatternStep)
                               : 0;
    // The turned term moves in jumps: 2 intervals per time unit and a step of 16384 at u = 1.2
    // give 2 * 16384 = 32768, a half turn. Wrapping loses nothing, because 2^32 units are a whole
    // number of turns.
    const int32_t rotation = wrapAdd(turned, QetTruncToInt32(u * law.spriteSpin + p->startAngle));
    XolParticleVertex& out = vertices[live];
    out.x = x;
    out.y = y;
    out.z = z;
    out.colour.ulColor = colour;
    // Negative growth can take the size below 0; it is then held at 0, and the particle still
    // counts as live.
    out.width = size < 0.0f ? 0.0f : size;
    out.height = height < 0.0f ? 0.0f : height;
    out.u0 = cell.u0;
    out.v0 = cell.v0;
    out.u1 = cell.u1;
    out.v1 = cell.v1;
    out.rotation = rotation;
    out.last = 0;
    ++live;
  }
  // Only the first liveCount vertices belong to this step; entries beyond them may still hold
  // older data.
  sys->liveCount = live;
}

}  // namespace

uint32_t KfParticleBillboardCalcSize(const KfParticleBillboardDesc* desc) {
  if (desc == nullptr) return 0;
  constexpr uint64_t kPer = sizeof(KfParticleBillboardSub) + sizeof(XolParticleVertex);
  // Computed in 64 bits so that a huge count cannot wrap to a small size: 50,000,000 particles
  // take 5,000,000,000 bytes for their records alone, more than 32 bits can hold.
  const uint64_t bytes = sizeof(KfParticleBillboard) + kPer * countOf(desc);
  return bytes <= UINT32_MAX ? static_cast<uint32_t>(bytes) : 0;
}

void KfParticleBillboardInit(KfParticleBillboard* sys, const KfParticleBillboardDesc* desc, uint32_t flags) {
  if (sys == nullptr || desc == nullptr) return;
  const uint32_t n = countOf(desc);
  std::memset(sys, 0, sizeof *sys);
  // The two arrays lie directly behind the header in the same block, in the order that CalcSize
  // counted. The pointers are absolute, so a block copied elsewhere would still point into the old
  // one.
  auto* block = reinterpret_cast<unsigned char*>(sys);
  sys->particles = reinterpret_cast<KfParticleBillboardSub*>(block + sizeof(KfParticleBillboard));
  sys->vertices = reinterpret_cast<XolParticleVertex*>(block + sizeof(KfParticleBillboard) +
                                                        sizeof(KfParticleBillboardSub) * static_cast<size_t>(n));
  sys->count = static_cast<int32_t>(n);
  sys->liveCount = 0;
  sys->emissionPeriod = desc->emissionPeriod;
  sys->endEmission = desc->endEmission;
  sys->lifetime = desc->lifetime;
  sys->lifetimeRange = desc->lifetimeRange;
  sys->endFade = 1;
  sys->birthType = desc->birthType;
  sys->birthRadius = desc->birthRadius;
  copy4(sys->birthBox, desc->birthBox);
  sys->radial = desc->radial;
  copy4(sys->v0, desc->v0);
  copy4(sys->v0Range, desc->v0Range);
  sys->radialSpeed = desc->radialSpeed;
  sys->radialSpeedRange = desc->radialSpeedRange;
  // Converted to angle units and cut to a whole number, though kept in a float: 90 degrees become
  // 16384.
  sys->radialElevation = static_cast<float>(QetTruncToInt32(desc->radialElevation * kQetDegreeToAngle));
  sys->radialElevationRange = static_cast<float>(QetTruncToInt32(desc->radialElevationRange * kQetDegreeToAngle));
  copy4(sys->acceleration, desc->acceleration);
  sys->accelerationPlusV0 = 0.0f;
  sys->drag = desc->drag;
  sys->converge = desc->converge;
  sys->velocityInWorld = desc->velocityInWorld;
  sys->accelerationInWorld = desc->accelerationInWorld;
  // An index outside the three tables reads the single whole-texture cell.
  const int32_t table = desc->patternTable >= 0 && desc->patternTable < 3 ? desc->patternTable : 0;
  sys->patternTable = table;
  sys->patternCells = kPatternTables[table].cells;
  const uint32_t cells = kPatternTables[table].count;
  // cellAt relies on this limit to stay inside the table: a count of 20 on the 4 x 4 table becomes
  // 16.
  sys->patternCount = desc->patternCount < cells ? desc->patternCount : cells;
  // An interval of 0.25 gives 4 cells per time unit; the -1 sends cellAt to its once-per-life
  // branch.
  sys->patternRate = desc->patternInterval < 0.0f ? -1.0f : 1.0f / desc->patternInterval;
  copy4(sys->color[0], desc->color0);
  copy4(sys->color[1], desc->color1);
  // Keys 1 and 2 start equal, which holds the colour steady between the fades until
  // SetColorMiddle2 replaces key 2.
  copy4(sys->color[2], desc->color1);
  copy4(sys->color[3], desc->color3);
  sys->fadeIn = desc->fadeIn;
  sys->fadeOut = desc->fadeOut;
  sys->sizeGrowth = desc->sizeGrowth;
  // Scale ratio and rotation pattern have no field in the descriptor; they start neutral and
  // change only through their setters.
  sys->scaleRatioY = 1.0f;
  sys->rotationPatternStep = 0;
  sys->rotationPatternRate = 0.0f;
  sys->spriteSpin = desc->spriteSpin * kQetDegreeToAngle;
  for (float& c : sys->baseColor) c = 1.0f;
  sys->fourKeyColor = 0;
  sys->texture = nullptr;
  sys->blendCode = 0;
  const bool even = (flags & 1) != 0;
  for (uint32_t i = 0; i < n; ++i) {
    KfParticleBillboardSub* p = &sys->particles[i];
    std::memset(p, 0, sizeof *p);
    p->cycle = 0;
    p->born = 0;
    // These draws happen once per particle, not per birth, and their order matters: adding,
    // removing or swapping one shifts the random values of everything drawn afterwards.
    p->ringRadius = rnd() * desc->birthRadius;
    p->ringAngleBase = QetTruncToInt32(rnd() * 65536.0f);
    // The form (value - range) + 2 * range * random spreads evenly around the value: 10 with range
    // 2 and a random number of 0.25 gives 8 + 1 = 9.
    p->axisSpin = QetTruncToInt32((desc->axisSpin - desc->axisSpinRange + 2.0f * desc->axisSpinRange * rnd()) *
                                  kQetDegreeToAngle);
    // A range larger than the lifetime can make this 0 or less, and step then never shows the
    // particle.
    p->lifetime = (desc->lifetime - desc->lifetimeRange) + 2.0f * desc->lifetimeRange * rnd();
    // Even spreading puts 4 particles over a period of 2 at 0, 0.5, 1 and 1.5. It takes no random
    // number, so the flag also shifts the later draws.
    p->birthOffset = even ? static_cast<float>(i) * desc->emissionPeriod / static_cast<float>(n)
                          : rnd() * desc->emissionPeriod;
    p->startSize = (desc->startSize - desc->startSizeRange) + 2.0f * desc->startSizeRange * rnd();
    p->startAngle = (2.0f * desc->startAngleRange * rnd() - desc->startAngleRange) * kQetDegreeToAngle;
  }
}

// Builds the birth state in the emitter's own space, then carries it through the matrix. Birth
// settings are read from the header at this moment, so changing them affects a particle only from
// its next birth. The number of random draws depends on birth type and radial flag: a radial ring
// takes two, a box five or more.
void KfPaticleBillboardSetUpSub(KfParticleBillboardSub* p, KfParticleBillboard* sys, uint32_t cycle,
                                const _sSerial::_sMatrix44* emitter) {
  if (p == nullptr || sys == nullptr) return;
  // Each cycle moves the ring angle on by the particle's own base angle, without a random draw.
  // Base 20000 in cycle 3 gives 80000, which is the same direction as 14464. The + 1 keeps cycle 0
  // from placing the whole ring at angle 0.
  const int32_t a = wrapMul(static_cast<int32_t>(cycle + 1), p->ringAngleBase);
  const float ca = std::cos(radians(a));
  const float sa = std::sin(radians(a));
  float* pos = p->birthPosition;
  if (sys->birthType == 0) {
    pos[0] = ca * p->ringRadius;
    pos[1] = 0.0f;
    pos[2] = sa * p->ringRadius;
  } else if (sys->birthType == 1) {
    // The box is centred on the origin: an extent of 4 gives positions from -2 to 2.
    for (int k = 0; k < 3; ++k) pos[k] = sys->birthBox[k] * rnd() - 0.5f * sys->birthBox[k];
  } else {
    pos[0] = pos[1] = pos[2] = 0.0f;
  }
  pos[3] = 1.0f;
  float* v = p->velocity;
  // The outward direction reuses the ring angle, so with another birth type the radial flag has no
  // effect and v0 is used.
  if (sys->radial != 0 && sys->birthType == 0) {
    const float s = (sys->radialSpeed - sys->radialSpeedRange) + 2.0f * sys->radialSpeedRange * rnd();
    // A range too large for 32 bits truncates to -2^31, which has no negation: subtracted, it
    // wraps round as the rest does.
    const int32_t e = wrapSub(wrapAdd(QetTruncToInt32(sys->radialElevation),
                                      QetTruncToInt32(2.0f * sys->radialElevationRange * rnd())),
                              QetTruncToInt32(sys->radialElevationRange));
    const float ce = std::cos(radians(e));
    const float se = std::sin(radians(e));
    // The same ca and sa as the position make the horizontal part point away from the centre;
    // elevation tilts it towards y, and at 16384 units it goes straight up.
    v[0] = ce * s * ca;
    v[1] = se * s;
    v[2] = ce * s * sa;
  } else {
    for (int k = 0; k < 3; ++k) v[k] = (sys->v0[k] - sys->v0Range[k]) + 2.0f * sys->v0Range[k] * rnd();
  }
  v[3] = 1.0f;
  copy4(p->acceleration, sys->acceleration);
  float* axis = p->spinAxis;
  axis[0] = 0.0f;
  axis[1] = 1.0f;
  axis[2] = 0.0f;
  axis[3] = 0.0f;
  if (emitter != nullptr) {
    const auto& m = emitter->m;
    const auto point = [&](float* q) {
      // The old components are saved first, because the loop overwrites q while later rows still
      // need them.
      const float x = q[0], y = q[1], z = q[2];
      for (int r = 0; r < 3; ++r) q[r] = m[r][0] * x + m[r][1] * y + m[r][2] * z + m[r][3];
    };
    // Directions leave out the translation column, so moving the emitter does not change them.
    const auto vector = [&](float* q) {
      const float x = q[0], y = q[1], z = q[2];
      for (int r = 0; r < 3; ++r) q[r] = m[r][0] * x + m[r][1] * y + m[r][2] * z;
    };
    point(pos);
    if (sys->velocityInWorld == 0) vector(v);
    if (sys->accelerationInWorld == 0) vector(p->acceleration);
    vector(axis);
  }
  // Has to follow the matrix step, so that it uses the velocity as finally turned. A factor of
  // -0.5 with v = (4, 0, 0) adds -2 along x, a constant pull against the birth velocity.
  for (int k = 0; k < 3; ++k) p->acceleration[k] += sys->accelerationPlusV0 * v[k];
}

float KfPaticleBillboardExp(float x) {
  const float a = std::fabs(x);
  // The series is summed for |x| and inverted for negative x, which avoids alternating signs and
  // keeps the result positive. For x = -1 the sum is 2.71667 and the result 0.3681, against a true
  // value of 0.3679.
  const float e = 1.0f + a + a * a * 0.5f + a * a * a * 0.16666667f + a * a * a * a * 0.041666668f +
                  a * a * a * a * a * 0.008333334f;
  return x < 0.0f ? 1.0f / e : e;
}

void KfParticleBillboardCalculateOrbit(KfParticleBillboard* sys, float time, const QetMatrix* emitter) {
  if (sys == nullptr) return;
  step(sys, time, nullptr, emitter);
}

void KfParticleBillboardCalculateOrbit_WithWind(KfParticleBillboard* sys, float time, const float wind[3],
                                                const QetMatrix* emitter) {
  // Returning before the step leaves the previous vertices and live count in place.
  if (sys == nullptr || wind == nullptr) return;
  step(sys, time, wind, emitter);
}

// ---- Setters and getters ----

void KfParticleBillboard_GetBaseColor(const KfParticleBillboard* sys, float out[4]) {
  if (sys != nullptr && out != nullptr) copy4(out, sys->baseColor);
}

// Each step reads the base colour afresh, so a change shows on all live particles at the next
// step.
void KfParticleBillboard_SetBaseColor(KfParticleBillboard* sys, const float in[4]) {
  if (sys != nullptr && in != nullptr) copy4(sys->baseColor, in);
}

float KfParticleBillboard_GetEndBirth(const KfParticleBillboard* sys) { return sys != nullptr ? sys->endEmission : 0.0f; }

void KfParticleBillboard_ChengeEndBirth(KfParticleBillboard* sys, float end) {
  if (sys != nullptr) sys->endEmission = end;
}

int32_t KfParticleBillboard_GetBirthType(const KfParticleBillboard* sys) { return sys != nullptr ? sys->birthType : 3; }

float KfParticleBillboard_GetBirthRadius(const KfParticleBillboard* sys) {
  return sys != nullptr ? sys->birthRadius : 0.0f;
}

void KfParticleBillboard_ChengeBirthRadius(KfParticleBillboard* sys, float r) {
  if (sys == nullptr) return;
  sys->birthRadius = r;
  // Takes one random number per particle in index order, which moves the shared generator on.
  // Particles in flight keep their path; the new radius counts from their next birth.
  for (int32_t i = 0; i < sys->count; ++i) sys->particles[i].ringRadius = r * rnd();
}

void KfParticleBillboard_GetBirthBox(const KfParticleBillboard* sys, float out[4]) {
  if (sys != nullptr && out != nullptr) copy4(out, sys->birthBox);
}

void KfParticleBillboard_ChengeBirthBox(KfParticleBillboard* sys, const float in[4]) {
  if (sys != nullptr && in != nullptr) copy4(sys->birthBox, in);
}

// A null system is no radial one.
int32_t KfParticleBillboard_CheckRadially(const KfParticleBillboard* sys) {
  return sys != nullptr && sys->radial != 0 ? 1 : 0;
}

void KfParticleBillboard_GetV0_direct(const KfParticleBillboard* sys, float* v0, float* range) {
  if (sys == nullptr) return;
  if (v0 != nullptr) copy4(v0, sys->v0);
  if (range != nullptr) copy4(range, sys->v0Range);
}

void KfParticleBillboard_ChengeV0_direct(KfParticleBillboard* sys, const float* v0, const float* range) {
  if (sys == nullptr) return;
  // Either pointer may be null, which leaves that half as it is.
  if (v0 != nullptr) copy4(sys->v0, v0);
  if (range != nullptr) copy4(sys->v0Range, range);
}

void KfParticleBillboard_GetV0_radially(const KfParticleBillboard* sys, float* speed, float* speedRange,
                                        float* elevation, float* elevationRange) {
  if (sys == nullptr) return;
  if (speed != nullptr) *speed = sys->radialSpeed;
  if (speedRange != nullptr) *speedRange = sys->radialSpeedRange;
  if (elevation != nullptr) *elevation = sys->radialElevation;
  if (elevationRange != nullptr) *elevationRange = sys->radialElevationRange;
}

void KfParticleBillboard_ChengeV0_radially(KfParticleBillboard* sys, float speed, float speedRange, float elevation,
                                           float elevationRange) {
  if (sys == nullptr) return;
  sys->radialSpeed = speed;
  sys->radialSpeedRange = speedRange;
  // Stored as given, with no conversion from degrees as in Init: pass angle units, such as 8192
  // for 45 degrees.
  sys->radialElevation = elevation;
  sys->radialElevationRange = elevationRange;
}

void KfParticleBillboard_GetAcceleration(const KfParticleBillboard* sys, float out[4]) {
  if (sys != nullptr && out != nullptr) copy4(out, sys->acceleration);
}

// Births copy this vector into the particle, so those in flight keep the old acceleration until
// they are born again.
void KfParticleBillboard_ChengeAcceleration(KfParticleBillboard* sys, const float in[4]) {
  if (sys != nullptr && in != nullptr) copy4(sys->acceleration, in);
}

void KfParticleBillboard_BirthEndFadeOFF(KfParticleBillboard* sys) {
  if (sys != nullptr) sys->endFade = 0;
}

void KfParticleBillboard_SetAccelerationPlusV0(KfParticleBillboard* sys, float k) {
  if (sys != nullptr) sys->accelerationPlusV0 = k;
}

void KfParticleBillboard_SetRotationPatternAnimation(KfParticleBillboard* sys, int32_t step, float interval) {
  if (sys == nullptr) return;
  // The table limits the choice to six angles; any other step stores 0, which switches the term
  // off in step.
  sys->rotationPatternStep = step >= 0 && step < 6 ? kRotationPatternSteps[step] : 0;
  // An interval of 0 or less gives rate 0, so no interval ever passes and the pattern does not
  // turn.
  sys->rotationPatternRate = interval > 0.0f ? 1.0f / interval : 0.0f;
}

void KfParticleBillboard_SetScaleRatioY(KfParticleBillboard* sys, float ratio) {
  // Scales the height only: size 3 with ratio 2 gives a quad 3 wide and 6 high.
  if (sys != nullptr) sys->scaleRatioY = ratio;
}

void KfParticleBillboard_SetColorMiddle2(KfParticleBillboard* sys, const float in[4]) {
  if (sys == nullptr || in == nullptr) return;
  // From the next step on, the stretch between the fades drifts from key 1 to this colour, and the
  // fade-out starts from it.
  copy4(sys->color[2], in);
  sys->fourKeyColor = 1;
}
