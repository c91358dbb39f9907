// cCarModel's build queue: posting, running and naming the build commands, and the commands
// that only touch what is already built (loading, scene manager, sort group, the driver).
#include "game/carmodel/CarModel.h"

#include "engine/system/System.h"
#include "game/carmodel/ApproximateShadow.h"
#include "game/carmodel/CarBuilder.h"
#include "game/carmodel/CarTireModel.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/RenderNode.h"
#include "game/renderer/ResourceStorage.h"
#include "game/util/CommandQueue.h"

namespace {

// Indexed directly by command id, so the entries must stand in the order of COMMAND_ID. The assert
// below checks only their number: a swapped pair would still compile and give wrong names. The
// last entry names kCOMMAND_ID_MAX itself, hence the size of MAX + 1.
constexpr const char* kCommandNames[] = {
    "kCOMMAND_ID_UPDATE_ATTACHED_MATERIAL",
    "kCOMMAND_ID_CREATE_CONE_LIGHT",
    "kCOMMAND_ID_WAIT_FOR_LOADED_RESOURCE",
    "kCOMMAND_ID_CREATE_NUMBER_PLATE_TEXTURE",
    "kCOMMAND_ID_CREATE_MOT_TEXTURE",
    "kCOMMAND_ID_CREATE_USER_TEAM_STICKER_RESOURCE",
    "kCOMMAND_ID_CREATE_PARTS_OBJECT",
    "kCOMMAND_ID_CREATE_SUB_OBJECT",
    "kCOMMAND_ID_SET_SHADOW_MAP_INDEX",
    "kCOMMAND_ID_SET_LOADING_STATE",
    "kCOMMAND_ID_CREATE_COLOR_MATERIAL",
    "kCOMMAND_ID_PAINT_COLOR",
    "kCOMMAND_ID_SET_SCENE_MANAGER",
    "kCOMMAND_ID_SET_BASE_SORT_GROUP",
    "kCOMMAND_ID_CACHE_ALL_RESOURCE_TEXTURES",
    "kCOMMAND_ID_CACHE_ALL_RESOURCE_SHAPES",
    "kCOMMAND_ID_UPDATE_NUMBER_PLATE",
    "kCOMMAND_ID_SET_ENABLE_DRAW_PERSON",
    "kCOMMAND_ID_MAX",
};
static_assert(std::size(kCommandNames) == iCarModel::kCOMMAND_ID_MAX + 1);

// The loading step of the wait command: the storage's usual 10 ms.
constexpr unsigned long kLoadStepMs = 10;

// The category is the high byte of the parts id: 0x1203 gives category 0x12, and the low byte
// plays no part here.
bool isPerson(const cCarObject* object) {
  const auto category = static_cast<uint8_t>(object->usPartsID >> 8);
  return category == cCarModel::kCATEGORY_PERSON || category == cCarModel::kCATEGORY_PERSON_2;
}

}  // namespace

// Both ends are checked before the table is read. kCOMMAND_ID_MAX itself is accepted because the
// table has an entry for it.
const char* cCarModel::getCommandName(COMMAND_ID command) {
  const auto i = static_cast<int32_t>(command);
  return i >= 0 && i <= kCOMMAND_ID_MAX ? kCommandNames[i] : "UNKNOWN";
}

void cCarModel::postCommand(COMMAND_ID command, unsigned long param, long param2) {
  // Before create and after destroy there is no queue: the command is dropped.
  if (commandQueue == nullptr) return;
  // A full queue is drained by the owner's own frame step; while loading that is one command
  // per call, and a command that stays queued (a storage still loading) keeps the loop going
  // until it finishes.
  while (commandQueue != nullptr && commandQueue->getCommandNumber() >= commandQueue->getCommandMaxNumber()) {
    // With a null state, update runs the build commands and returns before it moves anything.
    update(nullptr, false);
  }
  // The drain loop also ends when a handler has dropped the queue, so the pointer is tested again
  // before posting.
  if (commandQueue == nullptr) return;
  commandQueue->postCommand(static_cast<uint32_t>(command), static_cast<uint32_t>(param), static_cast<int32_t>(param2));
}

// Runs the command at the head of the queue. False means it has to wait: it stays at the head,
// runs again on the next call and holds back everything posted after it. An empty or absent queue
// counts as done.
bool cCarModel::processCommand() {
  cCommandQueue::sCommand command{};
  if (commandQueue == nullptr || !commandQueue->getCommand(command)) return true;
  // Only the wait command and the two cache commands can clear this; the others finish in a single
  // call.
  bool done = true;
  switch (static_cast<int32_t>(command.ulType)) {
    case kCOMMAND_ID_UPDATE_ATTACHED_MATERIAL:
      updateAttachedMaterial();
      break;
    case kCOMMAND_ID_CREATE_CONE_LIGHT:
      createLightObj(command.ulParam != 0 ? kCOURSE_WEATHER_RAIN : kCOURSE_WEATHER_DRY);
      break;
    case kCOMMAND_ID_WAIT_FOR_LOADED_RESOURCE:
      done = onWaitForLoadedResource(command.ulParam);
      break;
    case kCOMMAND_ID_CREATE_NUMBER_PLATE_TEXTURE:
      onCreateNumberPlateTexture();
      break;
    case kCOMMAND_ID_CREATE_MOT_TEXTURE:
      onCreateMOTTexture();
      break;
    case kCOMMAND_ID_CREATE_USER_TEAM_STICKER_RESOURCE:
      onCreateUserTeamSticker();
      break;
    case kCOMMAND_ID_CREATE_PARTS_OBJECT:
      onCreatePartsObject();
      break;
    case kCOMMAND_ID_CREATE_SUB_OBJECT:
      onCreateSubObject();
      break;
    case kCOMMAND_ID_SET_SHADOW_MAP_INDEX:
      onSetShadowMapIndex(command.ulParam);
      break;
    case kCOMMAND_ID_SET_LOADING_STATE:
      onSetLoadingState(static_cast<LOADING_STATE_ID>(command.ulParam));
      break;
    case kCOMMAND_ID_CREATE_COLOR_MATERIAL:
      onCreateColorMaterial(command.ulParam);
      break;
    case kCOMMAND_ID_PAINT_COLOR:
      onPaintColor(command.ulParam);
      break;
    case kCOMMAND_ID_SET_SCENE_MANAGER:
      onSetSceneManager(command.ulParam);
      break;
    case kCOMMAND_ID_SET_BASE_SORT_GROUP:
      onSetBaseSortGroup(command.ulParam);
      break;
    case kCOMMAND_ID_CACHE_ALL_RESOURCE_TEXTURES:
      done = onCacheAllResourceTextures(command.ulParam);
      break;
    case kCOMMAND_ID_CACHE_ALL_RESOURCE_SHAPES:
      done = onCacheAllResourceShapes(command.ulParam);
      break;
    case kCOMMAND_ID_UPDATE_NUMBER_PLATE:
      updateNumberPlate();
      break;
    case kCOMMAND_ID_SET_ENABLE_DRAW_PERSON:
      onSetEnableDrawPerson(command.ulParam != 0);
      break;
    default:  // kCOMMAND_ID_MAX and ids outside the table: removed without action
      break;
  }
  // A handler may have destroyed the model (and its queue).
  if (done && commandQueue != nullptr) commandQueue->removeCommand();
  return done;
}

// Blocks until the queue is empty, so a storage that is still loading holds the caller for the
// rest of its load.
void cCarModel::processAllCommands() {
  while (commandQueue != nullptr && commandQueue->getCommandNumber() != 0) update(nullptr, false);
}

// Tells update whether the car may move this frame. Until loading is completed, one command runs
// per call and the result is true only once the queue is empty: with three commands that each
// finish at once, two calls return false and the third true.
bool cCarModel::runBuildCommands() {
  if (commandQueue == nullptr || commandQueue->getCommandNumber() == 0) return true;
  if (loadingState == kLOADING_STATE_ID_COMPLETED) {
    while (commandQueue != nullptr && commandQueue->getCommandNumber() != 0) {
      // A waiting command stays at the head, so going on would spin on it within this frame.
      if (!processCommand()) break;
    }
    // True even if a command is still waiting, so a completed car keeps moving while later
    // commands run.
    return true;
  }
  processCommand();
  return commandQueue == nullptr || commandQueue->getCommandNumber() == 0;
}

// draw and drawSpecularObject return early while this is not zero, so a posted command keeps the
// car from being drawn until it has run.
unsigned long cCarModel::getUnprocessedCommandNumber() const {
  return commandQueue != nullptr ? commandQueue->getCommandNumber() : 0;
}

// The old lights go first, so repeated calls don't pile up objects. Without a builder the model is
// left with no lights.
void cCarModel::createLightObj(COURSE_WEATHER weather) {
  destroyLightObj();
  if (builder != nullptr) builder->createLightObj(storage, root.get(), coneLightObjects, plateLightObjects, weather);
}

// The model owns these objects. Clearing the lists leaves no dangling pointers and makes a second
// call harmless.
void cCarModel::destroyLightObj() {
  for (cCarObject* object : plateLightObjects) {
    object->destroy();
    delete object;
  }
  plateLightObjects.clear();
  for (cCarObject* object : coneLightObjects) {
    object->destroy();
    delete object;
  }
  coneLightObjects.clear();
}

// The budget is in milliseconds and is checked after each step, so at least one step runs even for
// 0 and the last may overrun: with full 10 ms steps, a budget of 25 ends after about 30. False
// keeps the command queued for another call.
bool cCarModel::onWaitForLoadedResource(unsigned long budget) {
  if (storage == nullptr) return true;
  // Unsigned 32-bit differences: a wrap of the millisecond clock is harmless.
  const uint32_t start = _sSystem::getTime();
  for (;;) {
    storage->updateLoadingState(kLoadStepMs);
    if (storage->isCompletedLoad()) return storage->completeDependency();
    if (_sSystem::getTime() - start >= static_cast<uint32_t>(budget)) return false;
  }
}

void cCarModel::onSetSceneManager(unsigned long id) {
  const auto manager = static_cast<uint32_t>(id);
  for (cCarObject* object : bodyObjects) object->ulSceneManagerID = manager;
  for (cCarObject* object : plateLightObjects) object->ulSceneManagerID = manager;
  if (tireModel != nullptr) tireModel->setSceneManager(manager);
  if (approximateShadow != nullptr) approximateShadow->ulSceneManagerID = manager;
}

// Objects are shifted by the difference, not set to the group, so they keep their spacing. From 10
// to 14 adds 4; from 65535 to 2 adds 3 through the wrap.
void cCarModel::onSetBaseSortGroup(unsigned long sortGroup) {
  // Sort groups are 16-bit: the difference wraps like the groups themselves.
  const auto delta = static_cast<short>(static_cast<uint16_t>(sortGroup) - baseSortGroup);
  for (cCarObject* object : bodyObjects) object->addSortGroup(delta);
  for (cCarObject* object : plateLightObjects) object->addSortGroup(delta);
  if (approximateShadow != nullptr) approximateShadow->addSortGroup(delta);
  // Stored last, because the difference above is taken from the old base.
  baseSortGroup = static_cast<uint16_t>(sortGroup);
}

// An unchanged switch returns early and leaves each object's visibility as it was. setRenderMode
// reads the stored value again in its mode without windows.
void cCarModel::onSetEnableDrawPerson(bool on) {
  if (on == enableDrawPerson) return;
  enableDrawPerson = on;
  for (cCarObject* object : bodyObjects) {
    if (isPerson(object)) object->bVisible = on;
  }
}
