// The kit runtime's settings, the base objects of the core and of the maths layer, the draw
// attribute's defaults and the sprite shell.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "kit2d/math/qet_chunk_adr.h"
#include "kit2d/math/qet_interpolation.h"
#include "kit2d/math/qet_matrix.h"
#include "kit2d/velk_base.h"
#include "kit2d/velk_sprite.h"

namespace {

// Each case leaves the kit unbound.
class VelkBase : public testing::Test {
protected:
  // Releasing the system leaves the runtime mode and the stencil buffer as they were, so both are
  // put back by hand; without that a case that sets them would pass them on to the next one.
  void TearDown() override {
    VelkExitVelostraSystem();
    VelkSetRuntimeMode(0);
    VelkSetStencilBuffer(nullptr);
  }
};

// The id word left in the storage of an object after its destructor ran.
template <class T, class... Args>
uint32_t idAfterDestruction(Args... args) {
  // The object is built in place in a buffer that outlives it, so its bytes can still be looked at
  // once the destructor has run.
  alignas(T) unsigned char storage[sizeof(T)];
  T* object = new (storage) T(args...);
  const uint32_t live = object->_uId;
  EXPECT_NE(live, QetBase::kIdDead);
  // The offset of the id word is taken while the object is alive. Afterwards the word is copied
  // out of the raw bytes, because reading a member through the pointer of a destroyed object is
  // undefined.
  const auto at = reinterpret_cast<const unsigned char*>(&object->_uId) - storage;
  object->~T();
  uint32_t id = 0;
  std::memcpy(&id, storage + at, sizeof id);
  return id;
}

}  // namespace

TEST_F(VelkBase, TheFirstBindingKeepsItsHeap) {
  QetHeap first(1), second(2);
  EXPECT_EQ(_gpVelkInit, 0);
  _velkBase before;
  EXPECT_EQ(_velkBase::_pHeap, nullptr);
  VelkSetRuntimeMode(5);
  VelkInitVelostraSystem(&first);
  EXPECT_EQ(_gpVelkInit, 1);
  EXPECT_EQ(_gpVelkHeap, &first);
  EXPECT_EQ(VelkGetRuntimeMode(), 0u);  // binding sets mode 0
  EXPECT_EQ(_velkGetStencilBuffer(), nullptr);
  // A second binding while one is active is ignored: the global pointer stays on the first heap,
  // and so does the static one that the next base object shows.
  VelkInitVelostraSystem(&second);
  EXPECT_EQ(_gpVelkHeap, &first);
  _velkBase after;
  EXPECT_EQ(after._flags, 0u);
  EXPECT_EQ(_velkBase::_pHeap, &first);
}

TEST_F(VelkBase, ReleasingForgetsTheHeapAndKeepsTheMode) {
  QetHeap heap(7);
  EXPECT_EQ(heap._uValue, 7u);
  VelkInitVelostraSystem(&heap);
  VelkSetRuntimeMode(3);
  auto* surface = reinterpret_cast<XolTextureSurface*>(&heap);  // any address: never used
  VelkSetStencilBuffer(surface);
  VelkExitVelostraSystem();
  EXPECT_EQ(_gpVelkInit, 0);
  EXPECT_EQ(_gpVelkHeap, nullptr);
  EXPECT_EQ(VelkGetRuntimeMode(), 3u);
  EXPECT_EQ(_velkGetStencilBuffer(), surface);
  // The static heap pointer is checked after a new object has been built, as in the binding case,
  // and now reads null.
  _velkBase later;
  EXPECT_EQ(_velkBase::_pHeap, nullptr);
  // Bound again: a new heap.
  QetHeap other(8);
  VelkInitVelostraSystem(&other);
  EXPECT_EQ(_gpVelkHeap, &other);
  _velkPrintHeapLog();
}

TEST_F(VelkBase, SystemHeapBlocksAndNull) {
  void* p = _velkSystemHeapAlloc(64, 0xFFFF);
  ASSERT_NE(p, nullptr);
  // The whole requested size is written, so a block shorter than 64 bytes would be overrun here.
  // Freeing null afterwards must do nothing.
  std::memset(p, 0xAB, 64);
  _velkSystemHeapFree(p);
  _velkSystemHeapFree(nullptr);
}

TEST_F(VelkBase, MathsObjectsAreStampedAliveAndDead) {
  QetHeap heap(1);
  EXPECT_EQ(heap._uId, QetBase::kIdBase);
  EXPECT_EQ(heap._uReserved[0], 0u);
  EXPECT_EQ(heap._uReserved[2], 0u);
  EXPECT_EQ(idAfterDestruction<QetHeap>(5u), QetBase::kIdDead);
  EXPECT_EQ(idAfterDestruction<QetChunkAddress>(static_cast<QetChunk*>(nullptr)), QetBase::kIdDead);
  EXPECT_EQ(idAfterDestruction<QetInterpolationKBSpline>(), QetBase::kIdDead);
  // The stamps are four letters packed with the first in the top byte: BASE is 0x42415345 and DEAD
  // is 0x44454144.
  EXPECT_EQ(QetBase::kIdBase, static_cast<uint32_t>('B') << 24 | 'A' << 16 | 'S' << 8 | 'E');
  EXPECT_EQ(QetBase::kIdDead, static_cast<uint32_t>('D') << 24 | 'E' << 16 | 'A' << 8 | 'D');
}

TEST(XolAttribute, DefaultsAreWhiteWithoutFlagsOrBlend) {
  const XolAttribute a;
  EXPECT_EQ(a.color.r, 1.0f);
  EXPECT_EQ(a.color.g, 1.0f);
  EXPECT_EQ(a.color.b, 1.0f);
  EXPECT_EQ(a.color.a, 1.0f);
  EXPECT_EQ(a.flags, 0u);
  EXPECT_EQ(a.blendCode, 0);
  EXPECT_EQ(a.uWord24, 0u);
  EXPECT_EQ(a.fValue28, 1.0f);
  EXPECT_EQ(a.iIndex32, -1);
  EXPECT_EQ(a.iIndex52, -1);
  EXPECT_EQ(a.uWord56, 0u);
  EXPECT_EQ(a.uByte62, 0x7F);
  EXPECT_EQ(kXolAttributeLeafFilterAlpha, kXolAttributeLeafFilter | kXolAttributeForcedAlpha);
  EXPECT_EQ(kXolAttributeLeafFilter, kXolAttributeFilterOn | kXolAttributeFilter);
}

TEST(XolAttribute, ASpriteWithoutDataIsAShell) {
  // The texture address is made up, so this case holds only while none of the calls below reads
  // through it.
  _velkSprite sprite(nullptr, reinterpret_cast<XolTexture*>(0x10), 4);
  EXPECT_EQ(sprite.pSpriteData, nullptr);
  EXPECT_EQ(sprite.nodeNum, 4);
  EXPECT_EQ(sprite.uWord, 1u);
  EXPECT_EQ(sprite.iWord, 0);
  EXPECT_EQ(sprite._flags, 0u);
  const XolColorReal red{1.0f, 0.0f, 0.0f, 0.5f};
  // Without sprite data the colour is refused: green stays 1 although the new colour has 0.
  sprite.SetColor(&red);
  EXPECT_EQ(sprite.color.g, 1.0f);
  EXPECT_EQ(sprite.color.a, 1.0f);
  QetMatrix m;
  QetMatrixInit(&m);
  // The 9 is a marker. It is still there after both the false and the true answers, which shows
  // that the matrix was not written.
  m.m[3] = 9.0f;
  EXPECT_FALSE(sprite.GetNodeMatrix(&m, 0));
  EXPECT_EQ(m.m[3], 9.0f);
  sprite.Draw();
  sprite.SetSprite(nullptr, 3);
  // With data (which nothing in this system makes) the colour is taken and the node matrix
  // answers true, writing nothing.
  _velkSpriteData data{nullptr};
  sprite.pSpriteData = &data;
  sprite.SetColor(&red);
  EXPECT_EQ(sprite.color.g, 0.0f);
  EXPECT_TRUE(sprite.GetNodeMatrix(&m, 0));
  EXPECT_FALSE(sprite.GetNodeMatrix(nullptr, 0));
  EXPECT_EQ(m.m[3], 9.0f);
}
