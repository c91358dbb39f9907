// The maths layer's matrix calls on the current matrix, and the display size. The current
// matrix is the top of the matrix stack that all environments share, so the calls work the
// same whichever environment is current (and before the first one).
#include "kit2d/render/xol_matrix.h"

#include "engine/system/System.h"
#include "kit2d/render/xol_env.h"

namespace {

// Asked for again on each use, because a push or pop moves the top; a pointer kept across either
// would no longer name the current matrix.
QetMatrix* current() { return XolEnv::GetCurrentMatrix(); }

}  // namespace

// After a 0 nothing was added, so the caller must skip the matching pop, or it would drop an entry
// pushed elsewhere.
int XolMatrixPush() { return XolEnv::PushMatrix(); }

int XolMatrixPop() { return XolEnv::PopMatrix(); }

QetMatrix* XolMatrixGetCurrent() { return current(); }

void XolMatrixSet(const QetMatrix* m) { XolEnv::SetCurrentMatrix(m); }

// Overwrites the top alone; the entries below keep their values, so a push before and a pop after
// bring the old matrix back.
QetMatrix* XolMatrixUnit() {
  QetMatrixInit(current());
  return current();
}

// m goes on the right and so acts on a point before the matrix already there. With a current
// matrix that moves x by 10 and an m that scales by 2, x = 1 becomes 2 and then 12, not 22.
void XolMatrixMul(const QetMatrix* m) {
  if (m != nullptr) QetMatrixMul(current(), m);
}

void XolMatrixTranslate(const KfVector* v) {
  if (v != nullptr) QetMatrixTranslate(current(), v);
}

void XolMatrixTranslateXYZ(float x, float y, float z) { QetMatrixTranslateXYZ(current(), x, y, z); }

void XolMatrixTranslateX(float x) { QetMatrixTranslateX(current(), x); }

void XolMatrixTranslateY(float y) { QetMatrixTranslateY(current(), y); }

void XolMatrixTranslateZ(float z) { QetMatrixTranslateZ(current(), z); }

void XolMatrixScale(const KfVector* v) {
  if (v != nullptr) QetMatrixScale(current(), v);
}

void XolMatrixScaleXYZ(float x, float y, float z) { QetMatrixScaleXYZ(current(), x, y, z); }

void XolMatrixScaleX(float x) { QetMatrixScaleX(current(), x); }

void XolMatrixScaleY(float y) { QetMatrixScaleY(current(), y); }

void XolMatrixScaleZ(float z) { QetMatrixScaleZ(current(), z); }

void XolMatrixRotate(const QetRotation* r) {
  if (r != nullptr) QetMatrixRotate(current(), r);
}

void XolMatrixRotateXYZ(int32_t x, int32_t y, int32_t z) { QetMatrixRotateXYZ(current(), x, y, z); }

void XolMatrixRotateX(int32_t angle) { QetMatrixRotateX(current(), angle); }

void XolMatrixRotateY(int32_t angle) { QetMatrixRotateY(current(), angle); }

void XolMatrixRotateZ(int32_t angle) { QetMatrixRotateZ(current(), angle); }

void XolMatrixCalcPoint(KfVector* out, const KfVector* in) {
  if (out != nullptr) QetMatrixCalcPoint(out, current(), in);
}

void XolMatrixCalcVector(KfVector* out, const KfVector* in) {
  if (out != nullptr) QetMatrixCalcVector(out, current(), in);
}

void XolMatrixCalcPoints(KfVector* out, int32_t n, const KfVector* in) {
  if (out != nullptr) QetMatrixCalcPoints(out, current(), n, in);
}

void XolMatrixCalcVectors(KfVector* out, int32_t n, const KfVector* in) {
  if (out != nullptr) QetMatrixCalcVectors(out, current(), n, in);
}

void XolMatrixGetTranslate(KfVector* out) {
  if (out != nullptr) QetMatrixGetTranslate(out, current());
}

// Reads the size at each call, so a changed window shows in the next result; as a float, it keeps
// the fraction when a caller divides.
float XolSystemGetDisplayWidth() { return static_cast<float>(_sSystem::ulWindowSizeX); }

float XolSystemGetDisplayHeight() { return static_cast<float>(_sSystem::ulWindowSizeY); }
