// The motion modules' matrix steps.
#include "game/kit2d_modules/VelmMatrixMath.h"

#include <cmath>

namespace {

// Columns a and b of every row := (c a + s b, -s a + c b).
void turnColumns(QetMatrix* m, int a, int b, float c, float s) {
  for (int r = 0; r < 4; ++r) {
    float* row = m->m + r * 4;
    const float ca = row[a];
    const float cb = row[b];
    row[a] = c * ca + s * cb;
    row[b] = -s * ca + c * cb;
  }
}

}  // namespace

void velmPostRotateX(QetMatrix* m, float radians) { turnColumns(m, 1, 2, std::cos(radians), std::sin(radians)); }

// About Y the sine enters with the other sign: column 0 := c col0 - s col2.
void velmPostRotateY(QetMatrix* m, float radians) { turnColumns(m, 0, 2, std::cos(radians), -std::sin(radians)); }

void velmPostRotateZ(QetMatrix* m, float radians) { turnColumns(m, 0, 1, std::cos(radians), std::sin(radians)); }

void velmPostScale(QetMatrix* m, float x, float y, float z) {
  for (int r = 0; r < 4; ++r) {
    m->m[r * 4 + 0] *= x;
    m->m[r * 4 + 1] *= y;
    m->m[r * 4 + 2] *= z;
  }
}

void velmPostShear(QetMatrix* m, float xy, float yx, float xz, float yz, float zx, float zy) {
  for (int r = 0; r < 4; ++r) {
    float* row = m->m + r * 4;
    const float x = row[0];
    const float y = row[1];
    const float z = row[2];
    row[0] = x + y * yx + z * zx;
    row[1] = x * xy + y + z * zy;
    row[2] = x * xz + y * yz + z;
  }
}

void velmPostTranslate(QetMatrix* m, float x, float y, float z) {
  for (int r = 0; r < 4; ++r) {
    float* row = m->m + r * 4;
    row[3] += x * row[0] + y * row[1] + z * row[2];
  }
}
