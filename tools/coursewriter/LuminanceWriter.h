// The road's baked luminance file (".lm", beside an environment's model): u32 count, then one
// colour word (0xAARRGGBB) per vertex of the road collision, in vertex order. The game bakes it
// by drawing the course model from one unit above each road vertex, looking straight down, into
// a 16 x 16 target (30 degrees of view, near 0.1, far 100, cleared to opaque black) and
// averaging the pixels; a tree without the file bakes it on the first race of each time and
// weather. The writer computes the same picture on the processor: one ray through each pixel's
// centre, the nearest scenery triangle it meets in that range gives the pixel its colour.
//
// What the bake sees of the scenery depends on the time: by night every material but the road
// shadow is drawn in its vertex colour without textures; by day only the road's shadow materials
// are drawn (through the shadow-map programs), so scenery without them bakes to the clear colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/coursewriter/CourseWriter.h"
#include "tools/coursewriter/RoadWriter.h"

namespace coursewriter {

// One triangle of the course model as the bake may draw it.
struct SceneryTriangle {
  float p[3][3];
  uint32_t colour = 0xFFFFFFFFu;  // its vertex colour, 0xAARRGGBB
  bool roadShadow = false;        // a material of shader "roadShadow" or "road"
};

inline constexpr uint32_t kLuminanceClear = 0xFF000000u;
inline constexpr int kLuminanceTarget = 16;

// The averaged view from above each vertex: one colour per vertex.
std::vector<uint32_t> bakeLuminance(const std::vector<RoadVertex>& vertices,
                                    const std::vector<SceneryTriangle>& scenery, bool night);
Bytes luminanceFile(const std::vector<uint32_t>& colours);
// "<model file>.<course>_<day|ngt>_<dry|rgn>.lm", the name the course model looks for.
std::string luminanceFileName(const std::string& modelFile, const std::string& course, bool night, bool rain);

}  // namespace coursewriter
