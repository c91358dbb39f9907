// The matrix steps the motion modules share beyond the kit's integer-angle calls: right-handed
// turns by angles in radians (single-precision sine and cosine), post-multiplied so that they
// act in the matrix's own frame, and a translation along the matrix's own axes.
#pragma once

#include "kit2d/math/qet_matrix.h"

// M := M x Rx(a), M x Ry(a), M x Rz(a).
void velmPostRotateX(QetMatrix* m, float radians);
void velmPostRotateY(QetMatrix* m, float radians);
void velmPostRotateZ(QetMatrix* m, float radians);
// M := M x diag(x, y, z, 1): columns 0 to 2 scaled.
void velmPostScale(QetMatrix* m, float x, float y, float z);
// M := M x T(x, y, z): every row's translation gains x M(i, 0) + y M(i, 1) + z M(i, 2).
void velmPostTranslate(QetMatrix* m, float x, float y, float z);
