// Sliders and edit boxes driven by synthetic mouse and keys, without the text printer (texts
// are unmeasured: the edit box's characters are zero wide).
#include <X11/keysym.h>

#include <memory>
#include <string>

#include "game/tests/util/ui/UiFixture.h"
#include "game/util/ui/UISlider.h"

namespace {

using ui_test::makeNull;

// Queues mouse and key events and runs frames over a tree with one slider or one edit box, then
// checks values, text and caret. Events have an effect only once a frame runs, so a press and its
// release get separate frames. A slider's box hands its text over when it loses the focus, which
// takes a further frame after the key that ends the typing. The second fixture starts with a
// focused box, because keys are ignored without the focus.
class DebugUiSlider : public ui_test::UiFrames {
protected:
  void SetUp() override {
    UiFrames::SetUp();
    root.reset(makeNull("root", 0, 0, 0, 0));
    slider = new cSliderUI;
    slider->setPosition({100, 50});
    slider->setSize({104, 12});
    root->addChild(slider, iUIControl::kAPPEND);
  }
  void TearDown() override {
    // The tree is destroyed before the base fixture is torn down, so no control outlives that
    // setup; the raw slider pointer is dead from here on.
    root.reset();
    UiFrames::TearDown();
  }
  // Presses on the slider's left edge, drags to x (relative to its left edge) and releases.
  float dragTo(float x) {
    move(101, 55);
    button(true);
    frame(root.get());
    // The slider's left edge is at 100, so an x of -20 puts the mouse at 80, outside it, while the
    // button is still held.
    move(100 + static_cast<int>(x), 55);
    frame(root.get());
    const float held = slider->getValue();
    button(false);
    frame(root.get());
    EXPECT_EQ(slider->getValue(), held);  // releasing changes nothing
    return held;
  }
  std::unique_ptr<cNullUI> root;
  cSliderUI* slider = nullptr;
};

TEST_F(DebugUiSlider, StartsWithItsDefaults) {
  EXPECT_EQ(slider->getType(), "SliderUI");
  EXPECT_EQ(slider->getText(), "UNKNOWN");
  EXPECT_EQ(slider->getTextOffset().x, 4.0f);
  EXPECT_EQ(slider->getTextOffset().y, 0.0f);
  // Both start at -1, a value the defaults do not have, so the checks show that getRange wrote
  // them.
  float lo = -1, hi = -1;
  slider->getRange(lo, hi);
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 1.0f);
  EXPECT_EQ(slider->getValue(), 0.0f);
  EXPECT_EQ(slider->getEditBox(), nullptr);
  cSliderUI named("GainSliderUI");
  EXPECT_EQ(named.getType(), "GainSliderUI");
  cEditBoxUI box;
  EXPECT_EQ(box.getType(), "TextUI");
  EXPECT_EQ(box.getTextOffset().y, 2.0f);
  EXPECT_TRUE(box.isEnableShowFrame());
  // The setter returns the box itself, so calls can be chained.
  EXPECT_EQ(box.setEnableShowFrame(false), &box);
  EXPECT_FALSE(box.isEnableShowFrame());
}

TEST_F(DebugUiSlider, DragMapsTheMouseOntoTheRange) {
  const struct {
    const char* name;
    float lo, hi;
    bool snap;
    float step;
    float x;
    float value;
  } cases[] = {
      {"middle", 0, 1, false, 1, 50, 0.5f},
      {"beyond the end", 0, 1, false, 1, 110, 1.0f},
      {"before the start", 0, 1, false, 1, -20, 0.0f},
      {"snapped down", 0, 1, true, 0.25f, 60, 0.5f},
      {"snapped towards zero", -1, 1, true, 0.25f, 35, -0.25f},
      {"wider range", 10, 20, false, 1, 25, 12.5f},
      {"a zero step does not snap", 0, 1, true, 0, 30, 0.3f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    slider->setRange(c.lo, c.hi);
    slider->setEnableSnap(c.snap, c.step);
    // The mouse offset over the width less 4 gives the share of the range: 25 / 100 of 10 to 20 is
    // 12.5. Snapping cuts to whole steps towards zero: 35 gives -1 + 0.35 * 2 = -0.3, which
    // becomes -0.25, where rounding down would give -0.5.
    EXPECT_FLOAT_EQ(dragTo(c.x), c.value);
  }
}

TEST_F(DebugUiSlider, DragKeepsGoingOutsideWhileHeldAndNeedsReactUser) {
  move(150, 55);
  button(true);
  frame(root.get());
  EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
  // Once the drag has begun only x counts: 25 / 100 gives 0.25 although the mouse has left the
  // slider.
  move(125, 200);  // far below the slider, still held
  frame(root.get());
  EXPECT_FLOAT_EQ(slider->getValue(), 0.25f);
  button(false);
  frame(root.get());
  move(190, 55);
  frame(root.get());
  EXPECT_FLOAT_EQ(slider->getValue(), 0.25f);  // released: no drag
  slider->setEnableReactUser(false);
  // With reacting off the value stays at 0.25; a working drag to 80 would give 0.8.
  EXPECT_FLOAT_EQ(dragTo(80), 0.25f);
}

TEST_F(DebugUiSlider, NarrowSliderMapsToTheStartAndValuesAreStoredUnchanged) {
  // A width of 4 less the 4 of margin leaves no travel to divide by, so a drag yields the range's
  // start, 2.
  slider->setSize({4, 12});
  slider->setRange(2, 3);
  move(101, 55);
  button(true);
  frame(root.get());
  move(103, 55);
  frame(root.get());
  EXPECT_EQ(slider->getValue(), 2.0f);
  button(false);
  frame(root.get());
  slider->setValue(5);
  EXPECT_EQ(slider->getValue(), 5.0f);
  frame(root.get());
  EXPECT_EQ(slider->getValue(), 5.0f);  // an update without a drag keeps it
}

TEST_F(DebugUiSlider, EditBoxIsReplacedAndFollowsReactUser) {
  slider->setEnableEditBox(true);
  cEditBoxUI* first = slider->getEditBox();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getParent(), slider);
  EXPECT_EQ(slider->getChildNumber(), 1u);
  slider->setEnableReactUser(false);
  EXPECT_FALSE(first->isEnableReactUser());
  // Enabling again replaces the box instead of adding a second one: the child count stays 1, and
  // the pointer in first must not be used any more.
  slider->setEnableEditBox(true);  // a new one, with the slider's setting
  ASSERT_NE(slider->getEditBox(), nullptr);
  EXPECT_EQ(slider->getChildNumber(), 1u);
  EXPECT_FALSE(slider->getEditBox()->isEnableReactUser());
  slider->setEnableEditBox(false);
  EXPECT_EQ(slider->getEditBox(), nullptr);
  EXPECT_EQ(slider->getChildNumber(), 0u);
}

TEST_F(DebugUiSlider, ShownTextWithAndWithoutEditBox) {
  slider->setText("Gain");
  slider->setValue(0.25f);
  EXPECT_EQ(slider->getShownText(), "Gain: 0.250000");
  // An empty label drops its colon as well, so the value stands alone, and with the edit box
  // nothing is left to show.
  slider->setText("");
  EXPECT_EQ(slider->getShownText(), "0.250000");
  slider->setText("Gain");
  slider->setEnableEditBox(true);
  EXPECT_EQ(slider->getShownText(), "Gain:");
  slider->setText("");
  EXPECT_EQ(slider->getShownText(), "");
}

TEST_F(DebugUiSlider, ValueTypedIntoTheEditBoxIsTakenWhenItLosesTheFocus) {
  slider->setEnableEditBox(true);
  cEditBoxUI* box = slider->getEditBox();
  // Without the printer the slider cannot place the box; its text is the typed one alone.
  box->setText("");
  box->setEnableFocus(true);
  const unsigned long typed[] = {XK_2, XK_period, XK_5};
  for (unsigned long k : typed) {
    key(k, true);
    frame(root.get());
    key(k, false);
    frame(root.get());
  }
  EXPECT_EQ(box->getText(), "2.5");
  EXPECT_EQ(slider->getValue(), 0.0f);  // not while typing
  EXPECT_TRUE(box->isEnableShowFrame());
  key(XK_Return, true);
  // Return takes the focus away in this frame; the slider has the value after the next one, and
  // the box's frame is hidden by then too.
  frame(root.get());
  key(XK_Return, false);
  EXPECT_FALSE(box->isEnableFocus());
  // The sort key's focus bit must go together with the focus.
  EXPECT_EQ(box->getSortKey() & iUIControl::kSORT_FOCUS, 0u);
  frame(root.get());
  EXPECT_EQ(slider->getValue(), 2.5f);  // typed values are not clamped
  EXPECT_FALSE(box->isEnableShowFrame());
  // Text that is no number reads as 0; a number's longest prefix counts.
  const struct {
    const char* text;
    float value;
  } reads[] = {{"abc", 0}, {"-1.5x", -1.5f}, {"  7", 7}, {".25", 0.25f}, {"-", 0}, {"nan", 0}, {"1e3", 1000}};
  // Leading spaces are skipped and an exponent is accepted, so "1e3" gives 1000, far above the
  // range. "nan" reads as 0, so the slider's value stays a number.
  for (const auto& r : reads) {
    SCOPED_TRACE(r.text);
    box->setText(r.text);
    // The text is taken when the focus goes, so the box must be focused in one frame and unfocused
    // in the next for every entry.
    box->setEnableFocus(true);
    frame(root.get());
    box->setEnableFocus(false);
    frame(root.get());
    EXPECT_EQ(slider->getValue(), r.value);
  }
}

// Holds one focused box, 80 wide at x 100, with the text "abc". The caret's starting place is not
// checked, so tests that depend on it move it first.
class DebugUiEditBox : public ui_test::UiFrames {
protected:
  void SetUp() override {
    UiFrames::SetUp();
    root.reset(makeNull("root", 0, 0, 0, 0));
    box = new cEditBoxUI;
    box->setPosition({100, 50});
    box->setSize({80, 14});
    root->addChild(box, iUIControl::kAPPEND);
    box->setText("abc");
    box->setEnableFocus(true);
  }
  void TearDown() override {
    root.reset();
    UiFrames::TearDown();
  }
  // Without the second frame, a repeated tap would look like a key still held and not like a new
  // press.
  void tap(unsigned long keysym) {
    key(keysym, true);
    frame(root.get());
    key(keysym, false);
    frame(root.get());
  }
  std::unique_ptr<cNullUI> root;
  cEditBoxUI* box = nullptr;
};

TEST_F(DebugUiEditBox, CaretKeysAndDeletion) {
  // The steps form one sequence, each starting from the text and caret the last one left.
  // Backspace removes the character before the caret and Delete the one after it: "ab" with caret
  // 1 becomes "a" on Delete. At either end of the text a key with nothing to act on changes
  // nothing.
  const struct {
    unsigned long keysym;
    const char* text;
    uint32_t caret;
  } steps[] = {
      {XK_End, "abc", 3},  {XK_BackSpace, "ab", 2}, {XK_Delete, "ab", 2},   {XK_Left, "ab", 1},
      {XK_Delete, "a", 1}, {XK_Home, "a", 0},       {XK_BackSpace, "a", 0}, {XK_Right, "a", 1},
      {XK_Right, "a", 1},  {XK_Delete, "a", 1},     {XK_BackSpace, "", 0},  {XK_Delete, "", 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << std::hex << s.keysym);
    tap(s.keysym);
    EXPECT_EQ(box->getText(), s.text);
    EXPECT_EQ(box->getCaret(), s.caret);
  }
}

TEST_F(DebugUiEditBox, HeldArrowMovesOnceThenRepeatsAfterAboutHalfASecond) {
  box->setText("abcdefghijkl");
  tap(XK_End);
  ASSERT_EQ(box->getCaret(), 12u);
  key(XK_Left, true);
  std::string moves;
  for (int f = 1; f <= 44; ++f) {
    const uint32_t before = box->getCaret();
    // Each frame is 16 ms, so the first repeat, 31 frames after the first move, comes after 496 ms
    // and later ones follow every 4 frames, or 64 ms.
    now() += 16;
    frame(root.get());
    if (box->getCaret() != before) moves += std::to_string(f) + " ";
  }
  key(XK_Left, false);
  EXPECT_EQ(moves, "1 32 36 40 44 ");
  // Five moves from 12 leave the caret at 7.
  EXPECT_EQ(box->getCaret(), 7u);
  EXPECT_EQ(box->getBlinkStart(), now());  // the last move, in the last frame, restarted the blink
}

TEST_F(DebugUiEditBox, TypedCharactersAreInsertedAtTheCaret) {
  box->setText("");
  // The text builds up from step to step. Shift is held around the whole tap for the capital, and
  // the space key inserts nothing.
  const struct {
    unsigned long keysym;
    bool shift;
    const char* text;
  } steps[] = {{XK_a, false, "a"},         {XK_Q, true, "aQ"},         {XK_q, false, "aQq"},
               {XK_7, false, "aQq7"},      {XK_minus, false, "aQq7-"}, {XK_period, false, "aQq7-."},
               {XK_space, false, "aQq7-."}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.text);
    if (s.shift) key(XK_Shift_L, true);
    tap(s.keysym);
    if (s.shift) key(XK_Shift_L, false);
    EXPECT_EQ(box->getText(), s.text);
  }
  // From the start of the text, z goes in at 0 and the caret moves behind it to 1, where the next
  // character will go.
  tap(XK_Home);
  tap(XK_z);
  EXPECT_EQ(box->getText(), "zaQq7-.");
  EXPECT_EQ(box->getCaret(), 1u);
  // Two keys in one frame insert one character, the first of the table's order.
  key(XK_b, true);
  key(XK_a, true);
  frame(root.get());
  EXPECT_EQ(box->getText(), "zaaQq7-.");
  key(XK_a, false);
  key(XK_b, false);
  frame(root.get());
}

TEST_F(DebugUiEditBox, ClickPlacesTheCaretAndKeysNeedFocusAndTheKeyTable) {
  // Unmeasured text is right-aligned to the box's right edge (x 180).
  frame(root.get());
  EXPECT_EQ(box->getTextPos().x, 80.0f);
  EXPECT_EQ(box->getTextPos().y, 12.0f);
  // Zero-wide characters share one place near the right edge, so a click gives either 0 or 3 and
  // nothing between: 150 lies before that place, 179 behind it.
  const struct {
    int x;
    uint32_t caret;
  } clicks[] = {{120, 0}, {179, 3}, {150, 0}, {200, 3}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.x);
    // Set again for each click, since the one at 200 lies outside the box, which ends at 180.
    box->setEnableFocus(true);
    move(c.x, 55);
    button(true);
    frame();  // the key table and the input only: the focus stays where the test put it
    box->onUpdate({0, 0});
    button(false);
    frame();
    EXPECT_EQ(box->getCaret(), c.caret);
  }
  box->setEnableFocus(false);
  tap(XK_x);
  EXPECT_EQ(box->getText(), "abc");
  box->setEnableFocus(true);
  // With no key table the box ignores keys even when focused. The pointer must be restored, since
  // the taps further down need it.
  cUIInterface::_pInstance = nullptr;
  tap(XK_x);
  EXPECT_EQ(box->getText(), "abc");
  cUIInterface::_pInstance = keys;
  // A caret left beyond a text the owner shortened is brought back before it is used.
  tap(XK_End);
  box->setText("a");
  // The caret is still at 3 while the text has one character. It is brought back to 1, so Delete
  // finds nothing after it and Backspace then removes the "a".
  tap(XK_Delete);
  EXPECT_EQ(box->getText(), "a");
  tap(XK_BackSpace);
  EXPECT_EQ(box->getText(), "");
}

}  // namespace
