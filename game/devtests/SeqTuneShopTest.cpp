// seqTuneShopTest: the car's choice from the card or the car table, the loads, the shop's
// phases with the purchases applied free of charge, and the preview placed and drawn.
#include "game/devtests/SeqTuneShopTest.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/Timer.h"
#include "game/attract/SequenceName.h"
#include "game/attract/ShopSteps.h"
#include "game/carmodel/CarSelector.h"
#include "game/course/CourseModel.h"
#include "game/devtests/SeqCarShopDataCheck.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/Garage.h"
#include "game/renderer/ModelObject.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/VostTuneShop.h"
#include "game/sequence/SeqCommon.h"
#include "game/util/Config.h"
#include "game/util/System.h"

// Walks a tuning shop through phases dispatched by onTick: a car is chosen, its resources load,
// the screen opens, and selection, question and purchase repeat until the exit page is confirmed.
// The car being edited lives in spec and the fitted or tried parts in parts, while the catalogue
// keeps the lists with their cursors; the preview is handed all of these to show the car.
// Purchases write back into spec, which the closing phase stores on the card if the car came from
// there. Teardown is shared by onExit and the destructor.
const int32_t seqTuneShopTest::rotY_pos_func[6] = {0, 0, 343, 0, 0, -1};
const int32_t seqTuneShopTest::rotY_pos[19] = {343, 343, 190, 343, 270, -1, 343, 270, 167, 167, 343, 10, 167, 343, 343, 343, -1, -1, -1};

namespace {

constexpr unsigned long kLoadBudgetMs = 10;
constexpr uint32_t kLampsShop = 0xC083;
constexpr uint32_t kLampsClosing = 0x80;
constexpr int32_t kQuestionArmMs = 300;
constexpr int32_t kBuyReportMs = 1500;
constexpr int32_t kBuyEndMs = 500;
constexpr int32_t kExitPage = 7;
constexpr int32_t kWarnSeconds = 6;
constexpr int32_t kMaxPoints = shop_catalogue::kMaxPoints;
// Selects bits 16 to 22, the only bits buyTurning may copy from a tuning record into the car's
// flags.
constexpr uint32_t kTuningFlagBits = 0x007F0000u;

cVostManager* vost() { return cVostManager::g_pVostManager; }
cVostMessageDialog* dialog() { return vost() != nullptr ? vost()->getMessageDialog() : nullptr; }
int32_t now() { return cTimer::getGameTime(); }
// The sum is made unsigned so that it wraps instead of overflowing. At time 0x7FFFFFF0 a wait of
// 300 gives 0x8000011C, which is negative as a signed value, yet reached still sees a difference
// of -300 and keeps waiting. This holds for waits shorter than half the 32-bit range.
int32_t after(int32_t ms) { return static_cast<int32_t>(static_cast<uint32_t>(now()) + static_cast<uint32_t>(ms)); }
bool reached(int32_t when) { return static_cast<int32_t>(static_cast<uint32_t>(now()) - static_cast<uint32_t>(when)) >= 0; }
// Without an input object this reads as no key pressed, so the phases go on ticking but take no
// choice.
uint32_t pressed() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0;
}
const cCarDB* carDB() { return cCarDB::getInstance(); }
// The maker goes into the high byte and the car into the low byte, so maker 2 with car 5 gives
// 0x0205. Larger values are cut to eight bits.
uint16_t carKey(int32_t maker, int32_t car) { return static_cast<uint16_t>(((maker & 0xFF) << 8) | (car & 0xFF)); }
int32_t carsOf(int32_t maker) {
  const cCarDB* db = carDB();
  // A missing table or a maker outside it counts as zero cars, which browseCar takes as nothing to
  // move to.
  if (db == nullptr || maker < 0 || static_cast<size_t>(maker) >= db->carCounts.size()) return 0;
  return db->carCounts[static_cast<size_t>(maker)];
}

}  // namespace

seqTuneShopTest::seqTuneShopTest() {
  carState.init();
  preview.fTurnStep = kTurnStep;
  // The keys are sampled once, at construction, so they must already be held when the test is
  // created.
  slShopType = shopTypeOfKeys(_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_F1),
                              _sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_F2),
                              _sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_F3));
}

// A test deleted without its exit (the manager at the program's end) still gives its screen,
// storages and card back.
seqTuneShopTest::~seqTuneShopTest() {
  release();
  card.destroy();
}

void seqTuneShopTest::makeName() { attract::nameSequence(*this, "TuneShop"); }

// Later checks override earlier ones: with several keys held F3 wins over F2, and F2 over F1. No
// key gives the functional shop.
int32_t seqTuneShopTest::shopTypeOfKeys(bool f1, bool f2, bool f3) {
  int32_t type = kSHOP_FUNCTIONAL;
  if (f1) type = kSHOP_FUNCTIONAL;
  if (f2) type = kSHOP_ACCESSORY;
  if (f3) type = kSHOP_AERO;
  return type;
}

int32_t seqTuneShopTest::browseMaker(int32_t maker, int32_t step, int32_t makers) {
  // The last maker entry is never offered; with fewer than two entries nothing moves.
  const int32_t offered = makers - 1;
  if (offered < 1) return maker;
  // The remainder of a negative number is negative in C++, so offered is added before the second
  // remainder. With 5 makers, 4 are offered, and stepping -1 from 0 gives -1, then 3.
  return ((maker + step) % offered + offered) % offered;
}

int32_t seqTuneShopTest::browseCar(int32_t maker, int32_t car, int32_t step) {
  const int32_t n = carsOf(maker);
  const cCarDB* db = carDB();
  if (n <= 0 || db == nullptr) return car;
  int32_t c = car;
  // Skips car numbers that have no record. With steps of one, the last of the n tries lands on the
  // starting car again, so a maker with a single valid car keeps it, and one with none returns the
  // old index.
  for (int32_t k = 0; k < n; ++k) {
    c = ((c + step) % n + n) % n;
    if (db->getCarByID(carKey(maker, c)) != nullptr) return c;
  }
  return car;
}

// Builds a new bundle on each call, so it carries the current screen, stock and car. Its pointers
// refer to this object's own members and the catalogue may write through them, which is why the
// const method casts constness away; the bundle must not outlive the test.
shop_catalogue::sShop seqTuneShopTest::shop() const {
  shop_catalogue::sShop s;
  // The accessory shop without paint also ends up as kACCESSORY here; tickWaitForLoad makes the
  // difference by disabling the paint category.
  s.kind = slShopType == kSHOP_AERO ? shop_catalogue::kAERO
                                    : (slShopType == kSHOP_FUNCTIONAL ? shop_catalogue::kFUNCTIONAL : shop_catalogue::kACCESSORY);
  s.member = bNetMember;
  const cConfig* c = cSystem::getConfig();
  s.chinese = c != nullptr && c->bChinese;
  s.car = const_cast<cCarSpec*>(&spec);
  s.record = pCarData;
  slPoints = kMaxPoints;  // nothing is paid: every price fits
  s.points = &slPoints;
  s.parts = const_cast<cCarPartsChangeManager*>(&parts);
  s.stock = pPartsStock;
  s.screen = pShop.get();
  return s;
}

// Gives -1 for the exit entry and for an empty catalogue, and also for a functional group without
// records, since initFunctionalShopData relabels those as -1.
int32_t seqTuneShopTest::currentGroup() const {
  const ListSelector* list = catalogue.categories.getCurrentData();
  if (list == nullptr || list->slCategoryType == shop_catalogue::kCategoryExit) return -1;
  return list->slCategoryType;
}

void seqTuneShopTest::showTimeLeft() {
  if (vost() != nullptr && vost()->getTopBar() != nullptr) vost()->getTopBar()->setTopBar_TimeLeft((slShopStart - now()) / 1000);
}

// ---- Creation ----

void seqTuneShopTest::onCreate(void*) {
  // onExit releases the shared 2D screens only while this is set.
  bStarted = true;
  cVostManager* m = vost();
  // 1.
  if (m != nullptr) {
    m->makeVostTopBar();
    m->makeVostBackGround();
    m->makeVostBackGroundWipe();
    m->createMessageDialog();
  }
  // 2. The selectors, the course, the tone, the backdrop, the parts window and its camera.
  preview.setUp();
  createCourse();
  if (cRenderer* r = cRenderer::getInstance()) r->setTone(1.0f, 1.0f, 1.0f);
  // 3.
  shop_steps::startTopBar();
  // 4.
  if (m != nullptr) m->startLoadingScreen(cVostManager::kLOADING_SCREEN_TUNE_SHOP, false);
  card.initialize();
  ulGarageIndex = 0;
  setPhase(kPHASE_CARD_READ);
}

void seqTuneShopTest::createCourse() { preview.createCourse(); }

void seqTuneShopTest::updateCourseModel() {
  cCourseModel* course = preview.pCourse;
  // Creation is polled over several frames; update is called only once the course reports
  // completion.
  if (course == nullptr) return;
  if (course->_bCompleted) {
    course->update();
  } else {
    course->createPolling();
  }
}

void seqTuneShopTest::drawCourseModel() {
  const _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  // The course is drawn only while the main scene manager has its packet list open and after its
  // creation has completed.
  if (main != nullptr && main->isBeginPacketList() && preview.pCourse != nullptr && preview.pCourse->_bCompleted) preview.pCourse->draw();
}

// ---- The car's choice ----

void seqTuneShopTest::tickCardRead() {
  card.update();
  const uint32_t keys = pressed();
  if (cRaceTestCard::isCardLoaded() && card.isEnableRead()) {
    const uint32_t n = card.getCarNumber();
    // A card without a car: decide does nothing.
    if ((keys & kKeyStart) != 0 && n > 0 && ulGarageIndex < n && card.getCarSpec(ulGarageIndex, spec)) {
      pCurrentSpec = &spec;
      requestLoad();
      setPhase(kPHASE_WAIT_FOR_LOAD);
      return;
    }
    if (n > 0) {
      if ((keys & kKeyUp) != 0) {
        // An index beyond the card's count is also brought back to the last car. With 3 cars, up
        // from 0 gives 2 and down from 2 gives 0.
        ulGarageIndex = ulGarageIndex == 0 || ulGarageIndex >= n ? n - 1 : ulGarageIndex - 1;
      } else if ((keys & kKeyDown) != 0) {
        ulGarageIndex = ulGarageIndex + 1 >= n ? 0 : ulGarageIndex + 1;
      }
    }
    cCarSpec shown;
    for (uint32_t i = 0; i < n; ++i) {
      if (card.getCarSpec(i, shown) && i == ulGarageIndex) {
        const cCarDB* db = carDB();
        const cCarData* car = db != nullptr ? db->getCarByID(shown.nCarID) : nullptr;
        _sFix::put(2, 4, _sFix::kFIX_COLOR_WHITE, "CARD CAR %u/%u: %s", i + 1, n, car != nullptr && car->pszName != nullptr ? car->pszName.get() : "?");
      }
    }
  } else {
    const cCarDB* db = carDB();
    const int32_t makers = db != nullptr ? db->getMakerCount() : 0;
    if ((keys & kKeyLeft) != 0) {
      const int32_t m = browseMaker(slBrowseMaker, -1, makers);
      // A car number only has meaning within its maker, so it restarts at 0 when the maker really
      // changes; when browseMaker cannot move, the car is kept.
      if (m != slBrowseMaker) slBrowseCar = 0;
      slBrowseMaker = m;
    } else if ((keys & kKeyRight) != 0) {
      const int32_t m = browseMaker(slBrowseMaker, 1, makers);
      if (m != slBrowseMaker) slBrowseCar = 0;
      slBrowseMaker = m;
    } else if ((keys & kKeyUp) != 0) {
      slBrowseCar = browseCar(slBrowseMaker, slBrowseCar, -1);
    } else if ((keys & kKeyDown) != 0) {
      slBrowseCar = browseCar(slBrowseMaker, slBrowseCar, 1);
    }
    const uint16_t id = carKey(slBrowseMaker, slBrowseCar);
    const cCarData* car = db != nullptr ? db->getCarByID(id) : nullptr;
    const char* maker = db != nullptr && static_cast<size_t>(slBrowseMaker) < db->makerNames.size() &&
                                db->makerNames[static_cast<size_t>(slBrowseMaker)] != nullptr
                            ? db->makerNames[static_cast<size_t>(slBrowseMaker)].get()
                            : "?";
    _sFix::put(2, 4, _sFix::kFIX_COLOR_WHITE, "CAR TABLE %s / %s", maker, car != nullptr && car->pszName != nullptr ? car->pszName.get() : "?");
    if ((keys & kKeyStart) != 0 && car != nullptr && seqCarShopDataCheck::baseSpec(id, spec)) {
      pCurrentSpec = &spec;
      // Marks a car that has no place on the card, so tickExitShop skips writing it back.
      ulGarageIndex = kDatabaseCar;
      requestLoad();
      setPhase(kPHASE_WAIT_FOR_LOAD);
      return;
    }
  }
  updateCardIFInfo();
}

void seqTuneShopTest::updateCardIFInfo() {
  // Looks the browsed car up; nothing is shown from it.
  if (const cCarDB* db = carDB()) (void)db->getCarByID(carKey(slBrowseMaker, slBrowseCar));
}

bool seqTuneShopTest::requestLoad() {
  // An existing shop storage means the load was already requested, and spec and parts are then
  // left alone.
  if (pShopData != nullptr) return false;
  // 1.
  cResourceList list;
  list.initialize();
  list.addFile(VOST_GAMEPATH(kScreen), cResourceList::kTYPE_VELOSTRA);
  pShopData = std::make_unique<cResourceStorage>();
  pShopData->initialize(&list);
  list.destroy();
  // 2.
  const cCarDB* db = carDB();
  pCarData = db != nullptr ? db->getCarByID(spec.nCarID) : nullptr;
  // 3.
  ucResourceShopType = static_cast<uint8_t>(slShopType);
  createResource(spec.nCarID);
  carState.init();
  // 4.
  parts.initialize(spec.nCarID, spec.partsInfo, spec.OptionFlags);
  // Holds the paint the car really has. It goes to the preview beside the spec, and only a paint
  // purchase in buyParts changes it.
  usSavedColour = spec.nColorIdx;
  // With membership off, evalOwnParts ignores the parts stock and buyParts equips without the
  // member option.
  bNetMember = false;
  return true;
}

void seqTuneShopTest::createResource(unsigned short carId) {
  spec.nCarID = carId;
  // Shop types 0 and 2 list the tuning models, 1 the accessories with paint, 3 the aero parts.
  const shop_catalogue::SHOP_KIND kind =
      ucResourceShopType == kSHOP_ACCESSORY ? shop_catalogue::kACCESSORY
                                            : (ucResourceShopType == kSHOP_AERO ? shop_catalogue::kAERO : shop_catalogue::kFUNCTIONAL);
  preview.createResource(spec, kind);
}

void seqTuneShopTest::addResourceList(unsigned short carId, const cCarParts* part) {
  const cCarDB* db = carDB();
  const cCarData* car = db != nullptr ? db->getCarByID(carId) : nullptr;
  // The preview's storage has to exist already, as the files are added to it; without a storage, a
  // known car or a part, nothing is queued.
  if (car == nullptr || part == nullptr || preview.pStorage == nullptr) return;
  std::vector<std::string> files;
  shop_preview::addResourceList(*car, db->getRoot(), db->getCarCode(carId), part->getPartID(), files);
  if (files.empty()) return;
  cResourceList list;
  list.initialize();
  for (const std::string& f : files) list.addFile(f.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
  preview.pStorage->add(&list);
  preview.pStorage->load(false);
  list.destroy();
}

bool seqTuneShopTest::isLoadAvaiable() const {
  // The screen's data and the preview's models load separately, and tickWaitForLoad may build the
  // screen only when both are ready.
  return pShopData != nullptr && pShopData->isCompletedLoad() && preview.isLoaded();
}

void seqTuneShopTest::updateLoad() {
  // Each unfinished storage gets its own budget, so a tick with both still loading can use up to
  // twice kLoadBudgetMs.
  if (pShopData != nullptr && !pShopData->isCompletedLoad()) pShopData->updateLoadingState(kLoadBudgetMs);
  if (preview.pStorage != nullptr && !preview.pStorage->isCompletedLoad()) preview.pStorage->updateLoadingState(kLoadBudgetMs);
}

// ---- The shop's catalogue ----

void seqTuneShopTest::tickWaitForLoad() {
  if (!isLoadAvaiable()) {
    updateLoad();
    return;
  }
  cVostManager* m = vost();
  // 1.
  shop_steps::showOpened();
  seqcommon::setLamps(kLampsShop);
  // 2.
  pShop = std::make_unique<cVostTuneShop>();
  // The screen is built on data that belongs to pShopData, so that storage has to live as long as
  // pShop.
  pShop->initialize(pShopData->getVelkDataInst(VOST_GAMEPATH(kScreen)));
  // 3, 4. (Each catalogue ends with the exit entry.)
  bool aeroSet = true;
  bool other = true;
  if (slShopType == kSHOP_FUNCTIONAL) {
    initFunctionalShopData();
  } else {
    catalogue.initPartsShopData(shop(), &aeroSet, &other);
    if (slShopType == kSHOP_ACCESSORY_NO_PAINT) {
      for (int32_t i = 0; i < catalogue.categories.getSize(); ++i) {
        // The paint entry is disabled in place and not removed, so the other categories keep their
        // positions, which changeCategory uses as page numbers.
        if (catalogue.categories.at(i)->slCategoryType == shop_catalogue::kCategoryPaint) catalogue.categories.setEnable(i, false);
      }
    }
  }
  // 5, 6, 7. (Both accessory screens are the accessory shop's catalogue.)
  const ListSelector* list = catalogue.categories.getCurrentData();
  shop_steps::openScreen(*pShop, catalogue, shop(), slShopType, catalogue.categories.getCursor(), list != nullptr ? list->getCursor() : 0,
                         false, aeroSet, other);
  // kPHASE_WAIT does not know where it leads, so the next phase and the length of the wait are set
  // before entering it.
  slPhaseAfterWait = kPHASE_SELECT;
  slWaitMs = kOpenWaitMs;
  if (m != nullptr && m->getTopBar() != nullptr) {
    m->getTopBar()->startTimer(0, kWarnSeconds);
    m->getTopBar()->setTopBar_DispTimeLeft();
  }
  setPhase(kPHASE_WAIT);
}

void seqTuneShopTest::initFunctionalShopData() {
  catalogue.initFunctionalShopData(shop());
  // A group without level records is a category without a group.
  for (int32_t i = 0; i < catalogue.categories.getSize(); ++i) {
    ListSelector* list = catalogue.categories.at(i);
    // With -1 the group cannot be bought from, because buyTurning rejects negative types before it
    // touches the spec.
    if (list->slCategoryType != shop_catalogue::kCategoryExit && list->getSize() == 0) list->slCategoryType = -1;
  }
}

void seqTuneShopTest::initPartsShopData() { catalogue.initPartsShopData(shop()); }

void seqTuneShopTest::moveListCursorPos() {
  if (slShopType != kSHOP_FUNCTIONAL) return;
  catalogue.moveListCursorPos(shop());
}

void seqTuneShopTest::checkHaveParts() { catalogue.checkHaveParts(shop()); }

// Returns 0 for a fitted part, 2 for one a member has in stock and 3 for the rest. The fitted list
// is searched first, so a part that is both fitted and stocked gives 0. The search stops at the
// first value from kEnd upwards or at the end of the array.
int32_t seqTuneShopTest::evalOwnParts(unsigned short partId) const {
  for (int32_t i = 0; i < cCarPartsChangeManager::kListSize && parts.equippedList[i] < cCarPartsChangeManager::kEnd; ++i) {
    if (parts.equippedList[i] == partId) return 0;
  }
  if (bNetMember && pPartsStock != nullptr && pPartsStock->hasParts(spec.nCarID, partId)) return 2;
  return 3;
}

// ---- The shop's phases ----

void seqTuneShopTest::tickWait() {
  if (shop_steps::tickOpenWait(slStep, slTimer, slWaitMs, pShop.get())) {
    // Stamped when the opening wait is over, so the opening itself is not counted by the code that
    // measures from slShopStart.
    slShopStart = now();
    setPhase(slPhaseAfterWait);
  }
}

void seqTuneShopTest::tickSelect() {
  // 1.
  showTimeLeft();
  // 2.
  const uint32_t keys = pressed();
  bool categoryMoved = false;
  bool itemMoved = false;
  // Category keys take precedence over item keys, and left over right if both arrive in one tick.
  // A move also returns before the decide check, so a decide press in the same tick is dropped.
  if ((keys & (kKeyLeft | kKeyRight)) != 0) {
    catalogue.categories.move((keys & kKeyLeft) != 0 ? -1 : 1);
    categoryMoved = true;
    if (ListSelector* list = catalogue.categories.getCurrentData()) {
      // A newly entered category starts at its first entry; in the functional shop the catalogue
      // then places the cursor itself.
      list->setCursor(0);
      if (slShopType == kSHOP_FUNCTIONAL) moveListCursorPos();
    }
  } else if ((keys & (kKeyUp | kKeyDown)) != 0) {
    if (ListSelector* list = catalogue.categories.getCurrentData()) list->move((keys & kKeyUp) != 0 ? -1 : 1);
    itemMoved = true;
  }
  // Read after the cursors have moved, so the preview, the page and the decide check below all
  // work on the new selection.
  slCurrentCategory = catalogue.currentCategory();
  const bool onExit = slCurrentCategory == shop_catalogue::kCategoryExit;
  const ListSelector* list = catalogue.categories.getCurrentData();
  const sShopPartsData* item = catalogue.currentEntry();
  // 3.
  if ((categoryMoved || itemMoved || bFirstSelection) && !onExit) {
    bFirstSelection = false;
    if (slShopType == kSHOP_FUNCTIONAL && item != nullptr) reloadTuningModel(item->pszModelName);
    // An entry without a part id has nothing to try on, so the previous trial is undone. Otherwise
    // the part is fitted with false as the second argument, where the purchase methods pass true.
    if (item == nullptr || item->usPartID == cCarSpec::kEmptyCarID) {
      parts.resetTestPartsList();
    } else {
      parts.changeEquipParts(item->usPartID, false, false);
    }
    reloadCar(false);
  }
  // 4.
  if (categoryMoved) {
    if (onExit) {
      // Leaving the goods for the exit page takes off the part being tried, so the car is shown
      // with what it really has.
      parts.resetTestPartsList();
      reloadCar(false);
    }
    seqcommon::playCue("cursol_move");
    if (pShop != nullptr) {
      if (onExit) {
        // The exit page has a fixed number, independent of the cursor: a catalogue whose exit
        // entry is at position 3 still asks for page 7.
        pShop->changeCategory(kExitPage);
      } else {
        pShop->changeCategory(catalogue.categories.getCursor());
        pShop->changeList(list != nullptr ? list->getCursor() : 0);
      }
    }
    return;
  }
  if (itemMoved) {
    if (onExit) return;
    seqcommon::playCue("cursol_move");
    if (pShop != nullptr) pShop->changeList(list != nullptr ? list->getCursor() : 0);
    return;
  }
  // 5.
  if ((keys & kKeyDecide) == 0) return;
  seqcommon::lampsOff();
  if (onExit) {
    seqcommon::playCue("cancel");
    setPhase(kPHASE_EXIT_SHOP);
    return;
  }
  // A locked level, an entry whose state is already 1 (buyTurning sets this) or an empty list is
  // refused, and the phase stays in selection.
  if (item == nullptr || item->ucLocked != 0 || item->ulState == 1) {
    seqcommon::playCue("cancel");
    return;
  }
  seqcommon::playCue("kettei_norm");
  setPhase(kPHASE_QUESTION);
}

void seqTuneShopTest::tickQuestionYesNo() {
  cVostMessageDialog* d = dialog();
  // Expects slStep to be 0 on entry; that step opens the dialog exactly once per question.
  if (slStep == 0) {
    slStep = 1;
    shop_steps::askPurchase(d, slShopType == kSHOP_FUNCTIONAL, slCurrentCategory, catalogue.currentEntry(), false);
    slTimer = after(kQuestionArmMs);
  }
  showTimeLeft();
  // Keys are ignored for the first 300 ms, so the press that opened the question cannot also
  // answer it. Once the time is up, the same tick goes on to read them.
  if (slStep == 1) {
    if (!reached(slTimer)) return;
    slStep = 2;
  }
  const uint32_t keys = pressed();
  if ((keys & (kKeyLeft | kKeyRight)) != 0) {
    if (d != nullptr) d->isYes() ? d->setNo() : d->setYes();
    seqcommon::playCue("cursol_move");
  }
  if ((keys & kKeyDecide) == 0) return;
  // Without a dialog there is no answer to read, and decide then counts as yes.
  const bool yes = d == nullptr || d->isYes();
  seqcommon::playCue(yes ? "kettei_norm" : "cancel");
  if (d != nullptr) d->end();
  setPhase(yes ? kPHASE_BUY : kPHASE_SELECT);
}

// Applies the purchase once, in step 0, then only waits: 1500 ms until buyEnd and another 500 ms
// before selection returns, about two seconds in total. Keys are not read in the meantime.
void seqTuneShopTest::tickBuy() {
  showTimeLeft();
  const bool stocked = ucStockResult == 1;
  if (slStep == 0) {
    slStep = 1;
    if (slShopType == kSHOP_FUNCTIONAL) {
      buyTurning();
    } else {
      buyParts();
    }
    if (pShop != nullptr) {
      pShop->buy(stocked);
      pShop->setData();
    }
    slTimer = after(kBuyReportMs);
    return;
  }
  if (slStep == 1) {
    if (!reached(slTimer)) return;
    if (pShop != nullptr) pShop->buyEnd(stocked);
    slTimer = after(kBuyEndMs);
    slStep = 2;
    return;
  }
  if (reached(slTimer)) setPhase(kPHASE_SELECT);
}

void seqTuneShopTest::buyTurning() {
  ListSelector* list = catalogue.categories.getCurrentData();
  sShopPartsData* bought = catalogue.currentEntry();
  // Only the types 0 to 4 are tuning groups; this also turns away the -1 of a group without
  // records.
  if (list == nullptr || bought == nullptr || list->slCategoryType < 0 || list->slCategoryType > 4) return;
  // 1.
  const int32_t group = shop_catalogue::tuningCategoryAt(catalogue.categories.getCursor());
  const int32_t level = bought->slStep;
  // 2.
  const uint32_t shift = static_cast<uint32_t>(3 * group);
  // Tune packs one 3-bit level per group. Setting group 2 to level 3 shifts by 6: from 0x0049 the
  // mask 0x01C0 is cleared, leaving 0x0009, and 0x00C0 is added to give 0x00C9. The other groups
  // keep their levels.
  spec.Tune = static_cast<uint16_t>((spec.Tune & ~(7u << shift)) | ((static_cast<uint32_t>(level) & 7u) << shift));
  // 3. Flag bits are only added.
  if (pCarData != nullptr) {
    const auto& records = pCarData->tuning[group];
    const int32_t index = list->getCursor();
    // The list's cursor doubles as the index into the car's records, so it is checked against
    // their count and for a null record.
    if (index >= 0 && static_cast<size_t>(index) < records.size() && records[static_cast<size_t>(index)] != nullptr) {
      spec.CarFlags |= records[static_cast<size_t>(index)]->ulValue7 & kTuningFlagBits;
    }
  }
  // 4.
  for (int32_t i = 0; i < list->getSize(); ++i) {
    // Levels open one at a time: after buying level 2, entries up to level 3 are open and those
    // from level 4 are locked.
    if (sShopPartsData* e = list->at(i)) e->ucLocked = e->slStep > level + 1 ? 1 : 0;
  }
  // 5.
  bought->ulState = 1;
  // Some levels come without a part; only those with one change the fitted parts and force the
  // car's model to reload.
  if (bought->usPartID != cCarSpec::kEmptyCarID) {
    parts.changeEquipParts(bought->usPartID, true, false);
    reloadCar(true);
  }
}

void seqTuneShopTest::buyParts() {
  ListSelector* list = catalogue.categories.getCurrentData();
  const sShopPartsData* bought = catalogue.currentEntry();
  if (list == nullptr || bought == nullptr) return;
  // 1.
  if (list->slCategoryType == shop_catalogue::kCategoryPaint) {
    // In the paint list the cursor position itself is the colour index. Both copies are set, so
    // the preview has no older colour to return to.
    usSavedColour = static_cast<uint16_t>(list->getCursor());
    spec.nColorIdx = usSavedColour;
  } else if (list->slCategoryType == shop_catalogue::kCategoryTransmission) {
    // Only the lowest bit of the option is used, so the mission type is 0 or 1.
    spec.setMissionType(static_cast<uint32_t>(bought->slOption) & 1u);
  } else {
    parts.changeEquipParts(bought->usPartID, true, bNetMember);
    // The parts manager works on its own list, so the result has to be copied back into spec,
    // which is what tickExitShop hands to the card.
    std::copy_n(parts.equippedList, cCarSpec::kPartsMax, spec.partsInfo);
  }
  // 2.
  reloadCar(true);
  // 3. (A member would put the removed parts into the stock; the test is never one.)
  ucStockResult = 0;
  // Runs after the spec and the parts have changed, as the catalogue sees both through shop().
  checkHaveParts();
}

void seqTuneShopTest::tickExitShop() {
  cVostMessageDialog* d = dialog();
  const bool cardCar = ulGarageIndex != kDatabaseCar;
  if (slStep == 0) {
    slStep = 1;
    const bool closed = static_cast<int32_t>(static_cast<uint32_t>(now()) - static_cast<uint32_t>(slShopStart)) > 0;
    shop_steps::showClosing(d, closed);
    slTimer = after(1000);
    if (cardCar) {
      // Hands the edited spec to the card before the write is requested; a car from the table has
      // no garage slot and skips both.
      card.setCarSpec(ulGarageIndex, &spec);
      card.write();
    }
  }
  const bool decide = (pressed() & kKeyStart) != 0;
  switch (slStep) {
    case 1:
      if (cardCar) {
        card.update();
        updateCardIFInfo();
      }
      // Two conditions end this step: the card must be back in its waiting state, and the closing
      // message must have been up for its second.
      if (card.getState() == cRaceTestCard::kSTATE_WAITING) {
        card.destroy();
        if (reached(slTimer)) {
          seqcommon::setLamps(kLampsClosing);
          slTimer = after(2000);
          slStep = 2;
        }
      }
      break;
    case 2:
      // Left alone, the message closes after two seconds and one more second passes before the
      // end; the start key closes it and ends at once.
      if (reached(slTimer)) {
        if (d != nullptr) d->end();
        slTimer = after(1000);
        slStep = 3;
      } else if (decide) {
        if (d != nullptr) d->end();
        setPhase(kPHASE_END);
      }
      break;
    default:
      if (decide || reached(slTimer)) setPhase(kPHASE_END);
      break;
  }
}

void seqTuneShopTest::onTick(void*) {
  switch (slPhase) {
    case kPHASE_CARD_READ: tickCardRead(); break;
    case kPHASE_WAIT_FOR_LOAD: tickWaitForLoad(); break;
    case kPHASE_SELECT: tickSelect(); break;
    case kPHASE_QUESTION: tickQuestionYesNo(); break;
    case kPHASE_BUY: tickBuy(); break;
    case kPHASE_EXIT_SHOP: tickExitShop(); break;
    case kPHASE_WAIT: tickWait(); break;
    case kPHASE_END: kill(); break;
    default: break;
  }
  // Checked after the phase's own work, so Escape or the system's abort flag ends the test from
  // any phase, even in the middle of a load or a purchase.
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE) || (_sSystem::ulFlags & _sSystem::kFLAG_ABORT) != 0) kill();
  // Pairs with onDraw, which clears it: onUpdate poses the preview only if a tick has run since
  // the last draw.
  bTicked = true;
}

// ---- The preview ----

void seqTuneShopTest::reloadTuningModel(const char* name) { preview.reloadTuningModel(name); }

// Selection passes false for force and purchases pass true; the saved colour goes along so that
// the preview knows the car's real paint.
void seqTuneShopTest::reloadCar(bool force) { preview.reloadCar(spec, parts, force, paintCategory(), usSavedColour); }

void seqTuneShopTest::updateTuningModel() {
  // The preview's update poses the tuning model; the course and the car follow below.
  const ListSelector* list = catalogue.categories.getCurrentData();
  preview.update(spec, shop().kind, slCurrentCategory, currentGroup(), paintCategory(), list != nullptr ? list->getCursor() : 0,
                 usSavedColour, pShop.get());
}

void seqTuneShopTest::updateCarModel() {
  const ListSelector* list = catalogue.categories.getCurrentData();
  preview.updateCarModel(spec, shop().kind, slCurrentCategory, currentGroup(), paintCategory(), list != nullptr ? list->getCursor() : 0,
                         usSavedColour, pShop.get());
}

void seqTuneShopTest::onUpdate(void*) {
  // The catalogue is empty until the loads finish, and the category is read only when there is an
  // entry to read it from.
  if (catalogue.categories.getSize() > 0) slCurrentCategory = catalogue.currentCategory();
  // Relies on the numeric order of the phases: card reading must stay below kPHASE_WAIT_FOR_LOAD
  // for the preview to be skipped while no car is chosen.
  if (slPhase < kPHASE_WAIT_FOR_LOAD || !bTicked || pCurrentSpec == nullptr) return;
  // The tuning model, the course and the car in one step of the shop's preview.
  updateTuningModel();
}

void seqTuneShopTest::drawTuningModel() {
  // The parts window's switch, the tuning model and its backdrop, then the course and the car.
  preview.draw(slCurrentCategory == shop_catalogue::kCategoryExit, paintCategory());
}

void seqTuneShopTest::drawCarModel() {
  // The paint category has its own selector, so the car shown there is a different object from the
  // one in the other categories.
  cCarSelector* s = paintCategory() ? preview.pColour.get() : preview.pMain.get();
  if (s != nullptr) s->draw();
}

void seqTuneShopTest::onDraw(void*) {
  // The comparison is strict, so nothing is drawn while loading, although onUpdate already runs in
  // that phase.
  if (slPhase > kPHASE_WAIT_FOR_LOAD) drawTuningModel();
  bTicked = false;
}

// ---- The end ----

void seqTuneShopTest::release() {
  // The catalogue, the screen and the screen's storage are handed over together, because the
  // screen is built on that storage's data.
  shop_steps::releaseScreen(catalogue, pShop, pShopData);
  preview.release();
}

void seqTuneShopTest::onExit(void*) {
  seqcommon::lampsOff();
  if (cVostManager* m = vost(); m != nullptr && bStarted) {
    if (m->getGuide() != nullptr) m->getGuide()->stopGuide();
    if (m->isLoadingScreen()) m->stopLoadingScreen();
    m->releaseVostTopBar();
    m->releaseVostBackGround();
    m->releaseVostBackGroundWipe();
    m->disposeMessageDialog();
  }
  // Cleared so that a repeated exit does not release the shared screens twice.
  bStarted = false;
  release();
  // The destructor calls release and this again after a normal exit, so both have to tolerate a
  // second call.
  card.destroy();
}
