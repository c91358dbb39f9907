// What the player sees of the card sequences' screens, on the tests' Mesa under Xvfb: the eject
// screen's card picture and the URL/QR panel draw their authored quads into the 2D pass (scene
// manager 3); hidden, they draw nothing.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/renderer/Renderer.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/VostURLQR.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/util/System.h"

namespace vostlayer_test {
namespace {

constexpr int kW = 1360;
constexpr int kH = 768;
constexpr uint8_t kGrey = 0x80;

using Pixel = std::array<uint8_t, 3>;

struct Frame {
  std::vector<uint8_t> rgba;
  Pixel at(float x, float y) const {
    const int px = kW / 2 + static_cast<int>(x);
    const int py = kH / 2 + static_cast<int>(y);
    const uint8_t* p = &rgba[(static_cast<size_t>(py) * kW + px) * 4];
    return {p[0], p[1], p[2]};
  }
};

class CardScreensOnMesa : public VostScreenFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    up_ = true;
    VostScreenFixture::SetUp();
    _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
    ASSERT_NE(pass, nullptr);
    pass->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, kGrey, kGrey, kGrey));
    pass->setEnableClearColor(true);
    _sSceneManager* back = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER);
    ASSERT_NE(back, nullptr);
    back->setEnableClearColor(false);
    cSystem::_pInstance = &system_;
  }
  void TearDown() override {
    cSystem::_pInstance = nullptr;
    if (up_) VostScreenFixture::TearDown();
  }
  Frame show(int frames = 14) {
    for (int i = 0; i < frames; ++i) {
      frame(17);
      _sScene::execute();
    }
    Frame f;
    f.rgba.resize(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return f;
  }
  bool up_ = false;
  cSystem system_;
};

TEST_F(CardScreensOnMesa, TheEjectScreenDrawsTheCardAndTheUrlPanelItsPicture) {
  const Pixel grey{kGrey, kGrey, kGrey};
  cVostCardEject* eject = nullptr;
  cVostCardEject::replace(eject);
  cVostURLQR panel;
  panel.create();
  const Frame hidden = show();
  EXPECT_EQ(hidden.at(0.0f, 40.0f), grey) << "a hidden eject screen draws nothing";
  EXPECT_EQ(hidden.at(480.0f, 0.0f), grey) << "a hidden URL/QR panel draws nothing";

  eject->startEject(cVostCardEject::kNoCountShown);
  panel.show();
  const Frame shown = show();
  EXPECT_NE(shown.at(0.0f, 40.0f), grey) << "the card picture";
  EXPECT_NE(shown.at(480.0f, 0.0f), grey) << "the QR picture";
  EXPECT_EQ(shown.at(-400.0f, -300.0f), grey) << "nothing elsewhere";

  cVostCardEject::release(eject);
}

}  // namespace
}  // namespace vostlayer_test
