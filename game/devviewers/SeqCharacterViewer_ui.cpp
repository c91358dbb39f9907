// seqCharacterViewer's "character" tab: its controls, the copies between the controls and the
// renderer, the outline shader and the characters every update, the refill operations of the
// target slot's controls, and the size and transparency readout.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/ViewerCamera.h"
#include "game/character/RivalScene.h"
#include "game/course/CourseModel.h"
#include "game/devtests/DevCamera.h"
#include "game/devtools/DevText.h"
#include "game/devtools/ShaderConfigEditor.h"
#include "game/devtools/SimpleCourseViewer.h"
#include "game/devviewers/SeqCharacterViewer.h"
#include "game/renderer/CarShader.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/EdgeShader.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ZorletaShader.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "engine/node/zirn_tree.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

namespace {

// The fov slider works in degrees while fFovY holds radians, so a slider value of 40 reaches the
// cameras as about 0.698.
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.01745329238474369f;
// Added to the larger transparency size when the two size sliders meet or cross, so the divisor of
// the slope in setControlValueToApplication doesn't become zero.
constexpr float kSizeGap = 0.0001f;

// Indexed by HAND_SHAPE_ID, so the order here has to follow that enum. If HAND_SHAPE_MAX grows
// without a new name, the end of the array is filled with null pointers, and initializeUI hands
// those to addItem.
const char* const kHandShapes[cRivalObject::HAND_SHAPE_MAX] = {"default", "gu",   "pa",  "hitosashi", "udekumi",
                                                              "goodjob", "cat",  "megane", "karikari", "hana"};
// Indexed by SOUND_ID and bound to the order of that enum in the same way. initializeUI passes
// each text through devtext::forControls before a list box gets it.
const char* const kMouthShapes[cRivalObject::SOUND_MAX] = {"ん", "目閉じ", "あ", "い", "う", "え", "お"};

// Returns its argument with its concrete type, so a helper can create, place and go on configuring
// a control in one expression. The parent is dereferenced and must not be null.
template <class T>
T* placed(T* control, iUIControl* parent, const _sSerial::_sVector2d& position) {
  control->setPosition(position);
  parent->addChild(control, iUIControl::kAPPEND);
  return control;
}

void label(iUIControl* parent, const char* text, const _sSerial::_sVector2d& position) {
  placed(new cTextUI, parent, position)->setText(text);
}

// With reactive false the box can't be toggled by the user until something calls
// setEnableReactUser(true). The boxes created this way are switched on by updateUI, once there is
// a character or the orbit camera is chosen.
cCheckBoxUI* checkBox(iUIControl* parent, const char* text, const _sSerial::_sVector2d& position, bool checked,
                      bool reactive = true) {
  cCheckBoxUI* c = placed(new cCheckBoxUI, parent, position);
  c->setText(text);
  c->setCheck(checked);
  c->setEnableReactUser(reactive);
  return c;
}

cRadioButtonUI* radio(iUIControl* parent, const char* name, const _sSerial::_sVector2d& position) {
  cRadioButtonUI* r = placed(new cRadioButtonUI, parent, position);
  r->setName(name);
  return r;
}

cSliderUI* slider(iUIControl* parent, const char* text, const _sSerial::_sVector2d& position,
                  const _sSerial::_sVector2d& size, float minimum, float maximum) {
  cSliderUI* s = placed(new cSliderUI, parent, position);
  s->setText(text);
  s->setSize(size);
  s->setRange(minimum, maximum);
  return s;
}

cButtonUI* button(iUIControl* parent, const char* text, const _sSerial::_sVector2d& position) {
  cButtonUI* b = placed(new cButtonUI, parent, position);
  b->setText(text);
  b->setSize({40.0f, 20.0f});
  return b;
}

cListBoxUI* list(iUIControl* parent, const char* name, const _sSerial::_sVector2d& position,
                 const _sSerial::_sVector2d& size) {
  cListBoxUI* l = placed(new cListBoxUI, parent, position);
  l->setName(name);
  l->setSize(size);
  l->setEnableReactUser(false);
  return l;
}

cNullUI* page(const char* name, bool visible) {
  auto* p = new cNullUI;
  p->setName(name);
  p->setEnableVisible(visible);
  return p;
}

// Gives the id stored with the selected item, not its position. A null control or an index past
// the last item gives 0, which can't be told from a real id 0, so callers for whom that matters
// check getItemNumber first.
uint32_t selectedParam(const cRadioButtonUI* r) {
  if (r == nullptr || r->getSelectedItemIndex() >= r->getItemNumber()) return 0;
  cRadioButtonUI::sItem item;
  r->getItem(r->getSelectedItemIndex(), item);
  return item.ulParam;
}

uint32_t selectedParam(const cListBoxUI* l) {
  if (l == nullptr || l->getSelectedItemIndex() >= l->getItemNumber()) return 0;
  cListBoxUI::sItem item;
  l->getItem(l->getSelectedItemIndex(), item);
  return item.ulParam;
}

// Looks an item up by its stored id, because position and id differ in lists that skip entries.
// Without a match the selection stays as it was; with duplicate ids the last one wins.
void selectByParam(cRadioButtonUI* r, uint32_t param) {
  if (r == nullptr) return;
  for (uint32_t i = 0; i < r->getItemNumber(); ++i) {
    cRadioButtonUI::sItem item;
    r->getItem(i, item);
    if (item.ulParam == param) r->setSelectedItemIndex(i);
  }
}

// A null slider reads as 0 and show ignores it, so the copy functions below need no null checks of
// their own.
float value(const cSliderUI* s) { return s != nullptr ? s->getValue() : 0.0f; }
void show(cSliderUI* s, float v) {
  if (s != nullptr) s->setValue(v);
}

}  // namespace

// The edge page's sliders get ranges here but no values. setApplicationValueToControl supplies
// those, and it has to run before updateUI, which writes the sliders to the edge shader and the
// rival scene each time.
void seqCharacterViewer::initializeUI() {
  pEditor = new cShaderConfigEditor;
  pEditor->initialize(true);
  if (cTabUI* editorTab = pEditor->getTabUI()) {
    editorTab->minimize(true);
    editorTab->setPosition({1240.0f, 52.0f});
  }
  pTab = new cTabUI;
  pTab->setName("character");
  pTab->setPosition({1240.0f, 72.0f});
  pTab->setSize({464.0f, 496.0f});
  pTab->minimize(true);
  // Without a debugger or its top control the tab stays unattached, but the controls are still
  // created, so the member pointers are valid for updateUI either way.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) top->addChild(pTab, iUIControl::kAPPEND);
  }
  // Read after setSize, since the slider widths below derive from it: a width of 464 gives 240 for
  // the fov slider and 448 for those of the edge page.
  const float width = pTab->getSize().x;
  // 1. The course viewer's panel.
  if (pCourseViewer != nullptr && pCourseViewer->pLoadCoursePanel != nullptr) {
    // The panel moves from the course viewer's tree into this tab, in front of the other pages.
    // The viewer's pointer is cleared first, so that it no longer refers to a panel which now
    // belongs under pTab.
    iUIControl* load = pCourseViewer->pLoadCoursePanel;
    pCourseViewer->pLoadCoursePanel = nullptr;
    load->setEnableVisible(true);
    pTab->addChild(load, 0);
  }
  // 2. "test".
  cNullUI* test = page("test", false);
  pTab->addChild(test, iUIControl::kAPPEND);
  label(test, "target", {16.0f, 32.0f});
  pTarget = radio(test, "target", {32.0f, 34.0f});
  // The item's param is the slot index. Each name is just a placeholder at this point, as no slot
  // has been given a character here.
  for (uint32_t k = 0; k < static_cast<uint32_t>(kSlots); ++k) pTarget->addItem("null", k, true);
  pTarget->setSelectedItemIndex(0);
  label(test, "camera", {208.0f, 32.0f});
  pCameraRadio = radio(test, "camera_radio", {224.0f, 34.0f});
  pCameraRadio->addItem("viewer", static_cast<unsigned long>(slViewerCamera), true);
  pCameraRadio->addItem("orbit", static_cast<unsigned long>(slOrbitCamera), true);
  pCameraRadio->setSelectedItemIndex(0);
  // Both trace boxes start checked but locked; updateUI unlocks them while the orbit camera is
  // selected.
  pTracePosition = checkBox(test, "trace position", {304.0f, 50.0f}, true, false);
  pTraceRotation = checkBox(test, "trace rotation", {304.0f, 66.0f}, true, false);
  // The lower limit is slightly above 0 because a field of view of 0 has no usable projection.
  pFovY = slider(test, "fov y", {208.0f, 96.0f}, {width - 224.0f, 10.0f}, 0.001f, 90.0f);
  pFovY->setEnableEditBox(true);
  {
    // updateUI writes this slider to both cameras each time, so it has to start at the active
    // camera's own angle. Any other start value would change the view on the first update. With no
    // active camera it starts at 40 degrees.
    const cCameraChannel* channel = devcamera::current();
    const cCamera* active = channel != nullptr ? channel->getCamera(channel->slActive) : nullptr;
    pFovY->setValue(active != nullptr ? active->fFovY * kRadToDeg : 40.0f);
  }
  pTrimmingLine = checkBox(test, "trimming line", {208.0f, 112.0f}, false);
  label(test, "left hand", {128.0f, 160.0f});
  pLeftHand = radio(test, "LEFT_HAND", {144.0f, 162.0f});
  label(test, "right hand", {16.0f, 160.0f});
  pRightHand = radio(test, "RIGHT_HAND", {32.0f, 162.0f});
  for (uint32_t i = 0; i < cRivalObject::HAND_SHAPE_MAX; ++i) {
    // Items start disabled; updateHandRadioButton enables the shapes that the target's character
    // has. They are never removed, so an item's position equals its HAND_SHAPE_ID.
    pLeftHand->addItem(kHandShapes[i], i, false);
    pRightHand->addItem(kHandShapes[i], i, false);
  }
  pLeftHand->setSelectedItemIndex(0);
  pRightHand->setSelectedItemIndex(0);
  label(test, "eye", {256.0f, 160.0f});
  pEye = radio(test, "eye", {272.0f, 162.0f});
  label(test, "tail", {344.0f, 160.0f});
  pTail = radio(test, "tail", {360.0f, 162.0f});
  pMistLens = checkBox(test, "mist lens", {16.0f, 320.0f}, false);
  pMotion = checkBox(test, "motion", {144.0f, 320.0f}, false);
  pShowEntity = checkBox(test, "show entity", {16.0f, 336.0f}, false, false);
  pShowEdge = checkBox(test, "show edge", {144.0f, 336.0f}, false, false);
  pFreezeFacial = checkBox(test, "freeze facial", {16.0f, 400.0f}, false);
  apExpression[0] = list(test, "expression", {16.0f, 416.0f}, {64.0f, 16.0f});
  apSound[0] = list(test, "sound", {88.0f, 416.0f}, {88.0f, 16.0f});
  apExpression[1] = list(test, "expression", {224.0f, 416.0f}, {64.0f, 16.0f});
  apSound[1] = list(test, "sound", {296.0f, 416.0f}, {88.0f, 16.0f});
  // The mouth shapes don't depend on the character, so these two lists are filled once. The
  // expression lists stay empty until updateExpressionUI fills them for a target.
  for (cListBoxUI* sound : apSound) {
    for (uint32_t i = 0; i < cRivalObject::SOUND_MAX; ++i) sound->addItem(devtext::forControls(kMouthShapes[i]).c_str(), i, true);
    sound->setSelectedItemByParam(0);
  }
  pBlend = slider(test, "BLEND", {16.0f, 440.0f}, {368.0f, 6.0f}, 0.0f, 1.0f);
  pBlend->setValue(0.0f);
  pBlend->setEnableShowText(false);
  pBlend->setEnableReactUser(false);
  // 3. "edge/shadow".
  cNullUI* edge = page("edge/shadow", false);
  pTab->addChild(edge, iUIControl::kAPPEND);
  const _sSerial::_sVector2d size = {width - 16.0f, 10.0f};
  pEdgeThickness = slider(edge, "edge line thickness", {8.0f, 32.0f}, size, 0.0f, 0.03f);
  pEdgeThicknessScale = slider(edge, "edge line thickness scale", {8.0f, 64.0f}, size, 0.0f, 0.01f);
  pEdgeThicknessMin = slider(edge, "edge line thickness min", {8.0f, 96.0f}, size, 0.0f, 0.01f);
  pEdgeDepthBias = slider(edge, "edge line depth bias", {8.0f, 128.0f}, size, -1000.0f, 4000.0f);
  // setDepthBias takes an integer, and the slider value is cut to int32_t on the way. Snapping to
  // steps of 1 keeps the value on screen equal to the one in use.
  pEdgeDepthBias->setEnableSnap(true, 1.0f);
  pEdgeDepthSlopeBias = slider(edge, "edge line depth slope bias", {8.0f, 160.0f}, size, -100.0f, 100.0f);
  pShadowDepthBias = slider(edge, "shadow depth bias", {8.0f, 208.0f}, size, -0.1f, 0.1f);
  pTransparencyMin = slider(edge, "transparency min", {8.0f, 272.0f}, size, 0.0f, 1.0f);
  pTransparencyMax = slider(edge, "transparency max", {8.0f, 304.0f}, size, 0.0f, 1.0f);
  pTransparencyMinSize = slider(edge, "transparency min size", {8.0f, 336.0f}, size, 0.0f, 4.0f);
  pTransparencyMaxSize = slider(edge, "transparency max size", {8.0f, 368.0f}, size, 0.0f, 4.0f);
  pSaveButton = button(edge, "save", {8.0f, 400.0f});
  pLoadButton = button(edge, "load", {56.0f, 400.0f});
  pShowTransparency = checkBox(edge, "show transparency", {249.0f, 408.0f}, false);
}

// The sliders are the master copy: updateUI calls this each time, so a value set directly in the
// edge shader or the scene lasts only until the next update unless setApplicationValueToControl
// copies it back. The shadow depth bias isn't handled here; updateUI writes it near its end.
void seqCharacterViewer::setControlValueToApplication() {
  // 1.
  if (pEdgeShader != nullptr) {
    pEdgeShader->setLineThickness(value(pEdgeThickness));
    pEdgeShader->setLineThicknessScale(value(pEdgeThicknessScale));
    pEdgeShader->setLineThicknessMin(value(pEdgeThicknessMin));
    pEdgeShader->setDepthBias(static_cast<int32_t>(value(pEdgeDepthBias)));
    pEdgeShader->setDepthSlopeBias(value(pEdgeDepthSlopeBias));
  }
  // 2.
  float minimum = value(pTransparencyMin), maximum = value(pTransparencyMax);
  // Crossed limits are swapped and shown again, so 0.8 and 0.3 become 0.3 and 0.8. The slope below
  // is therefore never negative, which setApplicationValueToControl relies on.
  if (maximum < minimum) {
    std::swap(minimum, maximum);
    show(pTransparencyMin, minimum);
    show(pTransparencyMax, maximum);
  }
  // 3. Sizes kept apart so that the slope stays finite.
  float minSize = value(pTransparencyMinSize), maxSize = value(pTransparencyMaxSize);
  // Crossed sizes trade places, with the gap added to the larger one: minimum 2 and maximum 1
  // become 1 and 2.0001. Equal sizes of 1 become 1 and 1.0001. The old values are saved first
  // because each result is built from the other variable.
  if (maxSize < minSize + kSizeGap) {
    const float oldMin = minSize, oldMax = maxSize;
    maxSize = oldMin + kSizeGap;
    minSize = oldMax;
    show(pTransparencyMaxSize, maxSize);
    show(pTransparencyMinSize, minSize);
  }
  // 4.
  const float slope = (maximum - minimum) / (maxSize - minSize);
  // The scene gets a straight line with two limits: transparency = slope * size + offset. With
  // transparencies 0.2 and 1.0 at sizes 1 and 3, the slope is 0.8 / 2 = 0.4 and the offset 0.2 -
  // 0.4 * 1 = -0.2, so size 2 gives 0.6.
  if (pRivalScene != nullptr) pRivalScene->setEdgeTransparencyModifier(minimum, maximum, slope, minimum - slope * minSize);
}

// The reverse copy, needed whenever the application's values change by another way than the
// sliders, such as a course load or the load button. Skipping it would let the next update write
// the old slider values over the new ones.
void seqCharacterViewer::setApplicationValueToControl() {
  if (pEdgeShader != nullptr) {
    show(pEdgeThickness, pEdgeShader->getLineThickness());
    show(pEdgeThicknessScale, pEdgeShader->getLineThicknessScale());
    show(pEdgeThicknessMin, pEdgeShader->getLineThicknessMin());
    show(pEdgeDepthBias, static_cast<float>(pEdgeShader->getDepthBias()));
    show(pEdgeDepthSlopeBias, pEdgeShader->getDepthSlopeBias());
  }
  if (const cRenderer* renderer = cRenderer::getInstance()) show(pShadowDepthBias, renderer->getCharacterShadowDepthBias());
  if (pRivalScene == nullptr) return;
  float minimum = 0.0f, maximum = 0.0f, slope = 0.0f, offset = 0.0f;
  pRivalScene->getEdgeTransparencyModifier(&minimum, &maximum, &slope, &offset);
  show(pTransparencyMin, minimum);
  show(pTransparencyMax, maximum);
  // The scene keeps no sizes, so they are solved from the line: with limits 0.2 and 1.0, slope 0.4
  // and offset -0.2, they come back as 0.4 / 0.4 = 1 and 1.2 / 0.4 = 3. Equal transparencies give
  // slope 0, from which no size can be recovered, so 0 and 1 stand in.
  if (slope > 0.0f) {
    show(pTransparencyMinSize, (minimum - offset) / slope);
    show(pTransparencyMaxSize, (maximum - offset) / slope);
  } else {
    show(pTransparencyMinSize, 0.0f);
    show(pTransparencyMaxSize, 1.0f);
  }
}

// The steps depend on their order. Controls are refilled for a new target before their values are
// copied into its slot, and a course load refreshes the sliders before the shadow bias is written
// to the renderer.
void seqCharacterViewer::updateUI() {
  // Read at the start, so after a change of target this is already the new slot. The old slot
  // keeps the values it received in the last update.
  const int32_t k = getTarget();
  sSlot& slot = aSlot[k];
  cCameraChannel* channel = devcamera::current();
  // 1. and 2.
  if (pEditor != nullptr) pEditor->update();
  setControlValueToApplication();
  // 3.
  cCourseModel* model = pCourseViewer != nullptr ? pCourseViewer->getCurrentCourseModel() : nullptr;
  SerialShaderConfig::cShaderConfigBlender* blender = model != nullptr ? model->getShaderConfigBlender() : nullptr;
  if (pCourseViewer != nullptr && pCourseViewer->isOnLoadCourse()) {
    // The shadow depth bias slider hasn't been written to the renderer yet in this update, so
    // reading here keeps the value the renderer holds after the load.
    setApplicationValueToControl();
    if (pEditor != nullptr) pEditor->setAppParamToUI();
    const _sSerial::_sVector3d base = pCourseViewer->getBasePosition();
    // The characters of all slots move with the course, keeping their offset from its base
    // position: x = 12 with an old base of 10 and a new base of 100 becomes 102.
    for (sSlot& s : aSlot) {
      _sTree* tree = s.pCharacter != nullptr ? s.pCharacter->getTree() : nullptr;
      if (tree == nullptr) continue;
      _sSerial::_sMatrix34& m = tree->mtxBase;
      // The position is taken out first because m refers to the tree's own matrix and the next
      // statement overwrites it. Only the position survives; any rotation or scale in the base is
      // replaced by the unit matrix.
      const float x = m.m[0][3] + base.x - v3PrevBase.x, y = m.m[1][3] + base.y - v3PrevBase.y,
                  z = m.m[2][3] + base.z - v3PrevBase.z;
      m = _sSerial::_sMatrix34::unit;
      m.m[0][3] = x, m.m[1][3] = y, m.m[2][3] = z;
      s.pCharacter->update();
    }
    // Comes after the loop so that the cameras are aimed at the character's new place. With an
    // empty target slot they are aimed at a sphere around the course's base position instead.
    if (slot.pCharacter != nullptr) {
      focusBoth(slot.pCharacter);
    } else if (channel != nullptr) {
      const _sSerial::_sVector4d sphere = {base.x, base.y, base.z, 2.3f};
      for (int32_t h : {slViewerCamera, slOrbitCamera}) {
        if (auto* camera = dynamic_cast<cViewerCamera*>(channel->getCamera(h))) camera->focus(&sphere);
      }
    }
    if (cRenderer* renderer = cRenderer::getInstance()) {
      renderer->setLightDirection(cRenderer::kLIGHT_3, renderer->getLightDirection(cRenderer::kLIGHT_0));
    }
    if (blender != nullptr) {
      const uint32_t index = blender->getConfigIndexByName("rivalscene");
      // An index at or beyond the number of configs means that the name wasn't found. In that case
      // the list selection and the blender are left alone.
      if (index < blender->getConfigNumber()) {
        if (cListBoxUI* configs = pCourseViewer->getShaderConfigList()) configs->setSelectedItemByIndex(index);
        blender->update(index);
        blender->load(true);
      }
    }
    // With no model or no tone adjuster the tone is set to neutral explicitly, so nothing from an
    // earlier course carries over.
    if (SerialPathEvent::cToneAdjuster* tone = model != nullptr ? model->getToneAdjuster() : nullptr) {
      tone->updateByConfigID(static_cast<SerialPathEvent::cToneAdjuster::TONE_CONFIG_ID>(4), true);
    } else if (cRenderer* renderer = cRenderer::getInstance()) {
      renderer->setTone(1.0f, 1.0f, 1.0f);
    }
  }
  // 4.
  if (cListBoxUI* configs = pCourseViewer != nullptr ? pCourseViewer->getShaderConfigList() : nullptr) {
    // The list box and the blender may order their entries differently, so the selected item is
    // matched by its text, not by its position.
    if (blender != nullptr && configs->getSelectedItemIndex() < configs->getItemNumber()) {
      cListBoxUI::sItem item;
      configs->getItem(configs->getSelectedItemIndex(), item);
      const uint32_t index = blender->getConfigIndexByName(item.strText.c_str());
      if (SerialShaderConfig::cShaderConfig* config = index < blender->getConfigNumber() ? blender->getConfig(index) : nullptr) {
        // A new selection is loaded into use and shown in the editor; an unchanged one is saved
        // from the live shaders, which is how edits reach the config. The two must not run
        // together, or the shader values of the old selection could be saved under the new one.
        if (configs->isOnChangeItem()) {
          blender->update(index);
          if (pEditor != nullptr) pEditor->setAppParamToUI();
        } else {
          const cShaderDriverManager* drivers =
              cRenderer::getInstance() != nullptr ? cRenderer::getInstance()->getShaderDriverManager() : nullptr;
          // Each dynamic_cast gives null when the driver found under that name is missing or of
          // another class, so save can receive null pointers.
          if (drivers != nullptr) {
            config->save(dynamic_cast<cCarShader*>(drivers->getShaderDriverByName("car")),
                         dynamic_cast<cCourseShader*>(drivers->getShaderDriverByName("course")),
                         dynamic_cast<cZorletaShader*>(drivers->getShaderDriverByName("zorleta")), true);
          }
        }
      }
    }
  }
  // 5.
  if (pEditor != nullptr && pCourseViewer != nullptr) {
    const cCheckBoxUI* edit = pCourseViewer->getEditShaderConfigCheckBox();
    pEditor->setEnableEdit(edit != nullptr && edit->isChecked());
  }
  // 6.
  if (pTarget != nullptr && pTarget->isOnChanged()) {
    // These refills must come before the copies into the slot further down. Otherwise the list
    // selections and blend of the previous target would be written into the new slot.
    updateHandRadioButton();
    updateEyeRadioButton();
    updateExpressionUI();
    updateMotionUI();
    updateTargetUI();
    if (slot.pCharacter != nullptr) {
      if (pShowEdge != nullptr) pShowEdge->setCheck(slot.pCharacter->isEnableDrawEdge());
      if (pShowEntity != nullptr) pShowEntity->setCheck(slot.pCharacter->isEnableDrawEntity());
      if (pMistLens != nullptr) pMistLens->setCheck(slot.pCharacter->isEnableMistLens());
      if (pMotion != nullptr) {
        // Replaces the check that updateMotionUI has just set from bMotionOn alone. A slot with
        // motion switched on but unavailable shows an empty box, while its bMotionOn stays true.
        pMotion->setCheck(slot.bMotionAvailable && slot.bMotionOn);
        pMotion->setEnableReactUser(slot.bMotionAvailable);
      }
    }
  }
  // 7.
  if (cRivalObject* c = slot.pCharacter) {
    // Hands, eye and tail are sent to the character only when the user's choice changes, whereas
    // the facial values below are copied into the slot at each update.
    if (pLeftHand != nullptr && pLeftHand->isOnChanged()) {
      c->setHand(cRivalObject::HAND_SIDE_LEFT, static_cast<cRivalObject::HAND_SHAPE_ID>(selectedParam(pLeftHand)));
    }
    if (pRightHand != nullptr && pRightHand->isOnChanged()) {
      c->setHand(cRivalObject::HAND_SIDE_RIGHT, static_cast<cRivalObject::HAND_SHAPE_ID>(selectedParam(pRightHand)));
    }
    if (pEye != nullptr && pEye->isOnChanged()) c->setEye(selectedParam(pEye));
    if (pTail != nullptr && pTail->isOnChanged()) c->setTail(selectedParam(pTail));
    for (cCheckBoxUI* box : {pShowEntity, pShowEdge}) {
      if (box != nullptr) box->setEnableReactUser(true);
    }
    if (pShowEntity != nullptr && pShowEntity->isOnReleased()) c->setEnableDrawEntity(pShowEntity->isChecked());
    if (pShowEdge != nullptr && pShowEdge->isOnReleased()) c->setEnableDrawEdge(pShowEdge->isChecked());
    if (pMistLens != nullptr && pMistLens->isOnReleased()) c->setEnableMistLens(pMistLens->isChecked());
    // The lists and the blend slider can be operated only while the face is frozen.
    // updateExpressionUI applies the same rule after a change of target.
    if (pFreezeFacial != nullptr && pFreezeFacial->isOnReleased()) {
      slot.bFreezeFacial = pFreezeFacial->isChecked();
      for (cListBoxUI* l : {apExpression[0], apSound[0], apExpression[1], apSound[1]}) {
        if (l != nullptr) l->setEnableReactUser(slot.bFreezeFacial);
      }
      if (pBlend != nullptr) pBlend->setEnableReactUser(slot.bFreezeFacial);
    }
    // An empty list would make selectedParam return 0 and wipe the stored choice, so the slot is
    // written only when there are items.
    if (apExpression[0] != nullptr && apExpression[0]->getItemNumber() != 0) slot.ulExpressionA = selectedParam(apExpression[0]);
    if (apSound[0] != nullptr && apSound[0]->getItemNumber() != 0) {
      slot.eSoundA = static_cast<cRivalObject::SOUND_ID>(selectedParam(apSound[0]));
    }
    if (apExpression[1] != nullptr && apExpression[1]->getItemNumber() != 0) slot.ulExpressionB = selectedParam(apExpression[1]);
    if (apSound[1] != nullptr && apSound[1]->getItemNumber() != 0) {
      slot.eSoundB = static_cast<cRivalObject::SOUND_ID>(selectedParam(apSound[1]));
    }
    slot.fBlend = value(pBlend);
    if (pMotion != nullptr && pMotion->isOnReleased()) slot.bMotionOn = pMotion->isChecked();
  } else {
    // An empty slot has nothing to draw, so both boxes are cleared and locked. The branch above
    // unlocks them once a character is there.
    for (cCheckBoxUI* box : {pShowEntity, pShowEdge}) {
      if (box == nullptr) continue;
      box->setCheck(false);
      box->setEnableReactUser(false);
    }
  }
  // 8.
  if (pCameraRadio != nullptr && channel != nullptr) {
    if (pCameraRadio->isOnChanged()) channel->interpolate(static_cast<int32_t>(selectedParam(pCameraRadio)), 200);
    const bool orbit = static_cast<int32_t>(selectedParam(pCameraRadio)) == slOrbitCamera;
    if (pTracePosition != nullptr) pTracePosition->setEnableReactUser(orbit);
    if (pTraceRotation != nullptr) pTraceRotation->setEnableReactUser(orbit);
  }
  // 9.
  if (channel != nullptr && pFovY != nullptr) {
    // Both cameras get the same angle, including the inactive one, so a switch between them
    // doesn't change the zoom. The projection has to be flagged for rebuilding, as it depends on
    // the angle.
    for (int32_t h : {slOrbitCamera, slViewerCamera}) {
      if (cCamera* camera = channel->getCamera(h)) {
        camera->fFovY = pFovY->getValue() * kDegToRad;
        camera->bUpdateProjection = true;
      }
    }
  }
  // 10.
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->setCharacterShadowDepthBias(value(pShadowDepthBias));
  // 11.
  if (pRivalScene != nullptr) {
    if (pSaveButton != nullptr && pSaveButton->isOnReleased()) pRivalScene->serializeEdgeTransparency(kEdgeTransparency);
    // The sliders are refreshed in the same update as the load. Without that, the next
    // setControlValueToApplication would overwrite the loaded values with the old slider
    // positions.
    if (pLoadButton != nullptr && pLoadButton->isOnReleased()) {
      pRivalScene->deserializeEdgeTransparency(kEdgeTransparency);
      setApplicationValueToControl();
    }
  }
}

// ---- Refill operations ----

void seqCharacterViewer::updateHandRadioButton() {
  const cRivalObject* c = aSlot[getTarget()].pCharacter;
  for (auto [r, side] : {std::pair{pLeftHand, cRivalObject::HAND_SIDE_LEFT}, std::pair{pRightHand, cRivalObject::HAND_SIDE_RIGHT}}) {
    if (r == nullptr) continue;
    for (uint32_t i = 0; i < r->getItemNumber(); ++i) {
      cRadioButtonUI::sItem item;
      r->getItem(i, item);
      item.bEnable = c != nullptr && c->isAvailableHand(side, static_cast<cRivalObject::HAND_SHAPE_ID>(i));
      r->setItem(i, item);
    }
    if (c != nullptr) selectByParam(r, c->getHand(side));
  }
}

// Only available eyes are listed, so positions and ids drift apart. With eyes 0, 3 and 7
// available, eye 3 is labelled "ex03" and sits at position 1, which is why the selection goes
// through selectByParam.
void seqCharacterViewer::updateEyeRadioButton() {
  if (pEye == nullptr) return;
  pEye->removeAllItems();
  const cRivalObject* c = aSlot[getTarget()].pCharacter;
  if (c == nullptr) return;
  for (uint32_t i = 0; i < 20; ++i) {
    if (!c->isAvailableEye(i)) continue;
    char text[16];
    std::snprintf(text, sizeof text, "ex%02lu", static_cast<unsigned long>(i));
    pEye->addItem(text, i, true);
  }
  selectByParam(pEye, c->getEye());
}

// Refills the tail items. The map key is both the number in the label and the item's param, so
// choosing "osage_04" makes updateUI call setTail(4).
void seqCharacterViewer::updateTargetUI() {
  if (pTail == nullptr) return;
  pTail->removeAllItems();
  const cRivalObject* c = aSlot[getTarget()].pCharacter;
  if (c == nullptr) return;
  for (const auto& [key, model] : c->getTailMap()) {
    (void)model;
    char text[24];
    std::snprintf(text, sizeof text, "osage_%02lu", static_cast<unsigned long>(key));
    pTail->addItem(text, key, true);
  }
}

void seqCharacterViewer::updateMotionUI() {
  if (pMotion == nullptr) return;
  const sSlot& slot = aSlot[getTarget()];
  if (slot.pCharacter == nullptr) {
    pMotion->setEnableReactUser(false);
    return;
  }
  pMotion->setEnableReactUser(slot.bMotionAvailable);
  pMotion->setCheck(slot.bMotionOn);
}

// Rebuilds both expression lists, then restores the slot's facial choice. The reset to entry 0
// comes first and remains in force when a stored choice lies outside the new list.
void seqCharacterViewer::updateExpressionUI() {
  sSlot& slot = aSlot[getTarget()];
  for (cListBoxUI* l : apExpression) {
    if (l == nullptr) continue;
    l->removeAllItems();
    if (slot.pCharacter == nullptr) continue;
    // Integer division drops any remainder: 21 expressions and 23 expressions both give three
    // entries, EX00 to EX02.
    const uint32_t faces = slot.pCharacter->getExpressionNumber() / 7;
    for (uint32_t i = 0; i < faces; ++i) {
      char text[16];
      std::snprintf(text, sizeof text, "EX%02lu", static_cast<unsigned long>(i));
      l->addItem(text, i, true);
    }
    l->setSelectedItemByParam(0);
  }
  if (slot.pCharacter == nullptr) {
    if (pFreezeFacial != nullptr) pFreezeFacial->setCheck(false);
    return;
  }
  if (pFreezeFacial != nullptr) pFreezeFacial->setCheck(slot.bFreezeFacial);
  const uint32_t chosen[4] = {slot.ulExpressionA, slot.eSoundA, slot.ulExpressionB, slot.eSoundB};
  cListBoxUI* lists[4] = {apExpression[0], apSound[0], apExpression[1], apSound[1]};
  for (int i = 0; i < 4; ++i) {
    if (lists[i] == nullptr) continue;
    // The stored ids can serve as positions here because these lists are filled without gaps, each
    // item's param being its position.
    if (lists[i]->getItemNumber() != 0 && chosen[i] < lists[i]->getItemNumber()) lists[i]->setSelectedItemByIndex(chosen[i]);
    lists[i]->setEnableReactUser(slot.bFreezeFacial);
  }
  if (pBlend != nullptr) {
    pBlend->setValue(slot.fBlend);
    pBlend->setEnableReactUser(slot.bFreezeFacial);
  }
}

// ---- The size and transparency readout ----

void seqCharacterViewer::drawTransparencyReadout() const {
  const _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  const _sCamera* camera = main != nullptr ? main->getAttachedCamera() : nullptr;
  if (camera == nullptr || pRivalScene == nullptr) return;
  float minimum = 0.0f, maximum = 0.0f, slope = 0.0f, offset = 0.0f;
  pRivalScene->getEdgeTransparencyModifier(&minimum, &maximum, &slope, &offset);
  // VP = projection x view; the screen rows are W x VP for a 1360 x 768 screen.
  float vp[4][4] = {};
  // The view matrix has three rows, with an implied fourth row of 0 0 0 1. The loop therefore
  // stops at k = 2, and the projection's last column is added only for c = 3.
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) sum += camera->mtxProjection.m[r][k] * camera->mtxView.m[k][c];
      if (c == 3) sum += camera->mtxProjection.m[r][3];
      vp[r][c] = sum;
    }
  }
  auto row = [&vp](int r, const _sSerial::_sVector3d& v) { return vp[r][0] * v.x + vp[r][1] * v.y + vp[r][2] * v.z + vp[r][3]; };
  for (const sSlot& slot : aSlot) {
    const _sSerial::_sMatrix34* base = slot.pCharacter != nullptr ? slot.pCharacter->getShadowClipperBaseMatrix() : nullptr;
    if (base == nullptr) continue;
    // The measured height is a vertical span of 1.7 around the shadow clipper's position, 0.2
    // above it to 1.5 below, and not the character's real outline.
    const _sSerial::_sVector3d top = {base->m[0][3], base->m[1][3] + 0.2f, base->m[2][3]};
    const _sSerial::_sVector3d bottom = {base->m[0][3], base->m[1][3] - 1.5f, base->m[2][3]};
    const float wTop = row(3, top), wBottom = row(3, bottom);
    // Both values are divisors below, so a point with w equal to 0 has no place on the screen and
    // its slot is skipped.
    if (wTop == 0.0f || wBottom == 0.0f) continue;
    // Projected y runs from -1 to 1 over the screen, so half the difference is a share of the
    // screen height: 0.5 and -0.3 give a size of 0.4.
    const float size = std::fabs(row(1, bottom) / wBottom - row(1, top) / wTop) * 0.5f;
    // The same line that setControlValueToApplication builds, held between the limits. With slope
    // 0.4, offset -0.2 and limits 0.2 and 1.0, size 0.4 gives -0.04, which is raised to 0.2.
    const float transparency = std::max(std::min(size * slope + offset, maximum), minimum);
    // Row 0 of W x VP is 680 (row 0 + row 3 of VP); row 1 is -384 row 1 + 384 row 3.
    const float sx = (680.0f * row(0, top) + 680.0f * wTop) / wTop;
    // Screen y grows downwards, hence the minus sign: a projected y of 1 lands at 0, the top edge,
    // and 0.5 lands at 192.
    const float sy = (-384.0f * row(1, top) + 384.0f * wTop) / wTop;
    char first[64], second[64];
    // The leading spaces make this prefix 13 characters long, like the one below, so the two
    // numbers line up when they have the same length.
    std::snprintf(first, sizeof first, "        SIZE:%f", static_cast<double>(size));
    std::snprintf(second, sizeof second, "TRANSPARENCY:%f", static_cast<double>(transparency));
    // Shifting left by 4 per character moves the text by half its length at 8 per character, which
    // centres it over the point. The second line does the same, 14 lower.
    _sFix::put2(static_cast<int32_t>(sx - 4.0f * static_cast<float>(std::strlen(first))), static_cast<int32_t>(sy),
                _sFix::kFIX_COLOR_WHITE, "%s", first);
    _sFix::put2(static_cast<int32_t>(sx - 4.0f * static_cast<float>(std::strlen(second))), static_cast<int32_t>(sy + 14.0f),
                _sFix::kFIX_COLOR_WHITE, "%s", second);
  }
}
