// The play's flow: the decisions of the start-up chain's network steps, the pair link, the
// steering centre, the after-game queue, the event mode's area code, the entry dispatcher's
// transitions, the mode select's table, fee and texts, and the play root's card-job wait at
// its exit.
#include <arpa/inet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game/tests/FlowLogCapture.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/network/NetworkError.h"
#include "game/network/OstravWrapper.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/VostProgressBar.h"
#include "game/sequence/aftergame/SeqGameAfter.h"
#include "game/sequence/aftergame/SeqMyFrame.h"
#include "game/sequence/menu/SeqCreateCard.h"
#include "game/sequence/menu/SeqUserUpdate.h"
#include "game/sequence/boot/SeqGame.h"
#include "game/sequence/boot/SeqInitNetwork.h"
#include "game/sequence/boot/SeqInitNetworkData.h"
#include "game/sequence/boot/SeqInitPairLink.h"
#include "game/sequence/boot/SeqInitWheel.h"
#include "game/sequence/entry/SeqGameEntry.h"
#include "game/sequence/entry/SeqGameModeSelect.h"
#include "game/sequence/event/SeqEventMode.h"
#include "game/sequence/seam/FlowSequences.h"
#include "game/sequence/seam/RaceModes.h"
#include "game/story/StoryMaker.h"
#include "game/tests/sequence/FlowFixture.h"
#include "game/util/JobThread.h"
#include "game/util/System.h"
#include "platform/tests/TempDir.h"

namespace flow_test {
namespace {

uint32_t ip(int a, int b, int c, int d) { return (static_cast<uint32_t>(a) << 24) | (b << 16) | (c << 8) | d; }

AM_OSINFO_NETWORK_PROPERTY lease(uint32_t address, uint32_t mask, uint32_t gateway, uint32_t dns) {
  AM_OSINFO_NETWORK_PROPERTY p{};
  p.flags = 1;
  p.address = htonl(address);
  p.netmask = htonl(mask);
  p.gateway = htonl(gateway);
  p.dns[0] = htonl(dns);
  return p;
}

// Only a lease of the store subnet with its gateway and name server .254 is accepted.
TEST(InitNetwork, TheLeaseMustBeTheStoresOwn) {
  const uint32_t mask = ip(255, 255, 255, 0);
  const uint32_t gw = ip(192, 168, 66, 254);
  struct Case {
    const char* what;
    AM_OSINFO_NETWORK_PROPERTY lease;
    bool accepted;
  };
  const Case cases[] = {
      {"store lease", lease(ip(192, 168, 66, 17), mask, gw, gw), true},
      {"other subnet", lease(ip(192, 168, 37, 1), mask, ip(192, 168, 37, 254), ip(192, 168, 37, 254)), false},
      {"wide netmask", lease(ip(192, 168, 66, 17), ip(255, 255, 0, 0), gw, gw), false},
      {"other gateway", lease(ip(192, 168, 66, 17), mask, ip(192, 168, 66, 1), gw), false},
      {"other name server", lease(ip(192, 168, 66, 17), mask, gw, ip(8, 8, 8, 8)), false},
  };
  for (const Case& c : cases) EXPECT_EQ(seqInitNetwork::isStoreLease(c.lease), c.accepted) << c.what;
}

// The store router: 127.0.0.1 is still unknown (wait), outside 10.0.0.0/8 is 504, a broadband
// router elsewhere 505.
TEST(InitNetwork, TheRouterVerdicts) {
  const uint32_t router = ip(10, 1, 2, 3);
  EXPECT_EQ(seqInitNetwork::routerVerdict(ip(127, 0, 0, 1), false, 0), seqInitNetwork::kROUTER_WAIT);
  EXPECT_EQ(seqInitNetwork::routerVerdict(router, true, router), seqInitNetwork::kROUTER_OK);
  EXPECT_EQ(seqInitNetwork::routerVerdict(router, true, ip(10, 9, 9, 9)), 505);
  EXPECT_EQ(seqInitNetwork::routerVerdict(router, false, 0), 505);
  EXPECT_EQ(seqInitNetwork::routerVerdict(ip(192, 168, 1, 1), false, 0), 504);
}

// The clock: a difference of exactly 15 s is kept, 16 s corrected, in either direction; the
// time zone counts in hours from 9.
TEST(InitNetwork, TheClockIsCorrectedOnlyBeyondFifteenSeconds) {
  struct Case {
    int32_t zone, offset;
    bool corrected;
  };
  for (const Case& c : {Case{9, 15, false}, Case{9, 16, true}, Case{9, -15, false}, Case{9, -16, true},
                        Case{8, 3600, false}, Case{8, 3616, true}, Case{10, 0, true}}) {
    const int32_t d = seqInitNetwork::clockDifference(c.zone, c.offset);
    EXPECT_EQ(seqInitNetwork::needsClockCorrection(d), c.corrected) << c.zone << " " << c.offset;
  }
}

// The in-store LAN's errors: codes 6000 to 6004 by the monitor's error, which continue, and
// whether the store LAN then counts as ready; the network error table has a record for each.
TEST(InitNetwork, TheLanErrorsAndTheirWayOn) {
  struct Case {
    int32_t error, code;
    bool continues, ready;
  };
  for (const Case& c : {Case{1, 6000, true, false}, Case{2, 6001, false, false}, Case{3, 6002, true, true},
                        Case{5, 6004, false, false}, Case{0, 599, false, false}, Case{9, 599, false, false}}) {
    SCOPED_TRACE(c.error);
    const seqInitNetwork::sLanError e = seqInitNetwork::lanError(c.error);
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.continues, c.continues);
    EXPECT_EQ(e.storeReady, c.ready);
    sErrorMsg m{};
    searchNetworkErrorMsg(m, static_cast<sNetworkErrorCode::enumNetworkErrorCode>(c.code));
    EXPECT_NE(m.apJapanese[0], nullptr);
  }
}

// The pair link: errors 3 and 4 continue (6002, 6003), 2 and the rest stay (6001, 599); the
// seats' fixed addresses.
TEST(InitPairLink, ErrorsAndSeatAddresses) {
  struct Case {
    int32_t error, code;
    bool continues;
  };
  for (const Case& c : {Case{3, 6002, true}, Case{4, 6003, true}, Case{2, 6001, false}, Case{1, 599, false},
                        Case{0, 599, false}}) {
    const seqInitPairLink::sPairError e = seqInitPairLink::pairError(c.error);
    EXPECT_EQ(e.code, c.code) << c.error;
    EXPECT_EQ(e.continues, c.continues) << c.error;
  }
  EXPECT_EQ(seqInitPairLink::seatAddress(0), ip(192, 168, 66, 48));
  EXPECT_EQ(seqInitPairLink::seatAddress(2), ip(192, 168, 66, 50));
}

// The steering centre stored for a raw reading, and the model bar's value of a rate.
TEST(InitChain, TheSteeringCentreAndTheBarValues) {
  for (const auto& [raw, centre] : {std::pair<int, int>{0x80, 0x00}, {0x90, 0xF0}, {0x70, 0x10}, {0x00, 0x80}, {0xFF, 0x81}}) {
    EXPECT_EQ(seqInitWheel::centreByte(static_cast<uint8_t>(raw)), centre) << raw;
  }
  for (const auto& [rate, value] : {std::pair<float, float>{0.0f, 0.01f}, {0.005f, 0.01f}, {0.257f, 0.25f}, {1.0f, 1.0f}, {1.2f, 1.0f}}) {
    EXPECT_FLOAT_EQ(cVostProgressBar::barValue(rate), value) << rate;
  }
}

// The settings reply: result 0 with the fifth value -1 applies the first four; anything else
// (a failed or cancelled download) takes the defaults.
TEST(InitNetworkData, TheSettingsReplyOrTheDefaults) {
  cSystem system;
  cSystem::_pInstance = &system;
  int32_t values[seqInitNetworkData::kValues] = {4, 77, 0, 1, -1};
  seqInitNetworkData::applySettings(0, values);
  EXPECT_EQ(system.NetConfig.nMode, 3);
  EXPECT_EQ(system.NetConfig.ulSetting, 77u);
  EXPECT_TRUE(system.NetConfig.bFlag);
  values[4] = 0;
  seqInitNetworkData::applySettings(0, values);
  EXPECT_EQ(system.NetConfig.nMode, 0) << "a reply without the end mark: the defaults";
  values[4] = -1;
  seqInitNetworkData::applySettings(0, values);
  seqInitNetworkData::applySettings(-1, values);
  EXPECT_EQ(system.NetConfig.ulSetting, 0u) << "a timed-out download: the defaults";
  cSystem::_pInstance = nullptr;
}

// The event mode's area code by scope, and the progress flags' bits 6 to 11.
TEST(EventMode, TheAreaCodeOfTheScope) {
  const int32_t home = 12;
  const int32_t region = cPrefNameDB::getPrefInfo(home).slRegionNo;
  EXPECT_EQ(seqEventMode::areaCode(0x11, home), 0);
  EXPECT_EQ(seqEventMode::areaCode(0x21, home), region);
  EXPECT_EQ(seqEventMode::areaCode(0x01, home), home);
  EXPECT_EQ(seqEventMode::areaCode(0x31, home), home);
  EXPECT_EQ(seqEventMode::progressFlags(0xFFFF, 0), 0xF03F);
  EXPECT_EQ(seqEventMode::progressFlags(0x0001, 53), 0x0001 | (53 << 6));
  EXPECT_EQ(seqEventMode::progressFlags(0x0FC0, 64), 0x0000) << "the code keeps to its six bits";
}

class PlayFlow : public FlowFixture {
protected:
  void SetUp() override {
    FlowFixture::SetUp();
    (new cGameSession)->initialize();
    session_ = cGameSession::_pInstance;
  }
  void TearDown() override {
    seqs_.reset();
    flow_sequences::install(nullptr);
    cOstravWrapper::_pInstance = nullptr;
    FlowFixture::TearDown();
  }
  cPlayerData& data() { return session_->pPlayer->playerData; }
  cGameSession* session_ = nullptr;
  cOstravWrapper wrapper_;
};

// The after-game queue: the full queue only when online-ready, each step by its condition, the
// user exit and the end always last.
TEST_F(PlayFlow, TheAfterGameQueueByTheConditions) {
  using S = seqGameAfter;
  cOstravWrapper::_pInstance = &wrapper_;
  struct Case {
    const char* what;
    bool online, offlineMark, photo, sticker, entered, stamped;
    std::vector<int32_t> queue;
  };
  const Case cases[] = {
      {"offline", false, false, true, true, true, false, {S::kSTEP_USER_EXIT, S::kSTEP_END}},
      {"offline mark", true, true, true, true, true, false, {S::kSTEP_USER_EXIT, S::kSTEP_END}},
      {"nothing asked", true, false, false, false, false, false, {S::kSTEP_USER_EXIT, S::kSTEP_END}},
      {"all", true, false, true, true, true, false,
       {S::kSTEP_PHOTO, S::kSTEP_STICKER, S::kSTEP_STAMP, S::kSTEP_USER_EXIT, S::kSTEP_END}},
      {"stamp card done", true, false, false, false, true, true, {S::kSTEP_USER_EXIT, S::kSTEP_END}},
      {"photo only", true, false, true, false, false, false, {S::kSTEP_PHOTO, S::kSTEP_USER_EXIT, S::kSTEP_END}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    online(c.online);
    wrapper_._bServiceStarted = c.online;
    session_->statusWord() = c.offlineMark ? cGameSession::kSTATUS_OFFLINE : 0;
    session_->flagsWord() = (c.photo ? S::kFLAG_PHOTO : 0) | (c.entered ? S::kFLAG_EVENT_ENTRY : 0);
    data().lastEvent.ulEventID = c.sticker ? 0x0101 : cEventInfoBase::kNoEvent;
    data().lastEvent.usFlags = c.sticker ? S::kAWARD_STICKER : 0;
    data().eventProgress.usFlags = c.stamped ? S::kSTAMP_DONE : 0;
    EXPECT_EQ(S::buildQueue(), c.queue);
  }
}

// A frame award after the stamp card inserts the frame select before the user exit, and the
// frame select is the step that starts next; without the award nothing is inserted.
TEST_F(PlayFlow, TheAfterGameQueueInsertsTheFrameAfterTheStampCard) {
  for (const bool awarded : {true, false}) {
    SCOPED_TRACE(awarded);
    cJobDesc job;
    auto* after = new seqGameAfter(&job);
    const int32_t slot = add(after);
    after->queue = {seqGameAfter::kSTEP_STAMP, seqGameAfter::kSTEP_USER_EXIT, seqGameAfter::kSTEP_END};
    after->cursor = 1;
    after->setPhase(seqGameAfter::kSTEP_STAMP);
    session_->ulFlags = awarded ? seqGameAfter::kSTATUS_FRAME_AWARDED : 0;
    after->childTerminationHandler(-1, 0);
    if (awarded) {
      EXPECT_EQ(after->queue, (std::vector<int32_t>{seqGameAfter::kSTEP_STAMP, seqGameAfter::kSTEP_FRAME,
                                                   seqGameAfter::kSTEP_USER_EXIT, seqGameAfter::kSTEP_END}));
      EXPECT_EQ(after->slNextPhase, seqGameAfter::kSTEP_FRAME);
      EXPECT_EQ(count<seqMyFrame>(), 1) << "the frame select runs next";
    } else {
      EXPECT_EQ(after->queue.size(), 3u);
      EXPECT_EQ(after->slNextPhase, seqGameAfter::kSTEP_USER_EXIT);
      EXPECT_EQ(count<seqMyFrame>(), 0);
    }
    seqs_->forceTerminate(slot);
    seqs_->killSequence(slot);
  }
}

// Without the card unit the play starts with the select music and the car select in mode 0;
// its result 0 ends the dispatcher, results 1 and 2 go through the data update.
TEST_F(PlayFlow, TheEntryWithoutCardsStartsTheGuestCarSelect) {
  static int32_t s_mode = -1;
  static int32_t s_result = 0;
  static const flow_sequences::sMakers makers = [] {
    flow_sequences::sMakers m;
    m.carSelect = [](int32_t mode) {
      s_mode = mode;
      return static_cast<cSequence*>(new seqScripted("CarSelect", s_result, 2));
    };
    return m;
  }();
  flow_sequences::install(&makers);
  for (int32_t result : {0, 1}) {
    SCOPED_TRACE(result);
    s_mode = -1;
    s_result = result;
    sound_.calls.clear();
    cJobDesc job;
    auto* entry = new seqGameEntry(&job);
    const int32_t slot = add(entry);
    step();
    EXPECT_EQ(s_mode, flow_sequences::kCAR_SELECT_GUEST);
    ASSERT_FALSE(sound_.calls.empty());
    EXPECT_EQ(sound_.calls.front().cue, "SONG:SELECT01");
    EXPECT_TRUE(sound_.calls.front().song);
    EXPECT_EQ(app_.ulGameMode, seqGameEntry::kPlayState);
    for (int i = 0; i < 6 && alive(slot, entry) && count<seqUserUpdate>() == 0; ++i) step();
    if (result == 0) {
      EXPECT_FALSE(alive(slot, entry)) << "phase 10 ends it";
    } else {
      EXPECT_EQ(count<seqUserUpdate>(), 1) << "a chosen car goes through the data update";
      seqs_->forceTerminate(slot);
      seqs_->killSequence(slot);
    }
  }
}

// No card inserted: the player's data and the card data manager are reset, the top bar's
// player panel blanked, and the new card is offered.
TEST_F(PlayFlow, NoCardResetsThePlayerAndOffersANewCard) {
  manager_->makeVostTopBar();
  data().drvPoint = 500;
  cJobDesc job;
  auto* entry = new seqGameEntry(&job);
  add(entry);
  entry->setPhase(seqGameEntry::kPHASE_USER_ENTRY);
  entry->childTerminationHandler(-1, 2);
  EXPECT_EQ(data().drvPoint, 0) << "the player's data reset";
  EXPECT_EQ(entry->slNextPhase, seqGameEntry::kPHASE_CREATE_CARD);
  EXPECT_EQ(count<seqCreateCard>(), 1);
  EXPECT_STREQ(manager_->getTopBar()->szDriverName, "");
  seqs_.reset();
  manager_->releaseVostTopBar();
}

// At the exit after a data update with the job done, the card face goes to the card data
// manager with print area 0, and on the card's first play areas 1 to 9 as well.
TEST_F(PlayFlow, TheEntrysExitMarksThePrintAreas) {
  for (const auto& [races, mask] : {std::pair<uint32_t, uint32_t>{0, 0x3FF}, {5, 0x001}}) {
    SCOPED_TRACE(races);
    cJobDesc job;
    job.setState(cJobDesc::kSTATE_DONE);
    seqGameEntry entry(&job);
    entry.bDataUpdated = true;
    session_->pPlayerDataManager->printFlags = 0;
    data().totalRace = races;
    data().shopExecDisparity = 2;
    data().prevShopExecMode = 0xFF;
    entry.onExit(nullptr);
    EXPECT_EQ(session_->pPlayerDataManager->printFlags, mask);
    EXPECT_EQ(data().shopExecDisparity, 0);
    EXPECT_EQ(data().prevShopExecMode, 0) << "the first-opening marker becomes 0";
    seqGameEntry notUpdated(&job);
    session_->pPlayerDataManager->printFlags = 0;
    notUpdated.onExit(nullptr);
    EXPECT_EQ(session_->pPlayerDataManager->printFlags, 0u);
  }
}

// The mode table by the start mode, the cabinet's state and the card.
TEST_F(PlayFlow, TheModeTableByStartModeAndState) {
  struct Case {
    const char* what;
    unsigned long startMode;
    bool online;
    int32_t cardKind;
    bool story, timeAttack, net, vs;
  };
  const Case cases[] = {
      {"start 0 online with card", 0, true, cGameSession::kCARD_READ, true, true, true, true},
      {"start 0 without card", 0, true, cGameSession::kCARD_NONE, true, true, false, true},
      {"start 0 offline", 0, false, cGameSession::kCARD_READ, true, true, false, false},
      {"start 2 back from a battle", 2, true, cGameSession::kCARD_READ, true, true, false, false},
      {"start 0x87", 0x87, true, cGameSession::kCARD_READ, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    online(c.online);
    session_->slCardKind = c.cardKind;
    seqGameModeSelect select(c.startMode);
    EXPECT_EQ(sGameModeInfo[seqGameModeSelect::kSTORY].enabled != 0, c.story);
    EXPECT_EQ(sGameModeInfo[seqGameModeSelect::kTIME_ATTACK].enabled != 0, c.timeAttack);
    EXPECT_EQ(sGameModeInfo[seqGameModeSelect::kNET_BATTLE].enabled != 0, c.net);
    EXPECT_EQ(sGameModeInfo[seqGameModeSelect::kVS_BATTLE].enabled != 0, c.vs);
    EXPECT_FALSE(sGameModeInfo[seqGameModeSelect::kEVENT].enabled != 0) << "no event manager, no event";
  }
}

// The cursor walks the enabled records and wraps round both ends.
TEST(ModeSelect, TheCursorSkipsDisabledRecordsAndWraps) {
  const uint8_t saved[kGameModeCount] = {sGameModeInfo[0].enabled, sGameModeInfo[1].enabled, sGameModeInfo[2].enabled,
                                         sGameModeInfo[3].enabled, sGameModeInfo[4].enabled};
  const uint8_t enabled[kGameModeCount] = {1, 1, 0, 1, 0};
  for (int32_t i = 0; i < kGameModeCount; ++i) sGameModeInfo[i].enabled = enabled[i];
  cGameModeSelector selector;
  selector.setFirstEnabledCursor();
  EXPECT_EQ(selector.getCursor(), 0);
  selector.move(-1, true);
  EXPECT_EQ(selector.getCursor(), 3) << "up on the story wraps to the last enabled record";
  selector.move(1, true);
  EXPECT_EQ(selector.getCursor(), 0);
  selector.move(1, true);
  selector.move(1, true);
  EXPECT_EQ(selector.getCursor(), 3) << "the network battle is skipped";
  EXPECT_EQ(selector.getCurrentData()->result, 4);
  for (int32_t i = 0; i < kGameModeCount; ++i) sGameModeInfo[i].enabled = saved[i];
}

// The entry fee: points that do not reach it refuse the event; the rest is capped.
TEST(ModeSelect, TheFeeAndThePointsCap) {
  EXPECT_EQ(seqGameModeSelect::pointsAfterFee(1000, 300), 700);
  EXPECT_EQ(seqGameModeSelect::pointsAfterFee(300, 300), 0);
  EXPECT_EQ(seqGameModeSelect::pointsAfterFee(299, 300), -1);
  EXPECT_EQ(seqGameModeSelect::pointsAfterFee(2000000000, 0), 999999999);
  EXPECT_EQ(seqGameModeSelect::pointsAfterFee(100, -2147483647), 999999999) << "no overflow";
}

// The period text's rules: month 0 shown as 1, above 12 as 12, day 0 as 1.
TEST(ModeSelect, ThePeriodText) {
  const auto date = [](int year, int month, int day) { return static_cast<uint16_t>((year << 9) | (month << 5) | day); };
  EXPECT_EQ(seqGameModeSelect::periodText(date(9, 3, 14), date(9, 4, 2), 10, 22), "2009.03.14〜04.02（10:00〜22:00）");
  EXPECT_EQ(seqGameModeSelect::periodText(date(10, 0, 0), date(10, 15, 31), 0, 24), "2010.01.01〜12.31（00:00〜24:00）");
}

// The regulation messages; the play-count message gets both of its counts.
TEST(ModeSelect, TheRegulationMessages) {
  char buffers[4][256];
  const sDialogMsg nine = seqGameModeSelect::regulationMessage(9, 0, 0, &buffers[0][0], sizeof buffers);
  EXPECT_STREQ(nine.japanese[0], "ドライバーズポイントが足りません ");
  EXPECT_STREQ(nine.chinese[0], "车手得分不足 ");
  const sDialogMsg eight = seqGameModeSelect::regulationMessage(8, 10, 3, &buffers[0][0], sizeof buffers);
  EXPECT_STREQ(eight.japanese[0], "プレイ回数が足りません ");
  EXPECT_STREQ(eight.japanese[1], "このイベントは、10回以上プレイした人だけが参加できます。 ");
  EXPECT_STREQ(eight.japanese[2], "あと3回プレイすると、参加出来るようになります ");
  EXPECT_STREQ(eight.chinese[2], "(还有3次就可以参加了。) ");
  EXPECT_EQ(seqGameModeSelect::regulationMessage(10, 0, 0, nullptr, 0).japanese[0], nullptr);
}

// The background picture of the event.
TEST(ModeSelect, TheBackgroundIndex) {
  cEventInfo e;
  e.ulEventID = 7;
  e.ullRegulation = (1ull << 53) - 1;
  e.ulGraphBase = 0;
  EXPECT_EQ(seqGameModeSelect::backgroundIndex(&e, false), 0);
  e.usFlags = 0x9;
  EXPECT_EQ(seqGameModeSelect::backgroundIndex(&e, true), 18) << "one-chance time attack";
  e.usFlags = 0x2;
  e.ullRegulation = 1ull << 60;
  EXPECT_EQ(seqGameModeSelect::backgroundIndex(&e, true), 1) << "a battle with a car regulation";
  e.usFlags = 0x1;
  EXPECT_EQ(seqGameModeSelect::backgroundIndex(&e, true), 0);
  e.ullRegulation = 0;
  EXPECT_EQ(seqGameModeSelect::backgroundIndex(&e, true), 19) << "an open regulation";
}

// What the mode select draws on and asks (the play's root makes these for it), for the time
// of a case.
class ModeSelectScreens {
public:
  explicit ModeSelectScreens(cVostManager* manager) : manager_(manager) {
    events_.initialize();
    cEventManager::_pInstance = &events_;
    manager_->makeVostTopBar();
    manager_->makeVostGuide();
    manager_->makeVostBackGround();
    manager_->makeVostBackGroundBlend();
    manager_->makeVostBackGroundWipe();
    manager_->makeVostNewChallenger();
    manager_->createMessageDialog();
  }
  ~ModeSelectScreens() {
    manager_->disposeMessageDialog();
    manager_->releaseVostNewChallenger();
    manager_->releaseVostBackGroundWipe();
    manager_->releaseVostBackGroundBlend();
    manager_->releaseVostBackGround();
    manager_->releaseVostGuide();
    manager_->releaseVostTopBar();
    cEventManager::_pInstance = nullptr;
  }
  ModeSelectScreens(const ModeSelectScreens&) = delete;
  ModeSelectScreens& operator=(const ModeSelectScreens&) = delete;

private:
  cVostManager* manager_;
  cEventManager events_;
};

// The screen loads, the cursor moves down to the time attack, START decides it and 1500 ms
// later the select ends with its result, recorded as the play's first chosen mode.
TEST_F(PlayFlow, TheModeSelectDecidesTheCursorsRecord) {
  const ModeSelectScreens screens(manager_);
  auto* select = new seqGameModeSelect(0);
  const int32_t slot = add(select);
  for (int i = 0; i < 400 && select->slPhase != seqGameModeSelect::kPHASE_CHOOSING; ++i) step();
  ASSERT_EQ(select->slPhase, seqGameModeSelect::kPHASE_CHOOSING) << "the screen loaded";
  ASSERT_NE(select->pScreen, nullptr);
  for (int i = 0; i < 12; ++i) step();
  step(cUi::kBTN_DOWN2);
  EXPECT_EQ(select->pSelector->getCursor(), seqGameModeSelect::kTIME_ATTACK);
  step(cUi::kBTN_START);
  step();
  EXPECT_EQ(select->slPhase, seqGameModeSelect::kPHASE_DECIDED);
  int32_t result = -1;
  for (int i = 0; i < 60 && alive(slot, select); ++i) {
    result = select->slResult;
    step();
  }
  EXPECT_FALSE(alive(slot, select));
  EXPECT_EQ(result, 2);
  EXPECT_EQ(session_->firstGameMode(), 2);
  EXPECT_EQ(session_->secondGameMode(), 0);
}

// The flow log's "input GameModeSelect" is the frame the choice starts taking buttons, which a
// driver of the whole game waits for before it moves the cursor: Down pressed on every frame
// before the line is lost, and the Down of the line's own frame moves the cursor. The line
// comes once while the choice lasts.
TEST_F(PlayFlow, TheModeSelectLogsTheFrameItStartsTakingButtons) {
  const vantortest::FlowLogCapture flow("play-flow-");
  ASSERT_TRUE(flow.made());
  const auto lines = [&] { return flow.lines(); };
  const auto takesButtons = [&] { return flow.has("input GameModeSelect"); };
  const ModeSelectScreens screens(manager_);
  auto* select = new seqGameModeSelect(0);
  const int32_t slot = add(select);
  int lost = 0;
  for (; lost < 400 && !takesButtons(); ++lost) {
    EXPECT_EQ(select->pSelector != nullptr ? select->pSelector->getCursor() : 0, seqGameModeSelect::kSTORY)
        << "a Down before the line was taken, frame " << lost;
    step(cUi::kBTN_DOWN2);
  }
  ASSERT_TRUE(takesButtons()) << "no input line in 400 frames";
  // The loading frames and the half second after them (10 frames of the fixture's 50 ms).
  EXPECT_GT(lost, 10);
  EXPECT_EQ(select->slPhase, seqGameModeSelect::kPHASE_CHOOSING);
  EXPECT_EQ(select->pSelector->getCursor(), seqGameModeSelect::kTIME_ATTACK) << "the line's own frame took its Down";
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(lines(), (std::vector<std::string>{"regist GameModeSelect", "input GameModeSelect"}));
  // It leaves while the screens it draws on are still there.
  seqs_->killSequence(slot);
}

// A guest play through the play's root: the car select, the mode select (START takes the
// story), the story's stand-in, the after-game queue, and the root's end with result 1; the
// shared screen objects are made at the start and released at the end.
TEST_F(PlayFlow, AGuestPlayRunsThroughTheRoot) {
  // The story's stand-in in place of the installed story for this play.
  struct StandInStory {
    StandInStory() { race_modes::installStory(nullptr); }
    ~StandInStory() { race_modes::installStory(&story::makeStoryMode); }
  } standIn;
  cVostPackManager::initialize();
  delete cGameSession::_pInstance;
  cGameSession::_pInstance = nullptr;
  auto* game = new seqGame;
  const int32_t slot = add(game);
  step();
  EXPECT_NE(manager_->getTopBar(), nullptr);
  EXPECT_NE(manager_->getGuide(), nullptr);
  EXPECT_NE(manager_->getNewChallenger(), nullptr);
  EXPECT_NE(cGameSession::_pInstance, nullptr);
  for (int i = 0; i < 400 && find<seqGameModeSelect>() == nullptr; ++i) step();
  seqGameModeSelect* select = find<seqGameModeSelect>();
  ASSERT_NE(select, nullptr);
  for (int i = 0; i < 400 && select->slPhase != seqGameModeSelect::kPHASE_CHOOSING; ++i) step();
  ASSERT_EQ(select->slPhase, seqGameModeSelect::kPHASE_CHOOSING);
  for (int i = 0; i < 12; ++i) step();
  step(cUi::kBTN_START);
  int32_t phase = -1;
  for (int i = 0; i < 200 && alive(slot, game); ++i) {
    phase = game->slPhase;
    step();
  }
  EXPECT_FALSE(alive(slot, game)) << "the play ended in phase " << phase;
  EXPECT_EQ(cGameSession::_pInstance, nullptr);
  EXPECT_EQ(manager_->getTopBar(), nullptr) << "the shared objects are released";
  EXPECT_EQ(manager_->getGuide(), nullptr);
  EXPECT_EQ(manager_->getNewChallenger(), nullptr);
  EXPECT_EQ(manager_->getBackGround(), nullptr);
  EXPECT_EQ(cVostPackManager::getEntryPack(), nullptr) << "the entry pack went with the play";
  cVostPackManager::destroy();
}

// A card whose cancel makes its job end (the job still writes into the session's player data
// once it has seen the cancel).
class CancelCard : public cCardIF {
public:
  bool reqCancel() override {
    cancelled = true;
    return true;
  }
  std::atomic<bool> cancelled{false};
};

struct CardWork {
  CancelCard* card;
  cPlayerData* data;
  std::atomic<bool> sessionAliveAtEnd{false};
  std::atomic<bool> finished{false};
};

int32_t busyCardJob(cJobDesc* job) {
  auto* work = static_cast<CardWork*>(job->pArg);
  while (!work->card->cancelled.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  work->sessionAliveAtEnd = cGameSession::_pInstance != nullptr;
  work->data->drvPoint = 4711;  // the job's last write into the session's player data
  work->finished = true;
  job->slResult = 0;
  return 0;
}

// A card job still running when the play ends is cancelled and waited for before the session
// goes, so its last write meets live player data; the descriptor is then free.
TEST_F(PlayFlow, ThePlaysExitWaitsForTheCardJobBeforeTheSessionGoes) {
  cJobThread pool;
  pool.initialize(1);
  cJobThread::_pInstance = &pool;
  CancelCard card;
  cCardIF::publish(&card);
  auto* game = new seqGame;
  const int32_t slot = add(game);
  step();
  ASSERT_NE(cGameSession::_pInstance, nullptr);
  CardWork work;
  work.card = &card;
  work.data = &cGameSession::_pInstance->pPlayer->playerData;
  game->cardJob.pJobFunc = busyCardJob;
  game->cardJob.pArg = &work;
  ASSERT_TRUE(pool.addJob(&game->cardJob));
  seqs_->forceTerminate(slot);
  seqs_->killSequence(slot);
  EXPECT_FALSE(alive(slot, game));
  EXPECT_TRUE(card.cancelled.load()) << "the exit asked the card to cancel";
  EXPECT_TRUE(work.finished.load()) << "the job ended before the exit went on";
  EXPECT_TRUE(work.sessionAliveAtEnd.load()) << "the session was still there for the job's last write";
  EXPECT_EQ(cGameSession::_pInstance, nullptr) << "the session went after the job";
  cCardIF::publish(nullptr);
  cJobThread::_pInstance = nullptr;
}

}  // namespace
}  // namespace flow_test
