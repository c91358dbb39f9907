// _sMatrixStack: the engine's stack of 4 x 4 float matrices (16 entries). The start-up hooks
// reset it to one identity matrix; drawing code pushes and pops around nested transforms.
#pragma once

#include <cstdint>

class _sMatrixStack {
public:
  static constexpr int32_t kDepth = 16;

  // Row-major 4 x 4 matrix.
  struct Matrix {
    float m[4][4];
  };

  static Matrix mtx_table[kDepth];
  static Matrix* pCurrentMtxStack;  // the current entry
  static int32_t mtx_stack_count;   // depth: index of the current entry

  // One identity matrix: current entry the first, depth 0.
  static void reset();
  // Copies the current entry into the next one and makes it current; false when full.
  static bool push();
  // Back to the previous entry; false at depth 0.
  static bool pop();
  static void loadIdentity();
};
