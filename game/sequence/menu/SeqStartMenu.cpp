/*
 * Runs the screen as a phase machine: onCreate builds the selector and hands jobPenalty to the
 * session, then onTick calls one handler per tick according to slPhase. With a car in the garage
 * the path is load, shop notice if due, menu, end wait; without one it is the no-car notice alone.
 * Handlers use slStep 0 for their one-time setup and poll slDeadline afterwards. Both ordinary
 * exits call kill() only once their time is up and jobPenalty is idle. A dead card unit overrides
 * the other phases, and its phase has no exit of its own.
 */
#include "game/sequence/menu/SeqStartMenu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/app/GameSession.h"
#include "game/input/Ui.h"
#include "game/playerdata/CardError.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostMsg.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/util/BookKeeping.h"
#include "game/util/Config.h"
#include "game/util/FileUtil.h"
#include "game/util/System.h"
#include "engine/database/common/zirn_Scene_database.h"

using namespace menucommon;

// The start menu's two notices.
namespace rscDialogMessagesUTF8 {

const sDialogMsg start_menu_no_car = {
    3, true,
    {"搭乗車種を選びます ", "$x[17]前回のプレイでデータが記録されませんでした。どの車に搭乗するか、選び直してください。$x ",
     nullptr, nullptr, nullptr, nullptr},
    {"选择搭乘的车辆 ", "上次游戏的数据并未被记录。 ", "请重新选择搭乘的车辆。 ", nullptr, nullptr, nullptr}};
// A notice with an icon (kind 6): its lines speak of the shop's mark, which the icon shows.
const sDialogMsg start_menu_shop_open = {
    6, true,
    {"チューニングショップ オープン！ ", "$x[20]チューニングショップが$x ", "$x[20]オープンしているときは、$x ",
     "$x[20]このマークが表示されます。$x ", "$x[20]ドライバーズポイントを使って、$x ", "$x[20]車をチューニングだ！ "},
    {"车辆改装商店开张营业啦! ", "车辆改装商店 ", "营业的时候 ", "将会显示这个标志 ", "使用车手得分 ", "改装车辆吧! "}};

}  // namespace rscDialogMessagesUTF8

namespace {

// Used both to queue the file in tickInitialize and to look up its data in tickMenu, so the two
// must keep naming the same resource.
constexpr const char* kMenuData = "L040_start_m_R8A";
constexpr unsigned long kLoadBudget = 10;
constexpr int32_t kNoCarMs = 3000;
constexpr int32_t kShopNoticeMs = 5000;
constexpr int32_t kShopNoticeQuietMs = 1000;
constexpr int32_t kDecideQuietMs = 500;
constexpr int32_t kEndWaitMs = 1000;
constexpr int32_t kClassMax = 16;
// Either button confirms a menu row; the shop notice accepts START alone.
constexpr uint32_t kDecide = cUi::kBTN_START | cUi::kBTN_ACCEL;

const sMsgOne kShopOpenCaption = {"チューニングショップがオープン中！ ", "车辆改装商店营业中! "};
// Formats for snprintf in setVelostraInfo, which passes a single long: each language needs exactly
// one %ld.
const sMsgOne kPlaysLeft = {"%ldプレイ ", "$f[0]%ld$t[0:-1]$f次 "};

// Without a configuration the texts fall back to Japanese.
bool chinese() {
  const cConfig* c = cSystem::getConfig();
  return c != nullptr && c->bChinese;
}

const char* pick(const sMsgOne& m) { return chinese() ? m.chinese : m.japanese; }

// Takes the pointer by reference so that it can be cleared; a second call for the same member then
// does nothing.
void endAndDelete(cRawVostEffect*& e) {
  if (e == nullptr) return;
  e->destroy();
  delete e;
  e = nullptr;
}

}  // namespace

// The items are static, so the addresses given to addItem stay valid after the constructor
// returns. The order matters: tickMenu uses the cursor row directly as slResult, so row 1 has to
// stay the garage (kRESULT_GARAGE).
seqStartMenu::cStartMenuSelector::cStartMenuSelector() {
  static long items[3] = {0, 1, 2};
  addItem("ゲームスタート", &items[0], true);
  addItem("ガレージモード", &items[1], true);
  addItem("カード内容確認", &items[2], true);
}

seqStartMenu::seqStartMenu(cJobDesc* cardJob) : pCardJob(cardJob) {}

seqStartMenu::~seqStartMenu() {
  // The penalty job's descriptor is a member: it must not go while a worker holds it.
  seqcommon::stopJob(jobPenalty);
  // After an onExit this finds the pointers null and has nothing left to free.
  release();
}

void seqStartMenu::makeName() {
  setName("StartMenu");
}

// Called from both onExit and the destructor, so each pointer is cleared once its object is gone.
// The two effects go before pStorage because tickMenu initialized them with data obtained from
// that storage.
void seqStartMenu::release() {
  delete pSelector;
  pSelector = nullptr;
  endAndDelete(pMenu);
  endAndDelete(pPlayerPanel);
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
  if (pShopIcon != nullptr) {
    pShopIcon->destroy();
    pShopIcon = nullptr;
  }
  if (pErrorDialog != nullptr) cVostErrorDialog::disposeErrorDialog(pErrorDialog);
  pErrorDialog = nullptr;
}

// No player data counts as a closed shop.
bool seqStartMenu::isShopOpen() const {
  const cPlayerData* p = player();
  return p != nullptr && p->shopExecDisparity != 0;
}

void seqStartMenu::onCreate(void*) {
  pSelector = new cStartMenuSelector();
  pSelector->setFirstEnabledCursor();
  cGameSession* s = session();
  if (s != nullptr) {
    if ((s->statusWord() & kRecoverFlag) != 0) s->resetRecoverCounter();
    // The descriptor is reset before it is handed over, because isUnitDead and both exit waits
    // later judge this request by its state. Without a session no request is made.
    jobPenalty.reset();
    s->reqIncrementPowerOffCheatCounter(&jobPenalty);
  }
  cVostManager* m = cVostManager::g_pVostManager;
  if (m != nullptr && m->getBackGround() != nullptr) m->getBackGround()->setColorRed();
  if (cVostTopBar* bar = topBar()) bar->setHeadLineString(3);
  const cPlayerData* p = player();
  // The statistic leaves out players of racer class 0, although tickLoad may still show them the
  // shop notice.
  if (p != nullptr && p->shopExecDisparity != 0 && p->getRacerClass() != 0) {
    if (cBookKeeping* book = bookKeeping()) book->incShopEnableCount();
  }
  setPhase(kPHASE_INITIALIZE);
}

void seqStartMenu::onTick(void*) {
  // Whatever the menu is showing.
  if (slPhase != kPHASE_UNIT_ERROR && isUnitDead()) {
    // The phase test above is what lets the error appear: the dead-unit condition stays true, so
    // without it each tick would return here and the switch would never reach tickUnitError.
    setPhase(kPHASE_UNIT_ERROR);
    return;
  }
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_NO_CAR: tickNoCar(); break;
    case kPHASE_LOAD: tickLoad(); break;
    case kPHASE_SHOP_NOTICE: tickShopNotice(); break;
    case kPHASE_MENU: tickMenu(); break;
    case kPHASE_END_WAIT: tickEndWait(); break;
    case kPHASE_UNIT_ERROR: tickUnitError(); break;
    default: break;
  }
  if (cVostTopBar* bar = topBar()) bar->updateTimer();
}

void seqStartMenu::onUpdate(void*) {}

void seqStartMenu::onDraw(void*) {
  // The selector's listing is a debugging aid that draws nothing here.
}

void seqStartMenu::onExit(void*) {
  // A forced termination must not leave the penalty job running on a freed descriptor.
  seqcommon::stopJob(jobPenalty);
  release();
}

// Called on the way out: by tickInitialize before the no-car notice and by tickEndWait just before
// kill(). If the bar or the player data is missing, the bar is left as it was.
void seqStartMenu::setPlayerParam_TopBar() {
  cVostTopBar* bar = topBar();
  const cPlayerData* p = player();
  if (bar == nullptr || p == nullptr) return;
  bar->setTopBar_DriverName(p->driverName, 0);
  bar->setTopBar_HomeArea(p->homeAreaID, 0);
  bar->setTopBar_RacerClass(p->getRacerClass(), 0);
}

// A missing player is treated like an empty garage. That branch loads nothing, so pStorage, pMenu
// and pPlayerPanel stay null until the sequence ends.
void seqStartMenu::tickInitialize() {
  const cPlayerData* p = player();
  if (p != nullptr && p->garage.count > 0) {
    cResourceList list;
    list.addFile(VOST_GAMEPATH(kMenuData), cResourceList::kTYPE_VELOSTRA);
    pStorage = new cResourceStorage();
    pStorage->initialize(&list);
    setPhase(kPHASE_LOAD);
    return;
  }
  setPlayerParam_TopBar();
  setPhase(kPHASE_NO_CAR);
}

// No button shortens this notice. It stays for at least 3000 ms and longer while jobPenalty is
// busy: if the job needs 4 seconds, the dialog closes after 4.
void seqStartMenu::tickNoCar() {
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(kNoCarMs);
    openDialog(rscDialogMessagesUTF8::start_menu_no_car);
    return;
  }
  if (seqcommon::isJobBusy(jobPenalty) || !seqcommon::isTimeReached(slDeadline)) return;
  closeDialog();
  slResult = kRESULT_CHOOSE_CAR;
  kill();
}

void seqStartMenu::tickLoad() {
  if (pStorage == nullptr) return;
  // Loading advances by one budgeted slice per tick. The second check lets the tick that finishes
  // the load change phase at once instead of waiting for the next one.
  if (!pStorage->isCompletedLoad()) {
    pStorage->updateLoadingState(kLoadBudget);
    if (!pStorage->isCompletedLoad()) return;
  }
  const cPlayerData* p = player();
  // The notice needs an open shop and the marker 0xFF in prevShopExecMode; tickShopNotice replaces
  // that marker with 0.
  const bool notice = p != nullptr && p->shopExecDisparity != 0 && p->prevShopExecMode == kShopNoticeNotShown;
  setPhase(notice ? kPHASE_SHOP_NOTICE : kPHASE_MENU);
}

// Counted from the first pass, a START press at 600 ms is ignored, one at 1200 ms closes the
// notice, and at 5000 ms it closes by itself.
void seqStartMenu::tickShopNotice() {
  if (slStep == 0) {
    slStep = 1;
    if (pShopIcon == nullptr) {
      std::string path = VOST_PATH("Resource", "DIA/");
      path += "DIA030_shop_open_icon_m_R8.zfo";
      pShopIcon = cFileUtil::createSceneDatabaseFromFile(path.c_str());
      if (pShopIcon != nullptr) pShopIcon->deleteTextureFile();
    }
    cVostManager* m = cVostManager::g_pVostManager;
    if (m != nullptr) {
      m->createMessageDialog();
      if (cVostMessageDialog* d = m->getMessageDialog()) {
        // The dialog receives its icon before openDialog shows the text. If the icon file gave no
        // database or no texture, a null icon is set and the notice still appears.
        d->setIconTexture(pShopIcon != nullptr && pShopIcon->getTextureNumber() > 0 ? pShopIcon->getTexture(0) : nullptr);
      }
    }
    openDialog(rscDialogMessagesUTF8::start_menu_shop_open);
    seqcommon::setLamps(seqcommon::kLAMP_START);
    ulTimeMark = static_cast<uint32_t>(seqcommon::now());
    slDeadline = seqcommon::deadlineIn(kShopNoticeMs);
    return;
  }
  // The sum is formed in unsigned arithmetic, so a clock value near the 32-bit limit wraps instead
  // of overflowing a signed integer.
  const bool quietOver = seqcommon::isTimeReached(static_cast<int32_t>(ulTimeMark + kShopNoticeQuietMs));
  if (!seqcommon::isTimeReached(slDeadline) && !(quietOver && (pressed() & cUi::kBTN_START) != 0)) return;
  seqcommon::lampsOff();
  closeDialog();
  // Takes away the 0xFF that tickLoad tests for, so this player data does not bring up the notice
  // again.
  if (cPlayerData* p = player()) p->prevShopExecMode = 0;
  setPhase(kPHASE_MENU);
}

// In slot 0 of the menu effect, list 0 is the opening, 1 to 3 mark the cursor row and 4 to 6 the
// decided row. The opening list is set first and the cursor's after it. Slot 4 separately carries
// the shop mark, 1 for open.
void seqStartMenu::setVelostraMenu() {
  if (pMenu == nullptr) return;
  pMenu->swapMomlist(0, 0, 0, 1);
  setVelostraCursor();
  pMenu->swapMomlist(0, 4, isShopOpen() ? 1 : 0, 1);
}

// The row number plus one gives the list, so row 1 selects list 2. While the shop is open, the
// garage row's caption announces it instead of showing the row's usual text.
void seqStartMenu::setVelostraCursor() {
  if (pMenu == nullptr || pSelector == nullptr) return;
  switch (pSelector->getCursor()) {
    case 0:
      pMenu->swapMomlist(0, 0, 1, 1);
      pMenu->setFitText2(0, 1, false);
      break;
    case 1:
      pMenu->swapMomlist(0, 0, 2, 1);
      if (isShopOpen()) {
        pMenu->setFitText2(0, pick(kShopOpenCaption), false);
      } else {
        pMenu->setFitText2(0, 2, false);
      }
      break;
    default:
      pMenu->swapMomlist(0, 0, 3, 1);
      pMenu->setFitText2(0, 6, false);
      break;
  }
}

// tickMenu calls this on every tick, so data that changes while the menu is up, such as an avatar
// picture that becomes available, reaches the panel without an event of its own.
void seqStartMenu::setVelostraInfo() {
  cVostEffect* e = pPlayerPanel;
  cGameSession* s = session();
  const cPlayerData* p = player();
  if (e == nullptr || p == nullptr) return;
  e->setFitText2SJIS(0, p->driverName);
  const cAvatarData& a = p->avatar;
  // The framed picture is used only when it is marked as built and its pointer is set; otherwise
  // the plain one is shown.
  e->setPrimitiveDraw2_Texture(1, a.built != 0 && a.pFramedTexture != nullptr ? a.pFramedTexture : a.pTexture, true);
  const int32_t cls = p->getRacerClass();
  // The class is clamped to the layers 0 to 16: -1 shows 0 and 18 shows 16. The extra layer 3 is
  // switched on from class 16 upwards.
  e->setLayerDraw2(2, 0, cls < 0 ? 0 : (cls > kClassMax ? kClassMax : cls), false);
  e->setLayerDraw2_Enable(3, cls >= kClassMax);
  e->setLayerDraw2(4, 0, cVostManager::convCarId(p->getCurrentCarId()), false);
  char points[32] = {};
  const char* digits = cVostObject::createPointString(p->drvPoint, points, sizeof points);
  char text[64];
  std::snprintf(text, sizeof text, "%spts.", digits != nullptr ? digits : "");
  e->setFitText2(5, text, false);
  // The area is compared as unsigned, so any value beyond the table's unknown entry becomes
  // kUnknownPref before it is used for the label.
  const uint32_t area = p->homeAreaID;
  e->setFitText2SJIS(6, cPrefNameDB::getAreaLabel(area > static_cast<uint32_t>(cPrefNameDB::kUnknownPref)
                                                    ? cPrefNameDB::kUnknownPref
                                                    : static_cast<int32_t>(area)));
  cCardIF* card = Card();
  std::snprintf(text, sizeof text, pick(kPlaysLeft), static_cast<long>(card != nullptr ? card->getLeftCount() : 0));
  e->setFitText2(7, text, false);
  if ((p->drvFlags & kTeamMemberFlag) != 0) {
    e->setLayerDraw2_ColorID(8, 0, p->teamName[0] != '\0' ? 1u : 0u);
    e->setFitText2SJIS(9, p->teamName);
    if (p->teamID == -1) {
      e->setFitText2SJIS(10, "--");
      e->setFitText2SJIS(11, "--");
    } else {
      char rank[32] = {};
      // The rank is packed as two six-bit numbers, in bits 0 to 5 and 8 to 13 of teamFlag: 0x0503
      // passes 3 and 5.
      cVostObject::getTeamRankString(rank, p->teamFlag & 0x3F, (p->teamFlag >> 8) & 0x3F);
      e->setFitText2SJIS(10, p->teamLeaderName);
      e->setFitText2SJIS(11, rank);
    }
    e->setPrimitiveDraw2_Texture(14, s != nullptr && s->pPlayer != nullptr ? s->pPlayer->getTeamStickerTexture() : nullptr,
                                 true);
  } else {
    e->setLayerDraw2_ColorID(8, 0, 0u);
    e->setFitText2SJIS(9, "");
    e->setFitText2SJIS(10, "--");
    e->setFitText2SJIS(11, "--");
    e->setPrimitiveDraw2_Texture(14, nullptr, true);
  }
}

// The first pass builds the effects, starts the countdown and reads no buttons. Later passes
// refresh the panel, move the cursor and take the decision.
void seqStartMenu::tickMenu() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    VelkDataInst* data = pStorage != nullptr ? pStorage->getVelkDataInst(VOST_GAMEPATH(kMenuData)) : nullptr;
    if (pMenu == nullptr) pMenu = new cRawVostEffect();
    if (pPlayerPanel == nullptr) pPlayerPanel = new cRawVostEffect();
    // Without data the effects still exist but are not initialized; the calls below rely on the
    // objects being there.
    if (data != nullptr) {
      pMenu->initialize(data, 1, 1.0f);
      pPlayerPanel->initialize(data, 0, 1.0f);
    }
    setVelostraMenu();
    setVelostraInfo();
    setGuide(0x10002);
    seqcommon::setLamps(0x83);
    // Confirming is blocked for the first 500 ms, so a press carried over from the previous screen
    // does not choose a row. The cursor can move during that time.
    slDeadline = seqcommon::deadlineIn(kDecideQuietMs);
    startCountdown(kMenuSeconds, kWarnSeconds);
    return;
  }
  setVelostraInfo();
  const bool expired = bar != nullptr && bar->isExpired();
  const uint32_t trg = pressed();
  bool moved = false;
  // Once the countdown has expired, the cursor is frozen and the row it stands on is taken as the
  // choice.
  if (!expired) {
    if (!bTakingButtons) {
      bTakingButtons = true;
      logFlowStep("input");
    }
    if ((trg & cUi::kBTN_DOWN2) != 0) {
      pSelector->move(1, true);
      moved = true;
    } else if ((trg & cUi::kBTN_UP2) != 0) {
      pSelector->move(-1, true);
      moved = true;
    }
    if (moved) {
      // Moving the cursor ends the quiet time early, since it shows the player is already using
      // the menu.
      slDeadline = seqcommon::now();
      setVelostraCursor();
      seqcommon::playCue("cursol_move");
    } else {
      ringCountdown();
    }
  }
  // A tick that moved the cursor never decides, so START pressed together with DOWN does not
  // confirm the row just reached.
  if (moved || !seqcommon::isTimeReached(slDeadline)) return;
  if ((trg & kDecide) == 0 && !expired) return;
  const int32_t choice = pSelector->getCursor();
  if (pMenu != nullptr) pMenu->swapMomlist(0, 0, 4 + choice, 1);
  if (cBookKeeping* book = bookKeeping()) book->setStartMenuSelect(choice);
  seqcommon::playCue("kettei_norm");
  systemWait();
  setGuide(0x10000);
  seqcommon::lampsOff();
  slResult = choice;
  setPhase(kPHASE_END_WAIT);
}

// onTick goes on checking the card unit during this wait, so a job that fails late still leads to
// the error screen instead of kill().
void seqStartMenu::tickEndWait() {
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(kEndWaitMs);
    return;
  }
  if (seqcommon::isJobBusy(jobPenalty) || !seqcommon::isTimeReached(slDeadline)) return;
  setPlayerParam_TopBar();
  kill();
}

// The penalty job ended on a card unit that does not answer: the play cannot be recorded.
bool seqStartMenu::isUnitDead() const {
  // The card's status is consulted only after the job is done. Both the failed status and the code
  // must match, so other card errors leave the menu running.
  if (jobPenalty.getState() != cJobDesc::kSTATE_DONE) return false;
  const cCardIF* card = Card();
  return card != nullptr && card->_status == cCardIF::kSTATUS_FAILED && card->_error_code == kUnitDeadError;
}

// Phase 7: the card error of the unit, its texts from the card error table; it calls the staff
// and the screen is not left (the countdown goes, nothing more is chosen).
void seqStartMenu::tickUnitError() {
  // The step guard makes this a one-time setup. With no kill() here, the phase lasts until the
  // sequence is ended from outside, and release() then disposes of the dialog.
  if (slStep != 0) return;
  slStep = 1;
  closeDialog();
  systemWait();
  seqcommon::lampsOff();
  if (pErrorDialog == nullptr) pErrorDialog = cVostErrorDialog::createErrorDialog();
  sErrorMsg message{};
  searchCardErrorMsg(message, kUnitDeadError);
  if (pErrorDialog != nullptr) {
    pErrorDialog->set(kUnitDeadError, message);
    pErrorDialog->start();
  }
  if (flowLogOn()) logFlowStep(("card error " + std::to_string(kUnitDeadError)).c_str());
  seqcommon::playCue("miss", seqcommon::kSE_ERROR);
}
