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
// M := M x H for a shear H (the identity with xy at row 0 column 1, yx at row 1 column 0, xz
// at 0, 2, yz at 1, 2, zx at 2, 0 and zy at 2, 1), without the products by H's zeros.
void velmPostShear(QetMatrix* m, float xy, float yx, float xz, float yz, float zx, float zy);
// M := M x T(x, y, z): every row's translation gains x M(i, 0) + y M(i, 1) + z M(i, 2).
void velmPostTranslate(QetMatrix* m, float x, float y, float z);
