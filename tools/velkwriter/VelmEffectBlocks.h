// The parameter blocks of the kit's effect modules (kit2d/momentum): the line emitter (102),
// the blur belt (120), the node belt (121), the billboard tail (122), the lightning (600), the
// texture screen (611) and the three bitmap-font text modules (1000 to 1002), one builder per
// module id, each field under its name at its byte offset; lists and referenced items become
// linked blocks the trunk writer lists for POF0. Fields are written as given, so tests can
// build the blocks the modules refuse.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/velkwriter/VelkWriter.h"
#include "tools/velkwriter/VelmParticleBlocks.h"

namespace velkwriter {

// ---- Module 122 (104 bytes) ----
struct BillboardTailParam {
  int32_t gateSource = 0;
  float startTime = 0.0f;
  float emissionEnd = -1.0f;
  float fade = 30.0f;
  int32_t historyField = 7;  // H - 1
  int32_t segmentField = 7;  // n - 1
  float alphaDecrease = 0.1f;
  int32_t uvMode = 0;
  int32_t blendMode = 4;
  int32_t node = -1;
  float headWidth = 8.0f;
  float tailWidth = 0.0f;
  int32_t orientation = 1;
  int32_t interpolation = 1;  // 0 spline
  float offset[3] = {0.0f, 0.0f, 0.0f};
  float colour[3] = {1.0f, 1.0f, 1.0f};
  float headAlpha = 1.0f;
  float shift = 0.0f;
  float fb[4] = {0.0f, 800.0f, 0.0f, 600.0f};  // x0, x1, y0, y1
};
Block billboardTailBlock(const BillboardTailParam& p);

// ---- Module 120 (144 bytes) ----
struct BlurBeltEdge {
  int32_t node = 0;
  float offset[3] = {0.0f, 0.0f, 0.0f};
  float colour[3] = {1.0f, 1.0f, 1.0f};
  float alpha = 1.0f;
  int32_t revisionMode = 0;
  float revision = 0.0f;
  float uvShift = 0.0f;
};
struct BlurBeltParam {
  int32_t gateSource = 0;
  float startTime = 0.0f;
  float emissionEnd = -1.0f;
  float fade = 30.0f;
  int32_t historyField = 7;
  int32_t segmentField = 7;
  float alphaDecrease = 0.1f;
  int32_t uvMode = 0;
  int32_t blendMode = 4;
  BlurBeltEdge edge[2];
  float shift = 0.0f;
  float fb[4] = {0.0f, 800.0f, 0.0f, 600.0f};
};
Block blurBeltBlock(const BlurBeltParam& p);

// ---- Module 121 (24 bytes) ----
struct NodeBeltEntry {
  int32_t node = 0;
  float width = 4.0f;
  float offset[3] = {0.0f, 0.0f, 0.0f};
  float alpha = 1.0f;
  float colour[3] = {1.0f, 1.0f, 1.0f};
};
struct NodeBeltParam {
  int32_t bandLength = 8;
  int32_t framesPerStep = 4;
  float cameraShift = 0.0f;
  int32_t preRoll = 0;
  int32_t blendMode = 4;
  std::vector<NodeBeltEntry> nodes;
};
Block nodeBeltBlock(const NodeBeltParam& p);

// ---- Module 102 (148 bytes) ----
struct LineExParam {
  int32_t kind = 1;
  int32_t points = 4;
  int32_t startKind = 0;
  float startOffset[3] = {0.0f, 0.0f, 0.0f};
  uint32_t cameraRelative = 0;
  float radius = 0.0f;
  float box[3] = {0.0f, 0.0f, 0.0f};
  float width = 2.0f;
  int32_t surface = 0;
  int32_t blendMode = 4;
  float emissionEnd = 1000.0f;
  float interval = 3.0f;
  float life = 10.0f;
  int32_t perEmission = 1;
  int32_t velocityKind = 0;
  float velocity[3][2] = {};
  float radialSpeed[2] = {0.0f, 0.0f};
  float acceleration[3][2] = {};
  float slope = 0.0f;
  int32_t clamp = 0;
  std::vector<ParticleColourKey> colourKeys = {ParticleColourKey{}};
  uint32_t colourLoop = 0;
};
Block lineExBlock(const LineExParam& p);

// ---- Module 600 (52 bytes) ----
struct ThunderStyle {
  float amplitude[3] = {0.0f, 0.0f, 0.0f};
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};     // R, G, B, A
  float tolerance[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // R, G, B, A
};
struct ThunderNode {
  float time = 0.0f;
  int32_t kind = 0;
  int32_t nodeNumber = 0;
  float position[3] = {0.0f, 0.0f, 0.0f};
  float range[3] = {0.0f, 0.0f, 0.0f};
  float tension = 0.0f, continuity = 0.0f, bias = 0.0f, easeIn = 0.0f, easeOut = 0.0f;
};
struct ThunderParam {
  uint32_t segments = 10;
  float pull = 0.0f;
  uint32_t strips = 1;
  int32_t textureLength = 1;
  int32_t blendMode = 4;
  int32_t leafColourMode = 0;
  float halfWidth = 2.0f;
  float widthRange = 0.0f;
  ThunderStyle style[3];  // first, middle, last
  float nodeInterval = 0.0f;
  float pointInterval = 0.0f;
  uint32_t ramp[2] = {0, 0};
  std::vector<ThunderNode> nodes;
};
Block thunderBlock(const ThunderParam& p);

// ---- Module 611 (76 bytes) ----
struct TexScreenCorner {
  float start[2] = {0.0f, 0.0f};
  float end[2] = {0.0f, 0.0f};
  int32_t positionTime[2] = {0, 0};
  float colourStart[4] = {255.0f, 255.0f, 255.0f, 255.0f};  // A, R, G, B
  float colourEnd[4] = {255.0f, 255.0f, 255.0f, 255.0f};
  int32_t colourTime[2] = {0, 0};
};
struct TexScreenParam {
  int32_t follow = 0;
  int32_t sortOffset = 0;
  int32_t blendMode = 3;
  uint32_t attributeOption = 0;
  int32_t mode = 0;
  float scroll[2] = {0.0f, 0.0f};
  int32_t scrollTime[2] = {0, 0};  // A, B
  float depth = 0.0f;
  float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
  TexScreenCorner corners[4];
  uint32_t leafColour = 0;
};
Block texScreenBlock(const TexScreenParam& p);

// ---- Modules 1000 to 1002 ----
// A colour as the text modules store it: R, G, B words.
struct TextColour {
  uint32_t r = 255, g = 255, b = 255;
};
struct FontSetParam {
  int32_t text = 0;
  int32_t offset[2] = {0, 0};
  float z = 0.0f;
  float opacity = 1.0f;
  float scale[2] = {1.0f, 1.0f};
  int32_t shadow = 0;
  TextColour corners[4];
};
Block fontSetBlock(const FontSetParam& p);

struct TextBoxParam {
  int32_t text = 0;
  int32_t font = 0;
  int32_t vertical = 0;
  int32_t anchor[2] = {0, 0};
  int32_t box[2] = {200, 100};
  float z = 0.0f;
  float opacity = 1.0f;
  float scale[2] = {1.0f, 1.0f};
  float spacingY = 0.0f;
  float spacingX = 0.0f;
  int32_t shadow = 0;
  int32_t align = 0;
  int32_t kinsoku = 1;
  int32_t blend = 0;
  // Palette entries 0 to 15, four corners each (the text box's only; fewer leave the rest
  // without a reference).
  std::vector<std::vector<TextColour>> palette;
};
Block textBoxBlock(const TextBoxParam& p);

struct TextBoxEasyParam {
  TextBoxParam base;  // 0x00 to 0x40 (its palette is not written)
  std::vector<std::vector<TextColour>> table;  // the palette table, four corners each
  // The optional fields; words 26 and 27 are written when these are set.
  bool optional = false;
  bool sortGroupField = false;
  int32_t shrink = 0;
  int32_t keepAspect = 0;
  int32_t breakSpace = 0;
  int32_t background = 0;
  int32_t backgroundColour[4] = {0, 0, 0, 255};  // R, G, B, A
  int32_t sortGroup = -1;
};
Block textBoxEasyBlock(const TextBoxEasyParam& p);

}  // namespace velkwriter
