// The parameter blocks of the game's material modules and of the drop and ripple particle
// modules (game/kit2d_modules), one builder per module id, each field under its name and at
// its byte offset; goal lists and key lists become record lists. Every field is written as
// given, so a test can build the blocks the modules must refuse too.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/velkwriter/VelkWriter.h"

namespace velkwriter {

// A goal of the value goal list (28 bytes).
struct MaterialValueGoal {
  // The members stand in the order of the record's words, but the builder lists them by hand: a
  // member added here reaches the block only once valueGoal writes it too.
  float value = 1.0f;
  int32_t easing = 0;
  float duration = 0.0f;
  float power = 1.0f;
  int32_t direction = 0;
  int32_t proceed = 0;
  // Signed so that -1 can be given; it is stored as 0xFFFFFFFF.
  int32_t jump = -1;
};
// A drawn goal (36 bytes): ranges of value, duration and power.
struct MaterialRandomGoal {
  // Nothing orders the two ends of a range, so a test can give a minimum above the maximum. The
  // equal defaults make a range of zero width.
  float valueMin = 1.0f, valueMax = 1.0f;
  int32_t easing = 0;
  float durationMin = 0.0f, durationMax = 0.0f;
  float powerMin = 1.0f, powerMax = 1.0f;
  int32_t direction = 0;
  int32_t proceed = 0;
};
// A colour goal (36 bytes).
struct ColourGoal {
  // One easing, duration and power serve all three channels; alpha has its own goal list in the
  // builder.
  float r = 1.0f, g = 1.0f, b = 1.0f;
  int32_t easing = 0;
  float duration = 0.0f;
  float power = 1.0f;
  int32_t direction = 0;
  int32_t proceed = 0;
  int32_t jump = -1;
};
// A drawn colour goal (52 bytes).
struct RandomColourGoal {
  // Each channel has its own range, stored as min then max, red first. There is no jump member, as
  // in the other drawn goal.
  float rMin = 1.0f, rMax = 1.0f, gMin = 1.0f, gMax = 1.0f, bMin = 1.0f, bMax = 1.0f;
  int32_t easing = 0;
  float durationMin = 0.0f, durationMax = 0.0f;
  float powerMin = 1.0f, powerMax = 1.0f;
  int32_t direction = 0;
  int32_t proceed = 0;
};

// 2007.
Block materialValueNormalBlock(float value, int32_t target, int32_t blendMode);
// 2008.
Block materialValueRandomNormalBlock(float minimum, float maximum, int32_t randomKind, int32_t target,
                                     int32_t blendMode);
// 2009.
struct MaterialSinParam {
  // The defaults give a period of 60 between 1 at the top and 0 at the bottom. Top and bottom are
  // stored as given, even when bottom is the larger.
  float period = 60.0f;
  float top = 1.0f;
  float bottom = 0.0f;
  float phase = 0.0f;
  int32_t counterKind = 0;
  int32_t target = 0;
  int32_t blendMode = 0;
};
Block materialValueSinBlock(const MaterialSinParam& p);
// 2010.
struct MaterialRandomSinParam {
  // The four ranges default to the fixed values of MaterialSinParam, each with both ends equal.
  float periodMin = 60.0f, periodMax = 60.0f;
  float topMin = 1.0f, topMax = 1.0f;
  float bottomMin = 0.0f, bottomMax = 0.0f;
  float phaseMin = 0.0f, phaseMax = 0.0f;
  int32_t randomKind = 0;
  int32_t counterKind = 0;
  int32_t target = 0;
  int32_t blendMode = 0;
};
Block materialValueRandomSinBlock(const MaterialRandomSinParam& p);
// 2011 and 2005 (the same block).
Block materialGoalBlock(const std::vector<MaterialValueGoal>& goals, int32_t counterKind, int32_t target, int32_t blendMode);
// 2012 and 2006.
Block materialRandomGoalBlock(const std::vector<MaterialRandomGoal>& goals, int32_t randomKind, int32_t counterKind,
                              int32_t target, int32_t blendMode);
// 2072.
Block materialColorGoal2Block(const std::vector<ColourGoal>& colour, const std::vector<MaterialValueGoal>& alpha,
                              int32_t counterKind, int32_t target, int32_t blendMode);
// 2073.
Block materialColorRandomGoal2Block(const std::vector<RandomColourGoal>& colour, const std::vector<MaterialRandomGoal>& alpha,
                                    int32_t randomKind, int32_t counterKind, int32_t target, int32_t blendMode);
// 2014.
struct AngleKey {
  // Eight words, 32 bytes, in member order: the angle is the fourth word, and the colour with its
  // alpha follows.
  int32_t easing = 0;
  float power = 1.0f;
  int32_t direction = 0;
  float angle = 0.0f;
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};
// The direction and the two integers are stored in the block itself and the keys in a linked list.
// The direction is not normalised, so a zero vector is written as it stands.
Block materialColorDirBlock(float x, float y, float z, int32_t target, int32_t blendMode,
                            const std::vector<AngleKey>& keys);

// 2031.
struct DropParam {
  float origin[3] = {0.0f, 0.0f, 0.0f};
  int32_t cameraRelative = 0;
  float size[3] = {100.0f, 100.0f, 100.0f};
  // Both ends of width, length and speed are equal by default, so only the tilt range, 0 to 45,
  // has any spread.
  float widthMin = 2.0f, widthMax = 2.0f;
  float lengthMin = 16.0f, lengthMax = 16.0f;
  int32_t lengthFollowsWidth = 0;
  int32_t blendMode = 0;
  int32_t count = 16;
  // Signed, with a negative default; the sign reaches the block unchanged.
  float speedMin = -4.0f, speedMax = -4.0f;
  float alpha = 1.0f;
  // These do not follow alpha directly in the block: the builder puts four zero words between
  // them.
  float scaleLow = 1.0f, scaleHigh = 1.0f;
  float tiltLow = 0.0f, tiltHigh = 45.0f;
  float tiltX = 0.0f, tiltY = 0.0f;
};
// Gives one flat block of 27 words with no linked lists.
Block dropParticleBlock(const DropParam& p);

// 2030.
struct SizeKey {
  // The eight floats are written in this order, 32 bytes a key.
  float time = 0.0f;
  float width = 1.0f, height = 1.0f;
  float tension = 0.0f, continuity = 0.0f, bias = 0.0f, easeIn = 0.0f, easeOut = 0.0f;
};
// Two four-value colours at one time. The record is one word longer than the struct, because the
// builder writes a zero between first and second.
struct RippleColourKey {
  float time = 0.0f;
  float first[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float second[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
// Member order follows the block's word order, with each key vector standing where its list
// reference goes. The fixed zero before frameTime has no member.
struct RippleParam {
  int32_t shape = 0;
  int32_t worldMode = 0;
  float origin[3] = {0.0f, 0.0f, 0.0f};
  int32_t cameraRelative = 0;
  float radius = 10.0f;
  float box[3] = {10.0f, 10.0f, 10.0f};
  float widthMin = 8.0f, widthMax = 8.0f;
  float heightMin = 8.0f, heightMax = 8.0f;
  // A third size range, stored after the height range at words 14 and 15.
  float secondMin = 8.0f, secondMax = 8.0f;
  int32_t heightFollowsWidth = 0;
  int32_t sizeCurve = 0;
  // Empty by default, which leaves the list's word at 0; one key or more makes the builder link a
  // list.
  std::vector<SizeKey> sizeKeys;
  int32_t blendMode = 0;
  int32_t pool = 16;
  float interval = 10.0f;
  int32_t perEmission = 1;
  int32_t stopRule = 0;
  float stopLimit = 0.0f;
  int32_t lifeRule = 0;
  float life = 20.0f;
  float preRun = 0.0f;
  // The count of 1 makes one default key, time 0 with both colours all ones, so a default block
  // has a colour list. Clear the vector to build a block without one.
  std::vector<RippleColourKey> colourKeys = std::vector<RippleColourKey>(1);
  int32_t pattern = 0;
  int32_t patternResource = 0;
  float frameTime = 1.0f;
  int32_t loop = 0;
  int32_t grid = 1;
  int32_t startCell = 0;
  int32_t endCell = 0;
  int32_t backward = 0;
  int32_t randomStart = 0;
};
Block rippleParticleBlock(const RippleParam& p);

}  // namespace velkwriter
