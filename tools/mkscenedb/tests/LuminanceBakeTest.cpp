// The road luminance bake of the course writer (mkscenedb --luminance): scenes under one road
// vertex whose averaged view is known pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/coursewriter/LuminanceWriter.h"

namespace {

using coursewriter::SceneryTriangle;

SceneryTriangle triangle(const float (&p)[3][3], uint32_t colour, bool roadShadow = false) {
  SceneryTriangle t;
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < 3; ++k) t.p[c][k] = p[c][k];
  }
  t.colour = colour;
  t.roadShadow = roadShadow;
  return t;
}

constexpr uint32_t kWhite = 0xFFFFFFFFu, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u;

// The ground under the vertex (one unit below the eye), wider than the view.
SceneryTriangle ground(uint32_t colour, bool roadShadow = false) {
  return triangle({{-10, 0, -10}, {30, 0, -10}, {-10, 0, 30}}, colour, roadShadow);
}

TEST(LuminanceBake, AveragesTheViewFromAboveTheVertex) {
  struct Case {
    std::string name;
    std::vector<SceneryTriangle> scenery;
    bool night;
    uint32_t expected;
  };
  // The target's 16 x 16 pixel centres lie off its middle lines: half the view is 128 pixels,
  // a quarter 64; a channel's average is its sum over 256, truncated.
  const Case cases[] = {
      {"ground", {ground(kWhite)}, true, kWhite},
      {"nothing under the eye", {}, true, coursewriter::kLuminanceClear},
      {"the half of the view with x below the eye's",
       {triangle({{0, 0, -10}, {0, 0, 10}, {-10, 0, 0}}, kWhite)}, true, 0xFF7F7F7Fu},
      {"the quarter with x and z below the eye's",
       {triangle({{0, 0, 0}, {-10, 0, 0}, {0, 0, -10}}, kWhite)}, true, 0xFF3F3F3Fu},
      {"beside the view", {triangle({{2, 0, -10}, {2, 0, 10}, {10, 0, 0}}, kWhite)}, true,
       coursewriter::kLuminanceClear},
      {"above the eye", {triangle({{-10, 2, -10}, {30, 2, -10}, {-10, 2, 30}}, kWhite)}, true,
       coursewriter::kLuminanceClear},
      {"beyond the far plane", {triangle({{-90, -120, -90}, {270, -120, -90}, {-90, -120, 270}}, kWhite)}, true,
       coursewriter::kLuminanceClear},
      // Of two at the same depth the later one shows.
      {"two grounds", {ground(kRed), ground(kGreen)}, true, kGreen},
      {"two grounds the other way", {ground(kGreen), ground(kRed)}, true, kRed},
      // A wall reaching above the eye, a tenth to the side: the five pixel columns whose rays
      // meet it before the ground (a of at least 7/16) are red, 80 pixels.
      {"a wall through the eye's height",
       {ground(kWhite), triangle({{0.1f, -50, -50}, {0.1f, -50, 50}, {0.1f, 50, 0}}, kRed)}, true, 0xFFFFAFAFu},
      // By day only the road shadow is drawn; by night all but it.
      {"road shadow by day", {ground(kWhite, true)}, false, kWhite},
      {"road shadow by night", {ground(kWhite, true)}, true, coursewriter::kLuminanceClear},
      {"scenery by day", {ground(kWhite)}, false, coursewriter::kLuminanceClear},
  };
  const std::vector<coursewriter::RoadVertex> vertex{{0, 0, 0, 0, 1, 0}};
  for (const Case& c : cases) {
    const std::vector<uint32_t> colours = coursewriter::bakeLuminance(vertex, c.scenery, c.night);
    ASSERT_EQ(colours.size(), 1u) << c.name;
    EXPECT_EQ(colours[0], c.expected) << c.name << ": " << std::hex << colours[0];
  }
}

// Every vertex gets its own view: a vertex beside the wall's other side sees no wall.
TEST(LuminanceBake, OneViewPerVertex) {
  const std::vector<SceneryTriangle> scenery{
      ground(kWhite), triangle({{0.1f, -50, -50}, {0.1f, -50, 50}, {0.1f, 50, 0}}, kRed)};
  const std::vector<coursewriter::RoadVertex> vertices{{0, 0, 0, 0, 1, 0}, {5, 0, 0, 0, 1, 0}, {0.2f, 0, 0, 0, 1, 0}};
  const std::vector<uint32_t> colours = coursewriter::bakeLuminance(vertices, scenery, true);
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0], 0xFFFFAFAFu);
  EXPECT_EQ(colours[1], kWhite);
  // Beyond the wall, on its other side: the columns of a below -7/16 are red.
  EXPECT_EQ(colours[2], 0xFFFFAFAFu);
}

}  // namespace
