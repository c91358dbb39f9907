// The parameter blocks of the game's motion modules (game/kit2d_modules), one builder per
// module id, each field under its name and at its byte offset; goal lists, rectangle tables
// and key lists become record lists. Every field is written as given, so a test can build the
// blocks the modules must refuse too (a shorter one: drop words from the result).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/velkwriter/VelkWriter.h"

namespace velkwriter {

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// 2078.
struct TranslateNormal2Param {
  Vec3 move;
  int32_t type = 0;
  int32_t drawArgument = 0;
};
Block translateNormal2Block(const TranslateNormal2Param& p);
// 2079 (degrees per frame) and 2077 (factors).
Block rotateNormal2Block(Vec3 degrees);
Block scaleNormal2Block(Vec3 scale);

// The six shear values, in block order.
struct Shear6 {
  float xy = 0.0f, yx = 0.0f, xz = 0.0f, yz = 0.0f, zx = 0.0f, zy = 0.0f;
};
// 2065, 2069 (rates per counter unit), 2070 (first and second ends).
Block shearNormalBlock(const Shear6& s);
Block shearAddBlock(int32_t counterKind, const Shear6& rates);
struct ShearSinParam {
  float period = 60.0f;
  float phase = 0.0f;
  int32_t counterKind = 0;
  Shear6 first;
  Shear6 second;
};
Block shearSinBlock(const ShearSinParam& p);

// 2037 (goals x, y, z).
struct TranslateSoftParam {
  int32_t curve = 0;
  float power = 1.0f;
  float duration = 30.0f;
  int32_t goal = 0;
  std::vector<Vec3> goals;
};
Block translateSoftBlock(const TranslateSoftParam& p);
// 2076 (goals of translation, rotation in degrees, scale).
struct SoftGoal {
  Vec3 translate;
  Vec3 rotate;
  Vec3 scale{1.0f, 1.0f, 1.0f};
};
struct TranslateSoft2Param {
  int32_t curve = 0;
  int32_t order = 0;
  float power = 1.0f;
  float duration = 30.0f;
  int32_t startGoal = 0;
  int32_t targetGoal = 1;
  std::vector<SoftGoal> goals;
};
Block translateSoft2Block(const TranslateSoft2Param& p);
// 2034.
Block positionSoftBlock(Vec3 position);

// 2013.
struct RotateSoftParam {
  Vec3 from;
  Vec3 to;
  float low = 0.0f;
  float high = 1.0f;
  float value = 0.0f;
};
Block rotateSoftBlock(const RotateSoftParam& p);
// 2002.
struct RotateStepParam {
  int32_t mode = 0;
  float interval = 30.0f;
  Vec3 step;
};
Block rotateStepBlock(const RotateStepParam& p);

// 2033.
struct FadeSoftParam {
  uint32_t direction = 0;
  float inDuration = 20.0f;
  float outDuration = 20.0f;
  float inDelay = 0.0f;
  float outDelay = 0.0f;
  int32_t curve = 0;
  uint32_t inTransform = 0;
  Vec3 inScale0{0.0f, 0.0f, 0.0f};
  Vec3 inScale1{1.0f, 1.0f, 1.0f};
  Vec3 inAngle0;
  Vec3 inAngle1;
  uint32_t outTransform = 0;
  Vec3 outScale1{1.0f, 1.0f, 1.0f};
  Vec3 outScale0{0.0f, 0.0f, 0.0f};
  Vec3 outAngle1;
  Vec3 outAngle0;
  uint32_t restart = 0;
};
Block fadeSoftBlock(const FadeSoftParam& p);

// 2038.
struct TransMatrixSoftParam {
  int32_t targetColumn = 0;
  int32_t targetRow = 0;
  int32_t columnPitch = 100;
  int32_t rowPitch = 100;
  int32_t columnsPerPage = 0;
  int32_t rowsPerPage = 0;
  int32_t pageX = 0;
  int32_t pageY = 0;
  int32_t columns = 1;
  int32_t rows = 1;
  float duration = 10.0f;
  int32_t curve = 0;
  uint32_t fade = 0;
  uint32_t blink = 0;
  float blinkPeriod = 60.0f;
};
Block transMatrixSoftBlock(const TransMatrixSoftParam& p);

// 2039.
struct PlaceDrawSoftParam {
  int32_t cellWidth = 32;
  int32_t cellHeight = 32;
  int32_t gapX = 0;
  int32_t gapY = 0;
  int32_t columns = 1;
  int32_t rows = 1;
  int32_t columnOrder = 0;
  int32_t pivotType = 4;
  int32_t alignment = 0;
};
Block placeDrawSoftBlock(const PlaceDrawSoftParam& p);

// 2075 (no fields), 2080, 2081.
Block matrixBlock();
Block saveMatrixBlock(uint32_t enabled, uint32_t slot);
Block loadMatrixBlock(uint32_t enabled, uint32_t slot, int32_t mode);
// 2026.
Block sortGroupOffsetBlock(int32_t offset);

// 2027: the rectangle table and the keys.
struct UVRect {
  float u = 0.0f;
  float v = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
  int32_t flipH = 0;
  int32_t flipV = 0;
};
struct UVKey {
  int32_t rect = 0;
  int32_t interpolation = 0;
  float duration = 10.0f;
  float power = 1.0f;
  int32_t easeIn = 0;
  int32_t advance = 1;
};
struct UVSetParam {
  int32_t textureEntry = 0;
  int32_t textureNumber = 0;
  uint32_t interpolate = 0;
  float scaleU = 1.0f;
  float scaleV = 1.0f;
  int32_t anchor = 4;
  std::vector<UVRect> rects;
  std::vector<UVKey> keys;
};
Block uvSetBlock(const UVSetParam& p);

// 2082 and 2048.
Block billBoardMatrixBlock(uint32_t enabled);
struct RotateBillboardParam {
  int32_t mode = 0;
  float distance = 0.0f;
  int32_t axis = 1;
};
Block rotateBillboardBlock(const RotateBillboardParam& p);

}  // namespace velkwriter
