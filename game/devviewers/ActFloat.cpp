/*
 * Computes one float per update from a frame count, from fixed end values or from other animators.
 * The counting animators set the value first and step the count afterwards, so the first update
 * shows the state at count 0. The damper and the interpolation update their operands before
 * reading them, so an operand given to two holders would run twice a frame and be deleted twice.
 */
#include "game/devviewers/ActFloat.h"

#include <climits>
#include <cstddef>

#include "game/devviewers/ActLinear.h"

using act_linear::advance;
using act_linear::ratio;

void cActFloatLinear::update() {
  if (slDuration < 1) {
    fValue = fEnd;
    return;
  }
  // From 2 to 6 over 4 frames the updates give 2, 3, 4, 5, 6; then 6 again with bStop, or 7
  // without it.
  fValue = fStart + ratio(slCount, slDuration) * (fEnd - fStart);
  // Without the stop the count runs on; it stops only where 32 bits end.
  advance(slCount, bStop ? slDuration : INT32_MAX);
}

// Measured from fStart, not from the last value, so the result changes only when a field does.
void cActFloatRationalHoming::update() { fValue = fStart + (fTarget - fStart) * fRate; }

cActFloatDamper::~cActFloatDamper() { delete pSource; }

void cActFloatDamper::update() {
  if (pSource == nullptr) return;
  pSource->update();
  if (bFirst) {
    bFirst = false;
    fValue = pSource->fValue;
    return;
  }
  // With a rate of 0.25 and a source steady at 8, a value of 0 goes to 2, then 3.5.
  fValue += (pSource->fValue - fValue) * fRate;
}

cActFloatInterpolate::~cActFloatInterpolate() {
  delete pFrom;
  delete pTo;
}

void cActFloatInterpolate::update() {
  if (pFrom == nullptr || pTo == nullptr) return;
  if (slDuration < 1) {
    pTo->update();
    fValue = pTo->fValue;
    return;
  }
  pFrom->update();
  pTo->update();
  fValue = pFrom->fValue + ratio(slCount, slDuration) * (pTo->fValue - pFrom->fValue);
  advance(slCount, slDuration);
}

cActFloatStrip::~cActFloatStrip() { destroy(); }

void cActFloatStrip::create(int32_t n) {
  destroy();
  if (n <= 0) return;
  pNode = new sNode[static_cast<size_t>(n)]();
  slNodeNumber = n;
}

// Nodes are not sorted here; give them rising frames, since update only looks between neighbours.
void cActFloatStrip::setNode(int32_t index, int32_t frame, float value) {
  if (pNode == nullptr || index < 0 || index >= slNodeNumber) return;
  pNode[index] = sNode{frame, value};
}

void cActFloatStrip::destroy() {
  delete[] pNode;
  pNode = nullptr;
  slNodeNumber = 0;
}

void cActFloatStrip::update() {
  if (pNode != nullptr && slNodeNumber >= 2) {
    for (int32_t i = 1; i < slNodeNumber; ++i) {
      const sNode& a = pNode[i - 1];
      const sNode& b = pNode[i];
      // Both ends count as inside, so at a frame shared by two segments the earlier one sets the
      // value.
      if (a.slFrame > slCount || slCount > b.slFrame) continue;
      if (a.slFrame == b.slFrame) {
        fValue = b.fValue;  // no length to divide by: the segment's end
      } else {
        // Frame differences in 64 bits: nodes may lie anywhere in the 32-bit range.
        const float done = static_cast<float>(static_cast<int64_t>(slCount) - a.slFrame);
        const float length = static_cast<float>(static_cast<int64_t>(b.slFrame) - a.slFrame);
        fValue = a.fValue + (b.fValue - a.fValue) * done / length;
      }
      break;
    }
  }
  advance(slCount, INT32_MAX);
}
