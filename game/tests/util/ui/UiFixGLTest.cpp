// The debug GUI's text printer on the tests' Mesa, over the renderer set up on a scratch data
// tree (its presets and the effect driver's text programs) and the overlay's glyph pages.
#include <GL/gl.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_primitive.h"
#include "game/app/AppModules.h"
#include "game/renderer/RendererSeam.h"
#include "game/renderer/ShaderPreset.h"
#include "game/renderer/ShaderState.h"
#include "game/tests/util/ui/UiMesaFixture.h"
#include "game/util/Strip.h"
#include "engine/system/Interface.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIControl.h"
#include "game/util/ui/UIFix.h"
#include "text/DatabaseWriter.h"

namespace {

using ui_test::DebugUiControlsOnMesa;
using ui_test::DebugUiFixOnMesa;
using ui_test::kH;
using ui_test::kW;

TEST_F(DebugUiFixOnMesa, ClonesTheTextPresetWithDepthTestOff) {
  ASSERT_TRUE(fix_->isReady());
  _sSerial::_sState* clone = fix_->getState();
  ASSERT_NE(clone, nullptr);
  _sSerial::_sState* shared = renderer_->getShaderPreset()->getState(cUIFix::kShaderPreset);
  ASSERT_NE(shared, nullptr);
  EXPECT_NE(clone, shared);
  EXPECT_EQ(std::string(clone->shaderName.getText()), "efA");
  cShaderState* own = cShaderState::getShaderState(clone);
  cShaderState* preset = cShaderState::getShaderState(shared);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(preset, nullptr);
  EXPECT_NE(own, preset);
  EXPECT_FALSE(own->getEnableDepthTest());
  EXPECT_TRUE(preset->getEnableDepthTest());
  const _sAttribute* a = fix_->getStrip()->getAttribute();
  EXPECT_EQ(a->ulMatrixMode, 1u);
  EXPECT_EQ(a->pState, clone);
  EXPECT_TRUE(a->bEnableAlphaBlend);
  EXPECT_TRUE(a->bEnablePunchThrough);
  fix_->destroy();
  EXPECT_FALSE(fix_->isReady());
  EXPECT_EQ(fix_->getState(), nullptr);
  EXPECT_EQ(cShaderState::getShaderState(shared), preset);
}

TEST_F(DebugUiFixOnMesa, VertexCountsAndLengthLimit) {
  ASSERT_TRUE(fix_->isReady());
  const _sSerial::_sVector2d one{1, 1};
  const _sSerial::_sColor8 w = _sSerial::_sColor8::white;
  fix_->addText({10, 20}, one, w, _sSerial::_sColor8::black, "%s", "A");
  EXPECT_EQ(fix_->getVertexCount(), 11u);
  fix_->addText({20, 20}, one, w, _sSerial::_sColor8::black, "%s", "A");
  EXPECT_EQ(fix_->getVertexCount(), 23u);
  fix_->flush();
  EXPECT_EQ(fix_->getVertexCount(), 0u);
  // 16 characters of room: 15 bytes are refused, 14 accepted.
  fix_->addText({0, 20}, one, w, w, "%s", std::string(15, 'B').c_str());
  EXPECT_EQ(fix_->getVertexCount(), 0u);
  fix_->addText({0, 20}, one, w, w, "%s", std::string(14, 'B').c_str());
  EXPECT_EQ(fix_->getVertexCount(), 11u + 13u * 12u);
  fix_->clear();
  // A "%" in the text is drawn, not read.
  fix_->addText({0, 20}, one, w, w, "%s", "5%d");
  EXPECT_EQ(fix_->getVertexCount(), 11u + 2u * 12u);
  fix_->clear();
}

TEST_F(DebugUiFixOnMesa, MissingCharacterMeasuresAsQuestionMarkAndSizes) {
  ASSERT_TRUE(fix_->isReady());
  const _sSerial::_sVector2d one{1, 1};
  _sSerial::_sVector2d q{}, missing{};
  float ascent = -1.0f;
  fix_->getSize(q, ascent, one, "%s", "?");
  fix_->getSize(missing, ascent, one, "%s", "\x7f");
  EXPECT_GT(q.x, 0.0f);
  EXPECT_EQ(missing.x, q.x);
  EXPECT_EQ(missing.y, q.y);
  EXPECT_GT(ascent, 0.0f);
  fix_->addText({0, 20}, one, _sSerial::_sColor8::white, _sSerial::_sColor8::black, "%s", "\x7f");
  EXPECT_EQ(fix_->getVertexCount(), 11u);
  fix_->clear();
  // One character: twice the left bearing plus the advance; two: the last one's image width.
  _sSerial::_sVector2d a1{}, a2{}, a3{}, off{};
  fix_->getSize(a1, ascent, one, "%s", "A");
  fix_->getSize(a2, ascent, {2, 3}, "%s", "AA");
  fix_->getSize(a3, ascent, one, "%s", "AAA");
  const float adv = fix_->getWidth(1.0f, "%s", "A");
  EXPECT_EQ(fix_->getWidth(2.0f, "%s", "AB"), 2.0f * adv);
  fix_->getOffset(off, one, "%s", "A");
  EXPECT_FLOAT_EQ(a1.x, adv + off.x);
  EXPECT_FLOAT_EQ(a3.x - a2.x / 2.0f, adv);  // each middle character adds its advance
  EXPECT_FLOAT_EQ(a2.y, 3.0f * a1.y);
  EXPECT_FLOAT_EQ(-off.y, a1.y);
  _sSerial::_sVector2d none{5, 5};
  fix_->getSize(none, ascent, one, "%s", "");
  EXPECT_EQ(none.x, 0.0f);
  EXPECT_EQ(fix_->getWidth(1.0f, "%s", std::string(15, 'x').c_str()), 0.0f);
}

TEST_F(DebugUiFixOnMesa, ShadowLiesTwoScaledPixelsRightAndBelow) {
  ASSERT_TRUE(fix_->isReady());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  fix_->addText({60, 80}, {3, 3}, _sSerial::_sColor8::white, _sSerial::_sColor8::fromARGB(255, 255, 0, 0), "%s",
                "A");
  fix_->flush();
  glFinish();
  const std::vector<uint8_t> rgba = readAll();
  const Box text = boxOf(rgba, 255, 255, 255);
  const Box shadow = boxOf(rgba, 255, 0, 0);
  ASSERT_FALSE(text.empty());
  ASSERT_FALSE(shadow.empty());
  // The shadow lies to the right of and below the text, by the same amount both ways.
  EXPECT_GT(shadow.x1, text.x1);
  EXPECT_GT(shadow.y1, text.y1);
  EXPECT_EQ(shadow.x1 - text.x1, shadow.y1 - text.y1);
}

// A full font's glyphs fill several pages (tallest first): each glyph is drawn from its own
// page, and a blank only moves the pen.
TEST_F(DebugUiControlsOnMesa, GlyphsOfLaterPagesDrawFromTheirPageAndBlanksDrawNothing) {
  // 16 x 16 pages: the tall "T" (no ink) fills page 0, the square "a" goes onto page 1.
  dastel::DatabaseWriter writer(16, 16, 1);
  writer.setMetrics(12, 12);
  writer.setPageName("fix_pc_k");
  const std::vector<uint8_t> empty(10 * 12, 0), ink(6 * 6, 255);
  ASSERT_TRUE(writer.addGlyph('T', 8, 12, 0, 12, 10, 12, empty.data(), 10));
  ASSERT_TRUE(writer.addGlyph('a', 8, 12, 0, 6, 6, 6, ink.data(), 6));
  ASSERT_TRUE(writer.addGlyph(' ', 8, 12, 0, 0, 0, 0, nullptr, 0));
  ASSERT_TRUE(writer.addGlyph('?', 8, 12, 0, 6, 6, 6, ink.data(), 6));
  ASSERT_EQ(::mkdir(temp_.file("fonts").c_str(), 0700), 0);
  ASSERT_TRUE(writer.write(temp_.file("fonts/fix_pc_k.dfz").c_str()));
  mesa_test::ZuvoDir zuvo;
  zuvo.point(temp_.path());
  ASSERT_TRUE(_sFix::initialize(true, "fonts/"));
  zuvo.restore();
  fix_->initialize(16, (temp_.path() + "/fonts/").c_str());
  ASSERT_TRUE(fix_->isReady());
  ASSERT_TRUE(fix_->isKanji());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // "a", a blank and "a" again, 4 times the size: two squares one advance apart, none between.
  fix_->addText({100, 200}, {4, 4}, _sSerial::_sColor8::fromARGB(255, 255, 0, 0),
                _sSerial::_sColor8::fromARGB(0, 0, 0, 0), "%s", "a a");
  fix_->flush();
  glFinish();
  const std::vector<uint8_t> rgba = readAll();
  std::vector<int> columns;
  for (int x = 0; x < kW; ++x) {
    int red = 0;
    for (int y = 0; y < kH; ++y) red += rgba[(static_cast<size_t>(y) * kW + x) * 4] > 128;
    if (red > 4) columns.push_back(x);
  }
  ASSERT_FALSE(columns.empty()) << "the glyph of page 1 drew nothing";
  // Two runs of red columns about 24 pixels wide, 64 apart (two advances of 8 at scale 4).
  std::vector<std::pair<int, int>> runs;
  for (int x : columns) {
    if (runs.empty() || x != runs.back().second + 1) runs.push_back({x, x});
    runs.back().second = x;
  }
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[1].first - runs[0].first, 64, 1);
  EXPECT_NEAR(runs[0].second - runs[0].first, 24, 5);
}

// A control that counts its draws.
class CountingUI : public iUIControl {
public:
  explicit CountingUI(int* draws) : iUIControl("CountingUI"), draws_(draws) {}
  void onDraw(const _sSerial::_sVector2d& base) override {
    ++*draws_;
    iUIControl::onDraw(base);
  }

private:
  int* draws_;
};

TEST_F(DebugUiFixOnMesa, DeletedControlIsNeverDrawnByItsQueuedCallback) {
  int draws = 0;
  auto* kept = new CountingUI(&draws);
  auto* gone = new CountingUI(&draws);
  kept->draw(manager_.get());
  gone->draw(manager_.get());
  // The address the queued callback holds, kept as a number so that the stale pointer is not
  // itself used after the delete.
  void* volatile goneAddress = gone;
  delete gone;
  iUIControl::_onDraw(kept);
  iUIControl::_onDraw(goneAddress);  // would read freed memory without the guard
  EXPECT_EQ(draws, 1);
  // The callback is used up: a second run without a new draw does nothing.
  iUIControl::_onDraw(kept);
  EXPECT_EQ(draws, 1);
  kept->setEnableVisible(false);
  kept->draw(manager_.get());
  iUIControl::_onDraw(kept);
  EXPECT_EQ(draws, 1);
  delete kept;
}

TEST_F(DebugUiFixOnMesa, FilledRectangleAndTwoColouredFrame) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  iUIControl::fillRectangle({100, 100}, {40, 20}, _sSerial::_sColor8::white);
  iUIControl::drawFrame({200, 100}, {40, 20}, _sSerial::_sColor8::fromARGB(255, 0, 255, 0),
                        _sSerial::_sColor8::fromARGB(255, 0, 0, 255));
  glFinish();
  const std::vector<uint8_t> rgba = readAll();
  const Box fill = boxOf(rgba, 255, 255, 255);
  const Box light = boxOf(rgba, 0, 255, 0);
  const Box dark = boxOf(rgba, 0, 0, 255);
  ASSERT_FALSE(fill.empty());
  ASSERT_FALSE(light.empty());
  ASSERT_FALSE(dark.empty());
  // Through the frame's middle column and row, the first edge met is light (top, left) and
  // the last is dark (bottom, right).
  const auto at = [&](int x, int top) { return &rgba[(static_cast<size_t>(kH - 1 - top) * kW + x) * 4]; };
  const int mx = (light.x0 + dark.x1) / 2;
  const int my = (light.y0 + dark.y1) / 2;
  std::vector<const uint8_t*> column, row;
  for (int y = 0; y < kH; ++y) {
    if (at(mx, y)[1] > 128 || at(mx, y)[2] > 128) column.push_back(at(mx, y));
  }
  for (int x = fill.x1 + 1; x < kW; ++x) {
    if (at(x, my)[1] > 128 || at(x, my)[2] > 128) row.push_back(at(x, my));
  }
  ASSERT_GE(column.size(), 2u);
  ASSERT_GE(row.size(), 2u);
  EXPECT_GT(column.front()[1], 128);
  EXPECT_LT(column.front()[2], 128);
  EXPECT_GT(column.back()[2], 128);
  EXPECT_LT(column.back()[1], 128);
  EXPECT_GT(row.front()[1], 128);
  EXPECT_GT(row.back()[2], 128);
  EXPECT_LT(row.back()[1], 128);
  // The fill lies left of the frame and is a solid block.
  EXPECT_LT(fill.x1, light.x0);
  EXPECT_GT(fill.x1 - fill.x0, 2 * (fill.y1 - fill.y0) - 4);
}

TEST_F(DebugUiControlsOnMesa, LabelIsMeasuredAndScaleKeepsTheOldFontOffset) {
  ASSERT_TRUE(fix_->isReady());
  cTextUI text;
  text.setText("AB");
  _sSerial::_sVector2d size{}, off{};
  float ascent = 0.0f;
  fix_->getSize(size, ascent, {1, 1}, "%s", "AB");
  fix_->getOffset(off, {1, 1}, "%s", "AB");
  EXPECT_GT(text.getRectSize().x, 0.0f);
  EXPECT_EQ(text.getRectSize().x, size.x);
  EXPECT_EQ(text.getFontOffset().y, off.y);
  text.setTextScale({2, 2});
  EXPECT_FLOAT_EQ(text.getRectSize().x, 2.0f * size.x);
  EXPECT_EQ(text.getFontOffset().y, off.y);  // still the offset at scale 1
  text.setText("%d%s");                      // drawn and measured as plain text
  EXPECT_GT(text.getRectSize().x, 0.0f);
}

TEST_F(DebugUiControlsOnMesa, HiddenLabelDrawsItsTextButNotItsChildren) {
  ASSERT_TRUE(fix_->isReady());
  clearScreen();
  cTextUI text;
  text.setPosition({100, 100});
  text.setTextOffset({0, 20});
  text.setTextScale({2, 2});
  text.setText("A");
  auto* child = new cButtonUI;
  child->setPosition({200, 0});
  child->setSize({40, 20});
  text.addChild(child, iUIControl::kAPPEND);
  text.setEnableVisible(false);
  text.onDraw({0, 0});
  glFinish();
  std::vector<uint8_t> rgba = readAll();
  EXPECT_FALSE(boxOf(rgba, 255, 255, 255).empty());
  EXPECT_EQ(at(rgba, 320, 110)[0], 0);  // no button face
  text.setEnableVisible(true);
  text.onDraw({0, 0});
  glFinish();
  rgba = readAll();
  EXPECT_EQ(at(rgba, 320, 110)[0], 0x80);
}

TEST_F(DebugUiControlsOnMesa, ButtonFaceSwapsItsEdgesWhilePressed) {
  ASSERT_TRUE(fix_->isReady());
  cNullUI root;
  auto* button = new cButtonUI;
  button->setPosition({100, 100});
  button->setSize({80, 24});
  button->setText("OK");
  root.addChild(button, iUIControl::kAPPEND);
  _sInterface::resetForTest();
  struct State {
    bool down;
    uint8_t topLeft, bottomRight;
  };
  for (const State& s : {State{false, 0xd0, 0x80}, State{true, 0x80, 0xd0}}) {
    SCOPED_TRACE(s.down);
    mouseFrame(&root, 140, 112, s.down);
    EXPECT_EQ(button->isPressed(), s.down);
    clearScreen();
    root.onDraw({0, 0});
    glFinish();
    const std::vector<uint8_t> rgba = readAll();
    EXPECT_EQ(at(rgba, 100, 100)[0], s.topLeft);
    EXPECT_EQ(at(rgba, 179, 123)[0], s.bottomRight);
    EXPECT_EQ(at(rgba, 170, 104)[0], 0x80);  // the face's middle
    // Black text on the face.
    const Box ink = boxOf(rgba, 0, 0, 0);
    EXPECT_FALSE(ink.empty());
  }
  mouseFrame(&root, 140, 112, false);
  EXPECT_TRUE(button->isOnReleased());
  _sInterface::resetForTest();
}

TEST_F(DebugUiControlsOnMesa, CheckBoxLabelClickTogglesAndMarkIsDrawn) {
  ASSERT_TRUE(fix_->isReady());
  cNullUI root;
  auto* box = new cCheckBoxUI;
  box->setPosition({100, 100});
  box->setText("ABC");
  root.addChild(box, iUIControl::kAPPEND);
  ASSERT_GT(box->getRectSize().x, 4.0f);
  _sInterface::resetForTest();
  // The label lies right of the box, above the pen line 14 pixels down.
  const int lx = 100 + 20 + static_cast<int>(box->getRectSize().x / 2);
  const int ly = 100 + 14 - 1;
  mouseFrame(&root, lx, ly, true);
  mouseFrame(&root, lx, ly, false);
  EXPECT_TRUE(box->isChecked());
  clearScreen();
  root.onDraw({0, 0});
  glFinish();
  std::vector<uint8_t> rgba = readAll();
  EXPECT_EQ(at(rgba, 106, 106)[0], 255);  // white mark inside the box
  box->setCheck(false);
  clearScreen();
  root.onDraw({0, 0});
  glFinish();
  rgba = readAll();
  EXPECT_EQ(at(rgba, 106, 106)[0], 0);  // only the quarter-black fill over black
  _sInterface::resetForTest();
}

TEST_F(DebugUiControlsOnMesa, RadioMarksTheSelectedRowInItsColour) {
  ASSERT_TRUE(fix_->isReady());
  cRadioButtonUI radio;
  radio.setPosition({100, 100});
  radio.addItem("on", 1, true);
  radio.addItem("off", 2, false);
  const struct {
    uint32_t selected;
    uint8_t row0, row1;
  } cases[] = {{0, 255, 0}, {1, 0, 0x60}, {5, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    radio.setSelectedItemIndex(c.selected);
    clearScreen();
    radio.onDraw({0, 0});
    glFinish();
    const std::vector<uint8_t> rgba = readAll();
    EXPECT_EQ(at(rgba, 106, 106)[0], c.row0);
    EXPECT_EQ(at(rgba, 106, 121)[0], c.row1);
    EXPECT_EQ(at(rgba, 100, 100)[0], 255);   // enabled outline
    EXPECT_EQ(at(rgba, 100, 115)[0], 0x60);  // disabled outline
  }
  // Without choices only the children draw.
  radio.removeAllItems();
  clearScreen();
  radio.onDraw({0, 0});
  glFinish();
  EXPECT_TRUE(boxOf(readAll(), 255, 255, 255).empty());
}

}  // namespace
