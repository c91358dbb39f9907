// The shader configuration editor over real shader drivers in a renderer without graphics,
// driven through its sliders and button by synthetic mouse input: the pages and every slider's
// label, place and range, the panel under the debugger's top control (once, however often it is
// initialised) or unattached without a debugger, pushes and pulls group by group, a driver the
// renderer lacks left alone, editing switched off, and the specular modulator's two sliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/devtools/ShaderConfigEditor.h"
#include "game/tests/devtools/EditorFixture.h"

namespace {

using Editor = cShaderConfigEditor;
using Id = cShaderConfigEditor::SLIDER_ID;
using _sSerial::_sVector3d;

// Runs the shader configuration editor through whole frames and compares its sliders with the
// drivers behind them. A test first installs the drivers, may give them known values, and then
// initialises the editor, because the sliders start at what the drivers hold at that moment.
// Frames run draw(), which carries slider moves into the drivers while editing is on and driver
// values into the sliders while it is off; setAppParamToUI() pulls at once. The flags of
// installDrivers() stand for the car, the course and the character driver, in that order.
class ShaderConfigEditor : public editor_test::EditorFrames {
protected:
  void SetUp() override {
    EditorFrames::SetUp();
    // Held as a replaceable hook: a test that has to look at the editor right after draw() puts
    // its own lambda here.
    editorFrame = [this] { editor_.draw(); };
  }
  void release() override { editor_.destroy(); }
  // Takes a plain number so that tests can loop over ids. The result is null for a slider that was
  // not built, so loops check it or stay within the built ids.
  cSliderUI* slider(int32_t id) const { return editor_.getSlider(static_cast<Id>(id)); }
  // Names come in child order, so comparing the result checks the order and number of the pages as
  // well as their names.
  static std::vector<std::string> pages(const cTabUI* tab) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < tab->getChildNumber(); ++i) names.push_back(tab->getChild(i)->getName());
    return names;
  }
  // The drivers set to values the sliders' ranges hold, unlike their defaults.
  void setDrivers() {
    // The course and car drivers are used unchecked, so both must be installed before this is
    // called.
    course_->setDistanceScale(0.05f);
    // The three channels differ in each colour, so a swapped or repeated component shows up in a
    // comparison.
    course_->setSunColor({0.1f, 0.2f, 0.3f});
    course_->setMieColor({0.4f, 0.5f, 0.6f});
    course_->setRayleighColor({0.7f, 0.8f, 0.9f});
    // The white scale is a field of the renderer, not of the course driver, although its slider
    // stands on the course page.
    renderer_.fSunVisibilityScale = 1.25f;
    car_->setFogScale(0.02f);
    car_->setFogColor({0.15f, 0.25f, 0.35f});
    // x is the bias (slider 15, range 0 to 0.2) and y the scale (slider 16, range 0 to 20).
    car_->setSpecularModulator({0.125f, 12.5f});
    car_->setShadowScale({1.1f, 1.2f, 1.3f});
    car_->setFresnelScale({0.5f, 0.75f, 1.0f});
    // Tests without the character page call this too, and then there is no such driver to set.
    if (zorleta_ != nullptr) {
      zorleta_->setAmbientLightIntensity(2.5f);
      zorleta_->setCameraLightIntensity(3.5f);
      zorleta_->setBinarizeDiffuseThreshold(0.45f);
      zorleta_->setBoundaryWidth(0.55f);
      zorleta_->setFresnelColor({0.6f, 0.7f, 0.8f});
      zorleta_->setFresnelScale(1.5f);
      zorleta_->setFresnelBias(-0.25f);
    }
  }
  // The values the sliders show, by id (0 for a slider not built).
  std::vector<float> shown() const {
    std::vector<float> v;
    // Every id gets an entry, built or not, so that the index equals the id: shown()[14] is slider
    // 14.
    for (int32_t i = 0; i < Editor::kSLIDER_ID_NUMBER; ++i) v.push_back(slider(i) != nullptr ? slider(i)->getValue() : 0.0f);
    return v;
  }

  Editor editor_;
};

TEST_F(ShaderConfigEditor, TheCoursePageShowsFirstAndEverySliderHasItsLabelPlaceAndRange) {
  // The character driver is installed although its page is not asked for, so the missing page
  // below is due to the flag alone.
  installDrivers(true, true, true);
  editor_.initialize(false);
  cTabUI* tab = editor_.getTabUI();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->getName(), "shader");
  EXPECT_EQ(tab->getPosition().x, 32.0f);
  EXPECT_EQ(tab->getPosition().y, 160.0f);
  EXPECT_EQ(tab->getSize().x, 404.0f);
  EXPECT_EQ(tab->getSize().y, 496.0f);
  EXPECT_EQ(pages(tab), (std::vector<std::string>{"course", "car"})) << "no character page without the flag";
  EXPECT_TRUE(tab->getChild(0)->isEnableVisible());
  EXPECT_FALSE(tab->getChild(1)->isEnableVisible());
  const struct {
    int32_t id;
    const char* page;
    const char* label;
    float y, min, max;
  } rows[] = {
      {0, "course", "distance scale", 32, 0, 0.1f},       {1, "course", "sun color R", 64, 0, 1},
      {2, "course", "sun color G", 96, 0, 1},             {3, "course", "sun color B", 128, 0, 1},
      {4, "course", "mie color R", 176, 0, 1},            {5, "course", "mie color G", 208, 0, 1},
      {6, "course", "mie color B", 240, 0, 1},            {7, "course", "Rayleigh color R", 288, 0, 1},
      {8, "course", "Rayleigh color G", 320, 0, 1},       {9, "course", "Rayleigh color B", 352, 0, 1},
      {10, "course", "white correct scale", 400, 0, 2},   {14, "car", "fog distance scale", 32, 0, 0.1f},
      {11, "car", "fog color R", 64, 0, 1},               {12, "car", "fog color G", 96, 0, 1},
      {13, "car", "fog color B", 128, 0, 1},              {15, "car", "specular fresnel bias", 176, 0, 0.2f},
      {16, "car", "specular fresnel scale", 208, 0, 20},  {17, "car", "shadow color R", 288, 0, 1.5f},
      {18, "car", "shadow color G", 320, 0, 1.5f},        {19, "car", "shadow color B", 352, 0, 1.5f},
      {20, "car", "fresnel color R", 384, 0, 1.5f},       {21, "car", "fresnel color G", 416, 0, 1.5f},
      {22, "car", "fresnel color B", 448, 0, 1.5f},
  };
  // The rows follow the layout, not the ids: slider 14 heads the car page, before 11 to 13.
  // Neighbours lie 32 apart and groups 48, as from 128 to 176. The width 388 is the panel's 404
  // less the left offset of 8 on both sides.
  for (const auto& r : rows) {
    const cSliderUI* s = slider(r.id);
    ASSERT_NE(s, nullptr) << r.id;
    EXPECT_EQ(s->getParent()->getName(), r.page) << r.id;
    EXPECT_EQ(s->getText(), r.label) << r.id;
    EXPECT_EQ(s->getPosition().x, 8.0f) << r.id;
    EXPECT_EQ(s->getPosition().y, r.y) << r.id;
    EXPECT_EQ(s->getSize().x, 388.0f) << r.id;
    EXPECT_EQ(s->getSize().y, 10.0f) << r.id;
    // -9 lies outside every range in the table, so a getRange() that left its outputs alone would
    // fail.
    float min = -9, max = -9;
    s->getRange(min, max);
    EXPECT_EQ(min, r.min) << r.id;
    EXPECT_EQ(max, r.max) << r.id;
    EXPECT_NE(s->getEditBox(), nullptr) << r.id;
    EXPECT_TRUE(s->isEnableReactUser()) << r.id;
  }
  // Ids from 23 on belong to the character page, which was not built.
  for (int32_t id = 23; id < Editor::kSLIDER_ID_NUMBER; ++id) EXPECT_EQ(slider(id), nullptr) << id;
  // The car page's controls in the table's order, the "update" button after slider 16.
  const iUIControl* car = tab->getChild(1);
  // Twelve sliders, 11 to 22, and the button.
  ASSERT_EQ(car->getChildNumber(), 13u);
  EXPECT_EQ(car->getChild(0), slider(14));
  EXPECT_EQ(car->getChild(1), slider(11));
  EXPECT_EQ(car->getChild(5), slider(16));
  // The cast gives null for any other kind of control, and the assertion then ends the test before
  // the pointer is used.
  const auto* update = dynamic_cast<const cButtonUI*>(car->getChild(6));
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(update->getText(), "update");
  // One row of 32 below slider 16 at 208; the next group starts 48 further down, at 288.
  EXPECT_EQ(update->getPosition().y, 240.0f);
  EXPECT_EQ(update->getSize().x, 60.0f);
  EXPECT_EQ(update->getSize().y, 20.0f);
  EXPECT_EQ(car->getChild(7), slider(17));
}

TEST_F(ShaderConfigEditor, TheCharacterPageComesWithTheFlagAndTheDriver) {
  installDrivers(true, true, true);
  // Set before initialize(), so the value column below can tell a pulled value from a slider's own
  // start.
  setDrivers();
  editor_.initialize(true);
  ASSERT_EQ(pages(editor_.getTabUI()), (std::vector<std::string>{"course", "car", "character"}));
  EXPECT_FALSE(editor_.getTabUI()->getChild(2)->isEnableVisible());
  const struct {
    int32_t id;
    const char* label;
    float y, min, max, value;
  } rows[] = {{23, "ambient light intensity", 32, 0, 5, 2.5f}, {24, "front light intensity", 64, 0, 5, 3.5f},
              {25, "diffuse threshold", 112, 0, 1, 0.45f},     {26, "boundary width", 144, 0, 1, 0.55f},
              {27, "fresnel color R", 192, 0, 1, 0.6f},        {28, "fresnel color G", 224, 0, 1, 0.7f},
              {29, "fresnel color B", 256, 0, 1, 0.8f},        {30, "fresnel scale", 304, 0, 2, 1.5f},
              {31, "fresnel bias", 336, -1, 1, -0.25f}};
  for (const auto& r : rows) {
    const cSliderUI* s = slider(r.id);
    ASSERT_NE(s, nullptr) << r.id;
    EXPECT_EQ(s->getParent()->getName(), "character");
    EXPECT_EQ(s->getText(), r.label);
    EXPECT_EQ(s->getPosition().y, r.y);
    EXPECT_EQ(s->getSize().x, 388.0f);
    float min = 0, max = 0;
    s->getRange(min, max);
    EXPECT_EQ(min, r.min);
    EXPECT_EQ(max, r.max);
    EXPECT_FLOAT_EQ(s->getValue(), r.value) << "started at the driver's value";
  }
  // Without the driver the flag gives no page.
  editor_.destroy();
  // The renderer's pointer is cleared first so that it does not refer to the deleted manager
  // before installDrivers() supplies a new set.
  renderer_.pShaderDriverManager = nullptr;
  delete drivers_;
  installDrivers(true, true, false);
  // The flag is the same as in the first half; only the driver is gone.
  editor_.initialize(true);
  EXPECT_EQ(pages(editor_.getTabUI()), (std::vector<std::string>{"course", "car"}));
  EXPECT_EQ(slider(23), nullptr);
}

TEST_F(ShaderConfigEditor, OneTabHangsUnderTheDebuggerHoweverOftenItIsInitialised) {
  installDrivers(true, true, false);
  // The top control may have children of its own, so the test counts from here instead of
  // expecting exactly one.
  const uint32_t before = top().getChildNumber();
  editor_.initialize(false);
  editor_.initialize(false);
  ASSERT_EQ(top().getChildNumber(), before + 1);
  // The old count is also the index of the newly added last child.
  EXPECT_EQ(top().getChild(before), editor_.getTabUI());
  editor_.destroy();
  EXPECT_EQ(top().getChildNumber(), before);
  EXPECT_EQ(editor_.getTabUI(), nullptr);
  EXPECT_EQ(slider(0), nullptr);
  EXPECT_FALSE(editor_.isOnReleasedUpdate());
  editor_.draw();  // nothing to do
}

TEST_F(ShaderConfigEditor, WithoutADebuggerThePanelIsBuiltUnattached) {
  installDrivers(true, true, false);
  // Must come before initialize(), which is where the panel gets its parent.
  withoutDebugger();
  const uint32_t before = top().getChildNumber();
  editor_.initialize(false);
  ASSERT_NE(editor_.getTabUI(), nullptr);
  EXPECT_EQ(editor_.getTabUI()->getParent(), nullptr);
  EXPECT_EQ(top().getChildNumber(), before);
  // Its controls still work when the owner drives the tab itself.
  root = editor_.getTabUI();
  slide(slider(Id::kSLIDER_ID_COURSE_WHITE_SCALE), 0.5f);
  EXPECT_NEAR(renderer_.fSunVisibilityScale, 0.5f, 0.01f);
  editor_.destroy();
  // The tab is gone after destroy(), so the fixture must not keep pointing at it.
  root = nullptr;
  EXPECT_EQ(editor_.getTabUI(), nullptr);
}

TEST_F(ShaderConfigEditor, PushingWritesEveryGroupIntoItsDriverAndTheWhiteScaleIntoTheRenderer) {
  installDrivers(true, true, true);
  setDrivers();
  editor_.initialize(true);
  // One driver value is picked from most groups. Index 13 is the fog colour's z, 0.35, and index
  // 20 the fresnel colour's x, 0.5.
  const std::vector<float> start = shown();
  EXPECT_FLOAT_EQ(start[0], 0.05f);
  EXPECT_FLOAT_EQ(start[10], 1.25f);
  EXPECT_FLOAT_EQ(start[14], 0.02f);
  EXPECT_FLOAT_EQ(start[13], 0.35f);
  EXPECT_FLOAT_EQ(start[15], 0.125f);
  EXPECT_FLOAT_EQ(start[16], 12.5f);
  EXPECT_FLOAT_EQ(start[19], 1.3f);
  EXPECT_FLOAT_EQ(start[20], 0.5f);
  // Moved with the mouse: the driver follows at the same frame's draw.
  const struct {
    int32_t id;
    float value;
    // A function, not a value, because the driver has to be read after the slide and not when the
    // table is built.
    std::function<float()> driver;
  } moves[] = {
      {0, 0.08f, [this] { return course_->getDistanceScale(); }},
      {2, 0.9f, [this] { return course_->getSunColor().y; }},
      {6, 0.3f, [this] { return course_->getMieColor().z; }},
      {7, 0.2f, [this] { return course_->getRayleighColor().x; }},
      {10, 1.75f, [this] { return renderer_.fSunVisibilityScale; }},
      {14, 0.06f, [this] { return car_->getFogScale(); }},
      {12, 0.6f, [this] { return car_->getFogColor().y; }},
      {18, 0.4f, [this] { return car_->getShadowScale().y; }},
      {22, 1.4f, [this] { return car_->getFresnelScale().z; }},
      {23, 4.0f, [this] { return zorleta_->getAmbientLightIntensity(); }},
      {25, 0.9f, [this] { return zorleta_->getBinarizeDiffuseThreshold(); }},
      {29, 0.1f, [this] { return zorleta_->getFresnelColor().z; }},
      {31, 0.5f, [this] { return zorleta_->getFresnelBias(); }},
  };
  for (const auto& m : moves) {
    slide(slider(m.id), m.value);
    float min = 0, max = 0;
    slider(m.id)->getRange(min, max);
    // The mouse may miss the wanted value by a hundredth of the range: 0.001 for slider 0 (0 to
    // 0.1), 0.02 for slider 31 (-1 to 1). The driver is then compared with what the slider really
    // shows, where no such slack is allowed.
    EXPECT_NEAR(slider(m.id)->getValue(), m.value, (max - min) / 100.0f) << m.id;
    EXPECT_FLOAT_EQ(m.driver(), slider(m.id)->getValue()) << m.id;
  }
  // Bias and scale travel as the two components of one modulator.
  slide(slider(15), 0.05f);
  slide(slider(16), 4.0f);
  // Both components are read after both moves, so moving the scale must not have lost the bias.
  EXPECT_FLOAT_EQ(car_->getSpecularModulator().x, slider(15)->getValue());
  EXPECT_FLOAT_EQ(car_->getSpecularModulator().y, slider(16)->getValue());
  car_->setSpecularModulator({0.01f, 7.0f});
  // Called directly, with no frame in between, so the new values can only have come through this
  // pull.
  editor_.setAppParamToUI();
  EXPECT_FLOAT_EQ(slider(15)->getValue(), 0.01f);
  EXPECT_FLOAT_EQ(slider(16)->getValue(), 7.0f);
}

TEST_F(ShaderConfigEditor, WithEditingOffTheSlidersMirrorTheDriversAndIgnoreTheMouse) {
  installDrivers(true, true, false);
  setDrivers();
  editor_.initialize(false);
  editor_.setEnableEdit(false);
  EXPECT_FALSE(editor_.isEnableEdit());
  // Stops at 22, the last slider of the car page; later ids are null here.
  for (int32_t id = 0; id < 23; ++id) EXPECT_FALSE(slider(id)->isEnableReactUser()) << id;
  // A change by other code shows at the next draw.
  course_->setSunColor({0.9f, 0.8f, 0.7f});
  car_->setFogScale(0.07f);
  renderer_.fSunVisibilityScale = 0.25f;
  frame();
  EXPECT_FLOAT_EQ(slider(1)->getValue(), 0.9f);
  EXPECT_FLOAT_EQ(slider(3)->getValue(), 0.7f);
  EXPECT_FLOAT_EQ(slider(14)->getValue(), 0.07f);
  EXPECT_FLOAT_EQ(slider(10)->getValue(), 0.25f);
  // The mouse moves nothing.
  slide(slider(10), 1.9f);
  EXPECT_FLOAT_EQ(slider(10)->getValue(), 0.25f);
  EXPECT_FLOAT_EQ(renderer_.fSunVisibilityScale, 0.25f);
  // On again: the sliders react and push.
  editor_.setEnableEdit(true);
  slide(slider(10), 1.5f);
  EXPECT_NEAR(renderer_.fSunVisibilityScale, 1.5f, 0.01f);
}

TEST_F(ShaderConfigEditor, ADriverTheRendererLacksIsNeitherPushedNorPulled) {
  // Only the car driver is present; the course page and its sliders are built all the same.
  installDrivers(true, false, false);
  car_->setFogScale(0.02f);
  // Unlike the slider's 0, so a pull would be visible below.
  renderer_.fSunVisibilityScale = 1.25f;
  editor_.initialize(false);
  EXPECT_FLOAT_EQ(slider(14)->getValue(), 0.02f);
  EXPECT_FLOAT_EQ(slider(10)->getValue(), 0.0f) << "the course group is not pulled, the white scale with it";
  slide(slider(10), 1.5f);
  EXPECT_FLOAT_EQ(renderer_.fSunVisibilityScale, 1.25f) << "nor pushed";
  EXPECT_GT(slider(10)->getValue(), 1.4f) << "the slider itself moved";
  slide(slider(14), 0.05f);
  // The car group still works on its own; the slack of 0.001 is a hundredth of the slider's range.
  EXPECT_NEAR(car_->getFogScale(), 0.05f, 0.001f);
}

TEST_F(ShaderConfigEditor, TheUpdateButtonIsReportedInTheFrameOfItsRelease) {
  installDrivers(true, true, false);
  editor_.initialize(false);
  const iUIControl* button = editor_.getTabUI()->getChild(1)->getChild(6);
  bool released = false;
  // The report lasts one frame and a click takes several steps, so the flag is gathered after
  // every draw instead of being read once at the end.
  editorFrame = [&] {
    editor_.draw();
    released = released || editor_.isOnReleasedUpdate();
  };
  clickOn(button);
  EXPECT_TRUE(released);
  frame();
  EXPECT_FALSE(editor_.isOnReleasedUpdate()) << "one frame only";
}

}  // namespace
