// seqRaceTest: the panel's pages on the shader configuration editor ("light", "draw", "misc" and
// the "copy to rivalscene" button), the course lights they edit, the shader configuration
// files and the head-light fields.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/Actor.h"
#include "game/app/Race.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/ViewerCamera.h"
#include "game/carmodel/CarModel.h"
#include "game/course/Course.h"
#include "game/course/CourseLight.h"
#include "game/course/CourseModel.h"
#include "game/devtests/DevCamera.h"
#include "game/devtests/SeqRaceTest.h"
#include "game/devtools/RendererDebugger.h"
#include "game/devtools/ShaderConfigBlenderEditor.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/RendererUtility.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/screens2d/VostPack.h"
#include "game/race_screens/VostGamePack.h"
#include "game/util/PathUtil.h"
#include "game/util/Primitive.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UISlider.h"
#include "game/util/ui/UITextBox.h"

namespace {

using Vec2 = _sSerial::_sVector2d;
using Vec3 = _sSerial::_sVector3d;
using SerialShaderConfig::cShaderConfig;
using SerialShaderConfig::cShaderConfigBlender;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kFailColour = 0xFFFF4040u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr Vec2 kSmallText{0.75f, 1.0f};
// The sliders show degrees while the camera and light fields hold radians: 60 on a slider becomes
// about 1.047.
constexpr float kToDegrees = 57.29578f;
constexpr float kToRadians = 0.017453292f;

iRendererDebugger* debugger() { return cRenderer::getDebugger(); }

// The attribute lets the compiler check the arguments against the format, which is parameter 2,
// with the values starting at 3.
void setTextf(cTextUI* label, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A null label is ignored, so callers needn't test it, though they must not read its name for an
// argument either. Text beyond 255 bytes is cut off.
void setTextf(cTextUI* label, const char* format, ...) {
  if (label == nullptr) return;
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  label->setText(line);
}

// Advances y by the given step, not by the control's size: the light list is 16 high but takes a
// step of 24, which leaves a gap below it.
template <class T>
T* place(cNullUI* page, T* control, float& y, float height) {
  control->setPosition({8.0f, y});
  page->addChild(control, iUIControl::kAPPEND);
  y += height;
  return control;
}

cButtonUI* button(cNullUI* page, const char* label, float& y) {
  auto* b = place(page, new cButtonUI, y, 20.0f);
  b->setText(label);
  return b;
}

cCheckBoxUI* check(cNullUI* page, const char* label, bool ticked, float& y) {
  auto* c = place(page, new cCheckBoxUI, y, 18.0f);
  c->setText(label);
  c->setCheck(ticked);
  return c;
}

cSliderUI* slider(cNullUI* page, const char* label, float low, float high, float& y) {
  auto* s = place(page, new cSliderUI, y, 20.0f);
  s->setText(label);
  s->setSize({240.0f, 8.0f});
  s->setRange(low, high);
  return s;
}

// Adds a starting value and an edit box to the plain slider, for values that are worth typing
// exactly.
cSliderUI* editSlider(cNullUI* page, const char* label, float low, float high, float value, float& y) {
  cSliderUI* s = slider(page, label, low, high, y);
  s->setValue(value);
  s->setEnableEditBox(true);
  return s;
}

// A named label also stores its text as the control's name. updateMiscPage reads that name back as
// the prefix each time it rewrites the line, so the prefix isn't lost when the text changes.
cTextUI* text(cNullUI* page, const char* label, bool named, float& y) {
  auto* t = place(page, new cTextUI, y, 16.0f);
  if (named) {
    t->setName(label);
    t->setTextScale(kSmallText);
  }
  t->setText(label);
  return t;
}

cNullUI* newPage(const char* name) {
  auto* page = new cNullUI;
  page->setName(name);
  page->setEnableVisible(false);
  return page;
}

// Pads the path point to five digits, so 42 gives "LIGHT_00042". The text is for display only; the
// list item's parameter carries the point used for lookups.
std::string lightName(uint32_t point) {
  char name[24];
  std::snprintf(name, sizeof name, "LIGHT_%05lu", static_cast<unsigned long>(point));
  return name;
}

// Gives null both for a missing race and for a course of another class, so one null test covers
// both cases for the callers.
cCourse* courseOf(const cRace* race) { return race != nullptr ? dynamic_cast<cCourse*>(race->pCourse) : nullptr; }

// Goes through courseOf and adds the same test for the model, since a course can exist without a
// model of this type.
cCourseModel* modelOf(const cRace* race) {
  cCourse* crs = courseOf(race);
  return crs != nullptr ? dynamic_cast<cCourseModel*>(crs->pModel) : nullptr;
}

}  // namespace

// Copies between two entries of the same blender and returns false, with nothing changed, when
// there is no "rivalscene" entry, when it is the selected one itself, or when either entry can't
// be fetched.
bool seqRaceTest::copyToRivalScene(cShaderConfigBlender& blender, uint32_t selected) {
  const uint32_t rival = blender.getConfigIndexByName("rivalscene");
  if (rival == cShaderConfigBlender::kNoConfig || rival == selected) return false;
  const cShaderConfig* from = blender.getConfig(selected);
  cShaderConfig* to = blender.getConfig(rival);
  if (from == nullptr || to == nullptr) return false;
  // The course and car fields and the effect shadow colour; the name and the character fields stay.
  to->fCourseDistanceScale = from->fCourseDistanceScale;
  to->v3CourseShadowMapLightDirection = from->v3CourseShadowMapLightDirection;
  to->v3CourseSunDirection = from->v3CourseSunDirection;
  to->v3CourseSunColor = from->v3CourseSunColor;
  to->v3CourseMieColor = from->v3CourseMieColor;
  to->v3CourseRayleighColor = from->v3CourseRayleighColor;
  to->fCourseWhiteScale = from->fCourseWhiteScale;
  to->fCarFogScale = from->fCarFogScale;
  to->v3CarFogColor = from->v3CarFogColor;
  to->v3CarShadowScale = from->v3CarShadowScale;
  to->v3CarFresnelScale = from->v3CarFresnelScale;
  to->v4CarSpecularModulator = from->v4CarSpecularModulator;
  to->v3EffectShadowColor = from->v3EffectShadowColor;
  return true;
}

// Returns whether the path point had no light before. The caller needs this to decide on a new
// list item, since the light is appended in both cases.
bool seqRaceTest::addCourseLight(cCourseLight& lights, uint32_t point) {
  const bool fresh = !lights.isExistPathPoint(point);
  // The braces zero the fields that aren't set below.
  cCourseLight::sLight light{};
  light.ulPathPoint = point;
  // The light starts 2 units up the y axis from its point and shines straight down.
  light.v3Direction = {0.0f, -1.0f, 0.0f};
  light.fDirectionRange = 20.0f;
  light.fIntensityRange = 10.0f;
  light.v3Offset = {0.0f, 2.0f, 0.0f};
  light.fDirectionBlend = 0.95f;
  lights.appendLight(light);
  return fresh;
}

// Moves a light along the closed ring of path points to the first free one, stepping over points
// that already have a light. On false neither the lights nor the output value have changed.
bool seqRaceTest::moveCourseLight(cCourseLight& lights, uint32_t from, int32_t step, uint32_t points, uint32_t& to) {
  const cCourseLight::sLight* source = lights.getLightByPathPoint(from);
  if (points <= 1 || source == nullptr) return false;
  // Signed 64-bit arithmetic lets a negative step be added to the unsigned point without wrapping.
  const int64_t n = points;
  int64_t candidate = from;
  // With a step of 1 or -1, n - 1 tries visit each other point once, so the search ends even when
  // all are taken.
  for (int64_t tries = 0; tries < n - 1; ++tries) {
    // Wraps at both ends. With 5 points, a step of 1 from 4 gives 0 and a step of -1 from 0 gives
    // 4. The inner remainder can be negative for a large backward step, hence the second addition:
    // a step of -12 from 0 gives -2, then 3.
    candidate = ((candidate + n + step) % n + n) % n;
    const auto point = static_cast<uint32_t>(candidate);
    if (lights.isExistPathPoint(point)) continue;
    // The light is copied before it is removed, because source points at the entry that the next
    // line takes out.
    cCourseLight::sLight moved = *source;
    lights.removeLightByPathPoint(from);
    moved.ulPathPoint = point;
    lights.appendLight(moved);
    to = point;
    return true;
  }
  return false;
}

cCourseLight* seqRaceTest::courseLights() const {
  const cCourse* crs = courseOf(pRace);
  return crs != nullptr ? crs->getLight() : nullptr;
}

// Bits 24 to 27 of the course key hold the time of day, and 1 there means night. Without a race
// the answer is false.
bool seqRaceTest::isNightCourse() const { return pRace != nullptr && ((pRace->getCourseKey() >> 24) & 0xFu) == 1; }

// Builds the editor first, since the added pages go into its tab. A missing course model gives the
// editor a null blender, and drawShaderPages supplies the model's one after a load.
void seqRaceTest::buildShaderPages() {
  cCourseModel* model = modelOf(pRace);
  pEditor = std::make_unique<cShaderConfigBlenderEditor>();
  pEditor->initialize(model != nullptr ? model->getShaderConfigBlender() : nullptr);
  if (auto* concrete = dynamic_cast<cRendererDebugger*>(debugger())) {
    // Debugger output goes to the editor's message box from here on. destroyShaderPages has to
    // undo this before the box is destroyed.
    concrete->setStdout(pEditor->getTextBox(cShaderConfigBlenderEditor::kTEXT_BOX_ID_MESSAGE));
    static const char* const kHelp[] = {
        "- 基本操作 ----------------------------------------------------------------------------",
        "[↑/↓]          アクセル / ブレーキ",
        "[←/→]          ハンドル左 / 右",
        "[SHIFT]          視点を変更します",
        "[CTRL]+[DELETE]  FPSカウンタ切り替え / リセット",
        "[CTRL]+[END]     自動実行モードをトグルします",
        "[CTRL]+[HOME]    システムをポーズします",
        "[CTRL]+[SHIFT]   カメラをビュア用に切り替ます。元に戻すには [SHIFT] を押してください",
        "[B]              現在のカメラの向きを大気シェーダ用の光源ベクトルとして設定します",
        "[V]              現在のカメラの向きをシャドウマップ用の光源ベクトルとして設定します",
        " ",
        "- 大気シェーダのパラメータについて ----------------------------------------------------",
        "distance scale   大気の掛かり方の強さ (距離の係数)",
        "sun color        太陽の色 (太陽からの放射状のグラデーション)",
        "mie color        大気拡散による、光の減衰量 (乗算フォグ)",
        "rayleigh color   大気拡散による、光の発光量 (加算フォグ)",
        " ",
    };
    // Passes the help text as an argument, so that a percent sign in it would be printed and not
    // read as a format.
    for (const char* line : kHelp) concrete->printf("%s", line);
  }
  cTabUI* tab = pEditor->getTabUI();
  if (tab == nullptr) return;
  // The copy button goes onto the editor's first own page, so it is made only if there is one. It
  // must be placed before the new pages are added, or one of them could count as the first.
  if (tab->getChildNumber() > 0) {
    auto* first = tab->getChild(0);
    pCopyToRival = new cButtonUI;
    pCopyToRival->setText("copy to rivalscene");
    // Locked until the editor's edit box is ticked; updateShaderPages checks that each frame.
    pCopyToRival->setEnableReactUser(false);
    pCopyToRival->setPosition({8.0f, 420.0f});
    first->addChild(pCopyToRival, iUIControl::kAPPEND);
  }
  tab->addChild(buildLightPage(), iUIControl::kAPPEND);
  tab->addChild(buildDrawPage(), iUIControl::kAPPEND);
  tab->addChild(buildMiscPage(), iUIControl::kAPPEND);
}

// Only builds the controls. The list is filled by registCourseLightToUI, and the sliders get their
// values from the selected light.
cNullUI* seqRaceTest::buildLightPage() {
  cNullUI* page = newPage("light");
  float y = 8.0f;
  pLightList = place(page, new cListBoxUI, y, 24.0f);
  pLightList->setName("LIGHT_LIST");
  pLightList->setSize({200.0f, 16.0f});
  const char* labels[kLIGHT_BUTTONS] = {"ADD", "SAVE", "LOAD", "REMOVE"};
  // The labels have to stand in the order of the kLIGHT_ constants, because updateCourseLights
  // finds each button by its constant.
  for (int32_t i = 0; i < kLIGHT_BUTTONS; ++i) apLightButton[i] = button(page, labels[i], y);
  check(page, "SHOW VECTOR", true, y);
  pIlluminance = slider(page, "ILLUMINANCE INTENSITY", 0.1f, 80.0f, y);
  // Both intensity sliders stay locked until the list holds a light, since they edit the selected
  // one.
  pIlluminance->setEnableReactUser(false);
  pDirectionIntensity = slider(page, "DIRECTION INTENSITY", 0.1f, 80.0f, y);
  pDirectionIntensity->setEnableReactUser(false);
  pHeadLightField = check(page, "show head light field", false, y);
  // The limits stop just short of 0 and 180 degrees, where a perspective projection breaks down.
  // The near distance below likewise stays above 0.
  apHeadLight[kHL_FOV] = editSlider(page, "head light fov", 0.001f, 179.999f, 60.0f, y);
  apHeadLight[kHL_ELEVATION] = editSlider(page, "head light elevation", 0.001f, 89.999f, 25.0f, y);
  apHeadLight[kHL_OFFSET_Y] = editSlider(page, "head light offset y", -10.0f, 10.0f, 2.5f, y);
  apHeadLight[kHL_OFFSET_Z] = editSlider(page, "head light offset z", -10.0f, 10.0f, 0.0f, y);
  apHeadLight[kHL_NEAR] = editSlider(page, "head light near", 0.001f, 5.0f, 0.5f, y);
  apHeadLight[kHL_ASPECT] = editSlider(page, "head light aspect ratio (x/y)", 0.5f, 10.0f, 2.8f, y);
  return page;
}

// Nothing is applied to the course here; updateDrawPage reads the controls each frame.
cNullUI* seqRaceTest::buildDrawPage() {
  cNullUI* page = newPage("draw");
  float y = 8.0f;
  pDrawMode = place(page, new cRadioButtonUI, y, 72.0f);
  const char* modes[] = {"all shapes", "for demo", "for hillcrimb", "for downhill"};
  // The item's parameter is the mode number handed to the model, so the order of the names
  // matters.
  for (uint32_t i = 0; i < std::size(modes); ++i) pDrawMode->addItem(modes[i], i, true);
  pDrawMode->setSelectedItemIndex(0);
  const char* labels[kDRAW_CHECKS] = {"draw detail course", "draw low course",   "draw detail tree", "draw middle tree",
                                      "draw low tree",      "draw mountain",     "draw gallery",     "draw car specular",
                                      "draw mirrored",      "draw sky",          "draw luminance mesh", "draw car"};
  // All boxes start ticked except the luminance mesh. The labels must follow the order of the
  // kDRAW_ constants, which updateDrawPage uses as indices.
  for (int32_t i = 0; i < kDRAW_CHECKS; ++i) apDraw[i] = check(page, labels[i], i != kDRAW_LUMINANCE, y);
  return page;
}

cNullUI* seqRaceTest::buildMiscPage() {
  cNullUI* page = newPage("misc");
  float y = 8.0f;
  text(page, "light vector", false, y);
  pShadowText = text(page, " shadow:", true, y);
  pScatterText = text(page, "scatter:", true, y);
  text(page, "viewer camera", false, y);
  pCameraRadio = place(page, new cRadioButtonUI, y, 36.0f);
  pCameraRadio->setName("CAMERA_RADIO");
  // The parameters are camera handles, cast to unsigned for the control and back to signed in
  // cameraChoice, so a changed item order wouldn't change which camera is meant.
  pCameraRadio->addItem("normal", static_cast<uint32_t>(slViewerCamera), true);
  pCameraRadio->addItem("orbit", static_cast<uint32_t>(slOrbitCamera), true);
  pCameraRadio->setSelectedItemIndex(0);
  // Records the starting choice so that the first updateMiscPage doesn't take it for a change and
  // switch cameras.
  slLastCameraChoice = slViewerCamera;
  pTracePosition = check(page, "trace position", true, y);
  // The trace boxes react only while the orbit camera is chosen, and "normal" is the first choice.
  pTracePosition->setEnableReactUser(false);
  pTraceRotation = check(page, "trace rotation", true, y);
  pTraceRotation->setEnableReactUser(false);
  pPosText = text(page, "pos:", true, y);
  pDirText = text(page, "dir:", true, y);
  cCameraChannel* channel = devcamera::current();
  const char* fovLabels[kFOVS] = {"on board fov", "back view fov", "viewer fov"};
  const int32_t fovCameras[kFOVS] = {slOnboardCamera, slBackViewCamera, slViewerCamera};
  for (int32_t i = 0; i < kFOVS; ++i) {
    apFov[i] = slider(page, fovLabels[i], 0.05f, 120.0f, y);
    const cCamera* camera = channel != nullptr ? channel->getCamera(fovCameras[i]) : nullptr;
    // Starts the slider at the camera's present lens, in degrees. updateMiscPage writes the slider
    // back into the camera each frame, so the two have to agree from the start.
    if (camera != nullptr) apFov[i]->setValue(camera->fFovY * kToDegrees);
    apFov[i]->setEnableReactUser(i == kFOV_BACK_VIEW);
  }
  const cCourse* crs = courseOf(pRace);
  const cPathUtil* path = crs != nullptr ? crs->getCenterPath() : nullptr;
  // The range ends at the number of path points. Without a path it shrinks to 0 to 0, which leaves
  // the slider at 0.
  pCarPathPoint = editSlider(page, "car path point", 0.0f, path != nullptr ? static_cast<float>(path->getCount()) : 0.0f,
                             0.0f, y);
  pCarPathPoint->setEnableSnap(true, 0.01f);
  pOtherOffset = slider(page, "other car offset (path point)", -50.0f, 50.0f, y);
  pOtherOffset->setValue(0.0f);
  pShowCollision = check(page, "show collision polygon", false, y);
  pCulling = check(page, "enable culling", true, y);
  pIgnoreWrongWay = check(page, "ignore wrong way", false, y);
  pShowNavi = check(page, "show navimap", false, y);
  pNaviLength = editSlider(page, "navi length", 50.0f, 600.0f, 50.0f, y);
  pNaviLength->setEnableSnap(true, 0.1f);
  // Replaces the default of 50 with the course's own length. The slider is copied to the model on
  // each update, so the course's value would be lost without this.
  if (crs != nullptr && crs->getData() != nullptr) pNaviLength->setValue(crs->getData()->fNaviLength);
  return page;
}

// Rebuilds the list from the lights, with each item carrying its path point as parameter, then
// selects the first light. With no lights the list is simply left empty.
void seqRaceTest::registCourseLightToUI() {
  cCourseLight* lights = courseLights();
  if (lights == nullptr || pLightList == nullptr) return;
  pLightList->removeAllItems();
  for (uint32_t i = 0; i < lights->getLightNumber(); ++i) {
    const uint32_t point = lights->getLightByIndex(i)->ulPathPoint;
    pLightList->addItem(lightName(point).c_str(), point, true);
  }
  if (lights->getLightNumber() > 0) pLightList->setSelectedItemByParam(lights->getLightByIndex(0)->ulPathPoint);
}

// Finds the light by the path point stored in the item and not by its position in the list, so the
// two orders needn't match. Returns null without lights, without a list or when the list is empty.
cCourseLight::sLight* seqRaceTest::selectedLight() const {
  cCourseLight* lights = courseLights();
  if (lights == nullptr || pLightList == nullptr || pLightList->getItemNumber() == 0) return nullptr;
  cListBoxUI::sItem item;
  pLightList->getItem(std::min(pLightList->getSelectedItemIndex(), pLightList->getItemNumber() - 1), item);
  // The const is cast away because updateCourseLights edits the light in place. Fetch the pointer
  // again after adding, moving or removing lights.
  return const_cast<cCourseLight::sLight*>(lights->getLightByPathPoint(item.ulParam));
}

// Copies from the light to the sliders. It must run when the selection changes, before the sliders
// are written back to the light.
void seqRaceTest::showSelectedLight() {
  const cCourseLight::sLight* light = selectedLight();
  if (light == nullptr) return;
  if (pIlluminance != nullptr) pIlluminance->setValue(light->fIntensityRange);
  if (pDirectionIntensity != nullptr) pDirectionIntensity->setValue(light->fDirectionRange);
}

// The step is signed, so the light can go either way along the path. The light itself is moved
// first, and the list is touched only if that worked.
void seqRaceTest::moveSelectedLight(int32_t step) {
  cCourseLight* lights = courseLights();
  const cCourse* crs = courseOf(pRace);
  const cPathUtil* path = crs != nullptr ? crs->getCenterPath() : nullptr;
  const cCourseLight::sLight* light = selectedLight();
  if (lights == nullptr || path == nullptr || light == nullptr || path->getCount() <= 1) return;
  uint32_t to = 0;
  if (!moveCourseLight(*lights, light->ulPathPoint, step, static_cast<uint32_t>(path->getCount()), to)) return;
  const uint32_t index = std::min(pLightList->getSelectedItemIndex(), pLightList->getItemNumber() - 1);
  cListBoxUI::sItem item;
  pLightList->getItem(index, item);
  // The item is renamed in place, which keeps its position and the selection. Both text and
  // parameter must change, since selectedLight looks the light up by the parameter.
  item.strText = lightName(to);
  item.ulParam = to;
  pLightList->setItem(index, item);
}

// Handles the four buttons and keeps sliders and selected light in step. Adding and removing come
// before the slider copy, so the copy works on the list as it now stands. It runs only on night
// courses.
void seqRaceTest::updateCourseLights() {
  cCourseLight* lights = courseLights();
  if (lights == nullptr || pLightList == nullptr) return;
  const cCourse* crs = courseOf(pRace);
  const char* file = crs != nullptr && crs->getData() != nullptr ? crs->getData()->szLightSetting : "";
  const _sSerial::_sColor8 white{kWhite};
  const _sSerial::_sColor8 fail{kFailColour};
  const cActor* own = ownActor();
  if (apLightButton[kLIGHT_ADD]->isOnReleased() && own != nullptr) {
    // The fraction is dropped, so position 12.7 puts the light at point 12. Negative positions are
    // raised to 0 first, because converting a negative float to unsigned is undefined.
    const auto point = static_cast<uint32_t>(std::max(0.0f, own->fCoursePosition));
    // An item is added only for a new point; otherwise the list would show the same light twice.
    if (addCourseLight(*lights, point)) pLightList->addItem(lightName(point).c_str(), point, true);
  }
  if (apLightButton[kLIGHT_REMOVE]->isOnReleased() && pLightList->getItemNumber() > 0) {
    const uint32_t index = std::min(pLightList->getSelectedItemIndex(), pLightList->getItemNumber() - 1);
    cListBoxUI::sItem item;
    pLightList->getItem(index, item);
    // The list item goes only together with a light that exists, so that the two stay in step.
    if (lights->isExistPathPoint(item.ulParam)) {
      lights->removeLightByPathPoint(item.ulParam);
      pLightList->removeItem(index);
      // Handles removal of the last item: with 3 items and index 2 removed, the selection moves to
      // index 1 and the sliders take over that light's values.
      if (index >= pLightList->getItemNumber() && pLightList->getItemNumber() > 0) {
        pLightList->setSelectedItemByIndex(pLightList->getItemNumber() - 1);
        showSelectedLight();
      }
    }
  }
  const bool any = pLightList->getItemNumber() > 0;
  if (any) {
    // On the frame the selection changes, the values go from the light to the sliders; on other
    // frames they go from the sliders to the light. Without this split the newly chosen light
    // would be overwritten with the values of the previous one.
    if (pLightList->isOnChangeItem()) {
      showSelectedLight();
    } else if (cCourseLight::sLight* light = selectedLight()) {
      light->fIntensityRange = pIlluminance->getValue();
      light->fDirectionRange = pDirectionIntensity->getValue();
    }
  }
  // With an empty list there is no light to edit, so both sliders are locked.
  pIlluminance->setEnableReactUser(any);
  pDirectionIntensity->setEnableReactUser(any);
  if (apLightButton[kLIGHT_SAVE]->isOnReleased()) {
    if (lights->serialize(file)) {
      pEditor->addMessage(white, "ライトの情報を %s に保存しました。", file);
    } else {
      pEditor->addMessage(fail, "ライトの情報を %s に保存できませんでした。", file);
    }
  }
  if (apLightButton[kLIGHT_LOAD]->isOnReleased()) {
    if (lights->deserialize(file)) {
      pEditor->addMessage(white, "ライトの情報を %s から読み込みました。", file);
      // Loading changes the set of lights, so the list has to be rebuilt from it. After a failed
      // load the list is left as it was.
      registCourseLightToUI();
    } else {
      pEditor->addMessage(fail, "ライトの情報を %s から読み込めませんでした。", file);
    }
  }
}

// The per-frame step for the editor and the added pages. The editor is updated first, so that the
// checks below see the state of this frame. The race, model, actor and renderer may each be
// missing, and each part tests the ones it uses.
void seqRaceTest::updateShaderPages() {
  if (pEditor == nullptr) return;
  cRenderer* renderer = cRenderer::getInstance();
  cCourseModel* model = modelOf(pRace);
  cActor* own = ownActor();
  pEditor->update();
  // When a car shader parameter has been edited, each car model in the race renews its attached
  // material. Empty slots and models of another class are skipped.
  if (pEditor->isUpdatedCarShaderParam(true) && pRace != nullptr) {
    for (int32_t i = 0; i < cRace::kSlots; ++i) {
      const cActor* a = pRace->getActor(i);
      if (auto* car = a != nullptr ? dynamic_cast<cCarModel*>(a->pCarModel) : nullptr) car->updateAttachedMaterial();
    }
  }
  if (pRace != nullptr && ((pRace->getCourseKey() >> 24) & 0xFu) == 0) {
    // Race lighting is off while the editor holds the blender, and comes back on the first update
    // after it lets go.
    pRace->bUseLighting = !pEditor->isOccupiedBlender();
    if (pEditor->isOccupiedBlender() && renderer != nullptr && own != nullptr && own->pCurrentCarState != nullptr) {
      const Vec3 p = own->pCurrentCarState->position;
      // Places the specular camera 0.26 above the own car's position on the y axis.
      renderer->setCarSpecularCameraPosition({p.x, p.y + 0.26f, p.z});
    }
  }
  if (pCopyToRival != nullptr) {
    const cCheckBoxUI* edit = pEditor->getCheckBox(cShaderConfigBlenderEditor::kCHECK_BOX_ID_EDIT);
    // Needs the editor's edit mode; a missing edit box counts as unticked.
    pCopyToRival->setEnableReactUser(edit != nullptr && edit->isChecked());
    cShaderConfigBlender* blender = model != nullptr ? model->getShaderConfigBlender() : nullptr;
    const cListBoxUI* configs = pEditor->getListBox(cShaderConfigBlenderEditor::kLIST_BOX_ID_CONFIG);
    if (pCopyToRival->isOnReleased() && blender != nullptr && configs != nullptr && configs->getItemNumber() > 0) {
      cListBoxUI::sItem item;
      configs->getItem(std::min(configs->getSelectedItemIndex(), configs->getItemNumber() - 1), item);
      // The item's parameter is the configuration's index. False means nothing was copied, for
      // instance because "rivalscene" itself is selected, and then no message is printed.
      if (copyToRivalScene(*blender, item.ulParam)) {
        if (iRendererDebugger* d = debugger()) {
          d->printf(_sSerial::_sColor8{kWhite}, "%s のキャラクタ周りのパラメータ以外を rivalscene にコピーしました。",
                    blender->getConfig(item.ulParam)->sName.getText());
        }
      }
    }
  }
  if (isNightCourse()) updateCourseLights();
  updateDrawPage(model, own);
  updateMiscPage(renderer);
  updateHeadLights();
  if (renderer != nullptr && pShowNavi != nullptr) renderer->bDrawNaviMap = pShowNavi->isChecked();
  if (model != nullptr && pNaviLength != nullptr) model->setNaviLength(pNaviLength->getValue());
  if (pIgnoreWrongWay != nullptr && pIgnoreWrongWay->isChecked()) {
    // Cleared on each update while the box is ticked, so a flag raised in between doesn't last.
    if (cVostGamePack* pack = cVostPackManager::getGamePack()) pack->bWrongWay = false;
  }
}

// pDrawMode stands for the whole page: it is set in buildDrawPage along with the boxes, so testing
// it covers them too.
void seqRaceTest::updateDrawPage(cCourseModel* model, cActor* own) {
  if (pDrawMode == nullptr) return;
  if (model != nullptr) {
    // The mode is set only when the choice changes, while the flags below are applied on each
    // update.
    if (pDrawMode->isOnChanged()) {
      cRadioButtonUI::sItem item;
      pDrawMode->getItem(pDrawMode->getSelectedItemIndex(), item);
      model->setDrawMode(item.ulParam);
    }
    const auto on = [&](int32_t i) { return apDraw[i]->isChecked(); };
    model->setDrawFlagCourse(on(kDRAW_DETAIL_COURSE), on(kDRAW_LOW_COURSE));
    model->setDrawFlagTrees(on(kDRAW_DETAIL_TREE), on(kDRAW_MIDDLE_TREE), on(kDRAW_LOW_TREE));
    model->setEnableDraw(cCourseModel::MODEL_MOUNTAIN, on(kDRAW_MOUNTAIN));
    model->setEnableDraw(cCourseModel::MODEL_GALLERY, on(kDRAW_GALLERY));
    model->setEnableDraw(cCourseModel::MODEL_SPECULAR, on(kDRAW_CAR_SPECULAR));
    model->setEnableDraw(cCourseModel::MODEL_MIRRORED, on(kDRAW_MIRRORED));
    model->setEnableDraw(cCourseModel::MODEL_SKY, on(kDRAW_SKY));
    model->setEnableDraw(cCourseModel::MODEL_LUMINANCE, on(kDRAW_LUMINANCE));
  }
  const cRenderer* renderer = cRenderer::getInstance();
  // The own car's draw mode is left alone while the renderer draws the back mirror, so the box has
  // no effect then.
  if (own != nullptr && (renderer == nullptr || !renderer->bDrawBackMirror)) {
    own->slDrawMode = apDraw[kDRAW_CAR]->isChecked() ? 0 : 2;
  }
}

// Shows the light and camera vectors, switches between the viewer cameras and applies the lens
// sliders. The radio control is tested for the whole page, since it is built together with the
// other controls.
void seqRaceTest::updateMiscPage(cRenderer* renderer) {
  if (pCameraRadio == nullptr) return;
  if (renderer != nullptr) {
    const Vec3& shadow = renderer->getLightDirection(cRenderer::kLIGHT_1);
    const Vec3& scatter = renderer->getLightDirection(cRenderer::kLIGHT_0);
    setTextf(pShadowText, "%s %8.3f %8.3f %8.3f", pShadowText->getName().c_str(), shadow.x, shadow.y,
                                shadow.z);
    setTextf(pScatterText, "%s %8.3f %8.3f %8.3f", pScatterText->getName().c_str(), scatter.x,
                                scatter.y, scatter.z);
  }
  cCameraChannel* channel = devcamera::current();
  // Stays -1 without a camera channel, which the tests on the active camera below rely on.
  const int32_t active = channel != nullptr ? channel->slActive : -1;
  if (const cCamera* camera = channel != nullptr ? channel->getCamera(active) : nullptr) {
    const Vec3& eye = camera->v3Position;
    // The figure in brackets is the distance from the origin: an eye at 3, 0, 4 shows 5.000.
    const float squared = eye.x * eye.x + eye.y * eye.y + eye.z * eye.z;
    setTextf(pPosText, "%s %8.3f %8.3f %8.3f (%8.3f)", pPosText->getName().c_str(), eye.x, eye.y, eye.z,
                                squared > 0.0f ? std::sqrt(squared) : 0.0f);
    const float x = camera->v3Interest.x - eye.x, y = camera->v3Interest.y - eye.y, z = camera->v3Interest.z - eye.z;
    const float length = std::sqrt(x * x + y * y + z * z);
    // The direction is the unit vector from the eye to the interest point. If the two coincide
    // there is no direction, and dividing by the zero length has to be avoided, so "error" is
    // shown.
    if (length > 0.0f) {
      setTextf(pDirText, "%s %8.3f %8.3f %8.3f", pDirText->getName().c_str(), x / length, y / length,
                                  z / length);
    } else {
      setTextf(pDirText, "%s error", pDirText->getName().c_str());
    }
  }
  // A change of the choice, whether clicked or set, counts once.
  const int32_t choice = cameraChoice();
  if (choice != slLastCameraChoice) {
    slLastCameraChoice = choice;
    const bool orbit = choice != slViewerCamera;
    pTracePosition->setEnableReactUser(orbit);
    pTraceRotation->setEnableReactUser(orbit);
    // Switches at once only if one of the two viewer cameras is in use, so a click on the page
    // doesn't take the view away from another camera.
    if (active == slViewerCamera || active == slOrbitCamera) setViewerCamera();
  }
  // The lens sliders: only the active camera's reacts; the viewer and the orbit camera share one.
  for (cSliderUI* s : apFov) s->setEnableReactUser(false);
  // The test for a valid number is needed because active is -1 without a channel, and would
  // otherwise match a handle that is also -1.
  if (active >= 0 && active == slOnboardCamera) apFov[kFOV_ONBOARD]->setEnableReactUser(true);
  if (active >= 0 && active == slBackViewCamera) apFov[kFOV_BACK_VIEW]->setEnableReactUser(true);
  if (active >= 0 && (active == slViewerCamera || active == slOrbitCamera)) apFov[kFOV_VIEWER]->setEnableReactUser(true);
  const std::pair<int32_t, int32_t> lenses[] = {{slOnboardCamera, kFOV_ONBOARD},
                                                {slBackViewCamera, kFOV_BACK_VIEW},
                                                {slViewerCamera, kFOV_VIEWER},
                                                {slOrbitCamera, kFOV_VIEWER}};
  // The slider values go to all four cameras on each update, not only to the active one, so a
  // camera already has its lens when it is switched to.
  for (const auto& [handle, slider] : lenses) {
    cCamera* camera = channel != nullptr ? channel->getCamera(handle) : nullptr;
    if (camera == nullptr) continue;
    camera->fFovY = apFov[slider]->getValue() * kToRadians;
    // The view angle alone isn't enough; the flag marks the projection as out of date. A slider at
    // 90 gives about 1.571 radians.
    camera->bUpdateProjection = true;
  }
}

// Without the page or its items the answer is the viewer camera, so callers get a usable handle
// before the page is built.
int32_t seqRaceTest::cameraChoice() const {
  if (pCameraRadio == nullptr || pCameraRadio->getItemNumber() == 0) return slViewerCamera;
  cRadioButtonUI::sItem item;
  pCameraRadio->getItem(pCameraRadio->getSelectedItemIndex(), item);
  return static_cast<int32_t>(item.ulParam);
}

// Starts from the car's present light, so fields without a slider keep their values. The sideways
// offset is the exception and is set to 0.
cCarModel::sProjLight seqRaceTest::headLightFromSliders(const cCarModel::sProjLight& kept) const {
  cCarModel::sProjLight light = kept;
  // The two angles are turned into radians, so 25 degrees becomes about 0.436; the offsets, aspect
  // ratio and near distance are used as they are.
  light.tilt = apHeadLight[kHL_ELEVATION]->getValue() * kToRadians;
  light.offsetX = 0.0f;
  light.offsetY = apHeadLight[kHL_OFFSET_Y]->getValue();
  light.offsetZ = apHeadLight[kHL_OFFSET_Z]->getValue();
  light.fov = apHeadLight[kHL_FOV]->getValue() * kToRadians;
  light.aspect = apHeadLight[kHL_ASPECT]->getValue();
  light.nearClip = apHeadLight[kHL_NEAR]->getValue();
  return light;
}

void seqRaceTest::updateHeadLights() {
  // The first slider stands for the whole light page, because buildLightPage sets all six
  // together.
  if (apHeadLight[0] == nullptr || pRace == nullptr) return;
  if (pHeadLightField != nullptr) bShowHeadLightField = pHeadLightField->isChecked();
  if (pShowCollision != nullptr) bShowCollisionPolygon = pShowCollision->isChecked();
  for (int32_t i = 0; i < cRace::kSlots; ++i) {
    const cActor* a = pRace->getActor(i);
    auto* car = a != nullptr ? dynamic_cast<cCarModel*>(a->pCarModel) : nullptr;
    // Applied to each car on every update, so the sliders override the values a car came with.
    if (car != nullptr) car->setProjLight(headLightFromSliders(car->getProjLight()));
  }
}

// Draws only while the flag kept by updateHeadLights is set. Cars without a light camera are
// skipped.
void seqRaceTest::drawHeadLightFields() const {
  if (!bShowHeadLightField || pRace == nullptr) return;
  _sSceneManager* manager = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  if (manager == nullptr) return;
  for (int32_t i = 0; i < cRace::kSlots; ++i) {
    const cActor* a = pRace->getActor(i);
    const auto* car = a != nullptr ? dynamic_cast<const cCarModel*>(a->pCarModel) : nullptr;
    const _sCamera* camera = car != nullptr ? car->getLightCamera() : nullptr;
    if (camera != nullptr) drawLightField(*camera, manager);
  }
}

void seqRaceTest::drawLightField(const _sCamera& camera, _sSceneManager* manager) {
  if (manager == nullptr) return;
  Vec3 corner[8];
  // Works out the eight corners of the light's view volume from its camera: 0 to 3 on the near
  // rectangle and 4 to 7 on the far one, in the same order.
  cRendererUtility::calcFrustumPos(camera.mtxView, camera.vPosition, camera.fFovY, camera.fNear, camera.fFar,
                                   camera.fAspect, corner);
  // Near rectangle, far rectangle and the four sides: 0 +r+u, 1 +r-u, 2 -r+u, 3 -r-u.
  static constexpr int kEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                        {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  // The first four pairs close the near rectangle, the next four the far one, and the last four
  // join each near corner n to far corner n + 4.
  for (const auto& edge : kEdges) {
    cPrimitive::begin(cPrimitive::kPRIM_LINE_3D);
    cPrimitive::setColor(_sSerial::_sColor8{kBlue});
    cPrimitive::setVertex(corner[edge[0]].x, corner[edge[0]].y, corner[edge[0]].z);
    cPrimitive::setVertex(corner[edge[1]].x, corner[edge[1]].y, corner[edge[1]].z);
    cPrimitive::end(manager);
  }
}

// Besides drawing the editor, this carries out its load and save buttons, so a click takes effect
// only if this is called in the frame of the release.
void seqRaceTest::drawShaderPages() {
  if (pEditor == nullptr) return;
  cCourseModel* model = modelOf(pRace);
  const cButtonUI* load = pEditor->getButton(cShaderConfigBlenderEditor::kBUTTON_ID_LOAD);
  const cButtonUI* save = pEditor->getButton(cShaderConfigBlenderEditor::kBUTTON_ID_SAVE);
  const bool loading = load != nullptr && load->isOnReleased();
  const bool saving = save != nullptr && save->isOnReleased();
  if (model != nullptr && (loading || saving)) {
    // If both buttons were released in one frame, loading wins here and in the branch below.
    const char* word = loading ? "読み込み" : "書き込み";
    bool done = false;
    if (loading) {
      done = model->deserializeShaderConfigBlender();
      // Hands the model's blender to the editor again after a load, so the editor doesn't go on
      // with an earlier pointer.
      pEditor->setBlender(model->getShaderConfigBlender());
    } else {
      done = model->serializeShaderConfigBlender();
    }
    if (iRendererDebugger* d = debugger()) {
      const char* file = model->conditionFile(cCourseModel::kFILE_SHADER_CONFIG);
      // A failure with a file name and one without get different messages, since the second comes
      // from a course that has no file set.
      if (done) {
        d->printf(_sSerial::_sColor8{kWhite}, "シェーダ設定(%s)を%sました。", file, word);
      } else if (file != nullptr && file[0] != '\0') {
        d->printf(_sSerial::_sColor8{kRed}, "シェーダ設定(%s)の%sに失敗しました。", file, word);
      } else {
        d->printf(_sSerial::_sColor8{kRed}, "シェーダ設定の%sに失敗しました。COURSE_DATA.ini にファイル名の指定がありません。",
                  word);
      }
    }
  }
  // Without a model the editor is drawn for path position 0. The time of day comes from the course
  // key, so a missing race counts as day.
  pEditor->draw(model != nullptr ? model->_fPathPosition : 0.0f, isNightCourse() ? kCOURSE_TIME_NIGHT : kCOURSE_TIME_DAY);
}

// Does nothing if the editor was never built, so destroyUI can call it at any time.
void seqRaceTest::destroyShaderPages() {
  if (pEditor == nullptr) return;
  // The debugger's output has to be detached first, because it points at a text box that goes away
  // with the editor.
  if (auto* concrete = dynamic_cast<cRendererDebugger*>(debugger())) concrete->setStdout(nullptr);
  pEditor->destroy();
  pEditor.reset();
  // The controls belonged to the editor's pages and went with them, so the pointers are only
  // cleared, not deleted. The update methods use these nulls to tell that the pages aren't there.
  // A new control pointer on these pages needs its reset here too.
  pCopyToRival = nullptr;
  pLightList = nullptr;
  for (cButtonUI*& b : apLightButton) b = nullptr;
  pIlluminance = pDirectionIntensity = nullptr;
  pHeadLightField = nullptr;
  for (cSliderUI*& s : apHeadLight) s = nullptr;
  pDrawMode = nullptr;
  for (cCheckBoxUI*& c : apDraw) c = nullptr;
  pShadowText = pScatterText = pPosText = pDirText = nullptr;
  pCameraRadio = nullptr;
  pTracePosition = pTraceRotation = nullptr;
  for (cSliderUI*& s : apFov) s = nullptr;
  pCarPathPoint = pOtherOffset = pNaviLength = nullptr;
  pShowCollision = pCulling = pIgnoreWrongWay = pShowNavi = nullptr;
}
