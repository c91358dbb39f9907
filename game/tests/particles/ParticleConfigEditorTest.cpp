// The particle configuration editor driven through its real controls by synthetic mouse
// events, without graphics: the panel built and never attached without a renderer debugger,
// attached under a recording debugger's top control and removed by destroy, its layout, the
// sliders loaded from the selected entries, another entry chosen in each list loaded before
// anything is written, the colour words written back, the smoke toggle and switches, and the
// first smoke entry shown.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/particles/ParticleConfigEditor.h"
#include "game/tests/fakes/DebuggerFakes.h"
#include "game/tests/particles/ParticleConfigSupport.h"
#include "game/tests/util/ui/UiFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"

namespace {

using Editor = cParticleConfigEditor;
using LibParticle::cConfig;
using particle_config_test::flatten;

// Each case builds the panel with initialize, loads it from the configuration with reset, then
// moves sliders or sends clicks and checks what update writes back. The editor, the configuration
// and the synthetic mouse are shared by the helpers, which find controls by climbing from the save
// button to the panel's root, so they work only between initialize and destroy. A click runs two
// whole frames, and a frame goes through input, controls and editor in that order. Values set on
// sliders reach the configuration only when update runs.
class ParticleConfigEditor : public particle_config_test::ConfigWorld {
protected:
  // The panel is not built here: each case calls initialize itself, because the flag it passes
  // decides which smoke entry is selected first.
  void SetUp() override {
    ConfigWorld::SetUp();
    input_.start();
    config_ = defaults();
  }
  // Undone in the reverse order of SetUp, so the panel goes while the world under it still stands.
  // Some cases have already called destroy, so a second call has to do no harm.
  void TearDown() override {
    editor_.destroy();
    input_.stop();
    ConfigWorld::TearDown();
  }

  // The panel's root, from one of its controls.
  cTabUI* root() const {
    // With no panel the button is null, the climb does not start and the cast of null gives null.
    // Cases use this to see that destroy really emptied the editor.
    iUIControl* c = editor_.getButton(Editor::BUTTON_SAVE);
    while (c != nullptr && c->getParent() != nullptr && c->getType() != "TabUI") c = c->getParent();
    // The climb also ends at a control without a parent; if that one is no tab control, the result
    // is null as well.
    return dynamic_cast<cTabUI*>(c);
  }
  // The section of the root that holds the control, shown alone and unfolded.
  void show(iUIControl* inside) {
    // A new panel is folded and shows its first section, so a control in another section could not
    // be clicked before this. The control has to be a descendant of the root, since the climb
    // below stops only at the root's own child and does not test for null.
    cTabUI* r = root();
    r->minimize(false);
    iUIControl* page = inside;
    while (page->getParent() != r) page = page->getParent();
    for (uint32_t i = 0; i < r->getChildNumber(); ++i) r->getChild(i)->setEnableVisible(r->getChild(i) == page);
  }
  // A control's place on the screen.
  static _sSerial::_sVector2d placeOf(const iUIControl* c) {
    // Positions are relative to the parent, so the place is the sum over the control and its
    // ancestors. For a control in the panel the root adds its own 1240 and 104.
    _sSerial::_sVector2d p{0.0f, 0.0f};
    for (; c != nullptr; c = c->getParent()) p = uiAdd(p, c->getPosition());
    return p;
  }
  // One host frame: input, the panel's controls, then the editor's update.
  void frame() {
    // The order matters: the controls must see this frame's mouse state before they update, and
    // the editor reads the controls, so it comes last. Swapping the last two would delay the
    // editor's reaction by a frame.
    input_.step();
    root()->update();
    editor_.update(config_);
  }
  void click(const _sSerial::_sVector2d& at) {
    // Press and release get a frame each, so the controls see the button go down and come up
    // again. The editor therefore updates twice per click, and whatever the first update changed
    // must survive the second. Coordinates are cut to whole pixels.
    ui_test::SyntheticInput::move(static_cast<int>(at.x), static_cast<int>(at.y));
    ui_test::SyntheticInput::button(true);
    frame();
    ui_test::SyntheticInput::button(false);
    frame();
  }
  // The radio list of a section (the list pane's one list). Its first four items are in view.
  cRadioButtonUI* list(const char* section) const {
    // Goes by the section's name, then takes its first child as the list pane and the first child
    // of that pane's scissor as the list. Null comes back for an unknown section or when either
    // cast fails, so callers assert on it before use.
    cTabUI* r = root();
    for (uint32_t i = 0; i < r->getChildNumber(); ++i) {
      if (r->getChild(i)->getName() != section) continue;
      auto* pane = dynamic_cast<cPaneUI*>(r->getChild(i)->getChild(0));
      return pane != nullptr ? dynamic_cast<cRadioButtonUI*>(pane->getScissor()->getChild(0)) : nullptr;
    }
    return nullptr;
  }
  void chooseItem(cRadioButtonUI* l, int32_t index) {
    // Items stand 15 apart and the click aims 6 into the row. Item 3 is hit at 15 * 3 + 6 = 51,
    // inside the pane's height of 64, while item 4 would be hit at 66, below its edge, so only
    // items 0 to 3 can be chosen this way.
    show(l);
    click(uiAdd(placeOf(l), {6.0f, 15.0f * static_cast<float>(index) + 6.0f}));
  }
  cSliderUI* slider(Editor::SLIDER_ID id) const { return editor_.getSlider(id); }
  // Needs a list with a selection: the item is filled from the selected index, and the result of
  // the lookup is not checked.
  std::string selectedText(cRadioButtonUI* l) const {
    cRadioButtonUI::sItem item;
    l->getItem(l->getSelectedItemIndex(), item);
    return item.strText;
  }

  Editor editor_;
  // Set from defaults() in SetUp and passed to update by each frame. Nothing in this fixture
  // unlinks it.
  cConfig* config_ = nullptr;
  ui_test::SyntheticInput input_;
};

// Covers the state a new panel has before any reset, and what is left of it after destroy.
TEST_F(ParticleConfigEditor, WithoutADebuggerThePanelIsBuiltAndNeverAttached) {
  editor_.initialize(false);
  cTabUI* r = root();
  // Stops the case here on null, since the checks below go through this pointer.
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->getName(), "particle2");
  EXPECT_EQ(r->getParent(), nullptr) << "no debugger to hang it on";
  EXPECT_TRUE(r->isMinimized());
  EXPECT_EQ(r->getPosition().x, 1240.0f);
  EXPECT_EQ(r->getPosition().y, 104.0f);
  EXPECT_EQ(r->getSize().x, 560.0f);
  EXPECT_EQ(r->getSize().y, 320.0f);
  std::vector<std::string> sections;
  for (uint32_t i = 0; i < r->getChildNumber(); ++i) {
    sections.push_back(r->getChild(i)->getName());
    // Of the four sections only the first is visible on a new panel, which is why show() has to
    // switch pages before a click.
    EXPECT_EQ(r->getChild(i)->isEnableVisible(), i == 0) << r->getChild(i)->getName();
  }
  EXPECT_EQ(sections, (std::vector<std::string>{"common", "wayside", "smoke", "spark"}));
  std::vector<const iUIControl*> slots;
  // Buttons, check boxes and sliders go into one list, so an id that was added without building
  // its control shows up as a null slot. The total of 106 also fixes the number of ids: 99
  // sliders, counting the smoke density, leave 7 for buttons and check boxes.
  for (int32_t i = 0; i < Editor::BUTTON_MAX; ++i)
    slots.push_back(editor_.getButton(static_cast<Editor::BUTTON_ID>(i)));
  for (int32_t i = 0; i < Editor::CHECK_BOX_MAX; ++i)
    slots.push_back(editor_.getCheckBox(static_cast<Editor::CHECK_BOX_ID>(i)));
  for (int32_t i = 0; i < Editor::SLIDER_MAX; ++i) slots.push_back(slider(static_cast<Editor::SLIDER_ID>(i)));
  for (const iUIControl* c : slots) EXPECT_NE(c, nullptr);
  EXPECT_EQ(slots.size(), 106u);
  // One past the last slider and one below the first button: ids outside the range give null and
  // must not index the slots.
  EXPECT_EQ(editor_.getSlider(Editor::SLIDER_MAX), nullptr);
  EXPECT_EQ(editor_.getButton(static_cast<Editor::BUTTON_ID>(-1)), nullptr);

  cSliderUI* density = slider(Editor::SLIDER_SMOKE_DENSITY);
  EXPECT_EQ(density->getText(), "smoke density");
  // The density starts at 1 and does not react to the user. It is opened by the force emit box,
  // and only once update has run.
  EXPECT_EQ(density->getValue(), 1.0f);
  EXPECT_FALSE(density->isEnableReactUser());
  EXPECT_EQ(density->getSize().x, 416.0f);
  EXPECT_EQ(editor_.getCheckBox(Editor::CHECK_BOX_SAVE_ASCII)->getText(), "save as ascii(.kbx)");
  EXPECT_EQ(editor_.getButton(Editor::BUTTON_TOGGLE_EMIT)->getText(), "disable all");

  editor_.destroy();
  // After destroy the getters answer null, the last slider id included, so no caller is left with
  // a control of the old panel.
  EXPECT_EQ(root(), nullptr);
  EXPECT_EQ(slider(Editor::SLIDER_SPARK_CONST_DENSITY_SCALER_RANGE), nullptr);
  editor_.update(config_);  // nothing to do
}

TEST_F(ParticleConfigEditor, WithADebuggerItHangsUnderTheTopControlUntilDestroyed) {
  // This local ends before TearDown runs. The panel hangs under its top control, so it has to be
  // taken off within the case; the fixture's own destroy would come too late.
  debugger_fake::DebuggedRenderer debugged;
  iUIControl& top = debugged.debugger.top;
  // The one child at the start is the debugger's own tabs, which must still be there at the end.
  ASSERT_EQ(top.getChildNumber(), 1u);
  editor_.initialize(false);
  editor_.initialize(true);  // again: the first panel goes
  // Two and not three: the second initialize removed the panel of the first. root() starts from
  // the editor's present save button, so the next check shows that the child left is the new
  // panel.
  ASSERT_EQ(top.getChildNumber(), 2u);
  EXPECT_EQ(top.getChild(1), root());
  EXPECT_EQ(root()->getParent(), &top);
  editor_.destroy();
  EXPECT_EQ(top.getChildNumber(), 1u);
  EXPECT_EQ(top.getChild(0), &debugged.debugger.tabs);
}

TEST_F(ParticleConfigEditor, RowsStandWhereThePanelPutsThem) {
  editor_.initialize(false);
  // Expected places in the scrolled content. A reference and its range share a row in two columns,
  // at 8 and 268, each 252 wide. A colour row splits 520 in three: 520 / 3 - 8 is about 165.3
  // wide, and the columns start at 8, 181 and 354, in whole steps of 173.
  const struct {
    Editor::SLIDER_ID id;
    const char* label;
    float x, y, width;
  } cases[] = {
      {Editor::SLIDER_WAYSIDE_VELOCITY_REF_X, "velocity ref x", 8, 32, 252},
      {Editor::SLIDER_WAYSIDE_VELOCITY_RANGE_X, "velocity range x", 268, 32, 252},
      {Editor::SLIDER_WAYSIDE_VELOCITY_RANGE_Z, "velocity range z", 268, 96, 252},
      {Editor::SLIDER_WAYSIDE_ACCELERATE_REF_X, "accelerate ref x", 8, 136, 252},
      {Editor::SLIDER_WAYSIDE_MOVEMENT_SCALE_RANGE, "movement scale range", 268, 240, 252},
      {Editor::SLIDER_WAYSIDE_HALF_SIZE_REF_Y, "half size ref y", 8, 352, 252},
      {Editor::SLIDER_WAYSIDE_FRICTION_SCALER_REF, "friction scaler ref", 8, 472, 252},
      {Editor::SLIDER_WAYSIDE_BRIGHT_MIN_R, "r", 8, 536, 520.0f / 3.0f - 8.0f},
      {Editor::SLIDER_WAYSIDE_BRIGHT_MAX_G, "g", 181, 568, 520.0f / 3.0f - 8.0f},
      {Editor::SLIDER_WAYSIDE_DARK_MIN_B, "b", 354, 632, 520.0f / 3.0f - 8.0f},
      {Editor::SLIDER_WAYSIDE_DARK_MAX_R, "r", 8, 664, 520.0f / 3.0f - 8.0f},
      {Editor::SLIDER_SMOKE_INIT_DENSITY_REF, "init density ref", 8, 32, 252},
      {Editor::SLIDER_SMOKE_EXP_VELOCITY_REF, "exp velocity ref", 8, 192, 252},
      {Editor::SLIDER_SMOKE_ANGLE_RATE_RANGE, "angle rate range", 268, 256, 252},
      {Editor::SLIDER_SMOKE_BRIGHT_MIN_R, "r", 8, 320, 520.0f / 3.0f - 8.0f},
      {Editor::SLIDER_SMOKE_BRIGHT_MAX_R, "r", 8, 368, 520.0f / 3.0f - 8.0f},
      {Editor::SLIDER_SMOKE_DARK_MIN_R, "r", 8, 432, 520.0f / 3.0f - 8.0f},
      {Editor::SLIDER_SMOKE_DARK_MAX_B, "b", 354, 480, 520.0f / 3.0f - 8.0f},
      {Editor::SLIDER_SPARK_INIT_VELOCITY_Y_RANGE, "init velocity y range", 268, 128, 252},
      {Editor::SLIDER_SPARK_CONST_DENSITY_SCALER_REF, "const density scaler ref", 8, 320, 252},
      {Editor::SLIDER_SPARK_BRIGHT_MIN_R, "r", 8, 384, 520.0f / 3.0f - 8.0f},
      {Editor::SLIDER_SPARK_DARK_MAX_R, "r", 8, 544, 520.0f / 3.0f - 8.0f},
  };
  for (const auto& c : cases) {
    const cSliderUI* s = slider(c.id);
    ASSERT_NE(s, nullptr) << c.id;
    EXPECT_EQ(s->getText(), c.label) << c.id;
    EXPECT_EQ(s->getPosition().x, c.x) << c.id;
    EXPECT_EQ(s->getPosition().y, c.y) << c.id;
    // The only size compared with a tolerance, because a third of 520 has no exact float. The
    // other numbers in the table are whole and must match exactly.
    EXPECT_FLOAT_EQ(s->getSize().x, c.width) << c.id;
    EXPECT_EQ(s->getSize().y, 10.0f) << c.id;
    EXPECT_NE(s->getEditBox(), nullptr) << c.id;
  }
  // Each section's list pane and slider pane, with their scrolled content heights.
  const auto paneOf = [](iUIControl* c) {
    // Climbs from the control itself to the nearest pane around it. For a list that is the list
    // pane, for a slider the scrolled slider pane.
    cPaneUI* pane = nullptr;
    for (; c != nullptr && pane == nullptr; c = c->getParent()) pane = dynamic_cast<cPaneUI*>(c);
    return pane;
  };
  // Any control of a pane leads to it, so each section names its first slider. The content is
  // taller than the pane in every section, 160 or 128 against 64 for the lists and 736 against 232
  // for the sliders, so both scroll.
  for (const auto& [section, first, listHeight] :
       {std::tuple{"wayside", Editor::SLIDER_WAYSIDE_VELOCITY_REF_X, 160.0f},
        std::tuple{"smoke", Editor::SLIDER_SMOKE_INIT_DENSITY_REF, 128.0f},
        std::tuple{"spark", Editor::SLIDER_SPARK_INIT_THICKNESS_REF, 128.0f}}) {
    SCOPED_TRACE(section);
    const cPaneUI* choice = paneOf(list(section));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getPosition().x, 8.0f);
    EXPECT_EQ(choice->getPosition().y, 8.0f);
    EXPECT_EQ(choice->getSize().x, 272.0f);
    EXPECT_EQ(choice->getSize().y, 64.0f);
    EXPECT_EQ(choice->getRealSize().y, listHeight);
    const cPaneUI* sliders = paneOf(slider(first));
    ASSERT_NE(sliders, nullptr);
    EXPECT_EQ(sliders->getPosition().x, 8.0f);
    // The panes fill the panel with margins of 8: the list pane ends at 8 + 64 = 72, the sliders
    // start at 80 and end at 80 + 232 = 312, and 8 more make the panel's height of 320. Across, 8
    // + 544 + 8 gives 560.
    EXPECT_EQ(sliders->getPosition().y, 80.0f);
    EXPECT_EQ(sliders->getSize().x, 544.0f);
    EXPECT_EQ(sliders->getSize().y, 232.0f);
    EXPECT_EQ(sliders->getRealSize().y, 736.0f);
  }
  float min = 0.0f, max = 0.0f;
  // The ranges differ by value: a velocity runs to both sides of zero, a size scale starts above
  // zero, and a colour channel ends at 255.
  slider(Editor::SLIDER_WAYSIDE_VELOCITY_REF_X)->getRange(min, max);
  EXPECT_EQ(min, -0.1f);
  EXPECT_EQ(max, 0.1f);
  slider(Editor::SLIDER_SMOKE_INIT_SIZE_SCALE_REF)->getRange(min, max);
  EXPECT_EQ(min, 0.5f);
  EXPECT_EQ(max, 40.0f);
  slider(Editor::SLIDER_SPARK_DARK_MIN_G)->getRange(min, max);
  EXPECT_EQ(max, 255.0f);
  cButtonUI* toggle = editor_.getButton(Editor::BUTTON_TOGGLE_EMIT);
  EXPECT_EQ(toggle->getPosition().x, 296.0f);
  EXPECT_EQ(toggle->getPosition().y, 24.0f);
  EXPECT_EQ(toggle->getSize().x, 96.0f);
  EXPECT_EQ(toggle->getTextScale().y, 0.75f);
  EXPECT_EQ(editor_.getCheckBox(Editor::CHECK_BOX_ENABLE_EMIT)->getText(), "enable emit");
  cRadioButtonUI* wayside = list("wayside");
  ASSERT_NE(wayside, nullptr);
  ASSERT_EQ(wayside->getItemNumber(), 8u);
  cRadioButtonUI::sItem item;
  // The item's parameter equals its index, here 5, so the choice made in the list can be used as
  // the entry's id.
  wayside->getItem(5, item);
  EXPECT_EQ(item.strText, "dead leaf (night, high)");
  EXPECT_EQ(item.ulParam, 5u);
  ASSERT_EQ(list("spark")->getItemNumber(), 4u);
  list("spark")->getItem(3, item);
  EXPECT_EQ(item.strText, "car base vs road");
}

TEST_F(ParticleConfigEditor, ResetLoadsTheSelectedEntries) {
  editor_.initialize(false);
  // Switched off before the reset, so that the unchecked box below can only come from the
  // configuration. initialize(false) has selected this smoke entry.
  config_->_bEnableEmitSmoke[cConfig::SMOKE_ASPHALT_TIRE] = false;
  editor_.reset(config_);
  // Values are compared exactly: a float has to pass from the entry to the slider without
  // rounding.
  EXPECT_EQ(slider(Editor::SLIDER_WAYSIDE_VELOCITY_REF_Y)->getValue(), 0.0175f);
  EXPECT_EQ(slider(Editor::SLIDER_WAYSIDE_VELOCITY_RANGE_X)->getValue(), 0.03f);
  EXPECT_EQ(slider(Editor::SLIDER_WAYSIDE_AIR_ACCELERATE_RANGE)->getValue(), 0.0015000002f);
  EXPECT_EQ(slider(Editor::SLIDER_WAYSIDE_BRIGHT_MIN_R)->getValue(), 47.0f);
  EXPECT_EQ(slider(Editor::SLIDER_WAYSIDE_BRIGHT_MIN_B)->getValue(), 15.0f);
  EXPECT_EQ(slider(Editor::SLIDER_SMOKE_INIT_DENSITY_REF)->getValue(), 0.929204f);
  // A colour word is split into bytes of alpha, red, green and blue. In FF4E4B4F the green byte is
  // 4B, which is 75, and in FFFFFF7E below the blue byte is 7E, which is 126.
  EXPECT_EQ(slider(Editor::SLIDER_SMOKE_DARK_MAX_G)->getValue(), 75.0f) << "FF4E4B4F";
  EXPECT_EQ(slider(Editor::SLIDER_SPARK_INIT_VELOCITY_X_RANGE)->getValue(), 0.0597f);
  EXPECT_EQ(slider(Editor::SLIDER_SPARK_BRIGHT_MAX_B)->getValue(), 126.0f) << "FFFFFF7E";
  EXPECT_FALSE(editor_.getCheckBox(Editor::CHECK_BOX_ENABLE_EMIT)->isChecked());
  // Nothing changed, nothing moves: an update writes the loaded values back.
  const std::vector<std::string> before = flatten(config_);
  // update writes even when no slider was touched, so loading and writing must cancel out exactly.
  // The colours shown above for smoke and spark already have alpha FF, the value update writes for
  // those two, so their words stay the same too.
  editor_.update(config_);
  EXPECT_EQ(flatten(config_), before);
}

TEST_F(ParticleConfigEditor, ChoosingAnotherEntryLoadsItBeforeAnythingIsWritten) {
  editor_.initialize(false);
  // The three entries chosen later get values of their own, so that a slider showing one of them
  // cannot still be showing the entry selected before.
  config_->getWayside(cConfig::WAYSIDE_DEAD_LEAF_DAY_HIGH)->pThickness->fRef = 0.75f;
  config_->getSmoke(cConfig::SMOKE_DIRT_CAR)->pBrightColor->ulMin = 0xFF102030u;
  config_->getSpark(cConfig::SPARK_CAR_VS_CAR)->pInitThickness->fRef = 0.25f;
  editor_.reset(config_);
  // Taken after the edits and the reset. It covers the whole configuration, so a write into the
  // wrong entry is seen wherever it lands.
  const std::vector<std::string> before = flatten(config_);
  const struct {
    const char* section;
    int32_t item;
    Editor::SLIDER_ID shows;
    float value;
  } cases[] = {{"wayside", cConfig::WAYSIDE_DEAD_LEAF_DAY_HIGH, Editor::SLIDER_WAYSIDE_THICKNESS_REF, 0.75f},
               {"smoke", cConfig::SMOKE_DIRT_CAR, Editor::SLIDER_SMOKE_BRIGHT_MIN_B, 48.0f},
               {"spark", cConfig::SPARK_CAR_VS_CAR, Editor::SLIDER_SPARK_INIT_THICKNESS_REF, 0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    cRadioButtonUI* l = list(c.section);
    ASSERT_NE(l, nullptr);
    // The danger is in the frame that changes the selection: if the editor wrote first, the old
    // entry's slider values would land in the newly chosen entry. It has to load the new entry
    // before it writes anything.
    chooseItem(l, c.item);
    EXPECT_EQ(l->getSelectedItemIndex(), static_cast<uint32_t>(c.item));
    // For the smoke entry the word was set to FF102030, whose blue byte 30 is 48.
    EXPECT_EQ(slider(c.shows)->getValue(), c.value);
    EXPECT_EQ(flatten(config_), before) << "every entry keeps its values";
  }
}

// Which value each slider edits, as the panel's tables give it: every float slider and every
// colour row, of the entries the lists open on (wayside and smoke 0, spark 0).
TEST_F(ParticleConfigEditor, EverySliderEditsItsOwnValue) {
  using LibParticle::sRangeF32;
  using LibParticle::sRangeVec2;
  using LibParticle::sRangeVec3;
  cConfig& c = *config_;
  // The entries that initialize(false) selects. Pointers to their values are collected below, and
  // nothing may replace the ranges while the case runs.
  auto* w = c.getWayside(cConfig::WAYSIDE_TIRE_DUST);
  auto* m = c.getSmoke(cConfig::SMOKE_ASPHALT_TIRE);
  auto* p = c.getSpark(cConfig::SPARK_CAR_VS_WALL);
  std::vector<std::pair<Editor::SLIDER_ID, float*>> floats;
  // A plain range takes two ids in a row, the reference first.
  auto f32 = [&](int id, sRangeF32* r) {
    floats.emplace_back(static_cast<Editor::SLIDER_ID>(id), &r->fRef);
    floats.emplace_back(static_cast<Editor::SLIDER_ID>(id + 1), &r->fRange);
  };
  // Reference and range alternate axis by axis. The velocity starts at 1, so x has 1 and 2, y has
  // 3 and 4, z has 5 and 6, and the acceleration follows at 7.
  auto vec3 = [&](int id, sRangeVec3* r) {
    float* ref[3] = {&r->v3Ref.x, &r->v3Ref.y, &r->v3Ref.z};
    float* range[3] = {&r->v3Range.x, &r->v3Range.y, &r->v3Range.z};
    for (int k = 0; k < 3; ++k) {
      floats.emplace_back(static_cast<Editor::SLIDER_ID>(id + 2 * k), ref[k]);
      floats.emplace_back(static_cast<Editor::SLIDER_ID>(id + 2 * k + 1), range[k]);
    }
  };
  // The same alternation for two axes: the half size takes 17 to 20, and the thickness follows at
  // 21.
  auto vec2 = [&](int id, sRangeVec2* r) {
    floats.emplace_back(static_cast<Editor::SLIDER_ID>(id), &r->v2Ref.x);
    floats.emplace_back(static_cast<Editor::SLIDER_ID>(id + 1), &r->v2Range.x);
    floats.emplace_back(static_cast<Editor::SLIDER_ID>(id + 2), &r->v2Ref.y);
    floats.emplace_back(static_cast<Editor::SLIDER_ID>(id + 3), &r->v2Range.y);
  };
  // The ids are plain numbers so that the test also fixes the order of the enumeration: a slider
  // inserted in the middle shifts the later ones and fails here. The gaps, 27 to 38, 49 to 60 and
  // 77 to 88, belong to the colour rows.
  vec3(1, w->pVelocity);
  vec3(7, w->pAccelerate);
  f32(13, w->pMovementScale);
  f32(15, w->pAirAccelerate);
  vec2(17, w->pHalfSize);
  f32(21, w->pThickness);
  f32(23, w->pFriction);
  f32(25, w->pFrictionScaler);
  f32(39, m->pInitDensityScale);
  f32(41, m->pInitSizeScale);
  f32(43, m->pInitSizeBias);
  f32(45, m->pInitMovementScale);
  f32(47, m->pInitAngleVariation);
  f32(61, m->pExpVelocity);
  f32(63, m->pDensityScale);
  f32(65, m->pAngleRate);
  f32(67, p->pInitThickness);
  f32(69, p->pInitMovementScale);
  vec3(71, p->pInitVelocity);
  f32(89, p->pFrictionCoefficient);
  f32(91, p->pFrictionScaler);
  f32(93, p->pFrictionDensityScaler);
  f32(95, p->pConstantScaler);
  f32(97, p->pConstantDensityScaler);
  // The red slider of each colour row and the word it edits.
  const std::pair<int, unsigned long*> colours[] = {
      {27, &w->pBrightColor->ulMin}, {30, &w->pBrightColor->ulMax}, {33, &w->pDarkColor->ulMin},
      {36, &w->pDarkColor->ulMax},   {49, &m->pBrightColor->ulMin}, {52, &m->pBrightColor->ulMax},
      {55, &m->pDarkColor->ulMin},   {58, &m->pDarkColor->ulMax},   {77, &p->pBrightColor->ulMin},
      {80, &p->pBrightColor->ulMax}, {83, &p->pDarkColor->ulMin},   {86, &p->pDarkColor->ulMax},
  };
  // Guards the tables themselves: 62 float sliders and 12 colour rows of 3 make 98. A slider left
  // out of both tables would otherwise go untested.
  ASSERT_EQ(floats.size() + 3 * std::size(colours), 98u) << "every slider but the smoke density";
  // Steps of 1/1024 are exact in a float, so each id has its own value and equality can be used:
  // id 13 gives 0.5126953125. Such values lie beyond some sliders' ranges, the velocity's ends at
  // 0.1, so setValue has to keep them unclamped.
  const auto valueOf = [](Editor::SLIDER_ID id) { return 0.5f + static_cast<float>(id) / 1024.0f; };
  // The channels hold the ids of their own sliders. The row at 27 gives 27, 28 and 29, that is
  // 1B1C1D, so swapped channels or rows would show.
  const auto wordOf = [](int red) { return static_cast<uint32_t>(red << 16 | (red + 1) << 8 | (red + 2)); };
  // Written: each slider a value of its own, into its own value.
  editor_.initialize(false);
  editor_.reset(config_);
  for (const auto& [id, value] : floats) slider(id)->setValue(valueOf(id));
  for (const auto& [red, word] : colours) {
    for (int k = 0; k < 3; ++k) slider(static_cast<Editor::SLIDER_ID>(red + k))->setValue(static_cast<float>(red + k));
  }
  editor_.update(config_);
  for (const auto& [id, value] : floats) EXPECT_EQ(*value, valueOf(id)) << "slider " << id;
  // Alpha is masked out, because its rule differs between the entry classes; the next case checks
  // it.
  for (const auto& [red, word] : colours) EXPECT_EQ(*word & 0x00FFFFFFu, wordOf(red)) << "slider " << red;
  // Loaded: a panel built anew shows each value on its own slider.
  editor_.initialize(false);
  // The rebuilt sliders hold nothing of what was set above, so the values they show must have come
  // out of the configuration. On the old panel this half would pass even if reset loaded nothing.
  editor_.reset(config_);
  for (const auto& [id, value] : floats) EXPECT_EQ(slider(id)->getValue(), valueOf(id)) << "slider " << id;
  for (const auto& [red, word] : colours) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(slider(static_cast<Editor::SLIDER_ID>(red + k))->getValue(), static_cast<float>(red + k))
          << "slider " << red + k;
    }
  }
}

TEST_F(ParticleConfigEditor, ColourWordsWrittenBack) {
  editor_.initialize(false);
  // The sliders give 200, 10 and 5, which are the bytes C8, 0A and 05. The alpha depends on the
  // entry: a wayside colour keeps the one stored, so 80 stays 80 and 00 stays 00, while smoke and
  // spark colours always get FF.
  const struct {
    const char* what;
    unsigned long* word;
    Editor::SLIDER_ID red;
    uint32_t stored, written;
  } cases[] = {
      {"wayside bright", &config_->getWayside(cConfig::WAYSIDE_TIRE_DUST)->pBrightColor->ulMin,
       Editor::SLIDER_WAYSIDE_BRIGHT_MIN_R, 0xFF2F2F0Fu, 0xFFC80A05u},
      {"wayside bright, alpha 80", &config_->getWayside(cConfig::WAYSIDE_TIRE_DUST)->pBrightColor->ulMin,
       Editor::SLIDER_WAYSIDE_BRIGHT_MIN_R, 0x802F2F0Fu, 0x80C80A05u},
      {"wayside dark max, alpha 00", &config_->getWayside(cConfig::WAYSIDE_TIRE_DUST)->pDarkColor->ulMax,
       Editor::SLIDER_WAYSIDE_DARK_MAX_R, 0x002F2F0Fu, 0x00C80A05u},
      {"smoke bright, alpha 80", &config_->getSmoke(cConfig::SMOKE_ASPHALT_TIRE)->pBrightColor->ulMin,
       Editor::SLIDER_SMOKE_BRIGHT_MIN_R, 0x80FFFFFFu, 0xFFC80A05u},
      {"spark dark max", &config_->getSpark(cConfig::SPARK_CAR_VS_WALL)->pDarkColor->ulMax,
       Editor::SLIDER_SPARK_DARK_MAX_R, 0x10DB0000u, 0xFFC80A05u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    *c.word = c.stored;
    // The word was changed behind the editor's back, so it is loaded again before the sliders
    // move.
    editor_.reset(config_);
    slider(c.red)->setValue(200.0f);
    slider(static_cast<Editor::SLIDER_ID>(c.red + 1))->setValue(10.0f);
    slider(static_cast<Editor::SLIDER_ID>(c.red + 2))->setValue(5.0f);
    editor_.update(config_);
    EXPECT_EQ(*c.word, c.written);
  }
  // Each channel truncated toward zero to its low 8 bits.
  const struct {
    float r, g, b;
    uint32_t word;
  } channels[] = {
      {200.9f, 10.2f, 5.99f, 0xFFC80A05u}, {300.0f, -1.0f, 256.0f, 0xFF2CFF00u}, {-0.5f, 1e20f, 0.0f, 0xFF000000u}};
  // In the second row 300 is 12C and leaves 2C, -1 leaves FF and 256 leaves 00. In the third, -0.5
  // truncates to 0, and 1e20, which fits no 64-bit integer, is expected to give 00. The sliders
  // hand these values on unclamped.
  for (const auto& c : channels) {
    slider(Editor::SLIDER_SPARK_BRIGHT_MIN_R)->setValue(c.r);
    slider(Editor::SLIDER_SPARK_BRIGHT_MIN_G)->setValue(c.g);
    slider(Editor::SLIDER_SPARK_BRIGHT_MIN_B)->setValue(c.b);
    // Reads the three named sliders directly, without an update, and sets alpha to FF.
    EXPECT_EQ(editor_.toARGB(Editor::SLIDER_SPARK_BRIGHT_MIN_R, Editor::SLIDER_SPARK_BRIGHT_MIN_G,
                             Editor::SLIDER_SPARK_BRIGHT_MIN_B),
              c.word)
        << c.r << " " << c.g << " " << c.b;
  }
}

TEST_F(ParticleConfigEditor, TheToggleSwitchesEverySmokeIdAndTwoPressesLeaveThemOn) {
  editor_.initialize(false);
  editor_.reset(config_);
  cButtonUI* toggle = editor_.getButton(Editor::BUTTON_TOGGLE_EMIT);
  show(toggle);
  // A point inside the button, 10 and 7 from its corner. It stays valid for both presses, since
  // the panel does not move.
  const _sSerial::_sVector2d at = uiAdd(placeOf(toggle), {10.0f, 7.0f});
  click(at);
  for (bool on : config_->_bEnableEmitSmoke) EXPECT_FALSE(on);
  // The text and the parameter tell what the next press will do: parameter 1 goes with "enable
  // all", 0 with "disable all".
  EXPECT_EQ(toggle->getText(), "enable all");
  EXPECT_EQ(toggle->getUserParam(), 1u);
  // The reload matters because update writes this box into the selected entry's switch. Left
  // checked, it would turn that entry on again in the click's second frame.
  EXPECT_FALSE(editor_.getCheckBox(Editor::CHECK_BOX_ENABLE_EMIT)->isChecked()) << "reloaded";
  click(at);
  for (bool on : config_->_bEnableEmitSmoke) EXPECT_TRUE(on);
  EXPECT_EQ(toggle->getText(), "disable all");
  EXPECT_EQ(toggle->getUserParam(), 0u);
  EXPECT_TRUE(editor_.getCheckBox(Editor::CHECK_BOX_ENABLE_EMIT)->isChecked());
}

TEST_F(ParticleConfigEditor, EnableEmitAndForceEmitSmokeFollowTheirBoxes) {
  // The flag selects the spray tire, so the box below belongs to that smoke id, and the loop
  // checks that the other ids keep their switches.
  editor_.initialize(true);
  editor_.reset(config_);
  cCheckBoxUI* enable = editor_.getCheckBox(Editor::CHECK_BOX_ENABLE_EMIT);
  ASSERT_TRUE(enable->isChecked());
  enable->setCheck(false);
  editor_.update(config_);
  for (int32_t id = 0; id < cConfig::SMOKE_CONFIG_MAX; ++id) {
    EXPECT_EQ(config_->_bEnableEmitSmoke[id], id != cConfig::SMOKE_SPRAY_TIRE) << id;
  }
  cSliderUI* density = slider(Editor::SLIDER_SMOKE_DENSITY);
  // The slider follows the box only through update, in both directions.
  editor_.getCheckBox(Editor::CHECK_BOX_FORCE_EMIT_SMOKE)->setCheck(true);
  editor_.update(config_);
  EXPECT_TRUE(density->isEnableReactUser());
  editor_.getCheckBox(Editor::CHECK_BOX_FORCE_EMIT_SMOKE)->setCheck(false);
  editor_.update(config_);
  EXPECT_FALSE(density->isEnableReactUser());
}

TEST_F(ParticleConfigEditor, TheFlagChoosesTheFirstSmokeEntryShown) {
  for (const auto& [spray, label, density] :
       {std::tuple{true, "spray tire", 0.225664f}, std::tuple{false, "asphalt tire", 0.929204f}}) {
    editor_.initialize(spray);
    // Looked up anew in each round: initialize replaces the panel, and with it the lists of the
    // round before.
    cRadioButtonUI* smoke = list("smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(selectedText(smoke), label);
    // The flag affects the smoke list alone; the other two open on their first entry either way.
    EXPECT_EQ(selectedText(list("wayside")), "tire dust");
    EXPECT_EQ(selectedText(list("spark")), "car vs wall");
    editor_.reset(config_);
    EXPECT_EQ(slider(Editor::SLIDER_SMOKE_INIT_DENSITY_REF)->getValue(), density);
  }
}

TEST_F(ParticleConfigEditor, AConfigurationWithoutTheEntriesLeavesTheSliders) {
  editor_.initialize(false);
  // A fresh configuration has empty lists, so there is no entry behind any selection. reset must
  // then leave the sliders as they are, and update must not add entries to write into.
  cConfig* empty = create<cConfig>();
  slider(Editor::SLIDER_SPARK_INIT_THICKNESS_REF)->setValue(0.5f);
  editor_.reset(empty);
  editor_.update(empty);
  EXPECT_EQ(slider(Editor::SLIDER_SPARK_INIT_THICKNESS_REF)->getValue(), 0.5f);
  EXPECT_EQ(empty->_vpSpark._size, 0);
}

}  // namespace
