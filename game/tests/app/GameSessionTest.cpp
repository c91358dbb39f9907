// The game session's record: publishing itself, the rematch counters, the match interface,
// the event-award sticker backup, the shop counter, the screenshot textures made through the
// renderer, clear (the record only) against destroy (the play's objects), and the session as
// the seam of the player record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "game/app/GameSession.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/fakes/RendererFakes.h"
#include "kormelin/System.h"

namespace {

using race_fakes::FakeCharacter;
using race_fakes::FakeMatch;

// A character whose deletion is noted.
class NotedCharacter : public FakeCharacter {
public:
  // The log is borrowed and must outlive the character, because the destructor still writes to it.
  NotedCharacter(std::vector<std::string>* log, const char* name) : FakeCharacter(1, name), log_(log) {}
  // getName() still works here: a derived destructor's body runs before the base part is torn
  // down.
  ~NotedCharacter() override { log_->push_back(std::string(getName()) + " deleted"); }

private:
  std::vector<std::string>* log_;
};

// The session holds this as a plain cPlayer pointer, so the note appears only because deletion
// through the base reaches this destructor.
class NotedPlayer : public cPlayer {
public:
  explicit NotedPlayer(std::vector<std::string>* log) : log_(log) {}
  ~NotedPlayer() override { log_->push_back("player deleted"); }

private:
  std::vector<std::string>* log_;
};

class NotedManager : public cPlayerDataManager {
public:
  explicit NotedManager(std::vector<std::string>* log) : log_(log) {}
  ~NotedManager() override { log_->push_back("manager deleted"); }

private:
  std::vector<std::string>* log_;
};

// A player with one car, bound to a manager, both owned by the session.
cPlayer* givePlayer(cGameSession& session) {
  // The caller frees neither object. Every test that uses this keeps its session on the stack and
  // leaves the release to it.
  auto* player = new cPlayer();
  cGarage& garage = player->playerData.garage;
  garage.cars[0].nCarID = 0x0102;
  // A count of 1 with current at 0 makes cars[0] the car that getCurrentCar() hands out in the
  // sticker test.
  garage.count = 1;
  garage.current = 0;
  session.pPlayer = player;
  session.pPlayerDataManager = new cPlayerDataManager();
  // The manager points into the player's own record rather than at a copy, so the player has to
  // stay alive for as long as the manager uses that pointer.
  session.pPlayerDataManager->player = &player->playerData;
  return player;
}

TEST(GameSession, PublishesItselfWhileItLives) {
  // This holds only if no other session is alive, so every test keeps its session local and lets
  // it end with the scope.
  EXPECT_EQ(cGameSession::_pInstance, nullptr);
  {
    cGameSession session;
    EXPECT_EQ(cGameSession::_pInstance, &session);
    EXPECT_EQ(session.ulSessionID, 0u);
    EXPECT_EQ(session.slLocalSide, -1);
    EXPECT_EQ(session.slResult, -1);
    EXPECT_EQ(session.ulResultCourseKey, cGameSession::kNoCourseKey);
    EXPECT_EQ(session.slRivalWord, -1);
    EXPECT_EQ(session.slPendingBattleValue, -1);
    // 0xFF marks an empty sticker slot; 0 would not do, since the restore test treats 0 as a real
    // sticker.
    for (uint8_t b : session.aucStickerBackup) EXPECT_EQ(b, 0xFF);
  }
  EXPECT_EQ(cGameSession::_pInstance, nullptr);
}

TEST(GameSession, RematchCounters) {
  cGameSession session;
  struct Case {
    int32_t foreground, background;
    bool forbidden;
    bool enabled;
  };
  // The first two rows sit inside both limits, with 3 and 1 as the highest counts still allowed.
  // The third shows that the forbidden flag overrides good counts, and the fourth and fifth that
  // either counter alone is enough to refuse.
  const std::vector<Case> cases = {
      {0, 0, false, true},  {3, 1, false, true},  {3, 1, true, false},
      {4, 0, false, false}, {0, 2, false, false}, {4, 2, false, false},
  };
  for (const Case& c : cases) {
    session.slMatchingLostForeground = c.foreground;
    session.slMatchingLostBackground = c.background;
    session.bRematchForbidden = c.forbidden;
    EXPECT_EQ(session.isEnableRematching(), c.enabled) << c.foreground << "/" << c.background;
  }
  // The last case leaves the counters at 4 and 2, which would spoil the sequences below.
  session.resetMatchingLostCounter();
  std::vector<bool> foreground, background;
  for (int i = 0; i < 6; ++i) foreground.push_back(session.incMatchingLostCounterForeground());
  for (int i = 0; i < 4; ++i) background.push_back(session.incMatchingLostCounterBackground());
  // Each answer fits the count before the step: foreground counts 0 to 3 give true, 4 and 5 give
  // false. In the background 0 and 1 give true, 2 and 3 false. These are the same limits
  // isEnableRematching() applies.
  EXPECT_EQ(foreground, (std::vector<bool>{true, true, true, true, false, false}));
  EXPECT_EQ(background, (std::vector<bool>{true, true, false, false}));
  // The counter goes on past its limit; a refused step is still counted.
  EXPECT_EQ(session.slMatchingLostForeground, 6);
  session.resetMatchingLostCounter();
  EXPECT_EQ(session.slMatchingLostForeground, 0);
  EXPECT_EQ(session.slMatchingLostBackground, 0);
}

TEST(GameSession, TheMatchInterfaceIsLeftAndDeleted) {
  std::vector<std::string> log;
  {
    cGameSession session;
    EXPECT_FALSE(session.isIncomingMatch());
    // The session takes ownership on assignment, so the test never deletes the match itself.
    auto* match = new FakeMatch(&log);
    session.pMatchInterface = match;
    match->progress = iMatchInterface::kPROGRESS_INCOMING;
    EXPECT_TRUE(session.isIncomingMatch());
    match->progress = iMatchInterface::kPROGRESS_IDLE;
    EXPECT_FALSE(session.isIncomingMatch());
    session.detachMatchInterface();
    EXPECT_EQ(session.pMatchInterface, nullptr);
    // The order matters: the match is left while the object still exists, and only then deleted.
    EXPECT_EQ(log, (std::vector<std::string>{"leave", "deleted"}));
    session.detachMatchInterface();  // none: nothing
    session.pMatchInterface = new FakeMatch(&log);
  }
  // The destructor leaves a match still attached.
  EXPECT_EQ(log, (std::vector<std::string>{"leave", "deleted", "leave", "deleted"}));
}

TEST(GameSession, EventAwardStickersAreBackedUpAndRestored) {
  cGameSession session;
  cPlayer* player = givePlayer(session);
  cCarSpec& car = *player->getCurrentCar();
  // Taken once and read again after the restore: the count goes from 0 to 1 through this same
  // object, so it looks at the manager's card image and is no snapshot.
  cCardRecord card = session.pPlayerDataManager->card();
  // Without a backup nothing changes, on the car or on the card.
  car.OptionFlags = 0x00F0;
  session.restoreEventAwardStickerInfo();
  EXPECT_EQ(car.OptionFlags, 0x00F0);
  // The garage already has one car, so a count of 0 proves that the restore without a backup wrote
  // nothing to the card.
  EXPECT_EQ(card.get(kCF_BASIC_NUM_CARS), 0u);

  // Slots 0 and 2 hold stickers, 1 and 3 are empty. The 0x00 in slot 2 checks that emptiness is
  // judged by 0xFF and not by zero.
  const uint8_t saved[4] = {0x12, 0xFF, 0x00, 0xFF};
  std::memcpy(car.EvStickerID, saved, 4);
  session.backupEventAwardStickerInfo();
  EXPECT_TRUE(session.bStickerBackupValid);
  // Every slot differs from the saved value, so a slot the restore skipped would show.
  const uint8_t changed[4] = {0x01, 0x02, 0xFF, 0x03};
  std::memcpy(car.EvStickerID, changed, 4);
  // Slot n owns bit 4 + n. The low byte goes from 0xAF (1010 1111) to 0x5F (0101 1111), while 0x8A
  // and the low four bits must survive.
  car.OptionFlags = 0x8AAF;  // bits 5 and 7 set, 4 and 6 clear: each must turn over
  session.restoreEventAwardStickerInfo();
  EXPECT_EQ(std::memcmp(car.EvStickerID, saved, 4), 0);
  // Bits 4 and 6 set for the kept slots 0 and 2, 5 and 7 cleared for the empty ones; the rest
  // of the word kept.
  EXPECT_EQ(car.OptionFlags, 0x8A5F);
  // The garage went to the card image with the restored stickers.
  EXPECT_EQ(card.get(kCF_BASIC_NUM_CARS), 1u);
  cCarSpec written;
  ASSERT_TRUE(card.getCar(0, written));
  EXPECT_EQ(written.OptionFlags, 0x8A5F);
  EXPECT_EQ(std::memcmp(written.EvStickerID, saved, 4), 0);
}

TEST(GameSession, TheShopCounterStopsAt255) {
  cGameSession session;
  session.incShopExecDisparity();  // without player data: nothing
  cPlayer* player = givePlayer(session);
  // 254 is the last value that still rises. At 255 a plain increment of the 8-bit field would wrap
  // to 0.
  for (uint8_t start : {0, 100, 254, 255}) {
    player->playerData.shopExecDisparity = start;
    session.incShopExecDisparity();
    EXPECT_EQ(player->playerData.shopExecDisparity, start == 255 ? 255 : start + 1);
  }
}

TEST(GameSession, AnswersAsTheSessionSeamWithThePlayersRecord) {
  EXPECT_EQ(iGameSessionInfo::get(), nullptr);
  {
    cGameSession session;
    EXPECT_EQ(iGameSessionInfo::get(), &session);
    EXPECT_EQ(session.getCurrentPlayerRecord(), nullptr);
    EXPECT_FALSE(session.hasPlayerWithCard());
    cPlayer* player = givePlayer(session);
    EXPECT_EQ(session.getCurrentPlayerRecord(), &player->playerData);
    // A player and a manager are not enough; the answer turns true only once the record carries a
    // card ID.
    EXPECT_FALSE(session.hasPlayerWithCard()) << "no card read yet";
    player->playerData.cardID = 0x1234;
    EXPECT_TRUE(session.hasPlayerWithCard());
  }
  EXPECT_EQ(iGameSessionInfo::get(), nullptr);
}

class SessionTextures : public ::testing::Test {
protected:
  void SetUp() override { kormelin::System::initializeSystem(0, nullptr); }
  // Repeats until the system reports that it is down, so nothing started here reaches the next
  // test.
  void TearDown() override {
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
  // As a member it is built before SetUp() and outlives both the test body's session and
  // TearDown().
  renderer_fake::TextureRenderer renderer_;
};

TEST_F(SessionTextures, ScreenshotsAreMadeAndReleasedThroughTheRenderer) {
  cGameSession session;
  _sSerial::_sTexture* a = session.createSSTexture(64, 32);
  _sSerial::_sTexture* b = session.createSSTexture(8, 8);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(renderer_.created, 2);
  EXPECT_EQ(renderer_.lastFormat, 1);
  EXPECT_EQ(a->width, 64);
  EXPECT_EQ(a->height, 32);
  EXPECT_EQ(session.getSSTextureCount(), 2u);
  EXPECT_EQ(session.getSSTexture(0), a);
  EXPECT_EQ(session.getSSTexture(1), b);
  // An index equal to the count gives null instead of reading past the end.
  EXPECT_EQ(session.getSSTexture(2), nullptr);
  session.destroySSTextures();
  EXPECT_EQ(renderer_.destroyed, 2);
  EXPECT_EQ(session.getSSTextureCount(), 0u);
  // One more texture after the explicit release shows that destroy() frees textures too: 2 + 1
  // makes 3.
  session.createSSTexture(4, 4);
  session.destroy();
  EXPECT_EQ(renderer_.destroyed, 3);
}

TEST(GameSession, ClearKeepsTheObjectsAndDestroyReleasesThem) {
  // Declared before the session so that it is destroyed after it; the noted objects write to it
  // when deleted.
  std::vector<std::string> log;
  cGameSession session;
  session.pPlayer = new NotedPlayer(&log);
  session.pOpponent = new NotedCharacter(&log, "opponent");
  session.pPlayerDataManager = new NotedManager(&log);
  // Each value set from here on differs from its cleared state, so a field that clear() forgot
  // would be noticed.
  session.ulModeWord = 0x0805;
  session.ulFlags = 0xFFFF;
  session.slRaceCount = 3;
  session.slLocalSide = 1;
  session.slMatchingLostForeground = 2;
  session.bEventBattle = session.bOpponentDisconnected = session.bRematchForbidden = true;
  session.aucStickerBackup[2] = 7;
  session.bStickerBackupValid = true;
  std::strcpy(session.szTempGhostPath, "/tmp/8_x.gst");
  session.slResult = 1;
  session.slRivalWord = 4;

  session.clear();
  EXPECT_TRUE(log.empty());
  EXPECT_NE(session.pPlayer, nullptr);
  EXPECT_NE(session.pOpponent, nullptr);
  EXPECT_EQ(session.ulModeWord, 0u);
  EXPECT_EQ(session.ulFlags, 0u);
  EXPECT_EQ(session.slRaceCount, 0);
  EXPECT_EQ(session.slLocalSide, -1);
  EXPECT_EQ(session.slSpare, -1);
  EXPECT_EQ(session.slMatchingLostForeground, 0);
  EXPECT_FALSE(session.bEventBattle || session.bOpponentDisconnected || session.bRematchForbidden ||
               session.bStickerBackupValid);
  EXPECT_EQ(session.aucStickerBackup[2], 0xFF);
  EXPECT_EQ(session.szTempGhostPath[0], '\0');
  EXPECT_EQ(session.slRivalWord, -1);
  EXPECT_EQ(session.slResult, 1);  // the last battle's result stays

  session.destroy();
  // The manager goes before the player because it may point into the player's record, as
  // givePlayer sets it up.
  EXPECT_EQ(log, (std::vector<std::string>{"opponent deleted", "manager deleted", "player deleted"}));
  EXPECT_EQ(session.pPlayer, nullptr);
  EXPECT_EQ(session.pOpponent, nullptr);
  EXPECT_EQ(session.pPlayerDataManager, nullptr);
  EXPECT_EQ(session.pRace, nullptr);
  // destroy() leaves 0 here, unlike the -1 of a new or cleared session.
  EXPECT_EQ(session.slLocalSide, 0);
}

}  // namespace
