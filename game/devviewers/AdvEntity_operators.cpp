// The parsers of cAdvEntity: script words into value operators. Each works on the whole word
// array with the index of its operator word, so that an operand's words are found behind the
// words of the operand before it without a pointer ever leaving the array; a word at or past
// the count is the empty word. An operand that is not built leaves its count of words at 1.
// Composites read their operands through the same parser, so the nesting is as deep as the
// words allow (every level takes at least two of them).
#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/course/Course.h"
#include "game/devviewers/ActColor8.h"
#include "game/devviewers/ActFloat.h"
#include "game/devviewers/ActFloatZoomCarFov.h"
#include "game/devviewers/ActVector.h"
#include "game/devviewers/AdvEntity.h"

namespace {

// The words of one line and the count of words there are.
struct Words {
  const char* const* words;
  int32_t count;

  // Word k, the empty word past the count.
  const char* at(int32_t k) const {
    if (words == nullptr || k < 0 || k >= count || words[k] == nullptr) return "";
    return words[k];
  }
};

bool is(const char* word, const char* keyword) { return strcasecmp(word, keyword) == 0; }

float real(const char* word) { return static_cast<float>(std::strtod(word, nullptr)); }

// strtol in base 10 as a 32-bit long reads it: held at the ends of the 32-bit range.
int32_t integer(const char* word) {
  const long long v = std::strtoll(word, nullptr, 10);
  return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v));
}

// The car state entry of a car word the scripts can name ("CAR1", "CAR2", "CAR4", "CAR6");
// -1 for any other word.
int32_t carEntry(const char* word) {
  if (is(word, "CAR1")) return 0;
  if (is(word, "CAR2")) return 1;
  if (is(word, "CAR4")) return 3;
  if (is(word, "CAR6")) return 5;
  return -1;
}

void report(int32_t* used, int32_t n) {
  if (used != nullptr) *used = n;
}

// A "STRIP" node word "frame:value": the frame before the first ':' read as an integer, the
// value after it in degrees held in radians. False (the node left at 0, 0) without a ':'.
bool readNode(const char* word, int32_t& frame, float& value) {
  char buffer[cAdvEntity::kNodeWordSize];
  std::strncpy(buffer, word, sizeof buffer - 1);
  buffer[sizeof buffer - 1] = '\0';
  char* colon = std::strchr(buffer, ':');
  if (colon == nullptr) return false;
  *colon = '\0';
  frame = integer(buffer);
  value = real(colon + 1) * cAdvEntity::kDegreeToRadian;
  return true;
}

cActVector* vectorAt(const Words& w, int32_t k, int32_t* used) {
  const char* op = w.at(k);
  auto arg = [&](int32_t i) { return w.at(k + i); };
  auto vec = [&](int32_t i) { return _sSerial::_sVector3d{real(arg(i)), real(arg(i + 1)), real(arg(i + 2))}; };

  if (is(op, "FIX")) {
    auto* v = new cActVectorFix;
    v->vecValue = vec(1);
    report(used, 4);
    return v;
  }
  if (const int32_t car = carEntry(op); car >= 0) {
    auto* v = new cActVectorCar;
    v->pCarState = cAdvEntity::_pCarStateTbl[car];
    v->vecOffset = vec(1);
    report(used, 4);
    return v;
  }
  if (is(op, "LINEAR")) {
    auto* v = new cActVectorLinear;
    v->vecStart = vec(1);
    v->vecEnd = vec(4);
    v->slDuration = integer(arg(7));
    v->slCount = 0;
    v->bStop = is(arg(8), "STOP");
    report(used, 9);
    return v;
  }
  if (is(op, "PATH")) {
    auto v = std::make_unique<cActVectorPath>();
    const char* which = arg(1);
    cCourse* course = cAdvEntity::_pCourse;
    if (is(which, "CENTER")) {
      v->pPath = course != nullptr ? course->pCenterPath : nullptr;
    } else if (is(which, "RECORD")) {
      v->pPath = course != nullptr ? course->pRecordPath : nullptr;
    } else {
      return nullptr;  // the animator begun goes with it
    }
    v->fPosition = real(arg(2));
    v->fSpeed = real(arg(3));
    v->vecOffset = vec(4);
    report(used, 7);
    return v.release();
  }
  if (is(op, "SHOOT")) {
    auto* v = new cActVectorShoot;
    v->initialize(real(arg(1)), real(arg(2)), real(arg(3)), real(arg(4)), real(arg(5)), real(arg(6)), real(arg(7)),
                  real(arg(8)));
    report(used, 9);
    return v;
  }
  if (is(op, "INTERPOLATEOP")) {
    auto* v = new cActVectorInterpolate;
    v->slDuration = integer(arg(1));
    v->slCount = 0;
    int32_t a = 1, b = 1;
    v->pFrom = vectorAt(w, k + 2, &a);
    v->pTo = vectorAt(w, k + 2 + a, &b);
    report(used, 2 + a + b);
    return v;
  }
  if (is(op, "DAMPINGOP")) {
    auto* v = new cActVectorDamper;
    v->fRate = real(arg(1));
    v->bFirst = true;
    int32_t a = 1;
    v->pSource = vectorAt(w, k + 2, &a);
    report(used, 2 + a);
    return v;
  }
  if (is(op, "BLENDOP")) {
    auto* v = new cActVectorBlend;
    v->fWeight = real(arg(1));
    int32_t a = 1, b = 1;
    v->pFrom = vectorAt(w, k + 2, &a);
    v->pTo = vectorAt(w, k + 2 + a, &b);
    report(used, 2 + a + b);
    return v;
  }
  return nullptr;
}

cActFloat* floatAt(const Words& w, int32_t k, cAdvEntity::FLOATCONVMODE mode, int32_t* used) {
  const char* op = w.at(k);
  auto arg = [&](int32_t i) { return w.at(k + i); };
  auto angle = [&](int32_t i) { return cAdvEntity::convertAsciiToFloat(arg(i), mode); };

  if (is(op, "FIX")) {
    auto* v = new cActFloatFix;
    v->fValue = angle(1);
    report(used, 2);
    return v;
  }
  if (is(op, "ZOOMCAR")) {
    auto v = std::make_unique<cActFloatZoomCarFov>();
    const int32_t car = carEntry(arg(1));
    if (car < 0) return nullptr;  // the animator begun goes with it
    v->pCarState = cAdvEntity::_pCarStateTbl[car];
    v->fRadius = real(arg(2));
    report(used, 3);
    return v.release();
  }
  if (is(op, "LINEAR")) {
    auto* v = new cActFloatLinear;
    v->fStart = v->fValue = angle(1);
    v->fEnd = angle(2);
    v->slDuration = integer(arg(3));
    v->slCount = 0;
    v->bStop = is(arg(4), "STOP");
    report(used, 5);
    return v;
  }
  if (is(op, "RATIONAL")) {
    auto* v = new cActFloatRationalHoming;
    v->fStart = v->fValue = angle(1);
    v->fTarget = angle(2);
    v->fRate = real(arg(3));
    report(used, 4);
    return v;
  }
  if (is(op, "STRIP")) {
    // No more nodes than words are left after the count: a claim allocates nothing.
    const int64_t left = int64_t{w.count} - k - 2;
    int32_t n = integer(arg(1));
    if (n < 0) n = 0;
    if (n > left) n = left > 0 ? static_cast<int32_t>(left) : 0;
    auto* v = new cActFloatStrip;
    v->create(n);
    for (int32_t i = 0; i < n; ++i) {
      int32_t frame = 0;
      float value = 0.0f;
      if (readNode(arg(2 + i), frame, value)) v->setNode(i, frame, value);
    }
    report(used, n + 2);
    return v;
  }
  if (is(op, "INTERPOLATEOP")) {
    auto* v = new cActFloatInterpolate;
    v->slDuration = integer(arg(1));
    v->slCount = 0;
    int32_t a = 1, b = 1;
    v->pFrom = floatAt(w, k + 2, mode, &a);
    v->pTo = floatAt(w, k + 2 + a, mode, &b);
    report(used, 2 + a + b);
    return v;
  }
  if (is(op, "DAMPINGOP")) {
    auto* v = new cActFloatDamper;
    v->fRate = real(arg(1));
    v->bFirst = true;
    int32_t a = 1;
    v->pSource = floatAt(w, k + 2, mode, &a);
    report(used, 2 + a);
    return v;
  }
  return nullptr;
}

// Four channel words r g b a from word k, each clamped, packed alpha first.
_sSerial::_sColor8 colourAt(const Words& w, int32_t k) {
  uint32_t rgba[4];
  for (int32_t i = 0; i < 4; ++i) rgba[i] = static_cast<uint32_t>(cActColor8::clampStimulus(integer(w.at(k + i))));
  return _sSerial::_sColor8{rgba[3] << 24 | rgba[0] << 16 | rgba[1] << 8 | rgba[2]};
}

}  // namespace

float cAdvEntity::convertAsciiToFloat(const char* text, FLOATCONVMODE mode) {
  const float v = real(text != nullptr ? text : "");
  return mode == kFLOATCONVMODE_DEGREE ? v * kDegreeToRadian : v;
}

cActVector* cAdvEntity::createVectorOperator(const char* const* words, int32_t count, int32_t* used) {
  return vectorAt(Words{words, count}, 0, used);
}

cActVector2d* cAdvEntity::createVector2dOperator(const char* const* words, int32_t count, int32_t* used) {
  const Words w{words, count};
  if (!is(w.at(0), "FIX")) return nullptr;
  auto* v = new cActVector2dFix;
  v->vecValue = _sSerial::_sVector2d{real(w.at(1)), real(w.at(2))};
  report(used, 3);
  return v;
}

cActFloat* cAdvEntity::createFloatOperator(const char* const* words, int32_t count, FLOATCONVMODE mode,
                                           int32_t* used) {
  return floatAt(Words{words, count}, 0, mode, used);
}

cActColor8* cAdvEntity::createColorOperator(const char* const* words, int32_t count, int32_t* used) {
  const Words w{words, count};
  const char* op = w.at(0);
  if (is(op, "FIX")) {
    auto* v = new cActColor8Fix;
    v->colValue = colourAt(w, 1);
    report(used, 5);
    return v;
  }
  const bool there = is(op, "LINEAR");
  if (!there && !is(op, "LINEAR2")) return nullptr;
  cActColor8Linear* v = there ? new cActColor8Linear : new cActColor8Linear2;
  v->colStart = v->colValue = colourAt(w, 1);
  v->colEnd = colourAt(w, 5);
  v->slDuration = integer(w.at(9));
  v->slCount = 0;
  report(used, 10);
  return v;
}
