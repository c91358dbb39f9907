// The eight compact curve kinds in one list, by type identifier: X(identifier, class) for each.
// The factory, the holder's stored form and the tests take the family from here.
#pragma once

#include "animation/AnimCurveFloatPlotPrimitive.h"
#include "animation/AnimCurveFloatPrimitive.h"
#include "animation/AnimCurveQuaternionCompound.h"
#include "animation/AnimCurveQuaternionPrimitive.h"
#include "animation/AnimCurveShortPlotPrimitive.h"
#include "animation/AnimCurveShortPrimitive.h"
#include "animation/AnimCurveVec3Compound.h"
#include "animation/AnimCurveVec3Primitive.h"

#define PELU_COMPACT_CURVE_KINDS(X)        \
  X(1, pelu::AnimCurveFloatPrimitive)      \
  X(2, pelu::AnimCurveFloatPlotPrimitive)  \
  X(3, pelu::AnimCurveShortPrimitive)      \
  X(4, pelu::AnimCurveShortPlotPrimitive)  \
  X(5, pelu::AnimCurveVec3Primitive)       \
  X(6, pelu::AnimCurveVec3Compound)        \
  X(7, pelu::AnimCurveQuaternionPrimitive) \
  X(8, pelu::AnimCurveQuaternionCompound)
