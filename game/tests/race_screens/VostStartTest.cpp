// The start presentation and its camera captions, and the replay overlays.
#include <cstring>

#include "game/playerdata/Characters.h"
#include "game/race_screens/VostReplay2D.h"
#include "game/race_screens/VostStart.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostPath.h"
#include "game/tests/race_screens/RaceScreensFixture.h"
#include "game/vostmodules/velm_primitive_draw.h"

namespace racescreens_test {
namespace {

using race_test::straightCourse;

using VostStart = RaceScreensFixture;

TEST_F(VostStart, TheStoryRaceStartsNothingUntilTheRivalPortraitIsGiven) {
  makeRace(cGameSession::kSESSION_MODE_STORY, straightCourse(), {&player_, &rival_});
  cVostStart start;
  start.initialize(3, false);
  EXPECT_EQ(start.slKind, 0);
  EXPECT_FALSE(start.bStarted);
  EXPECT_FALSE(start.pMain->bInitialized);
  start.setRivalName("Ace");
  start.tick();
  EXPECT_EQ(text2(start.pDetail, 7), "<none>");
  start.setRivalAvatorVODI(8, 0);
  EXPECT_FALSE(start.bStarted) << "no such course";
  start.setRivalAvatorVODI(0, 2);
  EXPECT_TRUE(start.bStarted);
  EXPECT_NE(start.pRivalPortraitDB, nullptr);
  EXPECT_EQ(start.pDetail->getPatternListDraw2(9, 0), 3);
  start.setRivalName("Ace");
  EXPECT_EQ(text2(start.pDetail, 7), "Juno Sterling");
  // The sticker by the rival's team, then its name: none, one of the four rival teams, the
  // imitators (by name, before the team); a name that reads like a team gives none.
  struct Sticker {
    const char* name;
    const char* team;
    int32_t pattern;
  };
  const Sticker stickers[] = {
      {"Ace", "Rivals", 0},
      {"Ace", cVostObject::kRivalTeamNames[2], 3},
      {cVostObject::kImitatorGroupName, cVostObject::kRivalTeamNames[0], 5},
      {"Ace", cVostObject::kRivalTeamNames[0], 1},
      {cVostObject::kRivalTeamNames[2], "Rivals", 0},
      {"Ace", cVostObject::kImitatorGroupName, 0},
  };
  for (const Sticker& s : stickers) {
    start.setRivalStickerVODI(s.name, s.team);
    EXPECT_EQ(start.pDetail->getPatternListDraw2(10, 0), s.pattern) << s.pattern;
  }
}

// The player's side of the story layout: nothing before the portrait starts the effects, then
// each text, the class pattern with its top layer, the avatar and the sticker on its column.
TEST_F(VostStart, ThePlayersSideGoesOnItsColumnsOnceThePortraitStartedTheEffects) {
  makeRace(cGameSession::kSESSION_MODE_STORY, straightCourse(), {&player_, &rival_});
  cVostStart start;
  start.initialize(3, false);
  const auto key = [&](int32_t column) { return cVostStart::soft_id_table[start.slKind][column]; };
  const auto picture = [&](int32_t column) {
    return dynamic_cast<const _velmPrimitiveDraw2*>(start.pDetail->findMom(key(column), _velmPrimitiveDraw2::kId));
  };
  const auto topHidden = [&] { return start.pDetail->findBlock(key(cVostStart::kSTART_CLASS_TOP), 2063).s32(0) == 1; };
  unsigned char avatar[64] = {};
  unsigned char sticker[64] = {};
  auto* avatarTexture = reinterpret_cast<_sSerial::_sTexture*>(avatar);
  auto* stickerTexture = reinterpret_cast<_sSerial::_sTexture*>(sticker);
  start.setPlayerName("Kai");
  EXPECT_EQ(text2(start.pDetail, key(cVostStart::kSTART_NAME)), "<none>") << "not started";
  start.setRivalAvatorVODI(0, 0);
  ASSERT_TRUE(start.bStarted);
  struct Case {
    const char* name;
    long level;
    int32_t pattern;
    bool top;
    _sSerial::_sTexture* sticker;
  };
  const Case cases[] = {
      {"a low class without sticker", 3, 3, false, nullptr},
      {"the top class: its layer shown", 16, 16, true, stickerTexture},
      {"a class past the top is the top", 40, 16, true, stickerTexture},
      {"a negative class is the lowest", -2, 0, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start.setPlayerName("Kai");
    start.setPlayerTeamName("Owls");
    start.setPlayerStoreName("Pref Store");
    start.setRivalTeamName("Night Owls");
    start.setPlayerClass(c.level);
    start.setPlayerAvatar(avatarTexture);
    start.setPlayerSticker(c.sticker);
    EXPECT_EQ(text2(start.pDetail, key(cVostStart::kSTART_NAME)), "Kai");
    EXPECT_EQ(text2(start.pDetail, key(cVostStart::kSTART_TEAM)), "Owls");
    EXPECT_EQ(text2(start.pDetail, key(cVostStart::kSTART_HOME)), "Pref Store");
    EXPECT_EQ(text2(start.pDetail, key(cVostStart::kSTART_RIVAL_TEAM)), "Night Owls");
    EXPECT_EQ(start.pDetail->getPatternListDraw2(key(cVostStart::kSTART_CLASS), 0), c.pattern);
    EXPECT_EQ(!topHidden(), c.top);
    ASSERT_NE(picture(cVostStart::kSTART_AVATAR), nullptr);
    EXPECT_EQ(picture(cVostStart::kSTART_AVATAR)->pUserTexture, avatarTexture);
    ASSERT_NE(picture(cVostStart::kSTART_STICKER), nullptr);
    EXPECT_EQ(picture(cVostStart::kSTART_STICKER)->getEnable(), c.sticker != nullptr);
  }
  EXPECT_EQ(start.pDetail->getPatternListDraw2(9, 0), 1) << "the portrait stays";
}

// The story race hands the portrait over while the race pack shows the presentation and the
// start camera (on the same resource) already runs; the pack is then torn down and built
// again for the next race, as a rematch does.
TEST_F(VostStart, ThePortraitGivenDuringTheStartCameraSurvivesTwoRaces) {
  for (int race = 0; race < 2; ++race) {
    SCOPED_TRACE(race);
    makeRace(cGameSession::kSESSION_MODE_STORY, straightCourse(), {&player_, &rival_});
    cVostGamePack& pack = currentPack(3);
    pack.onBeforeStart();
    layerFrame();
    pack.onTick();
    ASSERT_NE(pack.pStart, nullptr);
    pack.pStart->setRivalAvatorVODI(6, race);
    EXPECT_TRUE(pack.pStart->bStarted);
    pack.pStart->setRivalName("Ace");
    pack.pStart->setRivalStickerVODI("Ace", "Night Owls");
    for (int f = 0; f < 5; ++f) {
      pack.onTick();
      layerFrame();
    }
    EXPECT_EQ(pack.pStart->pDetail->getPatternListDraw2(9, 0), race + 1);
    pack.destroy();
    cVostPackManager::resetCurrent();
    layerFrame();
    session_.destroyRace();
  }
}

TEST_F(VostStart, CaptionsFollowTheCourseWord) {
  const struct {
    uint32_t key;
    int32_t course, route, weather, time;
  } cases[] = {
      {0x00000000u, 1, 1, 1, 1},
      {0x10000004u, 6, 5, 1, 1},  // Tallow backward
      {0x02200005u, 5, 6, 0, 0},  // time of day and weather 2 leave 0
      {0x01100006u, 7, 6, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(c.key), {&player_});
    cVostStart start;
    start.initialize(4, false);
    EXPECT_EQ(start.slCoursePattern, c.course);
    EXPECT_EQ(start.slRoutePattern, c.route);
    EXPECT_EQ(start.slWeatherPattern, c.weather);
    EXPECT_EQ(start.slTimePattern, c.time);
    session_.destroyRace();
  }
}

TEST_F(VostStart, TheStartSoundPlaysAfterFourteenOrEighteenTickedFrames) {
  const struct {
    cGameSession::SESSION_MODE session;
    long mode;
    const char* cue;
    int frame;
  } cases[] = {
      {cGameSession::kSESSION_MODE_TIME_ATTACK, 4, "SE:BEFORERACE_TIMEATTACK", 14},
      {cGameSession::kSESSION_MODE_NET_BATTLE, 5, "SE:BEFORERACE_BATTLE", 18},
  };
  app_.pADXPair[1] = reinterpret_cast<caPlayADX*>(&app_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cue);
    makeRace(c.session, straightCourse(), {&player_, &second_});
    cVostStart start;
    start.initialize(c.mode, false);
    start.bSoundArmed = true;
    sound_.music.clear();
    int playedAt = -1;
    for (int f = 1; f <= 30; ++f) {
      start.tick();
      if (playedAt < 0 && !sound_.music.empty()) playedAt = f;
    }
    EXPECT_EQ(playedAt, c.frame);
    ASSERT_EQ(sound_.music.size(), 1u);
    EXPECT_EQ(sound_.music[0], c.cue);
    EXPECT_GE(sound_.musicVolume, 1000) << "through the ADX volume table";
    session_.destroyRace();
  }
}

TEST_F(VostStart, CameraCaptionsSitAtOneCarOrBetweenTwo) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_NET_BATTLE, straightCourse(), {&player_, &second_});
  actors_[0]->pCurrentCarState->position = {10.0f, 0.0f, 20.0f};
  actors_[1]->pCurrentCarState->position = {14.0f, 2.0f, 30.0f};
  cVostStartCamera camera;
  camera.initialize(5, false);
  ASSERT_NE(camera.pEffect, nullptr);
  EXPECT_EQ(camera.pEffect->slEffectTrunkNo, 2);
  camera.tick();
  const cVostBlock at = camera.pEffect->findBlock(0, 2078);
  EXPECT_FLOAT_EQ(at.f32(0), 12.0f);
  EXPECT_FLOAT_EQ(at.f32(4), 1.0f);
  EXPECT_FLOAT_EQ(at.f32(8), 25.0f);
  race.apActor[1] = nullptr;
  camera.tick();
  EXPECT_FLOAT_EQ(camera.pEffect->findBlock(0, 2078).f32(0), 10.0f);
  race.apActor[1] = actors_[1];
}

// ---- Replay overlays ----

class ReplayDriver : public cReplayCharacterBase {
public:
  explicit ReplayDriver(const char* name, int32_t streak) : cReplayCharacterBase(4), name_(name), streak_(streak) {}
  int32_t getCharaID() const override { return 0x300; }
  cCarSpec* getCurrentCar() override { return &car_; }
  const char* getName() const override { return name_; }
  const char* getTeamName() const override { return ""; }
  const char* getPrefName() const override { return "Pref"; }
  const char* getStoreName() const override { return ""; }
  const char* getDriverClassName() const override { return "A"; }
  const char* getBattleComment() const override { return ""; }
  bool isVantorCharacter() const override { return false; }
  bool isOstravBattle() const override { return true; }
  int32_t getNetContinuousWinningCount() override { return streak_; }
  int32_t getVSContinuousWinningCount() override { return streak_; }
  _sSerial::_sTexture* getAvatarTexture() override { return nullptr; }

private:
  const char* name_;
  int32_t streak_;
  cCarSpec car_;
};

using VostReplay2D = RaceScreensFixture;

TEST_F(VostReplay2D, AnEmptyFirstNameShowsOnlyTheLogo) {
  ReplayDriver nobody("", 0);
  cActor actor(&nobody, nullptr);
  cVostReplay2D overlay;
  overlay.initialize(&actor, nullptr, 5, cVostReplay2D::kDISPTYPE_LIVE);
  EXPECT_EQ(overlay.pTitle, nullptr);
  EXPECT_EQ(overlay.pStatus, nullptr);
  ASSERT_NE(overlay.pLogo, nullptr);
  EXPECT_NE(std::strstr(overlay.pLogo->szPath, "A210_replay_logo_m_R8"), nullptr);
  overlay.startDisp();
  EXPECT_TRUE(shown(overlay.pLogo));
  overlay.terminate();
  EXPECT_EQ(overlay.pLogo, nullptr);
  actor.pCharacter = nullptr;
}

TEST_F(VostReplay2D, LiveStreaksAreCappedAt99AndWrittenFromTheThirdTick) {
  ReplayDriver one("One", 150);
  ReplayDriver two("Two", 0);
  cActor a1(&one, nullptr);
  cActor a2(&two, nullptr);
  cVostReplay2D overlay;
  overlay.initialize(&a1, &a2, 0x05, cVostReplay2D::kDISPTYPE_LIVE);
  ASSERT_NE(overlay.pStatus, nullptr);
  EXPECT_EQ(overlay.pStatus->slDriverCount, 2);
  EXPECT_EQ(overlay.pStatus->pChara1, &one);
  EXPECT_TRUE(hidden(overlay.pStatus));
  overlay.startDisp();
  EXPECT_TRUE(overlay.pStatus->bStarted);
  EXPECT_GE(overlay.pStatus->slStage, 2);
  EXPECT_EQ(overlay.pStatus->slWins1, 99);
  EXPECT_EQ(overlay.pStatus->slWins2, 0) << "no streak, no text";
  EXPECT_EQ(textLine(overlay.pStatus, 0, 3), "One");
  EXPECT_EQ(textLine(overlay.pStatus, 6, 3), "Two");
  overlay.pStatus->onUpdate(1.0f);
  EXPECT_NE(text2(overlay.pStatus, 4).find("99"), std::string::npos) << text2(overlay.pStatus, 4);
  overlay.terminate();
  a1.pCharacter = a2.pCharacter = nullptr;
}

TEST_F(VostReplay2D, TheChallengerNoticeNamesTheDriver) {
  ReplayDriver one("Kai", 0);
  cActor actor(&one, nullptr);
  cVostReplayChallenger notice(VOST_GAMEPATH("A210_replay_event_n_R8"));
  notice.createMessage(&actor);
  EXPECT_NE(std::strstr(notice.strMessage, "Kai"), nullptr);
  notice.createMessage(nullptr);
  EXPECT_STREQ(notice.strMessage, "");
  actor.pCharacter = nullptr;
}

}  // namespace
}  // namespace racescreens_test
