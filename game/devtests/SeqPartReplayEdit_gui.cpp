// seqPartReplayEdit: the control window "PartReplayEdit" (eight pages of debug controls) and
// what its controls do each frame.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/camera/XsiCamera.h"
#include "game/course/Course.h"
#include "game/devtests/SeqPartReplayEdit.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/RivalDB.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/PathUtil.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"

namespace {

constexpr const char* kWin32Only = "Win32限定機能です";
constexpr const char* kPageNames[8] = {"System", "Course", "Camera", "Car1", "Car2", "Replay", "Graph", "WireCar"};
// The values index both kPageNames and gui.apPage, so the three have to keep the same order. The
// car pages are reached as kCAR1 + i, which needs kCAR2 right after kCAR1.
enum PAGE : int32_t { kSYSTEM, kCOURSE, kCAMERA, kCAR1, kCAR2, kREPLAY, kGRAPH, kWIRECAR };

// Counts 8 pixels per byte, so it fits single-byte labels: "Path-" gives 40.
float labelWidth(const char* text) { return 8.0f * static_cast<float>(std::strlen(text)); }

cButtonUI* button(iUIControl* page, const char* text, float x, float y, float w, float h = 18.0f) {
  auto* b = new cButtonUI;
  b->setText(text);
  b->setPosition({x, y});
  b->setSize({w, h});
  page->addChild(b, iUIControl::kAPPEND);
  return b;
}

cCheckBoxUI* checkBox(iUIControl* page, const char* text, float x, float y) {
  auto* c = new cCheckBoxUI;
  c->setText(text);
  c->setPosition({x, y});
  c->setCheck(false);
  c->setEnableReactUser(true);
  page->addChild(c, iUIControl::kAPPEND);
  return c;
}

cRadioButtonUI* radio(iUIControl* page, const char* name, float x, float y) {
  auto* r = new cRadioButtonUI;
  r->setName(name);
  r->setPosition({x, y});
  page->addChild(r, iUIControl::kAPPEND);
  return r;
}

cSliderUI* slider(iUIControl* page, const char* text, float y, float min, float max, float snap, float value) {
  auto* s = new cSliderUI;
  s->setText(text);
  s->setPosition({8.0f, y});
  s->setSize({400.0f, 6.0f});
  s->setRange(min, max);
  s->setEnableSnap(true, snap);
  s->setEnableShowText(true);
  s->setValue(value);
  page->addChild(s, iUIControl::kAPPEND);
  return s;
}

cTextUI* text(iUIControl* page, const char* label, float x, float y) {
  auto* t = new cTextUI;
  t->setText(label);
  t->setPosition({x, y});
  page->addChild(t, iUIControl::kAPPEND);
  return t;
}

// The parameter of each item is the step itself, so updateGui can use the selectedParam result
// directly as a number of path points.
void pathSteps(cRadioButtonUI* list) {
  list->addItem("100", 100, true);
  list->addItem(" 50", 50, true);
  list->addItem(" 10", 10, true);
  list->addItem("  1", 1, true);
  list->setSelectedItemByParam(100);
}

}  // namespace

// A missing or empty list gives 0, which is also a valid parameter, so callers cannot tell the two
// apart.
long seqPartReplayEdit::selectedParam(const cRadioButtonUI* list) {
  if (list == nullptr || list->getItemNumber() == 0) return 0;
  cRadioButtonUI::sItem item;
  list->getItem(list->getSelectedItemIndex(), item);
  // Parameters are 32-bit words: negative ones come back as written.
  return static_cast<long>(static_cast<int32_t>(item.ulParam));
}

// Lets code operate a control as if the user had. The pointer is only compared with the controls
// that updateGui asks about. The entry lasts until the next updateGui, which drops it without
// effect if the window is hidden or minimized.
void seqPartReplayEdit::queueRelease(const iUIControl* control) {
  if (control != nullptr) vecQueuedReleases.push_back(control);
}

// A queued entry wins over the control's own state. Otherwise a button answers with its release
// and a radio list with a change of selection; a control that is neither kind reports only through
// the queue. Asking does not remove the entry, so repeated checks within one updateGui agree, and
// a control queued twice still acts once.
bool seqPartReplayEdit::released(const iUIControl* control) const {
  if (control == nullptr) return false;
  if (std::find(vecQueuedReleases.begin(), vecQueuedReleases.end(), control) != vecQueuedReleases.end()) return true;
  if (const auto* b = dynamic_cast<const cButtonUI*>(control)) return b->isOnReleased();
  if (const auto* r = dynamic_cast<const cRadioButtonUI*>(control)) return r->isOnChanged();
  return false;
}

// Builds the whole window and can be called again, because termGui first removes the previous one.
// The pages have to exist before the controls and before initGui_carTab, which looks its page up
// in gui.apPage.
void seqPartReplayEdit::initGui() {
  termGui();
  gui = sGui{};
  auto* tab = new cTabUI;
  gui.pTab = tab;
  tab->setName("PartReplayEdit");
  tab->setPosition({1240.0f, 124.0f});
  tab->setSize({512.0f, 512.0f});
  tab->minimize(true);
  // Without a debugger or its top control the tab is still built and kept in gui.pTab, just not
  // attached to a parent.
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) top->addChild(tab, iUIControl::kAPPEND);
  }
  for (int32_t i = 0; i < 8; ++i) {
    auto* page = new cNullUI;
    page->setName(kPageNames[i]);
    // Only the first page starts visible.
    page->setEnableVisible(i == kSYSTEM);
    tab->addChild(page, iUIControl::kAPPEND);
    gui.apPage[i] = page;
  }
  // System.
  gui.pExit = button(gui.apPage[kSYSTEM], "Exit", 8.0f, 16.0f, 48.0f);
  // Course.
  iUIControl* course = gui.apPage[kCOURSE];
  const cCourseDB* courses = cCourseDB::_pInstance;
  // With no course database the list stays empty, and the controls below it move up.
  const int32_t n = courses != nullptr ? courses->getCourseCount() : 0;
  gui.pSelCourse = radio(course, "SelCourse", 8.0f, 16.0f);
  for (int32_t i = 0; i < n; ++i) {
    const cCourseData* record = courses->getCourse(i);
    // A missing record still gets an empty row, so the row number and the parameter both remain
    // the course index.
    gui.pSelCourse->addItem(record != nullptr ? record->szName : "", static_cast<unsigned long>(i), true);
  }
  gui.pSelCourse->setSelectedItemIndex(0);
  // Places the controls below the list at 16 pixels per row, whatever the number of courses. With
  // 10 courses Direction is at 192, Weather at 240, Day/Night at 288 and Load at 336.
  const auto row = [n](int32_t k) { return static_cast<float>((n + k) * 16); };
  gui.pDirection = radio(course, "Direction", 8.0f, row(2));
  gui.pDirection->addItem("Forward", 0, true);
  gui.pDirection->addItem("Backward", 1, true);
  gui.pWeather = radio(course, "Weather", 8.0f, row(5));
  gui.pWeather->addItem("Dry", 0, true);
  gui.pWeather->addItem("Wet", 1, true);
  gui.pDayNight = radio(course, "Day/Night", 8.0f, row(8));
  gui.pDayNight->addItem("Day", 0, true);
  gui.pDayNight->addItem("Night", 1, true);
  gui.pCourseLoad = button(course, "Load", 8.0f, row(11), 48.0f);
  // Camera.
  iUIControl* camera = gui.apPage[kCAMERA];
  gui.pSelCamera = radio(camera, "SelCamera", 8.0f, 16.0f);
  // The position in this table becomes the item parameter, and updateGui writes that straight into
  // pCamera->slMode, so the order has to follow the camera's mode numbers.
  const char* modes[7] = {"STILL", "XSI", "BACKVIEW", "GAME_BACKVIEW", "GAME_ONBARD", "CUSTOM", "ANIMATION"};
  for (unsigned long m = 0; m < 7; ++m) gui.pSelCamera->addItem(modes[m], m, true);
  // Shows the mode the camera is already in, or the first item when there is no camera.
  gui.pSelCamera->setSelectedItemByParam(pCamera != nullptr ? static_cast<unsigned long>(pCamera->slMode) : 0);
  gui.pCamPathStep = radio(camera, "PathOnCamStep", 8.0f, 144.0f);
  pathSteps(gui.pCamPathStep);
  char line[64];
  std::snprintf(line, sizeof line, "PATH: %ld", static_cast<long>(slCameraPathIndex));
  gui.pCamPathText = text(camera, line, 8.0f, 224.0f);
  gui.pPathCamMinus = button(camera, "PathCam-", 8.0f, 256.0f, labelWidth("PathCam-") + 2.0f);
  gui.pPathCamPlus = button(camera, "PathCam+", (8.0f + 7.0f) * 8.0f, 256.0f, labelWidth("PathCam+") + 2.0f);
  // Car1, Car2.
  initGui_carTab(0);
  initGui_carTab(1);
  // Replay.
  iUIControl* replay = gui.apPage[kREPLAY];
  gui.pReplayPathStep = radio(replay, "PathOnCamStep", 8.0f, 16.0f);
  pathSteps(gui.pReplayPathStep);
  // The replay start goes back to point 100 and offset 0 with each rebuild, before the two texts
  // are formatted from them. The camera's path index above is kept instead.
  slReplayPathIndex = 100;
  fStartOffset = 0.0f;
  std::snprintf(line, sizeof line, "PATH: %ld", static_cast<long>(slReplayPathIndex));
  gui.pReplayPathText = text(replay, line, 8.0f, 96.0f);
  std::snprintf(line, sizeof line, "OFFSET: %+.2f", static_cast<double>(fStartOffset));
  gui.pOffsetText = text(replay, line, 136.0f, 96.0f);
  gui.pPathMinus = button(replay, "Path-", 8.0f, 128.0f, labelWidth("Path-") + 16.0f);
  gui.pPathPlus = button(replay, "Path+", (5.0f + 5.0f) * 8.0f, 128.0f, labelWidth("Path+") + 16.0f);
  gui.pOfsPlus = button(replay, "Ofs +", (5.0f + 9.0f + 5.0f) * 8.0f, 128.0f, labelWidth("Ofs +") + 16.0f);
  gui.pOfsMinus = button(replay, "Ofs -", (19.0f + 4.0f + 5.0f) * 8.0f, 128.0f, labelWidth("Ofs -") + 16.0f);
  gui.pInitialDir = radio(replay, "InitialDirection", 8.0f, 160.0f);
  gui.pInitialDir->addItem("+", 1, true);
  // Going through uint32_t stores 0xFFFFFFFF even where unsigned long has 64 bits, and
  // selectedParam turns that back into -1.
  gui.pInitialDir->addItem("-", static_cast<unsigned long>(static_cast<uint32_t>(-1)), true);
  gui.pInitialDir->setSelectedItemIndex(0);
  gui.pInitialVelocity = slider(replay, "Initial Velocity", 208.0f, 0.0f, 200.0f, 1.0f, 0.0f);
  gui.pAutoDrive = checkBox(replay, "Auto drive", 8.0f, 240.0f);
  gui.pRecord = button(replay, "Record", 8.0f, 272.0f, 64.0f);
  gui.pForget = button(replay, "Forget", 88.0f, 272.0f, 64.0f);
  gui.pSaveSlot = radio(replay, "ReplaySaveSlot", 8.0f, 304.0f);
  // The parameter is the slot number that updateGui hands to the quick save and quick load.
  for (unsigned long s = 0; s < static_cast<unsigned long>(kSlots); ++s) {
    std::snprintf(line, sizeof line, "Slot %lu", s);
    gui.pSaveSlot->addItem(line, s, true);
  }
  gui.pQSave = button(replay, "Q-Save", 8.0f, 384.0f, 64.0f);
  gui.pQLoad = button(replay, "Q-Load", 88.0f, 384.0f, 64.0f);
  gui.pSvSlt = button(replay, "Sv-Slt", 168.0f, 384.0f, 64.0f);
  gui.pLdSlt = button(replay, "Ld-Slt", 248.0f, 384.0f, 64.0f);
  gui.pExport = button(replay, "Export", 328.0f, 384.0f, 64.0f);
  gui.pDrwExp = checkBox(replay, "Drw-Exp", 8.0f, 416.0f);
  gui.pDrawExportIndex = slider(replay, "Draw exported index", 448.0f, 0.0f, 959.0f, 1.0f, 0.0f);
  // Graph.
  iUIControl* graph = gui.apPage[kGRAPH];
  gui.pGraphActive = checkBox(graph, "Graph active", 8.0f, 16.0f);
  gui.pCurveSelect = radio(graph, "CurveSelect", 8.0f, 48.0f);
  gui.pCurveSelect->addItem("Accel", kCURVE_ACCEL, true);
  gui.pCurveSelect->addItem("Brake", kCURVE_BRAKE, true);
  gui.pCurveSelect->addItem("Steer", kCURVE_STEER, true);
  // Starting from slGraphFirstFrame keeps the view where it was when the window is rebuilt, since
  // updateGraph copies the slider back into that field.
  gui.pGraphRange = slider(graph, "GraphRange", 112.0f, 0.0f, 833.0f, 1.0f, static_cast<float>(slGraphFirstFrame));
  gui.pShiftMinus = button(graph, "Shift-", 8.0f, 144.0f, 64.0f);
  gui.pShiftPlus = button(graph, "Shift+", 88.0f, 144.0f, 64.0f);
  gui.pWaveletSupport = radio(graph, "WaveletSupport", 8.0f, 176.0f);
  const char* supports[6] = {" 2", " 4", " 8", "16", "32", "64"};
  // The parameters are the powers of two from 2 to 64 that match the labels: k = 0 gives 2 and k =
  // 5 gives 64. They reach beginWavelet as its scale.
  for (int32_t k = 0; k < 6; ++k) gui.pWaveletSupport->addItem(supports[k], 2ul << k, true);
  gui.pWaveletSupport->setSelectedItemByParam(4);
  gui.pWavelet = button(graph, "Wavelet", 88.0f, 192.0f, 64.0f);
  gui.pWvlPlus = button(graph, "Wvl+", 88.0f, 224.0f, 64.0f);
  gui.pWvlMinus = button(graph, "Wvl-", 88.0f, 240.0f, 64.0f);
  // updateGui picks these buttons by index, 0 for "-8" up to 3 for "+8", so a new order here also
  // needs a change in its addOrder table.
  const char* adds[4] = {"-8", "-1", "+1", "+8"};
  for (int32_t k = 0; k < 4; ++k) gui.apAdd[k] = button(graph, adds[k], 8.0f + 32.0f * static_cast<float>(k), 304.0f, 24.0f);
  gui.pLinear = button(graph, "Linear", 136.0f, 304.0f, 64.0f);
  // The order has to match setValues in updateGui.
  const char* sets[4] = {"Set 0", "Set 255", "Set -127", "Set +127"};
  for (int32_t k = 0; k < 4; ++k) gui.apSet[k] = button(graph, sets[k], 8.0f + 80.0f * static_cast<float>(k), 336.0f, 64.0f);
  // WireCar.
  iUIControl* wire = gui.apPage[kWIRECAR];
  for (int32_t w = 0; w < 2; ++w) {
    // The second car's controls repeat the first block 112 pixels lower, so its load button is at
    // 128 and its sliders are at 160 and 192.
    const float y = 112.0f * static_cast<float>(w);
    gui.apWireLoad[w] = button(wire, w == 0 ? "Load/Red" : "Load/Blue", 8.0f, 16.0f + y, 64.0f);
    gui.apStartFrame[w] = slider(wire, "StartFrame", 48.0f + y, 0.0f, 959.0f, 1.0f, 0.0f);
    gui.apFrameStep[w] = slider(wire, "FrameStep", 80.0f + y, 0.0f, 4.0f, 0.001f, 1.0f);
  }
  gui.pWireStart = button(wire, "Start", 8.0f, 240.0f, 64.0f);
}

// Fills the page of car i, where 0 is shown as "Car1". It does nothing before initGui has created
// the tab, or for an index other than 0 and 1.
void seqPartReplayEdit::initGui_carTab(long i) {
  if (gui.pTab == nullptr || i < 0 || i > 1) return;
  iUIControl* page = gui.apPage[kCAR1 + i];
  char name[16];
  std::snprintf(name, sizeof name, "Car%ld", i + 1);
  cRadioButtonUI* list = radio(page, name, 8.0f, 16.0f);
  const cRivalDB* rivals = cRivalDB::_pInstance;
  const int32_t n = rivals != nullptr ? rivals->getRivalCount() : 0;
  for (int32_t r = 0; r < n; ++r) {
    const cRivalData* rival = rivals->getRival(r);
    // A rival with an empty szName is listed by szRivalName. A missing record gives an empty row,
    // so that row numbers stay equal to rival indices.
    list->addItem(rival != nullptr ? (rival->szName[0] != '\0' ? rival->szName : rival->szRivalName) : "",
                  static_cast<unsigned long>(r), true);
  }
  list->setSelectedItemIndex(0);
  gui.apCarList[i] = list;
  gui.apCarLoad[i] = button(page, "Load", 240.0f, 16.0f, 48.0f);
  gui.apResetAtCam[i] = button(page, "Reset At Cam", 304.0f, 16.0f, labelWidth("Reset At Cam") + 16.0f);
  // Only the first car has a "Control" box. The null entry of the second is harmless to released,
  // which answers false for it.
  gui.apControl[i] = i == 0 ? checkBox(page, "Control", 240.0f, 48.0f) : nullptr;
}

// Can be called at any time, also twice, as it returns when there is no tab. Clearing gui
// afterwards nulls the control pointers, so later checks through released find nothing.
void seqPartReplayEdit::termGui() {
  if (gui.pTab == nullptr) return;
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    // The tab has to leave its parent before it is deleted, or the debugger's top control would
    // keep a pointer to freed memory.
    if (iUIControl* top = debugger->getTopUI()) top->removeChild(gui.pTab);
  }
  delete gui.pTab;
  gui = sGui{};
}

// The slider is the source of the first visible frame; without one the field keeps its value.
long seqPartReplayEdit::updateGraph() {
  if (gui.pGraphRange != nullptr) slGraphFirstFrame = static_cast<int32_t>(gui.pGraphRange->getValue());
  return slGraphFirstFrame;
}

// Puts both loaded wire cars at their slider values. An unloaded car is skipped, and a missing
// slider stands for frame 0 and a step of 1.
void seqPartReplayEdit::resetWireCarsFromSliders() {
  for (int32_t w = 0; w < 2; ++w) {
    if (!aWireCar[w].isLoaded()) continue;
    aWireCar[w].fFramePos = gui.apStartFrame[w] != nullptr ? gui.apStartFrame[w]->getValue() : 0.0f;
    aWireCar[w].fFrameStep = gui.apFrameStep[w] != nullptr ? gui.apFrameStep[w]->getValue() : 1.0f;
  }
}

// Runs the action of each control that was released or queued since the last call. The order is
// fixed, so when several are queued together an earlier action affects the later ones: a load of
// car 0, for example, comes before its Control box is looked at.
void seqPartReplayEdit::updateGui() {
  const bool shown = gui.pTab != nullptr && gui.pTab->isEnableVisible() && !gui.pTab->isMinimized();
  if (!shown) {
    // Queued releases are dropped while the window is not shown, so they cannot fire later when it
    // opens.
    vecQueuedReleases.clear();
    return;
  }
  const cPathUtil* path = pCourse != nullptr ? pCourse->getCenterPath() : nullptr;
  // No course or no path gives 0, which switches off both path blocks below and avoids a modulo by
  // zero.
  const int32_t n = path != nullptr ? path->getCount() : 0;
  char line[64];
  // 2.
  if (released(gui.pExit)) {
    bExitRequest = true;
    // Exit ends the update at once, and the other releases of this frame are discarded.
    vecQueuedReleases.clear();
    return;
  }
  // 3, 4.
  if (released(gui.pCourseLoad)) loadCourse();
  if (released(gui.pSelCamera) && pCamera != nullptr) {
    pCamera->slMode = static_cast<int32_t>(selectedParam(gui.pSelCamera));
    pCamera->bModeChanged = true;
  }
  // 5. The camera along the path; a path without points has no position to go to.
  if (n > 0) {
    const auto step = static_cast<int32_t>(selectedParam(gui.pCamPathStep));
    bool moved = false;
    if (released(gui.pPathCamPlus)) {
      // Wraps past the end: with 250 points, 200 + 100 becomes 50.
      slCameraPathIndex = (slCameraPathIndex + step) % n;
      moved = true;
    }
    if (released(gui.pPathCamMinus)) {
      // In C++ the remainder of a negative number is negative, so n is added and the remainder
      // taken again. With 250 points, 30 - 100 = -70 becomes 180; with 60 points, -70 leaves -10
      // and becomes 50.
      slCameraPathIndex = ((slCameraPathIndex - step) % n + n) % n;
      moved = true;
    }
    // Camera and text are updated once, after both buttons have been applied.
    if (moved) {
      if (pCamera != nullptr) pCamera->moveOnPath(static_cast<float>(slCameraPathIndex));
      std::snprintf(line, sizeof line, "PATH: %ld", static_cast<long>(slCameraPathIndex));
      gui.pCamPathText->setText(line);
    }
  }
  // 6, 7.
  if (released(gui.apCarLoad[0])) loadCar(0);
  if (released(gui.apControl[0]) && apCar[0] != nullptr) {
    if (gui.apControl[0]->isChecked()) {
      apCar[0]->changeCondition(9);
      // Checking the box also switches the camera view; clearing it later leaves the camera mode
      // as it is.
      if (pCamera != nullptr) {
        pCamera->slMode = cMultiViewCamera::kMODE_GAME_ONBOARD;
        pCamera->bModeChanged = true;
      }
    } else {
      apCar[0]->changeCondition(10);
    }
  }
  for (int32_t i = 0; i < 2; ++i) {
    if (i == 1 && released(gui.apCarLoad[1])) loadCar(1);
    // The car is put at the point the camera looks at, not at the camera itself, so this needs
    // both a loaded car and a camera.
    if (released(gui.apResetAtCam[i]) && apCar[i] != nullptr && pCamera != nullptr) {
      _sSerial::_sVector3d at = pCamera->v3Interest;
      apCar[i]->reset(at, 0.0f, ulClock, autoDriveMode());
    }
  }
  // 8. The replay page needs a path; "Path+" and "Path-" keep 8 points from either end, which a
  // path of fewer than 16 points does not have.
  if (n > 0) {
    const auto step = static_cast<int32_t>(selectedParam(gui.pReplayPathStep));
    bool moved = false;
    if (n >= 16 && released(gui.pPathPlus)) {
      slReplayPathIndex = std::min((slReplayPathIndex + step) % n, n - 8);
      moved = true;
    }
    if (n >= 16 && released(gui.pPathMinus)) {
      slReplayPathIndex = std::max(((slReplayPathIndex - step) % n + n) % n, 8);
      moved = true;
    }
    if (moved) {
      std::snprintf(line, sizeof line, "PATH: %ld", static_cast<long>(slReplayPathIndex));
      gui.pReplayPathText->setText(line);
    }
    // The offset moves in steps of 0.1 with no limit here, and its text is rewritten only when it
    // changed.
    bool offset = false;
    if (released(gui.pOfsPlus)) {
      fStartOffset += 0.1f;
      offset = true;
    }
    if (released(gui.pOfsMinus)) {
      fStartOffset -= 0.1f;
      offset = true;
    }
    if (offset) {
      std::snprintf(line, sizeof line, "OFFSET: %.2f", static_cast<double>(fStartOffset));
      gui.pOffsetText->setText(line);
    }
    // This only raises a flag; no recording is started inside this method.
    if (released(gui.pRecord)) bRecordRequest = true;
    if (released(gui.pForget)) forgetReplay();
    if (released(gui.pQSave)) quickSaveReplayToSlot(selectedParam(gui.pSaveSlot));
    if (released(gui.pQLoad)) quickLoadReplayFromSlot(selectedParam(gui.pSaveSlot));
    if (released(gui.pSvSlt)) addMessage(kWin32Only);
    if (released(gui.pLdSlt)) addMessage(kWin32Only);
    if (released(gui.pExport)) requestExport();
    if (released(gui.pDrwExp)) {
      if (gui.pDrwExp->isChecked()) addMessage(kWin32Only);
      bDrawExport = false;
    }
  }
  // 9 to 14.
  if (released(gui.pGraphActive)) bGraphActive = gui.pGraphActive->isChecked();
  // Read on each update and not just on a change, and placed before the edits below because they
  // all work on slSelectedCurve.
  slSelectedCurve = static_cast<int32_t>(selectedParam(gui.pCurveSelect));
  // Each press moves the values by one frame, and the caret range goes with them.
  if (released(gui.pShiftPlus)) shiftCaretRange(1);
  if (released(gui.pShiftMinus)) shiftCaretRange(-1);
  const long support = selectedParam(gui.pWaveletSupport);
  if (released(gui.pWavelet)) doWaveletCaretRange(support);
  // The 8 is added to each coefficient of the fit, not to the frames themselves as the "+8" button
  // does.
  if (released(gui.pWvlPlus)) addWaveletCaretRange(support, 8.0f);
  if (released(gui.pWvlMinus)) addWaveletCaretRange(support, -8.0f);
  // Each pair is an index into gui.apAdd and the amount to add. The order shows when two are
  // queued at a limit: a value of 255 stays 255 after +1 and then drops to 254.
  const long addOrder[4][2] = {{2, 1}, {1, -1}, {3, 8}, {0, -8}};  // "+1", "-1", "+8", "-8"
  for (const auto& a : addOrder) {
    if (released(gui.apAdd[a[0]])) addCaretRange(a[1]);
  }
  if (released(gui.pLinear)) linearizeCaretRange();
  // setCaretRange cuts these to the selected curve, so "Set 255" gives 127 on steer and "Set -127"
  // gives 0 on accel or brake.
  const long setValues[4] = {0, 255, -127, 127};
  for (int32_t k = 0; k < 4; ++k) {
    if (released(gui.apSet[k])) setCaretRange(setValues[k]);
  }
  // 15, 16.
  for (cButtonUI* load : gui.apWireLoad) {
    if (released(load)) loadWireCar();
  }
  // Moving the wire car sliders has no effect in this method until Start is released.
  if (released(gui.pWireStart)) resetWireCarsFromSliders();
  // Emptied only after the last check, because released leaves its entries in place; otherwise
  // they would act again on the next update.
  vecQueuedReleases.clear();
}
