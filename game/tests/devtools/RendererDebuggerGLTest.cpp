// The renderer debugger on the tests' Mesa: the developer switch through the renderer's set-up
// and teardown, the scene-database hooks on a database loaded while it exists, the texture
// controls read back by pixels (a cube map unfolded, the alpha view, a render target upright
// and flipped), a filter list changed with the mouse, and a click on the debugger drawn over
// a whole renderer frame in a window that is not the 1360 x 768 design screen.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "game/app/AppModules.h"
#include "game/devtools/RendererDebugger.h"
#include "game/devtools/TextureSelectorUI.h"
#include "game/devtools/TextureUI.h"
#include "game/renderer/RendererSeam.h"
#include "game/tests/devtools/DebuggerSwitch.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/tests/util/ui/UiMesaFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UIFix.h"
#include "game/util/ui/UIInterface.h"
#include "game/util/ui/UITextBox.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using D = cRendererDebugger;
using devtools_test::DebuggerSwitch;

TEST(RendererDebuggerSwitch, OnlyTheValueOneAsksForTheDebugger) {
  const struct {
    const char* value;
    bool on;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"yes", false}, {"1 ", false}, {"11", false}, {"1", true}};
  for (const auto& c : cases) {
    const DebuggerSwitch set(c.value);
    EXPECT_EQ(cRenderer::isDebuggerRequested(), c.on) << (c.value != nullptr ? c.value : "(unset)");
  }
  EXPECT_NE(iRendererDebugger::getCreator(), nullptr) << "the developer tools install their creator";
}

// ---- The switch through the renderer ----

class CabinetRendererOnMesa : public renderer_test::RendererFixture {
protected:
  DebuggerSwitch off_{nullptr};
};

TEST_F(CabinetRendererOnMesa, MakesNoDebuggerAndListsNothing) {
  ASSERT_TRUE(made_);
  EXPECT_EQ(cRenderer::getDebugger(), nullptr);
  EXPECT_EQ(renderer_->pRendererDebugger, nullptr);
  EXPECT_EQ(_sSerial::_sSceneDatabase::_fpPostCreate, nullptr);
  EXPECT_EQ(_sSerial::_sSceneDatabase::_fpPreDestroy, nullptr);
  EXPECT_EQ(cUIFix::getInstance(), nullptr);
  EXPECT_EQ(cUIInterface::getInstance(), nullptr);
  // The renderer's own frame runs without one.
  const std::vector<uint8_t> rgba = mainPassFrame([] {});
  EXPECT_FALSE(rgba.empty());
  EXPECT_EQ(cRenderer::getDebugger(), nullptr);
}

class DeveloperRendererOnMesa : public renderer_test::RendererFixture {
protected:
  int windowWidth() const override { return 800; }
  int windowHeight() const override { return 600; }
  void SetUp() override {
    _sInterface::resetForTest();
    RendererFixture::SetUp();
  }
  void TearDown() override {
    RendererFixture::TearDown();
    _sInterface::resetForTest();
  }
  cRendererDebugger* debugger() const { return dynamic_cast<cRendererDebugger*>(cRenderer::getDebugger()); }
  // One whole frame of the renderer with the input of this frame; the window read back.
  std::vector<uint8_t> frame() {
    _sInterface::execute();
    return mainPassFrame([] {});
  }
  const uint8_t* at(const std::vector<uint8_t>& rgba, int x, int top) const {
    return &rgba[(static_cast<size_t>(windowHeight() - 1 - top) * windowWidth() + x) * 4];
  }

  DebuggerSwitch on_{"1"};
};

TEST_F(DeveloperRendererOnMesa, MakesTheDebuggerAndTerminateLeavesNothingBehind) {
  ASSERT_TRUE(made_);
  cRendererDebugger* made = debugger();
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->getTopUI(), nullptr) << "initialised";
  EXPECT_TRUE(made->isEnableVisible());
  EXPECT_EQ(_sSerial::_sSceneDatabase::_fpPostCreate, &cRendererDebugger::_onCreateSceneDatabase);
  EXPECT_NE(cUIInterface::getInstance(), nullptr);
  EXPECT_NE(cUIFix::getInstance(), nullptr);
  EXPECT_TRUE(_sInterface::isMousePolling());
  // A second request keeps the one it has.
  EXPECT_TRUE(renderer_->createDebugger());
  EXPECT_EQ(debugger(), made);
  terminateRenderer();
  EXPECT_EQ(_sSerial::_sSceneDatabase::_fpPostCreate, nullptr);
  EXPECT_EQ(_sSerial::_sSceneDatabase::_fpPreDestroy, nullptr);
  EXPECT_EQ(cUIFix::getInstance(), nullptr);
  EXPECT_EQ(cUIInterface::getInstance(), nullptr);
}

TEST_F(DeveloperRendererOnMesa, ADatabaseLoadedMeanwhileIsListedWithLinearMagnificationAndUnlistedOnDestroy) {
  cRendererDebugger* d = debugger();
  ASSERT_NE(d, nullptr);
  _sSerial::_sSceneDatabase* source = mkscenedb::makeQuad(false);
  ASSERT_NE(source, nullptr);
  source->getTexture(0)->magFilter = _sScene::kTEXTUREFILTERMODE_ANISOTROPIC;
  scenedb_test::Bytes bytes = scenedb_test::image(source);
  source->unlink();
  _sSerial::_sSceneDatabase* db = scenedb_test::load(bytes, 0, 77);
  ASSERT_NE(db, nullptr);
  _sSerial::_sTexture* texture = db->getTexture(0);
  EXPECT_EQ(texture->magFilter, _sScene::kTEXTUREFILTERMODE_LINEAR);
  EXPECT_TRUE(texture->parameterChanged);
  EXPECT_TRUE(d->getTextureSelector()->hasTexture(texture));
  ASSERT_EQ(d->getMaterialGroups().size(), 1u);
  EXPECT_EQ(d->getMaterialGroups()[0].strName, "quad");
  EXPECT_EQ(d->getMaterialGroups()[0].vecState, std::vector<_sSerial::_sState*>{db->getState(0)});
  db->destroy();
  EXPECT_FALSE(d->getTextureSelector()->hasTexture(texture));
  EXPECT_TRUE(d->getMaterialGroups().empty());
}

TEST_F(DeveloperRendererOnMesa, AClickLandsOnTheCheckBoxDrawnUnderThePointer) {
  cRendererDebugger* d = debugger();
  ASSERT_NE(d, nullptr);
  cTabUI* tab = static_cast<cTabUI*>(d->getTabUI());
  tab->minimize(false);
  tab->setPosition({50.0f, 60.0f});
  cCheckBoxUI* alpha = d->getCheckBox(D::kCHECK_BOX_ID_ALPHA);
  // The box in window pixels: the tab's place, the page at its origin, the box on the page.
  const int x = 50 + static_cast<int>(alpha->getPosition().x);
  const int y = 60 + static_cast<int>(alpha->getPosition().y);
  const int w = static_cast<int>(alpha->getSize().x);
  _sInterface::onMouseMove(x + w / 2, y + w / 2);
  std::vector<uint8_t> rgba = frame();
  // Unchecked: the box's white outline around a dark inside.
  const auto brightAround = [&](const std::vector<uint8_t>& picture) {
    int n = 0;
    for (int j = y - 1; j <= y + w + 1; ++j) {
      for (int i = x - 1; i <= x + w + 1; ++i) n += at(picture, i, j)[0] > 200 && (i < x + 2 || i > x + w - 2);
    }
    return n;
  };
  EXPECT_GT(brightAround(rgba), w) << "outline";
  EXPECT_LT(at(rgba, x + w / 2, y + w / 2)[0], 100) << "empty inside";
  _sInterface::onMouseButton(1, true);
  frame();
  _sInterface::onMouseButton(1, false);
  frame();
  EXPECT_TRUE(alpha->isChecked());
  rgba = frame();
  EXPECT_GT(at(rgba, x + w / 2, y + w / 2)[0], 200) << "the mark drawn where the click landed";
  // F2 hides the whole tree; the picture shows the main pass there again.
  _sInterface::onKeyPress(0xBF + 8, 0xFFBF);
  frame();
  _sInterface::onKeyRelease(0xBF + 8, 0xFFBF);
  rgba = frame();
  EXPECT_FALSE(d->isEnableVisible());
  EXPECT_LT(at(rgba, x + w / 2, y + w / 2)[0], 100);
}

// The composite page's forced tone reaches the final combine: saturation 0 turns the picture
// grey; unchecked, the renderer's own tone stands. The sepia switch tints it.
TEST_F(DeveloperRendererOnMesa, TheForcedToneOfTheCompositePageReachesTheFinalPicture) {
  cRendererDebugger* d = debugger();
  ASSERT_NE(d, nullptr);
  _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  const _sSerial::_sColor8 colour = _sSerial::_sColor8::fromARGB(255, 150, 60, 30);
  main->setBackgroundColor(colour);
  main->setViewportClearMode(true, true, colour);
  const auto combined = [&]() {
    _sInterface::execute();
    renderer_->beginUpdate(true);
    renderer_->endUpdate();
    renderer_->beginDraw();
    renderer_->endDraw();
    _sScene::execute();
    cRender::setRenderTarget(nullptr, false);
    std::vector<uint8_t> rgba(static_cast<size_t>(windowWidth()) * windowHeight() * 4);
    glReadPixels(0, 0, windowWidth(), windowHeight(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const uint8_t* p = at(rgba, windowWidth() / 2, windowHeight() / 2);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const std::vector<int> plain = combined();
  EXPECT_GT(plain[0], plain[1] + 40) << "the clear colour's hue";
  d->setCheck(D::kCHECK_BOX_ID_FORCED_TONE, true);
  d->setSliderValue(D::kSLIDER_ID_SATURATION, 0.0f);
  const std::vector<int> grey = combined();
  EXPECT_FLOAT_EQ(d->getCompositeConfig()[2], 0.0f);
  EXPECT_NEAR(grey[0], grey[1], 6);
  EXPECT_NEAR(grey[1], grey[2], 6);
  d->setCheck(D::kCHECK_BOX_ID_FORCED_TONE, false);
  const std::vector<int> again = combined();
  EXPECT_NEAR(again[0], plain[0], 3);
  EXPECT_NEAR(again[2], plain[2], 3);
  // The sepia switch adds its combine: the picture's brightness tinted 1.2 : 1 : 0.8.
  d->setCheck(D::kCHECK_BOX_ID_SEPIA_FILTER, true);
  const std::vector<int> sepia = combined();
  EXPECT_LT(sepia[0], plain[0] - 30) << sepia[0] << " " << sepia[1] << " " << sepia[2];
  EXPECT_NEAR(sepia[0] * 10, sepia[1] * 12, 40);
  EXPECT_NEAR(sepia[2] * 10, sepia[1] * 8, 40);
  d->setCheck(D::kCHECK_BOX_ID_SEPIA_FILTER, false);
  EXPECT_NEAR(combined()[0], plain[0], 3);
}

// ---- The texture controls read back ----

class TextureViewsOnMesa : public ui_test::DebugUiControlsOnMesa {
protected:
  void TearDown() override {
    for (_sSerial::_sTexture* t : textures_) {
      GLuint name = t->glTexture;
      glDeleteTextures(1, &name);
      t->glTexture = 0;
      t->unlink();
    }
    DebugUiControlsOnMesa::TearDown();
  }
  // A texture object over a GL texture made here, without an image (as a render target).
  _sSerial::_sTexture* glTexture(GLenum target, uint16_t w, uint16_t h) {
    auto* t = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(target, name);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t->glTexture = name;
    t->glTarget = target;
    t->width = w;
    t->height = h;
    t->minFilter = t->magFilter = 0;
    t->mipFilter = 3;
    t->wrapU = t->wrapV = 2;
    textures_.push_back(t);
    return t;
  }
  // The GL texture's rows, bottom (v = 0) first, each of RGBA texels.
  static void upload(GLenum target, uint16_t w, uint16_t h, const std::vector<uint32_t>& texels) {
    glTexImage2D(target, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  }
  static uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
           static_cast<uint32_t>(a) << 24;
  }
  static bool near(const uint8_t* p, uint8_t r, uint8_t g, uint8_t b) {
    const auto close = [](uint8_t a, uint8_t e) { return (a > e ? a - e : e - a) < 24; };
    return close(p[0], r) && close(p[1], g) && close(p[2], b);
  }
  std::vector<_sSerial::_sTexture*> textures_;
};

TEST_F(TextureViewsOnMesa, ACubeMapUnfoldsIntoItsSixCells) {
  // Each face one colour: +X red, +Y green, +Z blue, -X yellow, -Y magenta, -Z cyan.
  const uint8_t colours[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
  // GL's faces come +X, -X, +Y, -Y, +Z, -Z.
  const GLenum faces[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_Y,
                           GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                           GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};
  _sSerial::_sTexture* cube = glTexture(GL_TEXTURE_CUBE_MAP, 4, 4);
  for (int f = 0; f < 6; ++f) {
    upload(faces[f], 4, 4, std::vector<uint32_t>(16, rgba(colours[f][0], colours[f][1], colours[f][2], 255)));
  }
  cube->textureFlags |= _sSerial::_sTexture::kFLAG_CUBEMAP;
  cTextureUI view;
  view.setPosition({100.0f, 100.0f});
  view.setSize({192.0f, 96.0f});
  view.setTexture(cube);
  const std::vector<uint8_t> shown = drawn(view);
  // Cells of 64 x 48: faces 0, 1, 2 above, 3, 4, 5 below; each cell's middle shows its face.
  for (int f = 0; f < 6; ++f) {
    const int cx = 100 + 64 * (f % 3) + 32;
    const int cy = 100 + 48 * (f / 3) + 24;
    EXPECT_TRUE(near(at(shown, cx, cy), colours[f][0], colours[f][1], colours[f][2]))
        << "face " << f << ": " << int(at(shown, cx, cy)[0]) << " " << int(at(shown, cx, cy)[1]) << " "
        << int(at(shown, cx, cy)[2]);
  }
  // The selector draws a cube map's thumbnail the same way.
  cTextureSelectorUI selector;
  selector.setItemSize({96.0f, 64.0f}, 16.0f);
  selector.setSize({200.0f, 100.0f});
  selector.setPosition({300.0f, 200.0f});
  selector.addTexture(cube);
  const std::vector<uint8_t> thumbnail = drawn(selector);
  EXPECT_TRUE(near(at(thumbnail, 301 + 16 + 32, 201 + 16), 0, 255, 0)) << "+Y in the upper middle cell";
  EXPECT_TRUE(near(at(thumbnail, 301 + 16 + 32, 201 + 48), 255, 0, 255)) << "-Y in the lower middle cell";
}

TEST_F(TextureViewsOnMesa, TheAlphaViewShowsAlphaAsGreyLevels) {
  // Red texels with alpha 0, 128 and 255 across.
  _sSerial::_sTexture* t = glTexture(GL_TEXTURE_2D, 3, 1);
  upload(GL_TEXTURE_2D, 3, 1, {rgba(255, 0, 0, 0), rgba(255, 0, 0, 128), rgba(255, 0, 0, 255)});
  cTextureUI view;
  view.setPosition({100.0f, 100.0f});
  view.setSize({96.0f, 32.0f});
  view.setTexture(t);
  std::vector<uint8_t> shown = drawn(view);
  EXPECT_TRUE(near(at(shown, 101 + 16, 116), 255, 0, 0)) << "colours without the alpha view";
  view.setEnableAlphaView(true);
  shown = drawn(view);
  EXPECT_TRUE(near(at(shown, 101 + 16, 116), 0, 0, 0));
  EXPECT_TRUE(near(at(shown, 101 + 48, 116), 128, 128, 128));
  EXPECT_TRUE(near(at(shown, 101 + 80, 116), 255, 255, 255));
  // The selector's alpha view likewise.
  cTextureSelectorUI selector;
  selector.setItemSize({96.0f, 48.0f}, 16.0f);
  selector.setSize({120.0f, 80.0f});
  selector.setPosition({300.0f, 300.0f});
  selector.addTexture(t);
  selector.setEnableAlphaView(true);
  shown = drawn(selector);
  EXPECT_TRUE(near(at(shown, 301 + 80, 301 + 10), 255, 255, 255));
  EXPECT_TRUE(near(at(shown, 301 + 16, 301 + 10), 0, 0, 0));
}

TEST_F(TextureViewsOnMesa, ARenderTargetShowsUprightAndFlipVTurnsIt) {
  // As rendered into: the bottom row (v = 0) red, the top row blue.
  _sSerial::_sTexture* target = glTexture(GL_TEXTURE_2D, 1, 2);
  upload(GL_TEXTURE_2D, 1, 2, {rgba(255, 0, 0, 255), rgba(0, 0, 255, 255)});
  cTextureUI view;
  view.setPosition({100.0f, 100.0f});
  view.setSize({64.0f, 64.0f});
  view.setTexture(target);
  std::vector<uint8_t> shown = drawn(view);
  EXPECT_TRUE(near(at(shown, 132, 110), 0, 0, 255)) << "its top at the top";
  EXPECT_TRUE(near(at(shown, 132, 154), 255, 0, 0));
  view.setFlipV(true);
  shown = drawn(view);
  EXPECT_TRUE(near(at(shown, 132, 110), 255, 0, 0)) << "upside down";
  EXPECT_TRUE(near(at(shown, 132, 154), 0, 0, 255));
}

// A filter list changed with the mouse writes the texture's filter and marks it changed.
TEST_F(TextureViewsOnMesa, ChoosingAMinificationFilterWritesTheTexture) {
  ASSERT_TRUE(fix_->isReady());
  auto* keys = new cUIInterface;  // the renderer's teardown deletes it with the printer
  cUIInterface::_pInstance = keys;
  keys->initialize();
  cRendererDebugger debugger;
  debugger.initialize();
  _sSerial::_sTexture* t = glTexture(GL_TEXTURE_2D, 4, 4);
  t->maxMipmapLevel = 2;
  t->minFilter = 1;
  debugger.addTexture(t);
  cTabUI* tab = static_cast<cTabUI*>(debugger.getTabUI());
  tab->minimize(false);
  tab->setPosition({0.0f, 0.0f});
  const auto step = [&](int x, int y, bool down) {
    _sInterface::onMouseMove(x, y);
    _sInterface::onMouseButton(1, down);
    _sInterface::execute();
    debugger.update(nullptr);
  };
  step(0, 0, false);
  ASSERT_EQ(debugger.getSelectedTexture(), t);
  cListBoxUI* list = debugger.getList(D::kLIST_MIN_FILTER);
  ASSERT_EQ(list->getSelectedItemIndex(), 1u);
  const int lx = static_cast<int>(list->getPosition().x) + 20;
  const int ly = static_cast<int>(list->getPosition().y);
  // Opened by a click, then the third row ("ANISOTROPIC") picked.
  step(lx, ly + 8, true);
  step(lx, ly + 8, false);
  ASSERT_TRUE(list->isOpened());
  float row = 0.0f;
  for (uint32_t k = list->getFirstLine(); k < 2; ++k) row += list->getLine(k)->getRectSize().y;
  const int pick = ly + static_cast<int>(row + list->getLine(2)->getRectSize().y / 2.0f);
  t->parameterChanged = false;
  step(lx, pick, true);
  EXPECT_TRUE(list->isOnChangeItem());
  EXPECT_EQ(t->minFilter, _sScene::kTEXTUREFILTERMODE_ANISOTROPIC);
  EXPECT_TRUE(t->parameterChanged);
  step(lx, pick, false);
  EXPECT_EQ(list->getSelectedItemIndex(), 2u);
}

}  // namespace
