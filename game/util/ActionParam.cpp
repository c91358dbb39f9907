/*
 * Builds constant action parameters from script words such as FIX 1 2 3. Each create function
 * first has isFix check the keyword and the word count, then converts the words into locals with
 * readFloat or readInteger, and allocates the parameter last. A failed parse therefore returns
 * null with nothing to free, while on success the caller receives a new object. Words beyond those
 * needed are ignored.
 */
#include "game/util/ActionParam.h"

#include <strings.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

// The word "FIX" followed by at least numbers values.
bool isFix(const char* const* words, int32_t count, int32_t numbers) {
  // The keyword matches in any letter case, and the count includes it: three numbers need count 4.
  // Callers test this first, which keeps their indexing within the array.
  return words != nullptr && count >= numbers + 1 && words[0] != nullptr && strcasecmp(words[0], "FIX") == 0;
}

bool readFloat(const char* word, float* out) {
  if (word == nullptr) return false;
  char* end = nullptr;
  const float v = std::strtof(word, &end);
  // Only a word with no leading number fails. Trailing text is accepted, so 1.5abc reads as 1.5.
  if (end == word) return false;
  *out = v;
  return true;
}

bool readInteger(const char* word, int32_t* out) {
  if (word == nullptr) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(word, &end, 10);
  if (end == word) return false;
  // Out-of-range numbers clamp like any other: keep them within 32 bits on the way.
  *out = v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v));
  return true;
}

}  // namespace

namespace act_param {

cActVector* createVectorFix(const char* const* words, int32_t count) {
  _sSerial::_sVector3d v{};
  if (!isFix(words, count, 3) || !readFloat(words[1], &v.x) || !readFloat(words[2], &v.y) ||
      !readFloat(words[3], &v.z)) {
    return nullptr;
  }
  cActVectorFix* param = new cActVectorFix;
  param->value = v;
  return param;
}

cActVector2d* createVector2dFix(const char* const* words, int32_t count) {
  _sSerial::_sVector2d v{};
  if (!isFix(words, count, 2) || !readFloat(words[1], &v.x) || !readFloat(words[2], &v.y)) return nullptr;
  cActVector2dFix* param = new cActVector2dFix;
  param->value = v;
  return param;
}

cActFloat* createFloatFix(const char* const* words, int32_t count, bool asAngle) {
  float v = 0.0f;
  if (!isFix(words, count, 1) || !readFloat(words[1], &v)) return nullptr;
  cActFloatFix* param = new cActFloatFix;
  param->value = asAngle ? v * kDegreeToRadian : v;
  return param;
}

// The words come as red, green, blue, alpha, but fromARGB takes alpha first, hence index 3 before
// 0. FIX 300 20 -5 255 gives alpha 255, red 255, green 20, blue 0.
cActColor8* createColor8Fix(const char* const* words, int32_t count) {
  int32_t rgba[4];
  if (!isFix(words, count, 4)) return nullptr;
  for (int i = 0; i < 4; ++i) {
    if (!readInteger(words[1 + i], &rgba[i])) return nullptr;
  }
  cActColor8Fix* param = new cActColor8Fix;
  param->value = _sSerial::_sColor8::fromARGB(
      static_cast<uint8_t>(cActColor8::clampStimulus(rgba[3])), static_cast<uint8_t>(cActColor8::clampStimulus(rgba[0])),
      static_cast<uint8_t>(cActColor8::clampStimulus(rgba[1])), static_cast<uint8_t>(cActColor8::clampStimulus(rgba[2])));
  return param;
}

}  // namespace act_param
