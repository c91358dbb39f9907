// The actor: placing it, its frame steps and its conditions.
#include "game/app/Actor.h"

#include "game/app/AppModules.h"
#include "game/app/seam/AppRenderer.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/CarProgram.h"
#include "game/app/seam/CarTable.h"
#include "game/app/seam/RaceCourse.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Character.h"
#include "game/util/PathUtil.h"

// Ties one racer's driver, program, model and state together across init, tick, update and draw.
// init places the car, builds the state ring and hands the program the address of the
// current-state pointer; before it, tick records nothing and update returns at once. In a frame,
// tick stores the state in the ring and runs the program, and update derives the matrix, feeds the
// model and searches the course position again. The sound view reads the same state and ring
// through pointers, without copying.
cCarState** g_pCarStateRef[2] = {nullptr, nullptr};

cActor::cActor(cCharacter* character, iCarProgram* program)
    : slSlot(-1),
      fCoursePosition(0.0f),
      fPrevCoursePosition(0.0f),
      slRank(-1),
      slLastCheckpoint(-1),
      slCondition(kCONDITION_NONE),
      pCourse(nullptr),
      pCharacter(character),
      pCarModel(nullptr),
      pCarProgram(program),
      pCurrentCarState(nullptr),
      slHistoryIndex(0),
      slDrawMode(kDRAW_MODE_ACTOR) {
  carState.init();
  if (pCarProgram != nullptr) pCarProgram->changeCondition(kCONDITION_NONE);
}

cActor::~cActor() {
  // The entries are compared by address, so a slot that another actor has since taken over keeps
  // its reference.
  for (cCarState**& ref : g_pCarStateRef) {
    if (ref == &pCurrentCarState) ref = nullptr;
  }
  // The actor owns the program from construction on, so it must come from new; the character and
  // the course are only borrowed.
  delete pCarModel;
  delete pCarProgram;
}

void cActor::init(long slot, long time) {
  (void)time;
  slSlot = static_cast<int32_t>(slot);
  pHistory = std::make_unique<cCarState[]>(kHistory);
  for (int32_t i = 0; i < kHistory; ++i) pHistory[i].init();
  slHistoryIndex = 0;
  pCurrentCarState = &carState;

  const cPathUtil* path = pCourse != nullptr ? pCourse->getCenterPath() : nullptr;
  if (pCourse != nullptr) {
    const int32_t start = pCourse->getStartPosition(slot, pCurrentCarState->position, pCurrentCarState->rotation);
    if (path != nullptr) {
      fCoursePosition = static_cast<float>(path->searchPoint(pCurrentCarState->position, start, 1));
      // Both positions start equal, so the first frame shows no jump along the course.
      fPrevCoursePosition = fCoursePosition;
    }
    for (cCrsColliResult& result : pCurrentCarState->collision) pCourse->initResult(result);
  }

  if (slot >= 0 && slot < 2) g_pCarStateRef[slot] = &pCurrentCarState;
  slRank = -1;
  slLastCheckpoint = -1;

  cCarSpec* spec = pCharacter != nullptr ? pCharacter->getCurrentCar() : nullptr;
  const uint32_t key = pCourse != nullptr ? pCourse->getCourseKey() : iRaceCourse::kNoCourseKey;
  // The model is made once and survives a later init, so a race reset skips the creation, sticker,
  // weather and light steps.
  if (pCarModel == nullptr) {
    auto* make = cAppModules::get().race.newCarModel;
    pCarModel = make != nullptr ? make(spec) : nullptr;
    if (pCarModel != nullptr) {
      _sSerial::_sTexture* sticker = pCharacter != nullptr ? pCharacter->getTeamStickerTexture() : nullptr;
      if (sticker != nullptr && pCarModel->getStickerTexture() == nullptr) pCarModel->setStickerTexture(sticker);
      pCarModel->create(slot, 0, true, false, true, nullptr, sticker, 0, false);
      const uint32_t weather = iRaceCourse::weather(key);
      pCarModel->setTimeOfDay(iRaceCourse::timeOfDay(key));
      pCarModel->setWeather(weather);
      pCarModel->postCommand(iCarModel::kCOMMAND_ID_UPDATE_ATTACHED_MATERIAL, 0, 0);
      pCarModel->postCommand(iCarModel::kCOMMAND_ID_CREATE_CONE_LIGHT, weather, 0);
      pCarModel->setEnableDrawShadow(true);
    }
  }

  if (pCarProgram != nullptr) {
    pCarProgram->pCourse = pCourse;
    pCarProgram->ppCarState = &pCurrentCarState;
    pCarProgram->pCarSpec = spec;
    pCarProgram->slActorIndex = slSlot;
    if (spec != nullptr) pCarProgram->setEngineID(spec->nCarID);
  }

  // Wheels 0 and 1 front (+x, -x), 2 and 3 rear; a car the table does not hold keeps them.
  const iCarTable* cars = iCarTable::get();
  // g holds front x, rear x, front z and rear z, the last as a positive distance behind. With
  // {0.8, 0.7, 1.3, 1.2}, wheel 0 sits at (0.8, 0, 1.3) and wheel 3 at (-0.7, 0, -1.2).
  float g[4];
  if (spec != nullptr && cars != nullptr && cars->getWheelGeometry(spec->nCarID, g)) {
    pCurrentCarState->tirePosition[0] = {g[0], 0.0f, g[2]};
    pCurrentCarState->tirePosition[1] = {-g[0], 0.0f, g[2]};
    pCurrentCarState->tirePosition[2] = {g[1], 0.0f, -g[3]};
    pCurrentCarState->tirePosition[3] = {-g[1], 0.0f, -g[3]};
  }

  iAppRenderer::get()->setEnableDrawCarSpecularMap(true);
}

void cActor::tick(unsigned long time) {
  if (pHistory != nullptr && pCurrentCarState != nullptr) {
    // The index moves before the write, so it names the newest entry; after 7 it wraps to 0. The
    // copy is taken before the program ticks, and an inactive actor is still recorded.
    slHistoryIndex = (slHistoryIndex + 1) % kHistory;
    pHistory[slHistoryIndex] = *pCurrentCarState;
  }
  if (slCondition != kCONDITION_INACTIVE && pCarProgram != nullptr) pCarProgram->tick(time);
}

void cActor::update() {
  if (pCurrentCarState == nullptr) return;
  const cCarSpec* spec = pCharacter != nullptr ? pCharacter->getCurrentCar() : nullptr;
  pCurrentCarState->updateMatrix(spec);
  if (pCarProgram != nullptr) {
    pCarProgram->customUpdate();
    // Cleared only after customUpdate, which can therefore still read the flag.
    pCarProgram->bFrameFlag = false;
  }
  if (pCarModel != nullptr) pCarModel->update(pCurrentCarState, false);
  // Saved before the new search, which starts from this value cut to a whole path index.
  fPrevCoursePosition = fCoursePosition;
  const cPathUtil* path = pCourse != nullptr ? pCourse->getCenterPath() : nullptr;
  if (path != nullptr) {
    fCoursePosition = path->searchPointEx(pCurrentCarState->position, static_cast<int32_t>(fPrevCoursePosition));
  }
}

void cActor::draw(bool mirrored) {
  if (slCondition == kCONDITION_NONE || slCondition == kCONDITION_INACTIVE) return;
  if (slDrawMode == kDRAW_MODE_ACTOR && pCarModel != nullptr) {
    pCarModel->draw();
    if (mirrored) pCarModel->drawSpecularObject(nullptr);
  }
  // Runs in every draw mode: a hidden actor loses its model but not the program's own drawing.
  if (pCarProgram != nullptr) pCarProgram->customDraw();
}

void cActor::exit() {
  if (pCarModel != nullptr) pCarModel->forceHeadLightOff();
  if (pCarProgram != nullptr) pCarProgram->exit();
}

void cActor::setCondition(ACTOR_CONDITION condition, long time) {
  if (pCarProgram != nullptr) pCarProgram->changeCondition(condition);
  switch (condition) {
    case kCONDITION_STANDING:
      onStanding(time);
      break;
    case kCONDITION_GOAL:
      onGoal(time);
      break;
    case kCONDITION_END:
      onAbort(time);
      break;
    default:
      break;
  }
  // Assigned last, after the program and the hook have run, so a condition set from inside a hook
  // is overwritten here.
  slCondition = condition;
}

const cCarState* cActor::getPreviousState() const {
  if (pHistory == nullptr) return pCurrentCarState;
  // Adding kHistory keeps the operand from going negative: index 0 gives entry 7, index 3 gives
  // entry 2.
  return &pHistory[(slHistoryIndex + kHistory - 1) % kHistory];
}

const iSoundCarState* cActor::cSoundView::getCurrentState() const {
  // The one view object is pointed anew at each call, so a result kept by the caller follows the
  // latest call.
  actor_.currentView_.pState = actor_.pCurrentCarState;
  return &actor_.currentView_;
}

const iSoundCarState* cActor::cSoundView::getRingState(int32_t i) const {
  // i is a place in the ring, not an age; getRingIndex tells which place is newest. A bad index or
  // a missing ring yields the current state instead.
  if (i < 0 || i >= kHistory || actor_.pHistory == nullptr) return getCurrentState();
  actor_.ringView_[i].pState = &actor_.pHistory[i];
  return &actor_.ringView_[i];
}
