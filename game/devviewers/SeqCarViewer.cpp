// seqCarViewer: creation, the frame's input and car state, the update and the drawing.
#include "game/devviewers/SeqCarViewer.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/Timer.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CarCameras.h"
#include "game/camera/ViewerCamera.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/NumberPlateTexture.h"
#include "game/carmodel/TextureCombiner.h"
#include "game/devtests/DevCamera.h"
#include "game/devtools/CarViewerController.h"
#include "game/devtools/ShaderConfigEditor.h"
#include "game/devtools/SimpleCourseViewer.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/Renderer.h"
#include "game/util/CommandQueue.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UISlider.h"

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kYawStep = 0.04f;
constexpr float kMoveStep = 0.1f;
constexpr float kLiftStep = 0.05f;
constexpr float kAutoYaw = 0.001f;
constexpr float kTyreSpin = 0.05f;
// Help line 6: minus 50 degrees in radians.
constexpr float kMinus50 = -0.87266463f;
constexpr float kFov50 = 0.87266463f;
constexpr float kFov30 = 0.52359879f;
constexpr float kFov45 = 0.78539819f;
constexpr unsigned long kKeyW = 87, kKeyS = 83, kKeyV = 86, kKeyB = 66, kKeyF = 70, kKeyC = 67;

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A missing controller or slider reads as 0, which spares the per-frame code its null checks. Code
// that stores the value for good has to test the controller itself, as onUpdate does for the
// stroke limits.
float sliderValue(const cCarViewerController* c, cCarViewerController::SLIDER_ID id) {
  const cSliderUI* s = c != nullptr ? c->getSlider(id) : nullptr;
  return s != nullptr ? s->getValue() : 0.0f;
}

bool boxChecked(const cCarViewerController* c, cCarViewerController::CHECK_BOX_ID id) {
  const cCheckBoxUI* b = c != nullptr ? c->getCheckBox(id) : nullptr;
  return b != nullptr && b->isChecked();
}

uint32_t uiPressed() {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  return ui != nullptr ? ui->ulTrg : 0u;
}

// The result points into the car table's own record, not a copy. What onUpdate writes through it
// is seen by everyone who reads that car, and it stays after the viewer has closed.
float* dimensions(const cCarData* car) { return car != nullptr ? car->pSoftParam.get() : nullptr; }

}  // namespace

const char seqCarViewer::kStickerFile[] = "./sticker.txt";

seqCarViewer::seqCarViewer(unsigned short carId) : usCarId(carId) {}

seqCarViewer::~seqCarViewer() { releaseAll(); }

// Tears down what onCreate built and nulls each pointer, so a second call finds nothing to free.
// The model goes before the plate, the sticker and the texture combiner because it may still be
// using their textures.
void seqCarViewer::releaseAll() {
  if (pCommandQueue != nullptr) {
    pCommandQueue->destroy();
    delete pCommandQueue;
    pCommandQueue = nullptr;
  }
  if (pEditor != nullptr) {
    pEditor->destroy();
    delete pEditor;
    pEditor = nullptr;
  }
  if (pController != nullptr) {
    pController->destroy();
    delete pController;
    pController = nullptr;
  }
  if (pCarModel != nullptr) {
    // The dummy plate may be on the model; it is taken off before the model is destroyed and the
    // plate deleted.
    pCarModel->resetNumberPlateTexture();
    pCarModel->destroy();
    delete pCarModel;
    pCarModel = nullptr;
  }
  delete pDummyPlate;
  pDummyPlate = nullptr;
  destroyUserTeamSticker();
  delete pTextureCombiner;
  pTextureCombiner = nullptr;
  if (pCourseViewer != nullptr) {
    pCourseViewer->destroy();
    delete pCourseViewer;
    pCourseViewer = nullptr;
  }
  partsEquip.releasePartsSelector();
  delete pSusSetting;
  pSusSetting = nullptr;
  // The channel outlives this object while the back-view camera holds the address of the member
  // pCarState, so the cameras must not stay behind in it.
  if (cCameraChannel* channel = devcamera::current()) {
    for (int32_t& handle : aslCamera) {
      if (handle >= 0) channel->remove(handle);
      handle = -1;
    }
  }
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->setEnableProjLight(0, false);
    renderer->setEnableProjLight(1, false);
  }
  pCameraRadio = nullptr;
  pShowStaticShadow = pShowDriver = pDummyPlateBox = pHighResolution = nullptr;
  pCameraFileList = nullptr;
  pSnapshotButton = pSaveButton = pLoadButton = nullptr;
  pMessages = nullptr;
  pLightVector = nullptr;
}

const cCarData* seqCarViewer::getCarData() const {
  const cCarDB* db = cCarDB::getInstance();
  return db != nullptr ? db->getCarByID(usCarId) : nullptr;
}

cCamera* seqCarViewer::getCamera(int32_t index) const {
  const cCameraChannel* channel = devcamera::current();
  return channel != nullptr ? channel->getCamera(getCameraHandle(index)) : nullptr;
}

// ---- Creation ----

void seqCarViewer::onCreate(void*) {
  // 1.
  carState.init();
  bAutoRotation = true;
  bMoveCar = false;
  partsEquip.ulDetailCount = 0;
  partsEquip.releasePartsSelector();
  partsEquip.slCurrentSelector = 0;
  partsEquip.bInstallDefault = true;
  partsEquip.usCarId = usCarId;
  // 2.
  const cCarData* car = getCarData();
  if (car != nullptr && car->pDefaultSpec != nullptr) carSpec = *car->pDefaultSpec;
  // 3.
  if (const float* d = dimensions(car)) {
    // The record holds the front and rear half track in d[0] and d[1], and the axle distances in
    // d[2] and d[3]. With d[0] = 0.75 and d[2] = 1.3, wheel 0 sits at (0.75, 0, 1.3) and wheel 1
    // at (-0.75, 0, 1.3). The same wheel order, front pair then rear pair, is used for strokes,
    // offsets and heights.
    carState.tirePosition[0] = {d[0], 0.0f, d[2]};
    carState.tirePosition[1] = {-d[0], 0.0f, d[2]};
    carState.tirePosition[2] = {d[1], 0.0f, -d[3]};
    carState.tirePosition[3] = {-d[1], 0.0f, -d[3]};
  }
  // 4.
  if (cCameraChannel* channel = devcamera::current()) {
    auto* back = new cBackViewCamera;
    back->ppCarState = &pCarState;
    const float fov = back->fFovY;
    // The first viewer copies the back-view camera's field of view; the others get 50, 30 and 45
    // degrees in radians, in the order of the camera indices that start at kCAMERA_VIEWER.
    const float fovs[4] = {fov, kFov50, kFov30, kFov45};
    aslCamera[kCAMERA_BACK_VIEW] = channel->addCamera(back);
    for (int32_t i = 0; i < 4; ++i) {
      auto* viewer = new cViewerCamera;
      viewer->fFovY = fovs[i];
      viewer->bUpdateProjection = true;
      aslCamera[kCAMERA_VIEWER + i] = channel->addCamera(viewer);
    }
    auto* orbit = new cOrbitCamera;
    orbit->fFovY = fov;
    orbit->bUpdateProjection = true;
    aslCamera[kCAMERA_ORBIT] = channel->addCamera(orbit);
    // A full channel may give no slot; the camera that was active before then stays active.
    if (aslCamera[kCAMERA_VIEWER] >= 0) channel->setActive(aslCamera[kCAMERA_VIEWER]);
  }
  // 5.
  pCourseViewer = new cSimpleCourseViewer;
  pCourseViewer->initialize(true);
  pCourseViewer->loadCourse(cSimpleCourseViewer::kTestScene, static_cast<COURSE_DIRECTION_INDEX>(0),
                            static_cast<COURSE_WEATHER>(0), static_cast<COURSE_TIME>(0));
  // 6.
  if (_sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) {
    // The clear flag and the colour are saved before they are changed, for onExit to put back.
    bSavedClear = main->isEnableClearColor();
    main->setEnableClearColor(true);
    savedBackground = main->getBackgroundColor();
    main->setBackgroundColor(_sSerial::_sColor8{kViewerBackground});
  }
  for (int32_t id : {cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_0, cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_1}) {
    if (_sSceneManager* m = _sSceneManager::get(id)) {
      // This sets bits 8 to 15 of the colour to full and keeps the other three bytes as they were.
      m->setBackgroundColor(_sSerial::_sColor8{m->getBackgroundColor().ulColor | 0x0000FF00u});
    }
  }
  // 7.
  createUserTeamSticker();
  // 8.
  const uint16_t none[1] = {cCarPartsEquip::kEnd};
  const uint16_t* defaults = none;
  if (car != nullptr && !car->partsSets.empty() && car->partsSets[0] != nullptr && car->partsSets[0]->isSet()) {
    defaults = car->partsSets[0]->tail.aMembers;
  }
  partsEquip.setDefaultPartsList(defaults);
  // The spec takes the resolved list, so this follows setDefaultPartsList and comes before the
  // model is created from the spec.
  carSpec.setPartsList(partsEquip.ausResult);
  createCarModel();
  // 9.
  buildParts();
  // 10.
  partsEquip.slCurrentSelector = 0;
  slColorIndex = 0;
  if (pCarModel != nullptr) {
    // Colour 0 is painted to agree with slColorIndex. From here on onTick posts a colour only when
    // the selection differs from that index.
    pCarModel->postCommand(iCarModel::kCOMMAND_ID_PAINT_COLOR, 0, 0);
    pCarModel->createLightObj(pCourseViewer->getWeather());
    pCarModel->setTimeOfDay(static_cast<uint32_t>(pCourseViewer->getTime()));
    pCarModel->setWeather(static_cast<uint32_t>(pCourseViewer->getWeather()));
  }
  // 11.
  initializeUI(pCourseViewer);
  // 12.
  pDummyPlate = new cNumberPlateTexture;
  pDummyPlate->initialize(_sSerial::_sColor8{kBlack});
  // 13.
  pCommandQueue = new cCommandQueue;
  pCommandQueue->initialize(kCommandRoom);
  pTextureCombiner = new cTextureCombiner;
  pTextureCombiner->initialize();
  // tickSuspensionFit reads the body matrix, so it is filled once here in case a tick comes before
  // the first onUpdate.
  carState.updateMatrix(&carSpec);
  pSusSetting = new cCarSusSetting;
  onChangeCourseState(false, true);
  // 14.
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->setEnableDrawCarSpecularMap(true);
    renderer->setEnableProjLight(0, true);
    renderer->setEnableProjLight(1, false);
    renderer->bDrawBackMirror = false;
    renderer->bEnableDOF = false;
    renderer->setTone(1.0f, 1.0f, 1.0f);
  }
}

void seqCarViewer::createCarModel() {
  // The model is given the address of the member carSpec. rebuildCar relies on this: it changes
  // the spec in place and creates the same model object again.
  pCarModel = new cCarModel(&carSpec);
  pCarModel->create(0, 0, false, true, true, nullptr, pStickerData != nullptr ? pStickerData->pTexture : nullptr, 0,
                    false);
}

// Fills the selectors: number 0 takes the parts sets, and the single parts follow in blocks of
// kPartsPerSelector. If a block held 20, part 45 would go to selector 45 / 20 + 1 = 3.
void seqCarViewer::buildParts() {
  const cCarData* car = getCarData();
  const int32_t count = car != nullptr ? static_cast<int32_t>(car->parts.size()) : 0;
  partsEquip.allocatePartsSelector(count, kPartsPerSelector);
  if (car == nullptr) return;
  char label[320];
  // Every call writes into the same buffer, so a returned label is good only until the next call.
  // Longer text is cut to fit.
  auto labelOf = [&label](const cCarParts& p) {
    std::snprintf(label, sizeof label, "%04x:%s/%s", p.getPartID(), cCarPartsEquip::getPartsMakerName(p.nPartsMaker),
                  p.szName);
    return label;
  };
  partsSelector* sets = partsEquip.getSelector(0);
  for (size_t i = 0; i < car->partsSets.size(); ++i) {
    const cCarParts& p = *car->partsSets[i];
    const bool first = i == 0;
    // The first set is entered with both flags true, and the short-circuit means isModelExist is
    // not asked about it.
    sets->addWithRest(labelOf(p), &p, first, first || isModelExist(p.getPartID()));
  }
  for (int32_t j = 0; j < count; ++j) {
    const cCarParts& p = *car->parts[static_cast<size_t>(j)];
    if (partsSelector* sel = partsEquip.getSelector(j / kPartsPerSelector + 1)) {
      sel->addWithRest(labelOf(p), &p, false, isModelExist(p.getPartID()));
    }
  }
}

// ---- Exit ----

void seqCarViewer::onExit(void*) {
  onSetEnableClearBGColor(bSavedClear);
  onSetBGColor(savedBackground.ulColor);
}

// ---- Tick ----

void seqCarViewer::onTick(void*) {
  // 1.
  if (pCommandQueue != nullptr && pCommandQueue->getCommandNumber() != 0) return;
  // This point is reached only with an empty command queue. While commands are pending the whole
  // tick is skipped, Escape included, so a running command sequence sees no change made by input.
  const uint32_t pressed = uiPressed();
  // 2.
  if (bAutoRotation && !bMoveCar) carState.rotation.y += kAutoYaw;
  // 3.
  if (boxChecked(pController, cCarViewerController::kCHECK_BOX_ID_ROTATE_TIRE)) {
    for (float& a : carState.tireRotation) a += kTyreSpin;
  }
  // 4.
  carState.susStrokeCoefficient[0] = clamp(sliderValue(pController, cCarViewerController::kSLIDER_ID_STROKE_FRONT_LEFT), -1.0f, 1.0f);
  carState.susStrokeCoefficient[1] = clamp(sliderValue(pController, cCarViewerController::kSLIDER_ID_STROKE_FRONT_RIGHT), -1.0f, 1.0f);
  carState.susStrokeCoefficient[2] = clamp(sliderValue(pController, cCarViewerController::kSLIDER_ID_STROKE_REAR_LEFT), -1.0f, 1.0f);
  carState.susStrokeCoefficient[3] = clamp(sliderValue(pController, cCarViewerController::kSLIDER_ID_STROKE_REAR_RIGHT), -1.0f, 1.0f);
  // One slider drives all four rotors, limited to the range 0 to 1.
  const float heat = clamp(sliderValue(pController, cCarViewerController::kSLIDER_ID_BRAKE_ROTOR_HEAT), 0.0f, 1.0f);
  for (float& h : carState.brakeHeat) h = heat;
  // The slider value is cut towards zero and then reduced to its low three bits, so the level
  // stays within 0 to 7: 6.9 becomes 6, while 8 would wrap to 0.
  const auto footWork = static_cast<uint32_t>(static_cast<int32_t>(sliderValue(pController, cCarViewerController::kSLIDER_ID_FOOT_WORK_LEVEL))) & 7u;
  carSpec.setLevel(cCarSpec::kTUNE_FOOTWORK, footWork);
  // 5.
  tickStickers();
  // 6.
  tickSuspensionFit();
  // 7.
  if (boxChecked(pController, cCarViewerController::kCHECK_BOX_ID_HEAD_LIGHT)) {
    carState.flags |= cCarState::kFLAG_HEADLIGHT;
  } else {
    carState.flags &= ~cCarState::kFLAG_HEADLIGHT;
  }
  if (const cRadioButtonUI* colours = pController != nullptr ? pController->getRadioButton(cCarViewerController::kRADIO_BUTTON_ID_BODY_COLOR) : nullptr) {
    const auto selected = static_cast<int32_t>(colours->getSelectedItemIndex());
    // This runs every tick, so the paint command is posted only on a change, and an index past the
    // last item is ignored.
    if (selected != slColorIndex && selected < static_cast<int32_t>(colours->getItemNumber())) {
      if (pCarModel != nullptr) pCarModel->postCommand(iCarModel::kCOMMAND_ID_PAINT_COLOR, static_cast<unsigned long>(selected), 0);
      // The index is kept even without a model, because rebuildCar repaints a new model with it.
      slColorIndex = selected;
    }
  }
  carState.brake = boxChecked(pController, cCarViewerController::kCHECK_BOX_ID_BRAKE_LAMP) ? 1.0f : 0.0f;
  carState.steer = sliderValue(pController, cCarViewerController::kSLIDER_ID_STEERING);
  // 8.
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_SPACE)) bMoveCar = !bMoveCar;
  // 9.
  if (bMoveCar) {
    // Left wins when both keys are down, and up wins over down below.
    if (_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_LEFT)) {
      carState.rotation.y += kYawStep;
    } else if (_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_RIGHT)) {
      carState.rotation.y -= kYawStep;
    }
    // Sine and cosine are taken after the turn, so the step follows the new heading. At yaw 0 they
    // are 0 and 1, and the up key moves the car 0.1 along +z.
    const float s = std::sin(carState.rotation.y);
    const float c = std::cos(carState.rotation.y);
    if (_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_UP)) {
      carState.position.x += kMoveStep * s;
      carState.position.z += kMoveStep * c;
    } else if (_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_DOWN)) {
      carState.position.x -= kMoveStep * s;
      carState.position.z -= kMoveStep * c;
    }
    // These two are independent tests, so holding W and S together cancels out.
    if (_sInterface::checkKeyboardSts(kKeyW)) carState.position.y += kLiftStep;
    if (_sInterface::checkKeyboardSts(kKeyS)) carState.position.y -= kLiftStep;
  } else {
    // 10.
    tickPartsSelection(pressed);
  }
  // 11.
  if ((pressed & 0x2u) != 0) bAutoRotation = !bAutoRotation;
  // 12.
  if (const cCamera* active = devcamera::current() != nullptr ? devcamera::current()->getCamera(devcamera::current()->slActive) : nullptr) {
    _sSerial::_sVector3d d = {active->v3Interest.x - active->v3Position.x, active->v3Interest.y - active->v3Position.y,
                              active->v3Interest.z - active->v3Position.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The check avoids a division by zero when the camera sits exactly on its point of interest.
    if (len > 0.0f) d = {d.x / len, d.y / len, d.z / len};
    if (cRenderer* renderer = cRenderer::getInstance()) {
      // The key state is read, not the press, so while V or B is held the light keeps following
      // the camera's line of sight.
      if (_sInterface::checkKeyboardSts(kKeyV)) renderer->setLightDirection(cRenderer::kLIGHT_1, d);
      if (_sInterface::checkKeyboardSts(kKeyB)) renderer->setLightDirection(cRenderer::kLIGHT_0, d);
    }
  }
  // 13.
  if (_sInterface::checkKeyboardSts(kKeyF)) focusAllViewers();
  // 14.
  if (_sInterface::checkKeyboardSts(kKeyC) && pTextureCombiner != nullptr && pCarModel != nullptr) {
    // An earlier combination is split before the combiner is set up again, so that the shapes are
    // collected in their uncombined form. The key state is tested, so the whole sequence repeats
    // each tick while C is held.
    pTextureCombiner->split();
    pTextureCombiner->initialize();
    // A set keeps a shape that the model lists more than once from being appended twice.
    std::set<_sSerial::_sShape*> shapes;
    pCarModel->enumShape(shapes);
    for (_sSerial::_sShape* shape : shapes) pTextureCombiner->appendShape(shape);
    pTextureCombiner->combine(960, 728, 2);
    pCarModel->combineCarObject(pTextureCombiner);
    pCarModel->setEnableCombinedObject(true);
  }
  // 15.
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE) ||
      (_sSystem::ulFlags & _sSystem::kFLAG_ABORT) != 0) {
    kill();
  }
}

void seqCarViewer::focusAllViewers() {
  for (int32_t index : {kCAMERA_VIEWER, kCAMERA_VIEWER_50, kCAMERA_VIEWER_30, kCAMERA_ORBIT, kCAMERA_VIEWER_45}) {
    // The cast skips an index without a camera and any camera that is not a cViewerCamera. The
    // back view is not in the list because it follows the car state itself.
    if (auto* camera = dynamic_cast<cViewerCamera*>(getCamera(index))) focusCar(&carState, camera);
  }
}

// Shows or hides the sticker shapes by the ending of their names within a parts category. It runs
// every tick, so a model that rebuildCar has just created gets the current check-box settings
// without extra code.
void seqCarViewer::tickStickers() {
  if (pCarModel == nullptr) return;
  struct Footer {
    uint16_t category;
    const char* footer;
    cCarViewerController::CHECK_BOX_ID box;
  };
  static constexpr Footer kFooters[] = {
      {0x88FF, "_Fr_Shape", cCarViewerController::kCHECK_BOX_ID_FRONT_STICKER},
      {0x88FF, "_Si_Shape", cCarViewerController::kCHECK_BOX_ID_SIDE_STICKER},
      {0x88FF, "_Rr_Shape", cCarViewerController::kCHECK_BOX_ID_REAR_STICKER},
      {0x9BFF, "_00_Shape", cCarViewerController::kCHECK_BOX_ID_EVENT_STICKER_00},
      {0x9BFF, "_01_Shape", cCarViewerController::kCHECK_BOX_ID_EVENT_STICKER_01},
      {0x9BFF, "_02_Shape", cCarViewerController::kCHECK_BOX_ID_EVENT_STICKER_02},
      {0x9BFF, "_03_Shape", cCarViewerController::kCHECK_BOX_ID_EVENT_STICKER_03},
  };
  for (const Footer& f : kFooters) {
    // A car that has no object of the category is simply passed over.
    if (cCarObject* object = pCarModel->findByCategory(f.category)) {
      // The call takes a hide flag, hence the negation: a ticked box shows the shape, and with no
      // controller all of them are hidden.
      object->hideModelByFooter(f.footer, !boxChecked(pController, f.box));
    }
  }
}

// Fits the wheels to the set wheel heights within the stroke limits. Each lift is the wanted wheel
// height less the height of its mount on the tilted body. The worst overshoot above the upper
// limit is then taken off all four, as if the body were raised, and each result is limited to its
// axle's range.
void seqCarViewer::tickSuspensionFit() {
  const float* d = dimensions(getCarData());
  if (pSusSetting == nullptr || d == nullptr) return;
  // Limits by axle: (minimum, maximum) = front (5, 4), rear (7, 6) of the dimension record.
  const float minimum[2] = {d[5], d[7]};
  const float maximum[2] = {d[4], d[6]};
  const _sSerial::_sMatrix34& b = carState.matrix;
  float lift[4];
  float excess = 0.0f;
  for (int32_t i = 0; i < 4; ++i) {
    const _sSerial::_sVector3d& o = carState.tirePosition[i];
    // Only the body's rotation is taken from the matrix; its height comes from fBodyHeight, not
    // from the translation column.
    const float y = b.m[1][0] * o.x + b.m[1][1] * o.y + b.m[1][2] * o.z + pSusSetting->fBodyHeight;
    lift[i] = pSusSetting->afWheelHeight[i] - y;
    const int32_t axle = i / 2;
    // With an upper limit of 0.05 and lifts of 0.08, 0.02, 0.02 and 0.02, the excess is 0.03 and
    // the offsets become 0.05, -0.01, -0.01 and -0.01. When no wheel overshoots, the excess stays
    // 0.
    if (lift[i] > minimum[axle]) excess = std::max(excess, lift[i] - minimum[axle]);
  }
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t axle = i / 2;
    float y = lift[i] - excess;
    // The upper limit is applied last, so it wins if the sliders have set the two limits the wrong
    // way round.
    if (y < maximum[axle]) y = maximum[axle];
    if (y > minimum[axle]) y = minimum[axle];
    carState.tireOffset[i].y = y;
  }
}

void seqCarViewer::tickPartsSelection(uint32_t pressed) {
  partsSelector* sel = partsEquip.getCurrentSelector();
  // An empty selector is skipped, since wrapping would otherwise put the cursor at -1.
  if (sel != nullptr && sel->getSize() > 0) {
    const int32_t n = sel->getSize();
    if ((pressed & 0x2000u) != 0) {
      // The cursor wraps: with five items, up from 0 goes to 4, and down from 4 goes to 0. The
      // detail list is refreshed for the new item each time.
      sel->setCursor(sel->getCursor() <= 0 ? n - 1 : sel->getCursor() - 1);
      partsEquip.setDispPartsSetDetailCharaList(sel->getPartId(sel->getCursor()));
    }
    if ((pressed & 0x4000u) != 0) {
      sel->setCursor(sel->getCursor() >= n - 1 ? 0 : sel->getCursor() + 1);
      partsEquip.setDispPartsSetDetailCharaList(sel->getPartId(sel->getCursor()));
    }
    if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_RETURN)) {
      const int32_t at = sel->getCursor();
      sel->setMarked(at, !sel->isMarked(at));
      // The equipment changes before the rebuild, because rebuildCar reads the resulting list from
      // partsEquip.ausResult.
      partsEquip.changeEquipParts(sel->getPartId(at));
      rebuildCar();
    }
  }
  const int32_t count = partsEquip.slSelectorCount;
  // Changing the selector stands outside the check above, so an empty selector can still be left
  // with the page keys.
  if (count > 0) {
    if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_PAGE_UP)) {
      partsEquip.slCurrentSelector = partsEquip.slCurrentSelector + 1 >= count ? 0 : partsEquip.slCurrentSelector + 1;
    }
    if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_PAGE_DOWN)) {
      partsEquip.slCurrentSelector = partsEquip.slCurrentSelector <= 0 ? count - 1 : partsEquip.slCurrentSelector - 1;
    }
  }
}

void seqCarViewer::applyNumberPlate() {
  if (pCarModel == nullptr) return;
  // Without the box, or without a dummy plate, the model goes back to its own plate. Running this
  // again is how a rebuilt model gets the chosen plate.
  if (pDummyPlateBox != nullptr && pDummyPlateBox->isChecked() && pDummyPlate != nullptr) {
    pCarModel->replaceNumberPlateTexture(pDummyPlate);
  } else {
    pCarModel->resetNumberPlateTexture();
  }
}

// Replaces the car's geometry after a change of parts. Creating the model anew loses what was
// applied to the old one, so colour, lights, time of day, weather, driver and plate are all set
// again. Any further setting given to the model in onCreate has to be repeated here.
void seqCarViewer::rebuildCar() {
  if (pCarModel == nullptr) return;
  pCarModel->destroy();
  carSpec.setPartsList(partsEquip.ausResult);
  // The arguments must stay the same as in createCarModel, or the car would change its set-up on
  // the first change of parts.
  pCarModel->create(0, 0, false, true, true, nullptr, pStickerData != nullptr ? pStickerData->pTexture : nullptr, 0,
                    false);
  pCarModel->postCommand(iCarModel::kCOMMAND_ID_PAINT_COLOR, static_cast<unsigned long>(slColorIndex), 0);
  if (pCourseViewer != nullptr) {
    pCarModel->createLightObj(pCourseViewer->getWeather());
    pCarModel->setTimeOfDay(static_cast<uint32_t>(pCourseViewer->getTime()));
    pCarModel->setWeather(static_cast<uint32_t>(pCourseViewer->getWeather()));
  }
  pCarModel->setEnableDrawPerson(pShowDriver != nullptr && pShowDriver->isChecked(), false);
  applyNumberPlate();
}

// ---- Update ----

void seqCarViewer::onUpdate(void*) {
  // 1.
  updateUI();
  // The matrix is worked out from the state the tick left behind, and before the model's update,
  // which reads that state.
  carState.updateMatrix(&carSpec);
  if (pCarModel != nullptr) pCarModel->update(&carState, false);
  // 2.
  if (pCommandQueue != nullptr && pCommandQueue->getCommandNumber() != 0) {
    processCommand();
    // While commands remain, the steps below are skipped. The snapshot button is therefore read
    // only with an empty queue, and a second sequence cannot be posted into a running one.
    if (pCommandQueue->getCommandNumber() != 0) return;
  }
  // 3.
  if (pSnapshotButton != nullptr && pSnapshotButton->isOnReleased()) postSnapshotSequence();
  // 4.
  carState.rotation.x = sliderValue(pController, cCarViewerController::kSLIDER_ID_CAR_ROTATION_X) * kDegree;
  // Both tilt angles are written after updateMatrix has run, so a slider movement shows in the
  // matrix at the next update.
  carState.rotation.z = sliderValue(pController, cCarViewerController::kSLIDER_ID_CAR_ROTATION_Z) * kDegree;
  // 5.
  if (pController != nullptr) {
    // The controller is tested first because missing sliders read as 0 and would wipe the car's
    // limits. The values written here are the ones tickSuspensionFit uses at its next run.
    if (float* d = dimensions(getCarData())) {
      d[4] = sliderValue(pController, cCarViewerController::kSLIDER_ID_STROKE_FRONT_MAX);
      d[5] = sliderValue(pController, cCarViewerController::kSLIDER_ID_STROKE_FRONT_MIN);
      d[6] = sliderValue(pController, cCarViewerController::kSLIDER_ID_STROKE_REAR_MAX);
      d[7] = sliderValue(pController, cCarViewerController::kSLIDER_ID_STROKE_REAR_MIN);
    }
  }
}

// ---- Draw ----

void seqCarViewer::onDraw(void*) {
  if (pEditor != nullptr) pEditor->draw();
  if (pController != nullptr) pController->draw();
  if (pCarModel != nullptr) pCarModel->draw();
  if (pCourseViewer != nullptr) pCourseViewer->draw();
  // The parts list is drawn only in parts mode, the same condition under which tickPartsSelection
  // handles its keys.
  if (!bMoveCar) {
    const partsSelector* sel = partsEquip.getCurrentSelector();
    if (sel == nullptr || sel->getSize() == 0) {
      _sFix::put(3, 9, _sFix::kFIX_COLOR_WHITE, "No Items Available!");
    } else {
      // The cursor's row blinks over a cycle of 1024 clock units, hidden for the first 256 and
      // shown for the other 768. Time 1100 gives 0 and hides it; time 1300 gives 0x100 and shows
      // it.
      const bool shown = (cTimer::getGameTime() & 0x300) != 0;
      for (int32_t i = 0; i < sel->getSize(); ++i) {
        _sFix::FIX_COLOR_TYPE colour = _sFix::kFIX_COLOR_GREEN;
        // The order of the tests sets the priority: a part without a model is red even when it is
        // marked, a marked one is white even with a negative value, and green is what remains.
        if (!sel->isExist(i)) {
          colour = _sFix::kFIX_COLOR_RED;
        } else if (sel->isMarked(i)) {
          colour = _sFix::kFIX_COLOR_WHITE;
        } else if (sel->getValue(i) < 0) {
          colour = _sFix::kFIX_COLOR_YELLOW;
        }
        const char* label = sel->getItem(i)->strTitle.c_str();
        if (i == sel->getCursor()) {
          // The marker is drawn one column further left than the other rows start, so the labels
          // stay in line.
          if (shown) _sFix::put(3, 9 + i, colour, ">%s:%d", label, sel->getValue(i));
        } else {
          _sFix::put(4, 9 + i, colour, "%s:%d", label, sel->getValue(i));
        }
      }
    }
    partsEquip.dispPartsSetDetail();
  }
  _sFix::put(2, 2, _sFix::kFIX_COLOR_WHITE, "Press ESC to Exit");
  _sFix::put(2, 3, _sFix::kFIX_COLOR_WHITE, "[SHIFT]  : Rotate Body");
  _sFix::put(2, 4, _sFix::kFIX_COLOR_WHITE, "[SPACE]  : Toggle Control [%s]", bMoveCar ? "Move Car" : "Select Parts");
  // Both numbers count from 0, so the first of four selectors reads [0/3].
  _sFix::put(2, 5, _sFix::kFIX_COLOR_WHITE, "[PageUp/Down] : PartsSelector Change[%d/%d]", partsEquip.slCurrentSelector,
             partsEquip.slSelectorCount - 1);
  _sFix::put(2, 6, _sFix::kFIX_COLOR_WHITE, "[-50] : [%f]", static_cast<double>(kMinus50));
}
