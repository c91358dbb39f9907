// Sliders and edit boxes with the text printer on the tests' Mesa: the value bar, the label,
// the edit box's placement and typed values, the caret's place and blink, read back by pixels.
#include <X11/keysym.h>

#include <cmath>
#include <string>

#include "game/tests/util/ui/UiFixture.h"
#include "game/tests/util/ui/UiMesaFixture.h"
#include "game/util/ui/UIInterface.h"
#include "game/util/ui/UISlider.h"

namespace {

using ui_test::DebugUiControlsOnMesa;

// Feeds synthetic mouse and key events to a small control tree, draws it, and checks the result by
// pixels or by comparing whole frames. The fixture installs a clock that the tests set by hand and
// a key table that the boxes read through the shared instance pointer. Input takes effect in
// order: the event is queued, the interface executes it, the key table updates, and then the
// control tree updates. Expected positions come from the printer's own measurements, so they
// follow the font instead of fixed numbers.
class DebugUiSliderOnMesa : public DebugUiControlsOnMesa {
protected:
  void SetUp() override {
    DebugUiControlsOnMesa::SetUp();
    // A fatal failure or skip in the base SetUp leaves only that function, so it is tested again
    // here. TearDown still runs then, and deleting the null keys_ does nothing.
    if (HasFatalFailure() || IsSkipped()) return;
    // The clock value is shared between tests and the blink test moves it, so it is set again for
    // each one.
    ui_test::TestClock::now() = 10000;
    _sSystem::setClock(&ui_test::TestClock::kClock);
    keys_ = new cUIInterface;
    cUIInterface::_pInstance = keys_;
    keys_->initialize();
    _sInterface::resetForTest();
  }
  void TearDown() override {
    // The shared pointer is cleared before the delete, so that it never names a freed table.
    cUIInterface::_pInstance = nullptr;
    delete keys_;
    _sSystem::setClock(nullptr);
    _sInterface::resetForTest();
    DebugUiControlsOnMesa::TearDown();
  }
  void tap(iUIControl* root, unsigned long keysym) {
    // Builds a key code from the keysym's low byte: XK_End, 0xff57, gives 0x57 + 8 = 95. Press and
    // release must use the same code.
    const unsigned int code = static_cast<unsigned int>(keysym & 0xff) + 8;
    _sInterface::onKeyPress(code, keysym);
    _sInterface::execute();
    keys_->update();
    root->update();
    // The release gets its own pass, so that the next tap of the same key counts as a new press;
    // the eight backspaces below rely on it.
    _sInterface::onKeyRelease(code, keysym);
    _sInterface::execute();
    keys_->update();
    root->update();
  }
  cUIInterface* keys_ = nullptr;
};

TEST_F(DebugUiSliderOnMesa, ValueBarFillsItsShareAndStaysEmptyForAnEmptyRange) {
  ASSERT_TRUE(fix_->isReady());
  cSliderUI slider;
  slider.setPosition({100, 100});
  slider.setSize({104, 12});
  slider.setEnableShowText(false);
  // The bar runs from x 102 to 203; unfocused it is 0x60 white over black.
  const struct {
    const char* name;
    float lo, hi, value;
    uint8_t at110, at150, at198;
  } cases[] = {
      {"above the range is full", 0, 1, 5, 0x60, 0x60, 0x60},
      {"half", 0, 1, 0.5f, 0x60, 0x60, 0},
      {"below the range is empty", 0, 1, -1, 0, 0, 0},
      {"empty range", 1, 1, 1, 0, 0, 0},
  };
  // At half, the fill ends near x 152, so 110 and 150 are lit and 198 is dark. Where both ends of
  // the range are equal, there is no share to compute and the bar stays empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    slider.setRange(c.lo, c.hi);
    slider.setValue(c.value);
    // The value comes back as it was set, even 5 or -1 in a range of 0 to 1; only the drawn bar is
    // limited.
    EXPECT_EQ(slider.getValue(), c.value);
    const std::vector<uint8_t> rgba = drawn(slider);
    EXPECT_EQ(at(rgba, 110, 106)[0], c.at110);
    EXPECT_EQ(at(rgba, 150, 106)[0], c.at150);
    EXPECT_EQ(at(rgba, 198, 106)[0], c.at198);
  }
}

TEST_F(DebugUiSliderOnMesa, LabelAndValueAreDrawnAsOneText) {
  ASSERT_TRUE(fix_->isReady());
  cSliderUI slider;
  slider.setPosition({100, 100});
  slider.setSize({200, 14});
  slider.setText("Gain");
  slider.setValue(0.25f);
  slider.setTextOffset({4, 12});
  const std::vector<uint8_t> shown = drawn(slider);
  // The same picture: the slider without its text, then the text through the printer.
  slider.setEnableShowText(false);
  clearScreen();
  slider.onDraw({0, 0});
  // The text starts at the slider's position plus its text offset, 100 + 4 and 100 + 12, and the
  // value has six decimals.
  fix_->addText({104, 112}, {1, 1}, _sSerial::_sColor8::white, _sSerial::_sColor8::black, "%s", "Gain: 0.250000");
  fix_->flush();
  glFinish();
  // Colours only: the alpha left in the window depends on earlier blending.
  const std::vector<uint8_t> direct = readAll();
  const auto sameColours = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
      if (i % 4 != 3 && a[i] != b[i]) return false;
    }
    return true;
  };
  EXPECT_TRUE(sameColours(shown, direct));
  EXPECT_FALSE(sameColours(shown, drawn(slider)));  // and the text is really there
}

TEST_F(DebugUiSliderOnMesa, EditBoxSitsAfterTheLabelAndTakesTypedValues) {
  ASSERT_TRUE(fix_->isReady());
  cNullUI root;
  auto* slider = new cSliderUI;
  slider->setPosition({100, 100});
  slider->setSize({200, 14});
  slider->setTextOffset({4, 12});
  slider->setText("Gain");
  slider->setValue(0.25f);
  root.addChild(slider, iUIControl::kAPPEND);
  slider->setEnableEditBox(true);
  cEditBoxUI* box = slider->getEditBox();
  ASSERT_NE(box, nullptr);
  // With the box enabled the value moves out of the label into the box, leaving the label with its
  // colon.
  EXPECT_EQ(box->getText(), "0.250000");
  EXPECT_EQ(slider->getShownText(), "Gain:");
  _sSerial::_sVector2d label{}, s{}, o{};
  float ascent = 0;
  // Measured with the trailing space, which is the gap between label and value although the shown
  // label ends at the colon.
  fix_->getSize(label, ascent, {1, 1}, "%s", "Gain: ");
  fix_->getSize(s, ascent, {1, 1}, "%s", "0.250000");
  fix_->getOffset(o, {1, 1}, "%s", "0.250000");
  // The box begins 6 pixels left of the value's text and is 6 wider than it, so both end at the
  // same x; vertically the same holds with 2.
  EXPECT_FLOAT_EQ(box->getPosition().x, o.x + label.x + 4 - 6);
  EXPECT_FLOAT_EQ(box->getPosition().y, 12 + o.y - 2);
  EXPECT_FLOAT_EQ(box->getSize().x, s.x + 6);
  EXPECT_FLOAT_EQ(box->getSize().y, s.y + 2);
  // Click into the box, clear it, type 2.5 and return.
  const int bx = 100 + static_cast<int>(box->getPosition().x + box->getSize().x / 2);
  const int by = 100 + static_cast<int>(box->getPosition().y + box->getSize().y / 2);
  mouseFrame(&root, bx, by, true);
  keys_->update();
  mouseFrame(&root, bx, by, false);
  ASSERT_TRUE(box->isEnableFocus());
  // The click left the caret somewhere inside the text, and backspace deletes only to its left.
  // From the end, eight taps clear the eight characters of "0.250000".
  tap(&root, XK_End);
  for (int i = 0; i < 8; ++i) tap(&root, XK_BackSpace);
  EXPECT_EQ(box->getText(), "");
  for (unsigned long k : {XK_2, XK_period, XK_5}) tap(&root, k);
  EXPECT_EQ(box->getText(), "2.5");
  // Typing alone leaves the slider's value as it was; Return hands it over, unclamped, and the box
  // then shows it with six decimals.
  EXPECT_FLOAT_EQ(slider->getValue(), 0.25f);
  tap(&root, XK_Return);
  EXPECT_EQ(slider->getValue(), 2.5f);
  EXPECT_EQ(box->getText(), "2.500000");
  // A drag writes the new value into the box.
  mouseFrame(&root, 101, 101, true);
  mouseFrame(&root, 150, 101, true);
  mouseFrame(&root, 150, 101, false);
  EXPECT_FLOAT_EQ(slider->getValue(), 50.0f / 196.0f);
  char expect[32];
  std::snprintf(expect, sizeof expect, "%f", static_cast<double>(slider->getValue()));
  EXPECT_EQ(box->getText(), expect);
}

TEST_F(DebugUiSliderOnMesa, ClickPlacesTheCaretByCharacterMiddles) {
  ASSERT_TRUE(fix_->isReady());
  cNullUI root;
  auto* box = new cEditBoxUI;
  box->setPosition({100, 100});
  box->setSize({120, 14});
  box->setText("abc");
  root.addChild(box, iUIControl::kAPPEND);
  box->setEnableFocus(true);
  // A frame with the mouse far away lets the box place its text before getTextPos is read.
  mouseFrame(&root, 600, 400, false);
  box->setEnableFocus(true);
  // The text's left end as the box places it.
  _sSerial::_sVector2d off{};
  fix_->getOffset(off, {1, 1}, "%s", "abc");
  const float x0 = 100 + box->getTextPos().x + off.x - 2;
  const float wa = fix_->getWidth(1, "%s", "a");
  const float wb = fix_->getWidth(1, "%s", "b");
  const float wc = fix_->getWidth(1, "%s", "c");
  // The clicks keep at least a pixel from a character's middle, so a narrower character could put
  // them outside it.
  ASSERT_GT(wc, 2.0f);
  // Whole mouse pixels a pixel away from the character middles.
  const float midA = x0 + wa / 2;
  const float midC = x0 + wa + wb + wc / 2;
  // Left of a character's middle the caret goes before it, right of it behind it. Clicks beyond
  // either end of the text give 0 and 3.
  const struct {
    int x;
    uint32_t caret;
  } clicks[] = {{static_cast<int>(std::floor(x0)) - 1, 0},  {static_cast<int>(std::floor(midA)) - 1, 0},
                {static_cast<int>(std::ceil(midA)) + 1, 1}, {static_cast<int>(std::floor(midC)) - 1, 2},
                {static_cast<int>(std::ceil(midC)) + 1, 3}, {static_cast<int>(x0) + 200, 3}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.x);
    box->setEnableFocus(true);
    _sInterface::onMouseMove(c.x, 105);
    _sInterface::onMouseButton(1, true);
    _sInterface::execute();
    // Only the box is updated, not the tree, so the focus stays as set even for the click far
    // right of the box.
    box->onUpdate({0, 0});
    _sInterface::onMouseButton(1, false);
    _sInterface::execute();
    EXPECT_EQ(box->getCaret(), c.caret);
  }
  EXPECT_FLOAT_EQ(box->getCaretX(), wa + wb + wc);
}

TEST_F(DebugUiSliderOnMesa, CaretBlinksEveryHalfSecondFromItsLastMove) {
  ASSERT_TRUE(fix_->isReady());
  cNullUI root;
  auto* box = new cEditBoxUI;
  box->setPosition({100, 100});
  box->setSize({120, 16});
  box->setText("ab");
  root.addChild(box, iUIControl::kAPPEND);
  box->setEnableFocus(true);
  tap(&root, XK_End);
  const uint32_t start = box->getBlinkStart();
  // Moving the caret restarts the blink, and tap does not advance the clock, so both times agree.
  ASSERT_EQ(start, ui_test::TestClock::now());
  const std::vector<uint8_t> on = drawn(root);
  // The caret shows for 512 ticks and hides for the next 512: 511 is the last visible tick, 512
  // the first hidden one, and 1024 begins a new cycle.
  ui_test::TestClock::now() = start + 511;
  EXPECT_TRUE(drawn(root) == on);
  ui_test::TestClock::now() = start + 512;
  const std::vector<uint8_t> off = drawn(root);
  EXPECT_FALSE(off == on);
  ui_test::TestClock::now() = start + 1024;
  EXPECT_TRUE(drawn(root) == on);
  // The caret is a white line left of the text's end; unfocused there is none.
  int white = 0;
  // The text is in both frames, so pixels white in the first and not in the second belong to the
  // caret.
  for (size_t i = 0; i < on.size(); i += 4) white += on[i] == 255 && on[i + 1] == 255 && off[i] != 255;
  EXPECT_GE(white, 8);
  box->setEnableFocus(false);
  // At this time a focused box would show its caret, so its absence comes from the lost focus and
  // not from the blink.
  ui_test::TestClock::now() = start;
  EXPECT_TRUE(drawn(root) == off);
}

}  // namespace
