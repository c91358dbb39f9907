// The renderer debugger's frame update with synthetic input: the hot keys and the tabs pulled
// back on screen, the texture page's description and filters, the material page loading a
// material and writing it back, the tone and depth of field it forces or shows, the camera
// read-outs and the light it copies and steers.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_screen_coord.h"
#include "game/devtools/TextureSelectorUI.h"
#include "game/devtools/TextureUI.h"
#include "game/devtools/ViewerLight.h"
#include "game/renderer/RendererUtility.h"
#include "game/tests/devtools/DebuggerFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

namespace {

using devtools_test::DebuggerFrames;
using devtools_test::kXK_Alt_L;
using devtools_test::kXK_Control_L;
using devtools_test::kXK_F2;
using ui_test::SyntheticInput;
using D = cRendererDebugger;

// The tests here drive the renderer debugger one frame at a time: each sets renderer, texture,
// material or input state, runs frame() or a click that brings its own update, and then reads the
// controls or the engine objects back. Values travel both ways, from engine to controls when
// something is selected or merely shown, and from controls to engine on later frames or while a
// "forced" box is ticked. So the order of steps matters: state has to be in place before the frame
// that samples it, and an expectation describes the last frame run.
class RendererDebuggerFrame : public DebuggerFrames {};

// A camera at (1, 2, 3) looking down -z (near 0.25, far 5000) on the main scene manager, for
// the object's life.
struct MainCamera {
  // The camera is complete, with view and projection both set, before it is attached. The manager
  // is entered under the main id, where code that asks for the main scene manager finds it, so a
  // test must build this object before the frame or draw that reads the camera.
  MainCamera() {
    camera.vPosition = {1.0f, 2.0f, 3.0f};
    camera.vInterest = {1.0f, 2.0f, 0.0f};
    camera.vUp = {0.0f, 1.0f, 0.0f};
    camera.setLookAt();
    camera.setPerspective(0.5f, 1.5f, 0.25f, 5000.0f);
    manager.entrySceneManager(cRenderer::kSCENE_MANAGER_ID_MAIN, &manager);
    manager.attachCamera(&camera);
  }
  // The entry under the main id is a plain pointer to a member of this object, so it has to go
  // before the members do. Copying is deleted for the same reason: a copy would not be the
  // registered manager, yet its destructor would erase the entry.
  ~MainCamera() { manager.eraseSceneManager(cRenderer::kSCENE_MANAGER_ID_MAIN); }
  MainCamera(const MainCamera&) = delete;
  MainCamera& operator=(const MainCamera&) = delete;

  // Declared before the manager on purpose of lifetime: members die in reverse order, so the
  // manager that was given the camera's address is destroyed while the camera still exists.
  _sCamera camera;
  _sSceneManager manager;
};

// ---- Hot keys ----

TEST_F(RendererDebuggerFrame, HotKeysToggleMinimiseOrDoNothing) {
  // Each row gives the keys held and the outcome wanted. Control turns F2 from toggling into
  // minimising, while Alt makes no difference to F2. The middle button toggles only when neither
  // Control nor Alt is held. No row both toggles and minimises.
  struct Case {
    const char* name;
    bool ctrl, alt, f2, middle;
    bool toggles, minimises;
  };
  const Case cases[] = {
      {"F2", false, false, true, false, true, false},
      {"Ctrl+F2", true, false, true, false, false, true},
      {"middle button", false, false, false, true, true, false},
      {"Alt+middle button", false, true, false, true, false, false},
      {"Ctrl+middle button", true, false, false, true, false, false},
      {"Alt+F2", false, true, true, false, true, false},
  };
  // A tool's window hangs under the top control beside the renderer's.
  auto* tool = new cTabUI;
  tool->setName("tool");
  debugger->getTopUI()->addChild(tool, iUIControl::kAPPEND);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row starts shown and unfolded, so a row's outcome doesn't depend on the one before it.
    // Without this the "F2" row would leave the debugger hidden for "Ctrl+F2".
    debugger->getTopUI()->setEnableVisible(true);
    tab()->minimize(false);
    tool->minimize(false);
    if (c.ctrl) SyntheticInput::key(kXK_Control_L, true);
    if (c.alt) SyntheticInput::key(kXK_Alt_L, true);
    // The modifiers get a frame of their own, so they are already held when F2 or the middle
    // button goes down in the next one.
    frame();
    if (c.f2) SyntheticInput::key(kXK_F2, true);
    if (c.middle) _sInterface::onMouseButton(2, true);
    frame();
    // Everything is released and one more frame run before checking. This also shows that a
    // release doesn't toggle a second time, and lets the next row's press count as a new one.
    SyntheticInput::key(kXK_F2, false);
    _sInterface::onMouseButton(2, false);
    SyntheticInput::key(kXK_Control_L, false);
    SyntheticInput::key(kXK_Alt_L, false);
    frame();
    EXPECT_EQ(debugger->isEnableVisible(), !c.toggles);
    EXPECT_EQ(tab()->isMinimized(), c.minimises);
    // The tool window has to fold together with the renderer's own tab, which shows that Ctrl+F2
    // reaches the windows under the top control and not just one of them.
    EXPECT_EQ(tool->isMinimized(), c.minimises);
  }
}

// The tab is placed, then hidden and shown again with F2, and its position compared. The viewport
// starts at (10, 20) and not at the origin, so a calculation that left out the viewport's offset
// would miss the expected numbers.
TEST_F(RendererDebuggerFrame, TabsOffScreenComeBackWith32PixelsShowing) {
  _sSceneManager view;
  const _sScreenCoord viewport{10, 20, 800, 600, 800, 600};
  view.setViewport(&viewport);
  manager = &view;
  struct Case {
    const char* name;
    bool minimised;
    float x, y;
    float ex, ey;  // where it comes back
  };
  const float w = 720.0f, h = 480.0f;
  // A folded tab is held by its folded size. Using the open 720 x 480 for it would put it too far
  // out, so the size is asked from the tab itself.
  const _sSerial::_sVector2d folded = tab()->getMinimizedSize();
  // The limit keeps 32 pixels inside the viewport on each axis. For the open tab far up and left,
  // x is 10 + 32 - 720 = -678, which puts its right edge at 42, 32 past the viewport's left edge.
  // Far down and right it is (778, 588). The last row sits exactly on the limit at (-678, 588) and
  // must not move, so the limit itself counts as on screen.
  const Case cases[] = {
      {"open, far up and left", false, -2000, -2000, 10 + 32 - w, 20 + 32 - h},
      {"open, far down and right", false, 5000, 5000, 10 + 800 - 32, 20 + 600 - 32},
      {"folded, up and left", true, -500, -500, 10 + 32 - folded.x, 20 + 32 - folded.y},
      {"open, in view", false, 100, 50, 100, 50},
      {"open, 32 pixels showing already", false, 10 + 32 - w, 20 + 600 - 32, 10 + 32 - w, 20 + 600 - 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tab()->minimize(c.minimised);
    tab()->setPosition({c.x, c.y});
    for (int press = 0; press < 2; ++press) {  // hidden, then shown again
      SyntheticInput::key(kXK_F2, true);
      frame();
      SyntheticInput::key(kXK_F2, false);
      frame();
    }
    // Asserted first because a tab that stayed hidden is not pulled back, and the position checks
    // would then fail for a misleading reason.
    ASSERT_TRUE(debugger->isEnableVisible());
    EXPECT_FLOAT_EQ(tab()->getPosition().x, c.ex);
    EXPECT_FLOAT_EQ(tab()->getPosition().y, c.ey);
  }
  // Hidden, nothing moves.
  tab()->minimize(false);
  // A single press this time, so the debugger ends up hidden and x has to stay at -3000, although
  // an open tab there would be pulled back on being shown.
  tab()->setPosition({-3000, 0});
  SyntheticInput::key(kXK_F2, true);
  frame();
  SyntheticInput::key(kXK_F2, false);
  frame();
  EXPECT_FALSE(debugger->isEnableVisible());
  EXPECT_FLOAT_EQ(tab()->getPosition().x, -3000);
  // The view is a local of this test, so the pointer to it is cleared before the test returns and
  // the fixture is torn down.
  manager = nullptr;
}

// ---- The texture page ----

TEST_F(RendererDebuggerFrame, SelectedTexturesAreDescribedAndTheirFiltersReactAsTheyMipmap) {
  // The two textures differ in what decides their controls: this one has no image and no mip
  // levels, while "wall" has an image of 4 levels and uses up to level 3. Their filters and LOD
  // biases differ as well, so a control still showing the other texture's value would be noticed.
  auto* target = make<_sSerial::_sTexture>("target");
  target->width = 256;
  target->height = 128;
  target->format = _sScene::kTEXTUREFORMAT_RGBA8;
  target->minFilter = 0;
  target->magFilter = 1;
  target->maxMipmapLevel = 0;
  target->lodBias = 0.5f;
  auto* image = make<_sSerial::_sTextureImage>("wall.dds");
  image->setMaxMipmapLevel(4);
  auto* wall = make<_sSerial::_sTexture>("wall");
  wall->setTextureImage(image);
  wall->width = 64;
  wall->height = 32;
  wall->format = _sScene::kTEXTUREFORMAT_RGBA8;
  wall->mipFilter = 3;
  wall->anisoNumber = 8;
  wall->maxMipmapLevel = 3;
  wall->lodBias = 1.25f;
  debugger->addTexture(target);
  debugger->addTexture(wall);
  openPage(0);
  frame();
  // The render target, selected first: " RT", no image, mip filter, anisotropy and LOD bias inert.
  ASSERT_EQ(debugger->getSelectedTexture(), target);
  const std::string rt = debugger->getText(D::kTEXT_TEXTURE_DESCRIPTION)->getText();
  EXPECT_EQ(rt, " RGBA8  256x 128 mips:0 " + std::to_string(cRendererUtility::getTextureBytes(target)) + " bytes RT");
  // Searching backwards from position 0 can only match at the start, so this is a prefix check.
  // What follows the bracket is left uncompared.
  EXPECT_EQ(debugger->getText(D::kTEXT_TEXTURE_IMAGE)->getText().rfind("image:NULL(", 0), 0u);
  EXPECT_TRUE(debugger->getList(D::kLIST_MIN_FILTER)->isEnableReactUser());
  EXPECT_TRUE(debugger->getList(D::kLIST_MAG_FILTER)->isEnableReactUser());
  EXPECT_FALSE(debugger->getList(D::kLIST_MIP_FILTER)->isEnableReactUser());
  EXPECT_FALSE(debugger->getList(D::kLIST_ANISOTROPY)->isEnableReactUser());
  EXPECT_FALSE(debugger->getSlider(D::kSLIDER_ID_LOD_BIAS)->isEnableReactUser());
  EXPECT_EQ(debugger->getList(D::kLIST_MIN_FILTER)->getSelectedItemIndex(), 0u);
  EXPECT_EQ(debugger->getList(D::kLIST_MAG_FILTER)->getSelectedItemIndex(), 1u);
  EXPECT_FLOAT_EQ(debugger->getSlider(D::kSLIDER_ID_LOD_BIAS)->getValue(), 0.5f);
  EXPECT_EQ(debugger->getTextureView()->getTexture(), target);
  // The LOD bias goes back every frame while a texture is selected, the texture marked.
  target->parameterChanged = false;
  // The mark was cleared just before, so finding it set after the frame shows that the write-back
  // set it and that it isn't left over from the setup.
  debugger->setSliderValue(D::kSLIDER_ID_LOD_BIAS, 2.0f);
  frame();
  EXPECT_FLOAT_EQ(target->lodBias, 2.0f);
  EXPECT_TRUE(target->parameterChanged);
  // The second thumbnail: a texture of a mipmapped image.
  click(12 + 1 + 64 + 32, 152 + 1 + 32);
  ASSERT_EQ(debugger->getSelectedTexture(), wall);
  EXPECT_EQ(debugger->getText(D::kTEXT_TEXTURE_NAME)->getText(), "wall");
  EXPECT_EQ(debugger->getText(D::kTEXT_TEXTURE_DESCRIPTION)->getText(),
            " RGBA8   64x  32 mips:4(use to level 3) " + std::to_string(cRendererUtility::getTextureBytes(wall)) + " bytes ");
  char imageLine[64];
  std::snprintf(imageLine, sizeof imageLine, "image:wall.dds(%p)", static_cast<void*>(image));
  EXPECT_EQ(debugger->getText(D::kTEXT_TEXTURE_IMAGE)->getText(), imageLine);
  EXPECT_TRUE(debugger->getList(D::kLIST_MIP_FILTER)->isEnableReactUser());
  EXPECT_TRUE(debugger->getSlider(D::kSLIDER_ID_LOD_BIAS)->isEnableReactUser());
  // List positions are not the stored numbers: mip filter 3 is item 2 and an anisotropy of 8 is
  // item 3. Code that used the field directly as an index would pick the wrong entry here,
  // although it would work for the min and mag filters above.
  EXPECT_EQ(debugger->getList(D::kLIST_MIP_FILTER)->getSelectedItemIndex(), 2u);  // "NONE"
  EXPECT_EQ(debugger->getList(D::kLIST_ANISOTROPY)->getSelectedItemIndex(), 3u);  // "8"
  EXPECT_FLOAT_EQ(debugger->getSlider(D::kSLIDER_ID_LOD_BIAS)->getValue(), 1.25f);
  // The mip-level texts: "all", "no", the number; "use all chain", "unuse".
  image->setMaxMipmapLevel(0);
  wall->maxMipmapLevel = 1;
  // Going to the target and back makes the wall a new selection after its levels were changed. The
  // thumbnails are 64 wide, so the first one's middle is at x = 12 + 1 + 32 = 45 and the second's
  // at 109, both at y = 185.
  click(12 + 1 + 32, 152 + 1 + 32);
  ASSERT_EQ(debugger->getSelectedTexture(), target);
  click(12 + 1 + 64 + 32, 152 + 1 + 32);
  ASSERT_EQ(debugger->getSelectedTexture(), wall);
  // The two parts come from different objects. The image's level gives "all" for 0, "no" for 1 and
  // otherwise the number; the texture's level gives "unuse" for 1, "use all chain" for 0 and
  // otherwise "use to level n". Image 0 with texture 1 therefore reads "mips:all(unuse)".
  EXPECT_NE(debugger->getText(D::kTEXT_TEXTURE_DESCRIPTION)->getText().find("mips:all(unuse)"), std::string::npos);
  image->setMaxMipmapLevel(1);
  wall->maxMipmapLevel = 0;
  click(12 + 1 + 32, 152 + 1 + 32);
  click(12 + 1 + 64 + 32, 152 + 1 + 32);
  EXPECT_NE(debugger->getText(D::kTEXT_TEXTURE_DESCRIPTION)->getText().find("mips:no(use all chain)"), std::string::npos);
  // Nothing selected: the three texts say so and the controls do not react.
  debugger->removeTexture(wall);
  debugger->removeTexture(target);
  frame();
  EXPECT_EQ(debugger->getSelectedTexture(), nullptr);
  for (D::TEXT_SLOT t : {D::kTEXT_TEXTURE_NAME, D::kTEXT_TEXTURE_DESCRIPTION, D::kTEXT_TEXTURE_IMAGE}) {
    EXPECT_EQ(debugger->getText(t)->getText(), "NO TEXTURE");
  }
  EXPECT_FALSE(debugger->getList(D::kLIST_MIN_FILTER)->isEnableReactUser());
  EXPECT_EQ(debugger->getTextureView()->getTexture(), nullptr);
}

// ---- The material page ----

TEST_F(RendererDebuggerFrame, TheFirstFrameLoadsAMaterialAndTheNextWritesItBack) {
  // The fields get values that differ from one another, so a slider or list wired to the wrong
  // field shows up. Only the first parameter has a name the range table knows; "plain" is there to
  // show that an unknown one gets a label but no sliders.
  auto* material = make<_sSerial::_sState>("glass");
  material->shaderName.set("scroll");
  material->fillType = 1;
  material->blendMode = 2;
  material->blendSrc = 4;
  material->blendDst = 5;
  material->alphaRef = 10;
  material->opacity = 200;
  material->shininess = 3.0f;
  material->depthBias = -5;
  material->depthBiasRate = 2.0f;
  material->depthBiasSlope = 1.5f;
  material->userParameter.setArraySize(2);
  material->userParameter._pData[0].setName("zuvoSA_scroll");
  material->userParameter._pData[0].setValue(_sSerial::_sVariant(_sSerial::_sVector4d{5.0f, 0.5f, 0.01f, 0.25f}));
  material->userParameter._pData[1].setName("plain");
  material->userParameter._pData[1].setValue(_sSerial::_sVariant(2.0f));
  debugger->addMaterial("db", material);
  // Frame 1: the controls take the material.
  frame();
  ASSERT_EQ(debugger->getCurrentMaterial(), material);
  EXPECT_EQ(debugger->getText(D::kTEXT_SHADER_NAME)->getText(), "shader name:scroll");
  // This array and the slider ids after it are read by the same index, so the two must keep the
  // same order.
  const float loaded[6] = {10, 200, 3, -5, 2, 1.5f};
  const D::SLIDER_ID sliders[6] = {D::kSLIDER_ID_ALPHA_KILL, D::kSLIDER_ID_OPACITY, D::kSLIDER_ID_SHININESS,
                                   D::kSLIDER_ID_DEPTH_BIAS, D::kSLIDER_ID_DEPTH_BIAS_RATE, D::kSLIDER_ID_DEPTH_BIAS_SLOPE};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(debugger->getSlider(sliders[i])->getValue(), loaded[i]) << i;
    EXPECT_TRUE(debugger->getSlider(sliders[i])->isEnableReactUser()) << i;
  }
  EXPECT_EQ(debugger->getList(D::kLIST_FILL)->getSelectedItemIndex(), 1u);
  EXPECT_EQ(debugger->getList(D::kLIST_BLEND_MODE)->getSelectedItemIndex(), 2u);
  EXPECT_EQ(debugger->getList(D::kLIST_BLEND_SRC)->getSelectedItemIndex(), 4u);
  EXPECT_EQ(debugger->getList(D::kLIST_BLEND_DST)->getSelectedItemIndex(), 5u);
  // A label per parameter; four sliders for the colour, ranged by the table's "scroll" row.
  ASSERT_EQ(debugger->getShaderParamLabels().size(), 2u);
  EXPECT_EQ(debugger->getShaderParamLabels()[1]->getText(), "plain");
  EXPECT_FLOAT_EQ(debugger->getShaderParamLabels()[1]->getPosition().y, 36.0f + 32.0f);
  const std::vector<cSliderUI*>& params = debugger->getShaderParamSliders();
  ASSERT_EQ(params.size(), 4u);
  // One range for each component of the "scroll" row, in x, y, z, w order. The stored values lie
  // inside them, for example 0.01 within 0 to 0.04, so what the sliders show is the material's own
  // value and not an end of the range.
  const float ranges[4][2] = {{-100, 100}, {-1, 1}, {0, 0.04f}, {0, 1}};
  const float values[4] = {5.0f, 0.5f, 0.01f, 0.25f};
  for (uint32_t i = 0; i < 4; ++i) {
    float minimum = 0, maximum = 0;
    params[i]->getRange(minimum, maximum);
    EXPECT_FLOAT_EQ(minimum, ranges[i][0]) << i;
    EXPECT_FLOAT_EQ(maximum, ranges[i][1]) << i;
    EXPECT_FLOAT_EQ(params[i]->getValue(), values[i]) << i;
    EXPECT_EQ(params[i]->getUserParam(), i);
    EXPECT_FLOAT_EQ(params[i]->getPosition().x, 160.0f + 136.0f * static_cast<float>(i));
    EXPECT_EQ(params[i]->getParent(), debugger->getShaderParamPane());
  }
  // Frame 2: the same material, the controls written back (bytes truncated).
  debugger->setSliderValue(D::kSLIDER_ID_ALPHA_KILL, 99.7f);
  // The fraction is cut off towards zero: -12.9 has to become -12, where rounding down would give
  // -13, and 99.7 becomes 99 and not 100.
  debugger->setSliderValue(D::kSLIDER_ID_DEPTH_BIAS, -12.9f);
  debugger->setSliderValue(D::kSLIDER_ID_SHININESS, 7.5f);
  params[0]->setValue(42.0f);
  frame();
  EXPECT_EQ(material->alphaRef, 99);
  EXPECT_EQ(material->depthBias, -12);
  EXPECT_FLOAT_EQ(material->shininess, 7.5f);
  // Opacity and fill type were not touched, so they must survive a trip into the controls and back
  // unchanged.
  EXPECT_EQ(material->opacity, 200);
  EXPECT_EQ(material->fillType, 1);
  const _sSerial::_sVector4d written = material->userParameter._pData[0].getValue().getColor();
  EXPECT_FLOAT_EQ(written.x, 42.0f);
  EXPECT_FLOAT_EQ(written.y, 0.5f);
  EXPECT_FLOAT_EQ(written.w, 0.25f);
  // A parameter without sliders has nothing to be written from and must keep its value.
  EXPECT_FLOAT_EQ(material->userParameter._pData[1].getValue().getF32(), 2.0f);
  // A slider value beyond a byte field is held at the field's end.
  debugger->setSliderValue(D::kSLIDER_ID_OPACITY, 1000.0f);
  frame();
  // Wrapping into a byte would leave 1000 - 3 * 256 = 232, so 255 shows that the value is limited
  // before it is stored.
  EXPECT_EQ(material->opacity, 255);
  // Another shader's row of the table; a second state of the group refills its list at once.
  auto* wave = make<_sSerial::_sState>("wave");
  // The parameter name is the same as in "glass", so only the shader name can account for the
  // different range found below, -10 to 10 in place of -100 to 100.
  wave->shaderName.set("bgGsVAnim");
  wave->userParameter.setArraySize(1);
  wave->userParameter._pData[0].setName("zuvoSA_scroll");
  wave->userParameter._pData[0].setValue(_sSerial::_sVariant(_sSerial::_sVector4d{0, 0, 0, 0}));
  debugger->addMaterial("db", wave);
  frame();
  EXPECT_EQ(debugger->getList(D::kLIST_MATERIAL)->getItemNumber(), 2u);
  EXPECT_EQ(debugger->getCurrentMaterial(), material);
  // Adding a state refills the list but doesn't change the choice, so "wave" has to be chosen
  // here. It is item 1 because it was added second.
  debugger->getList(D::kLIST_MATERIAL)->setSelectedItemByIndex(1);
  frame();
  ASSERT_EQ(debugger->getCurrentMaterial(), wave);
  // Still four and not eight: the sliders made for "glass" are replaced when the material changes,
  // not added to.
  ASSERT_EQ(debugger->getShaderParamSliders().size(), 4u);
  float minimum = 0, maximum = 0;
  debugger->getShaderParamSliders()[0]->getRange(minimum, maximum);
  EXPECT_FLOAT_EQ(minimum, -10.0f);
  EXPECT_FLOAT_EQ(maximum, 10.0f);
  // Without a material the controls stop reacting and the parameter controls go.
  debugger->removeMaterial(material);
  debugger->removeMaterial(wave);
  frame();
  EXPECT_EQ(debugger->getCurrentMaterial(), nullptr);
  EXPECT_EQ(debugger->getText(D::kTEXT_SHADER_NAME)->getText(), "shader name:");
  EXPECT_TRUE(debugger->getShaderParamSliders().empty());
  EXPECT_EQ(debugger->getShaderParamPane()->getChildNumber(), 0u);
  EXPECT_FALSE(debugger->getSlider(D::kSLIDER_ID_OPACITY)->isEnableReactUser());
  EXPECT_FALSE(debugger->getList(D::kLIST_FILL)->isEnableReactUser());
}

TEST_F(RendererDebuggerFrame, MaterialsThatUseTheSelectedTextureShowGreen) {
  // "other" is placed in both groups and uses no texture, while "uses" is in "car" only. So "car"
  // should turn green and "course" stay white, and a state's colour can't be mistaken for its
  // group's.
  auto* paint = make<_sSerial::_sTexture>("paint");
  auto* uses = make<_sSerial::_sState>("uses");
  uses->texture.setArraySize(1);
  uses->texture._pData[0] = paint;
  auto* other = make<_sSerial::_sState>("other");
  debugger->addTexture(paint);
  debugger->addMaterial("car", other);
  debugger->addMaterial("car", uses);
  debugger->addMaterial("course", other);
  openPage(0);
  frame();
  ASSERT_EQ(debugger->getSelectedTexture(), paint);
  const auto colourOf = [](const cListBoxUI* list, uint32_t index) {
    cListBoxUI::sItem item;
    list->getItem(index, item);
    return item.cColor;
  };
  // The chosen group's states: green where the state draws with the selected texture.
  const cListBoxUI* states = debugger->getList(D::kLIST_MATERIAL);
  ASSERT_EQ(states->getItemNumber(), 2u);
  EXPECT_EQ(colourOf(states, 0), _sSerial::_sColor8::white);
  EXPECT_EQ(colourOf(states, 1), _sSerial::_sColor8::green);
  // The groups are coloured when the material page is opened by its tab.
  const cListBoxUI* groups = debugger->getList(D::kLIST_MATERIAL_GROUP);
  ASSERT_EQ(groups->getItemNumber(), 2u);
  EXPECT_EQ(colourOf(groups, 0), _sSerial::_sColor8::white);
  // The tab headers lie above the page area, so the click has a negative y, half a header up. The
  // groups were still white just before it, which shows that this click, and not the earlier
  // frame, colours them.
  const cTabUI::sTab header = tab()->getTab(1);
  click(header.x + header.width / 2.0f, -header.height / 2.0f);
  ASSERT_TRUE(debugger->getMaterialPage()->isEnableVisible());
  EXPECT_EQ(colourOf(groups, 0), _sSerial::_sColor8::green);
  EXPECT_EQ(colourOf(groups, 1), _sSerial::_sColor8::white);
}

// Parameter names have to match in full, as "zuvoSA_scrollX" finds nothing. Some rows hold for
// every shader tried, even a null one, while "zuvoSA_scroll" needs a shader the table lists.
// Components run from 0 to 3, so 4 is refused.
TEST_F(RendererDebuggerFrame, TheRangeTableAppliesByParameterAndShader) {
  struct Case {
    const char* parameter;
    const char* shader;
    uint32_t component;
    bool found;
    float minimum, maximum;
  };
  const Case cases[] = {
      {"zuvoSA_dif", "anything", 1, true, 0, 2},       {"zuvoSA_spec", nullptr, 2, true, 0, 0.04f},
      {"zuvoSA_scroll", "scroll", 0, true, -100, 100}, {"zuvoSA_scroll", "bgGsVAnim_NR", 1, true, -3, 3},
      {"zuvoSA_scroll", "other", 0, false, 0, 0},      {"zuvoSA_scrollX", "scroll", 0, false, 0, 0},
      {"zuvoSA_dif", "anything", 4, false, 0, 0},
  };
  for (const Case& c : cases) {
    float minimum = 0, maximum = 0;
    EXPECT_EQ(D::getShaderParamRange(c.parameter, c.shader, c.component, minimum, maximum), c.found) << c.parameter;
    // When nothing is found only the return value counts; the zeros in those rows are fillers and
    // are not compared.
    if (!c.found) continue;
    EXPECT_FLOAT_EQ(minimum, c.minimum) << c.parameter;
    EXPECT_FLOAT_EQ(maximum, c.maximum) << c.parameter;
  }
}

// ---- Tone, depth of field and the switches ----

TEST_F(RendererDebuggerFrame, ForcedToneAndDepthOfFieldAndTheShownRendererValues) {
  // The renderer's tone is kept away from 1.0, the value the debugger has stored, so each later
  // check can tell which of the two a slider is showing.
  renderer->setTone(0.5f, 2.0f, 3.0f);
  renderer->bEnableDOF = true;
  renderer->fDOFFocus = 0.05f;
  renderer->fDOFFactor = -20.0f;
  renderer->fDOFBlur = 0.001f;
  openPage(3);
  frame();
  // Not forced: the sliders show the renderer's values and do not react.
  const D::SLIDER_ID tone[3] = {D::kSLIDER_ID_CONTRAST, D::kSLIDER_ID_BRIGHTNESS, D::kSLIDER_ID_SATURATION};
  const float shown[3] = {0.5f, 2.0f, 3.0f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(debugger->getSlider(tone[i])->getValue(), shown[i]);
    EXPECT_FALSE(debugger->getSlider(tone[i])->isEnableReactUser());
  }
  EXPECT_TRUE(debugger->getCheckBox(D::kCHECK_BOX_ID_ENABLE_DOF)->isChecked());
  EXPECT_FLOAT_EQ(debugger->getSlider(D::kSLIDER_ID_DOF_DEPTH_BIAS)->getValue(), -20.0f);
  EXPECT_FALSE(debugger->getCheckBox(D::kCHECK_BOX_ID_ENABLE_DOF)->isEnableReactUser());
  // Forced: in the click's frame the sliders jump to the stored composite values.
  clickOn(debugger->getCheckBox(D::kCHECK_BOX_ID_FORCED_TONE));
  // The click itself already runs the update, so the sliders can be checked without another frame.
  ASSERT_TRUE(debugger->getCheckBox(D::kCHECK_BOX_ID_FORCED_TONE)->isChecked());
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(debugger->getSlider(tone[i])->getValue(), 1.0f);
    EXPECT_TRUE(debugger->getSlider(tone[i])->isEnableReactUser());
  }
  EXPECT_TRUE(debugger->isChecked(iRendererDebugger::kCOMPOSITE_FORCED_TONE));
  // Later slider moves change the stored values; the renderer's own tone stays.
  debugger->setSliderValue(D::kSLIDER_ID_BRIGHTNESS, 1.75f);
  frame();
  // The same brightness is read by two routes: entry 1 of the stored composite values, and the
  // id-based call of the debugger's interface. Both must follow the slider.
  EXPECT_FLOAT_EQ(debugger->getCompositeConfig()[1], 1.75f);
  EXPECT_FLOAT_EQ(debugger->getSliderValue(iRendererDebugger::kCOMPOSITE_BRIGHTNESS), 1.75f);
  float c = 0, b = 0, s = 0;
  renderer->getTone(&c, &b, &s);
  EXPECT_FLOAT_EQ(b, 2.0f);
  // Unforced again: the sliders follow the renderer; forced once more, they take the stored values.
  clickOn(debugger->getCheckBox(D::kCHECK_BOX_ID_FORCED_TONE));
  // The stored 1.75 has to survive this. While unforced the slider shows the renderer's 2.0, and
  // that must not be written over the stored value, or the next tick would bring back 2.0.
  EXPECT_FLOAT_EQ(debugger->getSlider(D::kSLIDER_ID_BRIGHTNESS)->getValue(), 2.0f);
  clickOn(debugger->getCheckBox(D::kCHECK_BOX_ID_FORCED_TONE));
  EXPECT_FLOAT_EQ(debugger->getSlider(D::kSLIDER_ID_BRIGHTNESS)->getValue(), 1.75f);
  // Forced depth of field: the box and the sliders go into the renderer.
  clickOn(debugger->getCheckBox(D::kCHECK_BOX_ID_FORCED_DOF));
  EXPECT_TRUE(debugger->getCheckBox(D::kCHECK_BOX_ID_ENABLE_DOF)->isEnableReactUser());
  // The box had copied the renderer's true, so this click unticks it, and the renderer's flag
  // turns false on the forced update.
  clickOn(debugger->getCheckBox(D::kCHECK_BOX_ID_ENABLE_DOF));
  debugger->setSliderValue(D::kSLIDER_ID_DOF_DEPTH_SCALE, 0.15f);
  debugger->setSliderValue(D::kSLIDER_ID_DOF_DEPTH_BIAS, 100.0f);
  debugger->setSliderValue(D::kSLIDER_ID_DOF_BLUR_OFFSET, 0.002f);
  frame();
  EXPECT_FALSE(renderer->bEnableDOF);
  EXPECT_FLOAT_EQ(renderer->fDOFFocus, 0.15f);
  EXPECT_FLOAT_EQ(renderer->fDOFFactor, 100.0f);
  EXPECT_FLOAT_EQ(renderer->fDOFBlur, 0.002f);
  // The switches mirror the renderer while not forced.
  renderer->bEnableAA = true;
  // This flag is shown by the box for writing alpha depth; the two names don't resemble each
  // other, but they belong together.
  renderer->bDrawBored = true;
  frame();
  EXPECT_TRUE(debugger->getCheckBox(D::kCHECK_BOX_ID_ENABLE_AA)->isChecked());
  EXPECT_FALSE(debugger->getCheckBox(D::kCHECK_BOX_ID_ENABLE_AA)->isEnableReactUser());
  EXPECT_TRUE(debugger->getCheckBox(D::kCHECK_BOX_ID_ENABLE_WRITE_ALPHA_DEPTH)->isChecked());
  clickOn(debugger->getCheckBox(D::kCHECK_BOX_ID_FORCED_AA));
  EXPECT_TRUE(debugger->getCheckBox(D::kCHECK_BOX_ID_ENABLE_AA)->isEnableReactUser());
  // The box was ticked from the renderer when forcing began. Changing the renderer now would
  // untick it if it were still being copied.
  renderer->bEnableAA = false;
  frame();
  EXPECT_TRUE(debugger->getCheckBox(D::kCHECK_BOX_ID_ENABLE_AA)->isChecked()) << "forced: the box keeps its own";
}

// ---- The misc page: camera and light ----

TEST_F(RendererDebuggerFrame, CameraReadOutsAndTheNearSlider) {
  // Built before the frame, because the read-outs are filled during it from the main scene
  // manager's camera.
  const MainCamera main;
  frame();
  EXPECT_EQ(debugger->getText(D::kTEXT_CAMERA_POS)->getText(), "camera pos: 1.000, 2.000, 3.000");
  float dx = 9, dy = 9, dz = 9;
  // The direction is read back as numbers, since a zero component may be printed as "-0.000". That
  // would fail a text comparison but equals 0 as a float.
  ASSERT_EQ(std::sscanf(debugger->getText(D::kTEXT_CAMERA_DIR)->getText().c_str(), "camera dir: %f, %f, %f", &dx, &dy, &dz), 3);
  EXPECT_FLOAT_EQ(dx, 0.0f);
  EXPECT_FLOAT_EQ(dy, 0.0f);
  EXPECT_FLOAT_EQ(dz, -1.0f);
  EXPECT_EQ(debugger->getText(D::kTEXT_CAMERA_UP)->getText(), "camera up: 0.000, 1.000, 0.000");
  // The camera holds its angle in radians: 0.5 * 180 / pi = 28.648 degrees.
  EXPECT_EQ(debugger->getText(D::kTEXT_CAMERA_FOV)->getText(), "camera fov: 28.648 [deg]");
  EXPECT_EQ(debugger->getText(D::kTEXT_CAMERA_ASPECT)->getText(), "camera aspect: 1.500");
  EXPECT_EQ(debugger->getText(D::kTEXT_BRAKE)->getText(), "brake:  0");
  const cSliderUI* near = debugger->getSlider(D::kSLIDER_ID_CAMERA_NEAR);
  float minimum = 0, maximum = 0;
  near->getRange(minimum, maximum);
  EXPECT_FLOAT_EQ(minimum, 0.01f);
  EXPECT_FLOAT_EQ(maximum, 5.0f);
  EXPECT_FLOAT_EQ(near->getValue(), 0.25f);
  // The slider only displays the near distance here; it doesn't take user input.
  EXPECT_FALSE(near->isEnableReactUser());
}

TEST_F(RendererDebuggerFrame, ControlLightCopiesTheRendererLightsAndSteersTheSelectedOne) {
  // Light i points along (i, 0, 0), so each stored direction can be traced to its light. Light 1
  // is then turned to (0, 0, -1), which makes it the only one whose z isn't 0.
  for (int i = 0; i < cRenderer::kLightCount; ++i) {
    renderer->setLightDirection(static_cast<cRenderer::LIGHT_ID>(i), {static_cast<float>(i), 0.0f, 0.0f});
  }
  renderer->setLightDirection(cRenderer::kLIGHT_1, {0.0f, 0.0f, -1.0f});
  openPage(5);
  clickOn(debugger->getCheckBox(D::kCHECK_BOX_ID_CONTROL_LIGHT));
  ASSERT_TRUE(debugger->getCheckBox(D::kCHECK_BOX_ID_CONTROL_LIGHT)->isChecked());
  for (int i = 0; i < cRenderer::kLightCount; ++i) {
    EXPECT_FLOAT_EQ(debugger->getLightDirection(static_cast<cRenderer::LIGHT_ID>(i))->z, i == 1 ? -1.0f : 0.0f);
  }
  // The viewer light took the selected light's direction: (0, 0, -1) is yaw pi / 2.
  const cViewerLight* light = debugger->getViewerLight();
  EXPECT_NEAR(light->getYaw(), 1.5707964f, 1e-5f);
  EXPECT_NEAR(light->getPitch(), 0.0f, 1e-6f);
  // Only the frame of the click copies: later frames leave the stored directions alone.
  renderer->setLightDirection(cRenderer::kLIGHT_1, {1.0f, 0.0f, 0.0f});
  frame();
  EXPECT_NEAR(light->getYaw(), 1.5707964f, 1e-5f);
  EXPECT_FLOAT_EQ(debugger->getLightDirection(cRenderer::kLIGHT_1)->z, -1.0f);
  renderer->setLightDirection(cRenderer::kLIGHT_1, {0.0f, 0.0f, -1.0f});
  // The draw steers it (c and the button held, the mouse moved) into light 1 and shows it,
  // placed 3 beyond the near plane in front of the main camera.
  const MainCamera main;
  SyntheticInput::key('c', true);
  SyntheticInput::move(300, 300);
  SyntheticInput::button(true);
  // The first step takes in the held key and button with the pointer at (300, 300). Only then does
  // the second step see a movement of 50 pixels; with a single step the distance would depend on
  // where the pointer was before.
  input.step();
  SyntheticInput::move(300, 350);
  input.step();
  // Steering happens in the draw and not in frame(), and it uses the input of the last step, so
  // the key and button are released only afterwards.
  debugger->draw(nullptr);
  SyntheticInput::key('c', false);
  SyntheticInput::button(false);
  input.step();
  const _sSerial::_sVector3d d = renderer->getLightDirection(cRenderer::kLIGHT_1);
  // A pitch of 0.1 for 50 pixels is 0.002 radians per pixel, and the direction's y is the sine of
  // the pitch, about 0.0998.
  EXPECT_NEAR(d.y, std::sin(0.1f), 1e-5f);  // 50 pixels down: pitch 0.1
  EXPECT_NEAR(debugger->getLightDirection(cRenderer::kLIGHT_1)->y, d.y, 1e-6f);
  char text[96];
  std::snprintf(text, sizeof text, "control light (%5.3f, %5.3f, %5.3f)", static_cast<double>(d.x),
                static_cast<double>(d.y), static_cast<double>(d.z));
  EXPECT_EQ(debugger->getCheckBox(D::kCHECK_BOX_ID_CONTROL_LIGHT)->getText(), text);
  // Still the (3, 0, 0) set at the start: only the selected light is written to the renderer, not
  // the whole set of copies.
  EXPECT_EQ(renderer->getLightDirection(cRenderer::kLIGHT_3).x, 3.0f) << "the other lights stay";
  EXPECT_NEAR(light->getCentre().x, 1.0f, 1e-5f);
  EXPECT_NEAR(light->getCentre().y, 2.0f, 1e-5f);
  // The camera stands at (1, 2, 3) and looks down -z, so the centre keeps x and y and moves 0.25 +
  // 3 = 3.25 along the view, to z = -0.25.
  EXPECT_NEAR(light->getCentre().z, 3.0f - 3.25f, 1e-5f);
  EXPECT_FLOAT_EQ(light->getRadius(), 1.0f);
}

}  // namespace
