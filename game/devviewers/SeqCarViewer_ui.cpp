// seqCarViewer: its panel, the course change, the snapshot commands, the camera files, the
// part model files and the team sticker.
#include <cmath>
#include <cstring>
#include <iterator>
#include <cstdio>
#include <string>

#include "engine/scene/zirn_scene_manager.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/ViewerCamera.h"
#include "game/carmodel/CarModel.h"
#include "game/devtests/DevCamera.h"
#include "game/devtools/CarViewerController.h"
#include "game/devtools/DevText.h"
#include "game/devtools/RendererDebugger.h"
#include "game/devtools/ShaderConfigEditor.h"
#include "game/devtools/SimpleCourseViewer.h"
#include "game/devviewers/SeqCarViewer.h"
#include "game/devviewers/SnapshotCameraFile.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/Renderer.h"
#include "game/util/CommandQueue.h"
#include "game/util/FileUtil.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UITextBox.h"

namespace {

// Builds the viewer's panel on the shader editor's tab and then polls it: updateUI reads the
// controls' events and turns them into calls that repaint or reposition the car, switch the active
// camera, or save and load a camera file. The control pointers stay null until initializeUI has
// run, so the methods that use them test for null. aslCamera must be filled before initializeUI,
// because the radio items keep its handles. Snapshots take another route: a batch of commands is
// queued and processCommand runs one per call, so a background change and the screenshot that
// needs it are separate steps.
constexpr uint32_t kRed = 0xFFFF4040u;
constexpr uint32_t kYellow = 0xFFFFFF40u;
constexpr uint32_t kWhiteText = 0xFFFFFFFFu;

template <class T>
T* placed(T* control, iUIControl* parent, const _sSerial::_sVector2d& position) {
  // Returning the control with its own type lets callers place it and go on configuring it in one
  // expression.
  control->setPosition(position);
  parent->addChild(control, iUIControl::kAPPEND);
  return control;
}

cButtonUI* button(iUIControl* parent, const char* text, const _sSerial::_sVector2d& position,
                  const _sSerial::_sVector2d& size) {
  cButtonUI* b = placed(new cButtonUI, parent, position);
  b->setText(text);
  b->setSize(size);
  return b;
}

cCheckBoxUI* checkBox(iUIControl* parent, const char* text, const _sSerial::_sVector2d& position, bool checked) {
  cCheckBoxUI* c = placed(new cCheckBoxUI, parent, position);
  c->setText(text);
  c->setCheck(checked);
  return c;
}

cNullUI* page(const char* name) {
  auto* p = new cNullUI;
  p->setName(name);
  // Pages start hidden so that a newly appended one does not show over the page that initializeUI
  // made visible.
  p->setEnableVisible(false);
  return p;
}

void message(cTextBoxUI* box, uint32_t colour, const std::string& utf8) {
  if (box == nullptr) return;
  // The text goes through "%s" and is never the format itself, so a percent sign in a file name is
  // printed as it is.
  cTextBoxUI::printf(box, _sSerial::_sColor8{colour}, "%s", devtext::forControls(utf8.c_str()).c_str());
}

std::string formatted(const char* format, const char* name) {
  // The format must hold exactly one %s, for name; a result longer than 511 bytes is cut.
  char line[512];
  std::snprintf(line, sizeof line, format, name);
  return line;
}

// The index of the course table entry named "Selector"; -1 when there is none.
int32_t selectorIndex() {
  const cCourseDB* db = cCourseDB::getInstance();
  if (db == nullptr) return -1;
  for (int32_t i = 0; i < db->slCourseCount; ++i) {
    const cCourseData* record = db->getCourse(i);
    // The identifier may fill its array without a terminator, so strnlen bounds the read to the
    // array's size.
    if (record != nullptr &&
        std::string(record->szIdentifier, strnlen(record->szIdentifier, sizeof record->szIdentifier)) ==
            cSimpleCourseViewer::kSelectorSection) {
      return i;
    }
  }
  return -1;
}

}  // namespace

// ---- The panel ----

void seqCarViewer::initializeUI(cSimpleCourseViewer* courseViewer) {
  pEditor = new cShaderConfigEditor;
  pEditor->initialize(false);
  cTabUI* tab = pEditor->getTabUI();
  if (tab != nullptr) {
    // The editor's first page is hidden before the course panels go in at 0 and 1, since it then
    // no longer has index 0. Whatever ends up at index 0 is made visible afterwards; without a
    // course viewer that is the same page again.
    if (tab->getChildNumber() != 0) tab->getChild(0)->setEnableVisible(false);
    if (courseViewer != nullptr) {
      if (iUIControl* load = courseViewer->pLoadCoursePanel) {
        tab->addChild(load, 0);
        // The tab now holds the panel, so the course viewer's pointer to it is cleared. The draw
        // panel below is handed over in the same way.
        courseViewer->pLoadCoursePanel = nullptr;
      }
      if (iUIControl* draw = courseViewer->pDrawPanel) {
        tab->addChild(draw, 1);
        courseViewer->pDrawPanel = nullptr;
      }
    }
    if (tab->getChildNumber() != 0) tab->getChild(0)->setEnableVisible(true);
    tab->minimize(true);
    tab->setPosition({1240.0f, 52.0f});

    cNullUI* snapshot = page("snapshot");
    tab->addChild(snapshot, iUIControl::kAPPEND);
    pSnapshotButton = button(snapshot, "snapshot", {8.0f, 16.0f}, {72.0f, 20.0f});
    pShowStaticShadow = checkBox(snapshot, "show static shadow", {8.0f, 48.0f}, true);
    pShowDriver = checkBox(snapshot, "show driver model", {8.0f, 64.0f}, true);
    pDummyPlateBox = checkBox(snapshot, "use dummy number plate", {8.0f, 80.0f}, false);
    pHighResolution = checkBox(snapshot, "enable high resolution rendering", {8.0f, 96.0f}, true);
    pCameraFileList = placed(new cListBoxUI, snapshot, {8.0f, 128.0f});
    pCameraFileList->setSize({160.0f, 18.0f});
    for (uint32_t i = 0; i < snapshotcamera::kFileCount; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "SnapshotCamera%lu.dat", static_cast<unsigned long>(i));
      // The parameter i, not the text, is what cameraFileName later uses to form the file's name.
      pCameraFileList->addItem(name, i, true);
    }
    pCameraFileList->setSelectedItemByIndex(0);
    pSaveButton = button(snapshot, "save", {184.0f, 128.0f}, {40.0f, 20.0f});
    pLoadButton = button(snapshot, "load", {228.0f, 128.0f}, {40.0f, 20.0f});
    pMessages = placed(new cTextBoxUI, snapshot, {8.0f, 160.0f});
    // The box starts at x = 8, so taking 16 off the tab's width leaves a margin of 8 on both
    // sides; a tab 400 wide gives a box 384 wide.
    pMessages->setSize({tab->getSize().x - 16.0f, 128.0f});

    cNullUI* misc = page("misc");
    tab->addChild(misc, iUIControl::kAPPEND);
    placed(new cTextUI, misc, {8.0f, 28.0f})->setText("camera");
    pCameraRadio = placed(new cRadioButtonUI, misc, {24.0f, 28.0f});
    pCameraRadio->setName("CAMERA_RADIO");
    // Each item carries a camera handle rather than a CAMERA_ID, so the order of the rows is free
    // to differ from the enum. updateUI passes the handle to setActive, and saveCamera compares it
    // with aslCamera.
    pCameraRadio->addItem("VIEWER CAMERA (FOV: BACK VIEW CAMERA)", static_cast<unsigned long>(aslCamera[kCAMERA_VIEWER]), true);
    pCameraRadio->addItem("VIEWER CAMERA (FOV: ONBOARD CAMERA)", static_cast<unsigned long>(aslCamera[kCAMERA_VIEWER_50]), true);
    pCameraRadio->addItem("BACK VIEW CAMERA", static_cast<unsigned long>(aslCamera[kCAMERA_BACK_VIEW]), true);
    pCameraRadio->addItem("NARROW-ANGLE VIEWER CAMERA", static_cast<unsigned long>(aslCamera[kCAMERA_VIEWER_30]), true);
    pCameraRadio->addItem("VIEWER CAMERA (FOV: CAR SELECTOR)", static_cast<unsigned long>(aslCamera[kCAMERA_VIEWER_45]), true);
    pCameraRadio->addItem("ORBIT CAMERA (FOV: BACK VIEW CAMERA)", static_cast<unsigned long>(aslCamera[kCAMERA_ORBIT]), true);
    pCameraRadio->setSelectedItemIndex(0);
    pLightVector = placed(new cTextUI, misc, {8.0f, 156.0f});
    // The name doubles as the label: updateUI prints it in front of the three components.
    pLightVector->setName("light vector (shadow):");
    pLightVector->setTextScale({0.75f, 1.0f});
  }
  // Made even when the editor gave no tab. It receives the address of carSpec, the same spec that
  // updateMatrix is given.
  pController = new cCarViewerController;
  pController->initialize(getCarData(), &carSpec);
}

void seqCarViewer::updateUI() {
  // 1.
  if (pCourseViewer != nullptr) {
    pCourseViewer->update();
    const cListBoxUI* configs = pCourseViewer->getShaderConfigList();
    const cButtonUI* load = pCourseViewer->getLoadButton();
    // A new shader configuration changes how the car is shaded but not where it stands, hence
    // repaint without reposition.
    if ((configs != nullptr && configs->isOnChangeItem()) || (load != nullptr && load->isOnReleased())) {
      if (pEditor != nullptr) pEditor->setAppParamToUI();
      onChangeCourseState(true, false);
    }
  }
  // 2.
  if (pEditor != nullptr) pEditor->update();
  // A loaded course brings its own base position, so here the car is moved as well as repainted.
  // The editor's controls are refreshed first in both branches.
  if (pCourseViewer != nullptr && pCourseViewer->isOnLoadCourse()) {
    if (pEditor != nullptr) pEditor->setAppParamToUI();
    onChangeCourseState(true, true);
    carState.updateMatrix(&carSpec);
    if (pSusSetting != nullptr) {
      pSusSetting->fBodyHeight = carState.position.y;
      // Row 1, column 3 of the wheel matrix is its vertical translation, the wheel's height. It is
      // valid only after updateMatrix has run for the new position.
      for (int32_t i = 0; i < 4; ++i) pSusSetting->afWheelHeight[i] = carState.tireMatrix[i].m[1][3];
    }
  }
  if (pEditor != nullptr && pEditor->isOnReleasedUpdate()) onChangeCourseState(true, false);
  // 3. The editing switch follows the course viewer's check box when it is clicked (the
  // course change sets it from the course).
  if (pCourseViewer != nullptr && pEditor != nullptr) {
    const cCheckBoxUI* edit = pCourseViewer->getEditShaderConfigCheckBox();
    if (edit != nullptr && edit->isOnReleased()) pEditor->setEnableEdit(edit->isChecked());
  }
  // 4.
  if (pCameraRadio != nullptr && pCameraRadio->isOnChanged() &&
      pCameraRadio->getSelectedItemIndex() < pCameraRadio->getItemNumber()) {
    cRadioButtonUI::sItem item;
    pCameraRadio->getItem(pCameraRadio->getSelectedItemIndex(), item);
    // The parameter is the camera handle stored by initializeUI, so no mapping from row to
    // CAMERA_ID is needed.
    if (cCameraChannel* channel = devcamera::current()) channel->setActive(static_cast<int32_t>(item.ulParam));
  }
  // 5.
  if (pController != nullptr) pController->update();
  // Copied on every call, not just on a click, so a car model made later also picks up the box's
  // state. The driver switch below acts only when its box is released.
  if (pCarModel != nullptr && pShowStaticShadow != nullptr) pCarModel->enableDrawStaticShadow = pShowStaticShadow->isChecked();
  // 6.
  if (pDummyPlateBox != nullptr && pDummyPlateBox->isOnReleased()) applyNumberPlate();
  // 7. and 8.
  if (pSaveButton != nullptr && pSaveButton->isOnReleased()) saveCamera();
  if (pLoadButton != nullptr && pLoadButton->isOnReleased()) loadCamera();
  // 9.
  if (pShowDriver != nullptr && pShowDriver->isOnReleased() && pCarModel != nullptr) {
    pCarModel->setEnableDrawPerson(pShowDriver->isChecked(), false);
  }
  // 10.
  if (pLightVector != nullptr) {
    if (const cRenderer* renderer = cRenderer::getInstance()) {
      const _sSerial::_sVector3d& v = renderer->getLightDirection(cRenderer::kLIGHT_1);
      char text[256];
      // The label is rebuilt from getName() each time; using the control's current text as the
      // prefix would append new numbers to the old ones.
      std::snprintf(text, sizeof text, "%s %8.3f %8.3f %8.3f", pLightVector->getName().c_str(), static_cast<double>(v.x),
                    static_cast<double>(v.y), static_cast<double>(v.z));
      pLightVector->setText(text);
    }
  }
}

const char* seqCarViewer::cameraFileName(char* out, size_t size) const {
  // File number 0 is the fallback when there is no list or its selected index is out of range.
  uint32_t number = 0;
  if (pCameraFileList != nullptr && pCameraFileList->getSelectedItemIndex() < pCameraFileList->getItemNumber()) {
    cListBoxUI::sItem item;
    pCameraFileList->getItem(pCameraFileList->getSelectedItemIndex(), item);
    number = item.ulParam;
  }
  std::snprintf(out, size, snapshotcamera::kFileNameFormat, number);
  return out;
}

void seqCarViewer::saveCamera() {
  int32_t selected = -1;
  if (pCameraRadio != nullptr && pCameraRadio->getSelectedItemIndex() < pCameraRadio->getItemNumber()) {
    cRadioButtonUI::sItem item;
    pCameraRadio->getItem(pCameraRadio->getSelectedItemIndex(), item);
    selected = static_cast<int32_t>(item.ulParam);
  }
  cViewerCamera* camera = nullptr;
  for (int32_t index = kCAMERA_VIEWER; index <= kCAMERA_VIEWER_45; ++index) {
    // Only the viewer cameras, indices 1 to 4, are searched. With the back view camera selected,
    // the handle equals aslCamera[0], nothing matches, and camera stays null. The test for
    // selected >= 0 keeps an absent camera's -1 from matching another -1.
    if (selected >= 0 && aslCamera[index] == selected) camera = dynamic_cast<cViewerCamera*>(getCamera(index));
  }
  if (camera == nullptr) {
    // The two lines tell the user that the selected camera's settings cannot be saved and that
    // another camera should be chosen.
    message(pMessages, kYellow, "現在選択されているカメラの設定は保存できません。");
    message(pMessages, kYellow, "camera タブで、他のカメラを選択してください。");
    return;
  }
  char name[64];
  cameraFileName(name, sizeof name);
  if (serializeCamera(name, camera)) {
    message(pMessages, kWhiteText, formatted("%s に設定を保存しました。", name));
  } else {
    message(pMessages, kRed, formatted("%s への書き込みに失敗しました。", name));
  }
}

void seqCarViewer::loadCamera() {
  char name[64];
  cameraFileName(name, sizeof name);
  bool all = true;
  for (int32_t index = kCAMERA_VIEWER; index <= kCAMERA_VIEWER_45; ++index) {
    auto* camera = dynamic_cast<cViewerCamera*>(getCamera(index));
    // "all" stands last on purpose: placed first, it would stop the evaluation after one failure
    // and the remaining cameras would not be read. All four viewer cameras load the same file,
    // whichever is selected, and those that succeeded keep their new settings even if the red
    // message follows.
    all = camera != nullptr && deserializeCamera(name, camera) && all;
  }
  if (all) {
    message(pMessages, kWhiteText, formatted("%s から設定を読み込みました。", name));
  } else {
    message(pMessages, kRed, formatted("%s からの読み込みに失敗しました。", name));
  }
}

// ---- The course change ----

void seqCarViewer::onChangeCourseState(bool repaint, bool reposition) {
  if (pCourseViewer == nullptr) return;
  // 1.
  if (reposition) {
    carState.position = pCourseViewer->getBasePosition();
    carState.rotation = pCourseViewer->getBaseRotation();
    // Needs the new position and rotation, and must come before the wheel heights are captured
    // from tireMatrix below.
    carState.updateMatrix(&carSpec);
    if (pSusSetting != nullptr) {
      pSusSetting->fBodyHeight = carState.position.y;
      for (int32_t i = 0; i < 4; ++i) pSusSetting->afWheelHeight[i] = carState.tireMatrix[i].m[1][3];
    }
    for (int32_t index = kCAMERA_VIEWER; index <= kCAMERA_VIEWER_45; ++index) {
      // Viewer cameras are refocused through focusCar, while the orbit camera, outside this index
      // range, has its interest point set directly.
      if (auto* camera = dynamic_cast<cViewerCamera*>(getCamera(index))) focusCar(&carState, camera);
    }
    if (cCamera* orbit = getCamera(kCAMERA_ORBIT)) orbit->v3Interest = carState.position;
  }
  // 2.
  if (repaint && pCarModel != nullptr) {
    const cCarData* car = getCarData();
    const int32_t colours = car != nullptr ? car->nColorCount : 0;
    for (int32_t i = 0; i < colours; ++i) {
      // The selected colour is skipped here and posted after the loop, so it is the last one
      // painted. With 4 colours and slColorIndex 2 the order is 0, 1, 3, 2. Even with no colours
      // listed, the selected index is still posted once.
      if (i == slColorIndex) continue;
      pCarModel->postCommand(iCarModel::kCOMMAND_ID_PAINT_COLOR, static_cast<unsigned long>(i), 0);
      pCarModel->postCommand(iCarModel::kCOMMAND_ID_UPDATE_ATTACHED_MATERIAL, 0, 0);
    }
    pCarModel->postCommand(iCarModel::kCOMMAND_ID_PAINT_COLOR, static_cast<unsigned long>(slColorIndex), 0);
    pCarModel->postCommand(iCarModel::kCOMMAND_ID_UPDATE_ATTACHED_MATERIAL, 0, 0);
    // Lighting, time of day and weather are taken from the course viewer, so its values must
    // already be those of the new course.
    pCarModel->createLightObj(pCourseViewer->getWeather());
    pCarModel->setTimeOfDay(static_cast<uint32_t>(pCourseViewer->getTime()));
    pCarModel->setWeather(static_cast<uint32_t>(pCourseViewer->getWeather()));
  }
  // 3.
  if (pEditor != nullptr) pEditor->setEnableEdit(pCourseViewer->getCourseIndex() == selectorIndex());
  // 4.
  const bool loaded = pCourseViewer->getCourseIndex() != -1;
  // Index -1 stands for no course loaded. Both boxes are overwritten on each course change,
  // whatever the user had set before.
  for (auto id : {cSimpleCourseViewer::kDRAW_DETAIL_COURSE, cSimpleCourseViewer::kDRAW_SKY}) {
    if (cCheckBoxUI* box = pCourseViewer->getDrawCheckBox(id)) box->setCheck(loaded);
  }
}

// ---- The snapshot sequence ----

void seqCarViewer::postSnapshotSequence() {
  if (pCommandQueue == nullptr) return;
  const _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  // The present colour and clear flag are read now, before any command runs, because the last two
  // commands of the batch put them back. Read later, they would already hold the black or white of
  // the snapshots.
  const uint32_t background = main != nullptr ? main->getBackgroundColor().ulColor : kViewerBackground;
  const bool clear = main != nullptr && main->isEnableClearColor();
  // Order matters: clearing is switched on, then each colour is set ahead of the snapshot that
  // needs it, and finally the old state returns. 'B' and 'W' become the file name suffixes. The
  // batch holds seven commands, so a queue with room for 64 and 58 waiting has only 6 places left
  // and takes none of them.
  const cCommandQueue::sCommand batch[] = {
      {kCOMMAND_CLEAR_BG, 1, 0}, {kCOMMAND_BG_COLOR, kBlack, 0},     {kCOMMAND_SNAPSHOT, 'B', 0},
      {kCOMMAND_BG_COLOR, kWhite, 0}, {kCOMMAND_SNAPSHOT, 'W', 0}, {kCOMMAND_BG_COLOR, background, 0},
      {kCOMMAND_CLEAR_BG, clear ? 1u : 0u, 0},
  };
  // A batch that does not fit whole would lose its restoring commands: none of it is posted.
  if (pCommandQueue->getCommandMaxNumber() - pCommandQueue->getCommandNumber() < std::size(batch)) return;
  for (const cCommandQueue::sCommand& c : batch) pCommandQueue->postCommand(c.ulType, c.ulParam, c.slParam2);
}

void seqCarViewer::processCommand() {
  cCommandQueue::sCommand command{};
  if (pCommandQueue == nullptr || !pCommandQueue->getCommand(command)) return;
  // Removed before it is run, so a command whose handler can do nothing, for instance without a
  // renderer, is still used up and cannot block those behind it. An unknown type is dropped in the
  // same way.
  pCommandQueue->removeCommand();
  switch (command.ulType) {
    case kCOMMAND_BG_COLOR:
      onSetBGColor(command.ulParam);
      break;
    case kCOMMAND_SNAPSHOT:
      onSnapShot(static_cast<unsigned char>(command.ulParam));
      break;
    case kCOMMAND_CLEAR_BG:
      onSetEnableClearBGColor(command.ulParam != 0);
      break;
    default:
      break;
  }
}

void seqCarViewer::onSnapShot(unsigned char suffix) {
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer == nullptr) return;
  const cCarData* car = getCarData();
  const char* folder = car != nullptr && car->pszCode != nullptr ? car->pszCode.get() : "";
  const bool high = pHighResolution != nullptr && pHighResolution->isChecked();
  char name[cRenderer::kSnapshotNameSize];
  // A car code "abc" with suffix 'B' gives "abc_B.bmp" in high resolution and "abc_B.dds"
  // otherwise; without a code the name starts at the underscore.
  std::snprintf(name, sizeof name, "%s_%c.%s", folder, suffix, high ? "bmp" : "dds");
  if (!high) {
    renderer->snapshot(name);
    return;
  }
  // These defaults apply only when there is no renderer debugger; otherwise its slider and check
  // box decide. The plain snapshot above ignores both settings.
  uint32_t magnification = 2;
  bool option = false;
  if (const iRendererDebugger* debugger = cRenderer::getDebugger()) {
    magnification = static_cast<uint32_t>(debugger->getSliderValue(
        static_cast<iRendererDebugger::COMPOSITE_SLIDER>(cRendererDebugger::kSLIDER_ID_MAGNIFICATION)));
    option = debugger->isChecked(
        static_cast<iRendererDebugger::COMPOSITE_CHECK_BOX>(cRendererDebugger::kCHECK_BOX_ID_DISABLE_CARBON_PATTERN));
  }
  renderer->snapshot(name, magnification, option);
}

void seqCarViewer::onSetEnableClearBGColor(bool on) {
  // Without a main scene manager this does nothing, and the snapshot sequence simply goes on with
  // its next command.
  if (_sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) main->setEnableClearColor(on);
}

void seqCarViewer::onSetBGColor(unsigned long colour) {
  if (_sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) {
    main->setBackgroundColor(_sSerial::_sColor8{static_cast<uint32_t>(colour)});
  }
}

// ---- Files ----

bool seqCarViewer::isModelExist(unsigned short partId) const {
  // This test has to come first: a set id is accepted without looking for a file, before the
  // kSpecial test can reject it.
  if (partId >= cCarPartsEquip::kFirstSet) return true;
  if (partId >= cCarPartsEquip::kSpecial) return false;
  const cCarDB* db = cCarDB::getInstance();
  const cCarData* car = getCarData();
  const cCarParts* part = db != nullptr ? db->getPartsByID(usCarId, partId) : nullptr;
  if (part == nullptr || car == nullptr) return false;
  char path[512];
  // Ids from 0x4000 use the format with three %s, and the extra "_FL" argument is ignored. With
  // root "r", code "c" and part "p", id 0x4000 gives "r/c/p.zfo" while 0x3FFF gives
  // "r/c/p_FL.zfo", so for the lower ids the _FL file alone decides.
  std::snprintf(path, sizeof path, partId >= 0x4000 ? "%s/%s/%s.zfo" : "%s/%s/%s%s.zfo", db->getRoot(),
                car->pszCode != nullptr ? car->pszCode.get() : "", part->szName, "_FL");
  // With the car archive mounted the model path names its volume: the file is looked for
  // inside the archive.
  if (db->isXafOpen()) return db->isAvailable(path);
  // Opened only to learn whether the file is there; nothing is read, and the handle is closed
  // again before returning true.
  FILE* fp = cFileUtil::fopen(path, "r");
  if (fp == nullptr) return false;
  std::fclose(fp);
  return true;
}

bool seqCarViewer::serializeCamera(const char* path, cViewerCamera* camera) {
  // A null camera returns false before any file is touched. The car state goes along with the
  // camera, here and in deserializeCamera.
  return camera != nullptr && snapshotcamera::write(path, *camera, carState);
}

bool seqCarViewer::deserializeCamera(const char* path, cViewerCamera* camera) {
  // loadCamera calls this once per viewer camera with the same path, so the file is read anew for
  // each.
  return camera != nullptr && snapshotcamera::read(path, *camera, carState);
}

void seqCarViewer::focusCar(cCarState* state, cViewerCamera* camera) {
  if (state == nullptr || camera == nullptr) return;
  // The sphere is centred on the car's position with kFocusRadius as the fourth component: a car
  // at (10, 0, -3) gives {10, 0, -3, 5}.
  const _sSerial::_sVector4d sphere = {state->position.x, state->position.y, state->position.z, kFocusRadius};
  camera->focus(&sphere);
}

void seqCarViewer::createUserTeamSticker() {
  // Releasing the previous sticker first lets this be called again to reload the file without
  // leaking the old data.
  destroyUserTeamSticker();
  pStickerData = new cUserTeamStickerData;
  // Cleared before the read because the result of read is not checked: setup runs whether or not
  // the file could be loaded.
  pStickerData->clear();
  pStickerData->read(kStickerFile);
  userTeamSticker.setup(pStickerData);
}

void seqCarViewer::destroyUserTeamSticker() {
  // A null pStickerData marks that no sticker is set up, so repeated calls have no effect.
  if (pStickerData == nullptr) return;
  // The sticker was set up with a pointer to the data, so it is destroyed before the data is
  // deleted.
  userTeamSticker.destroy();
  delete pStickerData;
  pStickerData = nullptr;
}
