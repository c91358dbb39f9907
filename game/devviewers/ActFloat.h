// The moving float animators. One update is one frame:
// - cActFloatLinear: from fStart to fEnd over slDuration frames; with bStop it holds the end,
//   without it the value runs on along the same line.
// - cActFloatRationalHoming: fStart + (fTarget - fStart) x fRate on every update.
// - cActFloatDamper: a first-order lag behind its source, closing the fraction fRate of the gap
//   each frame (the first update copies the source).
// - cActFloatInterpolate: from one operand's value to the other's over slDuration frames while
//   both keep moving.
// - cActFloatStrip: piecewise linear through nodes (frame, value) in the frame count.
// Composites own their operands and delete them with themselves; every field is public.
#pragma once

#include <cstdint>

#include "game/util/ActionParam.h"

class cActFloatLinear : public cActFloat {
public:
  void update() override;

  int32_t slDuration = 0;  // frames
  float fStart = 0.0f;
  float fEnd = 0.0f;
  int32_t slCount = 0;  // frames elapsed
  bool bStop = false;   // hold at the end
};

class cActFloatRationalHoming : public cActFloat {
public:
  void update() override;

  float fStart = 0.0f;
  float fTarget = 0.0f;
  float fRate = 0.0f;
};

class cActFloatDamper : public cActFloat {
public:
  cActFloatDamper() = default;
  ~cActFloatDamper() override;
  cActFloatDamper(const cActFloatDamper&) = delete;
  cActFloatDamper& operator=(const cActFloatDamper&) = delete;

  // Nothing without a source.
  void update() override;

  bool bFirst = true;
  cActFloat* pSource = nullptr;  // owned
  float fRate = 1.0f;
};

class cActFloatInterpolate : public cActFloat {
public:
  cActFloatInterpolate() = default;
  ~cActFloatInterpolate() override;
  cActFloatInterpolate(const cActFloatInterpolate&) = delete;
  cActFloatInterpolate& operator=(const cActFloatInterpolate&) = delete;

  // Nothing unless both operands are there; without a duration only pTo runs and is copied.
  void update() override;

  cActFloat* pFrom = nullptr;  // owned
  cActFloat* pTo = nullptr;    // owned
  int32_t slCount = 0;
  int32_t slDuration = 0;
};

class cActFloatStrip : public cActFloat {
public:
  struct sNode {
    int32_t slFrame;
    float fValue;
  };

  cActFloatStrip() = default;
  ~cActFloatStrip() override;
  cActFloatStrip(const cActFloatStrip&) = delete;
  cActFloatStrip& operator=(const cActFloatStrip&) = delete;

  // Frees any nodes held, then makes n nodes at frame 0, value 0 (none for n of 0 or less).
  void create(int32_t n);
  // Writes node index; an index outside the nodes is not written.
  void setNode(int32_t index, int32_t frame, float value);
  // Frees the nodes.
  void destroy();
  // The first segment whose node frames enclose the count sets the value (a segment of two
  // nodes at the same frame gives its second node's value); outside every segment the value
  // stays. The count grows on every update.
  void update() override;

  sNode* pNode = nullptr;  // owned array of slNodeNumber nodes
  int32_t slNodeNumber = 0;
  int32_t slCount = 0;
};
