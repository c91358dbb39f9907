// The module library's free services: the random table and its readers, colour clipping,
// clamping, the integer-angle sine, direction to angles, the spline debug draw and the
// frame-buffer UV scale.
#include <cmath>
#include <new>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/math/zirn_color.h"
#include "kit2d/math/qet_interpolation.h"
#include "kit2d/math/qet_matrix.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/render/xol_prim_low.h"
#include "kit2d/render/xol_screen.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_sprite.h"

// Small helpers that modules call for repeatable numbers, value ranges, angles and debug drawing.
// Most work from their arguments alone. The two Auto readers instead advance file-wide indices
// without a lock, so their results depend on how often anyone has called them before. The spline
// and texture functions also use the render environment, and the spline puts back the matrix stack
// it pushed.
const uint8_t effrndtable[256] = {
    6,   128, 80,  27,  174, 56,  0,   132, 120, 207, 130, 239, 83,  82,  226, 141,  //
    118, 113, 114, 187, 74,  195, 251, 59,  46,  66,  254, 175, 95,  101, 252, 47,   //
    99,  35,  67,  37,  229, 176, 186, 241, 179, 53,  2,   197, 8,   156, 55,  167,  //
    107, 146, 103, 40,  249, 20,  191, 112, 90,  136, 208, 138, 68,  139, 124, 9,    //
    23,  22,  173, 215, 1,   165, 30,  29,  69,  125, 224, 102, 181, 152, 194, 203,  //
    39,  25,  19,  52,  127, 36,  219, 65,  214, 147, 42,  96,  163, 159, 104, 70,   //
    44,  228, 171, 79,  116, 199, 38,  237, 221, 166, 106, 93,  209, 45,  225, 196,  //
    236, 94,  109, 182, 248, 210, 143, 91,  10,  184, 204, 88,  180, 18,  64,  155,  //
    157, 34,  145, 200, 49,  135, 211, 129, 76,  188, 41,  134, 153, 7,   250, 84,   //
    98,  218, 169, 193, 253, 119, 28,  223, 89,  206, 160, 108, 14,  164, 117, 183,  //
    148, 255, 4,   16,  192, 131, 97,  213, 60,  217, 235, 81,  111, 13,  43,  87,   //
    240, 21,  54,  11,  234, 230, 86,  178, 121, 85,  198, 233, 61,  245, 243, 115,  //
    189, 73,  123, 32,  62,  58,  72,  71,  150, 133, 51,  144, 63,  190, 158, 244,  //
    231, 50,  142, 57,  232, 5,   92,  75,  78,  17,  12,  216, 122, 212, 170, 242,  //
    126, 15,  205, 154, 177, 220, 26,  100, 140, 168, 105, 202, 222, 201, 172, 227,  //
    162, 137, 48,  185, 77,  110, 3,   247, 31,  246, 151, 149, 24,  238, 33,  161,  //
};

namespace {

// The "Auto" readers' indices: one each.
uint8_t g_autoIntegerIndex = 0;
uint8_t g_autoFloatIndex = 0;

// 1 / 256.
constexpr float kRndStep = 0.00390625f;

// More samples than this are not drawn: a strip of the frame's whole vertex budget is far
// below it, and the count comes from parameter blocks.
constexpr unsigned long kMaxSplinePoints = 65536;

}  // namespace

// Only the low eight bits of the seed count: seeds 3 and 259 both read entry 3, which is 27.
uint32_t _velkGetEasyRndInteger(unsigned long seed) { return effrndtable[seed & 0xFF]; }

// Seed 0 gives 6 / 256 = 0.0234375. The largest entry gives 255 / 256, so 1 is not reached.
float _velkGetEasyRndFloat(unsigned long seed) { return static_cast<float>(effrndtable[seed & 0xFF]) * kRndStep; }

uint32_t _velkGetEasyRndIntegerAuto() {
  // The index is a byte: stepping from 255 gives 0, which keeps the subscript inside the table
  // without a mask.
  ++g_autoIntegerIndex;
  return effrndtable[g_autoIntegerIndex];
}

float _velkGetEasyRndFloatAuto() {
  // Integer draws made in between do not shift this sequence, because the index is separate.
  ++g_autoFloatIndex;
  return static_cast<float>(effrndtable[g_autoFloatIndex]) * kRndStep;
}

namespace {

// Comparisons with a NaN are false: such a channel passes both tests unchanged.
void clipChannel(float& v, float lo, float hi) {
  if (v > hi) {
    v = hi;
  } else if (v < lo) {
    v = lo;
  }
}

}  // namespace

// Keeps negative channels down to -1, unlike the function below: -0.5 stays here and becomes 0
// there.
void _velkColorRealClip(XolColorReal* c) {
  if (c == nullptr) return;
  clipChannel(c->r, -1.0f, 1.0f);
  clipChannel(c->g, -1.0f, 1.0f);
  clipChannel(c->b, -1.0f, 1.0f);
  clipChannel(c->a, -1.0f, 1.0f);
}

void _velkColorRealClipUnderZero(XolColorReal* c) {
  if (c == nullptr) return;
  clipChannel(c->r, 0.0f, 1.0f);
  clipChannel(c->g, 0.0f, 1.0f);
  clipChannel(c->b, 0.0f, 1.0f);
  clipChannel(c->a, 0.0f, 1.0f);
}

float _velkClampF32(float value, float min, float max, VELK_CLAMP mode) {
  if (mode == VELK_CLAMP_CLAMP) {
    // A value that is not a number fails both tests and is returned as it came, here and in the
    // wrap branch.
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  if (mode == VELK_CLAMP_WRAP) {
    const float range = max - min;
    // For the range 0 to 10, 23 becomes 3 and -3 becomes 7. The value 10 itself is not above max
    // and stays 10, while 20 becomes 0.
    if (value > max) return min + std::fmod(value - min, range);
    if (value < min) return max - std::fmod(min - value, range);
  }
  return value;
}

float _velkSinValue(unsigned long period, long phase, float amplitude, float offset, unsigned long counter) {
  const auto p = static_cast<uint32_t>(period);
  if (p == 0) return offset;
  // The product and the sum wrap in 32 bits as the cabinet's words do.
  const uint32_t turn = static_cast<uint32_t>(counter) * 65536u / p;
  const auto angle = static_cast<int32_t>(turn + static_cast<uint32_t>(phase));
  // Negating as unsigned keeps the lowest 32-bit value defined, where a signed negation would
  // overflow. An angle of -70000 has magnitude 70000, reduced to 4464, and goes on as -4464.
  const uint32_t magnitude = angle < 0 ? 0u - static_cast<uint32_t>(angle) : static_cast<uint32_t>(angle);
  const auto reduced = static_cast<int32_t>(magnitude & 0xFFFFu);
  const int32_t units = angle < 0 ? -reduced : reduced;
  return std::sin(static_cast<float>(units) * kQetAngleToRadian) * amplitude + offset;
}

void _velkVectorToRotation(QetRotation* out, float x, float y, float z) {
  if (out == nullptr) return;
  out->y = QetTruncToInt32(std::atan2(x, z) * kQetRadianToAngle);
  // The square root is the direction's length in the xz plane and never negative, so this angle
  // stays within a quarter turn either way. It is 0 for a direction straight along y, which atan2
  // still resolves. The minus sign makes a positive y give a negative x angle.
  out->x = -QetTruncToInt32(std::atan2(y, std::sqrt(x * x + z * z)) * kQetRadianToAngle);
  out->z = 0;
}

KfVector _velkGetNodeWorldPos(XolObject3D*, long, KfVector*) { return KfVector{0.0f, 0.0f, 0.0f, 0.0f}; }

void _velkDebugDrawKBSpline(QetInterpolationKBSpline* spline, float duration, const QetMatrix* matrix,
                            unsigned long points, _sSerial::_sColor8) {
  // At least 2 points keeps the divisor points - 1 above 0, and the upper bound lets the count fit
  // the int32_t that the draw call takes.
  if (spline == nullptr || points < 2 || points > kMaxSplinePoints) return;
  KfVector* samples = new (std::nothrow) KfVector[points];
  if (samples == nullptr) return;
  // A duration of 8 with 5 points gives a step of 2 and samples at 0, 2, 4, 6 and 8.
  const float step = duration / static_cast<float>(points - 1);
  float time = 0.0f;
  for (unsigned long i = 0; i < points; ++i) {
    // Fills all four components first, so that nothing in the sample is indeterminate if
    // GetPosition leaves a component alone.
    samples[i] = KfVector{0.0f, 0.0f, 0.0f, 0.0f};
    spline->GetPosition(samples[i], time);
    time += step;
  }
  const auto count = static_cast<int32_t>(points);
  if (matrix != nullptr) {
    // The push has to come before the current matrix is replaced, and the pop after the draw, or
    // later drawing would go through the spline's matrix.
    XolEnv::PushMatrix();
    XolEnv::SetCurrentMatrix(matrix);
    XolLine3DDrawStrip(samples, count, 0);
    XolEnv::PopMatrix();
  } else {
    XolLine3DDrawStrip(samples, count, 0);
  }
  delete[] samples;
}

void _velkGetFrameBufferUVParam(XolTexture* texture, float* uScale, float* vScale, float width, float height) {
  float u = 0.0f;
  float v = 0.0f;
  const _sSerial::_sTexture* surface = XolPrimitive::engineTexture(texture, 0);
  // Tests both sizes before the divisions below; on failure the scales keep the 0 they started
  // with.
  if (surface != nullptr && surface->width != 0 && surface->height != 0) {
    float ax = 1.0f;
    float ay = 1.0f;
    XolScreen().GetAspect2D(&ax, &ay);
    // A width of 320 on a surface 512 wide gives 0.625 at aspect 1.
    u = width / static_cast<float>(surface->width) * ax;
    v = height / static_cast<float>(surface->height) * ay;
  }
  // Either output may be null, and the other is still written.
  if (uScale != nullptr) *uScale = u;
  if (vScale != nullptr) *vScale = v;
}
