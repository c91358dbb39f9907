// The shader configuration blender editor over a blender of two configurations and real car and
// course drivers, driven through its check box, lists, buttons and the inner editor's sliders
// by synthetic mouse input: the "blender" page in front of the inner pages, only "edit"
// reacting at first, "save" usable only with both tracks holding events, the event list's
// items, "load", the message box and the inner "update" button in a renderer without graphics;
// and, where a list's rows must be measured by the text printer to be clicked (on the tests'
// Xvfb), a selection shown in its own frame and edited from the next, the car scales always
// written into the static configuration, and events added and removed through the lists.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/devtools/ShaderConfigBlenderEditor.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/tests/devtools/EditorFixture.h"
#include "game/tests/util/ui/UiMesaFixture.h"
#include "game/util/ui/UITextBox.h"

namespace {

using Editor = cShaderConfigBlenderEditor;
using Slider = cShaderConfigEditor::SLIDER_ID;
using SerialPathEvent::cPathEvent;
using SerialShaderConfig::cShaderConfig;
using SerialShaderConfig::cShaderConfigBlender;
using _sSerial::_sVector3d;

// What both fixtures share: the blender's making and release, and the editor's controls.
class BlenderParts {
protected:
  // A configuration whose values all differ from the other seed's and lie in the sliders'
  // ranges.
  static cShaderConfig* config(const char* name, float seed) {
    auto* c = static_cast<cShaderConfig*>(cShaderConfig::getClassObject()->_create());
    c->sName.set(name);
    c->fCourseDistanceScale = 0.01f * seed;
    c->v3CourseShadowMapLightDirection = {0.0f, -1.0f, 0.0f};
    c->v3CourseSunDirection = {0.0f, 1.0f, 0.0f};
    c->v3CourseSunColor = {0.1f * seed, 0.2f, 0.3f};
    c->v3CourseMieColor = {0.4f, 0.1f * seed, 0.6f};
    c->v3CourseRayleighColor = {0.7f, 0.8f, 0.1f * seed};
    c->fCourseWhiteScale = 0.25f * seed;
    c->fCarFogScale = 0.02f * seed;
    c->v3CarFogColor = {0.05f * seed, 0.5f, 0.5f};
    c->v3CarShadowScale = {0.2f * seed, 0.3f, 0.4f};
    c->v3CarFresnelScale = {0.5f, 0.1f * seed, 0.7f};
    c->v4CarSpecularModulator = {0.01f * seed, 2.0f * seed, 0.0f, 0.0f};
    return c;
  }
  // An empty blender with two empty tracks (the drivers must be installed first).
  cShaderConfigBlender* emptyBlender() {
    auto* b = static_cast<cShaderConfigBlender*>(cShaderConfigBlender::getClassObject()->_create());
    owned_.push_back(b);
    b->initialize(100.0f);
    return b;
  }
  // Two configurations, "config00" (seed 1) and "config01" (seed 3), two empty tracks.
  cShaderConfigBlender* makeBlender() {
    cShaderConfigBlender* b = emptyBlender();
    b->addConfig(config("config00", 1.0f));
    b->addConfig(config("config01", 3.0f));
    return b;
  }
  static void expectVec(const _sVector3d& got, const _sVector3d& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.z, want.z);
  }
  void releaseParts() {
    editor_.destroy();
    for (kormelin::Object* o : owned_) o->unlink();
    owned_.clear();
  }

  cSliderUI* slider(Slider id) const { return editor_.getShaderConfigEditor()->getSlider(id); }
  cButtonUI* button(Editor::BUTTON_ID id) const { return editor_.getButton(id); }
  cListBoxUI* list(Editor::LIST_BOX_ID id) const { return editor_.getListBox(id); }
  cCheckBoxUI* edit() const { return editor_.getCheckBox(Editor::kCHECK_BOX_ID_EDIT); }
  static std::vector<std::string> items(const cListBoxUI* l) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < l->getItemNumber(); ++i) {
      cListBoxUI::sItem item;
      l->getItem(i, item);
      out.push_back(item.strText);
    }
    return out;
  }
  static std::vector<uint32_t> params(const cListBoxUI* l) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < l->getItemNumber(); ++i) {
      cListBoxUI::sItem item;
      l->getItem(i, item);
      out.push_back(item.ulParam);
    }
    return out;
  }
  // "edit" clicked, then one more frame: the toggle's own frame makes the selection current
  // with editing off, the next one turns the sliders' editing on (or clears the occupation).
  void toggleEdit(const std::function<void()>& frame) {
    const bool before = edit()->isChecked();
    editor_test::clickOn(frame, edit());
    ASSERT_NE(edit()->isChecked(), before);
    frame();
  }

  Editor editor_;
  cShaderConfigBlender* blender_ = nullptr;
  float path_ = 0.0f;
  std::vector<kormelin::Object*> owned_;
};

class ShaderConfigBlenderEditor : public editor_test::EditorFrames, protected BlenderParts {
protected:
  void SetUp() override {
    EditorFrames::SetUp();
    installDrivers(true, true, false);
    editorFrame = [this] { editor_.draw(path_, kCOURSE_TIME_DAY); };
  }
  void release() override { releaseParts(); }
  void start(cShaderConfigBlender* b) {
    blender_ = b;
    editor_.initialize(b);
  }
  void checkEdit() { toggleEdit(hostFrame()); }
};

TEST_F(ShaderConfigBlenderEditor, TheBlenderPageComesFirstWithItsControlsAndOnlyEditReacts) {
  start(makeBlender());
  cTabUI* tab = editor_.getTabUI();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(tab->getChildNumber(), 3u);
  EXPECT_EQ(tab->getChild(0)->getName(), "blender");
  EXPECT_EQ(tab->getChild(1)->getName(), "course");
  EXPECT_EQ(tab->getChild(2)->getName(), "car");
  EXPECT_TRUE(tab->getChild(0)->isEnableVisible());
  EXPECT_FALSE(tab->getChild(1)->isEnableVisible());
  EXPECT_FALSE(tab->getChild(2)->isEnableVisible());
  EXPECT_EQ(tab->getParent(), &top()) << "the inner editor's tab under the debugger";
  // The page's controls in the order of creation, with their texts and places.
  const iUIControl* page = tab->getChild(0);
  const struct {
    const char* text;
    float x, y, w, h;
  } rows[] = {{"current path:0.0f", 8, 80, -1, -1}, {"edit", 8, 16, -1, -1},   {"save", 358, 16, 40, 20},
              {"load", 358, 40, 40, 20},             {"", 8, 96, 176, 16},      {"event:", 12, 96, -1, -1},
              {"add", 8, 116, 64, 20},               {"remove", 76, 116, 64, 20}, {"", 196, 96, 176, 16},
              {"config:", 200, 96, -1, -1},          {"add", 196, 96, 64, 20},  {"remove", 264, 96, 64, 20},
              {"", 8, 176, 388, 312}};
  ASSERT_EQ(page->getChildNumber(), std::size(rows));
  for (uint32_t i = 0; i < std::size(rows); ++i) {
    const iUIControl* c = page->getChild(i);
    if (rows[i].text[0] != '\0') {
      const auto* t = dynamic_cast<const cTextUI*>(c);
      ASSERT_NE(t, nullptr) << i;
      EXPECT_EQ(t->getText(), rows[i].text) << i;
    }
    EXPECT_EQ(c->getPosition().x, rows[i].x) << i;
    EXPECT_EQ(c->getPosition().y, rows[i].y) << i;
    if (rows[i].w > 0) {
      EXPECT_EQ(c->getSize().x, rows[i].w) << i;
      // A list's closed height is its own.
      if (i != 4 && i != 8) {
        EXPECT_EQ(c->getSize().y, rows[i].h) << i;
      }
    }
  }
  EXPECT_EQ(page->getChild(4), list(Editor::kLIST_BOX_ID_EVENT));
  EXPECT_EQ(page->getChild(8), list(Editor::kLIST_BOX_ID_CONFIG));
  EXPECT_EQ(page->getChild(12), editor_.getTextBox(Editor::kTEXT_BOX_ID_MESSAGE));
  EXPECT_EQ(editor_.getTextBox(Editor::kTEXT_BOX_ID_MESSAGE)->getLineNumberMax(), 256u);
  EXPECT_FALSE(button(Editor::kBUTTON_ID_ADD_CONFIG)->isEnableVisible());
  EXPECT_FALSE(button(Editor::kBUTTON_ID_REMOVE_CONFIG)->isEnableVisible());
  // The configuration list by index; no events yet.
  EXPECT_EQ(items(list(Editor::kLIST_BOX_ID_CONFIG)), (std::vector<std::string>{"config00", "config01"}));
  EXPECT_EQ(params(list(Editor::kLIST_BOX_ID_CONFIG)), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(list(Editor::kLIST_BOX_ID_EVENT)->getItemNumber(), 0u);
  // Only "edit" reacts, and the inner sliders mirror the drivers.
  EXPECT_FALSE(edit()->isChecked());
  EXPECT_TRUE(edit()->isEnableReactUser());
  for (int32_t b = 0; b < Editor::kBUTTON_ID_NUMBER; ++b) {
    EXPECT_FALSE(button(static_cast<Editor::BUTTON_ID>(b))->isEnableReactUser()) << b;
  }
  EXPECT_FALSE(list(Editor::kLIST_BOX_ID_EVENT)->isEnableReactUser());
  EXPECT_FALSE(list(Editor::kLIST_BOX_ID_CONFIG)->isEnableReactUser());
  EXPECT_FALSE(slider(Slider::kSLIDER_ID_COURSE_WHITE_SCALE)->isEnableReactUser());
  EXPECT_FALSE(editor_.isOccupiedBlender());
  // The path position shows from the first frame with a blender.
  path_ = 12.5f;
  frame();
  EXPECT_EQ(editor_.getCurrentPathText()->getText(), "current path:  12.500");
  // A press on "load" while not editing does nothing.
  blender_->setStaticConfigIndex(1);
  blender_->getPathEvent(0)->addEvent(5.0f, 0);
  clickOn(button(Editor::kBUTTON_ID_LOAD));
  EXPECT_EQ(blender_->getStaticConfigIndex(), 1u);
  // Checked: everything reacts but "save", which waits for events on both tracks.
  checkEdit();
  EXPECT_TRUE(editor_.isOccupiedBlender());
  EXPECT_TRUE(edit()->isEnableReactUser());
  EXPECT_TRUE(list(Editor::kLIST_BOX_ID_EVENT)->isEnableReactUser());
  EXPECT_TRUE(list(Editor::kLIST_BOX_ID_CONFIG)->isEnableReactUser());
  EXPECT_TRUE(button(Editor::kBUTTON_ID_LOAD)->isEnableReactUser());
  EXPECT_TRUE(button(Editor::kBUTTON_ID_ADD_EVENT)->isEnableReactUser());
  EXPECT_FALSE(button(Editor::kBUTTON_ID_SAVE)->isEnableReactUser()) << "track 1 is empty";
  blender_->getPathEvent(1)->addEvent(5.0f, 1);
  checkEdit();  // off
  EXPECT_FALSE(editor_.isOccupiedBlender());
  EXPECT_FALSE(button(Editor::kBUTTON_ID_SAVE)->isEnableReactUser());
  EXPECT_FALSE(list(Editor::kLIST_BOX_ID_CONFIG)->isEnableReactUser());
  checkEdit();  // on again
  EXPECT_TRUE(button(Editor::kBUTTON_ID_SAVE)->isEnableReactUser());
}

TEST_F(ShaderConfigBlenderEditor, EventsAreListedByPositionAndConfigurationName) {
  cShaderConfigBlender* b = makeBlender();
  b->getPathEvent(0)->addEvent(12.5f, 1);
  b->getPathEvent(0)->addEvent(3.0f, 0);
  b->getPathEvent(0)->addEvent(50.0f, 7);  // names no configuration
  b->getPathEvent(1)->addEvent(1.0f, 1);    // another track: not listed
  start(b);
  EXPECT_EQ(items(list(Editor::kLIST_BOX_ID_EVENT)),
            (std::vector<std::string>{"  3.00_config00", " 12.50_config01", " 50.00_"}));
  EXPECT_EQ(params(list(Editor::kLIST_BOX_ID_EVENT)), (std::vector<uint32_t>{0, 1, 2}));
}

TEST_F(ShaderConfigBlenderEditor, LoadMakesTheFirstEventsConfigurationStaticBeforeApplyingTheSelection) {
  cShaderConfigBlender* b = makeBlender();
  b->getPathEvent(0)->addEvent(12.5f, 1);
  start(b);
  checkEdit();
  ASSERT_EQ(list(Editor::kLIST_BOX_ID_CONFIG)->getSelectedItemIndex(), 0u);
  EXPECT_FLOAT_EQ(car_->getShadowScale().x, 0.2f) << "config00 with its own car scales";
  // The owner loaded a new file: the blender now has a third configuration.
  blender_->addConfig(config("config02", 5.0f));
  clickOn(button(Editor::kBUTTON_ID_LOAD));
  EXPECT_EQ(blender_->getStaticConfigIndex(), 1u);
  EXPECT_FLOAT_EQ(course_->getDistanceScale(), 0.01f) << "the selection, config00, applied";
  EXPECT_FLOAT_EQ(car_->getShadowScale().x, 0.6f) << "with config01's car scales";
  EXPECT_FLOAT_EQ(car_->getFresnelScale().y, 0.3f);
  EXPECT_EQ(items(list(Editor::kLIST_BOX_ID_CONFIG)), (std::vector<std::string>{"config00", "config01", "config02"}));
  EXPECT_EQ(items(list(Editor::kLIST_BOX_ID_EVENT)), (std::vector<std::string>{" 12.50_config01"}));
  // Another blender handed over: its lists come with the next "load".
  cShaderConfigBlender* other = makeBlender();
  other->getPathEvent(0)->addEvent(40.0f, 0);
  editor_.setBlender(other);
  frame();
  EXPECT_EQ(items(list(Editor::kLIST_BOX_ID_EVENT)), (std::vector<std::string>{" 12.50_config01"}));
  clickOn(button(Editor::kBUTTON_ID_LOAD));
  EXPECT_EQ(items(list(Editor::kLIST_BOX_ID_EVENT)), (std::vector<std::string>{" 40.00_config00"}));
  EXPECT_EQ(other->getStaticConfigIndex(), 0u);
}

TEST_F(ShaderConfigBlenderEditor, WithoutABlenderNothingButTheMirrorRuns) {
  editor_.initialize(nullptr);
  course_->setDistanceScale(0.07f);
  path_ = 42.0f;
  frame();
  EXPECT_FLOAT_EQ(slider(Slider::kSLIDER_ID_COURSE_DISTANCE_SCALE)->getValue(), 0.07f);
  EXPECT_EQ(editor_.getCurrentPathText()->getText(), "current path:0.0f");
  EXPECT_EQ(list(Editor::kLIST_BOX_ID_CONFIG)->getItemNumber(), 0u);
  clickOn(edit());
  EXPECT_TRUE(edit()->isChecked());
  EXPECT_FALSE(editor_.isOccupiedBlender());
  EXPECT_FALSE(list(Editor::kLIST_BOX_ID_CONFIG)->isEnableReactUser()) << "no toggle without a blender";
  // An empty blender: edit mode with no configuration makes nothing current and adds no event.
  cShaderConfigBlender* empty = emptyBlender();
  editor_.destroy();
  editor_.initialize(empty);
  checkEdit();
  EXPECT_TRUE(editor_.isOccupiedBlender());
  clickOn(button(Editor::kBUTTON_ID_ADD_EVENT));
  EXPECT_EQ(empty->getPathEvent(0)->getEventNumber(), 0u);
}

TEST_F(ShaderConfigBlenderEditor, MessagesAreLinesInTheirColourCutAt1023Characters) {
  start(makeBlender());
  const cTextBoxUI* box = editor_.getTextBox(Editor::kTEXT_BOX_ID_MESSAGE);
  editor_.addMessage(_sSerial::_sColor8{0xFF00FF00u}, "saved %s (%d)", "config01", 2);
  const std::string longText(2000, 'x');
  editor_.addMessage(_sSerial::_sColor8{0xFFFF0000u}, "%s", longText.c_str());
  ASSERT_EQ(box->getLineNumber(), 2u);
  EXPECT_EQ(box->getLine(0)->getText(), "saved config01 (2)");
  EXPECT_EQ(box->getLine(0)->getColor().ulColor, 0xFF00FF00u);
  EXPECT_EQ(box->getLine(0)->getTextScale().x, 1.0f);
  EXPECT_EQ(box->getLine(0)->getTextScale().y, 1.0f);
  EXPECT_EQ(box->getLine(1)->getText(), std::string(1023, 'x'));
  EXPECT_EQ(box->getLine(1)->getColor().ulColor, 0xFFFF0000u);
}

TEST_F(ShaderConfigBlenderEditor, TheInnerUpdateButtonIsReportedInItsReleaseFrame) {
  start(makeBlender());
  const auto* update = dynamic_cast<const cButtonUI*>(editor_.getTabUI()->getChild(2)->getChild(6));
  ASSERT_NE(update, nullptr);
  ASSERT_EQ(update->getText(), "update");
  bool released = false;
  editorFrame = [&] {
    editor_.draw(path_, kCOURSE_TIME_DAY);
    released = released || editor_.isUpdatedCarShaderParam(true);
  };
  clickOn(update);
  EXPECT_TRUE(released);
  frame();
  EXPECT_FALSE(editor_.isUpdatedCarShaderParam(true));
  editor_.destroy();
  EXPECT_EQ(editor_.getTabUI(), nullptr);
  EXPECT_EQ(editor_.getButton(Editor::kBUTTON_ID_SAVE), nullptr);
  EXPECT_FALSE(editor_.isUpdatedCarShaderParam(true));
  EXPECT_EQ(top().getChildNumber(), 1u) << "only the debugger's own tabs are left";
}

// On the tests' Xvfb: the text printer measures the lists' rows, so that a click picks an item.
// The renderer's own drivers; no debugger, so the owner updates the tab itself.
class ShaderConfigBlenderEditorOnMesa : public ui_test::DebugUiFixOnMesa, protected BlenderParts {
protected:
  void SetUp() override {
    DebugUiFixOnMesa::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // Room for the event items' texts.
    fix_->initialize(64, nullptr);
    const cShaderDriverManager* drivers = renderer_->getShaderDriverManager();
    ASSERT_NE(drivers, nullptr);
    car_ = dynamic_cast<cCarShader*>(drivers->getShaderDriverByName("car"));
    course_ = dynamic_cast<cCourseShader*>(drivers->getShaderDriverByName("course"));
    ASSERT_NE(car_, nullptr);
    ASSERT_NE(course_, nullptr);
    blender_ = makeBlender();
    editor_.initialize(blender_);
    ASSERT_EQ(editor_.getTabUI()->getParent(), nullptr);
    editor_test::show(edit());
    frame();
  }
  void TearDown() override {
    releaseParts();
    DebugUiFixOnMesa::TearDown();
  }
  void frame() {
    _sInterface::execute();
    editor_.getTabUI()->update();
    editor_.draw(path_, kCOURSE_TIME_DAY);
  }
  std::function<void()> hostFrame() {
    return [this] { frame(); };
  }
  void checkEdit() { toggleEdit(hostFrame()); }
  void clickOn(const iUIControl* c) { editor_test::clickOn(hostFrame(), c); }
  void slide(cSliderUI* s, float value) { editor_test::slide(hostFrame(), s, value); }
  // The list opened by a click and item k pressed: afterPress runs between the press frame
  // (the one in which the selection changes) and the release frame.
  void choose(cListBoxUI* l, uint32_t k, const std::function<void()>& afterPress = {}) {
    editor_test::show(l);
    const _sSerial::_sVector2d p = editor_test::placeOf(l);
    editor_test::click(hostFrame(), {p.x + 20.0f, p.y + 8.0f});
    ASSERT_TRUE(l->isOpened());
    float row = 0.0f;
    for (uint32_t i = l->getFirstLine(); i < k; ++i) row += l->getLine(i)->getRectSize().y;
    const float h = l->getLine(k)->getRectSize().y;
    ASSERT_GT(h, 0.0f) << "the row is measured";
    ui_test::SyntheticInput::move(static_cast<int>(p.x + 20.0f), static_cast<int>(p.y + row + h / 2.0f));
    ui_test::SyntheticInput::button(true);
    frame();
    if (afterPress) afterPress();
    ui_test::SyntheticInput::button(false);
    frame();
    ASSERT_EQ(l->getSelectedItemIndex(), k);
  }

  cCarShader* car_ = nullptr;
  cCourseShader* course_ = nullptr;
};

TEST_F(ShaderConfigBlenderEditorOnMesa, ASelectionShowsInItsFrameAndSliderMovesGoIntoItFromTheNext) {
  checkEdit();
  const cShaderConfig* c0 = blender_->getConfig(0u);
  const cShaderConfig* c1 = blender_->getConfig(1u);
  // Editing config00: the drivers carry it, the sliders show it.
  EXPECT_FLOAT_EQ(course_->getDistanceScale(), 0.01f);
  EXPECT_FLOAT_EQ(slider(Slider::kSLIDER_ID_COURSE_DISTANCE_SCALE)->getValue(), 0.01f);
  EXPECT_TRUE(slider(Slider::kSLIDER_ID_COURSE_DISTANCE_SCALE)->isEnableReactUser());
  // config01 chosen: its values show in the frame of the choice.
  choose(list(Editor::kLIST_BOX_ID_CONFIG), 1, [&] {
    EXPECT_TRUE(list(Editor::kLIST_BOX_ID_CONFIG)->isOnChangeItem());
    EXPECT_FLOAT_EQ(slider(Slider::kSLIDER_ID_COURSE_DISTANCE_SCALE)->getValue(), 0.03f);
    EXPECT_FLOAT_EQ(slider(Slider::kSLIDER_ID_COURSE_WHITE_SCALE)->getValue(), 0.75f);
    EXPECT_FLOAT_EQ(slider(Slider::kSLIDER_ID_CAR_SPECULAR_FRESNEL_SCALE)->getValue(), 6.0f);
    EXPECT_FLOAT_EQ(renderer_->fSunVisibilityScale, 0.75f);
  });
  // From the next frame on the sliders write into config01, and config00 keeps its values.
  slide(slider(Slider::kSLIDER_ID_COURSE_WHITE_SCALE), 1.5f);
  const float white = slider(Slider::kSLIDER_ID_COURSE_WHITE_SCALE)->getValue();
  EXPECT_NEAR(white, 1.5f, 0.02f);
  EXPECT_FLOAT_EQ(c1->fCourseWhiteScale, white);
  EXPECT_FLOAT_EQ(renderer_->fSunVisibilityScale, white);
  EXPECT_FLOAT_EQ(c0->fCourseWhiteScale, 0.25f);
  slide(slider(Slider::kSLIDER_ID_CAR_SPECULAR_FRESNEL_BIAS), 0.1f);
  EXPECT_FLOAT_EQ(c1->v4CarSpecularModulator.x, slider(Slider::kSLIDER_ID_CAR_SPECULAR_FRESNEL_BIAS)->getValue());
  EXPECT_FLOAT_EQ(c1->v4CarSpecularModulator.y, 6.0f);
  // The renderer's light directions go into the selected configuration too.
  expectVec(c1->v3CourseSunDirection, renderer_->getLightDirection(cRenderer::kLIGHT_0));
  expectVec(c1->v3CourseShadowMapLightDirection, renderer_->getLightDirection(cRenderer::kLIGHT_1));
}

TEST_F(ShaderConfigBlenderEditorOnMesa, TheCarScalesAlwaysGoIntoTheStaticConfiguration) {
  checkEdit();
  choose(list(Editor::kLIST_BOX_ID_CONFIG), 1);
  const cShaderConfig* c0 = blender_->getConfig(0u);
  const cShaderConfig* c1 = blender_->getConfig(1u);
  ASSERT_EQ(blender_->getStaticConfigIndex(), 0u);
  // config01 is current, but the car scales it shows are the static config00's.
  EXPECT_FLOAT_EQ(slider(Slider::kSLIDER_ID_CAR_SHADOW_SCALE_R)->getValue(), 0.2f);
  slide(slider(Slider::kSLIDER_ID_CAR_SHADOW_SCALE_G), 1.2f);
  slide(slider(Slider::kSLIDER_ID_CAR_FRESNEL_SCALE_B), 0.3f);
  const float shadow = slider(Slider::kSLIDER_ID_CAR_SHADOW_SCALE_G)->getValue();
  const float fresnel = slider(Slider::kSLIDER_ID_CAR_FRESNEL_SCALE_B)->getValue();
  EXPECT_NEAR(shadow, 1.2f, 0.02f);
  EXPECT_FLOAT_EQ(c0->v3CarShadowScale.y, shadow);
  EXPECT_FLOAT_EQ(c0->v3CarFresnelScale.z, fresnel);
  EXPECT_FLOAT_EQ(c1->v3CarShadowScale.y, 0.3f) << "the selected one keeps its own";
  EXPECT_FLOAT_EQ(c1->v3CarFresnelScale.z, 0.7f);
  EXPECT_FLOAT_EQ(car_->getShadowScale().y, shadow);
}

TEST_F(ShaderConfigBlenderEditorOnMesa, EventsAreAddedAtThePathPositionInPathOrderAndRemovedBySelection) {
  checkEdit();
  const cPathEvent* track = blender_->getPathEvent(0);
  // "remove" on an empty track does nothing.
  clickOn(button(Editor::kBUTTON_ID_REMOVE_EVENT));
  EXPECT_EQ(track->getEventNumber(), 0u);
  choose(list(Editor::kLIST_BOX_ID_CONFIG), 1);
  path_ = 30.0f;
  clickOn(button(Editor::kBUTTON_ID_ADD_EVENT));
  choose(list(Editor::kLIST_BOX_ID_CONFIG), 0);
  path_ = 10.0f;
  clickOn(button(Editor::kBUTTON_ID_ADD_EVENT));
  path_ = 60.0f;
  clickOn(button(Editor::kBUTTON_ID_ADD_EVENT));
  ASSERT_EQ(track->getEventNumber(), 3u);
  EXPECT_EQ(items(list(Editor::kLIST_BOX_ID_EVENT)),
            (std::vector<std::string>{" 10.00_config00", " 30.00_config01", " 60.00_config00"}));
  EXPECT_EQ(track->getEvent(1)->ulValue, 1u);
  // The middle one removed through the list.
  choose(list(Editor::kLIST_BOX_ID_EVENT), 1);
  clickOn(button(Editor::kBUTTON_ID_REMOVE_EVENT));
  EXPECT_EQ(items(list(Editor::kLIST_BOX_ID_EVENT)), (std::vector<std::string>{" 10.00_config00", " 60.00_config00"}));
  EXPECT_FLOAT_EQ(track->getEvent(1)->fPathIndex, 60.0f);
}

}  // namespace
