// The data tree's demo pack on the tests' Mesa under Xvfb, attached at once to a data instance
// over the demo trunk: its five slots; the lit square of slot 1 turned 30 degrees by slot 2's
// motion at frame 5; a quad textured with slot 0's sheet showing its four colours.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

#include "animation/AnimDatabase.h"
#include "engine/scene/zirn_light.h"
#include "engine/tests/MesaFixture.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/render/xol_prim_low.h"
#include "kit2d/tests/KitMesaSupport.h"
#include "kit2d/velk_data_instance.h"
#include "tools/mkvelostra/KitDemo.h"

namespace {

using mesa_test::readPixel;
using mesa_test::Rgba;

constexpr int kSize = 64;
const Rgba kGrey = {0x80, 0x80, 0x80, 0xFF};

bool isGrey(const Rgba& p) { return p.r == kGrey.r && p.g == kGrey.g && p.b == kGrey.b; }

class KitPackOnMesa : public kitmesa_test::KitMesaFramework {
protected:
  KitPackOnMesa() : KitMesaFramework({kSize, kSize, "kit pack test", 1u << 18, 256, kGrey}) {}
  void SetUpOnWindow() override {
    ASSERT_NO_FATAL_FAILURE(bindKit(1, 64, mkvelostra::kDemoCameraId));
    image_ = mkvelostra::kitDemoTrunk();
    pack_ = mkvelostra::kitDemoPack();
    ASSERT_NO_FATAL_FAILURE(attach(inst_, image_, pack_));
    // The pack's image is not needed once its entries are built.
    pack_.assign(pack_.size(), 0);
  }
  template <class Draw>
  void frame(Draw draw) {
    kitFrame([&] {
      XolEnv::setCurrent(1);
      g_pEnv->AddCallback();
      draw();
    });
  }
};

}  // namespace

TEST_F(KitPackOnMesa, TheDemoPackFillsItsFiveSlots) {
  const uint32_t tags[] = {kVelkResourceTexture, kVelkResourceModel, kVelkResourceMotion, kVelkResourceFont,
                           kVelkResourceCamera};
  ASSERT_EQ(inst_->_resourceNum, 5u);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(inst_->GetResourceType(i), tags[i]) << i;
    EXPECT_EQ(inst_->_pVirtualId[i], static_cast<int32_t>(i + 1)) << i;
  }
  EXPECT_STREQ(static_cast<XolTexture*>(inst_->GetResourcePtr(0))->_pDatabase->getName(), "kit_demo_tex");
  EXPECT_STREQ(static_cast<XolModel*>(inst_->GetResourcePtr(1))->_pDatabase->getName(), "kit_demo_quad");
  EXPECT_STREQ(static_cast<XolMotion*>(inst_->GetResourcePtr(2))->_pAnimDatabase->getAnimationName(), "quad_lit_spin");
  EXPECT_NE(kit_->getDastelTextTable("kit_demo", inst_.get()), nullptr);
  auto* camera = static_cast<XolCamera*>(inst_->GetResourcePtr(4));
  EXPECT_EQ(XolEnv::get(3)->getCamera("kit_demo_camera"), camera);
  EXPECT_EQ(three_->getAttachedCamera(), camera->_pCamera);
  EXPECT_TRUE(XolEnv::g_pSceneDatabaseMap->empty());
}

TEST_F(KitPackOnMesa, SlotOnesSquareTurnedBySlotTwosMotion) {
  perspective();
  mesa_test::lightFromTheFront(light_);
  auto* model = static_cast<XolModel*>(inst_->GetResourcePtr(1));
  auto* motion = static_cast<XolMotion*>(inst_->GetResourcePtr(2));
  ASSERT_NE(model, nullptr);
  ASSERT_NE(motion, nullptr);
  auto* object = new XolObject3D(model, nullptr);
  const int corner = kSize / 2 + 11;  // just inside the unturned square's corner
  // Above the unturned square's top edge (14.6 pixels from the centre), inside it turned by 30
  // degrees (turned back, (4, 17) is (12.0, 12.7)); turned by 45 or 90 degrees it is not.
  const int aboveX = kSize / 2 + 4;
  const int aboveY = kSize / 2 + 17;
  frame([&] { object->Draw(); });
  EXPECT_FALSE(isGrey(readPixel(corner, corner))) << "unturned";
  EXPECT_TRUE(isGrey(readPixel(aboveX, aboveY))) << "unturned";
  object->SetMotion(motion);
  object->SetFrameMotion(5.0f, nullptr);
  frame([&] { object->Draw(); });
  EXPECT_TRUE(isGrey(readPixel(corner, corner))) << "turned 30 degrees: the corner moved away";
  EXPECT_FALSE(isGrey(readPixel(kSize / 2, kSize / 2)));
  EXPECT_FALSE(isGrey(readPixel(aboveX, aboveY))) << "covered by the turned square";
  object->Destroy();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(KitPackOnMesa, SlotZerosSheetShowsItsFourColours) {
  ortho();
  auto* sheet = static_cast<XolTexture*>(inst_->GetResourcePtr(0));
  ASSERT_NE(sheet, nullptr);
  frame([&] {
    XolPrimitiveSetType(kXolPrimitiveStrip2D, 0);
    XolPrimitiveSetTexture(sheet, 0);
    const _sSerial::_sColor8 c = {0xFFFFFFFFu};
    const float h = 24.0f;
    const XolTextureVertex v[4] = {{-h, -h, 0, 0, 1, c}, {h, -h, 0, 1, 1, c}, {-h, h, 0, 0, 0, c}, {h, h, 0, 1, 0, c}};
    XolPrimitiveSetTextureVertex(v, 4, 4, nullptr);
  });
  struct Quarter {
    int x, y;
    uint8_t r, g, b;
    const char* what;
  };
  const Quarter quarters[] = {{-12, 12, 255, 0, 0, "top left red"},
                              {12, 12, 0, 255, 0, "top right green"},
                              {-12, -12, 0, 0, 255, "bottom left blue"},
                              {12, -12, 255, 255, 255, "bottom right white"}};
  for (const Quarter& q : quarters) {
    const Rgba p = readPixel(kSize / 2 + q.x, kSize / 2 + q.y);
    EXPECT_EQ(p.r, q.r) << q.what;
    EXPECT_EQ(p.g, q.g) << q.what;
    EXPECT_EQ(p.b, q.b) << q.what;
  }
  EXPECT_TRUE(isGrey(readPixel(kSize / 2 + 28, kSize / 2))) << "outside the quad";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
