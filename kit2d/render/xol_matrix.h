// The maths layer's matrix operations on the current matrix (the top of the matrix stack that
// every scene environment shares), and the display size. Each current-matrix call changes the
// current matrix in place; a null argument does nothing.
#pragma once

#include <cstdint>

#include "kit2d/math/qet_matrix.h"

// Push a copy of the top / back to the entry below (0, changing nothing, when full / at the
// first entry).
int XolMatrixPush();
int XolMatrixPop();
QetMatrix* XolMatrixGetCurrent();
void XolMatrixSet(const QetMatrix* m);
// Current := identity; returns it.
QetMatrix* XolMatrixUnit();
// Current := current x m.
void XolMatrixMul(const QetMatrix* m);
void XolMatrixTranslate(const KfVector* v);
void XolMatrixTranslateXYZ(float x, float y, float z);
void XolMatrixTranslateX(float x);
void XolMatrixTranslateY(float y);
void XolMatrixTranslateZ(float z);
void XolMatrixScale(const KfVector* v);
void XolMatrixScaleXYZ(float x, float y, float z);
void XolMatrixScaleX(float x);
void XolMatrixScaleY(float y);
void XolMatrixScaleZ(float z);
void XolMatrixRotate(const QetRotation* r);
void XolMatrixRotateXYZ(int32_t x, int32_t y, int32_t z);
void XolMatrixRotateX(int32_t angle);
void XolMatrixRotateY(int32_t angle);
void XolMatrixRotateZ(int32_t angle);
void XolMatrixCalcPoint(KfVector* out, const KfVector* in);
void XolMatrixCalcVector(KfVector* out, const KfVector* in);
void XolMatrixCalcPoints(KfVector* out, int32_t n, const KfVector* in);
void XolMatrixCalcVectors(KfVector* out, int32_t n, const KfVector* in);
void XolMatrixGetTranslate(KfVector* out);

// The window size in pixels.
float XolSystemGetDisplayWidth();
float XolSystemGetDisplayHeight();
