#include <gtest/gtest.h>
#include "kit2d/math/qet_matrix.h"
TEST(QetMatrixSmoke, Builds) { QetMatrix m; QetMatrixInit(&m); EXPECT_EQ(m.m[0], 1.0f); }
