// The tone editor's page of debug controls: building it, the per-frame handling of the event
// list, the buttons and the O and L keys, and the drawing of the marks, the live tone control
// and picking a mark with the mouse. The editor owns its page; a renderer debugger, when there
// is one, shows it in its tab panel.
#include "game/scenery/ToneEditor.h"

#include <cmath>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/scenery/seam/ToneCourseModel.h"
#include "game/util/PathUtil.h"
#include "game/util/Primitive.h"
#include "game/util/Arith_local.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIControl.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

using SerialPathEvent::cPathEvent;
using SerialPathEvent::cToneAdjuster;
using SerialPathEvent::sToneConfig;
using Vec = _sSerial::_sVector3d;
using Vec2 = _sSerial::_sVector2d;

namespace {

// These three are bit masks tested on the input port, while the two below are key codes, equal to
// the ASCII codes of O and L.
constexpr unsigned long kCtrlBit = _sInterface::kKEY_CTRL;
constexpr unsigned long kAltBit = _sInterface::kKEY_ALT;
constexpr unsigned long kLeftButtonBit = _sInterface::kMOUSE_LEFT;
constexpr unsigned long kKeyO = 79;
constexpr unsigned long kKeyL = 76;

// Sets up a new control and hands it to the page, which deletes it with itself. A null label sets
// no text, and a size of {0, 0} leaves the control the size it has. The typed pointer is returned
// so the caller can keep it.
template <class T>
T* place(cNullUI* page, T* control, const char* label, Vec2 position, Vec2 size) {
  if (label != nullptr) control->setText(label);
  control->setPosition(position);
  if (size.x > 0.0f || size.y > 0.0f) control->setSize(size);
  page->addChild(control, iUIControl::kAPPEND);
  return control;
}

}  // namespace

// Takes the page out of the debugger's panel as well, so the panel is not left with a deleted
// child.
cToneEditor::~cToneEditor() { destroy(); }

// Asked for anew each time and not stored, so the editor follows a debugger that comes or goes.
// Null means there is no debugger or it has no panel.
iUIControl* cToneEditor::debuggerTabs() {
  iRendererDebugger* debugger = cRenderer::getDebugger();
  return debugger != nullptr ? debugger->getTabUI() : nullptr;
}

cToneAdjuster* cToneEditor::adjuster() const {
  return pCourseModel != nullptr ? pCourseModel->getToneAdjuster() : nullptr;
}

// Follows the adjuster's own track index; ulShownTrack only records which track the list was last
// filled for in update.
cPathEvent* cToneEditor::shownTrack() const {
  const cToneAdjuster* a = adjuster();
  return a != nullptr ? a->getPathEvent(a->_ulPathEventIndex) : nullptr;
}

uint32_t cToneEditor::selectedEvent() const {
  const cPathEvent* t = shownTrack();
  if (t == nullptr || pEventList == nullptr) return kNoEvent;
  // The list is rebuilt in event order: an item's position is its event's index.
  const uint32_t i = static_cast<uint32_t>(pEventList->getSelectedItemIndex());
  // A negative list index becomes a huge number through the cast and fails the first test. The
  // second test covers a track that has lost events since the list was filled.
  return i < pEventList->getItemNumber() && i < t->getEventNumber() ? i : kNoEvent;
}

void cToneEditor::initialize(iToneCourseModel* courseModel, const cPathUtil* path, uint32_t weather, uint32_t time) {
  // A second call replaces the page instead of leaving the old one in the panel.
  destroy();
  // Set before the list is filled, since adjuster reads the model.
  pCourseModel = courseModel;
  pPath = path;
  pPage = new cNullUI();
  pPage->setName("tone");
  pPage->setEnableVisible(false);
  pEventList = new cListBoxUI();
  pEventList->setPosition({12, 12});
  pEventList->setSize({160, 16});
  refleshEventList();
  pPage->addChild(pEventList, iUIControl::kAPPEND);
  pRemove = place(pPage, new cButtonUI(), "remove", {12, 32}, {96, 20});
  pAddOver = place(pPage, new cButtonUI(), "add over", {12, 56}, {96, 20});
  pAddUnder = place(pPage, new cButtonUI(), "add under", {12, 80}, {96, 20});
  pAddMiddle = place(pPage, new cButtonUI(), "add middle", {12, 104}, {96, 20});
  pStatus = place(pPage, new cTextUI(), "current path:", {12, 143}, {0, 0});
  pShowMark = place(pPage, new cCheckBoxUI(), "show mark", {12, 144}, {0, 0});
  pShowMark->setCheck(true);
  apButton[kSAVE] = place(pPage, new cButtonUI(), "save", {112, 32}, {48, 20});
  apButton[kFLUSH] = place(pPage, new cButtonUI(), "flush", {112, 104}, {48, 20});
  apButton[kLOAD] = place(pPage, new cButtonUI(), "load", {112, 56}, {48, 20});
  struct Slider {
    const char* label;
    float y, max, value;
  };
  // The rows are taken by index, so their order has to be that of the slider ids used in draw. The
  // starting values show only until draw copies the adjuster's values in, as tone control starts
  // unticked.
  const Slider sliders[kSLIDER_MAX] = {
      {"contrast", 24, 2.0f, 1.0f}, {"brightness", 54, 4.0f, 1.0f}, {"saturation", 84, 4.0f, 1.0f},
      {"transit velocity", 114, 0.25f, 0.05f}};
  for (uint32_t i = 0; i < kSLIDER_MAX; ++i) {
    cSliderUI* s = place(pPage, new cSliderUI(), sliders[i].label, {196, sliders[i].y}, {320, 8});
    s->setRange(0.0f, sliders[i].max);
    s->setValue(sliders[i].value);
    s->setEnableEditBox(true);
    s->setEnableSnap(true, 0.01f);
    apSlider[i] = s;
  }
  pConfigSelector = new cRadioButtonUI();
  pConfigSelector->setPosition({536, 24});
  const cToneAdjuster* a = adjuster();
  // Without a model or tone configurations the count is 0 and the selector stays without items.
  const uint32_t configs = a != nullptr && a->_vToneConfig._size > 0 ? static_cast<uint32_t>(a->_vToneConfig._size) : 0;
  for (uint32_t i = 0; i < configs; ++i) pConfigSelector->addItem(getConfigItemName(i, weather, time), i, true);
  pPage->addChild(pConfigSelector, iUIControl::kAPPEND);
  pControlTone = place(pPage, new cCheckBoxUI(), "control tone", {196, 142}, {0, 0});
  pControlTone->setCheck(false);
  // Without a debugger the page stays unattached, but it is still handled by update and deleted by
  // destroy.
  if (iUIControl* tabs = debuggerTabs()) tabs->addChild(pPage, iUIControl::kAPPEND);
}

void cToneEditor::destroy() {
  // The page stands for all its controls: they are made and dropped together, so a null page means
  // there is nothing to undo. The course model and the path are kept.
  if (pPage == nullptr) return;
  if (iUIControl* tabs = debuggerTabs()) {
    // The shown page leaves: the panel shows its first page in its place.
    if (pPage->isEnableVisible() && tabs->getChildNumber() > 0) tabs->getChild(0)->setEnableVisible(true);
    // Has to precede the delete, or the panel would hold a dangling child.
    tabs->removeChild(pPage);
  }
  delete pPage;  // with its controls
  pPage = nullptr;
  // These controls were children of the page and are gone with it, so the pointers are cleared as
  // well.
  pEventList = nullptr;
  pRemove = pAddOver = pAddUnder = pAddMiddle = nullptr;
  pStatus = nullptr;
  pShowMark = pControlTone = nullptr;
  pConfigSelector = nullptr;
  for (cButtonUI*& b : apButton) b = nullptr;
  for (cSliderUI*& s : apSlider) s = nullptr;
}

// Rebuilds the list from the track. Each item carries its event's index as parameter, which is
// what setSelectedItemByParam looks for. It has to follow every change to the track's events,
// since adding, removing or moving one can shift the indices of the others.
void cToneEditor::refleshEventList() {
  cToneAdjuster* a = adjuster();
  if (pEventList == nullptr || a == nullptr) return;
  pEventList->removeAllItems();
  if (const cPathEvent* t = a->getPathEvent(a->_ulPathEventIndex)) {
    for (uint32_t i = 0; i < t->getEventNumber(); ++i) {
      char text[64];
      formatEventItem(text, sizeof text, *t->getEvent(i));
      pEventList->addItem(text, i, true);
    }
  }
  // An index from before the rebuild may name another event by now, so the adjuster's is reset.
  a->_lEventIndex = -1;
}

void cToneEditor::update() {
  cToneAdjuster* a = adjuster();
  if (pPage == nullptr || a == nullptr) return;
  // Done before any control is handled, so that the selection below refers to the track now shown.
  if (a->_ulPathEventIndex != ulShownTrack) {
    ulShownTrack = a->_ulPathEventIndex;
    refleshEventList();
  }
  char status[64];
  formatStatus(status, sizeof status, a->_fPathIndex, a->_ulPathEventIndex);
  pStatus->setText(status);
  cPathEvent* t = shownTrack();
  const bool hasEvents = t != nullptr && t->getEventNumber() > 0;
  pRemove->setEnableReactUser(hasEvents);
  if (hasEvents) {
    if (pRemove->isOnReleased()) {
      const uint32_t i = selectedEvent();
      if (i != kNoEvent) {
        t->removeEvent(i);
        pEventList->removeItem(i);
        // Rebuilt although the item is already gone, because the later events have moved down:
        // after removing event 1, the former event 2 is event 1 and its item must say so.
        refleshEventList();
      }
    }
    const bool up = _sInterface::checkKeyboardTrg(kKeyO);
    const bool down = _sInterface::checkKeyboardTrg(kKeyL);
    // Asked again because the removal above may have changed the list. If it took the last event,
    // hasEvents is out of date, but the bounds test then gives kNoEvent.
    const uint32_t i = selectedEvent();
    if ((up || down) && i != kNoEvent) {
      const bool ctrl = _sInterface::checkStsOn(_sInterface::kPORT_1, kCtrlBit);
      const float to =
          getMovedPosition(t->getEvent(i)->fPathIndex, a->_ulPathEventIndex, ctrl, up, down, t->getPathIndexMax());
      // A moved event can pass its neighbours and change its index, so the selection is restored
      // from the index moveEvent returns and not from i.
      const uint32_t nearest = moveEvent(*t, i, to);
      refleshEventList();
      pEventList->setSelectedItemByParam(nearest);
    }
  }
  // Stands outside the hasEvents branch so that an empty track can get its first event. The event
  // goes to the adjuster's present position.
  uint32_t value = 0;
  if (t != nullptr &&
      getAddedValue(pAddOver->isOnReleased(), pAddUnder->isOnReleased(), pAddMiddle->isOnReleased(), value)) {
    t->addEvent(a->_fPathIndex, value);
    refleshEventList();
  }
  // Unticked, the sliders only display the adjuster's values, so they do not react to the user.
  const bool control = pControlTone->isChecked();
  for (cSliderUI* s : apSlider) s->setEnableReactUser(control);
  pConfigSelector->setEnableReactUser(control);
}

// Does more than draw: it also carries the slider values into the configuration and handles mouse
// picking, so both stop when it is not called. Without a camera the marks and picking are skipped,
// but the tone control still runs.
void cToneEditor::draw(_sSceneManager* manager) {
  cToneAdjuster* a = adjuster();
  if (pPage == nullptr || a == nullptr || manager == nullptr) return;
  const _sCamera* camera = manager->getAttachedCamera();
  const cPathEvent* t = shownTrack();
  const uint32_t n = t != nullptr ? t->getEventNumber() : 0;
  // 1. The marks of the next events in the direction of travel.
  if (n > 0 && pShowMark->isChecked() && pPath != nullptr && camera != nullptr) {
    // A negative position is replaced by 0 first, since converting a negative float to an unsigned
    // integer is undefined.
    const uint32_t at = a->_fPathIndex > 0.0f ? static_cast<uint32_t>(a->_fPathIndex) : 0u;
    const int32_t direction = pPath->getPathDirection(at, camera->vDirection, t->isEnableLoop());
    uint32_t marks[kMarkMax];
    const uint32_t count = getMarkEvents(*t, a->_fPathIndex, direction, marks);
    const uint32_t selected = selectedEvent();
    for (uint32_t k = 0; k < count; ++k) {
      const SerialPathEvent::sEvent& e = *t->getEvent(marks[k]);
      Vec v[4];
      // The second argument grows by 0.05 for each step of ulCount, and each further mark is 20 *
      // 0.05 = 1.0 ahead of the one before. For k = 2 and a count of 100 it is 140 * 0.05 = 7.
      getMarkVertices(pPath->getPointEx(e.fPathIndex), (20.0f * static_cast<float>(k) + static_cast<float>(_sSystem::ulCount)) * 0.05f, v);
      // The selected event's mark is drawn filled, the others as outlines.
      cPrimitive::begin(marks[k] == selected ? cPrimitive::kPRIM_POLY_3D : cPrimitive::kPRIM_LINE_3D);
      cPrimitive::setColor(_sSerial::_sColor8{getMarkColour(e.ulValue)});
      for (const Vec& p : v) cPrimitive::setVertex(p.x, p.y, p.z);
      cPrimitive::end(manager);
    }
  }
  // 2. The live tone control.
  const uint32_t s = pConfigSelector->getSelectedItemIndex();
  // The selector's index serves directly as the configuration id, so its items must stand in that
  // order. The result can be null and is tested before each use.
  sToneConfig* k = a->getConfig(static_cast<cToneAdjuster::TONE_CONFIG_ID>(s));
  if (pControlTone->isChecked()) {
    // On the draw where the box is ticked or another configuration is chosen, the values go from
    // the configuration to the sliders. Without this step the old slider positions would overwrite
    // the newly chosen configuration.
    if (k != nullptr && (pControlTone->isOnReleased() || pConfigSelector->isOnChanged())) {
      apSlider[kCONTRAST]->setValue(k->fContrast);
      apSlider[kBRIGHTNESS]->setValue(k->fBrightness);
      apSlider[kSATURATION]->setValue(k->fSaturation);
      apSlider[kTRANSIT_VELOCITY]->setValue(k->fTransitVelocity);
    } else if (k != nullptr) {
      // On the other draws the sliders lead: their values go into the configuration, where they
      // stay, and into the adjuster, where they show at once.
      k->fContrast = apSlider[kCONTRAST]->getValue();
      k->fBrightness = apSlider[kBRIGHTNESS]->getValue();
      k->fSaturation = apSlider[kSATURATION]->getValue();
      k->fTransitVelocity = apSlider[kTRANSIT_VELOCITY]->getValue();
      a->_fBrightness = k->fBrightness;
      a->_fSaturation = k->fSaturation;
      a->_fContrast = k->fContrast;
      a->_fTransitVelocity = k->fTransitVelocity;
    }
  } else {
    // On unticking, the adjuster returns to the configuration it has selected itself, which may
    // differ from the one just edited.
    if (pControlTone->isOnReleased()) {
      if (const sToneConfig* c = a->getConfig(a->_eConfigID)) {
        a->_fBrightness = c->fBrightness;
        a->_fSaturation = c->fSaturation;
        a->_fContrast = c->fContrast;
        a->_fTransitVelocity = c->fTransitVelocity;
      }
    }
    apSlider[kCONTRAST]->setValue(a->_fContrast);
    apSlider[kBRIGHTNESS]->setValue(a->_fBrightness);
    apSlider[kSATURATION]->setValue(a->_fSaturation);
    apSlider[kTRANSIT_VELOCITY]->setValue(a->_fTransitVelocity);
  }
  // 3. "flush" is read and does nothing.
  (void)isOnReleased(kFLUSH);
  // 4. Picking a mark with the left button, neither Alt nor Ctrl held.
  iRendererDebugger* debugger = cRenderer::getDebugger();
  if (debugger == nullptr || camera == nullptr || pPath == nullptr || t == nullptr) return;
  if (!_sInterface::checkTrgOn(_sInterface::kPORT_1, kLeftButtonBit) ||
      _sInterface::checkStsOn(_sInterface::kPORT_1, kAltBit) || _sInterface::checkStsOn(_sInterface::kPORT_1, kCtrlBit)) {
    return;
  }
  const Vec2 mouse{static_cast<float>(_sInterface::getMousePosX()), static_cast<float>(_sInterface::getMousePosY())};
  // A click on the debugger's panel is the panel's, not a pick.
  if (iUIControl* tabs = debugger->getTabUI()) {
    // The mouse position is made relative to the panel for the test. A hidden debugger does not
    // hold back the pick.
    if (debugger->isEnableVisible() && tabs->isOverlapped(uiSub(mouse, tabs->getPosition()))) return;
  }
  // Both sizes are divisors below.
  if (_sSystem::ulWindowSizeX == 0 || _sSystem::ulWindowSizeY == 0) return;
  // Half the height of the near plane. With a vertical field of view of 90 degrees and a near
  // distance of 1 it is 1, so the mouse at the top edge gives y = 1, the middle 0 and the bottom
  // edge -1. For x the same range is widened by the aspect ratio.
  const float h = std::tan(camera->fFovY * 0.5f) * camera->fNear;
  const float y = -2.0f * (mouse.y / static_cast<float>(_sSystem::ulWindowSizeY) - 0.5f) * h;
  const float x = 2.0f * (mouse.x / static_cast<float>(_sSystem::ulWindowSizeX) - 0.5f) * h * camera->fAspect;
  const _sSerial::_sMatrix34& m = camera->mtxView;
  // Turns the near-plane point (x, y, -near) from camera to world space. The view matrix's
  // rotation is applied transposed, which for a pure rotation is its inverse; the minus sign is
  // there because the camera looks along its negative z axis.
  const Vec d = arith::normalize(Vec{x * m.m[0][0] + y * m.m[1][0] - camera->fNear * m.m[2][0],
                                     x * m.m[0][1] + y * m.m[1][1] - camera->fNear * m.m[2][1],
                                     x * m.m[0][2] + y * m.m[1][2] - camera->fNear * m.m[2][2]});
  const Vec origin = arith::madd(camera->vPosition, d, camera->fNear);
  for (uint32_t i = 0; i < n; ++i) {
    // Here i is the event index that the list items carry as parameter. The loop goes on after a
    // hit, so where marks overlap the highest index stays selected.
    if (isMarkHit(origin, d, pPath->getPointEx(t->getEvent(i)->fPathIndex))) pEventList->setSelectedItemByParam(i);
  }
}

// Gives false for an id out of range, and for any button before initialize or after destroy, when
// the pointers are null.
bool cToneEditor::isOnReleased(BUTTON_ID id) const {
  return id < kBUTTON_MAX && apButton[id] != nullptr && apButton[id]->isOnReleased();
}
