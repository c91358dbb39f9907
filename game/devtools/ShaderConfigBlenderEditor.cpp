// cShaderConfigBlenderEditor: the "blender" page, its lists, and the frame that ties the
// selected configuration, the sliders and the shader drivers together.
#include "game/devtools/ShaderConfigBlenderEditor.h"

#include <cstdarg>
#include <cstdio>

#include "game/renderer/Renderer.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

using SerialPathEvent::cPathEvent;
using SerialShaderConfig::cShaderConfig;
using Vec2 = _sSerial::_sVector2d;
using Slider = cShaderConfigEditor::SLIDER_ID;

namespace {

constexpr Vec2 kLabelScale{1.0f, 0.75f};
constexpr Vec2 kListSize{176.0f, 16.0f};
constexpr Vec2 kSmallButton{40.0f, 20.0f};
constexpr Vec2 kButton{64.0f, 20.0f};

template <class T>
T* placed(T* control, iUIControl* page, const Vec2& position) {
  control->setPosition(position);
  page->addChild(control, iUIControl::kAPPEND);
  return control;
}

cTextUI* text(iUIControl* page, const char* label, const Vec2& position) {
  auto* t = placed(new cTextUI, page, position);
  t->setText(label);
  return t;
}

cButtonUI* button(iUIControl* page, const char* label, const Vec2& position, const Vec2& size) {
  auto* b = placed(new cButtonUI, page, position);
  b->setText(label);
  b->setSize(size);
  return b;
}

uint32_t eventsOf(const cPathEvent* track) { return track != nullptr ? track->getEventNumber() : 0u; }

}  // namespace

cShaderConfigBlenderEditor::cShaderConfigBlenderEditor() = default;

cShaderConfigBlenderEditor::~cShaderConfigBlenderEditor() { destroy(); }

void cShaderConfigBlenderEditor::initialize(SerialShaderConfig::cShaderConfigBlender* blender) {
  destroy();
  // 1.
  pBlender = blender;
  pEditor = std::make_unique<cShaderConfigEditor>();
  pEditor->initialize(false);
  pEditor->setEnableEdit(false);
  // 2.
  cTabUI* tab = pEditor->getTabUI();
  auto* page = new cNullUI;
  page->setName("blender");
  tab->addChild(page, 0);
  for (uint32_t i = 0; i < tab->getChildNumber(); ++i) tab->getChild(i)->setEnableVisible(false);
  page->setEnableVisible(true);
  // 3.
  pCurrentPath = text(page, "current path:0.0f", {8.0f, 80.0f});
  apCheckBox[kCHECK_BOX_ID_EDIT] = placed(new cCheckBoxUI, page, {8.0f, 16.0f});
  apCheckBox[kCHECK_BOX_ID_EDIT]->setText("edit");
  apButton[kBUTTON_ID_SAVE] = button(page, "save", {358.0f, 16.0f}, kSmallButton);
  apButton[kBUTTON_ID_LOAD] = button(page, "load", {358.0f, 40.0f}, kSmallButton);
  apListBox[kLIST_BOX_ID_EVENT] = placed(new cListBoxUI, page, {8.0f, 96.0f});
  apListBox[kLIST_BOX_ID_EVENT]->setSize(kListSize);
  refleshEventList();
  text(page, "event:", {12.0f, 96.0f})->setTextScale(kLabelScale);
  apButton[kBUTTON_ID_ADD_EVENT] = button(page, "add", {8.0f, 116.0f}, kButton);
  apButton[kBUTTON_ID_REMOVE_EVENT] = button(page, "remove", {76.0f, 116.0f}, kButton);
  apListBox[kLIST_BOX_ID_CONFIG] = placed(new cListBoxUI, page, {196.0f, 96.0f});
  apListBox[kLIST_BOX_ID_CONFIG]->setSize(kListSize);
  text(page, "config:", {200.0f, 96.0f})->setTextScale(kLabelScale);
  apButton[kBUTTON_ID_ADD_CONFIG] = button(page, "add", {196.0f, 96.0f}, kButton);
  apButton[kBUTTON_ID_ADD_CONFIG]->setEnableVisible(false);
  apButton[kBUTTON_ID_REMOVE_CONFIG] = button(page, "remove", {264.0f, 96.0f}, kButton);
  apButton[kBUTTON_ID_REMOVE_CONFIG]->setEnableVisible(false);
  auto* messages = placed(new cTextBoxUI, page, {8.0f, 176.0f});
  messages->setSize({tab->getSize().x - 16.0f, tab->getSize().y - 184.0f});
  messages->setLineNumberMax(kMessageLineMax);
  apTextBox[kTEXT_BOX_ID_MESSAGE] = messages;
  refleshConfigList();
  // 4. Nothing but "edit" reacts until it is checked.
  setEnableReactUser(false);
  apCheckBox[kCHECK_BOX_ID_EDIT]->setEnableReactUser(true);
}

void cShaderConfigBlenderEditor::destroy() {
  // The inner editor's tab holds the page and every control.
  if (pEditor != nullptr) pEditor->destroy();
  pEditor.reset();
  pCurrentPath = nullptr;
  for (cCheckBoxUI*& c : apCheckBox) c = nullptr;
  for (cTextBoxUI*& t : apTextBox) t = nullptr;
  for (cListBoxUI*& l : apListBox) l = nullptr;
  for (cButtonUI*& b : apButton) b = nullptr;
}

void cShaderConfigBlenderEditor::update() {
  if (pEditor != nullptr) pEditor->update();
}

cTabUI* cShaderConfigBlenderEditor::getTabUI() const { return pEditor != nullptr ? pEditor->getTabUI() : nullptr; }

bool cShaderConfigBlenderEditor::isUpdatedCarShaderParam(bool) const {
  return pEditor != nullptr && pEditor->isOnReleasedUpdate();
}

bool cShaderConfigBlenderEditor::isEditChecked() const {
  const cCheckBoxUI* edit = apCheckBox[kCHECK_BOX_ID_EDIT];
  return edit != nullptr && edit->isChecked();
}

void cShaderConfigBlenderEditor::setEnableReactUser(bool) {
  const bool on = isEditChecked();
  for (cCheckBoxUI* c : apCheckBox) {
    if (c != nullptr) c->setEnableReactUser(on);
  }
  for (cListBoxUI* l : apListBox) {
    if (l != nullptr) l->setEnableReactUser(on);
  }
  for (cButtonUI* b : apButton) {
    if (b != nullptr) b->setEnableReactUser(on);
  }
}

void cShaderConfigBlenderEditor::updateSaveReaction() {
  cButtonUI* save = apButton[kBUTTON_ID_SAVE];
  if (save == nullptr || pBlender == nullptr) return;
  const bool tracks = eventsOf(pBlender->getPathEvent(0)) > 0 && eventsOf(pBlender->getPathEvent(1)) > 0;
  save->setEnableReactUser(isEditChecked() && tracks);
}

// ---- Lists ----

void cShaderConfigBlenderEditor::refleshEventList() {
  cListBoxUI* list = apListBox[kLIST_BOX_ID_EVENT];
  if (pBlender == nullptr || list == nullptr) return;
  list->removeAllItems();
  const cPathEvent* track = pBlender->getPathEvent(0);
  for (uint32_t i = 0; i < eventsOf(track); ++i) {
    const SerialPathEvent::sEvent* event = track->getEvent(i);
    const cShaderConfig* config = pBlender->getConfig(event->ulValue);
    char item[kMessageSize];
    std::snprintf(item, sizeof item, "%6.2f_%s", static_cast<double>(event->fPathIndex),
                  config != nullptr ? config->sName.getText() : "");
    list->addItem(item, i, true);
  }
  updateSaveReaction();
}

void cShaderConfigBlenderEditor::refleshConfigList() {
  cListBoxUI* list = apListBox[kLIST_BOX_ID_CONFIG];
  if (list == nullptr) return;
  list->removeAllItems();
  if (pBlender == nullptr) return;
  for (uint32_t i = 0; i < pBlender->getConfigNumber(); ++i) {
    const cShaderConfig* config = pBlender->getConfig(i);
    list->addItem(config != nullptr ? config->sName.getText() : "", i, true);
  }
}

bool cShaderConfigBlenderEditor::getSelectedConfig(uint32_t& index) const {
  const cListBoxUI* list = apListBox[kLIST_BOX_ID_CONFIG];
  if (list == nullptr || list->getItemNumber() == 0) return false;
  const uint32_t selected = list->getSelectedItemIndex();
  if (selected >= list->getItemNumber()) return false;
  cListBoxUI::sItem item;
  list->getItem(selected, item);
  index = item.ulParam;
  return true;
}

// ---- Frame ----

void cShaderConfigBlenderEditor::applyConfig(uint32_t index) const {
  pBlender->update(index);
  pBlender->load(true);
}

void cShaderConfigBlenderEditor::writeSliders(uint32_t index) const {
  const auto value = [this](Slider id) {
    const cSliderUI* slider = pEditor->getSlider(id);
    return slider != nullptr ? slider->getValue() : 0.0f;
  };
  const auto triple = [&value](Slider first) {
    return _sSerial::_sVector3d{value(first), value(static_cast<Slider>(first + 1)),
                                value(static_cast<Slider>(first + 2))};
  };
  if (cShaderConfig* config = pBlender->getConfig(index)) {
    config->fCourseDistanceScale = value(Slider::kSLIDER_ID_COURSE_DISTANCE_SCALE);
    if (const cRenderer* renderer = cRenderer::getInstance()) {
      config->v3CourseShadowMapLightDirection = renderer->getLightDirection(cRenderer::kLIGHT_1);
      config->v3CourseSunDirection = renderer->getLightDirection(cRenderer::kLIGHT_0);
    }
    config->v3CourseSunColor = triple(Slider::kSLIDER_ID_COURSE_SUN_COLOR_R);
    config->v3CourseMieColor = triple(Slider::kSLIDER_ID_COURSE_MIE_COLOR_R);
    config->v3CourseRayleighColor = triple(Slider::kSLIDER_ID_COURSE_RAYLEIGH_COLOR_R);
    config->fCourseWhiteScale = value(Slider::kSLIDER_ID_COURSE_WHITE_SCALE);
    config->fCarFogScale = value(Slider::kSLIDER_ID_CAR_FOG_SCALE);
    config->v3CarFogColor = triple(Slider::kSLIDER_ID_CAR_FOG_COLOR_R);
    config->v4CarSpecularModulator.x = value(Slider::kSLIDER_ID_CAR_SPECULAR_FRESNEL_BIAS);
    config->v4CarSpecularModulator.y = value(Slider::kSLIDER_ID_CAR_SPECULAR_FRESNEL_SCALE);
  }
  // The car's shadow and fresnel scales belong to the static configuration, whichever is
  // selected.
  if (cShaderConfig* fixed = pBlender->getConfig(pBlender->getStaticConfigIndex())) {
    fixed->v3CarShadowScale = triple(Slider::kSLIDER_ID_CAR_SHADOW_SCALE_R);
    fixed->v3CarFresnelScale = triple(Slider::kSLIDER_ID_CAR_FRESNEL_SCALE_R);
  }
}

void cShaderConfigBlenderEditor::draw(float pathPosition, COURSE_TIME) {
  if (pEditor == nullptr) return;
  // The selection as it stands at the start of the frame.
  uint32_t selected = 0;
  const bool hasSelected = getSelectedConfig(selected);
  // 1.
  const bool edit = isEditChecked();
  const cButtonUI* load = apButton[kBUTTON_ID_LOAD];
  const cCheckBoxUI* editBox = apCheckBox[kCHECK_BOX_ID_EDIT];
  if (load->isOnReleased() && pBlender != nullptr) {
    // 2. The first event's configuration supplies the car scales of what is applied next.
    const cPathEvent* track = pBlender->getPathEvent(0);
    if (eventsOf(track) > 0) pBlender->setStaticConfigIndex(track->getEvent(0)->ulValue);
    if (hasSelected) applyConfig(selected);
    refleshEventList();
    refleshConfigList();
  } else if (editBox->isOnReleased() && pBlender != nullptr) {
    // 3.
    setEnableReactUser(edit);
    apCheckBox[kCHECK_BOX_ID_EDIT]->setEnableReactUser(true);
    updateSaveReaction();
    bOccupied = true;
    pEditor->setEnableEdit(false);
    if (hasSelected) applyConfig(selected);
  } else if (edit && pBlender != nullptr) {
    // 4.
    bOccupied = true;
    if (apListBox[kLIST_BOX_ID_CONFIG]->isOnChangeItem()) {
      // 4.1 The sliders take the new configuration's values in the last step.
      pEditor->setEnableEdit(false);
      if (hasSelected) applyConfig(selected);
    } else if (hasSelected) {
      // 4.2
      pEditor->setEnableEdit(true);
      writeSliders(selected);
      applyConfig(selected);
    } else {
      pEditor->setEnableEdit(true);
    }
    // 4.3
    if (apButton[kBUTTON_ID_ADD_EVENT]->isOnReleased() && pBlender->getConfigNumber() > 0 && hasSelected) {
      if (cPathEvent* track = pBlender->getPathEvent(0)) {
        track->addEvent(pathPosition, selected);
        refleshEventList();
      }
    }
    // 4.4
    cPathEvent* track = pBlender->getPathEvent(0);
    if (apButton[kBUTTON_ID_REMOVE_EVENT]->isOnReleased() && eventsOf(track) > 0) {
      const cListBoxUI* events = apListBox[kLIST_BOX_ID_EVENT];
      const uint32_t at = events->getSelectedItemIndex();
      if (at < events->getItemNumber()) {
        cListBoxUI::sItem item;
        events->getItem(at, item);
        track->removeEvent(item.ulParam);
        refleshEventList();
      }
    }
  } else if (!edit) {
    // 5.
    bOccupied = false;
    pEditor->setEnableEdit(false);
  }
  // 6.
  setAppParamToUI(pathPosition);
  pEditor->draw();
}

void cShaderConfigBlenderEditor::setAppParamToUI(float pathPosition) {
  if (pEditor == nullptr) return;
  pEditor->setAppParamToUI();
  if (pBlender == nullptr || pCurrentPath == nullptr) return;
  char line[64];
  std::snprintf(line, sizeof line, "current path:%8.3f", static_cast<double>(pathPosition));
  pCurrentPath->setText(line);
}

void cShaderConfigBlenderEditor::addMessage(const _sSerial::_sColor8& colour, const char* format, ...) {
  cTextBoxUI* box = apTextBox[kTEXT_BOX_ID_MESSAGE];
  if (box == nullptr || format == nullptr) return;
  char line[kMessageSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  box->addLine(colour, {1.0f, 1.0f}, line);
}
