// The parameter blocks of the game's draw modules (game/vostmodules), one builder per module
// id, each field under its name and at its byte offset; references become offset fields that
// the trunk writer lists for POF0. Every field is written as given, so a test can build the
// blocks the modules must refuse too (a shorter one: drop words from the result).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/velkwriter/VelkWriter.h"

namespace velkwriter {

// 2045 (the first 24 bytes) and 2061 (36 bytes).
struct PrimitiveDrawParam {
  float width = 0.0f;
  float height = 0.0f;
  uint32_t blendMode = 0;
  int32_t sortGroup = 0;
  int32_t pivotType = 4;
  int32_t wrapU = 0;
  int32_t wrapV = 0;
  int32_t maskFlag = 0;
};
Block primitiveDrawBlock(const PrimitiveDrawParam& p);
Block primitiveDraw2Block(const PrimitiveDrawParam& p);

// 2060.
struct PrimitiveDrawMaskParam {
  float width = 0.0f;
  float height = 0.0f;
  int32_t pivotType = 4;
  int32_t wrapU = 0;
  int32_t wrapV = 0;
};
Block primitiveDrawMaskBlock(const PrimitiveDrawMaskParam& p);

// 2042.
Block primitiveShaderBlock(int32_t shaderId);

// 2015.
struct VyntDrawParam {
  int32_t drawSwitch = 1;
  int32_t colorSource = 0;
  int32_t sceneManager = 0;
};
Block vyntDrawBlock(const VyntDrawParam& p);

// 2043.
struct BlendDrawParam {
  int32_t target = 0;
  int32_t inFrontOfCamera = 0;
  float transparency = 0.0f;
};
Block blendDrawBlock(const BlendDrawParam& p);

// 2004.
struct ShadowDrawParam {
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float red = 1.0f;
  float green = 1.0f;
  float blue = 1.0f;
  float alpha = 1.0f;
};
Block shadowDrawBlock(const ShadowDrawParam& p);

// 2040.
struct AlignDrawParam {
  int32_t cellWidth = 0;
  int32_t cellHeight = 0;
  int32_t layout = 1;
  int32_t gap = 0;
  int32_t count = 1;
  int32_t columnOrder = 0;
  int32_t direction = 0;
  int32_t alignment = 0;
  int32_t pivotType = 4;
  int32_t gapOnly = 0;
};
Block alignDrawBlock(const AlignDrawParam& p);

// 2003: the key order and the key list (a record list of key data).
struct ResourceSwitchKey {
  float minDuration = 1.0f;
  float maxDuration = 1.0f;
  int32_t interpolation = 0;
  float exponent = 1.0f;
  std::vector<int32_t> probabilities;
};
struct ResourceSwitchParam {
  int32_t keyOrder = 0;
  std::vector<ResourceSwitchKey> keys;
};
Block resourceSwitchBlock(const ResourceSwitchParam& p);

// 2053.
struct DrawParamParam {
  int32_t visible = 1;
  int32_t sortGroup = 0;
};
Block drawParamBlock(const DrawParamParam& p);

// 2047.
struct DBAccessParam {
  int32_t first = 0;
  int32_t second = 0;
};
Block dbAccessBlock(const DBAccessParam& p);

// 2000.
struct VynttestParam {
  float speedX = 0.0f;
  float speedY = 0.0f;
  float speedZ = 0.0f;
  int32_t counterKind = 0;
};
Block vynttestBlock(const VynttestParam& p);

// A module record of the id with the block (none for an empty one, as 2028 has), the
// authored key (-1: none) and an open window from frame 0.
Mom vostMom(uint32_t id, Block param, int32_t key = -1);

}  // namespace velkwriter
