// seqDemoViewer: its life, the modes and the cut load with its course.
#include "game/devviewers/SeqDemoViewer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/font/zirn_font_manager.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/character/DemoCamera.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoVsRival.h"
#include "game/character/RivalScene.h"
#include "game/course/CourseModel.h"
#include "game/devtools/RendererDebugger.h"
#include "game/devviewers/DemoViewerController.h"
#include "game/input/Ui.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/RivalDB.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/screens2d/VostAdvPack.h"
#include "game/screens2d/VostPack.h"
#include "game/util/PathUtil.h"
#include "game/util/Primitive.h"
#include "game/util/ui/UISlider.h"

namespace {

constexpr unsigned long kScreenSceneManager = 3;
constexpr unsigned long kMainSceneManager = 10;
constexpr float kGroundHeight = -100000000.0f;
constexpr int32_t kSliderFive = 5;
constexpr const char* kNotFound = "そのカットは見つかりません";
constexpr const char* kLoadFailed = "カットのロードに失敗";

cCameraChannel* mainChannel() {
  const cCameraInterface* cameras = cCameraInterface::_pInstance;
  return cameras != nullptr ? cameras->getMainChannel() : nullptr;
}

// The cast gives null when there is no debugger or when it is of another class, so callers test
// the result before touching a slider.
cRendererDebugger* debugger() { return dynamic_cast<cRendererDebugger*>(cRenderer::getDebugger()); }

void setPathName(const char* name) {
  std::snprintf(cDemoDatabase::voicePathName, sizeof cDemoDatabase::voicePathName, "%s", name);
}

// A rival id's pack name ("" for none): the story rivals' rows in rival-id order.
const char* packOfRival(int32_t i) {
  // Walks the rows from the start instead of reading row i directly, because a row with a null
  // pack ends the table. With three rows before that end, i = 5 stops at row 3 and returns "".
  const cDemoPack::PackRow* rows = cDemoPack::dpkConvTbl;
  if (rows == nullptr) return "";
  for (int32_t k = 0; k <= i; ++k) {
    if (rows[k].pack == nullptr) return "";
  }
  return rows[i].pack;
}

}  // namespace

// slMode indexes this table directly, so the entries must stay in the order of the MODE enum. Load
// must also stay directly before play, since a finished load moves on with slMode + 1.
const seqDemoViewer::ModeFn seqDemoViewer::fnModeTbl[kModes] = {
    &seqDemoViewer::fnModeInitialize,       &seqDemoViewer::fnModeLoadResource,
    &seqDemoViewer::fnModePlay,             &seqDemoViewer::fnModeStandBy,
    &seqDemoViewer::fnModeError,            &seqDemoViewer::fnModeSceneTestBrowseFolder,
    &seqDemoViewer::fnModeSceneTestLoadResource};

seqDemoViewer::seqDemoViewer() {
  playButton.slState = 0;
  skipStartButton.slState = 0;
  skipEndButton.slState = 1;
  preloader.clear();
  mouseDrag.initialize();
  pController = new cDemoViewerController;
  slLoadFlag = 2;
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_RIVAL);
  if (cVostRivalPack* pack = cVostPackManager::getRivalPack()) pack->initialize();
  bCourseVisible = true;
  bCourseLoading = false;
}

seqDemoViewer::~seqDemoViewer() {
  // An object destroyed while still created gets its full teardown here; if onExit has already
  // run, bCreated is false and the step is skipped.
  if (bCreated) onExit(nullptr);
  cVostPackManager::destroyCurrent();
  cVostPackManager::resetCurrent();
  delete pController;
  pController = nullptr;
  preloader.clear();
  demoCut.terminate();
}

void seqDemoViewer::setCutName(const char* name) {
  std::snprintf(szCutName, sizeof szCutName, "%s", name != nullptr ? name : "");
}

// A time attack cut fills the window and takes the window's aspect ratio. Other cuts lose
// trimLineWidth lines at the top and at the bottom and use the fixed cut aspect: a 1280x720 window
// with a trim of 90 gives a view starting at y = 90 that is 540 high.
void seqDemoViewer::applyViewport(bool timeAttack) {
  const uint32_t w = _sSystem::ulWindowSizeX;
  const uint32_t h = _sSystem::ulWindowSizeY;
  cCameraChannel* channel = mainChannel();
  cRenderer* renderer = cRenderer::getInstance();
  if (timeAttack) {
    if (renderer != nullptr) {
      renderer->setStretchViewport(_sScreenCoord{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h),
                                                 static_cast<int32_t>(w), static_cast<int32_t>(h)});
    }
    // A window height of 0 would divide by zero, so the aspect then keeps its last value.
    if (channel != nullptr && h != 0) {
      channel->fAspect = static_cast<float>(w) / static_cast<float>(h);
      channel->bUpdateProjection = true;
    }
    return;
  }
  const auto t = static_cast<int32_t>(cDemoDatabase::trimLineWidth);
  if (renderer != nullptr) {
    renderer->setStretchViewport(_sScreenCoord{0, t, static_cast<int32_t>(w), static_cast<int32_t>(h) - 2 * t,
                                               static_cast<int32_t>(w), static_cast<int32_t>(h)});
  }
  if (channel != nullptr) {
    channel->fAspect = cDemoDatabase::screenAspectRatio;
    channel->bUpdateProjection = true;
  }
}

void seqDemoViewer::onCreate(void*) {
  bCreated = true;
  // 1.
  cDemoDatabase::flags |= cDemoDatabase::kFLAG_VIEWER;
  cDemoDatabase::loadCommonResource();
  // 2.
  applyViewport(false);
  // 3.
  if (_sSceneManager* screen = _sSceneManager::get(kScreenSceneManager)) {
    // The background colour and clear flag are kept so that onExit can put them back; they must be
    // read before the two setters below.
    ulSavedBackground = screen->getBackgroundColor().ulColor;
    bSavedClear = screen->isEnableClearColor();
    screen->setBackgroundColor(_sSerial::_sColor8::black);
    screen->setEnableClearColor(true);
  }
  if (_sSceneManager* main = _sSceneManager::get(kMainSceneManager)) {
    main->setViewportClearMode(true, true, _sSerial::_sColor8{0xE6404080u});
  }
  // 4.
  pRivalScene = new cRivalScene;
  pRivalScene->initialize("./data/CHARACTER/CHARACTER_DATA.ini");
  pRivalScene->deserializeEdgeTransparency("./data/CHARACTER/EdgeTransparency.dat");
  // 5.
  cutPack.initialize();
  // demoCut and the preloader both receive pRivalScene, so the scene has to exist before this
  // point and onExit has to release them before it deletes the scene.
  demoCut.initialize(pRivalScene, &preloader, kGroundHeight);
  preloader.initialize(pRivalScene);
  // 6.
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->bDrawBackMirror = false;
  // 7, 8.
  initGui();
  pVsRival = new cDemoVsRival;
  // 9.
  if (cRendererDebugger* d = debugger()) {
    // The old range is read before it is narrowed to -20..20, for onExit to restore. Without the
    // slider, the member's defaults of -300 and 300 are what gets restored.
    if (cSliderUI* slider = d->getSlider(static_cast<cRendererDebugger::SLIDER_ID>(kSliderFive))) {
      slider->getRange(afSavedSliderRange[0], afSavedSliderRange[1]);
    }
    d->setSliderRange(static_cast<cRendererDebugger::SLIDER_ID>(kSliderFive), -20.0f, 20.0f);
  }
}

// A mode change takes effect one tick later. If load is requested during stand-by, that tick still
// runs stand-by and then sets slMode to 1, the next tick loads, and the one after plays.
// slNextMode is not cleared, so a mode that requests nothing repeats.
void seqDemoViewer::runMode() {
  if (slMode >= 0 && slMode < kModes) {
    const ModeFn mode = fnModeTbl[slMode];
    (this->*mode)();
  }
  slMode = slNextMode;
}

void seqDemoViewer::onTick(void*) {
  if (pVsRival != nullptr) {
    // The object made in onCreate is dropped once its state reaches 4; the pointer is set to null
    // because onDraw and onExit still look at it.
    if (pVsRival->slStateA == 4) {
      delete pVsRival;
      pVsRival = nullptr;
    } else {
      pVsRival->update();
    }
  }
  waitFrame(30);
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  // Either the input trigger bit or the system flag ends the viewer, and the return keeps the mode
  // and the course from running in that tick.
  if ((ui != nullptr && (ui->ulTrg & 0x8u) != 0) || (_sSystem::ulFlags & 0x2u) != 0) {
    kill();
    return;
  }
  // The drag state is refreshed before the mode runs, so a mode works with the mouse of the
  // current tick.
  mouseDrag.evaluate();
  runMode();
  if (pCourseModel != nullptr) {
    pCourseModel->tick();
    pCourseModel->update();
    // The drops are set up by the load just for weather 1, so updating, drawing and terminating
    // them all test the same value.
    if (cDemoDatabase::courseWeather == 1) {
      const cCameraChannel* channel = mainChannel();
      const cCamera* camera = channel != nullptr ? channel->getCamera(demoCut.getCameraSlot()) : nullptr;
      for (cDemoRain& drop : aRain) drop.update(camera, cDemoDatabase::courseIndex);
    }
  }
}

void seqDemoViewer::onUpdate(void*) {
  updateGui();
  demoCut.update();
  if (pRivalScene != nullptr) pRivalScene->update();
}

// Looks at the fourth and fifth characters, so "abc00_..." counts as time attack and "abc01_..."
// does not. Short names are no problem, as the buffer is longer than the indices used.
bool seqDemoViewer::isTimeAttackName() const { return szCutName[3] == '0' && szCutName[4] == '0'; }

void seqDemoViewer::onDraw(void*) {
  if (pVsRival != nullptr) pVsRival->draw();
  if (slMode == kMODE_PLAY) {
    demoCut.draw();
    if (pRivalScene != nullptr) pRivalScene->draw(kMainSceneManager);
    drawTimeBar();
    if (cDemoDatabase::pFontMan != nullptr) cDemoDatabase::pFontMan->draw();
    const cCameraChannel* channel = mainChannel();
    const cDemoCamera* camera = demoCut.getCamera();
    // The axis marks the camera's point of interest, and appears just when the cut's camera slot
    // is the active one and that camera has no valid resource.
    if (channel != nullptr && camera != nullptr && channel->slActive == demoCut.getCameraSlot() &&
        !camera->getResource().isValid()) {
      _sSerial::_sMatrix34 axis = _sSerial::_sMatrix34::unit;
      axis.m[0][3] = camera->v3Interest.x;
      axis.m[1][3] = camera->v3Interest.y;
      axis.m[2][3] = camera->v3Interest.z;
      cPrimitive::drawAxis(axis, 0.1f, _sSceneManager::get(kMainSceneManager));
    }
  }
  // The course is drawn in every mode, not just in play, so it stays visible during stand-by or
  // after a failed load.
  if (pCourseModel != nullptr && bCourseVisible) {
    pCourseModel->draw();
    if (cDemoDatabase::courseWeather == 1) {
      for (cDemoRain& drop : aRain) drop.draw();
    }
  }
  drawGui();
  if (!isTimeAttackName()) cDemoDatabase::drawTrimLine();
}

// Must run while cDemoDatabase::courseWeather still describes the course being removed, because
// that value decides whether the rain is terminated. The path goes after the model, which was
// initialized with a pointer to it.
void seqDemoViewer::destroyCourse() {
  if (pCourseModel == nullptr) return;
  if (cDemoDatabase::courseWeather == 1) {
    for (cDemoRain& drop : aRain) drop.terminate();
  }
  delete pCourseModel;
  pCourseModel = nullptr;
  delete pPath;
  pPath = nullptr;
}

// The viewer owns the model from here on and deletes it in destroyCourse; the course held before
// is destroyed first.
void seqDemoViewer::setCourseModel(cCourseModel* model) {
  destroyCourse();
  pCourseModel = model;
}

void seqDemoViewer::onExit(void*) {
  // Makes a second call do nothing, since both the sequence's exit and the destructor can lead
  // here.
  if (!bCreated) return;
  bCreated = false;
  if (cRendererDebugger* d = debugger()) {
    d->setSliderRange(static_cast<cRendererDebugger::SLIDER_ID>(kSliderFive), afSavedSliderRange[0],
                      afSavedSliderRange[1]);
  }
  delete pVsRival;
  pVsRival = nullptr;
  termGui();
  demoCut.terminate();
  preloader.clear();
  // Detaches the preloader from the rival scene before that scene is deleted below.
  preloader.initialize(nullptr);
  cutPack.terminate();
  if (pRivalScene != nullptr) {
    pRivalScene->destroy();
    delete pRivalScene;
    pRivalScene = nullptr;
  }
  destroyCourse();
  bCourseVisible = true;
  cDemoDatabase::flags &= ~cDemoDatabase::kFLAG_VIEWER;
  cDemoDatabase::unloadCommonResource();
  setPathName(voicePathRival);
  // Passing true gives back the full window view and its aspect ratio, undoing the trimmed view of
  // a story cut.
  applyViewport(true);
  if (_sSceneManager* screen = _sSceneManager::get(kScreenSceneManager)) {
    screen->setBackgroundColor(_sSerial::_sColor8{ulSavedBackground});
    screen->setEnableClearColor(bSavedClear);
  }
}

// ---- modes

void seqDemoViewer::fnModeInitialize() {
  mouseDrag.initialize();
  bDragging = false;
  slNextMode = kMODE_STAND_BY;
}

void seqDemoViewer::fnModePlay() {
  // The current frame is played before the time bar is handled, so a frame chosen on the bar in
  // this tick is played in the next one.
  demoCut.play(slCurrentFrame, playButton.slState == 0);
  executeTimeBar();
}

// Does nothing and sets no next mode, so the viewer waits here until setNextMode is called, for
// instance with the load mode.
void seqDemoViewer::fnModeStandBy() {}

void seqDemoViewer::fnModeError() {}

void seqDemoViewer::fnModeSceneTestBrowseFolder() { requestErrorMode("フォルダ指定の読み込みには対応しなくなりました"); }

void seqDemoViewer::fnModeSceneTestLoadResource() { requestErrorMode("フォルダ指定の読み込みには対応しなくなりました"); }

// Null text becomes an empty message and long text is cut to the buffer. The mode itself changes
// at the end of runMode, so a mode function that calls this has to return by itself.
void seqDemoViewer::requestErrorMode(const char* text) {
  std::snprintf(szErrorText, sizeof szErrorText, "%s", text != nullptr ? text : "");
  slNextMode = kMODE_ERROR;
}

void seqDemoViewer::replaceAtSigns(char* name, size_t size) {
  for (size_t i = 0; i < size && name[i] != '\0'; ++i) {
    if (name[i] == '@') name[i] = '_';
  }
}

// "abc01_x3_y_012" gives pack "abc01", box "abc01_x3_y" and cut 12. Further underscores after the
// third do not move the end of the box. pack and box may already be written when false is
// returned, so they count just on true.
bool seqDemoViewer::parseCutName(const char* name, char* pack, size_t packSize, char* box, size_t boxSize, long& cut) {
  const size_t length = std::strlen(name);
  // The length test also protects the reads of the last three characters below, where length - 3
  // would otherwise wrap.
  if (length < 3 || packSize == 0 || boxSize == 0) return false;
  size_t underscores = 0;
  size_t firstAt = length;
  size_t thirdAt = length;
  for (size_t i = 0; i < length; ++i) {
    if (name[i] != '_') continue;
    if (++underscores == 1) firstAt = i;
    if (underscores == 3) thirdAt = i;
  }
  if (underscores < 3) return false;
  std::snprintf(pack, packSize, "%.*s", static_cast<int>(firstAt), name);
  std::snprintf(box, boxSize, "%.*s", static_cast<int>(thirdAt), name);
  char digits[4] = {name[length - 3], name[length - 2], name[length - 1], '\0'};
  for (int i = 0; i < 3; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return false;
  }
  // Base 10 is given explicitly so that leading zeros, as in "012", are not read as octal.
  cut = std::strtol(digits, nullptr, 10);
  return true;
}

void seqDemoViewer::fnModeLoadResource() {
  // 1, 2, 3.
  cutPack.detach();
  // Has to come before the parse, which finds the parts of the name by counting underscores.
  replaceAtSigns(szCutName, sizeof szCutName);
  char pack[kTextSize];
  char box[kTextSize];
  long number = 0;
  int32_t index = -1;
  if (parseCutName(szCutName, pack, sizeof pack, box, sizeof box, number)) {
    cutPack.attach(pack);
    cutPack.setCurrentBox(box);
    index = cutPack.getBoxCutIndex(number);
  }
  // Covers both a name that does not parse and a cut number the box does not hold. The cut loaded
  // earlier stays in demoCut, as it is not unloaded until the new one is ready.
  if (index < 0) {
    requestErrorMode(kNotFound);
    cutPack.detach();
    return;
  }
  // 4.
  preloader.initialize(pRivalScene);
  {
    cDemoPack::PRELOADCHARACTER it;
    cutPack.initPreloadCharacter(&it, index);
    char name[cDemoPack::kPreloadNameSize];
    while (cutPack.getPreloadCharacterName(&it, name)) preloader.create(name);
  }
  // 5.
  char key[6] = {};
  // The first five characters are looked up in the rival table. A time attack name has no row of
  // its own number here: "abc00" is searched as "abc01".
  std::memcpy(key, szCutName, 5);
  const bool timeAttack = isTimeAttackName();
  if (timeAttack) key[4] = '1';
  applyViewport(timeAttack);
  setPathName(timeAttack ? voicePathTimeAttack : voicePathRival);
  // 6.
  int32_t choice = 2;
  const cRivalData* rival = nullptr;
  for (int32_t i = 0; i < cDemoPack::kPackRows; ++i) {
    if (std::strcmp(packOfRival(i), key) != 0) continue;
    cDemoDatabase::rivalId = i;
    const cRivalDB* rivals = cRivalDB::_pInstance;
    rival = rivals != nullptr ? rivals->getRival(i) : nullptr;
    // With a five-character pack, index 6 is the first character after the underscore:
    // "abc01_3..." takes the second course, "abc01_xT..." the selector, and others the first. The
    // '3' is tested first and wins over a 'T'.
    choice = szCutName[6] == '3' ? 1 : szCutName[7] == 'T' ? 2 : 0;
    break;
  }
  // 7.
  cDemoCutPack* cut = cutPack.loadCut(index);
  if (cut == nullptr || cut->isEmpty()) {
    delete cut;
    requestErrorMode(kLoadFailed);
    cutPack.detach();
    return;
  }
  // 8.
  const uint32_t code = choice == 2 ? 8u : rival == nullptr ? 8u : choice == 0 ? rival->ulCourseCode : rival->ulCourseCode2;
  const auto codeIndex = static_cast<int32_t>(code & 0xFFu);
  const auto codeTime = static_cast<int32_t>((code >> 20) & 0xFu);
  const auto codeWeather = static_cast<int32_t>((code >> 24) & 0xFu);
  const cCourseDB* courses = cCourseDB::_pInstance;
  // A course that already matches is kept, so going through cuts on the same course does not
  // rebuild it. The selector has its own test below, because its index comes from the course list
  // and not from the code.
  const bool same = pCourseModel != nullptr && choice != 2 && codeIndex == cDemoDatabase::courseIndex &&
                    codeTime == cDemoDatabase::courseTime && codeWeather == cDemoDatabase::courseWeather;
  const bool sameSelector = pCourseModel != nullptr && choice == 2 && courses != nullptr &&
                            courses->findCourse("Selector") == cDemoDatabase::courseIndex &&
                            cDemoDatabase::courseTime == 0 && cDemoDatabase::courseWeather == 0;
  if (!same && !sameSelector) {
    // 9. The course: the selector course, or the rival's.
    const cCourseData* record = nullptr;
    int32_t courseIndex = -1;
    if (courses != nullptr) {
      if (choice == 2) {
        for (int32_t i = 0; i < courses->getCourseCount(); ++i) {
          const cCourseData* c = courses->getCourse(i);
          if (c != nullptr && std::strcmp(c->szName, "Selector") == 0) {
            record = c;
            courseIndex = i;
            break;
          }
        }
      } else {
        record = courses->getCourse(codeIndex);
        courseIndex = codeIndex;
      }
    }
    if (record == nullptr) {
      // Without a course record the cut has no course to stand on.
      delete cut;
      requestErrorMode(kLoadFailed);
      cutPack.detach();
      return;
    }
    // Comes before the new path and model are stored, which would lose the old pointers, and
    // before courseWeather is overwritten, which the rain cleanup reads.
    destroyCourse();
    if (choice != 2) {
      pPath = new cPathUtil;
      // A path that fails to load is not an error: the model is then initialized with a null path,
      // as it is for the selector course.
      if (!pPath->load(record->szCenterPath)) {
        delete pPath;
        pPath = nullptr;
      }
    }
    pCourseModel = new cCourseModel;
    // The mask clears bits 8-19 and keeps index, time, weather and direction, so 0x11234505
    // becomes 0x11200005. The selector uses its plain list index.
    const uint32_t id = choice == 2 ? static_cast<uint32_t>(courseIndex) : code & ~0x000FFF00u;
    pCourseModel->initialize(record, pPath, id, 0, false, nullptr);
    pCourseModel->setEnableDraw(cCourseModel::MODEL_GALLERY, false);
    pCourseModel->setDrawMode(1);
    cDemoDatabase::courseIndex = courseIndex;
    cDemoDatabase::courseDirectionIndex = choice == 2 ? 0 : static_cast<int32_t>(code >> 28);
    cDemoDatabase::courseTime = choice == 2 ? 0 : codeTime;
    cDemoDatabase::courseWeather = choice == 2 ? 0 : codeWeather;
    onLoadShaderConfig();
    // 10.
    if (cDemoDatabase::courseWeather == 1) {
      const cCameraChannel* channel = mainChannel();
      const cCamera* camera = channel != nullptr ? channel->getCamera(demoCut.getCameraSlot()) : nullptr;
      for (cDemoRain& drop : aRain) drop.initialize(camera, cDemoDatabase::courseIndex);
    }
    // Both heights change just with the course; when the course is kept, the values from its own
    // load still apply.
    const float ground = cDemoDatabase::getGroundHeight(cDemoDatabase::courseIndex);
    demoCut.fCharacterHeight = ground;
    cDemoCharacter::_fCharacterHeight = ground;
  }
  // 11.
  demoCut.unload(true);
  demoCut.setCutPack(cut, true);
  demoCut.activate();
  // 12. A cut without frames has no time bar to divide by.
  if (demoCut.getFrameCount() <= 0) {
    demoCut.unload(true);
    requestErrorMode(kLoadFailed);
    cutPack.detach();
    return;
  }
  slBarFrames = demoCut.getFrameCount();
  slCurrentFrame = 0;
  initializeTimeBar();
  // Load is mode 1, so this leads to mode 2, play, on the next tick.
  slNextMode = slMode + 1;
}
