// The renderer debugger's object: the control tree of its six pages, slot by slot, and its
// material-group, texture and output lists.
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_state.h"
#include "game/devtools/TextureSelectorUI.h"
#include "game/devtools/TextureUI.h"
#include "game/devtools/ViewerLight.h"
#include "game/tests/devtools/DebuggerFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

namespace {

using devtools_test::DebuggerFrames;
using D = cRendererDebugger;

// The suite adds nothing of its own to DebuggerFrames. It gives the layout tests a separate name,
// and googletest builds the fixture anew for each test, so a control changed in one test does not
// show in the next.
class RendererDebuggerLayout : public DebuggerFrames {};

// One expected slider. The id repeats the row's own index so that the test can prove the table
// follows the enumeration. The page is the name that pageOf finds for the control, and value is
// what the slider holds before any frame or user input has touched it.
struct SliderRow {
  D::SLIDER_ID id;
  const char* label;
  const char* page;
  float minimum, maximum, value;
  bool reacts;
};
// One expected button. Several buttons share a label, so a row is told apart by its id and page
// and not by its text.
struct ButtonRow {
  D::BUTTON_ID id;
  const char* label;
  const char* page;
  bool reacts;
};
// One expected check box, with checked as its state straight after initialisation and reacts as
// whether it takes user input. The two are independent: "trim near depth" starts checked and takes
// no input.
struct CheckBoxRow {
  D::CHECK_BOX_ID id;
  const char* label;  // the text, or the name of a box that shows its name with a value
  const char* page;
  bool checked, reacts;
};

// Rows stand in slot order, because the test uses the slot number as the row index. A slider added
// to the enumeration needs a row at the same place here and another in kSliderAt, or the size and
// id assertions stop the tests. A start value may lie on the edge of its range, as "shape" does
// with 512 in 0 to 512.
const SliderRow kSliders[] = {
    {D::kSLIDER_ID_LOD_BIAS, "lod bias", "texture", 0, 5, 0, true},
    {D::kSLIDER_ID_CONTRAST, "contrast", "composite", 0, 2, 1, true},
    {D::kSLIDER_ID_BRIGHTNESS, "brightness", "composite", 0, 4, 1, true},
    {D::kSLIDER_ID_SATURATION, "saturation", "composite", 0, 4, 1, true},
    {D::kSLIDER_ID_DOF_DEPTH_SCALE, "DOF depth scale", "composite", 0, 0.2f, 0, true},
    {D::kSLIDER_ID_DOF_DEPTH_BIAS, "DOF depth bias", "composite", -300, 300, 0, true},
    {D::kSLIDER_ID_DOF_BLUR_OFFSET, "DOF blur offset", "composite", 0, 0.004f, 0.0027f, true},
    {D::kSLIDER_ID_ALPHA_KILL, "alpha kill", "material", 0, 255, 0, true},
    {D::kSLIDER_ID_OPACITY, "opacity", "material", 0, 255, 0, true},
    {D::kSLIDER_ID_SHININESS, "shininess", "material", 0, 10, 0, true},
    {D::kSLIDER_ID_DEPTH_BIAS, "depth bias", "material", -128, 127, 0, true},
    {D::kSLIDER_ID_DEPTH_BIAS_RATE, "depth bias rate", "material", 1, 10000, 1, true},
    {D::kSLIDER_ID_DEPTH_BIAS_SLOPE, "depth bias slope", "material", -20, 20, 0, true},
    {D::kSLIDER_ID_SHAPE, "shape", "perf", 0, 512, 512, false},
    {D::kSLIDER_ID_MAGNIFICATION, "magnification", "misc", 2, 16, 2, true},
    {D::kSLIDER_ID_ENGINE_VOLUME, "engine volume", "misc", 0, 1, 0.1f, true},
    {D::kSLIDER_ID_CAMERA_NEAR, "camera near", "misc", 0.01f, 100, 0.1f, true},
    {D::kSLIDER_ID_TEST_0, "test 0", "misc", 0, 300, 133, true},
    {D::kSLIDER_ID_TEST_1, "test 1", "misc", 1, 179, 1, true},
    {D::kSLIDER_ID_TEST_2, "test 2", "misc", 0, 10, 0, true},
    {D::kSLIDER_ID_TEST_3, "test 3", "misc", -10000, 0, 0, true},
    {D::kSLIDER_ID_TEST_4, "test 4", "misc", 0, 1, 0, true},
    {D::kSLIDER_ID_TEST_5, "test 5", "misc", 0, 1, 0, true},
    {D::kSLIDER_ID_TEST_6, "test 6", "misc", 0, 1, 0.2f, true},
    {D::kSLIDER_ID_TEST_7, "test 7", "misc", 0, 1, 0.9f, true},
};

// "open" appears twice, once on the texture page and once on the output page, and both rows expect
// a button that does not react to the user. The other buttons do react.
const ButtonRow kButtons[] = {
    {D::kBUTTON_ID_RECOMPILE_CAR, "recompile car", "misc", true},
    {D::kBUTTON_ID_RECOMPILE_COURSE, "recompile course", "misc", true},
    {D::kBUTTON_ID_RECOMPILE_EFFECT, "recompile effect", "misc", true},
    {D::kBUTTON_ID_RECOMPILE_EDGE, "recompile edge", "misc", true},
    {D::kBUTTON_ID_RECOMPILE_ZORLETA, "recompile zorleta", "misc", true},
    {D::kBUTTON_ID_RECOMPILE_POSTEFFECT, "recompile posteffect", "misc", true},
    {D::kBUTTON_ID_SNAPSHOT, "snapshot (ctrl+alt+f5)", "misc", true},
    {D::kBUTTON_ID_RELOAD_COURSE_DATA, "reload COURSE_DATA.ini", "misc", true},
    {D::kBUTTON_ID_OUTPUT_RESOURCE, "output resource", "misc", true},
    {D::kBUTTON_ID_OUTPUT_TEXTURE, "output", "texture", true},
    {D::kBUTTON_ID_OPEN_TEXTURE, "open", "texture", false},
    {D::kBUTTON_ID_CLEAR_OUTPUT, "clear", "output", true},
    {D::kBUTTON_ID_OPEN_OUTPUT, "open", "output", false},
};

// Labels are compared character by character, so the spelling here has to equal the control's text
// exactly. Four boxes are labelled just "enable" and differ only by id and page. Six start
// checked: the carbon pattern, near depth and course culler boxes and the three test boxes.
const CheckBoxRow kCheckBoxes[] = {
    {D::kCHECK_BOX_ID_FULLSCREEN, "fullscreen", "texture", false, false},
    {D::kCHECK_BOX_ID_ALPHA, "alpha", "texture", false, true},
    {D::kCHECK_BOX_ID_UPDATE_MATERIAL, "update material (slow!)", "material", false, true},
    {D::kCHECK_BOX_ID_FORCED_TONE, "forced cotrol tone", "composite", false, true},
    {D::kCHECK_BOX_ID_FORCED_DOF, "forced cotrol DOF", "composite", false, true},
    {D::kCHECK_BOX_ID_ENABLE_DOF, "enable DOF", "composite", false, true},
    {D::kCHECK_BOX_ID_SEPIA_FILTER, "sepia filter", "composite", false, true},
    {D::kCHECK_BOX_ID_BLUR, "blur", "composite", false, true},
    {D::kCHECK_BOX_ID_FORCED_AA, "forced control AA", "composite", false, true},
    {D::kCHECK_BOX_ID_ENABLE_AA, "enable", "composite", false, false},
    {D::kCHECK_BOX_ID_FORCED_WRITE_ALPHA_DEPTH, "forced control write alpha depth", "composite", false, true},
    {D::kCHECK_BOX_ID_ENABLE_WRITE_ALPHA_DEPTH, "enable", "composite", false, true},
    {D::kCHECK_BOX_ID_PERF_ENABLE, "enable", "perf", false, true},
    {D::kCHECK_BOX_ID_FORCED_CLEAR_COLOR, "forced control clear color", "perf", false, true},
    {D::kCHECK_BOX_ID_ENABLE_CLEAR_COLOR, "enable", "perf", false, true},
    {D::kCHECK_BOX_ID_DISABLE_CARBON_PATTERN, "disable carbon pattern", "misc", true, true},
    {D::kCHECK_BOX_ID_SEQUENCIAL_SNAPSHOT, "sequencial snapshot", "misc", false, true},
    {D::kCHECK_BOX_ID_DISABLE_EFFECT, "disable effect", "misc", false, false},
    {D::kCHECK_BOX_ID_DISABLE_DRAW_SPECULAR, "disable draw specular", "misc", false, false},
    {D::kCHECK_BOX_ID_DISABLE_SELFSHADOW, "disable selfshadow", "misc", false, false},
    {D::kCHECK_BOX_ID_DISABLE_2D, "disable 2D", "misc", false, true},
    {D::kCHECK_BOX_ID_TRIM_NEAR_DEPTH, "trim near depth", "misc", true, false},
    {D::kCHECK_BOX_ID_UPDATE_COURSE_CULLER, "update course culler", "misc", true, false},
    {D::kCHECK_BOX_ID_CONTROL_LIGHT, "control light", "misc", false, true},
    {D::kCHECK_BOX_ID_SHOW_LOCATOR, "show locator", "misc", false, true},
    {D::kCHECK_BOX_ID_SHOW_COURSE_OBB, "show course obb", "misc", false, true},
    {D::kCHECK_BOX_ID_SHOW_PATH_WALL, "show path wall", "misc", false, true},
    {D::kCHECK_BOX_ID_CLEAR_WITH_WHITE, "clear with white", "misc", false, true},
    {D::kCHECK_BOX_ID_REMOVE_MAKER_SIGN, "remove maker sign", "misc", false, true},
    {D::kCHECK_BOX_ID_CHECK_REFLECTION, "check reflection", "misc", false, false},
    {D::kCHECK_BOX_ID_CHECK_BIRDS, "check birds", "misc", false, false},
    {D::kCHECK_BOX_ID_HIDE_ALL_NET_ICON, "hide all net icon", "misc", false, false},
    {D::kCHECK_BOX_ID_FORCED_NEAR, "forced control near", "misc", false, false},
    {D::kCHECK_BOX_ID_TEST_0, "test 0", "misc", true, true},
    {D::kCHECK_BOX_ID_TEST_1, "test 1", "misc", true, true},
    {D::kCHECK_BOX_ID_TEST_2, "test 2", "misc", true, true},
};

// Where each control of a slot stands on its page, by slot.
const float kSliderAt[][2] = {{300, 108}, {12, 48},   {12, 78},   {12, 108},  {12, 212},  {12, 242},  {12, 272},
                              {12, 100},  {366, 100}, {543, 100}, {12, 140},  {12, 172},  {12, 204},  {8, 40},
                              {208, 52},  {472, 338}, {472, 258}, {12, 188},  {12, 220},  {12, 252},  {12, 284},
                              {12, 324},  {12, 356},  {12, 388},  {12, 420}};
// Places are relative to the page, so the same pair may return for another control on another
// page: (12, 12) is "recompile car" on the misc page here and the forced tone box on the composite
// page in kCheckBoxAt.
const float kButtonAt[][2] = {{12, 12},   {12, 36},   {12, 60},   {12, 84},   {12, 108}, {12, 132}, {208, 12},
                              {472, 282}, {472, 298}, {152, 128}, {212, 128}, {12, 0},   {49, 0}};
// Slot order is not the order down the page. On the misc page slot 16 stands at y 150, below slots
// 17 to 19 at 108, 122 and 136, and slot 20 stands to the right of slot 15 at the same height of
// 76. Sorting these rows by position would give controls the wrong places.
const float kCheckBoxAt[][2] = {{256, 132}, {360, 132}, {12, 236},  {12, 12},   {12, 160},  {12, 176},  {12, 304},
                                {12, 320},  {12, 352},  {180, 352}, {12, 368},  {300, 368}, {8, 8},     {8, 72},
                                {248, 72},  {208, 76},  {208, 150}, {208, 108}, {208, 122}, {208, 136}, {416, 76},
                                {208, 164}, {208, 178}, {208, 192}, {208, 206}, {208, 220}, {208, 234}, {208, 248},
                                {208, 262}, {208, 276}, {208, 290}, {208, 304}, {472, 226}, {208, 336}, {208, 350},
                                {208, 364}};
// The ten lists' places and opened heights.
const float kListAt[][3] = {{184, 72, 56}, {184, 90, 56},  {184, 108, 56}, {384, 72, 52},  {84, 12, 480},
                            {84, 32, 480}, {36, 60, 52},   {208, 60, 88},  {356, 60, 104}, {552, 60, 104}};

// Taking the place as a reference to an array of exactly two floats lets callers pass a braced
// pair, and a list with more than two numbers does not compile. The checks are not fatal, so one
// misplaced control does not hide the others. The control is used without a null check, so its
// slot must be filled.
void expectAt(const iUIControl* control, const float (&at)[2], const char* what) {
  EXPECT_FLOAT_EQ(control->getPosition().x, at[0]) << what;
  EXPECT_FLOAT_EQ(control->getPosition().y, at[1]) << what;
}

// The sizes are asserted before the loops because the loops run to the enumeration's count and
// index the tables with it. With a table one row short, the last pass would read past its end; the
// fatal assertion ends the test first.
TEST_F(RendererDebuggerLayout, EveryControlStandsWhereTheTablesPlaceIt) {
  ASSERT_EQ(std::size(kSliderAt), static_cast<size_t>(D::kSLIDER_ID_NUMBER));
  ASSERT_EQ(std::size(kButtonAt), static_cast<size_t>(D::kBUTTON_ID_NUMBER));
  ASSERT_EQ(std::size(kCheckBoxAt), static_cast<size_t>(D::kCHECK_BOX_ID_NUMBER));
  for (int i = 0; i < D::kSLIDER_ID_NUMBER; ++i) expectAt(debugger->getSlider(static_cast<D::SLIDER_ID>(i)), kSliderAt[i], "slider");
  for (int i = 0; i < D::kBUTTON_ID_NUMBER; ++i) expectAt(debugger->getButton(static_cast<D::BUTTON_ID>(i)), kButtonAt[i], "button");
  for (int i = 0; i < D::kCHECK_BOX_ID_NUMBER; ++i) {
    expectAt(debugger->getCheckBox(static_cast<D::CHECK_BOX_ID>(i)), kCheckBoxAt[i], "check box");
  }
  for (uint32_t l = 0; l < D::kListNumber; ++l) {
    const cListBoxUI* list = debugger->getList(static_cast<D::LIST_SLOT>(l));
    // The first two numbers of a row are copied out because expectAt accepts only an array of two.
    // The third number is the opened height and is checked separately.
    const float at[2] = {kListAt[l][0], kListAt[l][1]};
    expectAt(list, at, "list");
    EXPECT_FLOAT_EQ(list->getOpenedHeight(), kListAt[l][2]) << l;
  }
  // The tab window, the texture controls and the shader-parameter pane.
  expectAt(debugger->getTabUI(), {1240, 32}, "tab");
  EXPECT_FLOAT_EQ(debugger->getTabUI()->getSize().x, 720.0f);
  expectAt(debugger->getTextureSelector(), {12, 152}, "selector");
  EXPECT_FLOAT_EQ(debugger->getTextureSelector()->getSize().y, 316.0f);
  expectAt(debugger->getTextureView(), {12, 12}, "view");
  expectAt(debugger->getShaderParamPane(), {12, 252}, "pane");
  expectAt(debugger->getText(D::kTEXT_CAMERA_ASPECT), {480, 218}, "camera aspect");
}

// The sizes are checked again here since the label tables are separate arrays from the position
// tables. Within each loop the null check is fatal, because the lines after it use the control,
// while the property checks carry the label so that a failure names its control.
TEST_F(RendererDebuggerLayout, EverySlotHoldsTheControlOfTheTables) {
  ASSERT_EQ(std::size(kSliders), static_cast<size_t>(D::kSLIDER_ID_NUMBER));
  ASSERT_EQ(std::size(kButtons), static_cast<size_t>(D::kBUTTON_ID_NUMBER));
  ASSERT_EQ(std::size(kCheckBoxes), static_cast<size_t>(D::kCHECK_BOX_ID_NUMBER));
  for (int i = 0; i < D::kSLIDER_ID_NUMBER; ++i) {
    const SliderRow& row = kSliders[i];
    // This catches a row that is swapped or inserted at the wrong place, which the size check
    // cannot see. Without it, two exchanged rows would show up as a string of wrong labels and
    // ranges.
    ASSERT_EQ(row.id, i);
    const cSliderUI* slider = debugger->getSlider(row.id);
    ASSERT_NE(slider, nullptr) << row.label;
    EXPECT_EQ(slider->getText(), row.label);
    EXPECT_EQ(pageOf(slider), row.page) << row.label;
    float minimum = 0.0f, maximum = 0.0f;
    slider->getRange(minimum, maximum);
    EXPECT_FLOAT_EQ(minimum, row.minimum) << row.label;
    EXPECT_FLOAT_EQ(maximum, row.maximum) << row.label;
    EXPECT_FLOAT_EQ(slider->getValue(), row.value) << row.label;
    EXPECT_EQ(slider->isEnableReactUser(), row.reacts) << row.label;
  }
  for (int i = 0; i < D::kBUTTON_ID_NUMBER; ++i) {
    const ButtonRow& row = kButtons[i];
    ASSERT_EQ(row.id, i);
    const cButtonUI* button = debugger->getButton(row.id);
    ASSERT_NE(button, nullptr) << row.label;
    EXPECT_EQ(button->getText(), row.label);
    EXPECT_EQ(pageOf(button), row.page) << row.label;
    EXPECT_EQ(button->isEnableReactUser(), row.reacts) << row.label;
    // No button may report a release before there has been any input, or the first frame would run
    // that button's action.
    EXPECT_FALSE(debugger->isOnReleased(row.id)) << row.label;
  }
  for (int i = 0; i < D::kCHECK_BOX_ID_NUMBER; ++i) {
    const CheckBoxRow& row = kCheckBoxes[i];
    ASSERT_EQ(row.id, i);
    const cCheckBoxUI* box = debugger->getCheckBox(row.id);
    ASSERT_NE(box, nullptr) << row.label;
    // This box is found by its name, since its text is empty until a value is put there. Comparing
    // the text with the label as for the other boxes would fail, so both the name and the empty
    // text are checked.
    if (row.id == D::kCHECK_BOX_ID_CONTROL_LIGHT) {
      EXPECT_EQ(box->getName(), row.label);
      EXPECT_EQ(box->getText(), "");
    } else {
      EXPECT_EQ(box->getText(), row.label);
    }
    EXPECT_EQ(pageOf(box), row.page) << row.label;
    EXPECT_EQ(box->isChecked(), row.checked) << row.label;
    EXPECT_EQ(box->isEnableReactUser(), row.reacts) << row.label;
  }
  // The slider settings of the tables: snaps and edit boxes.
  EXPECT_NE(debugger->getSlider(D::kSLIDER_ID_LOD_BIAS)->getEditBox(), nullptr);
  // A null edit box means that the slider has no field for typing a value. Having one does not
  // depend on the page: "engine volume" and "test 7" are both on the misc page and only the second
  // has one.
  EXPECT_EQ(debugger->getSlider(D::kSLIDER_ID_ALPHA_KILL)->getEditBox(), nullptr);
  EXPECT_EQ(debugger->getSlider(D::kSLIDER_ID_ENGINE_VOLUME)->getEditBox(), nullptr);
  EXPECT_NE(debugger->getSlider(D::kSLIDER_ID_TEST_7)->getEditBox(), nullptr);
  // The read-outs are named and get their texts from the frame.
  const char* const readOuts[] = {"brake", "camera pos", "camera dir", "camera up", "camera fov", "camera aspect"};
  // The slot is computed by adding i to kTEXT_BRAKE, so the six slots must stay consecutive and in
  // the order of the names above; i = 4 has to reach "camera fov".
  for (uint32_t i = 0; i < 6; ++i) {
    const cTextUI* text = debugger->getText(static_cast<D::TEXT_SLOT>(D::kTEXT_BRAKE + i));
    EXPECT_EQ(text->getName(), readOuts[i]);
    EXPECT_EQ(pageOf(text), "misc");
  }
  EXPECT_EQ(debugger->getText(D::kTEXT_TEXTURE_NAME)->getText(), "NO TEXTURE");
  EXPECT_EQ(debugger->getText(D::kTEXT_SHADER_NAME)->getText(), "shader name: ");
  // The lists and their items.
  const std::vector<std::vector<std::pair<std::string, uint32_t>>> lists = {
      {{"POINT", 0}, {"LINEAR", 1}, {"ANISOTROPIC", 2}},
      {{"POINT", 0}, {"LINEAR", 1}},
      {{"POINT", 0}, {"LINEAR", 1}, {"NONE", 3}},
      {{"1", 1}, {"2", 2}, {"4", 4}, {"8", 8}, {"16", 16}},
      {},
      {},
      {{"OPAQUE", 0}, {"PUNCHTHROUGH", 1}, {"TRANSPARENT", 2}},
      {{"dst + src", 0}, {"dst - src", 1}, {"src - dst", 2}, {"min(src, dst)", 3}, {"max(src, dst)", 4}},
  };
  // Only the first eight lists are compared here. An item's parameter is a value of its own and
  // not its index: "NONE" is item 2 with parameter 3, and "16" is item 4 with parameter 16. The
  // two empty entries expect lists with no items in a fresh debugger. The fatal count check keeps
  // getItem within the list.
  for (uint32_t l = 0; l < lists.size(); ++l) {
    const cListBoxUI* list = debugger->getList(static_cast<D::LIST_SLOT>(l));
    ASSERT_EQ(list->getItemNumber(), lists[l].size()) << "list " << l;
    for (uint32_t k = 0; k < lists[l].size(); ++k) {
      cListBoxUI::sItem item;
      list->getItem(k, item);
      EXPECT_EQ(item.strText, lists[l][k].first);
      EXPECT_EQ(item.ulParam, lists[l][k].second);
    }
  }
  // Both blend lists are held to the same 13 entries. Items 10 and 12 are read as samples, and 12
  // is the last valid index, where parameter and index agree.
  for (D::LIST_SLOT slot : {D::kLIST_BLEND_SRC, D::kLIST_BLEND_DST}) {
    const cListBoxUI* factors = debugger->getList(slot);
    ASSERT_EQ(factors->getItemNumber(), 13u);
    cListBoxUI::sItem item;
    factors->getItem(10, item);
    EXPECT_EQ(item.strText, "(f, f, f, 1) where f = min(As, 1 - Ad)");
    factors->getItem(12, item);
    EXPECT_EQ(item.strText, "1.0f - BLENDCOLOR");
    EXPECT_EQ(item.ulParam, 12u);
  }
  EXPECT_EQ(pageOf(debugger->getOutputBox()), "output");
  EXPECT_EQ(debugger->getOutputBox()->getLineNumberMax(), D::kOutputLineMax);
  EXPECT_EQ(pageOf(debugger->getTextureSelector()), "texture");
  EXPECT_EQ(debugger->getTextureSelector()->getItemSize().x, 64.0f);
  EXPECT_EQ(pageOf(debugger->getShaderParamPane()), "material");
  EXPECT_EQ(debugger->getMaterialPage()->getName(), "material");
  // The viewer light and the composite configuration.
  ASSERT_NE(debugger->getViewerLight(), nullptr);
  EXPECT_FLOAT_EQ(debugger->getViewerLight()->getDirection().y, -1.0f);
  EXPECT_FLOAT_EQ(debugger->getViewerLight()->getConeLength(), 0.25f);
  EXPECT_FLOAT_EQ(debugger->getViewerLight()->getConeAngle(), 0.2617994f);
  // All three values start at 1, like the contrast, brightness and saturation sliders, so the
  // configuration and the page agree before the first frame. Index 2 is the one the saturation
  // slider drives in the GL test.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(debugger->getCompositeConfig()[i], 1.0f);
  EXPECT_EQ(debugger->getSelectedLight(), cRenderer::kLIGHT_1);
}

// The first round checks the tree that the fixture built and ends by calling initialize again with
// no destroy between. The second round then repeats the same checks on the rebuilt tree. If the
// rebuild added to the old tree, the counts of one window and six pages would come out doubled.
TEST_F(RendererDebuggerLayout, TheTabShowsOnlyTheTexturePageAndASecondInitializeBuildsOneTree) {
  const char* const pages[] = {"texture", "material", "output", "composite", "perf", "misc"};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    iUIControl* top = debugger->getTopUI();
    EXPECT_EQ(top->getName(), "top");
    EXPECT_TRUE(top->isEnableVisible());
    ASSERT_EQ(top->getChildNumber(), 1u);
    cTabUI* window = tab();
    EXPECT_EQ(window->getName(), "renderer");
    // The window starts minimised, yet its first page already has its visible flag set. The two
    // states are kept apart, so restoring the window shows the texture page without choosing it
    // first.
    EXPECT_TRUE(window->isMinimized());
    EXPECT_EQ(window->getPosition().x, 1240.0f);
    EXPECT_EQ(window->getPosition().y, 32.0f);
    EXPECT_EQ(window->getSize().x, 720.0f);
    ASSERT_EQ(window->getChildNumber(), 6u);
    for (uint32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(window->getChild(i)->getName(), pages[i]);
      EXPECT_EQ(window->getChild(i)->getType(), "NullUI");
      EXPECT_EQ(window->getChild(i)->isEnableVisible(), i == 0) << pages[i];
    }
    EXPECT_EQ(_sSerial::_sSceneDatabase::_fpPostCreate, &cRendererDebugger::_onCreateSceneDatabase);
    EXPECT_EQ(_sSerial::_sSceneDatabase::_fpPreDestroy, &cRendererDebugger::_onDestroySceneDatabase);
    EXPECT_TRUE(debugger->getMaterialGroups().empty());
    // A listed material and a redirected output do not survive the rebuild.
    auto* state = schema_test::make<_sSerial::_sState>();
    // This entry must be gone at the top of the next round, where the groups are expected to be
    // empty. Groups hold plain state pointers, so the state is unlinked only after initialize has
    // run.
    debugger->addMaterial("group", state);
    cTextBoxUI other;
    debugger->setStdout(&other);
    debugger->initialize();
    // The redirect target is a local that dies at the end of this round. A pointer that outlived
    // the rebuild would send the next printf to a destroyed box.
    EXPECT_EQ(debugger->getStdout(), nullptr);
    state->unlink();
  }
  // destroy takes the hooks and the tree back and keeps the groups.
  auto* state = schema_test::make<_sSerial::_sState>();
  debugger->addMaterial("kept", state);
  // Unlike initialize, destroy leaves the material groups standing, so the count of one is read
  // while the state is still linked. Visibility must read false even though there is no top
  // control left to ask.
  debugger->destroy();
  EXPECT_EQ(debugger->getTopUI(), nullptr);
  EXPECT_EQ(_sSerial::_sSceneDatabase::_fpPostCreate, nullptr);
  EXPECT_EQ(_sSerial::_sSceneDatabase::_fpPreDestroy, nullptr);
  EXPECT_EQ(debugger->getMaterialGroups().size(), 1u);
  EXPECT_FALSE(debugger->isEnableVisible());
  state->unlink();
}

// ---- The lists ----

class RendererDebuggerLists : public DebuggerFrames {
protected:
  // The tests do not unlink what make returns, neither here nor for textures and databases.
  // Objects from schema_test::make are different, and the test that makes one unlinks it itself.
  _sSerial::_sState* state(const char* name) { return make<_sSerial::_sState>(name); }
  _sSerial::_sTexture* texture(const char* name) { return make<_sSerial::_sTexture>(name); }
  // Copies the names in list order, so a single comparison covers the number of groups, their
  // names and their sequence.
  std::vector<std::string> groupNames() const {
    std::vector<std::string> names;
    for (const auto& g : debugger->getMaterialGroups()) names.push_back(g.strName);
    return names;
  }
  // Returns a copy of the group's pointers, so a result taken before a removal does not change
  // with it. The index is not checked; callers compare the group names first or know the count.
  std::vector<_sSerial::_sState*> groupStates(size_t g) const { return debugger->getMaterialGroups()[g].vecState; }
};

TEST_F(RendererDebuggerLists, MaterialGroupsKeepTheirOrderAndRemovalTakesEveryEntry) {
  _sSerial::_sState* a = state("a");
  _sSerial::_sState* b = state("b");
  // The same state twice under one name: one group holding it twice.
  debugger->addMaterial("course", a);
  // Adding does not look for duplicates within a group, so the group now holds a twice. Textures
  // behave differently, where a second add is ignored.
  debugger->addMaterial("course", a);
  ASSERT_EQ(groupNames(), std::vector<std::string>{"course"});
  EXPECT_EQ(groupStates(0), (std::vector<_sSerial::_sState*>{a, a}));
  // A longer name that begins with the first makes a group of its own; a shorter one too.
  debugger->addMaterial("course (day)", b);
  debugger->addMaterial("cours", b);
  debugger->addMaterial("car", a);
  debugger->addMaterial("car", b);
  // The groups now hold course {a, a}, course (day) {b}, cours {b} and car {a, b}. Names are
  // matched whole, or "course (day)" and "cours" would have joined "course". New groups go to the
  // end in the order of their first entry.
  EXPECT_EQ(groupNames(), (std::vector<std::string>{"course", "course (day)", "cours", "car"}));
  // One removal takes both entries of a and the group it emptied; "car" keeps b in its place.
  frame();
  // The frame before this has consumed the flag. Starting from false proves that the true below
  // comes from the removal and not from the additions above.
  EXPECT_FALSE(debugger->isMaterialListChanged());
  debugger->removeMaterial(a);
  EXPECT_TRUE(debugger->isMaterialListChanged());
  EXPECT_EQ(groupNames(), (std::vector<std::string>{"course (day)", "cours", "car"}));
  // "car" moved from index 3 to 2 when "course" was dropped, so a group index kept across a
  // removal can name a different group.
  EXPECT_EQ(groupStates(2), std::vector<_sSerial::_sState*>{b});
  // A state not listed leaves the groups as they are, the flag set all the same.
  frame();
  _sSerial::_sState* unlisted = state("unlisted");
  debugger->removeMaterial(unlisted);
  EXPECT_TRUE(debugger->isMaterialListChanged());
  EXPECT_EQ(groupNames().size(), 3u);
  // The refill: the group list names the groups with their indices, the first selected.
  frame();
  // The pointer is kept across later frames, which works because a frame refills the same list
  // control. Each item's parameter is the group's index in getMaterialGroups, so the list has to
  // be refilled whenever a group disappears.
  const cListBoxUI* groups = debugger->getList(D::kLIST_MATERIAL_GROUP);
  ASSERT_EQ(groups->getItemNumber(), 3u);
  cListBoxUI::sItem item;
  groups->getItem(2, item);
  EXPECT_EQ(item.strText, "car");
  EXPECT_EQ(item.ulParam, 2u);
  EXPECT_EQ(groups->getSelectedItemIndex(), 0u);
  // b everywhere goes: no group is left and both lists empty.
  debugger->removeMaterial(b);
  // The three remaining groups each held only b, so one call empties neighbours in a row. A
  // removal loop that stepped past the next group after erasing one would leave "cours" behind.
  EXPECT_TRUE(debugger->getMaterialGroups().empty());
  frame();
  EXPECT_EQ(groups->getItemNumber(), 0u);
  EXPECT_EQ(debugger->getList(D::kLIST_MATERIAL)->getItemNumber(), 0u);
  EXPECT_EQ(debugger->getCurrentMaterial(), nullptr);
}

// Follows a texture through three places that must agree: the selector's list, the selection and
// the view. A null texture and a repeated one are both ignored, so four calls leave two entries.
TEST_F(RendererDebuggerLists, TexturesAreListedOnceAndTheViewForgetsARemovedOne) {
  cTextureSelectorUI* selector = debugger->getTextureSelector();
  _sSerial::_sTexture* t1 = texture("t1");
  _sSerial::_sTexture* t2 = texture("t2");
  debugger->addTexture(nullptr);
  EXPECT_EQ(selector->getTextureNumber(), 0u);
  debugger->addTexture(t1);
  debugger->addTexture(t2);
  debugger->addTexture(t1);
  ASSERT_EQ(selector->getTextureNumber(), 2u);
  // The frame of the open page shows the first one selected.
  openPage(0);
  // Selecting the first texture, handing it to the view and writing its name all happen in the
  // frame, not in addTexture, so these checks need one frame with the texture page open.
  frame();
  EXPECT_EQ(debugger->getSelectedTexture(), t1);
  EXPECT_EQ(debugger->getTextureView()->getTexture(), t1);
  EXPECT_EQ(debugger->getText(D::kTEXT_TEXTURE_NAME)->getText(), "t1");
  // An unlisted texture changes nothing; the viewed one leaves the view and the list.
  _sSerial::_sTexture* other = texture("other");
  debugger->removeTexture(other);
  EXPECT_EQ(selector->getTextureNumber(), 2u);
  EXPECT_EQ(debugger->getTextureView()->getTexture(), t1);
  debugger->removeTexture(t1);
  // The view lets go during removeTexture itself, before another frame, because the texture may be
  // destroyed right after the call. The next frame then selects t2, which has moved up to the
  // first place.
  EXPECT_EQ(debugger->getTextureView()->getTexture(), nullptr);
  EXPECT_EQ(selector->getTextureNumber(), 1u);
  frame();
  EXPECT_EQ(debugger->getSelectedTexture(), t2);
  EXPECT_EQ(debugger->getTextureView()->getTexture(), t2);
}

TEST_F(RendererDebuggerLists, TheHooksListADatabaseAndTurnOnlyAnisotropicMagnificationLinear) {
  auto* db = make<_sSerial::_sSceneDatabase>("course");
  _sSerial::_sTexture* aniso = texture("aniso");
  _sSerial::_sTexture* plain = texture("plain");
  aniso->magFilter = _sScene::kTEXTUREFILTERMODE_ANISOTROPIC;
  plain->magFilter = _sScene::kTEXTUREFILTERMODE_POINT;
  db->addTexture(aniso);
  db->addTexture(plain);
  db->createState(2);
  // Both flags are cleared after the set-up, so a true flag afterwards can only have been set by
  // the hook.
  aniso->parameterChanged = false;
  plain->parameterChanged = false;
  D::_onCreateSceneDatabase(db);
  // Linear, and marked so that the engine applies it again; the other is left as it was.
  EXPECT_EQ(aniso->magFilter, _sScene::kTEXTUREFILTERMODE_LINEAR);
  EXPECT_TRUE(aniso->parameterChanged);
  EXPECT_EQ(plain->magFilter, _sScene::kTEXTUREFILTERMODE_POINT);
  EXPECT_FALSE(plain->parameterChanged);
  const cTextureSelectorUI* selector = debugger->getTextureSelector();
  ASSERT_EQ(selector->getTextureNumber(), 2u);
  EXPECT_EQ(selector->getTexture(0), aniso) << "in index order";
  EXPECT_EQ(selector->getTexture(1), plain);
  ASSERT_EQ(groupNames(), std::vector<std::string>{"course"});
  EXPECT_EQ(groupStates(0), (std::vector<_sSerial::_sState*>{db->getState(0), db->getState(1)}));
  // Without a debugger on the renderer the hooks do nothing.
  renderer->pRendererDebugger = nullptr;
  // The hooks are static and reach the debugger through the renderer's pointer. With that pointer
  // null the call must return without touching the lists, which the count of 2 below confirms; the
  // same call after the pointer is restored empties them.
  D::_onDestroySceneDatabase(db);
  renderer->pRendererDebugger = debugger;
  EXPECT_EQ(selector->getTextureNumber(), 2u);
  D::_onDestroySceneDatabase(db);
  EXPECT_EQ(selector->getTextureNumber(), 0u);
  EXPECT_TRUE(debugger->getMaterialGroups().empty());
  // A database without a name lists its states under the empty name.
  auto* unnamed = schema_test::make<_sSerial::_sSceneDatabase>();
  unnamed->createState(1);
  D::_onCreateSceneDatabase(unnamed);
  EXPECT_EQ(groupNames(), std::vector<std::string>{""});
  // The destroy hook runs before unlink so that the debugger drops its pointers to the database's
  // states while the database still exists.
  D::_onDestroySceneDatabase(unnamed);
  EXPECT_TRUE(debugger->getMaterialGroups().empty());
  unnamed->unlink();
}

// The same calls are sent to two boxes in turn, and both line counts are checked, so a line that
// went to both or to the wrong one is noticed. Without a colour argument the line is white.
TEST_F(RendererDebuggerLists, PrintGoesToTheRedirectedBoxAndBackAndIsCutAt1023) {
  cTextBoxUI* own = debugger->getOutputBox();
  debugger->printf("%s %d", "white", 1);
  debugger->printf(_sSerial::_sColor8::red, "%s", "red");
  ASSERT_EQ(own->getLineNumber(), 2u);
  EXPECT_EQ(own->getLine(0)->getText(), "white 1");
  EXPECT_EQ(own->getLine(0)->getColor(), _sSerial::_sColor8::white);
  EXPECT_EQ(own->getLine(1)->getColor(), _sSerial::_sColor8::red);
  EXPECT_FLOAT_EQ(own->getLine(1)->getTextScale().y, 0.75f);
  cTextBoxUI tool;
  tool.setLineNumberMax(10);
  debugger->setStdout(&tool);
  // The 2000 characters arrive as one line of 1023: the rest is dropped and not carried over to a
  // second line. The long text goes through "%s", so the limit applies to the formatted result and
  // not to the format string.
  debugger->printf("%s", std::string(2000, 'x').c_str());
  ASSERT_EQ(tool.getLineNumber(), 1u);
  EXPECT_EQ(tool.getLine(0)->getText().size(), 1023u);
  EXPECT_EQ(own->getLineNumber(), 2u);
  // Null selects the debugger's own box again. This also has to happen before the test ends, since
  // tool is a local and the debugger would otherwise keep a pointer to it.
  debugger->setStdout(nullptr);
  debugger->printf("%s", "back");
  EXPECT_EQ(own->getLineNumber(), 3u);
  EXPECT_EQ(tool.getLineNumber(), 1u);
  // The own box keeps its last 150 lines.
  for (int i = 0; i < 200; ++i) debugger->printf("line %d", i);
  ASSERT_EQ(own->getLineNumber(), D::kOutputLineMax);
  EXPECT_EQ(own->getLine(D::kOutputLineMax - 1)->getText(), "line 199");
}

}  // namespace
