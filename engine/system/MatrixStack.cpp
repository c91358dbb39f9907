// The engine's matrix stack.
#include "engine/system/MatrixStack.h"

// The depth and the pointer move together, so between calls pCurrentMtxStack points at
// mtx_table[mtx_stack_count]. The table starts as zeros, and reset makes the first entry an
// identity.
_sMatrixStack::Matrix _sMatrixStack::mtx_table[kDepth] = {};
_sMatrixStack::Matrix* _sMatrixStack::pCurrentMtxStack = &_sMatrixStack::mtx_table[0];
int32_t _sMatrixStack::mtx_stack_count = 0;

void _sMatrixStack::loadIdentity() {
  Matrix& current = *pCurrentMtxStack;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) current.m[r][c] = r == c ? 1.0f : 0.0f;
  }
}

void _sMatrixStack::reset() {
  pCurrentMtxStack = &mtx_table[0];
  mtx_stack_count = 0;
  loadIdentity();
}

bool _sMatrixStack::push() {
  // The highest index is 15: after a reset 15 pushes succeed, and the next returns false with
  // nothing changed.
  if (mtx_stack_count + 1 >= kDepth) return false;
  mtx_table[mtx_stack_count + 1] = mtx_table[mtx_stack_count];
  ++mtx_stack_count;
  pCurrentMtxStack = &mtx_table[mtx_stack_count];
  return true;
}

bool _sMatrixStack::pop() {
  if (mtx_stack_count <= 0) return false;
  --mtx_stack_count;
  pCurrentMtxStack = &mtx_table[mtx_stack_count];
  return true;
}
