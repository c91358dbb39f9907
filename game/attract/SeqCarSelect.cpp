/*
 * Runs the car choice as a chain of phases in which onTick hands each tick to the handler of
 * slPhase, and a handler builds its screens while slStep is 0, moves its list's cursor and sets
 * the next phase once the step is decided. The maker, car and colour lists carry the choice
 * forward, and spec and plate collect it until tickCarDecided stores the car and ends the
 * sequence. onUpdate feeds the same cursors to the 3D car selector and runs the countdown that the
 * handlers test. Screens take their data from pStorage, so nothing past the load phase starts
 * before that storage is complete.
 */
#include "game/attract/SeqCarSelect.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_matrix44.h"
#include "game/app/GameSession.h"
#include "game/attract/CarRevCue.h"
#include "game/attract/CarSelectPlate.h"
#include "game/attract/SequenceName.h"
#include "game/carmodel/CarSelector.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/Player.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostCarSelectRival.h"
#include "game/screens2d/VostColorSelect.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMissionSelect.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/util/System.h"
#include "game/util/Utility.h"
#include "kit2d/math/qet_matrix.h"

namespace {

constexpr unsigned long kLoadBudgetMs = 10;
// A parts set counts as a preset when these seven high bits are all set in its ID: 0xFE03 passes
// the test in requestLoadResource, 0xFC03 does not.
constexpr uint16_t kPresetSetBits = 0xFE00;

const cCarDB* carDB() { return cCarDB::getInstance(); }
cVostManager* vost() { return cVostManager::g_pVostManager; }
cVostTopBar* topBar() { return vost() != nullptr ? vost()->getTopBar() : nullptr; }

// Calls destroy() before freeing the object, and leaves the pointer null, so a second call on the
// same screen does nothing. Screens of steps the player never reached are still null and are
// skipped.
template <class T>
void destroyScreen(std::unique_ptr<T>& screen) {
  if (screen == nullptr) return;
  screen->destroy();
  screen.reset();
}

// The module-list switch of the closing animation.
void closeList(cVostObject* o) {
  if (o != nullptr) o->swapMomlist(0, 0, 4, 1);
}

}  // namespace

// The plate gets fixed starting values, copied into spec as well, because spec holds its own
// plate. Whoever changes plate later must copy it again, as tickCarSelect and tickColorSelect do.
seqCarSelect::seqCarSelect(int32_t mode) : slEntryMode(mode) {
  plate.idArea = 25;
  plate.idKana = 4;
  plate.nSmlNumber = 55;
  plate.nLrgNumber = 13954;
  spec.plate = plate;
}

seqCarSelect::~seqCarSelect() {
  // onExit has released everything when the sequence ran; the renderer switches come back
  // either way (they were set in onCreate).
  if (pCarSelector != nullptr || pStorage != nullptr) {
    release();
    cCarSelector::resetRenderingConfig();
  }
}

void seqCarSelect::makeName() { attract::nameSequence(*this, "CarSelect"); }

uint16_t seqCarSelect::getFirstCarIndex(int32_t maker) const {
  return carDB() != nullptr ? carselect::firstCarIndex(*carDB(), maker) : carselect::kNoCar;
}

uint16_t seqCarSelect::getNextCarIndex(int32_t maker, int32_t car) const {
  return carDB() != nullptr ? carselect::nextCarIndex(*carDB(), maker, car) : carselect::kNoCar;
}

uint16_t seqCarSelect::getPreviousCarIndex(int32_t maker, int32_t car) const {
  return carDB() != nullptr ? carselect::previousCarIndex(*carDB(), maker, car) : carselect::kNoCar;
}

// The priority is highest at both ends of the maker list and falls towards the middle. With 8
// makers, maker 0 gives 4 - 0 - 1 = 3, maker 3 gives 4 - 3 - 1 = 0, maker 4 also gives 0 and maker
// 7 gives 3 again. The maker must be below the count, since the arithmetic is unsigned.
uint32_t seqCarSelect::makerPreloadPriority(int32_t maker, int32_t makers) {
  const uint32_t n = static_cast<uint32_t>(makers);
  const uint32_t j = static_cast<uint32_t>(maker);
  return n / 2u - std::min(j, n - 1u - j) - 1u;
}

bool seqCarSelect::hasCard() const {
  const cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->slCardKind != cGameSession::kCARD_NONE;
}

// Points into the player's own data, so writes through it change the player's garage directly. It
// is null without a session or a player, and callers must test for that.
cGarage* seqCarSelect::garage() const {
  const cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData.garage : nullptr;
}

// Packs both cursors into one car ID: maker 2 with car number 5 gives 0x0205. The car list first
// exists once a maker is decided, so the maker step sees kNoCar here.
uint16_t seqCarSelect::carUnderCursor() const {
  if (pMakerList == nullptr || pCarList == nullptr) return carselect::kNoCar;
  return static_cast<uint16_t>((pMakerList->getCursor() << 8) | (pCarList->getCarNumber(pCarList->getCursor()) & 0xFF));
}

// Gathers the plate's inputs from whatever exists at the moment: before the colour list is built
// the colour is 0, and without a garage the serial is 0. It can therefore be called from the first
// preload in onCreate onwards. It changes only the plate passed in, not the member of the same
// class.
void seqCarSelect::getNumberPlateInfo(uint16_t carId, cNumberPlate& out) {
  carselect::sPlateSource source;
  source.bCard = hasCard();
  const cGameSession* s = cGameSession::_pInstance;
  source.ulKey = s != nullptr && s->pPlayer != nullptr ? static_cast<uint32_t>(s->pPlayer->getCharaID()) : 0;
  source.slColour = pColorList != nullptr ? pColorList->getCursor() : 0;
  const cGarage* g = garage();
  source.usSerial = g != nullptr ? g->carsBought : 0;
  const int32_t cursor = pAreaList != nullptr ? pAreaList->getCursor() : 0;
  carselect::numberPlateInfo(carId, carselect::plateArea(slPrefecture, cursor), source, out);
}

void seqCarSelect::requestLoadResource(int32_t maker, int32_t car, uint32_t priority) {
  const cCarDB* db = carDB();
  if (db == nullptr || pCarSelector == nullptr) return;
  // A maker outside the table counts as having no cars, so the next test rejects it together with
  // a car number out of range.
  const int32_t count = maker >= 0 && maker < static_cast<int32_t>(db->carCounts.size()) ? db->carCounts[static_cast<size_t>(maker)] : 0;
  if (car < 0 || car >= count) return;
  const cCarData* data = carselect::carOf(*db, maker, car);
  cCarSpec preview;
  preview.nCarID = static_cast<uint16_t>((maker << 8) | car);
  if (data != nullptr) {
    // A preset parts set is passed as a one-entry list, which needs the kPartsEnd mark after it.
    // Cars without such a set get a null list instead.
    if (!data->partsSets.empty() && data->partsSets[0] != nullptr &&
        (data->partsSets[0]->getPartID() & kPresetSetBits) == kPresetSetBits) {
      const uint16_t list[2] = {data->partsSets[0]->getPartID(), cCarSpec::kPartsEnd};
      preview.setPartsList(list);
    } else {
      preview.setPartsList(nullptr);
    }
    if (data->pDefaultSpec != nullptr) preview.CarFlags = data->pDefaultSpec->CarFlags;
  }
  getNumberPlateInfo(preview.nCarID, preview.plate);
  pCarSelector->requestLoadResource(preview.nCarID, priority, &preview);
}

// Gives null while there is no storage. The pack names must be among those listed in onCreate,
// because that is what the storage loads.
VelkDataInst* seqCarSelect::pack(const char* name) const {
  return pStorage != nullptr ? pStorage->getVelkDataInst(VOST_GAMEPATH(name)) : nullptr;
}

// Later steps lean on the order here: the preload loop needs the maker list, the area list and the
// car selector, and the area list needs the prefecture. Without a car database there is no maker
// list, and the maker step then stays where it is.
void seqCarSelect::onCreate(void*) {
  // 1, 2.
  pMissionList = std::make_unique<MissionSelector>();
  if (carDB() != nullptr) pMakerList = std::make_unique<MakerSelector>(*carDB());
  // 3, 4.
  slPrefecture = std::rand() % kPrefectures;
  pAreaList = std::make_unique<NumberAreaSelector>(slPrefecture);
  // 5.
  slResult = slEntryMode;
  // 6.
  {
    cResourceList list;
    list.initialize();
    for (const char* name : {kPackCarModel, kPackCarType, kPackMaker, kPackColor, kPackMission}) {
      list.addFile(VOST_GAMEPATH(name), cResourceList::kTYPE_VELOSTRA);
    }
    pStorage = std::make_unique<cResourceStorage>();
    pStorage->initialize(&list);
    list.destroy();
  }
  // 7.
  pCarSelector = std::make_unique<cCarSelector>();
  pCarSelector->initialize(8, 4, true, kBackdrop);
  // 8.
  const int32_t makers = pMakerList != nullptr ? pMakerList->getSize() : 0;
  for (int32_t j = 0; j < makers; ++j) {
    const uint16_t first = getFirstCarIndex(j);
    if (first != carselect::kNoCar) requestLoadResource(j, first, makerPreloadPriority(j, makers));
  }
  // 9.
  cCarSelector::setRenderingConfig();
  // 10.
  pModelMain = std::make_unique<cRawVostEffect>();
  pModelBlend = std::make_unique<cRawVostEffect>();
  pModelWipe = std::make_unique<cRawVostEffect>();
  // 11.
  setPhase(kPHASE_LOAD);
}

// Clears the next bit when both directions are pressed, so 0x6000 becomes 0x2000. Handlers can
// then test the two bits one after the other without moving the cursor both ways in a tick.
uint32_t seqCarSelect::pressed() const {
  const cUi* ui = seqcommon::ui();
  uint32_t keys = ui != nullptr ? ui->ulTrg : 0;
  if ((keys & kKeyPrevious) != 0) keys &= ~kKeyNext;
  return keys;
}

// An expired countdown counts as a press of decide. Without a top bar only the key can end a step.
bool seqCarSelect::decides(uint32_t keys) const {
  const cVostTopBar* bar = topBar();
  return (keys & kKeyDecide) != 0 || (bar != nullptr && bar->isExpired());
}

void seqCarSelect::startCountdown(int32_t seconds, int32_t caption) {
  cVostTopBar* bar = topBar();
  if (bar == nullptr) return;
  bar->setHeadLineString(caption);
  bar->startTimer(seconds, kWarnSeconds);
  bar->setTopBar_DispTimeLeft();
}

void seqCarSelect::warnIfRinging() {
  cVostTopBar* bar = topBar();
  if (bar != nullptr && bar->isSoundRinging()) seqcommon::playCue("time_aleat_light");
}

void seqCarSelect::preloadAround(int32_t maker, int32_t car) {
  requestLoadResource(maker, car, 2);
  const uint16_t next = getNextCarIndex(maker, car);
  if (next != carselect::kNoCar) requestLoadResource(maker, next, 1);
  const uint16_t previous = getPreviousCarIndex(maker, car);
  if (previous != carselect::kNoCar) requestLoadResource(maker, previous, 0);
}

void seqCarSelect::onTick(void*) {
  // Notes the car before the phase handler moves any cursor; tickCarSelect compares against it to
  // see whether to preload new neighbours.
  usFrameCar = carUnderCursor();
  switch (slPhase) {
    case kPHASE_LOAD:
      if (pStorage->isCompletedLoad()) {
        setPhase(kPHASE_MAKER);
        if (vost() != nullptr && vost()->getGuide() != nullptr) vost()->getGuide()->startGuide(0, 0x10002);
        cUi::lightPatternMask[0] = kLampMask;
        cUi::restartLightPattern();
      } else {
        // Loading is done in slices of at most the budget passed, so the wait is spread over
        // ticks. Completion is tested at the start of a tick, so the maker step begins on a later
        // tick than the last slice.
        pStorage->updateLoadingState(kLoadBudgetMs);
      }
      break;
    case kPHASE_MAKER:
      tickMakerSelect();
      break;
    case kPHASE_CAR:
      tickCarSelect();
      break;
    case kPHASE_COLOR:
      tickColorSelect();
      break;
    case kPHASE_MISSION:
      tickMissionSelect();
      break;
    case kPHASE_DECIDED:
      tickCarDecided();
      break;
    default:
      break;
  }
}

void seqCarSelect::tickMakerSelect() {
  if (slStep == 0) {
    slStep = 1;
    if (cVostManager* m = vost(); m != nullptr) {
      for (cVostBackGround* b : {m->getBackGround(), m->getBackGroundBlend(), m->getBackGroundWipe()}) {
        if (b != nullptr) b->setColorRed();
      }
    }
    startCountdown(kMakerSeconds, kCaptionMaker);
    if (cVostTopBar* bar = topBar(); bar != nullptr) bar->setHeadLineColorRed();
    VelkDataInst* data = pack(kPackMaker);
    pMaker1 = std::make_unique<cRawVostEffect>();
    pMaker2 = std::make_unique<cRawVostEffect>();
    pMaker3 = std::make_unique<cRawVostEffect>();
    pMaker1->initialize(data, 0, 1.0f);
    pMaker2->initialize(data, 1, 1.0f);
    pMaker3->initialize(data, 2, 1.0f);
  }
  if (pMakerList == nullptr) return;
  const uint32_t keys = pressed();
  const int32_t before = pMakerList->getCursor();
  if ((keys & kKeyPrevious) != 0) pMakerList->move(-1);
  if ((keys & kKeyNext) != 0) pMakerList->move(1);
  const int32_t maker = pMakerList->getCursor();
  const int32_t makers = pMakerList->getSize();
  if (maker != before) {
    const uint16_t first = getFirstCarIndex(maker);
    if (first != carselect::kNoCar) requestLoadResource(maker, first, 1);
    // The list is treated as a ring. Adding makers first keeps the left neighbour from going
    // negative: with 10 makers and the cursor on 0, the sides are 9 and 1, which stay 9 and 1; on
    // 9 they are 18 and 10, which become 8 and 0.
    for (int32_t side : {maker - 1 + makers, maker + 1}) {
      const int32_t m = side % makers;
      const uint16_t f = getFirstCarIndex(m);
      if (f != carselect::kNoCar) requestLoadResource(m, f, 0);
    }
    tickMakerSelect_VostChengeCarCursor(true);
    seqcommon::playCue("cursol_move");
  } else {
    tickMakerSelect_VostChengeCarCursor(false);
  }
  if (!decides(keys)) {
    warnIfRinging();
    return;
  }
  seqcommon::playCue("kettei_norm");
  // The database can be dereferenced because a maker list exists only if the database did in
  // onCreate. From here on carUnderCursor returns a real car, which the car step needs from its
  // first tick.
  pCarList = std::make_unique<CarSelector>(*carDB(), maker);
  const uint16_t first = getFirstCarIndex(maker);
  if (first != carselect::kNoCar) preloadAround(maker, first);
  closeList(pMaker1.get());
  closeList(pMaker2.get());
  closeList(pMaker3.get());
  tickMakerSelect_VostChengeCarCursor(false);
  setPhase(kPHASE_CAR);
}

void seqCarSelect::tickCarSelect() {
  if (slStep == 0) {
    slStep = 1;
    if (cVostManager* m = vost(); m != nullptr && m->getBackGround() != nullptr) m->getBackGround()->stopBackAnim();
    startCountdown(kCarSeconds, kCaptionCar);
    VelkDataInst* model = pack(kPackCarModel);
    pModelMain->initialize(model, 0, 1.0f);
    pModelBlend->initialize(model, 0, 1.0f);
    pModelBlend->setSceneManager(kSceneBlend);
    pModelWipe->initialize(model, 0, 1.0f);
    pModelWipe->setSceneManager(kSceneBored);
    VelkDataInst* type = pack(kPackCarType);
    pCarInfoScreen = std::make_unique<cRawVostEffect>();
    pCarInfoScreen->initialize(type, 1, 1.0f);
    pCarListScreen = std::make_unique<cRawVostEffect>();
    pCarListScreen->initialize(type, 0, 1.0f);
    pRival = std::make_unique<cVostCarSelectRival>();
    pRival->start(0);
    tickCarSelect_VostChengeCarCursor();
  }
  if (pCarList == nullptr) return;
  const uint32_t keys = pressed();
  const int32_t before = pCarList->getCursor();
  if ((keys & kKeyPrevious) != 0) pCarList->move(-1);
  if ((keys & kKeyNext) != 0) pCarList->move(1);
  if (pCarList->getCursor() != before) seqcommon::playCue("cursol_move");
  tickCarSelect_VostChengeCarCursor();
  const uint16_t car = carUnderCursor();
  // The first car's neighbours were already requested when the maker was decided, so only a cursor
  // move asks for more.
  if (car != usFrameCar) preloadAround(car >> 8, car & 0xFF);
  if (!decides(keys)) {
    warnIfRinging();
    return;
  }
  usChosenCar = car;
  for (cRawVostEffect* e : {pModelMain.get(), pModelBlend.get(), pModelWipe.get(), pCarListScreen.get(), pCarInfoScreen.get()}) {
    closeList(e);
  }
  tickCarSelect_VostChengeCarCursor();
  pRival->decide();
  seqcommon::playCue("kettei_norm");
  const cCarData* data = carDB() != nullptr ? carDB()->getCarByID(usChosenCar) : nullptr;
  pColorList = std::make_unique<ColorSelector>(data);
  // Copies the whole default record, so the car ID and the plate must be written after it or they
  // would be overwritten. The colour list is replaced just before, so the plate is worked out with
  // the new car's colour cursor.
  if (data != nullptr && data->pDefaultSpec != nullptr) spec = *data->pDefaultSpec;
  spec.nCarID = usChosenCar;
  getNumberPlateInfo(usChosenCar, plate);
  spec.plate = plate;
  setPhase(kPHASE_COLOR);
}

void seqCarSelect::tickColorSelect() {
  if (slStep == 0) {
    slStep = 1;
    startCountdown(kColorSeconds, kCaptionColor);
    pColorChips = std::make_unique<cVostColorSelect>();
    pColorChips->initialize(pack(kPackColor), 0, 1.0f);
    pColorChips->setCar(usChosenCar);
    pColorChips->start();
    pColorPanel = std::make_unique<cVostEffect>(VOST_GAMEPATH(kColorPanel));
    pColorPanel->initialize(0L);
  }
  const uint32_t keys = pressed();
  if ((keys & kKeyPrevious) != 0) {
    // The colour list holds the choice and the chips show it; both must move together or the
    // screen would mark another colour than the one stored.
    pColorList->move(-1);
    seqcommon::playCue("cursol_move");
    pColorChips->decCursor();
  }
  if ((keys & kKeyNext) != 0) {
    pColorList->move(1);
    seqcommon::playCue("cursol_move");
    pColorChips->incCursor();
  }
  const uint16_t car = carUnderCursor();
  const int32_t colour = pColorList->getCursor();
  // The colour is offered on each tick, not just after a move. The plate is set again only when
  // setColor returns true and a card is in use.
  if (pCarSelector->setColor(car, static_cast<unsigned long>(colour)) && hasCard()) {
    cNumberPlate preview;
    getNumberPlateInfo(car, preview);
    pCarSelector->setNumberPlate(&preview);
  }
  if (!decides(keys)) {
    warnIfRinging();
    return;
  }
  seqcommon::playCue("kettei_norm");
  pColorChips->end();
  pColorPanel->swapMomlist(1, 0, 4, 1);
  // With a card the final plate is made from the card ID, car, colour and serial, then copied to
  // spec and shown on the model. Without one, the plate from the car step stays.
  if (hasCard()) {
    const cCardIF* card = Card();
    const uint32_t cardId = card != nullptr ? static_cast<uint32_t>(const_cast<cCardIF*>(card)->getCardID()) : 0;
    const cGarage* g = garage();
    const int16_t serial = static_cast<int16_t>(g != nullptr ? g->carsBought : 0);
    const int32_t cursor = pAreaList != nullptr ? pAreaList->getCursor() : 0;
    plate.create(static_cast<int32_t>(carselect::plateArea(slPrefecture, cursor)), cardId, car, colour, serial);
    spec.plate = plate;
    pCarSelector->setNumberPlate(&plate);
  }
  setPhase(kPHASE_MISSION);
}

void seqCarSelect::tickMissionSelect() {
  if (slStep == 0) {
    slStep = 1;
    startCountdown(kMissionSeconds, kCaptionMission);
    pMissionList->setCursor(0);
    pMissionPanel = std::make_unique<cVostMissionSelect>();
    pMissionPanel->initialize(pack(kPackMission), 0, 1.0f);
    pMissionPanel->start();
  }
  const uint32_t keys = pressed();
  if ((keys & (kKeyPrevious | kKeyNext)) != 0) {
    pMissionList->move((keys & kKeyPrevious) != 0 ? -1 : 1);
    pMissionPanel->change();
    seqcommon::playCue("cursol_move");
  }
  if (!decides(keys)) {
    warnIfRinging();
    return;
  }
  pMissionPanel->end();
  if (cVostTopBar* bar = topBar(); bar != nullptr) bar->setHeadLineString(0);
  // The car is stored on the next tick, when onTick reaches the decided phase.
  setPhase(kPHASE_DECIDED);
  seqcommon::playCue("kettei_norm");
}

// Must run once per sequence, since each run counts a purchase and adds a car; kill() at the end
// closes it. The record is completed before add, which receives spec as it stands at that point.
void seqCarSelect::tickCarDecided() {
  // 1.
  seqcommon::lampsOff();
  // 2.
  spec.setMissionType(static_cast<uint32_t>(pMissionList->getCursor()) & 1u);
  spec.nColorIdx = static_cast<uint16_t>(pColorList != nullptr ? pColorList->getCursor() : 0);
  cGameSession* session = cGameSession::_pInstance;
  cPlayer* player = session != nullptr ? session->pPlayer : nullptr;
  // 3.
  if (slEntryMode == 2) {
    // The sticker word is touched only for a player in a team; otherwise OptionFlags keeps the
    // value from the car's default record.
    if (player != nullptr && player->playerData.teamID != -1) {
      spec.OptionFlags = player->playerData.teamSticker.hasSticker() ? 15 : 0;
    }
    if (cSystem* system = cSystem::_pInstance; system != nullptr) {
      system->Backup.getBookKeeping().incChooseCarType(2, spec.nCarID);
      system->Backup.update();
    }
  }
  // 4, 5.
  cGarage* g = garage();
  int32_t slot = -1;
  if (g != nullptr) {
    // The count is raised first and then stored in the record, so a garage with carsBought at 4
    // gives this car uBgtSeqID 5. The cast wraps 65535 to 0.
    g->carsBought = static_cast<uint16_t>(g->carsBought + 1u);
    spec.uBgtSeqID = g->carsBought;
    slot = g->add(&spec, true);
  }
  // 6.
  if (hasCard() && session != nullptr) session->ucServerUpdateNeeded = 1;
  // 7.
  if (g != nullptr) g->current = static_cast<int16_t>(slot < 0 ? 0 : std::min<int32_t>(slot, g->count - 1));
  // 8, 9.
  playCarRevByCarSelection(usChosenCar);
  kill();
}

// Does nothing during loading, so requests queued in onCreate are first pumped here once the maker
// step begins.
void seqCarSelect::onUpdate(void*) {
  if (slPhase < kPHASE_MAKER) return;
  if (pCarSelector != nullptr) {
    pCarSelector->pumpRequest();
    const uint16_t c = carUnderCursor();
    if (slPhase == kPHASE_CAR) pCarSelector->pumpCarChanger(c, c);
    if (slPhase == kPHASE_COLOR || slPhase == kPHASE_MISSION) {
      pCarSelector->pumpColorChanger(c, c);
      pCarSelector->pumpCarChanger(c, c);
    }
    // tickColorSelect no longer runs in this phase, so the chosen colour keeps being offered to
    // the selector from here.
    if (slPhase == kPHASE_MISSION && pColorList != nullptr &&
        pCarSelector->setColor(c, static_cast<unsigned long>(pColorList->getCursor())) && hasCard()) {
      cNumberPlate preview;
      getNumberPlateInfo(c, preview);
      pCarSelector->setNumberPlate(&preview);
    }
    if (slPhase >= kPHASE_CAR && slPhase <= kPHASE_MISSION && pModelMain != nullptr) {
      // The model follows the animated 2D module, so its matrix is fetched anew on each update. A
      // null matrix skips the update and leaves the car as it was. The copy assumes that both
      // matrix types lay out their 16 values alike.
      if (const QetMatrix* m = pModelMain->getMatrix_Exec(0); m != nullptr) {
        _sSerial::_sMatrix44 full;
        std::memcpy(full.m, m->m, sizeof full.m);
        _sSerial::_sMatrix34 place;
        CopyMatrix44ToMatrix34(&place, &full);
        pCarSelector->update(place, slPhase == kPHASE_CAR);
      }
    }
  }
  if (cVostTopBar* bar = topBar(); bar != nullptr) bar->updateTimer();
}

void seqCarSelect::onDraw(void*) {
  if (slPhase >= kPHASE_MAKER && pCarSelector != nullptr) pCarSelector->draw();
}

// Can be called repeatedly, because each pointer is null afterwards. It leaves pStorage alone;
// onExit destroys that later.
void seqCarSelect::release() {
  if (pCarSelector != nullptr) pCarSelector->destroy();
  pCarSelector.reset();
  pAreaList.reset();
  pMissionList.reset();
  pColorList.reset();
  pCarList.reset();
  pMakerList.reset();
  destroyScreen(pModelMain);
  destroyScreen(pModelBlend);
  destroyScreen(pModelWipe);
  destroyScreen(pCarListScreen);
  destroyScreen(pCarInfoScreen);
  pRival.reset();
  destroyScreen(pMaker1);
  destroyScreen(pMaker2);
  destroyScreen(pMaker3);
  destroyScreen(pColorChips);
  destroyScreen(pColorPanel);
  destroyScreen(pMissionPanel);
}

void seqCarSelect::onExit(void*) {
  if (cVostTopBar* bar = topBar(); bar != nullptr) bar->setTopBar_DispSystemWait();
  if (vost() != nullptr && vost()->getGuide() != nullptr) vost()->getGuide()->startGuide(0, 0x10000);
  // The screens were initialized with data from pStorage, so they are released before the storage
  // is destroyed.
  release();
  cCarSelector::resetRenderingConfig();
  if (pStorage != nullptr) pStorage->destroy();
  pStorage.reset();
  seqcommon::lampsOff();
}
