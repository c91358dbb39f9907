// seqSnapshotCar: the backdrop, the car, the command queue and its batches, the camera
// states and files, and the parts map.
#include "game/devviewers/SeqSnapshotCar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/ViewerCamera.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/carmodel/NumberPlateTexture.h"
#include "game/course/CourseModel.h"
#include "game/devtests/DevCamera.h"
#include "game/devtests/SeqTimer.h"
#include "game/devtools/PartsListBuilder.h"
#include "game/devtools/RendererDebugger.h"
#include "game/devviewers/SnapshotCameraFile.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/RivalDB.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/CommandQueue.h"
#include "game/util/FileUtil.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UITextBox.h"

// getPartsMap looks for this name first and for the shorter spelling below only when no part of
// the car has it.
const char seqSnapshotCar::kBumperName[] = "ボディ一体型大型樹脂バンパー";
const char seqSnapshotCar::kBumperNameShort[] = "ボディ一体大型樹脂バンパー";
// getZELColorIndex compares a car's whole code with these two; a match gives colour index 3.
const char* const seqSnapshotCar::kZELCarCodes[2] = {"ARV_KITE", "BRN_HOUND"};

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The values equal the ASCII codes of the capital letters and of the digit 4.
constexpr unsigned long kKeyF = 0x46, kKeyW = 0x57, kKeyS = 0x53, kKeyC = 0x43, kKeyR = 0x52, kKeyD = 0x44, kKey4 = 0x34;
// Packs up to four characters into one command value, the first in the lowest byte: "B" gives 0x42
// and "BW" gives 0x5742. codeText unpacks it again. The cast through unsigned char keeps a
// character above 0x7F from being sign-extended over the other bytes.
constexpr uint32_t kCode(const char* text) {
  uint32_t code = 0;
  for (int i = 0; i < 4 && text[i] != '\0'; ++i) code |= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
  return code;
}

// Hands back the control it was given, with its own type, so that creating, placing and keeping
// the pointer fit in one expression.
template <class T>
T* placed(T* control, iUIControl* parent, const _sSerial::_sVector2d& position) {
  control->setPosition(position);
  parent->addChild(control, iUIControl::kAPPEND);
  return control;
}

cCheckBoxUI* checkBox(iUIControl* parent, const char* text, float y, bool checked) {
  cCheckBoxUI* c = placed(new cCheckBoxUI, parent, {8.0f, y});
  c->setText(text);
  c->setCheck(checked);
  return c;
}

// The buttons share the fixed height 112 with the camera file list, so only x is passed.
cButtonUI* button(iUIControl* parent, const char* text, float x) {
  cButtonUI* b = placed(new cButtonUI, parent, {x, 112.0f});
  b->setText(text);
  b->setSize({40.0f, 20.0f});
  return b;
}

// Null stands for a missing car database as well as for a failed lookup, so callers need a single
// test.
const cCarData* carOf(unsigned short carId) {
  const cCarDB* db = cCarDB::getInstance();
  return db != nullptr ? db->getCarByID(carId) : nullptr;
}

// Never returns null: an unknown car or one without a code gives an empty text, so the result can
// go straight into "%s" and strcmp.
const char* codeOf(const cCarData* car) { return car != nullptr && car->pszCode != nullptr ? car->pszCode.get() : ""; }

// The default set's member list of a car; null when the car has none.
const uint16_t* defaultSet(const cCarData* car) {
  // The member list is read only when the first set's id has its top seven bits set, that is from
  // 0xFE00 up. 0xFE03 & 0xFE00 is 0xFE00 and passes; 0xFD10 & 0xFE00 is 0xFC00 and gives null.
  if (car == nullptr || car->partsSets.empty() || car->partsSets[0] == nullptr) return nullptr;
  return (car->partsSets[0]->getPartID() & 0xFE00u) == 0xFE00u ? car->partsSets[0]->tail.aMembers : nullptr;
}

}  // namespace

// The objects behind the raw pointers are deleted in onExit, not here.
seqSnapshotCar::~seqSnapshotCar() = default;

// ---- Creation ----

void seqSnapshotCar::onCreate(void*) {
  // 1.
  slTimer = seqtimer::create();
  if (sTimerData* t = seqtimer::get(slTimer)) t->start = seqtimer::now();
  // 2.
  if (cCameraChannel* channel = devcamera::current()) {
    // The channel gets two cameras, and the sequence keeps their slot numbers rather than
    // pointers: getViewerCamera looks the viewer camera up again on each use, and onExit removes
    // both by number.
    auto* viewer = new cViewerCamera;
    viewer->fFovY = kPi / 4.0f;
    viewer->bUpdateProjection = true;
    slViewerCamera = channel->addCamera(viewer);
    auto* plain = new cCamera;
    plain->fFovY = kPi / 4.0f;
    slPlainCamera = channel->addCamera(plain);
    // A negative slot means that the camera was not added, so it must not be made active.
    if (slViewerCamera >= 0) channel->setActive(slViewerCamera);
  }
  // 3.
  if (const cCourseDB* courses = cCourseDB::getInstance()) {
    // The first course named "Selector" becomes the backdrop. The comparison is bounded by the
    // field size, so an identifier that fills its field without a terminator is not read past its
    // end. With no such course pCourseModel stays null, and update and draw skip it.
    for (int32_t i = 0; i < courses->slCourseCount; ++i) {
      const cCourseData* record = courses->getCourse(i);
      if (record == nullptr || std::strncmp(record->szIdentifier, "Selector", sizeof record->szIdentifier) != 0) continue;
      pCourseModel = new cCourseModel;
      pCourseModel->initialize(record, nullptr, static_cast<uint32_t>(i) | 0x10000000u, 0, false, nullptr);
      break;
    }
  }
  // 4.
  pCommandQueue = new cCommandQueue;
  // This capacity limits the length of a batch: postBatch refuses one that does not fit in the
  // free room.
  pCommandQueue->initialize(kCommandRoom);
  // 5.
  pCarState = new cCarState;
  pCarState->init();
  // setWheels writes into pCarState and returns early without it, so the state has to exist by
  // now.
  setWheels(0x0000);
  // 6.
  pCarSpec = new cCarSpec;
  // The first car is id 0 with its default parts. The spec is filled before the model is made from
  // it, the same order the car builders follow through finishCar.
  pCarSpec->nCarID = 0;
  const cCarData* car = carOf(0x0000);
  if (const uint16_t* set = defaultSet(car)) pCarSpec->setPartsList(set);
  if (car != nullptr) pCarSpec->CarFlags = car->ulFlags;
  // 7.
  pPlate = new cNumberPlateTexture;
  // One plate texture serves every car model built later; it is lent to a model while the dummy
  // plate box is checked, and onExit takes it back before deleting it.
  pPlate->initialize(_sSerial::_sColor8{kBlack});
  // 8.
  pCarModel = new cCarModel(pCarSpec);
  pCarModel->create(0, 0, true, false, true, nullptr, nullptr, 0, false);
  // Matches the unchecked start of the "show driver model" box that buildPanel creates afterwards.
  pCarModel->setEnableDrawPerson(false, false);
  // 9.
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->setEnableDrawCarSpecularMap(true);
    renderer->setEnableProjLight(0, true);
    renderer->setEnableProjLight(1, false);
    renderer->bDrawBackMirror = false;
    renderer->bDrawNaviMap = false;
  }
  // 10.
  if (_sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) {
    // Colour and clear flag are read before they are overwritten, because onExit puts these two
    // values back.
    savedBackground = main->getBackgroundColor();
    bSavedClear = main->isEnableClearColor();
    main->setBackgroundColor(_sSerial::_sColor8{kWhite});
    main->setEnableClearColor(true);
  }
  for (int32_t id : {cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_0, cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_1}) {
    if (_sSceneManager* m = _sSceneManager::get(id)) {
      // Sets the second lowest byte to 0xFF and keeps the other three: 0x80123456 becomes
      // 0x8012FF56.
      m->setBackgroundColor(_sSerial::_sColor8{m->getBackgroundColor().ulColor | 0x0000FF00u});
    }
  }
  // 11.
  buildPanel();
}

// The controls are created even when there is no debugger to show them. Their start values then
// still steer the sequence; for example, snapshots stay in high resolution because that box starts
// checked.
void seqSnapshotCar::buildPanel() {
  pTab = new cTabUI;
  pTab->setName("snapshot");
  pTab->setSize({288.0f, 152.0f});
  pTab->setPosition({640.0f, 480.0f});
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) top->addChild(pTab, iUIControl::kAPPEND);
  }
  auto* page = new cNullUI;
  page->setName("snapshot");
  pTab->addChild(page, iUIControl::kAPPEND);
  pShowStaticShadow = checkBox(page, "show static shadow", 16.0f, true);
  pShowDriver = checkBox(page, "show driver model", 32.0f, false);
  pDummyPlate = checkBox(page, "use dummy number plate", 48.0f, false);
  pHighResolution = checkBox(page, "enable high resolution rendering", 64.0f, true);
  pMaskGlass = checkBox(page, "mask glass", 80.0f, false);
  pCameraFileList = placed(new cListBoxUI, page, {8.0f, 112.0f});
  pCameraFileList->setSize({160.0f, 18.0f});
  // Each item's text is the file name itself, which selectedCameraFile later returns as the path.
  // Selecting index 0 below means save and load have a target before the user picks one.
  for (uint32_t i = 0; i < snapshotcamera::kFileCount; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "SnapshotCamera%lu.dat", static_cast<unsigned long>(i));
    pCameraFileList->addItem(name, i, true);
  }
  pCameraFileList->setSelectedItemByIndex(0);
  pSaveButton = button(page, "save", 184.0f);
  pLoadButton = button(page, "load", 228.0f);
}

// Takes things down in order of use: first the panel, then the car model, and only then the plate,
// spec and state it worked with. Cameras and timer go by slot number, and the scene's background
// settings come back last.
void seqSnapshotCar::onExit(void*) {
  if (pTab != nullptr) {
    if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
      // The tab leaves the debugger's tree before it is deleted, so the tree keeps no pointer to
      // freed memory.
      if (iUIControl* top = debugger->getTopUI()) top->removeChild(pTab);
    }
    delete pTab;
    pTab = nullptr;
  }
  if (pCarModel != nullptr) {
    // The model must let go of pPlate here, since the texture is destroyed a few lines below.
    pCarModel->resetNumberPlateTexture();
    pCarModel->destroy();
    delete pCarModel;
    pCarModel = nullptr;
  }
  if (pPlate != nullptr) {
    pPlate->destroy();
    delete pPlate;
    pPlate = nullptr;
  }
  delete pCarSpec;
  pCarSpec = nullptr;
  delete pCarState;
  pCarState = nullptr;
  if (pCommandQueue != nullptr) {
    pCommandQueue->destroy();
    delete pCommandQueue;
    pCommandQueue = nullptr;
  }
  if (pCourseModel != nullptr) {
    pCourseModel->destroy();
    delete pCourseModel;
    pCourseModel = nullptr;
  }
  cCameraChannel* channel = devcamera::current();
  devcamera::remove(channel, slViewerCamera);
  devcamera::remove(channel, slPlainCamera);
  seqtimer::release(slTimer);
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->bDrawNaviMap = false;
  if (_sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) {
    main->setBackgroundColor(savedBackground);
    main->setEnableClearColor(bSavedClear);
  }
}

// Gives null when there is no current channel or when the slot does not hold a cViewerCamera. The
// camera methods and focusCar all test for that, so callers may pass the result on unchecked.
cViewerCamera* seqSnapshotCar::getViewerCamera() const {
  const cCameraChannel* channel = devcamera::current();
  return channel != nullptr ? dynamic_cast<cViewerCamera*>(channel->getCamera(slViewerCamera)) : nullptr;
}

// A box that does not exist counts as unchecked.
bool seqSnapshotCar::checked(const cCheckBoxUI* box) const { return box != nullptr && box->isChecked(); }

// ---- Tick and batches ----

std::vector<unsigned short> seqSnapshotCar::carIds() {
  std::vector<unsigned short> ids;
  const cCarDB* db = cCarDB::getInstance();
  if (db == nullptr) return ids;
  // A car id holds the maker in the high byte and the model in the low byte: maker 2, model 5
  // gives 2 * 256 + 5 = 0x0205. The list runs maker by maker, and batches photograph the cars in
  // that order.
  for (int32_t m = 0; m < db->getMakerCount(); ++m) {
    for (int32_t j = 0; j < db->getModelCount(m); ++j) ids.push_back(static_cast<unsigned short>(m * 256 + j));
  }
  return ids;
}

// Appends ten commands: render mode 2 for the body and mode 1 for the glass, each shot on black
// and then on white. The background letter goes behind the name, so "B" gives "BB" and "BW", and
// "G" gives "GB" and "GW". A name may have at most three characters, because the letter must still
// fit in the four bytes of the code. Render mode 1 is left set, so the caller has to end its batch
// with mode 0.
void seqSnapshotCar::maskedShots(std::vector<sCommand>& batch, const char* body, const char* glass) const {
  (void)this;
  batch.push_back({kCOMMAND_RENDER_MODE, 2, 0});
  batch.push_back({kCOMMAND_BG_COLOR, kBlack, 0});
  batch.push_back({kCOMMAND_SNAPSHOT, kCode(body) | ('B' << 8 * std::strlen(body)), 0});
  batch.push_back({kCOMMAND_BG_COLOR, kWhite, 0});
  batch.push_back({kCOMMAND_SNAPSHOT, kCode(body) | ('W' << 8 * std::strlen(body)), 0});
  batch.push_back({kCOMMAND_RENDER_MODE, 1, 0});
  batch.push_back({kCOMMAND_BG_COLOR, kBlack, 0});
  batch.push_back({kCOMMAND_SNAPSHOT, kCode(glass) | ('B' << 8 * std::strlen(glass)), 0});
  batch.push_back({kCOMMAND_BG_COLOR, kWhite, 0});
  batch.push_back({kCOMMAND_SNAPSHOT, kCode(glass) | ('W' << 8 * std::strlen(glass)), 0});
}

// Each rival takes 5 commands, or 11 with the glass mask, plus one closing command that sets
// render mode 0 again. With 30 rivals that is 150 or 331 commands, the number postBatch compares
// with the free room. Both forms end on the white background that onCreate sets.
std::vector<seqSnapshotCar::sCommand> seqSnapshotCar::rivalBatch() const {
  std::vector<sCommand> batch;
  const cRivalDB* rivals = cRivalDB::getInstance();
  const int32_t count = rivals != nullptr ? rivals->getRivalCount() : 0;
  const bool mask = checked(pMaskGlass);
  for (int32_t i = 0; i < count; ++i) {
    batch.push_back({kCOMMAND_RIVAL_CAR, static_cast<uint32_t>(i), 0});
    if (mask) {
      maskedShots(batch, "B", "G");
    } else {
      batch.push_back({kCOMMAND_BG_COLOR, kBlack, 0});
      batch.push_back({kCOMMAND_SNAPSHOT, kCode("B"), 0});
      batch.push_back({kCOMMAND_BG_COLOR, kWhite, 0});
      batch.push_back({kCOMMAND_SNAPSHOT, kCode("W"), 0});
    }
  }
  if (mask) batch.push_back({kCOMMAND_RENDER_MODE, 0, 0});
  return batch;
}

// Same pattern as rivalBatch, but over the car table; the 0 in the car command is the colour
// index.
std::vector<seqSnapshotCar::sCommand> seqSnapshotCar::carBatch() const {
  std::vector<sCommand> batch;
  const bool mask = checked(pMaskGlass);
  for (unsigned short c : carIds()) {
    batch.push_back({kCOMMAND_DEFAULT_CAR, c, 0});
    if (mask) {
      maskedShots(batch, "B", "G");
    } else {
      batch.push_back({kCOMMAND_BG_COLOR, kBlack, 0});
      batch.push_back({kCOMMAND_SNAPSHOT, kCode("B"), 0});
      batch.push_back({kCOMMAND_BG_COLOR, kWhite, 0});
      batch.push_back({kCOMMAND_SNAPSHOT, kCode("W"), 0});
    }
  }
  if (mask) batch.push_back({kCOMMAND_RENDER_MODE, 0, 0});
  return batch;
}

// Photographs each car from camera states 0 to 3, which onTick must have filled beforehand. State
// 4 holds the user's own view: it is saved first and loaded again at the end, along with the white
// background. For N cars the batch has 9N + 4 commands, or 21N + 5 with the glass mask.
std::vector<seqSnapshotCar::sCommand> seqSnapshotCar::fourAngleBatch() {
  std::vector<sCommand> batch;
  const bool mask = checked(pMaskGlass);
  batch.push_back({kCOMMAND_SAVE_CAMERA, 4, 0});
  batch.push_back({kCOMMAND_BG_COLOR, kGrey, 0});
  for (unsigned short c : carIds()) {
    batch.push_back({kCOMMAND_DEFAULT_CAR, c, 0});
    for (uint32_t k = 0; k < 4; ++k) {
      // The angle's digit ends up in the file name: angle 2 gives "2", or with the mask "B2" (0x42
      // | 0x3200 = 0x3242) and "G2".
      const uint32_t digit = '0' + k;
      batch.push_back({kCOMMAND_LOAD_CAMERA, k, 0});
      if (mask) {
        batch.push_back({kCOMMAND_RENDER_MODE, 2, 0});
        batch.push_back({kCOMMAND_SNAPSHOT, 'B' | digit << 8, 0});
        batch.push_back({kCOMMAND_RENDER_MODE, 1, 0});
        batch.push_back({kCOMMAND_SNAPSHOT, 'G' | digit << 8, 0});
      } else {
        batch.push_back({kCOMMAND_SNAPSHOT, digit, 0});
      }
    }
  }
  if (mask) batch.push_back({kCOMMAND_RENDER_MODE, 0, 0});
  batch.push_back({kCOMMAND_LOAD_CAMERA, 4, 0});
  batch.push_back({kCOMMAND_BG_COLOR, kWhite, 0});
  return batch;
}

// Returns false without posting anything when the queue is missing or too full. onTick ignores the
// result, so in that case the key press has no effect.
bool seqSnapshotCar::postBatch(const std::vector<sCommand>& batch) {
  if (pCommandQueue == nullptr) return false;
  // The queue stores nothing when full: a batch longer than the free room would lose its
  // restoring commands, so it is posted only whole.
  if (pCommandQueue->getCommandMaxNumber() - pCommandQueue->getCommandNumber() < batch.size()) return false;
  for (const sCommand& c : batch) pCommandQueue->postCommand(c.ulKind, c.ulValue1, c.slValue2);
  return true;
}

// Reads the keys and fills the queue, while onUpdate empties it by one command per call. The
// waiting flag is taken once at the top and holds for the whole tick, so a batch cannot be started
// on top of a running one.
void seqSnapshotCar::onTick(void*) {
  const bool waiting = pCommandQueue != nullptr && pCommandQueue->getCommandNumber() != 0;
  // 1.
  if (cCameraChannel* channel = devcamera::current()) channel->update(!waiting);
  // 2.
  if (_sInterface::checkKeyboardTrg(kKeyF)) focusCar(pCarState, getViewerCamera());
  if (pCarState != nullptr) {
    // 3.
    if (_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_LEFT)) {
      // A held key turns the car by 0.04 radians a tick, so a full turn takes about 157 ticks.
      // Left wins when both keys are down.
      pCarState->rotation.y += 0.04f;
    } else if (_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_RIGHT)) {
      pCarState->rotation.y -= 0.04f;
    }
    // 4.
    const float s = std::sin(pCarState->rotation.y), c = std::cos(pCarState->rotation.y);
    if (_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_UP)) {
      pCarState->position.x += 0.1f * s;
      pCarState->position.z += 0.1f * c;
    } else if (_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_DOWN)) {
      pCarState->position.x -= 0.1f * s;
      pCarState->position.z -= 0.1f * c;
    }
    // 5.
    if (_sInterface::checkKeyboardSts(kKeyW)) pCarState->position.y += 0.05f;
    if (_sInterface::checkKeyboardSts(kKeyS)) pCarState->position.y -= 0.05f;
  }
  // 6.
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE)) kill();
  // 7.
  if (waiting) {
    // Drops the rest of the batch. It may have stopped on a black or grey background, so a command
    // for white is posted in its place.
    if (_sInterface::checkKeyboardTrg(kKeyC)) {
      while (pCommandQueue->getCommandNumber() != 0) pCommandQueue->removeCommand();
      pCommandQueue->postCommand(kCOMMAND_BG_COLOR, kWhite, 0);
    }
    // Ends the tick before the batch keys while commands wait; moving the car, focusing and Escape
    // have already been handled above.
    return;
  }
  // 8.
  if (_sInterface::checkKeyboardTrg(kKeyR)) {
    // At most one batch is posted per tick: R goes before D, and D before 4.
    postBatch(rivalBatch());
  } else if (_sInterface::checkKeyboardTrg(kKeyD)) {
    postBatch(carBatch());
  } else if (_sInterface::checkKeyboardTrg(kKey4)) {
    // The camera states of the four angles are set before the batch is posted.
    const cCarState* car = pCarState;
    if (car != nullptr) {
      const float yaw = car->rotation.y;
      // Angles 0, 1 and 3 are level, at the car's yaw, a quarter turn and a half turn from it.
      // Angle 2 is nearly vertical: 0.4995 * 180 is 89.91 degrees, just short of the pole, where a
      // yaw would no longer mean anything.
      const float pitches[4] = {0.0f, 0.0f, 0.4995f * kPi, 0.0f};
      const float yaws[4] = {yaw, yaw + kPi / 2.0f, yaw + kPi / 2.0f, yaw + kPi};
      for (int k = 0; k < 4; ++k) {
        sCameraState& state = aCameraState[k];
        state.fDistance = 6.0f;
        state.fFov = kPi / 6.0f;
        // The camera turns around a point 0.2 above the car's position as it is at the key press;
        // moving the car while the batch runs does not move these views.
        state.afInterest[0] = car->position.x;
        state.afInterest[1] = car->position.y + 0.2f;
        state.afInterest[2] = car->position.z;
        state.fPitch = pitches[k];
        state.fYaw = yaws[k];
      }
    }
    postBatch(fourAngleBatch());
  }
}

// ---- Update and draw ----

void seqSnapshotCar::onUpdate(void*) {
  // Runs before the model's update, so a car built by a command is updated in the same call and
  // ready for onDraw. As each call handles one command, a background or camera change and the
  // snapshot that follows it fall into different updates.
  processCommand();
  if (pCourseModel != nullptr) pCourseModel->update();
  // The matrix is computed before pCarModel->update reads the state below.
  if (pCarState != nullptr && pCarSpec != nullptr) pCarState->updateMatrix(pCarSpec);
  if (pCarModel == nullptr) return;
  pCarModel->update(pCarState, false);
  pCarModel->enableDrawStaticShadow = checked(pShowStaticShadow);
  // The texture is swapped only when the box has just been released. A model built later gets the
  // box's setting from finishCar.
  if (pDummyPlate != nullptr && pDummyPlate->isOnReleased()) {
    if (pDummyPlate->isChecked()) {
      pCarModel->replaceNumberPlateTexture(pPlate);
    } else {
      pCarModel->resetNumberPlateTexture();
    }
  }
  char name[64];
  if (pSaveButton != nullptr && pSaveButton->isOnReleased()) serializeCamera(selectedCameraFile(name, sizeof name));
  if (pLoadButton != nullptr && pLoadButton->isOnReleased()) deserializeCamera(selectedCameraFile(name, sizeof name));
  if (pShowDriver != nullptr && pShowDriver->isOnReleased()) pCarModel->setEnableDrawPerson(pShowDriver->isChecked(), false);
  pCarModel->setEnableUnitaryShading(false);
}

void seqSnapshotCar::onDraw(void*) {
  if (pCourseModel != nullptr) pCourseModel->draw();
  if (pCarModel != nullptr) pCarModel->draw();
}

// Writes into the caller's buffer and returns that same buffer. It is emptied first, so a missing
// list or an index past the last item gives an empty name.
const char* seqSnapshotCar::selectedCameraFile(char* out, size_t size) const {
  out[0] = '\0';
  if (pCameraFileList == nullptr || pCameraFileList->getSelectedItemIndex() >= pCameraFileList->getItemNumber()) return out;
  cListBoxUI::sItem item;
  pCameraFileList->getItem(pCameraFileList->getSelectedItemIndex(), item);
  std::snprintf(out, size, "%s", item.strText.c_str());
  return out;
}

// ---- Commands ----

void seqSnapshotCar::processCommand() {
  cCommandQueue::sCommand command{};
  if (pCommandQueue == nullptr || !pCommandQueue->getCommand(command)) return;
  pCommandQueue->removeCommand();
  switch (command.ulType) {
    case kCOMMAND_BG_COLOR:
      onSetBGColor(command.ulParam);
      break;
    case kCOMMAND_DEFAULT_CAR:
      onCreateDefaultCarModel(static_cast<unsigned short>(command.ulParam), static_cast<unsigned long>(command.slParam2));
      break;
    case kCOMMAND_RIVAL_CAR:
      onCreateRivalCarModel(static_cast<long>(command.ulParam & 0xFF));
      break;
    case kCOMMAND_PARTS_CAR:
      // The second value carries two numbers: the colour in the upper 16 bits and the variant in
      // the lower 16, so 0x00030002 means colour 3, variant 2. Going through uint32_t avoids sign
      // extension where unsigned long has 64 bits.
      onCreatePartsEquipedCarModel(static_cast<unsigned short>(command.ulParam),
                                   static_cast<unsigned long>(static_cast<uint32_t>(command.slParam2)));
      break;
    case kCOMMAND_PARTS_MAP:
      onCreatePartsMap(static_cast<unsigned short>(command.ulParam), static_cast<unsigned short>(command.slParam2));
      break;
    case kCOMMAND_SNAPSHOT:
      onSnapShot(command.ulParam);
      break;
    case kCOMMAND_DUMP_PARTS:
      onDumpPartsMap(static_cast<unsigned char>(command.ulParam));
      break;
    case kCOMMAND_SAVE_CAMERA:
      onSaveCameraState(command.ulParam);
      break;
    case kCOMMAND_LOAD_CAMERA:
      onLoadCameraState(command.ulParam);
      break;
    case kCOMMAND_RENDER_MODE:
      if (pCarModel != nullptr) {
        pCarModel->setRenderMode(static_cast<cCarModel::RENDER_MODE_ID>(command.ulParam));
        // In every mode but 1, the one maskedShots uses for the glass, the driver box and plain
        // shading are applied again after the mode change. Mode 1 keeps what setRenderMode has
        // set.
        if (command.ulParam != 1) {
          pCarModel->setEnableDrawPerson(checked(pShowDriver), false);
          pCarModel->setEnableUnitaryShading(false);
        }
      }
      break;
    default:
      break;
  }
}

void seqSnapshotCar::onSetBGColor(unsigned long colour) {
  if (_sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) {
    main->setBackgroundColor(_sSerial::_sColor8{static_cast<uint32_t>(colour)});
  }
}

// The reverse of kCode: reads from the lowest byte up and stops at the first zero, so 0x5742 gives
// "BW" and 0 gives an empty text.
std::string seqSnapshotCar::codeText(unsigned long code) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    const auto ch = static_cast<char>((static_cast<uint32_t>(code) >> (8 * i)) & 0xFFu);
    if (ch == '\0') break;
    text.push_back(ch);
  }
  return text;
}

// The file name joins the base name left by the last car builder with the shot's code, as in
// "DEFAULT_ARV_KITE_BW.bmp". The 16 extra bytes of the buffer hold the underscore, up to four
// characters, the extension and the terminator.
void seqSnapshotCar::onSnapShot(unsigned long code) {
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer == nullptr) return;
  const std::string text = codeText(code);
  char path[kBaseNameSize + 16];
  if (checked(pHighResolution)) {
    std::snprintf(path, sizeof path, "%s_%s.%s", szBaseName, text.c_str(), "bmp");
    // Magnification 2 and option false apply when there is no debugger; otherwise its slider and
    // check box decide.
    uint32_t size = 2;
    bool option = false;
    if (const iRendererDebugger* debugger = cRenderer::getDebugger()) {
      size = static_cast<uint32_t>(debugger->getSliderValue(
          static_cast<iRendererDebugger::COMPOSITE_SLIDER>(cRendererDebugger::kSLIDER_ID_MAGNIFICATION)));
      option = debugger->isChecked(
          static_cast<iRendererDebugger::COMPOSITE_CHECK_BOX>(cRendererDebugger::kCHECK_BOX_ID_DISABLE_CARBON_PATTERN));
    }
    renderer->snapshot(path, size, option);
  } else {
    std::snprintf(path, sizeof path, "%s_%s.%s", szBaseName, text.c_str(), "dds");
    renderer->snapshot(path);
  }
}

// ---- The car builders ----

void seqSnapshotCar::resetSpec() {
  if (pCarSpec != nullptr) pCarSpec->clear();
}

// g[0] and g[1] are the sideways offsets of the +z and the -z wheel pair, g[2] and g[3] their
// distances along z, with g[3] negated here. With g = {0.7, 0.72, 1.3, 1.2}, wheel 1 lies at
// (-0.7, 0, 1.3) and wheel 2 at (0.72, 0, -1.2). If the lookup fails, the previous positions stay.
void seqSnapshotCar::setWheels(unsigned short carId) {
  float g[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  const cCarDB* db = cCarDB::getInstance();
  if (pCarState == nullptr || db == nullptr || !db->getWheelGeometry(carId, g)) return;
  pCarState->tirePosition[0] = {g[0], 0.0f, g[2]};
  pCarState->tirePosition[1] = {-g[0], 0.0f, g[2]};
  pCarState->tirePosition[2] = {g[1], 0.0f, -g[3]};
  pCarState->tirePosition[3] = {-g[1], 0.0f, -g[3]};
}

// Replaces the car model with a new one made from pCarSpec, which the caller must have filled. A
// new model knows nothing of the panel, so plate and driver settings are applied again; the static
// shadow needs no line here, because onUpdate sets it on each call.
void seqSnapshotCar::finishCar() {
  if (pCarModel != nullptr) {
    pCarModel->destroy();
    delete pCarModel;
  }
  pCarModel = new cCarModel(pCarSpec);
  pCarModel->create(0, 0, true, false, true, nullptr, nullptr, 0, false);
  if (checked(pDummyPlate)) pCarModel->replaceNumberPlateTexture(pPlate);
  pCarModel->setEnableDrawPerson(checked(pShowDriver), false);
  pCarModel->setEnableUnitaryShading(false);
}

void seqSnapshotCar::onCreateDefaultCarModel(unsigned short carId, unsigned long colour) {
  const cCarData* car = carOf(carId);
  // A car id without a car of the table builds nothing.
  if (car == nullptr || pCarSpec == nullptr) return;
  // Cleared first, because a car without a default set skips setPartsList and would otherwise keep
  // the previous car's parts.
  resetSpec();
  pCarSpec->nCarID = carId;
  if (const uint16_t* set = defaultSet(car)) pCarSpec->setPartsList(set);
  pCarSpec->nColorIdx = static_cast<uint16_t>(colour);
  pCarSpec->CarFlags = car->ulFlags;
  setWheels(carId);
  finishCar();
  std::snprintf(szBaseName, sizeof szBaseName, "DEFAULT_%s", codeOf(car));
}

void seqSnapshotCar::onCreateRivalCarModel(long rival) {
  const cRivalDB* rivals = cRivalDB::getInstance();
  const cRivalData* data = rivals != nullptr ? rivals->getRival(static_cast<int32_t>(rival)) : nullptr;
  // A rival index outside the table builds nothing.
  if (data == nullptr || pCarSpec == nullptr) return;
  *pCarSpec = data->carSpec;
  // The car id comes from the spec just copied from the rival, so the wheels have to be set after
  // that copy.
  setWheels(pCarSpec->nCarID);
  finishCar();
  std::snprintf(szBaseName, sizeof szBaseName, "%s_%s", data->szName, codeOf(carOf(pCarSpec->nCarID)));
}

// Builds the car with its default parts plus one part from each category in mapParts.
// onCreatePartsMap must have run before for the same car, as it fills mapParts and the group that
// names the files.
void seqSnapshotCar::onCreatePartsEquipedCarModel(unsigned short carId, unsigned long value) {
  const cCarData* car = carOf(carId);
  if (car == nullptr || pCarSpec == nullptr) return;
  resetSpec();
  pCarSpec->nCarID = carId;
  pCarSpec->nColorIdx = static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16);
  cPartsListBuilder builder;
  builder.initialize(carId);
  if (const uint16_t* set = defaultSet(car)) {
    // The member list ends at the first value from 0xFF00 up, or at kMembersMax when no such value
    // occurs.
    for (size_t i = 0; i < static_cast<size_t>(cCarParts::kMembersMax) && set[i] < 0xFF00u; ++i) builder.addParts(set[i]);
  }
  const uint32_t variant = static_cast<uint32_t>(value) & 0xFFFFu;
  for (const auto& [category, ids] : mapParts) {
    (void)category;
    if (ids.empty()) continue;
    // A category with fewer parts than the variant number repeats its last one: with 3 parts,
    // variant 5 takes index 2. Running the variant from 0 to getMaxSameCategoryPartsNumber - 1
    // therefore shows every part at least once. The test for empty above keeps size() - 1 from
    // wrapping round.
    builder.addParts(ids[std::min<size_t>(variant, ids.size() - 1)]);
  }
  const std::unique_ptr<uint16_t[]> list = builder.getSelectedPartsList();
  pCarSpec->setPartsList(list.get());
  finishCar();
  std::snprintf(szBaseName, sizeof szBaseName, "%s_%s", groupName(usPartsGroup).c_str(), codeOf(car));
}

// ---- The parts map ----

std::string seqSnapshotCar::groupName(unsigned short group) {
  // The car tables keep a part's group as a number only: the number names it.
  char text[16];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(group));
  return text;
}

// Stores the result for the parts-car commands that follow; each new map replaces the previous
// one.
void seqSnapshotCar::onCreatePartsMap(unsigned short carId, unsigned short group) {
  mapParts.clear();
  getPartsMap(carId, group, mapParts);
  usPartsGroup = group;
}

// Collects the car's parts whose low attribute byte equals the group, sorted by category, which is
// the high byte of the part id: 0x0312 goes under 0x03. Within a category the order of the car's
// table is kept, and this order gives the variant numbers. An unknown car leaves the map empty.
void seqSnapshotCar::getPartsMap(unsigned short carId, unsigned short group, PartsMap& map) {
  map.clear();
  const cCarData* car = carOf(carId);
  if (car == nullptr) return;
  for (const auto& part : car->parts) {
    if ((part->ulAttribute & 0xFFu) != group) continue;
    map[static_cast<unsigned char>(part->getPartID() >> 8)].push_back(part->getPartID());
  }
  // Group 3 also takes in a bumper that the table files under group 1, found by its name.
  if (group != 3) return;
  const cCarParts* bumper = nullptr;
  // Names form the outer loop, so a part with the full name wins over one with the short name
  // wherever the two stand in the table.
  for (const char* name : {kBumperName, kBumperNameShort}) {
    for (const auto& part : car->parts) {
      if ((part->ulAttribute & 0xFFu) == 1 && std::strncmp(part->szName, name, sizeof part->szName) == 0) {
        bumper = part.get();
        break;
      }
    }
    if (bumper != nullptr) break;
  }
  if (bumper == nullptr) return;
  std::vector<unsigned short>& ids = map[static_cast<unsigned char>(bumper->getPartID() >> 8)];
  // Replaces whatever the category held, so the one-piece bumper is its only choice; the [] above
  // has created the category if it was missing.
  ids.assign(1, bumper->getPartID());
}

// Works on a map of its own and leaves mapParts alone. The group 3 bumper rule counts here too,
// and an unknown car gives 0.
uint32_t seqSnapshotCar::getMaxSameCategoryPartsNumber(unsigned short carId, unsigned short group) const {
  PartsMap map;
  getPartsMap(carId, group, map);
  size_t most = 0;
  for (const auto& [category, ids] : map) {
    (void)category;
    most = std::max(most, ids.size());
  }
  return static_cast<uint32_t>(most);
}

// Returns the first part in table order that matches both group and full name; the pointer refers
// to the car database's own entry.
const cCarParts* seqSnapshotCar::getParts(unsigned short carId, unsigned short group, const char* name) const {
  const cCarData* car = carOf(carId);
  if (car == nullptr || name == nullptr) return nullptr;
  for (const auto& part : car->parts) {
    if ((part->ulAttribute & 0xFFu) == group && std::strncmp(part->szName, name, sizeof part->szName) == 0) return part.get();
  }
  return nullptr;
}

void seqSnapshotCar::onDumpPartsMap(unsigned char character) {
  char path[kBaseNameSize + 16];
  std::snprintf(path, sizeof path, "%s_%c.txt", szBaseName, character);
  FILE* fp = cFileUtil::fopen(path, "w");
  if (fp == nullptr || pCarSpec == nullptr) {
    if (fp != nullptr) std::fclose(fp);
    return;
  }
  const cCarDB* db = cCarDB::getInstance();
  for (const uint16_t id : pCarSpec->partsInfo) {
    // A value from 0xFF00 up ends the list. Values from 0xFE00 to 0xFEFF are passed over, and so
    // are those below 0xFC00 whose low byte is 0xFF: 0x03FF is skipped, while 0xFCFF is written.
    if (id >= 0xFF00u) break;
    if (id >= 0xFE00u) continue;
    if ((id & 0xFFu) == 0xFFu && id < 0xFC00u) continue;
    const cCarParts* part = db != nullptr ? db->getPartsByID(pCarSpec->nCarID, id) : nullptr;
    // A part missing from the database still gets its line, with group 0 and no name.
    std::fprintf(fp, "%04x %s:%s\n", id, groupName(part != nullptr ? static_cast<unsigned short>(part->ulAttribute & 0xFFu) : 0).c_str(),
                 part != nullptr ? part->szName : "");
  }
  std::fclose(fp);
}

// ---- Cameras ----

void seqSnapshotCar::onSaveCameraState(unsigned long slot) {
  // The slot is unsigned, so one comparison covers the whole range; a slot outside it, or a
  // missing camera, changes nothing.
  cViewerCamera* camera = getViewerCamera();
  if (camera == nullptr || slot >= static_cast<unsigned long>(kCameraStates)) return;
  sCameraState& state = aCameraState[slot];
  camera->getRotation(state.fPitch, state.fYaw);
  state.afInterest[0] = camera->v3Interest.x;
  state.afInterest[1] = camera->v3Interest.y;
  state.afInterest[2] = camera->v3Interest.z;
  const float dx = camera->v3Interest.x - camera->v3Position.x, dy = camera->v3Interest.y - camera->v3Position.y,
              dz = camera->v3Interest.z - camera->v3Position.z;
  // The distance is not read from the camera but computed from its two points: offsets 3, 0 and 4
  // give 5. onLoadCameraState hands it back through setLength.
  state.fDistance = std::sqrt(dx * dx + dy * dy + dz * dz);
  state.fFov = camera->fFovY;
}

void seqSnapshotCar::onLoadCameraState(unsigned long slot) {
  cViewerCamera* camera = getViewerCamera();
  if (camera == nullptr || slot >= static_cast<unsigned long>(kCameraStates)) return;
  const sCameraState& state = aCameraState[slot];
  camera->setRotation(state.fPitch, state.fYaw);
  camera->v3Interest = {state.afInterest[0], state.afInterest[1], state.afInterest[2]};
  camera->setLength(state.fDistance);
  camera->fFovY = state.fFov;
  // The changed field of view calls for a new projection. The update right after it puts the
  // camera in place at once, without waiting for the channel's update in the next tick.
  camera->bUpdateProjection = true;
  camera->update(false);
}

bool seqSnapshotCar::serializeCamera(const char* path) const {
  const cViewerCamera* camera = getViewerCamera();
  return camera != nullptr && pCarState != nullptr && snapshotcamera::write(path, *camera, *pCarState);
}

// Reads into the live camera and car state, so loading a file can move the car as well as the
// view. Without either of them the file is not touched.
bool seqSnapshotCar::deserializeCamera(const char* path) {
  cViewerCamera* camera = getViewerCamera();
  return camera != nullptr && pCarState != nullptr && snapshotcamera::read(path, *camera, *pCarState);
}

void seqSnapshotCar::focusCar(cCarState* state, cViewerCamera* camera) {
  if (state == nullptr || camera == nullptr) return;
  // The car is framed as a sphere around its position, with the radius in the fourth component.
  const _sSerial::_sVector4d sphere = {state->position.x, state->position.y, state->position.z, kFocusRadius};
  camera->focus(&sphere);
}

int32_t seqSnapshotCar::getColorIndex(unsigned short) const { return 0; }

// An unknown car has an empty code, which matches neither entry, and so gets index 0.
int32_t seqSnapshotCar::getZELColorIndex(unsigned short carId) const {
  const char* code = codeOf(carOf(carId));
  for (const char* zel : kZELCarCodes) {
    if (std::strcmp(code, zel) == 0) return 3;
  }
  return 0;
}
