// cRendererDebugger's control tree: the six pages at fixed pixel positions, each control in
// its slot, the scene-database hooks and the viewer light.
#include "engine/database/common/zirn_Scene_database.h"
#include "game/devtools/RendererDebugger.h"
#include "game/devtools/TextureSelectorUI.h"
#include "game/devtools/TextureUI.h"
#include "game/devtools/ViewerLight.h"
#include "game/renderer/RendererUtility.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

namespace {

// Builds the debugger's window once as a tree: a top node holds one tab, the tab holds six page
// nodes, and each page is filled by its own build method through the small add helpers. A helper
// makes a control, places it and, except for plain texts, stores its pointer in a slot array
// indexed by id. Those arrays are the link to the frame code, which finds a control by its slot
// and not by walking the tree. So the pages must be built before anything reads a slot, and
// initialize keeps that order.
const _sSerial::_sVector2d kSmallText = {0.8f, 1.0f};
const _sSerial::_sVector2d kMiscText = {0.75f, 1.0f};
const char* const kPageNames[] = {"texture", "material", "output", "composite", "perf", "misc"};
// The position in this table is the number stored in a material: buildMaterialPage gives the names
// the parameters 0 to 12, and the chosen one is written to blendSrc or blendDst. "DSTCOLOR" is 6,
// for example. A name inserted in the middle would shift the meaning of those after it.
const char* const kBlendFactors[] = {"ZERO",
                                     "ONE",
                                     "SRCCOLOR",
                                     "1 - SRCCOLOR",
                                     "SRCALPHA",
                                     "1 - SRCALPHA",
                                     "DSTCOLOR",
                                     "1 - DSTCOLOR",
                                     "DSTALPHA",
                                     "1 - DSTALPHA",
                                     "(f, f, f, 1) where f = min(As, 1 - Ad)",
                                     "BLENDCOLOR",
                                     "1.0f - BLENDCOLOR"};

// Returns the control with its own type and not as iUIControl, so that the helpers can store it in
// a typed slot and callers can chain a further setting onto the result. The coordinates are
// relative to the page, as the pages themselves are given no position here.
template <class T>
T* placed(iUIControl* parent, T* control, float x, float y) {
  control->setPosition({x, y});
  parent->addChild(control, iUIControl::kAPPEND);
  return control;
}

}  // namespace

// The id must be used for one box only. A second call with the same id would replace the pointer
// in the slot, while the first box stayed on its page with nothing left to read it.
cCheckBoxUI* cRendererDebugger::addCheckBox(iUIControl* page, CHECK_BOX_ID id, const char* label, float x, float y) {
  auto* box = new cCheckBoxUI;
  box->setText(label);
  apCheckBox[id] = placed(page, box, x, y);
  return box;
}

// The starting value matters only until the frame code sets the slider from the renderer, a
// texture or a material. Sliders without such a source keep it until the user moves them.
cSliderUI* cRendererDebugger::addSlider(iUIControl* page, SLIDER_ID id, const char* label, float x, float y, float w,
                                        float h, float minimum, float maximum, float value) {
  auto* slider = new cSliderUI;
  slider->setText(label);
  slider->setSize({w, h});
  slider->setRange(minimum, maximum);
  slider->setValue(value);
  apSlider[id] = placed(page, slider, x, y);
  return slider;
}

// The button carries no callback. The frame code polls its slot for a release, so a button whose
// slot nobody polls does nothing when it is pressed.
cButtonUI* cRendererDebugger::addButton(iUIControl* page, BUTTON_ID id, const char* label, float x, float y, float w,
                                        float h) {
  auto* button = new cButtonUI;
  button->setText(label);
  button->setSize({w, h});
  apButton[id] = placed(page, button, x, y);
  return button;
}

// The height h is that of the closed list, and openedHeight that of the unfolded one. The list is
// returned empty, and the caller adds items whose parameter, not their row, is the value that the
// frame code stores.
cListBoxUI* cRendererDebugger::addList(iUIControl* page, LIST_SLOT slot, float x, float y, float w, float h,
                                       float openedHeight) {
  auto* list = new cListBoxUI;
  list->setSize({w, h});
  list->setOpenedHeight(openedHeight);
  apList[slot] = placed(page, list, x, y);
  return list;
}

// Unlike the other helpers this one fills no slot. A text that changes later must be stored in
// apText by the caller, while fixed labels can drop the result.
cTextUI* cRendererDebugger::addText(iUIControl* page, const char* text, float x, float y) {
  auto* label = new cTextUI;
  label->setText(text);
  return placed(page, label, x, y);
}

// Can be called again: it first tears down what an earlier call built, then makes everything anew.
// The steps depend on each other, since the switches turned off in step 3 exist only after their
// pages are built.
void cRendererDebugger::initialize() {
  // 1.
  destroy();
  // The groups hold raw material pointers from the scene databases, so a new start must not keep
  // entries of an earlier run.
  vecMaterials.clear();
  // 2.
  pTopUI = new cNullUI;
  pTopUI->setName("top");
  pTabUI = new cTabUI;
  pTabUI->setName("renderer");
  pTabUI->setSize({720.0f, 480.0f});
  // This is far to the right, and a narrow view may not reach it. When the tree is shown by hot
  // key, pullTabsBack moves the tab in so that a part of it can be seen.
  pTabUI->setPosition({1240.0f, 32.0f});
  // The tab starts folded. While it is folded the frame update also skips listing the font
  // textures.
  pTabUI->minimize(true);
  pTopUI->addChild(pTabUI, iUIControl::kAPPEND);
  cNullUI* pages[6] = {};
  // The index ties three things together: the name in kPageNames, the page node and the build call
  // below. A page that is added or moved must change in all three places.
  for (int i = 0; i < 6; ++i) {
    pages[i] = new cNullUI;
    pages[i]->setName(kPageNames[i]);
    pTabUI->addChild(pages[i], iUIControl::kAPPEND);
    // Only the texture page starts visible. Page visibility is also a signal: update compares it
    // before and after the tree's own update to notice that the material page was just opened.
    if (i != 0) pages[i]->setEnableVisible(false);
  }
  // Kept apart from the tree because update asks on each frame whether this page is visible.
  pMaterialPage = pages[1];
  buildTexturePage(pages[0]);
  buildMaterialPage(pages[1]);
  buildOutputPage(pages[2]);
  buildCompositePage(pages[3]);
  buildPerfPage(pages[4]);
  buildMiscPage(pages[5]);
  // 3.
  for (CHECK_BOX_ID id : {kCHECK_BOX_ID_FULLSCREEN, kCHECK_BOX_ID_DISABLE_DRAW_SPECULAR, kCHECK_BOX_ID_DISABLE_SELFSHADOW,
                          kCHECK_BOX_ID_DISABLE_EFFECT, kCHECK_BOX_ID_TRIM_NEAR_DEPTH, kCHECK_BOX_ID_UPDATE_COURSE_CULLER,
                          kCHECK_BOX_ID_CHECK_REFLECTION, kCHECK_BOX_ID_CHECK_BIRDS, kCHECK_BOX_ID_HIDE_ALL_NET_ICON,
                          kCHECK_BOX_ID_FORCED_NEAR}) {
    // These controls are shown but take no input. The pointer is used without a check, so an id in
    // this list must have been given to addCheckBox by one of the pages above.
    apCheckBox[id]->setEnableReactUser(false);
  }
  apSlider[kSLIDER_ID_SHAPE]->setEnableReactUser(false);
  // 4.
  _sSerial::_sSceneDatabase::_fpPostCreate = &cRendererDebugger::_onCreateSceneDatabase;
  _sSerial::_sSceneDatabase::_fpPreDestroy = &cRendererDebugger::_onDestroySceneDatabase;
  // 5.
  afCompositeConfig[0] = afCompositeConfig[1] = afCompositeConfig[2] = 1.0f;
  // 6.
  pViewerLight = new cViewerLight;
  pViewerLight->initialize();
}

// The selector fills the lower part of the page and decides which texture the rest describes. The
// texts and lists above it are filled by showTexture when the selection changes, and the edits go
// back through editTexture.
void cRendererDebugger::buildTexturePage(iUIControl* page) {
  pTextureSelector = new cTextureSelectorUI;
  pTextureSelector->setSize({696.0f, 316.0f});
  pTextureSelector->setItemSize({64.0f, 64.0f}, 16.0f);
  placed(page, pTextureSelector, 12.0f, 152.0f);
  pTextureView = new cTextureUI;
  pTextureView->setSize({128.0f, 128.0f});
  placed(page, pTextureView, 12.0f, 12.0f);
  // The three texts are 17 apart and are kept in slots, because showTexture rewrites them for each
  // newly selected texture.
  apText[kTEXT_TEXTURE_NAME] = addText(page, "NO TEXTURE", 152.0f, 28.0f);
  apText[kTEXT_TEXTURE_DESCRIPTION] = addText(page, "", 152.0f, 45.0f);
  apText[kTEXT_TEXTURE_IMAGE] = addText(page, "", 152.0f, 62.0f);
  // The three filter lists, each labelled 32 to the left and 16 lower.
  const LIST_SLOT filterLists[] = {kLIST_MIN_FILTER, kLIST_MAG_FILTER, kLIST_MIP_FILTER};
  // The numbers are the filter values themselves and become the items' parameters. The third mip
  // entry therefore stores 3 and not its row, 2, and the magnification list offers just 0 and 1.
  const std::vector<int32_t> modes[] = {{0, 1, 2}, {0, 1}, {0, 1, 3}};
  for (int i = 0; i < 3; ++i) {
    // The rows lie at 72, 90 and 108, so a closed list of height 16 leaves a gap of 2 before the
    // next one.
    cListBoxUI* list = addList(page, filterLists[i], 184.0f, 72.0f + 18.0f * static_cast<float>(i), 104.0f, 16.0f, 56.0f);
    for (int32_t mode : modes[i]) list->addItem(cRendererUtility::getTextureFilterName(mode), static_cast<unsigned long>(mode), true);
  }
  const char* const filterLabels[] = {"min", "mag", "mip"};
  for (int i = 0; i < 3; ++i) addText(page, filterLabels[i], 184.0f - 32.0f, 72.0f + 18.0f * static_cast<float>(i) + 16.0f);
  addText(page, "aniso num", 304.0f, 88.0f);
  cListBoxUI* aniso = addList(page, kLIST_ANISOTROPY, 384.0f, 72.0f, 40.0f, 16.0f, 52.0f);
  // The parameter is the sample count itself, so a texture with anisoNumber 8 selects the item "8"
  // without any conversion.
  for (unsigned long n : {1ul, 2ul, 4ul, 8ul, 16ul}) aniso->addItem(std::to_string(n).c_str(), n, true);
  // The sum 72 + 36 gives 108, which sets the slider level with the third filter list.
  addSlider(page, kSLIDER_ID_LOD_BIAS, "lod bias", 384.0f - 84.0f, 72.0f + 36.0f, 240.0f, 12.0f, 0.0f, 5.0f, 0.0f)
      ->setEnableEditBox(true);
  addButton(page, kBUTTON_ID_OUTPUT_TEXTURE, "output", 152.0f, 128.0f, 56.0f, 20.0f);
  addButton(page, kBUTTON_ID_OPEN_TEXTURE, "open", 212.0f, 128.0f, 40.0f, 20.0f)->setEnableReactUser(false);
  addCheckBox(page, kCHECK_BOX_ID_FULLSCREEN, "fullscreen", 256.0f, 132.0f);
  addCheckBox(page, kCHECK_BOX_ID_ALPHA, "alpha", 360.0f, 132.0f);
}

// The two lists at the top choose a group and a material in it, and the controls below show that
// material's fields. Item parameters are the raw field values, so the order of the names in the
// lists must follow the numbering of the material's fields.
void cRendererDebugger::buildMaterialPage(iUIControl* page) {
  addText(page, "resource", 12.0f, 28.0f);
  addList(page, kLIST_MATERIAL_GROUP, 84.0f, 12.0f, 480.0f, 18.0f, 480.0f);
  addText(page, "material", 12.0f, 48.0f);
  addList(page, kLIST_MATERIAL, 84.0f, 32.0f, 480.0f, 18.0f, 480.0f);
  addText(page, "fill", 12.0f, 78.0f)->setTextScale(kSmallText);
  cListBoxUI* fill = addList(page, kLIST_FILL, 36.0f, 60.0f, 112.0f, 18.0f, 52.0f);
  // The counter restarts at 0 for each list, as each list feeds a field of its own: fillType here,
  // then blendMode, blendSrc and blendDst.
  unsigned long param = 0;
  for (const char* name : {"OPAQUE", "PUNCHTHROUGH", "TRANSPARENT"}) fill->addItem(name, param++, true);
  addText(page, "blend", 172.0f, 78.0f)->setTextScale(kSmallText);
  cListBoxUI* blend = addList(page, kLIST_BLEND_MODE, 208.0f, 60.0f, 112.0f, 18.0f, 88.0f);
  param = 0;
  for (const char* name : {"dst + src", "dst - src", "src - dst", "min(src, dst)", "max(src, dst)"}) {
    blend->addItem(name, param++, true);
  }
  // The two factor lists, each 24 right of its label and 18 higher.
  const char* const factorLabels[] = {"SRC*", "DST*"};
  const LIST_SLOT factorLists[] = {kLIST_BLEND_SRC, kLIST_BLEND_DST};
  for (int i = 0; i < 2; ++i) {
    // The first pair starts at 332 with its list from 356 to 512, the second at 528 with its list
    // from 552 to 708. That right edge is the one the wide sliders below have, 12 + 696.
    const float x = 332.0f + 196.0f * static_cast<float>(i);
    addText(page, factorLabels[i], x, 78.0f)->setTextScale(kSmallText);
    cListBoxUI* factors = addList(page, factorLists[i], x + 24.0f, 78.0f - 18.0f, 156.0f, 18.0f, 104.0f);
    param = 0;
    for (const char* name : kBlendFactors) factors->addItem(name, param++, true);
  }
  // Snapped to whole steps because the value ends up in a byte, with 0 to 255 as its full range.
  // The opacity slider follows the same rule.
  addSlider(page, kSLIDER_ID_ALPHA_KILL, "alpha kill", 12.0f, 100.0f, 342.0f, 12.0f, 0.0f, 255.0f, 0.0f)
      ->setEnableSnap(true, 1.0f);
  addSlider(page, kSLIDER_ID_OPACITY, "opacity", 366.0f, 100.0f, 165.0f, 12.0f, 0.0f, 255.0f, 0.0f)
      ->setEnableSnap(true, 1.0f);
  addSlider(page, kSLIDER_ID_SHININESS, "shininess", 543.0f, 100.0f, 165.0f, 12.0f, 0.0f, 10.0f, 0.0f)
      ->setEnableEditBox(true);
  // The range is that of a signed byte, the type writeBackMaterial stores the depth bias in.
  cSliderUI* depthBias =
      addSlider(page, kSLIDER_ID_DEPTH_BIAS, "depth bias", 12.0f, 140.0f, 696.0f, 12.0f, -128.0f, 127.0f, 0.0f);
  depthBias->setEnableSnap(true, 1.0f);
  depthBias->setEnableEditBox(true);
  addSlider(page, kSLIDER_ID_DEPTH_BIAS_RATE, "depth bias rate", 12.0f, 172.0f, 696.0f, 12.0f, 1.0f, 10000.0f, 1.0f)
      ->setEnableEditBox(true);
  addSlider(page, kSLIDER_ID_DEPTH_BIAS_SLOPE, "depth bias slope", 12.0f, 204.0f, 696.0f, 12.0f, -20.0f, 20.0f, 0.0f)
      ->setEnableEditBox(true);
  addCheckBox(page, kCHECK_BOX_ID_UPDATE_MATERIAL, "update material (slow!)", 12.0f, 236.0f)->setTextScale(kSmallText);
  apText[kTEXT_SHADER_NAME] = addText(page, "shader name: ", 212.0f, 250.0f);
  apText[kTEXT_SHADER_NAME]->setTextScale(kSmallText);
  // An empty node that marks where the shader parameters go. showMaterial fills it for the chosen
  // material and removeAllShaderParams empties it, so the fixed controls of the page are never
  // touched by a change of material.
  pShaderParamPane = placed(page, new cNullUI, 12.0f, 252.0f);
}

void cRendererDebugger::buildOutputPage(iUIControl* page) {
  pOutputBox = new cTextBoxUI;
  pOutputBox->setSize({696.0f, 456.0f});
  // Limits the number of lines the box keeps, as the log would otherwise grow for as long as the
  // program runs.
  pOutputBox->setLineNumberMax(kOutputLineMax);
  placed(page, pOutputBox, 12.0f, 12.0f);
  // Two small buttons of 48 x 0.75 by 20 x 0.5, their text offset scaled with the text.
  const _sSerial::_sVector2d scale = {0.75f, 0.5f};
  const std::pair<BUTTON_ID, const char*> buttons[] = {{kBUTTON_ID_CLEAR_OUTPUT, "clear"},
                                                       {kBUTTON_ID_OPEN_OUTPUT, "open"}};
  // The buttons are 36 wide with a gap of 1, so they stand at 12 and 49. Being 10 high from the
  // top edge of the page, they end above the box, which starts at 12.
  float x = 12.0f;
  for (const auto& [id, label] : buttons) {
    cButtonUI* button = addButton(page, id, label, x, 0.0f, 48.0f * scale.x, 20.0f * scale.y);
    // The offset is read before the text scale is changed, so that the scaled offset is worked out
    // from the button's untouched one.
    const _sSerial::_sVector2d offset = button->getTextOffset();
    button->setTextScale(scale);
    button->setTextOffset({offset.x * scale.x, offset.y * scale.y});
    x += 48.0f * scale.x + 1.0f;
  }
  apButton[kBUTTON_ID_OPEN_OUTPUT]->setEnableReactUser(false);
}

// Most of the groups here pair a "forced" box with the controls it unlocks. While it is off, the
// frame code shows the renderer's own values in those controls, so the starting values given here
// are soon replaced.
void cRendererDebugger::buildCompositePage(iUIControl* page) {
  addCheckBox(page, kCHECK_BOX_ID_FORCED_TONE, "forced cotrol tone", 12.0f, 12.0f);
  const std::tuple<SLIDER_ID, const char*, float, float> tone[] = {
      {kSLIDER_ID_CONTRAST, "contrast", 48.0f, 2.0f},
      {kSLIDER_ID_BRIGHTNESS, "brightness", 78.0f, 4.0f},
      {kSLIDER_ID_SATURATION, "saturation", 108.0f, 4.0f},
  };
  for (const auto& [id, label, y, maximum] : tone) {
    cSliderUI* slider = addSlider(page, id, label, 12.0f, y, 696.0f, 8.0f, 0.0f, maximum, 1.0f);
    slider->setEnableSnap(true, 0.01f);
    slider->setEnableEditBox(true);
  }
  addCheckBox(page, kCHECK_BOX_ID_FORCED_DOF, "forced cotrol DOF", 12.0f, 160.0f);
  addCheckBox(page, kCHECK_BOX_ID_ENABLE_DOF, "enable DOF", 12.0f, 176.0f);
  addSlider(page, kSLIDER_ID_DOF_DEPTH_SCALE, "DOF depth scale", 12.0f, 212.0f, 696.0f, 8.0f, 0.0f, 0.2f, 0.0f)
      ->setEnableEditBox(true);
  addSlider(page, kSLIDER_ID_DOF_DEPTH_BIAS, "DOF depth bias", 12.0f, 242.0f, 696.0f, 8.0f, -300.0f, 300.0f, 0.0f)
      ->setEnableEditBox(true);
  addSlider(page, kSLIDER_ID_DOF_BLUR_OFFSET, "DOF blur offset", 12.0f, 272.0f, 696.0f, 8.0f, 0.0f, 0.004f, 0.0027f)
      ->setEnableEditBox(true);
  addCheckBox(page, kCHECK_BOX_ID_SEPIA_FILTER, "sepia filter", 12.0f, 304.0f);
  addCheckBox(page, kCHECK_BOX_ID_BLUR, "blur", 12.0f, 320.0f);
  addCheckBox(page, kCHECK_BOX_ID_FORCED_AA, "forced control AA", 12.0f, 352.0f);
  // Starts without input, and updateSwitches then turns input on or off on each frame to follow
  // the "forced control AA" box.
  addCheckBox(page, kCHECK_BOX_ID_ENABLE_AA, "enable", 180.0f, 352.0f)->setEnableReactUser(false);
  addCheckBox(page, kCHECK_BOX_ID_FORCED_WRITE_ALPHA_DEPTH, "forced control write alpha depth", 12.0f, 368.0f);
  addCheckBox(page, kCHECK_BOX_ID_ENABLE_WRITE_ALPHA_DEPTH, "enable", 300.0f, 368.0f);
}

void cRendererDebugger::buildPerfPage(iUIControl* page) {
  addCheckBox(page, kCHECK_BOX_ID_PERF_ENABLE, "enable", 8.0f, 8.0f);
  // The slider starts at its upper limit, 512. initialize turns off its input after the pages are
  // built.
  addSlider(page, kSLIDER_ID_SHAPE, "shape", 8.0f, 40.0f, 704.0f, 12.0f, 0.0f, 512.0f, 512.0f)->setEnableSnap(true, 1.0f);
  addCheckBox(page, kCHECK_BOX_ID_FORCED_CLEAR_COLOR, "forced control clear color", 8.0f, 72.0f);
  addCheckBox(page, kCHECK_BOX_ID_ENABLE_CLEAR_COLOR, "enable", 248.0f, 72.0f);
}

void cRendererDebugger::buildMiscPage(iUIControl* page) {
  const std::pair<BUTTON_ID, const char*> recompile[] = {
      {kBUTTON_ID_RECOMPILE_CAR, "recompile car"},         {kBUTTON_ID_RECOMPILE_COURSE, "recompile course"},
      {kBUTTON_ID_RECOMPILE_EFFECT, "recompile effect"},   {kBUTTON_ID_RECOMPILE_EDGE, "recompile edge"},
      {kBUTTON_ID_RECOMPILE_ZORLETA, "recompile zorleta"}, {kBUTTON_ID_RECOMPILE_POSTEFFECT, "recompile posteffect"},
  };
  float y = 12.0f;
  // The six buttons stand 24 apart from 12 to 132 and end at 152, which leaves the rest of the
  // column to the test sliders starting at 188.
  for (const auto& [id, label] : recompile) {
    addButton(page, id, label, 12.0f, y, 176.0f, 20.0f);
    y += 24.0f;
  }
  addButton(page, kBUTTON_ID_SNAPSHOT, "snapshot (ctrl+alt+f5)", 208.0f, 12.0f, 184.0f, 20.0f);
  addSlider(page, kSLIDER_ID_MAGNIFICATION, "magnification", 208.0f, 52.0f, 500.0f, 12.0f, 2.0f, 16.0f, 2.0f)
      ->setEnableSnap(true, 1.0f);
  // The switches: id, label, position, checked.
  const std::tuple<CHECK_BOX_ID, const char*, float, float, bool> boxes[] = {
      {kCHECK_BOX_ID_DISABLE_CARBON_PATTERN, "disable carbon pattern", 208.0f, 76.0f, true},
      {kCHECK_BOX_ID_DISABLE_2D, "disable 2D", 416.0f, 76.0f, false},
      {kCHECK_BOX_ID_DISABLE_EFFECT, "disable effect", 208.0f, 108.0f, false},
      {kCHECK_BOX_ID_DISABLE_DRAW_SPECULAR, "disable draw specular", 208.0f, 122.0f, false},
      {kCHECK_BOX_ID_DISABLE_SELFSHADOW, "disable selfshadow", 208.0f, 136.0f, false},
      {kCHECK_BOX_ID_SEQUENCIAL_SNAPSHOT, "sequencial snapshot", 208.0f, 150.0f, false},
      {kCHECK_BOX_ID_TRIM_NEAR_DEPTH, "trim near depth", 208.0f, 164.0f, true},
      {kCHECK_BOX_ID_UPDATE_COURSE_CULLER, "update course culler", 208.0f, 178.0f, true},
      {kCHECK_BOX_ID_CONTROL_LIGHT, "", 208.0f, 192.0f, false},
      {kCHECK_BOX_ID_SHOW_LOCATOR, "show locator", 208.0f, 206.0f, false},
      {kCHECK_BOX_ID_SHOW_COURSE_OBB, "show course obb", 208.0f, 220.0f, false},
      {kCHECK_BOX_ID_SHOW_PATH_WALL, "show path wall", 208.0f, 234.0f, false},
      {kCHECK_BOX_ID_CLEAR_WITH_WHITE, "clear with white", 208.0f, 248.0f, false},
      {kCHECK_BOX_ID_REMOVE_MAKER_SIGN, "remove maker sign", 208.0f, 262.0f, false},
      {kCHECK_BOX_ID_CHECK_REFLECTION, "check reflection", 208.0f, 276.0f, false},
      {kCHECK_BOX_ID_CHECK_BIRDS, "check birds", 208.0f, 290.0f, false},
      {kCHECK_BOX_ID_HIDE_ALL_NET_ICON, "hide all net icon", 208.0f, 304.0f, false},
      {kCHECK_BOX_ID_TEST_0, "test 0", 208.0f, 336.0f, true},
      {kCHECK_BOX_ID_TEST_1, "test 1", 208.0f, 350.0f, true},
      {kCHECK_BOX_ID_TEST_2, "test 2", 208.0f, 364.0f, true},
  };
  // The check is set here and not in addCheckBox, as the switches on the other pages start with
  // the state a new box has.
  for (const auto& [id, label, x, by, checked] : boxes) addCheckBox(page, id, label, x, by)->setCheck(checked);
  // The light switch shows its name and the light's direction (the frame's draw writes it).
  apCheckBox[kCHECK_BOX_ID_CONTROL_LIGHT]->setName("control light");
  apCheckBox[kCHECK_BOX_ID_CONTROL_LIGHT]->setTextScale(kMiscText);
  // The read-outs show their names and values (the frame's update writes them).
  const char* const readOuts[] = {"brake", "camera pos", "camera dir", "camera up", "camera fov", "camera aspect"};
  for (uint32_t i = 0; i < 6; ++i) {
    cTextUI* text = addText(page, "", 480.0f, 138.0f + 16.0f * static_cast<float>(i));
    text->setName(readOuts[i]);
    text->setTextScale(kMiscText);
    // Filled by counting up from kTEXT_BRAKE, so the six ids must follow one another in the order
    // of readOuts. Otherwise updateCamera would write a value beside the wrong name.
    apText[kTEXT_BRAKE + i] = text;
  }
  addCheckBox(page, kCHECK_BOX_ID_FORCED_NEAR, "forced control near", 472.0f, 226.0f);
  addSlider(page, kSLIDER_ID_CAMERA_NEAR, "camera near", 472.0f, 258.0f, 236.0f, 12.0f, 0.01f, 100.0f, 0.1f)
      ->setEnableEditBox(true);
  const std::pair<BUTTON_ID, const char*> files[] = {{kBUTTON_ID_RELOAD_COURSE_DATA, "reload COURSE_DATA.ini"},
                                                     {kBUTTON_ID_OUTPUT_RESOURCE, "output resource"}};
  y = 282.0f;
  for (const auto& [id, label] : files) {
    cButtonUI* button = addButton(page, id, label, 472.0f, y, 184.0f, 15.0f);
    const _sSerial::_sVector2d offset = button->getTextOffset();
    button->setTextScale({1.0f, 0.75f});
    // The offset is moved up by 4 to suit a button only 15 high, while the horizontal offset stays
    // as it was.
    button->setTextOffset({offset.x, offset.y - 4.0f});
    y += 16.0f;
  }
  addSlider(page, kSLIDER_ID_ENGINE_VOLUME, "engine volume", 472.0f, 338.0f, 236.0f, 12.0f, 0.0f, 1.0f, 0.1f);
  // The test sliders: position, range and value.
  const std::tuple<float, float, float, float> tests[] = {
      {188.0f, 0.0f, 300.0f, 133.0f}, {220.0f, 1.0f, 179.0f, 1.0f}, {252.0f, 0.0f, 10.0f, 0.0f},
      {284.0f, -10000.0f, 0.0f, 0.0f}, {324.0f, 0.0f, 1.0f, 0.0f},  {356.0f, 0.0f, 1.0f, 0.0f},
      {388.0f, 0.0f, 1.0f, 0.2f},     {420.0f, 0.0f, 1.0f, 0.9f},
  };
  int32_t k = 0;
  for (const auto& [ty, minimum, maximum, value] : tests) {
    const std::string label = "test " + std::to_string(k);
    // The ids are counted from kSLIDER_ID_TEST_0, so the eight test ids must be consecutive. The
    // fourth row, for example, becomes "test 3" with a range from -10000 to 0.
    addSlider(page, static_cast<SLIDER_ID>(kSLIDER_ID_TEST_0 + k), label.c_str(), 12.0f, ty, 160.0f, 12.0f, minimum,
              maximum, value)
        ->setEnableEditBox(true);
    ++k;
  }
}
