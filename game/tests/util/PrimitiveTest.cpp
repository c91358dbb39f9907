// The primitive builder without GL: vertices that do not fit the work buffer are dropped with
// the overflow flag set, alloc gives null without room, and an ended builder adds nothing.
#include <gtest/gtest.h>

#include "engine/scene/zirn_primitive.h"
#include "game/util/Primitive.h"

namespace {

class PrimitiveBuilderTest : public ::testing::Test {
protected:
  void SetUp() override {
    _sPrimitive::initializeWorkBuffer(48, 8);
    cPrimitive::initialize();
  }
  void TearDown() override {
    cPrimitive::terminate();
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::resetCurrentState();
  }
};

TEST_F(PrimitiveBuilderTest, VerticesBeyondTheWorkBufferAreDroppedWithTheOverflowFlag) {
  cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
  cPrimitive* p = cPrimitive::pInstance;
  cPrimitive::setRectangle(0, 0, 1, 1, 0);  // 48 bytes: fills the buffer
  EXPECT_EQ(p->getVertexNumber(), 4u);
  EXPECT_FALSE(_sPrimitive::getBufferOverflow());
  cPrimitive::setVertex(1, 2, 3);
  EXPECT_EQ(p->getVertexNumber(), 4u);
  EXPECT_TRUE(_sPrimitive::getBufferOverflow());
  EXPECT_EQ(_sPrimitive::getUsedVertexSize(), 48u);
  EXPECT_EQ(p->alloc(1), nullptr);
}

TEST_F(PrimitiveBuilderTest, ARectangleThatDoesNotFitWholeAddsNoVertex) {
  cPrimitive::begin(cPrimitive::kPRIM_TEX_POLY_2D);
  cPrimitive::setVertex(0, 0, 0, 0.5f, 0.5f);  // 20 of 48 bytes
  cPrimitive::setRectanglePT(0, 0, 1, 1, 0);    // 80 more do not fit
  EXPECT_EQ(cPrimitive::pInstance->getVertexNumber(), 1u);
  EXPECT_EQ(_sPrimitive::getUsedVertexSize(), 20u);
  EXPECT_NE(cPrimitive::pInstance->alloc(28), nullptr);
  EXPECT_EQ(cPrimitive::pInstance->alloc(1), nullptr);
}

TEST_F(PrimitiveBuilderTest, BeginSetsTheTypesAttributeAndEndHandsTheVerticesOver) {
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  m.m[1][3] = 10.0f;
  cPrimitive::begin(cPrimitive::kPRIM_COLOR_POLY_3D);
  cPrimitive::setMatrix(m);
  cPrimitive::setVertex(1, 2, 3, 0x80FF4020ul);
  cPrimitive* p = cPrimitive::pInstance;
  EXPECT_EQ(p->attribute.ulVertexFormat, 0x9u);
  EXPECT_EQ(p->attribute.ulMatrixMode, 0u);
  EXPECT_EQ(p->attribute.ulCullMode, _sScene::kCULLMODE_NONE);
  EXPECT_EQ(p->ulPrimitiveType, _sScene::kPRIMITIVETYPE_TRIANGLESTRIP);
  const uint8_t* v = static_cast<const uint8_t*>(p->getVertexList());
  // The colour element as the engine draws it: red, green, blue, alpha.
  EXPECT_EQ(v[12], 0xFF);
  EXPECT_EQ(v[13], 0x40);
  EXPECT_EQ(v[14], 0x20);
  EXPECT_EQ(v[15], 0x80);
  cPrimitive::end(nullptr);  // transformed, then dropped without a manager
  EXPECT_FLOAT_EQ(reinterpret_cast<const float*>(v)[1], 12.0f);
  EXPECT_EQ(p->getVertexList(), nullptr);
  cPrimitive::end(nullptr);  // nothing left to transform
  EXPECT_FLOAT_EQ(reinterpret_cast<const float*>(v)[1], 12.0f);
  cPrimitive::begin(cPrimitive::kPRIM_LINE_2D);
  EXPECT_FALSE(p->bMatrix);
  EXPECT_EQ(_sPrimitive::matrixCurrent.m[1][3], 0.0f);
  EXPECT_EQ(p->attribute.ulMatrixMode, 1u);
}

TEST(PrimitiveBuilder, WithoutAWorkBufferNothingIsAppended) {
  cPrimitive::initialize();
  cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
  cPrimitive::setRectangle(0, 0, 1, 1, 0);
  EXPECT_EQ(cPrimitive::pInstance->getVertexList(), nullptr);
  EXPECT_EQ(cPrimitive::pInstance->getVertexNumber(), 0u);
  cPrimitive::terminate();
  EXPECT_EQ(cPrimitive::pInstance, nullptr);
  cPrimitive::setVertex(0, 0, 0);  // no builder: nothing
}

}  // namespace
