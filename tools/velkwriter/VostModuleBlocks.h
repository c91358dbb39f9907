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

// The counters' digit table: one record per position (position 0 the leftmost).
struct CounterDigit {
  float gap = 0.0f;
  float drop = 0.0f;
  float scaleW = 1.0f;
  float scaleH = 1.0f;
  float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int32_t cellOffset = 0;
  int32_t fixedCell = -1;
  int32_t keep = 0;
};
Block counterDigitTable(const std::vector<CounterDigit>& digits);

// 2067.
struct CounterDraw2Param {
  int32_t resource = 0;
  int32_t textureNo = 0;
  int32_t textureMode = 0;
  int32_t queueOrder = 1;
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  int32_t cellsPerRow = 0;
  int32_t cellsPerColumn = 0;
  int32_t zeroMode = 0;
  int32_t sign = 0;
  int32_t plusCell = 0;
  int32_t minusCell = 0;
  int32_t specialState = 0;
  int32_t specialCell = 0;
  int32_t shadow = 0;
  float shadowX = 0.0f;
  float shadowY = 0.0f;
  float shadowColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  int32_t anchor = 0;
  int32_t value = 0;
  int32_t mask = 0;
  std::vector<CounterDigit> digits;
};
Block counterDraw2Block(const CounterDraw2Param& p);

// 2025 and 2049 (high and low parts at 72 and 76 for 2049).
struct CounterDrawParam {
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  int32_t cellsPerRow = 0;
  int32_t cellsPerColumn = 0;
  int32_t zeroMode = 0;
  int32_t sign = 0;
  int32_t plusCell = 0;
  int32_t minusCell = 0;
  int32_t fill = 0;
  int32_t fillCell = 0;
  int32_t shadowMode = 0;
  float shadowX = 0.0f;
  float shadowY = 0.0f;
  float shadowColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  int32_t anchor = 0;
  int32_t value = 0;  // 2025
  int32_t high = 0;   // 2049
  int32_t low = 0;    // 2049
  std::vector<CounterDigit> digits;
};
Block counterDrawBlock(const CounterDrawParam& p);
Block counterDrawExBlock(const CounterDrawParam& p);

// The shared fields of the outline-font texts (2046, 2051, 2062, 2050, 2052, 2071), each
// module's builder placing those its block holds at its own offsets.
struct FitTextParam {
  int32_t slot = 0;
  int32_t staticText = -1;
  int32_t sortGroup = 0;
  uint32_t width = 24;
  uint32_t height = 0;
  int32_t spacing = 0;
  int32_t linePitch = 32;
  int32_t align = 0;
  int32_t vertical = 1;
  int32_t bold = 0;
  int32_t boldStrength = 0;
  int32_t italic = 0;
  int32_t outline = 0;
  uint32_t outlineWidth = 2;
  float outlineColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // R, G, B, brightness
  int32_t verticalOffset = 0;
  int32_t shadow = 0;
  int32_t shadowX = 2;
  int32_t shadowY = -2;
  float shadowColor[5] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f};  // R, G, B, alpha, brightness
  int32_t advanceH = 0;
  int32_t advanceV = 0;
};
Block fitDrawBlock(const FitTextParam& p);    // 2046
Block fitDrawExBlock(const FitTextParam& p);  // 2051
Block fitDraw2Block(const FitTextParam& p);   // 2062

// A line of the text arrays.
struct FitLine {
  int32_t staticText = -1;
  int32_t sortStep = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t useShared = 1;
  FitTextParam own;  // the line's own size, alignment and style
};
struct FitArrayParam {
  FitTextParam shared;
  int32_t xStep = 0;
  int32_t yStep = 0;  // the line pitch of 2071
  std::vector<FitLine> lines;
};
Block fitArrayTextBlock(const FitArrayParam& p);    // 2050
Block fitArrayTextExBlock(const FitArrayParam& p);  // 2052
Block fitArrayText2Block(const FitArrayParam& p);   // 2071

// 2029 (entry records of 36 bytes) and 2066 (40, with the mask word).
struct ListEntry {
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float scaleW = 1.0f;
  float scaleH = 1.0f;
  float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int32_t pattern = 0;
  int32_t mask = 0;
};
struct ListDrawParam {
  int32_t resource = 0;
  int32_t texture = 0;
  int32_t blendMode = 0;
  float cellWidth = 32.0f;
  float cellHeight = 32.0f;
  float gapX = 0.0f;
  float gapY = 0.0f;
  int32_t textureMode = 0;
  int32_t direction = 1;
  int32_t shadow = 0;
  float shadowX = 0.0f;
  float shadowY = 0.0f;
  float shadowColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int32_t anchor = 0;
  std::vector<ListEntry> entries;
};
Block listDrawBlock(const ListDrawParam& p);
Block listDraw2Block(const ListDrawParam& p);

// 2036 (52 bytes) and 2068 (56, with the mask word).
struct CopyDrawParam {
  int32_t count = 1;
  int32_t stepMode = 0;
  int32_t stepOrder = 0;
  float translate[3] = {0.0f, 0.0f, 0.0f};
  float scale[3] = {1.0f, 1.0f, 1.0f};
  float rotate[3] = {0.0f, 0.0f, 0.0f};
  int32_t groupStep = 0;
  uint32_t mask = 0;
};
Block copyDrawBlock(const CopyDrawParam& p);
Block copyDraw2Block(const CopyDrawParam& p);

// 2044 and 2063: the timing header of colour and motion records, the records and the block
// (2044's layer records end before the mask word, its motion records before the scales).
struct LayerTiming {
  float duration = 60.0f;
  int32_t curve = 1;
  int32_t repeat = 1;
  int32_t direction = 0;
};
struct LayerColour {
  LayerTiming timing;
  float red[2] = {1.0f, 1.0f};
  float green[2] = {1.0f, 1.0f};
  float blue[2] = {1.0f, 1.0f};
  float alpha[2] = {1.0f, 1.0f};
  float brightness[2] = {1.0f, 1.0f};
};
struct LayerMotion {
  LayerTiming timing;
  int32_t x[2] = {0, 0};
  int32_t y[2] = {0, 0};
  float angleX[2] = {0.0f, 0.0f};
  float angleY[2] = {0.0f, 0.0f};
  float angleZ[2] = {0.0f, 0.0f};
  float scaleX[2] = {1.0f, 1.0f};
  float scaleY[2] = {1.0f, 1.0f};
  float scaleZ[2] = {1.0f, 1.0f};
};
struct LayerUV {
  int32_t resource = 0;
  int32_t texture = 0;
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  uint32_t flipU = 0;
  uint32_t flipV = 0;
};
struct LayerRecord {
  int32_t pattern = 0;
  int32_t motion = 0;
  int32_t colour = -1;
  int32_t blend = 0;
  int32_t pivot = 4;
  int32_t placement = 0;
  int32_t sortOffset = 0;
  int32_t x = 0;
  int32_t y = 0;
  float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  uint32_t mask = 0;
};
struct LayerDrawParam {
  int32_t hidden = 0;
  uint32_t cellMode = 1;
  int32_t gridOrder = 0;
  int32_t gridResource = 0;
  int32_t gridTexture = 0;
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  uint32_t flipU = 0;
  uint32_t flipV = 0;
  std::vector<LayerUV> uvs;
  std::vector<LayerColour> colours;
  std::vector<LayerMotion> motions;
  std::vector<LayerRecord> layers;
};
Block layerDrawBlock(const LayerDrawParam& p);
Block layerDraw2Block(const LayerDrawParam& p);

// A module record of the id with the block (none for an empty one, as 2028 has), the
// authored key (-1: none) and an open window from frame 0.
Mom vostMom(uint32_t id, Block param, int32_t key = -1);

}  // namespace velkwriter
