// The primitive builder without GL: vertices that do not fit the work buffer are dropped with
// the overflow flag set, alloc gives null without room, and an ended builder adds nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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
  // The colour element as the engine draws it: the colour word itself.
  uint32_t colour = 0;
  std::memcpy(&colour, v + 12, 4);
  EXPECT_EQ(colour, 0x80FF4020u);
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

// What the builder left: the work buffer's used bytes, the vertex count, the overflow flag.
struct Appended {
  std::vector<uint8_t> bytes;
  uint32_t count;
  bool overflow;
  bool operator==(const Appended&) const = default;
};

// The bulk appender gives what the single-vertex calls give, with and without room for all, and
// when something else reserved work-buffer room after the primitive's last vertex.
TEST(PrimitiveBulkAppend, GivesWhatOneCallPerVertexGives) {
  struct Case {
    const char* name;
    cPrimitive::PRIMITIVETYPE type;
    uint32_t bufferBytes;
    uint32_t first;      // vertices appended one by one before (both ways)
    bool foreign;        // a reservation after them that detaches the primitive
    uint32_t count;      // then appended
  };
  const Case cases[] = {
      {"positions all fit", cPrimitive::kPRIM_LINE_3D, 240, 0, false, 20},
      {"positions fill exactly", cPrimitive::kPRIM_POLY_2D, 240, 5, false, 15},
      {"positions cut", cPrimitive::kPRIM_POLY_3D, 250, 2, false, 40},
      {"textured cut", cPrimitive::kPRIM_TEX_POLY_2D, 130, 1, false, 9},
      {"coloured all fit", cPrimitive::kPRIM_COLOR_POLY_3D, 256, 0, false, 16},
      {"coloured none fit", cPrimitive::kPRIM_COLOR_POLY_3D, 40, 2, false, 3},
      {"after a foreign reservation", cPrimitive::kPRIM_LINE_2D, 240, 3, true, 4},
      {"no vertex", cPrimitive::kPRIM_LINE_2D, 240, 3, false, 0},
  };
  float source[64 * 5];
  for (size_t i = 0; i < sizeof source / sizeof source[0]; ++i) source[i] = 0.5f * static_cast<float>(i);
  for (const Case& c : cases) {
    Appended results[2];
    for (int bulk = 0; bulk < 2; ++bulk) {
      _sPrimitive::initializeWorkBuffer(c.bufferBytes, 8);
      cPrimitive::initialize();
      cPrimitive::begin(c.type);
      const uint32_t floats = c.type >= cPrimitive::kPRIM_TEX_POLY_3D && c.type <= cPrimitive::kPRIM_TEX_POLY_2D ? 5
                              : c.type == cPrimitive::kPRIM_COLOR_POLY_3D                                       ? 4
                                                                                                                : 3;
      auto one = [&](uint32_t i) {
        const float* v = source + i * floats;
        if (floats == 5) {
          cPrimitive::setVertex(v[0], v[1], v[2], v[3], v[4]);
        } else if (floats == 4) {
          cPrimitive::setVertex(v[0], v[1], v[2], 0xFF000000ul | i);
        } else {
          cPrimitive::setVertex(v[0], v[1], v[2]);
        }
      };
      for (uint32_t i = 0; i < c.first; ++i) one(i);
      if (c.foreign) _sPrimitive::reserve(4);
      if (bulk == 0) {
        for (uint32_t i = 0; i < c.count; ++i) one(c.first + i);
      } else {
        // The packed form setVertex stores: positions, u and v, or the colour word.
        std::vector<uint8_t> packed(static_cast<size_t>(c.count) * floats * 4);
        for (uint32_t i = 0; i < c.count; ++i) {
          uint8_t* out = packed.data() + static_cast<size_t>(i) * floats * 4;
          std::memcpy(out, source + (c.first + i) * floats, 12);
          if (floats == 5) std::memcpy(out + 12, source + (c.first + i) * floats + 3, 8);
          if (floats == 4) {
            const uint32_t colour = 0xFF000000u | (c.first + i);
            std::memcpy(out + 12, &colour, 4);
          }
        }
        cPrimitive::setVertices(packed.data(), c.count);
      }
      const uint8_t* base = _sPrimitive::pVertexBuffer;
      results[bulk] = {std::vector<uint8_t>(base, base + _sPrimitive::getUsedVertexSize()),
                       cPrimitive::pInstance->getVertexNumber(), _sPrimitive::getBufferOverflow()};
      cPrimitive::terminate();
      _sPrimitive::terminateWorkBuffer();
      _sPrimitive::resetCurrentState();
    }
    EXPECT_EQ(results[1], results[0]) << c.name;
    EXPECT_EQ(results[1].overflow, std::string(c.name).find("cut") != std::string::npos ||
                                       std::string(c.name).find("none fit") != std::string::npos ||
                                       c.foreign)
        << c.name;
  }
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
