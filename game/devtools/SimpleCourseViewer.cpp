// cSimpleCourseViewer: loading the three kinds of course, the frame's work and drawing.
#include "game/devtools/SimpleCourseViewer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/camera/CameraInterface.h"
#include "game/course/Course.h"
#include "game/course/CourseModel.h"
#include "game/devtools/DevText.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/CarShader.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/ZorletaShader.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

// Loads one course at a time for viewing, be it the fixed test scene, the table's "Selector"
// record or a race course, and updates and draws it under the control of two panels. update lets
// the panels run, then acts on their buttons; a load goes through loadCourse, which releases the
// old course and sets either pOwnModel or pCourse. getCurrentCourseModel hides that difference
// from the configuration editing and from draw. The controls may be absent, in which case null
// tests fall back to default choices and the viewer is driven by calls alone.
const char* const cSimpleCourseViewer::kTestSceneDirectory = "./data/TEST/VIEWER/COURSE";
const char* const cSimpleCourseViewer::kSelectorSection = "Selector";

namespace {

using Slot = cCourseModel::FILE_SLOT;
constexpr size_t kPath = cCourseData::kPathSize;

// The test scene's files, by block slot.
struct SceneFile {
  Slot slot;
  // Takes the directory as its one "%s".
  const char* format;
};
constexpr SceneFile kSceneFiles[] = {
    {cCourseModel::kFILE_MODEL, "%s/course.zfo"},
    {cCourseModel::kFILE_DETAILED_SKY_MODEL, "%s/sky.zfo"},
    {cCourseModel::kFILE_SPECULAR_MODEL, "%s/carRefCourse.zfo"},
    {cCourseModel::kFILE_SPECULAR_SKY_MODEL, "%s/carRefCourseSky.zfo"},
    {cCourseModel::kFILE_MIRRORED_MODEL, "%s/roadRefCourse.zfo"},
    {cCourseModel::kFILE_MIRRORED_SKY_MODEL, "%s/roadRefCourseSky.zfo"},
    {cCourseModel::kFILE_DIFFUSE_MAP, "%s/diffuse.zfo"},
    {cCourseModel::kFILE_SHADER_CONFIG, "%s/default_shader_config.kbo"},
};

// The test scene's base, where its road lies.
constexpr _sSerial::_sVector3d kTestSceneBase = {2122.0f, 1289.7f, 2321.0f};
// A full course's base is raised this much over its start position.
constexpr float kStartLift = 0.2f;
// Stretches the slider's range of 0 to 1 to that of a colour byte.
constexpr float kIntensityScale = 255.0f;

// Gives null when there is no renderer, no driver manager or no driver of that name, and also when
// the driver found is of another type, since dynamic_cast then fails.
template <class Driver>
Driver* driverByName(const char* name) {
  const cRenderer* renderer = cRenderer::getInstance();
  const cShaderDriverManager* drivers = renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
  return drivers != nullptr ? dynamic_cast<Driver*>(drivers->getShaderDriverByName(name)) : nullptr;
}

// The first record of the course table whose section is "Selector"; null without one.
const cCourseData* selectorRecord() {
  const cCourseDB* db = cCourseDB::getInstance();
  if (db == nullptr) return nullptr;
  for (int32_t i = 0; i < db->slCourseCount; ++i) {
    const cCourseData* record = db->getCourse(i);
    // The field's width bounds the comparison, so an identifier that fills its field is not read
    // past the end. Where there is room the terminator is compared too, so "Selector2" does not
    // match.
    if (record != nullptr && std::strncmp(record->szIdentifier, cSimpleCourseViewer::kSelectorSection,
                                          sizeof record->szIdentifier) == 0) {
      return record;
    }
  }
  return nullptr;
}

// Returns the control in its own type, so that a caller can go on setting it up. Once added, a
// control goes with its parent: destroyUI deletes the panels and merely forgets the controls.
template <class T>
T* placed(T* control, iUIControl* parent, const _sSerial::_sVector2d& position) {
  control->setPosition(position);
  parent->addChild(control, iUIControl::kAPPEND);
  return control;
}

void label(iUIControl* parent, const char* utf8, const _sSerial::_sVector2d& position) {
  placed(new cTextUI, parent, position)->setText(devtext::forControls(utf8).c_str());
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

cRadioButtonUI* radio(iUIControl* parent, const char* name, const _sSerial::_sVector2d& position) {
  cRadioButtonUI* r = placed(new cRadioButtonUI, parent, position);
  r->setName(name);
  return r;
}

// The parameter of the selected item, or the given fallback when there is no radio button or the
// selection lies past the end. An empty one also falls back, since index 0 is not below a count of
// 0.
uint32_t selectedParam(const cRadioButtonUI* r, uint32_t missing) {
  if (r == nullptr || r->getSelectedItemIndex() >= r->getItemNumber()) return missing;
  cRadioButtonUI::sItem item;
  r->getItem(r->getSelectedItemIndex(), item);
  return item.ulParam;
}

// A panel starts hidden; nothing in this file shows it.
cNullUI* panel(const char* name) {
  auto* p = new cNullUI;
  p->setName(name);
  p->setEnableVisible(false);
  return p;
}

}  // namespace

cSimpleCourseViewer::~cSimpleCourseViewer() { destroy(); }

// ---- The test scene's record and the course code ----

void cSimpleCourseViewer::getDefaultCourseData(cCourseData* record) {
  // Fills in the paths of the listed slots for every condition and leaves the record's other
  // fields alone, so a new record needs init first. loadCourse also calls it to put back the paths
  // it has blanked.
  if (record == nullptr) return;
  // Bit 1 of the condition number means night and bit 0 rain: 0 is day_dry, 1 day_ran, 2 ngt_dry
  // and 3 ngt_ran. So condition 3 takes its sky from "./data/TEST/VIEWER/COURSE/ngt_ran/sky.zfo".
  for (int32_t v = 0; v < cCourseData::kEnvironmentMax; ++v) {
    char dir[kPath];
    std::snprintf(dir, sizeof dir, "%s/%s_%s", kTestSceneDirectory, (v & 2) != 0 ? "ngt" : "day",
                  (v & 1) != 0 ? "ran" : "dry");
    for (const SceneFile& f : kSceneFiles) {
      // Cut to the field's 127 characters.
      std::snprintf(record->szEnvironment[v][f.slot], kPath, f.format, dir);
    }
  }
}

uint32_t cSimpleCourseViewer::courseCode(uint32_t index, int32_t courseType, COURSE_TIME time,
                                         COURSE_WEATHER weather, COURSE_DIRECTION_INDEX direction) {
  // Only the low byte of the index survives, so 0x103 is coded as 3. With type 1, time 1, weather
  // 1 and direction 0 the result is 0x01110003.
  return (index & 0xFFu) | (static_cast<uint32_t>(courseType) & 0xFu) << 16 | (static_cast<uint32_t>(time) & 0xFu) << 20 |
         (static_cast<uint32_t>(weather) & 0xFu) << 24 | (static_cast<uint32_t>(direction) & 0xFu) << 28;
}

// ---- Life ----

void cSimpleCourseViewer::initialize(bool ui) {
  // Makes a repeated call start from nothing instead of leaking the former panels, course and
  // record.
  destroy();
  // The drivers are looked up once, so the renderer must already have them when this runs. They
  // are handed to the shader configurations in update, which copy values to and from them.
  pCarShader = driverByName<cCarShader>("car");
  pCourseShader = driverByName<cCourseShader>("course");
  pZorletaShader = driverByName<cZorletaShader>("zorleta");
  if (ui) initializeUI();
  pOwnData = new cCourseData;
  pOwnData->init();
  getDefaultCourseData(pOwnData);
  // No course is loaded yet, so this just empties the list.
  refreshShaderConfigList();
}

// Frees whichever kind of course is loaded and does nothing when there is none. pCurrentData is
// left as it was: destroy clears it, and loadCourse sets it anew in each of its three branches.
void cSimpleCourseViewer::releaseCourse() {
  if (pCourseObject != nullptr) {
    pCourseObject->destroy();
    delete pCourseObject;
    pCourseObject = nullptr;
  }
  if (pOwnModel != nullptr) {
    pOwnModel->destroy();
    delete pOwnModel;
    pOwnModel = nullptr;
  }
  delete pCourse;
  pCourse = nullptr;
}

void cSimpleCourseViewer::destroy() {
  destroyUI();
  // The course goes before pOwnData, because the test scene's model was initialised from that
  // record.
  releaseCourse();
  delete pOwnData;
  pOwnData = nullptr;
  pCurrentData = nullptr;
  // The drivers came from the renderer's manager, so the pointers are dropped and nothing is
  // deleted.
  pCourseShader = nullptr;
  pCarShader = nullptr;
  pZorletaShader = nullptr;
}

void cSimpleCourseViewer::destroyUI() {
  // A panel an owner adopted is the owner's, and so are its controls.
  if (pLoadCoursePanel != nullptr) {
    // The controls go with their panel. Their pointers must be cleared along with it, because
    // update and loadCourse take a pointer that is not null for a live control.
    delete pLoadCoursePanel;
    pLoadCoursePanel = nullptr;
    pEditShaderConfig = pShowCourse = nullptr;
    pShaderConfigList = nullptr;
    pLoadCourseButton = pLoadButton = pSaveButton = nullptr;
    pCourseRadio = pDirectionRadio = pWeatherRadio = pTimeRadio = nullptr;
    pLightIntensity = nullptr;
  }
  if (pDrawPanel != nullptr) {
    delete pDrawPanel;
    pDrawPanel = nullptr;
    // A cleared box counts as checked in draw, so without the panel all these parts are drawn.
    for (cCheckBoxUI*& box : apDrawCheckBox) box = nullptr;
  }
}

void cSimpleCourseViewer::initializeUI() {
  destroyUI();
  cNullUI* load = panel("load course");
  pLoadCoursePanel = load;
  label(load, "コース", {16.0f, 32.0f});  // course
  pCourseRadio = radio(load, "COURSE_RADIO", {32.0f, 34.0f});
  // The item's parameter, not its position, is what update passes to loadCourse: kTestScene here,
  // the table index for the courses below. Skipped records therefore do not shift the numbering.
  pCourseRadio->addItem("DEFAULT", kTestScene, true);
  if (const cCourseDB* db = cCourseDB::getInstance()) {
    for (int32_t i = 0; i < db->slCourseCount; ++i) {
      const cCourseData* record = db->getCourse(i);
      if (record == nullptr) continue;
      // The name is cut at the field's width in case it has no terminator.
      const std::string name(record->szName, strnlen(record->szName, sizeof record->szName));
      pCourseRadio->addItem(name.c_str(), static_cast<unsigned long>(i), true);
    }
  }
  const cCourseData* selector = selectorRecord();
  // The course-select scenery is preselected if the table has it, otherwise the test scene.
  // Nothing is loaded until the button is released or loadCourse is called.
  pCourseRadio->setSelectedItemByParam(selector != nullptr ? static_cast<unsigned long>(selector->slNumber) : kTestScene);
  label(load, "ルート", {144.0f, 32.0f});  // route
  pDirectionRadio = radio(load, "DIRECTION", {160.0f, 34.0f});
  // The parameters 0 and 1 here and in the two groups below are cast directly to the direction,
  // weather and time enumerations in update, so they must agree with those values.
  pDirectionRadio->addItem(devtext::forControls("順方向").c_str(), 0, true);  // forward
  pDirectionRadio->addItem(devtext::forControls("逆方向").c_str(), 1, true);  // reverse
  label(load, "天候", {240.0f, 32.0f});  // weather
  pWeatherRadio = radio(load, "WEATHER", {256.0f, 34.0f});
  pWeatherRadio->addItem(devtext::forControls("晴れ").c_str(), 0, true);  // fine
  pWeatherRadio->addItem(devtext::forControls("雨").c_str(), 1, true);    // rain
  label(load, "時間帯", {320.0f, 32.0f});  // time of day
  pTimeRadio = radio(load, "TIME", {336.0f, 34.0f});
  pTimeRadio->addItem(devtext::forControls("昼").c_str(), 0, true);  // day
  pTimeRadio->addItem(devtext::forControls("夜").c_str(), 1, true);  // night
  pLoadCourseButton = button(load, "load course", {160.0f, 96.0f}, {96.0f, 20.0f});
  pEditShaderConfig = checkBox(load, "edit shader config", {16.0f, 256.0f}, false);
  label(load, "shader config:", {48.0f, 290.0f});
  pShaderConfigList = placed(new cListBoxUI, load, {160.0f, 274.0f});
  pShaderConfigList->setSize({176.0f, 16.0f});
  pShaderConfigList->setOpenedHeight(132.0f);
  pSaveButton = button(load, "save", {184.0f, 252.0f}, {40.0f, 20.0f});
  pLoadButton = button(load, "load", {228.0f, 252.0f}, {40.0f, 20.0f});
  pShowCourse = checkBox(load, "show course", {16.0f, 384.0f}, true);
  pLightIntensity = placed(new cSliderUI, load, {8.0f, 432.0f});
  pLightIntensity->setText("LIGHT INTENSITY (NIGHT)");
  pLightIntensity->setSize({388.0f, 8.0f});
  // nightLight multiplies the value by 255 and keeps one byte, so the range must not go beyond 1.
  pLightIntensity->setRange(0.0f, 1.0f);

  cNullUI* drawPanel = panel("draw");
  pDrawPanel = drawPanel;
  const struct {
    DRAW_CHECK_BOX id;
    const char* text;
    float y;
  } boxes[] = {{kDRAW_DETAIL_COURSE, "draw detail course", 12}, {kDRAW_MIDDLE_COURSE, "draw middle course", 28},
               {kDRAW_LOW_COURSE, "draw low course", 44},       {kDRAW_DETAIL_TREE, "draw detail tree", 76},
               {kDRAW_MIDDLE_TREE, "draw middle tree", 92},     {kDRAW_LOW_TREE, "draw low tree", 108},
               {kDRAW_MOUNTAIN, "draw mountain", 140},          {kDRAW_GALLERY, "draw gallery", 156},
               {kDRAW_CAR_SPECULAR, "draw car specular", 172},  {kDRAW_MIRRORED, "draw mirrored", 188},
               {kDRAW_SKY, "draw sky", 204}};
  // Each box is stored under its identifier, so the table's order and the heights affect the
  // layout alone.
  for (const auto& b : boxes) apDrawCheckBox[b.id] = checkBox(drawPanel, b.text, {8.0f, b.y}, true);
}

// ---- Loading ----

cCourseModel* cSimpleCourseViewer::getCurrentCourseModel() const {
  // At most one of the two sources is set, as loadCourse releases both before it makes one. The
  // cast gives null when the course has no model or one of another class, and callers test for
  // that.
  if (pOwnModel != nullptr) return pOwnModel;
  return pCourse != nullptr ? dynamic_cast<cCourseModel*>(pCourse->pModel) : nullptr;
}

const char (*cSimpleCourseViewer::getCurrentModelInfo() const)[128] {
  // The block of file paths for the time and weather last loaded, indexed by file slot; null
  // before the first load. It follows eTime and eWeather, not the radio buttons, which may already
  // show another choice.
  if (pCurrentData == nullptr) return nullptr;
  return pCurrentData->szEnvironment[coursecondition::recordIndex(eTime, eWeather)];
}

void cSimpleCourseViewer::loadCourse(unsigned long course, COURSE_DIRECTION_INDEX direction, COURSE_WEATHER weather,
                                     COURSE_TIME time) {
  // 1.
  if (pCourseRadio != nullptr) pCourseRadio->setSelectedItemByParam(course);
  if (pDirectionRadio != nullptr) pDirectionRadio->setSelectedItemByParam(static_cast<unsigned long>(direction));
  if (pWeatherRadio != nullptr) pWeatherRadio->setSelectedItemByParam(static_cast<unsigned long>(weather));
  if (pTimeRadio != nullptr) pTimeRadio->setSelectedItemByParam(static_cast<unsigned long>(time));
  // 2.
  releaseCourse();
  // 3.
  eTime = time;
  eWeather = weather;
  slCourseIndex = static_cast<int32_t>(static_cast<uint32_t>(course));
  const uint32_t index = static_cast<uint32_t>(course);
  const cCourseData* selector = selectorRecord();
  // Both sides are cut to 32 bits because selectedParam returns the choice in that width, while
  // the argument is an unsigned long that may be wider.
  if (static_cast<uint32_t>(course) == static_cast<uint32_t>(kTestScene)) {
    // 4. The test scene: the model takes every part but the course body, which the course
    // object loads.
    if (pOwnData == nullptr) {
      // The record is missing when a load comes without initialize.
      pOwnData = new cCourseData;
      pOwnData->init();
    }
    // An empty path keeps the model from taking the course body. The order matters: blank the
    // paths, initialise the model, then restore them for the course object's own load below.
    for (auto& block : pOwnData->szEnvironment) block[cCourseModel::kFILE_MODEL][0] = '\0';
    v3BasePosition = kTestSceneBase;
    v3BaseRotation = {0.0f, 0.0f, 0.0f};
    pOwnModel = new cCourseModel;
    pOwnModel->initialize(pOwnData, nullptr, courseCode(kTestSceneIndex, 0, time, weather, direction), 0, false,
                          nullptr);
    getDefaultCourseData(pOwnData);
    pCourseObject = new cCourseObject(static_cast<cCourseObject::COURSE_TYPE>(kTestSceneCourseType));
    pCourseObject->setName("viewer course");
    // The same time and weather that choose the file also set the night and rain options, each as
    // 0 or 1.
    const tShaderOptions options = {{cCourseModel::kOptionNight, time != kCOURSE_TIME_DAY ? 1u : 0u},
                                    {cCourseModel::kOptionRain, weather != kCOURSE_WEATHER_DRY ? 1u : 0u}};
    pCourseObject->load(coursecondition::environmentFile(pOwnData, time, weather, cCourseModel::kFILE_MODEL), &options);
    if (SerialShaderConfig::cShaderConfigBlender* blender = pOwnModel->getShaderConfigBlender()) {
      if (blender->getConfigNumber() > 0) {
        blender->update(0u);
        blender->load(true);
      }
    }
    pCurrentData = pOwnData;
  } else if (selector != nullptr && static_cast<uint32_t>(selector->slNumber) == index) {
    // 5. The course-select scenery.
    v3BasePosition = {0.0f, 0.0f, 0.0f};
    v3BaseRotation = {0.0f, 0.0f, 0.0f};
    pOwnModel = new cCourseModel;
    pOwnModel->initialize(selector, nullptr, courseCode(index, 0, time, weather, direction), 0, false, nullptr);
    pCurrentData = selector;
  } else {
    // 6. A race course.
    const cCourseDB* db = cCourseDB::getInstance();
    // The index is masked as courseCode masks it, so the course type comes from the very record
    // that the code names. Type 0 stands in when there is no such record.
    const cCourseData* record = db != nullptr ? db->getCourse(static_cast<int32_t>(index & 0xFFu)) : nullptr;
    pCourse = new cCourse;
    pCourse->create(courseCode(index, record != nullptr ? record->slCourseType : 0, time, weather, direction), true);
    // Start position 0 fills both the base position and its rotation, so the lift has to come
    // after it.
    pCourse->getStartPosition(0, v3BasePosition, v3BaseRotation);
    v3BasePosition.y += kStartLift;
    pCurrentData = pCourse->getData();
  }
  afterLoad();
}

void cSimpleCourseViewer::afterLoad() {
  // 7.
  if (cCourseModel* model = getCurrentCourseModel()) {
    // A freshly loaded model starts with its first configuration applied to the shaders, provided
    // it has one.
    if (SerialShaderConfig::cShaderConfigBlender* blender = model->getShaderConfigBlender()) {
      if (blender->getConfigNumber() > 0) {
        blender->update(0u);
        blender->load(true);
      }
    }
    if (SerialPathEvent::cToneAdjuster* tone = model->getToneAdjuster()) {
      tone->updateByConfigID(SerialPathEvent::cToneAdjuster::TONE_CONFIG_MIDDLE, true);
    }
  }
  // Stays set until the next update clears it, so a load made from outside update is seen as well.
  bLoadedThisFrame = true;
  if (pShaderConfigList != nullptr) pShaderConfigList->removeAllItems();
  // The list still holds the former course's names; this replaces them and applies the
  // configuration that is selected.
  refreshShaderConfigList();
}

void cSimpleCourseViewer::refreshShaderConfigList() {
  if (pShaderConfigList == nullptr) return;
  pShaderConfigList->removeAllItems();
  // Rebuilds the list from the current model. Item i stands for configuration i, which is what
  // lets update use the selected index directly with getConfig.
  cCourseModel* model = pCourse != nullptr ? dynamic_cast<cCourseModel*>(pCourse->pModel) : pOwnModel;
  if (model == nullptr) return;
  SerialShaderConfig::cShaderConfigBlender* blender = model->getShaderConfigBlender();
  if (blender == nullptr) {
    // Without a blender there is nothing to choose, so the list stays empty and does not react.
    pShaderConfigList->setEnableReactUser(false);
    return;
  }
  for (uint32_t i = 0; i < blender->getConfigNumber(); ++i) {
    const SerialShaderConfig::cShaderConfig* config = blender->getConfig(i);
    // A configuration that is null still gets a row, with no text, to keep rows and configuration
    // numbers in step.
    pShaderConfigList->addItem(config != nullptr ? config->sName.getText() : "", i, true);
  }
  pShaderConfigList->setEnableReactUser(isChecked(pEditShaderConfig, false));
  const uint32_t selected = pShaderConfigList->getSelectedItemIndex();
  // The selection may lie past the end, as with a model that has no configurations; then nothing
  // is applied.
  if (selected < blender->getConfigNumber()) {
    blender->update(selected);
    blender->load(true);
  }
}

// ---- Frame ----

bool cSimpleCourseViewer::isChecked(const cCheckBoxUI* box, bool missing) const {
  // The second argument is the answer for a box that does not exist, so each caller picks its own
  // default: true for what is drawn, false for editing.
  return box != nullptr ? box->isChecked() : missing;
}

void cSimpleCourseViewer::report(const char* utf8Format) const {
  iRendererDebugger* debugger = cRenderer::getDebugger();
  if (debugger == nullptr) return;
  const char (*block)[128] = getCurrentModelInfo();
  // Names the current condition's configuration file, or "NULL" before any load. The length is
  // bounded by the field's width.
  const std::string path =
      block != nullptr ? std::string(block[cCourseModel::kFILE_SHADER_CONFIG],
                                     strnlen(block[cCourseModel::kFILE_SHADER_CONFIG], kPath))
                       : std::string("NULL");
  const std::string format = devtext::forControls(utf8Format);
  // A longer message is cut to 511 characters by snprintf.
  char line[512];
  // The pattern is this file's own text; the path goes in through its one "%s".
  std::snprintf(line, sizeof line, format.c_str(), path.c_str());
  // The finished line goes through "%s", so a percent sign in the path is not read as a format.
  debugger->printf(_sSerial::_sColor8::white, "%s", line);
}

void cSimpleCourseViewer::update() {
  // 1.
  bLoadedThisFrame = false;
  if (pLoadCoursePanel != nullptr) pLoadCoursePanel->update();
  if (pDrawPanel != nullptr) pDrawPanel->update();
  // 2.
  if (pLoadCourseButton != nullptr && pLoadCourseButton->isOnReleased()) {
    // Without a usable selection the fallbacks give the test scene, direction 0, weather 0 and
    // time 0.
    loadCourse(selectedParam(pCourseRadio, static_cast<uint32_t>(kTestScene)),
               static_cast<COURSE_DIRECTION_INDEX>(selectedParam(pDirectionRadio, 0)),
               static_cast<COURSE_WEATHER>(selectedParam(pWeatherRadio, 0)),
               static_cast<COURSE_TIME>(selectedParam(pTimeRadio, 0)));
  }
  // 3.
  cCourseModel* model = getCurrentCourseModel();
  if (pCourse != nullptr && pCourse->pModel != nullptr) {
    pCourse->pModel->update();
  } else if (pOwnModel != nullptr) {
    // Culling is turned off for the test scene and the course-select scenery, each frame before
    // their update; a race course keeps its own setting.
    pOwnModel->setEnableCulling(false);
    pOwnModel->update();
  }
  if (pCourseObject != nullptr) pCourseObject->update();
  if (model != nullptr) {
    // 4.
    if (pLoadButton != nullptr && pLoadButton->isOnReleased()) {
      if (model->deserializeShaderConfigBlender()) {
        // The file may hold other configurations than before, so the list is rebuilt and the
        // selected one applied.
        refreshShaderConfigList();
        // "Shader settings (%s) loaded."
        report("シェーダの設定(%s)を読み込みました。");
      } else {
        // "Loading shader settings (%s) failed."
        report("シェーダの設定(%s)の読み込みに失敗しました。");
      }
    }
    // 5.
    if (pSaveButton != nullptr && pSaveButton->isOnReleased()) {
      if (model->serializeShaderConfigBlender()) {
        report("シェーダの設定(%s)を保存しました。");  // "Shader settings (%s) saved."
      } else {
        report("シェーダの設定(%s)の保存に失敗しました。");  // "Saving shader settings (%s) failed."
      }
    }
    // 6.
    SerialShaderConfig::cShaderConfigBlender* blender = model->getShaderConfigBlender();
    // Editing waits until the model reports completion and needs both a blender and the list.
    if (model->_bCompleted && blender != nullptr && pShaderConfigList != nullptr) {
      if (isChecked(pEditShaderConfig, false)) {
        pShaderConfigList->setEnableReactUser(true);
        if (SerialShaderConfig::cShaderConfig* config = blender->getConfig(pShaderConfigList->getSelectedItemIndex())) {
          // On the frame the selection changes, the new configuration must be loaded into the
          // drivers. Saving at that point would overwrite it with the values of the one shown
          // before.
          if (pShaderConfigList->isOnChangeItem()) {
            config->load(pCarShader, pCourseShader, pZorletaShader, true);
          } else {
            // Edits made in the renderer debugger stay in the selected configuration.
            config->save(pCarShader, pCourseShader, pZorletaShader, true);
          }
        }
      } else {
        pShaderConfigList->setEnableReactUser(false);
      }
    }
  }
  // 7. and 8.
  nightLight();
}

// By night the main camera's view direction becomes that of light 0, and the slider sets a level
// for the two projected-shadow scenes. By day the light is left alone and the level is 255, which
// also holds by night without a slider.
void cSimpleCourseViewer::nightLight() {
  uint32_t intensity = 255;
  cRenderer* renderer = cRenderer::getInstance();
  if (eTime != kCOURSE_TIME_DAY) {
    if (const cCameraInterface* cameras = cCameraInterface::getInstance()) {
      const cCameraChannel* channel = cameras->getMainChannel();
      const cCamera* camera = channel != nullptr ? channel->getCamera(channel->slActive) : nullptr;
      if (camera != nullptr && renderer != nullptr) {
        const _sSerial::_sVector3d d = {camera->v3Interest.x - camera->v3Position.x,
                                        camera->v3Interest.y - camera->v3Position.y,
                                        camera->v3Interest.z - camera->v3Position.z};
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // Scaled to length 1: an offset of (0, 3, 4) has length 5 and gives (0, 0.6, 0.8). When
        // the camera's interest point and position coincide there is no direction, so the light
        // keeps its last one instead of dividing by zero.
        if (length > 0.0f) renderer->setLightDirection(cRenderer::kLIGHT_0, {d.x / length, d.y / length, d.z / length});
      }
    }
    if (pLightIntensity != nullptr) {
      pLightIntensity->setEnableReactUser(true);
      // The fraction is dropped: a slider at 0.5 gives 127.5 and so 127, and 1 gives 255.
      intensity = static_cast<uint32_t>(pLightIntensity->getValue() * kIntensityScale);
    }
  } else if (pLightIntensity != nullptr) {
    pLightIntensity->setEnableReactUser(false);
  }
  for (int32_t id : {cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_0, cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_1}) {
    _sSceneManager* manager = _sSceneManager::get(id);
    if (manager == nullptr) continue;
    const uint32_t colour = manager->getBackgroundColor().ulColor;
    // Replaces bits 8 to 15 of the background colour and keeps the rest. With level 127, which is
    // 0x7F, a colour of 0xFF000000 becomes 0xFF007F00.
    manager->setBackgroundColor(_sSerial::_sColor8{(colour & ~0xFF00u) | (intensity & 0xFFu) << 8});
  }
}

void cSimpleCourseViewer::draw() {
  // Nothing is drawn before a load. The flags are set anew on each call, so a changed check box
  // takes effect with the next draw.
  cCourseModel* model = getCurrentCourseModel();
  if (model == nullptr) return;
  const auto on = [this](DRAW_CHECK_BOX id) { return isChecked(apDrawCheckBox[id], true); };
  model->setDrawFlagCourse(on(kDRAW_DETAIL_COURSE), on(kDRAW_LOW_COURSE));
  model->setDrawFlagTrees(on(kDRAW_DETAIL_TREE), on(kDRAW_MIDDLE_TREE), on(kDRAW_LOW_TREE));
  model->setEnableDraw(cCourseModel::MODEL_MOUNTAIN, on(kDRAW_MOUNTAIN));
  model->setEnableDraw(cCourseModel::MODEL_GALLERY, on(kDRAW_GALLERY));
  model->setEnableDraw(cCourseModel::MODEL_SPECULAR, on(kDRAW_CAR_SPECULAR));
  model->setEnableDraw(cCourseModel::MODEL_MIRRORED, on(kDRAW_MIRRORED));
  model->setEnableDraw(cCourseModel::MODEL_SKY, on(kDRAW_SKY));
  model->setEnableDraw(cCourseModel::MODEL_LUMINANCE, false);
  // This box hides the whole course, the test scene's course object included, while update goes on
  // running it.
  if (!isChecked(pShowCourse, true)) return;
  model->draw();
  // The test scene's road is its course object, shown with the rest of the scene.
  if (pCourseObject != nullptr) pCourseObject->draw();
}
