// The tone editor's page driven through its real controls by synthetic mouse and key events:
// the page built and owned with and without a renderer debugger (in the debugger's tab panel
// only when there is one), O and L moving the selected event on both tracks, the add buttons
// (two released in one frame), the sliders following the adjuster's tone until "control tone"
// is ticked and editing the configuration after, and the save and load buttons as the host
// polls them.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/ToneEditor.h"
#include "game/scenery/seam/ToneCourseModel.h"
#include "game/tests/fakes/DebuggerFakes.h"
#include "game/tests/scenery/SceneryFixture.h"
#include "game/tests/util/ui/UiFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIInterface.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

namespace {

using SerialPathEvent::cPathEvent;
using SerialPathEvent::cToneAdjuster;
using SerialPathEvent::sToneConfig;

// The course model's part the editor and its host use: the adjuster, and a save and a load
// that count their calls (the load puts the next adjuster in place).
class RecordingCourseModel : public iToneCourseModel {
public:
  cToneAdjuster* getToneAdjuster() override { return adjuster; }
  bool serializeToneAdjuster() const override {
    ++saves;
    return saveSucceeds;
  }
  bool deserializeToneAdjuster() override {
    ++loads;
    if (loaded != nullptr) adjuster = loaded;
    return loaded != nullptr;
  }
  cToneAdjuster* adjuster = nullptr;
  cToneAdjuster* loaded = nullptr;
  bool saveSucceeds = true;
  mutable int saves = 0;
  int loads = 0;
};

class ToneEditorPage : public scenerytest::SceneryFixture {
protected:
  void SetUp() override {
    SceneryFixture::SetUp();
    input_.start();
    model_.adjuster = adjusterWith({10.0f, 20.0f, 30.0f});
  }
  void TearDown() override {
    editor_.destroy();
    renderer_->pRendererDebugger = nullptr;
    input_.stop();
    SceneryFixture::TearDown();
  }
  // An adjuster of path length 100 whose track 0 holds events of value 0 at the positions and
  // whose track 1 holds one event at 50.
  cToneAdjuster* adjusterWith(const std::vector<float>& at) {
    cToneAdjuster* a = make<cToneAdjuster>();
    a->initialize(100.0f, true);
    for (float p : at) a->getPathEvent(0)->addEvent(p, 0);
    a->getPathEvent(1)->addEvent(50.0f, 1);
    return a;
  }
  // The page built, shown and driven as its own window (no debugger shows it).
  void open() {
    editor_.initialize(&model_, nullptr, 0, 1);
    ASSERT_NE(editor_.getPage(), nullptr);
    editor_.getPage()->setEnableVisible(true);
  }
  // One host frame: input, the page's controls, the editor's update, then its draw.
  void frame() {
    input_.step();
    editor_.getPage()->update();
    editor_.update();
    editor_.draw(&manager_);
  }
  void click(int x, int y) {
    _sInterface::onMouseMove(x, y);
    _sInterface::onMouseButton(1, true);
    frame();
    _sInterface::onMouseButton(1, false);
    frame();
  }
  static void key(unsigned long keysym, bool down) { ui_test::SyntheticInput::key(keysym, down); }
  void tap(unsigned long keysym) {
    key(keysym, true);
    frame();
    key(keysym, false);
    frame();
  }
  // The page's control of a type that carries the label (the page reorders its children).
  template <class T>
  T* control(const char* label) const {
    for (uint32_t i = 0; i < editor_.getPage()->getChildNumber(); ++i) {
      T* c = dynamic_cast<T*>(editor_.getPage()->getChild(i));
      if (c != nullptr && c->getText() == label) return c;
    }
    ADD_FAILURE() << "no control " << label;
    return nullptr;
  }
  cListBoxUI* list() const {
    for (uint32_t i = 0; i < editor_.getPage()->getChildNumber(); ++i) {
      if (auto* l = dynamic_cast<cListBoxUI*>(editor_.getPage()->getChild(i))) return l;
    }
    ADD_FAILURE() << "no event list";
    return nullptr;
  }
  std::vector<std::string> items() const {
    std::vector<std::string> out;
    cListBoxUI* l = list();
    for (uint32_t i = 0; l != nullptr && i < l->getItemNumber(); ++i) {
      cListBoxUI::sItem item;
      l->getItem(i, item);
      out.push_back(item.strText);
    }
    return out;
  }
  std::vector<float> positions(uint32_t track) const {
    std::vector<float> out;
    const cPathEvent* t = model_.adjuster->getPathEvent(track);
    for (uint32_t i = 0; i < t->getEventNumber(); ++i) out.push_back(t->getEvent(i)->fPathIndex);
    return out;
  }

  RecordingCourseModel model_;
  cToneEditor editor_;
  _sSceneManager manager_;
  ui_test::SyntheticInput input_;
};

TEST_F(ToneEditorPage, OwnedWithoutADebuggerAndInItsTabPanelWithOne) {
  editor_.initialize(&model_, nullptr, 1, 0);
  cNullUI* page = editor_.getPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getName(), "tone");
  EXPECT_FALSE(page->isEnableVisible()) << "built hidden";
  EXPECT_EQ(page->getParent(), nullptr) << "no debugger to show it";
  EXPECT_EQ(page->getChildNumber(), 16u);
  EXPECT_EQ(items(), (std::vector<std::string>{" 10.00_over", " 20.00_over", " 30.00_over"}));
  EXPECT_EQ(model_.adjuster->_lEventIndex, -1);
  auto* selector = dynamic_cast<cRadioButtonUI*>(page->getChild(14));
  ASSERT_NE(selector, nullptr);
  ASSERT_EQ(selector->getItemNumber(), static_cast<uint32_t>(cToneAdjuster::TONE_CONFIG_MAX));
  cRadioButtonUI::sItem fourth;
  selector->getItem(3, fourth);
  EXPECT_EQ(fourth.strText, "back light(unused)") << "a day course in rain";
  editor_.destroy();
  EXPECT_EQ(editor_.getPage(), nullptr);

  debugger_fake::UiDebugger debugger;
  renderer_->pRendererDebugger = &debugger;
  editor_.initialize(&model_, nullptr, 0, 0);
  editor_.initialize(&model_, nullptr, 0, 0);  // again: the first page goes
  ASSERT_EQ(debugger.tabs.getChildNumber(), 2u);
  EXPECT_EQ(debugger.tabs.getChild(1), editor_.getPage());
  // Leaving while its page is shown: the panel shows its first page.
  debugger.own->setEnableVisible(false);
  editor_.getPage()->setEnableVisible(true);
  editor_.destroy();
  ASSERT_EQ(debugger.tabs.getChildNumber(), 1u);
  EXPECT_TRUE(debugger.own->isEnableVisible());
}

TEST_F(ToneEditorPage, OAndLMoveTheSelectedEventAlongTheTrack) {
  open();
  list()->setSelectedItemByIndex(1);  // the event at 20
  tap('O');
  EXPECT_FLOAT_EQ(positions(0)[1], 20.1f) << "O: up the path on track 0";
  EXPECT_EQ(list()->getSelectedItemIndex(), 1u) << "still selected after the rebuild";
  key(XK_Control_L, true);
  tap('L');
  key(XK_Control_L, false);
  frame();
  EXPECT_FLOAT_EQ(positions(0)[1], 19.6f) << "L with Ctrl: 0.5 down";
  EXPECT_EQ(items()[1], " 19.60_over");
  list()->setSelectedItemByIndex(0);
  for (int i = 0; i < 4; ++i) {
    key(XK_Control_L, true);
    tap('L');
    key(XK_Control_L, false);
    // Ctrl's release is a frame of its own: pressed again before the next frame, the new press
    // would wait a frame, Ctrl reading up for it, and L be taken without it.
    frame();
  }
  tap('L');
  EXPECT_NEAR(positions(0)[0], 10.0f - 2.0f - 0.1f, 1e-4f) << "four steps of 0.5 and one of 0.1";
  // Track 1 runs down the path: O lowers the position.
  model_.adjuster->_ulPathEventIndex = 1;
  frame();
  EXPECT_EQ(items(), (std::vector<std::string>{" 50.00_under"}));
  list()->setSelectedItemByIndex(0);
  tap('O');
  EXPECT_FLOAT_EQ(positions(1)[0], 49.9f);
  // O and L together cancel.
  key('O', true);
  key('L', true);
  frame();
  key('O', false);
  key('L', false);
  frame();
  EXPECT_FLOAT_EQ(positions(1)[0], 49.9f);
}

TEST_F(ToneEditorPage, AddButtonsAddAtThePathPositionAndRemoveTakesTheSelected) {
  open();
  model_.adjuster->_fPathIndex = 42.0f;
  click(20, 110);  // "add middle"
  ASSERT_EQ(positions(0), (std::vector<float>{10.0f, 20.0f, 30.0f, 42.0f}));
  EXPECT_EQ(model_.adjuster->getPathEvent(0)->getEvent(3)->ulValue, 2u);
  EXPECT_EQ(items()[3], " 42.00_middle");
  // "add over" and "add under" released in one frame (stacked, so that one pointer releases
  // both): one event, of value 1, which replaces the value of the event already there.
  cButtonUI* over = control<cButtonUI>("add over");
  cButtonUI* under = control<cButtonUI>("add under");
  under->setPosition(over->getPosition());
  over->setEnableFocus(true);
  under->setEnableFocus(true);
  _sInterface::onMouseMove(20, 60);
  _sInterface::onMouseButton(1, true);
  frame();
  _sInterface::onMouseButton(1, false);
  frame();
  ASSERT_EQ(positions(0).size(), 4u) << "one event at a position already taken";
  EXPECT_EQ(model_.adjuster->getPathEvent(0)->getEvent(3)->ulValue, 1u);
  EXPECT_EQ(items()[3], " 42.00_under");
  // "remove" takes the selected event, and stops reacting once the track is empty.
  list()->setSelectedItemByIndex(0);
  click(20, 40);
  EXPECT_EQ(positions(0), (std::vector<float>{20.0f, 30.0f, 42.0f}));
  for (int i = 0; i < 3; ++i) click(20, 40);
  EXPECT_TRUE(positions(0).empty());
  EXPECT_TRUE(items().empty());
  frame();
  EXPECT_FALSE(control<cButtonUI>("remove")->isEnableReactUser()) << "from the next frame on";
}

TEST_F(ToneEditorPage, SlidersFollowTheToneUntilControlToneAndEditTheConfigurationAfter) {
  open();
  cToneAdjuster* a = model_.adjuster;
  cSliderUI* contrast = control<cSliderUI>("contrast");
  cSliderUI* velocity = control<cSliderUI>("transit velocity");
  a->_fContrast = 1.7f;
  a->_fTransitVelocity = 0.2f;
  frame();
  EXPECT_FLOAT_EQ(contrast->getValue(), 1.7f) << "following the current tone";
  EXPECT_FLOAT_EQ(velocity->getValue(), 0.2f);
  EXPECT_FALSE(contrast->isEnableReactUser());
  // A drag does nothing while "control tone" is not ticked.
  auto drag = [&](int toX) {
    _sInterface::onMouseMove(197, 28);
    _sInterface::onMouseButton(1, true);
    frame();
    _sInterface::onMouseMove(toX, 28);
    frame();
    _sInterface::onMouseButton(1, false);
    frame();
  };
  drag(196 + 237);
  EXPECT_FLOAT_EQ(contrast->getValue(), 1.7f);
  EXPECT_FLOAT_EQ(a->_fContrast, 1.7f);

  // Ticked: the sliders take the selected configuration (0, "over") ...
  sToneConfig* over = a->getConfig(cToneAdjuster::TONE_CONFIG_OVER);
  ASSERT_NE(over, nullptr);
  over->fContrast = 0.8f;
  click(200, 146);
  ASSERT_TRUE(control<cCheckBoxUI>("control tone")->isChecked());
  EXPECT_TRUE(contrast->isEnableReactUser());
  EXPECT_FLOAT_EQ(contrast->getValue(), 0.8f);
  EXPECT_FLOAT_EQ(a->_fContrast, 1.7f) << "the tone untouched in the frame of the click";
  frame();
  EXPECT_FLOAT_EQ(a->_fContrast, 0.8f) << "the next frame writes the configuration into the tone";
  // ... and a drag edits the configuration and the current tone.
  drag(196 + 237);
  const float dragged = contrast->getValue();
  EXPECT_NEAR(dragged, 1.5f, 0.02f);
  EXPECT_FLOAT_EQ(over->fContrast, dragged);
  EXPECT_FLOAT_EQ(a->_fContrast, dragged);

  // Unticked: the tone goes back to the configuration in use and the sliders follow it.
  a->_eConfigID = cToneAdjuster::TONE_CONFIG_UNDER;
  const sToneConfig* under = a->getConfig(cToneAdjuster::TONE_CONFIG_UNDER);
  ASSERT_NE(under, nullptr);
  click(200, 146);
  EXPECT_FALSE(control<cCheckBoxUI>("control tone")->isChecked());
  EXPECT_FLOAT_EQ(a->_fContrast, under->fContrast);
  EXPECT_FLOAT_EQ(contrast->getValue(), under->fContrast);
  EXPECT_FLOAT_EQ(over->fContrast, dragged) << "the edit stays in the configuration";
}

TEST_F(ToneEditorPage, SaveAndLoadAsTheHostPollsThem) {
  debugger_fake::UiDebugger debugger;  // the host's text output only: the page is its own window
  open();
  model_.loaded = adjusterWith({5.0f});
  // The host's frame: the editor's update, then its buttons.
  auto hostFrame = [&] {
    frame();
    bool released[cToneEditor::kBUTTON_MAX] = {};
    for (uint32_t b = 0; b < cToneEditor::kBUTTON_MAX; ++b) {
      released[b] = editor_.isOnReleased(static_cast<cToneEditor::BUTTON_ID>(b));
    }
    if (released[cToneEditor::kLOAD]) {
      model_.deserializeToneAdjuster();
      editor_.refleshEventList();
    }
    if (released[cToneEditor::kSAVE]) {
      if (!model_.serializeToneAdjuster()) debugger.printf(_sSerial::_sColor8::red, "save failed");
      editor_.refleshEventList();
    }
    return std::vector<bool>(std::begin(released), std::end(released));
  };
  auto clickAt = [&](int x, int y) {
    _sInterface::onMouseMove(x, y);
    _sInterface::onMouseButton(1, true);
    EXPECT_EQ(hostFrame(), (std::vector<bool>{false, false, false})) << "nothing on the press";
    _sInterface::onMouseButton(1, false);
    return hostFrame();
  };
  EXPECT_EQ(clickAt(120, 40), (std::vector<bool>{true, false, false})) << "save";
  EXPECT_EQ(model_.saves, 1);
  EXPECT_EQ(hostFrame(), (std::vector<bool>{false, false, false})) << "once";
  model_.saveSucceeds = false;
  clickAt(120, 40);
  EXPECT_EQ(debugger.lines, (std::vector<std::string>{"save failed"}));
  EXPECT_EQ(clickAt(120, 112), (std::vector<bool>{false, false, true})) << "flush";
  EXPECT_EQ(clickAt(120, 64), (std::vector<bool>{false, true, false})) << "load";
  EXPECT_EQ(model_.loads, 1);
  EXPECT_EQ(items(), (std::vector<std::string>{"  5.00_over"})) << "the loaded adjuster's events";
  EXPECT_EQ(model_.loaded->_lEventIndex, -1);
}

}  // namespace
