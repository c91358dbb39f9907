// Making and ending races: the session's createRace by mode, the race's set-up steps, its
// actors' slots, reset and exit, the battle result record; the actor's placing, history,
// conditions and wheels; and the race logger.
#include <string>
#include <vector>

#include "game/tests/app/RaceFixture.h"
#include "game/playerdata/Player.h"
#include "game/tests/fakes/CabinetFakes.h"

namespace race_test {
namespace {

// Bits of the course key that straightCourse is given. The actor's init test passes both and finds
// time of day 1 and weather 1 on the car's model. The key is a plain number to the race, so the
// same bit 24 also stands in the 0x01000002 of the battle result test.
constexpr uint32_t kNight = 1u << 20;
constexpr uint32_t kWet = 1u << 24;
// Settings text for the tests that run frames past the start. ResetPutsTheRaceBackToTheStart needs
// it to have a section time above zero before the reset, or its later check for zero would prove
// nothing.
const char kTimes[] = "[Harrow_Dry_Forward]\nTimeTable = 30,12,10,8\n";

class RaceSetup : public RaceFixture {};

// ---- createRace ------------------------------------------------------------------------------

TEST_F(RaceSetup, CreateRaceByMode) {
  // What createRace must leave in pOpponent: the pointer that was there before, null, a rival made
  // by the world, or a player made by the world. The switch at the end of the loop checks one of
  // these per case.
  enum Opponent { kKept, kNone, kRival, kPlayer };
  struct Case {
    cGameSession::SESSION_MODE mode;
    unsigned long flags;
    Opponent opponent;
    int32_t localSlot;  // with the session's local side 1
    bool livePlay;
    bool eventBattle;
  };
  // One row per mode, with two for the network battle: flags 0x08 alone make it an event battle,
  // while 0x0C does not, so the 0x04 bit takes the event away again. The last row casts 13 to a
  // mode and expects the same as mode NONE: the opponent stays, the slot is 0 and live play is on.
  const std::vector<Case> cases = {
      {cGameSession::kSESSION_MODE_NONE, 0, kKept, 0, true, false},
      {cGameSession::kSESSION_MODE_DEVELOP, 0, kNone, 0, true, false},
      {cGameSession::kSESSION_MODE_TIME_ATTACK, 0x08, kNone, 0, true, true},
      {cGameSession::kSESSION_MODE_STORY, 0x10, kRival, 0, true, false},
      {cGameSession::kSESSION_MODE_STORE_BATTLE, 0x04, kPlayer, 1, true, false},
      {cGameSession::kSESSION_MODE_NET_BATTLE, 0x08, kPlayer, 1, true, true},
      {cGameSession::kSESSION_MODE_NET_BATTLE, 0x0C, kPlayer, 1, true, false},
      {cGameSession::kSESSION_MODE_6, 0, kKept, 0, true, false},
      {cGameSession::kSESSION_MODE_REPLAY, 0, kNone, 0, false, false},
      {cGameSession::kSESSION_MODE_LIVE_VIEW, 0, kKept, 1, false, false},
      {cGameSession::kSESSION_MODE_REPLAY_2, 0, kNone, 0, false, false},
      {cGameSession::kSESSION_MODE_ENDING, 0, kNone, 0, false, false},
      {static_cast<cGameSession::SESSION_MODE>(13), 0, kKept, 0, true, false},
  };
  for (const Case& c : cases) {
    // A new opponent for each case, since destroyRace at the end of the loop leaves pOpponent
    // null. Its address is what the kKept rows compare with.
    auto* before = new FakeCharacter(0x500);
    session_.pOpponent = before;
    session_.slLocalSide = 1;
    // All bits are set so that the check below can see createRace clear the race-init bit.
    // Starting from 0, that check would pass even if createRace did nothing.
    session_.ulFlags = 0xFFFFFFFFu;
    // The world counts the opponents it makes over the whole test, so both counts go back to 0
    // here. The rival and player rows then expect exactly 1.
    world_.rivals = world_.players = 0;
    EXPECT_EQ(session_.createRace(9, c.mode, c.flags, nullptr), 0);
    cRace* race = session_.pRace;
    ASSERT_NE(race, nullptr);
    const std::string name = "mode " + std::to_string(c.mode);
    EXPECT_EQ(race->slTag, 9) << name;
    EXPECT_EQ(session_.getSessionMode(), static_cast<int32_t>(c.mode)) << name;
    EXPECT_EQ(session_.getModeFlags(), c.flags) << name;
    // The mode sits in the low byte and the flags start at bit 8. For flags 0x0C the word is
    // 0x0C00 with the mode in its low eight bits.
    EXPECT_EQ(session_.ulModeWord, (c.flags << 8) | static_cast<uint32_t>(c.mode)) << name;
    EXPECT_EQ(race->slLocalSlot, c.localSlot) << name;
    EXPECT_EQ(race->bLivePlay, c.livePlay) << name;
    EXPECT_EQ(session_.bEventBattle, c.eventBattle) << name;
    EXPECT_EQ(race->isEventNetBattleRace(), c.eventBattle && c.mode == cGameSession::kSESSION_MODE_NET_BATTLE) << name;
    EXPECT_EQ(race->bBattle,
              c.mode == cGameSession::kSESSION_MODE_STORE_BATTLE || c.mode == cGameSession::kSESSION_MODE_NET_BATTLE)
        << name;
    EXPECT_EQ(session_.ulFlags & cRace::kSessionFlagRaceInit, 0u) << name;
    switch (c.opponent) {
      case kKept:
        EXPECT_EQ(session_.pOpponent, before) << name;
        break;
      case kNone:
        EXPECT_EQ(session_.pOpponent, nullptr) << name;
        break;
      case kRival:
        EXPECT_EQ(world_.rivals, 1) << name;
        ASSERT_NE(session_.pOpponent, nullptr);
        EXPECT_EQ(session_.pOpponent->getCharaID(), world_.rivalId) << name;
        break;
      case kPlayer:
        EXPECT_EQ(world_.players, 1) << name;
        ASSERT_NE(session_.pOpponent, nullptr);
        EXPECT_EQ(session_.pOpponent->getCharaID(), 0x200) << name;
        break;
    }
    // The event screen object only for a network event battle.
    EXPECT_EQ(world_.screen("RAC_EZ_030_section_socre_m_R8") != nullptr, race->isEventNetBattleRace()) << name;
    session_.destroyRace();
    EXPECT_EQ(session_.pRace, nullptr);
    EXPECT_EQ(session_.pOpponent, nullptr);
    EXPECT_FALSE(session_.bEventBattle);
    // The world keeps its screens by name from case to case. Without this, the event screen of the
    // 0x08 network battle would still be found in the 0x0C row, which expects none.
    world_.screens.clear();
  }
}

TEST_F(RaceSetup, AnUnsetLocalSideGivesSlotZero) {
  // -1 and 2 lie outside the two slots, and 0 is the plain case. The network battle is used
  // because side 1 does give slot 1 in that mode, so a 0 here comes from the side and not from the
  // mode.
  for (int32_t side : {-1, 2, 0}) {
    session_.slLocalSide = side;
    session_.createRace(0, cGameSession::kSESSION_MODE_NET_BATTLE, 0, nullptr);
    EXPECT_EQ(session_.pRace->slLocalSlot, 0) << side;
    session_.destroyRace();
  }
}

TEST_F(RaceSetup, InitPreparesAnUnarmedRace) {
  // The combiner writes to a log held by the world, so its deletion can still be read after the
  // object is gone. From createRace on, the race owns it, and the test must not delete it.
  FakeCombiner* given = new FakeCombiner(&world_.combinerLog);
  session_.createRace(0, cGameSession::kSESSION_MODE_TIME_ATTACK, 0, given);
  cRace& race = *session_.pRace;
  EXPECT_EQ(race.slClockOffset, cRace::kClockOffsetUnarmed);
  EXPECT_EQ(race.slState, cRace::kRACE_STATE_CREATED);
  EXPECT_EQ(race.pTextureCombiner, given);
  EXPECT_EQ(world_.combiner, nullptr);  // none made when one is given
  EXPECT_EQ(renderer_.lights, (std::vector<int32_t>{iAppRenderer::kLIGHT_1, iAppRenderer::kLIGHT_2}));
  EXPECT_EQ(renderer_.lastDirection.y, -1.0f);
  EXPECT_EQ(renderer_.specular, (std::vector<bool>{false}));
  EXPECT_NE(world_.screen("RAC020_start_n_R8"), nullptr);
  EXPECT_NE(world_.screen("RAC030_notice_time_extended_m_R8"), nullptr);
  for (int slot = 0; slot < 2; ++slot) {
    for (int i = 0; i < cRace::kSections; ++i) EXPECT_EQ(race.apSectionTime[slot][i], 0);
  }
  // The race deletes a combiner it was given, as one it made.
  session_.destroyRace();
  EXPECT_EQ(world_.combinerLog, (std::vector<std::string>{"destroy", "deleted"}));
}

// The lighting scene counts its focus in the car list and follows the racers' draw modes and the
// session's mode.
TEST_F(RaceSetup, TheLightingSceneFollowsTheLocalCarAndTheSession) {
  // The side has to be set before the race is made, because createRace picks the local slot from
  // it.
  session_.slLocalSide = 1;
  cRace& race = makeRace(cGameSession::kSESSION_MODE_STORE_BATTLE, straightCourse(), {&player_, &second_});
  ASSERT_EQ(race.slLocalSlot, 1);
  race.apActor[0]->slDrawMode = cActor::kDRAW_MODE_HIDDEN;
  race.apActor[1]->fCoursePosition = 7.5f;
  iRaceLighter::sScene scene;
  // The hidden car of slot 0 stays in the list with bExterior false, so the focus index is still
  // 1. Were hidden cars left out, the index would have to move down with them.
  race.buildScene(&scene);
  ASSERT_EQ(scene.vCar.size(), 2u);
  EXPECT_EQ(scene.ulFocusCar, 1u);
  EXPECT_FALSE(scene.vCar[0].bFocus);
  EXPECT_TRUE(scene.vCar[1].bFocus);
  EXPECT_FALSE(scene.vCar[0].bExterior) << "a hidden car";
  EXPECT_TRUE(scene.vCar[1].bExterior);
  EXPECT_FLOAT_EQ(scene.vCar[1].fPathIndex, 7.5f);
  EXPECT_EQ(scene.pCourse, race.pCourse);
  EXPECT_TRUE(scene.bPlayerRace);
  // Swaps just the low byte of the mode word and keeps the flags above it. The race itself is
  // untouched, so the changed bPlayerRace shows that buildScene reads the session's mode anew on
  // each call rather than one kept from the race's creation.
  session_.ulModeWord = (session_.ulModeWord & ~0xFFu) | cGameSession::kSESSION_MODE_REPLAY;
  race.buildScene(&scene);
  EXPECT_FALSE(scene.bPlayerRace) << "a replay";
}

// Each frame's update ends with the lighter's steps in their order, on the scene just built;
// the draw arranges the mirror lighting; a forced relight raises the lighter's reset flag
// before its camera step.
TEST_F(RaceSetup, EveryFrameLightsTheSceneInTheLightersOrder) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
  ASSERT_NE(world_.lighter, nullptr);
  // Drops the calls made while the race was set up, so that the list below holds those of one
  // single frame.
  world_.lighter->calls.clear();
  frame(race);
  EXPECT_EQ(world_.lighter->calls,
            (std::vector<std::string>{"shadow", "camera", "car", "tone+", "effect", "course+"}));
  // The race draws (and arranges the mirror lighting) from the start wait on.
  EXPECT_EQ(world_.lighter->beginDraws, 0);
  race.slState = cRace::kRACE_STATE_START_WAIT;
  race.draw();
  EXPECT_EQ(world_.lighter->beginDraws, 1);
  world_.lighter->calls.clear();
  race.lightOnEndUpdate(true);
  // Stops the test before the next line would index past the end of a shorter list.
  ASSERT_GE(world_.lighter->calls.size(), 2u);
  EXPECT_EQ(world_.lighter->calls[1], "camera*");
  race.onSwitchCamera();
  EXPECT_TRUE(world_.lighter->bCameraSwitched);
}

TEST_F(RaceSetup, TheBuildStepsReachTheirObjects) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_, &second_});
  ASSERT_EQ(world_.models.size(), 2u);
  ASSERT_NE(world_.course, nullptr);
  EXPECT_EQ(world_.course->created, 1);
  // No real shape is built: the address of the world serves as one. What matters is that both
  // models hand out the same pointer, so that the combiner has a duplicate to leave out.
  auto* shape = reinterpret_cast<_sSerial::_sShape*>(&world_);
  world_.models[0]->shapes = {shape};
  world_.models[1]->shapes = {shape};
  // The log may already hold entries from making the race. The check below wants the combine step
  // alone.
  world_.combinerLog.clear();
  race.combineTexture();
  race.combineCarObject();
  // Shared shapes are appended once, into a 960 x 728 atlas of two levels.
  EXPECT_EQ(world_.combiner->appended.size(), 1u);
  EXPECT_EQ(world_.combinerLog, (std::vector<std::string>{"combine 960x728 2"}));
  for (FakeCarModel* model : world_.models) {
    EXPECT_EQ(model->combinedWith, world_.combiner);
    EXPECT_EQ(model->cached, 2);
  }
  // The lighter and the effects share one scene of both cars.
  ASSERT_NE(world_.lighter, nullptr);
  ASSERT_NE(world_.effects, nullptr);
  EXPECT_EQ(world_.lighter->course, world_.course);
  // The scene is reached through the effects, and its contents show that it was filled: two cars
  // in slot order, each with its own model, and the focus on slot 0, the local one in a time
  // attack.
  const iRaceLighter::sScene* scene = world_.effects->scene;
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->vCar.size(), 2u);
  EXPECT_EQ(scene->vCar[1].pModel, world_.models[1]);
  EXPECT_EQ(scene->vCar[0].slAuraID, world_.aura);
  EXPECT_TRUE(scene->vCar[0].bFocus);
  EXPECT_FALSE(scene->vCar[1].bFocus);
  EXPECT_EQ(scene->vCar[1].slIndex, 1);
  EXPECT_TRUE(scene->vCar[0].bExterior);
  EXPECT_EQ(scene->ulFocusCar, 0u);
  EXPECT_TRUE(scene->bPlayerRace);
  EXPECT_EQ(world_.effects->config, iEffectManager::s_szConfigFileName);
  EXPECT_EQ(world_.effects->mode, 0);
  // Both programs were started at the actors' time.
  EXPECT_EQ(programLog_[0].calls.front(), "init");
  EXPECT_EQ(programLog_[1].calls.front(), "init");
  // A course made again tells the cars' models to refresh their materials.
  race.createCourse(0, true);
  EXPECT_EQ(world_.models[0]->materialUpdates, 1);
  EXPECT_TRUE(world_.course->createFlag);
}

TEST_F(RaceSetup, AddActorFillsTheGivenSlotAndRefusesTheRest) {
  session_.createRace(0, cGameSession::kSESSION_MODE_STORE_BATTLE, 0, nullptr);
  cRace& race = *session_.pRace;
  race.createCourse(0, false);
  // An actor that addActor accepts belongs to the race, so a and b are not deleted here. A refused
  // one stays with the caller, which is why the test deletes c itself.
  auto* a = new cActor(&player_, nullptr);
  auto* b = new cActor(&second_, nullptr);
  // Slot 1 is filled while slot 0 is still empty. After this slActorCount is 1 although the one
  // actor is in slot 1, so the count can't serve as the index of the last actor.
  EXPECT_EQ(race.addActor(1, a), 1);
  EXPECT_EQ(a->slSlot, 1);
  EXPECT_EQ(a->pCourse, world_.course);
  struct Refusal {
    long slot;
    bool null;
  };
  auto* c = new cActor(&player_, nullptr);
  // The refusals in turn: a slot already taken, one past the last slot, a negative slot, and a
  // null actor for a slot that is free. Each must return -1 and leave the count and both slots as
  // they were.
  for (const Refusal& r : std::vector<Refusal>{{1, false}, {2, false}, {-1, false}, {0, true}}) {
    EXPECT_EQ(race.addActor(r.slot, r.null ? nullptr : c), -1) << r.slot;
    EXPECT_EQ(race.slActorCount, 1);
    EXPECT_EQ(race.getActor(1), a);
    EXPECT_EQ(race.getActor(0), nullptr);
  }
  EXPECT_EQ(race.addActor(0, b), 0);
  EXPECT_EQ(race.getActor(0), b);
  EXPECT_EQ(race.slActorCount, 2);
  // A third is refused even for a slot number that would otherwise do.
  EXPECT_EQ(race.addActor(0, c), -1);
  EXPECT_EQ(race.getActor(0), b);
  delete c;
}

TEST_F(RaceSetup, RaceReadyArmsTheTripCountersOfTheCarsItHas) {
  struct Case {
    cGameSession::SESSION_MODE mode;
    int32_t localSide;
    int cars;
    bool armed[2];
  };
  // The time attack has one car, so slot 1 stays unarmed. The two store battles differ just in the
  // local side and expect the same, so arming goes by the cars present and not by which of them is
  // local.
  const std::vector<Case> cases = {
      {cGameSession::kSESSION_MODE_TIME_ATTACK, 0, 1, {true, false}},
      {cGameSession::kSESSION_MODE_STORE_BATTLE, 0, 2, {true, true}},
      {cGameSession::kSESSION_MODE_STORE_BATTLE, 1, 2, {true, true}},
  };
  for (const Case& c : cases) {
    session_.slLocalSide = c.localSide;
    std::vector<cCharacter*> drivers = {&player_, &second_};
    drivers.resize(static_cast<size_t>(c.cars));
    cRace& race = makeRace(c.mode, straightCourse(), drivers);
    for (int slot = 0; slot < 2; ++slot) {
      const cLapShot& shot = race.aProgress[slot].lapShot;
      EXPECT_EQ(shot.pCourse == world_.course, c.armed[slot]) << c.mode << "/" << c.cars << " slot " << slot;
      // An armed counter waits for boundary 1, as the car starts in section 0. An unarmed one
      // keeps 0, and its course pointer is not the race's course.
      EXPECT_EQ(shot.slNextBoundary, c.armed[slot] ? 1 : 0) << c.mode << "/" << c.cars << " slot " << slot;
    }
    session_.destroyRace();
  }
}

TEST_F(RaceSetup, ResetPutsTheRaceBackToTheStart) {
  readSettings(kTimes);
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_}, 0.75f);
  arm(race, 1000);
  // After arm(race, 1000) the start falls in frame 50, as the logger test below works out, so 120
  // frames leave about 70 of racing. That is enough to move the car more than 10 points from its
  // start place.
  for (int i = 0; i < 120; ++i) frame(race);
  ASSERT_EQ(race.slState, cRace::kRACE_STATE_RACING);
  ASSERT_GT(race.apSectionTime[0][0], 0);
  const float startPosition = 9.0f;
  ASSERT_GT(actors_[0]->fCoursePosition, startPosition + 10.0f);
  // From here each field gets a value that reset must not leave behind, so a step dropped from
  // reset fails on its own check. The session flags are all set, and later just the race-init bit
  // may be missing.
  race.sequenceRecord.swValue = 5;
  race.slFinishTime = 77;
  race.ucFirstTry = 0;
  race.slPendingExtension = 400;
  race.bExtensionCounting = true;
  race.slWarningSecond = 0;
  race.bWarningArmed = false;
  session_.ulFlags = 0xFFFFFFFFu;
  world_.combinerLog.clear();
  // The program was already started once, so the test notes the number of calls and expects
  // exactly one more, an "init", after the reset.
  const size_t inits = programLog_[0].calls.size();
  race.reset();
  EXPECT_EQ(race.slClockOffset, cRace::kClockOffsetUnarmed);
  EXPECT_EQ(race.slStartBase, 0);
  EXPECT_EQ(race.slRestartCount, 1);
  EXPECT_EQ(race.slWarningSecond, cRace::kWarningSeconds);
  EXPECT_TRUE(race.bWarningArmed);
  EXPECT_EQ(session_.ulFlags, ~cRace::kSessionFlagRaceInit);
  EXPECT_EQ(race.ucFirstTry, 1);
  EXPECT_EQ(race.slFinishTime, 0);
  EXPECT_EQ(race.sequenceRecord.swValue, -1);
  EXPECT_FALSE(race.bExtensionCounting);
  EXPECT_EQ(race.slPendingExtension, 0);
  EXPECT_EQ(race.apSectionTime[0][0], 0);
  EXPECT_EQ(race.aProgress[0].lapShot.slState, 0);
  EXPECT_EQ(world_.course->resets, 1);
  // The combined texture is split before it is destroyed. There is no "deleted" entry, unlike at
  // the end of a race: reset keeps the combiner object for the next try.
  EXPECT_EQ(world_.combinerLog, (std::vector<std::string>{"split", "destroy"}));
  // The car stands on its start place again and its program was started again.
  EXPECT_FLOAT_EQ(actors_[0]->fCoursePosition, startPosition);
  // Path points are 2 m apart along z, so course position 9 is z = 18.
  EXPECT_FLOAT_EQ(actors_[0]->carState.position.z, 2.0f * startPosition);
  EXPECT_EQ(programLog_[0].calls.size(), inits + 1);
  EXPECT_EQ(programLog_[0].calls.back(), "init");
  // Still one model: starting the actor again reuses the model it has.
  EXPECT_EQ(world_.models.size(), 1u);
  // Every retry counts.
  race.reset();
  EXPECT_EQ(race.slRestartCount, 2);
}

TEST_F(RaceSetup, ExitEndsGhostLiveCastCarsAndSoundInOrder) {
  // Live cast has to be enabled in the settings and the store monitor linked before the race is
  // made. Together they give the race the open socket that exit later closes and deletes.
  system_.Config.bStoreLiveCastEnable = true;
  monitor_.link = iStoreMonitor::kLINK_LINKED;
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(kWet), {&player_});
  ASSERT_NE(world_.socket, nullptr);
  EXPECT_TRUE(world_.socket->isOpen());
  EXPECT_EQ(monitor_.requests, 1);
  // These three states give exit something to end: a ghost still recording, a race that ended in a
  // goal, and a running live cast. The dry race below has none of them, and the matching entries
  // are absent from its list.
  ghost_.state = iGhostResource::kSTATE_RECORDING;
  race.slAbortReason = cRace::kABORT_REASON_GOAL;
  monitor_.liveCast = iStoreMonitor::kLIVECAST_CASTING;
  std::vector<std::string> order;
  journal = &order;
  race.exit();
  // The fakes write to the vector behind this pointer for as long as it is set. It must be null
  // again before the local vector goes out of scope, or the clean-up after the test would write to
  // freed memory.
  journal = nullptr;
  const std::vector<std::string> expected = {
      "ghost close", "ghost save",       "monitor control 4098", "model headlights off", "program exit",
      "music stop",  "player destroyed", "socket close",         "socket deleted",       "mirror viewport reset",
  };
  EXPECT_EQ(order, expected);
  EXPECT_EQ(race.pLiveCastSocket, nullptr);
  EXPECT_EQ(race.pLiveCastAddress, nullptr);
  EXPECT_FALSE(renderer_.isEnableBackMirror());
}

TEST_F(RaceSetup, ADryRaceWithoutLiveCastExitsQuietly) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
  std::vector<std::string> order;
  journal = &order;
  race.exit();
  journal = nullptr;
  // The four steps left when there is no recording ghost, no live cast and no rain. They come in
  // the same relative order as in the full list above.
  EXPECT_EQ(order,
            (std::vector<std::string>{"model headlights off", "program exit", "music stop", "mirror viewport reset"}));
}

// ---- The battle result ------------------------------------------------------------------------

// The local player: id 0x101, the team "Home" with its id 0x3333 and team word 0x0101, and car
// 0x0102 in the garage's current slot.
cPlayer* makePlayer(const char* name) {
  // The caller takes over the new player. Both tests that use it store it in session_.pPlayer.
  auto* player = new cPlayer();
  cPlayerData& d = player->playerData;
  d.userID = 0x101;
  d.setDriverName(name);
  d.setTeamName("Home");
  d.teamID = 0x3333;
  d.teamFlag = 0x0101;
  d.garage.cars[0].nCarID = 0x0102;
  d.garage.count = 1;
  d.garage.current = 0;
  return player;
}

TEST_F(RaceSetup, TheBattleResultByModeAndHowTheRaceEnded) {
  struct Case {
    cGameSession::SESSION_MODE mode;
    cRace::ABORT_REASON reason;
    int32_t localRank;
    int32_t result;  // -1: no record
    int32_t inStore;
  };
  // A goal gives the local rank as the result, 0 or 1. Time up gives 2 whatever the rank, which is
  // why it appears with rank 0 and with rank 1. Other reasons leave no record, nor does a goal in
  // a mode that is not a battle. inStore is 1 just for a recorded store battle.
  const std::vector<Case> cases = {
      {cGameSession::kSESSION_MODE_STORE_BATTLE, cRace::kABORT_REASON_GOAL, 0, 0, 1},
      {cGameSession::kSESSION_MODE_STORE_BATTLE, cRace::kABORT_REASON_GOAL, 1, 1, 1},
      {cGameSession::kSESSION_MODE_STORE_BATTLE, cRace::kABORT_REASON_TIME_UP, 0, 2, 1},
      {cGameSession::kSESSION_MODE_STORE_BATTLE, cRace::kABORT_REASON_NONE, 0, -1, 0},
      {cGameSession::kSESSION_MODE_STORE_BATTLE, cRace::kABORT_REASON_INCOMING, 0, -1, 0},
      {cGameSession::kSESSION_MODE_NET_BATTLE, cRace::kABORT_REASON_GOAL, 0, 0, 0},
      {cGameSession::kSESSION_MODE_NET_BATTLE, cRace::kABORT_REASON_GOAL, 1, 1, 0},
      {cGameSession::kSESSION_MODE_NET_BATTLE, cRace::kABORT_REASON_TIME_UP, 1, 2, 0},
      {cGameSession::kSESSION_MODE_NET_BATTLE, cRace::kABORT_REASON_BATTLE_5, 0, -1, 0},
      {cGameSession::kSESSION_MODE_NET_BATTLE, cRace::kABORT_REASON_BATTLE_6, 0, -1, 0},
      {cGameSession::kSESSION_MODE_TIME_ATTACK, cRace::kABORT_REASON_GOAL, 0, -1, 0},
      {cGameSession::kSESSION_MODE_STORY, cRace::kABORT_REASON_GOAL, 0, -1, 0},
  };
  // Static, so the lambda below can use it without a capture, and so it outlives any call made
  // through the installed lookup.
  static cabinet_fakes::FakePlayer opponentRecord;
  opponentRecord.secondId = 0x4444;
  opponentRecord.value16 = 0x0202;
  // Answers for the opponent's id 0x200 and gives null for anyone else. The local player's team
  // and car numbers therefore can't come through this lookup; they are read from the player's own
  // data.
  iPlayerRecord::installLookup([](cCharacter* c) -> iPlayerRecord* {
    return c != nullptr && c->getCharaID() == 0x200 ? &opponentRecord : nullptr;
  });
  for (const Case& c : cases) {
    // Clears the record of the case before. The store battle with no abort reason comes right
    // after one with result 2, and its expected -1 would fail if that result were still there.
    session_.destroy();
    session_.pPlayer = makePlayer("Player");
    session_.createRace(0, c.mode, 0, nullptr);
    cRace& race = *session_.pRace;
    race.createCourse(0x01000002u, false);
    std::vector<cCharacter*> drivers = {session_.pPlayer};
    // The time attack has no opponent, so its race gets one actor. The other modes in the table
    // bring one.
    if (session_.pOpponent != nullptr) drivers.push_back(session_.pOpponent);
    for (size_t i = 0; i < drivers.size(); ++i) race.addActor(static_cast<long>(i), new cActor(drivers[i], nullptr));
    race.getActor(0)->slRank = c.localRank;
    race.slAbortReason = c.reason;
    race.ucCourseResult = 3;
    // Set to a value no driver here has, so that 0x200 afterwards shows that updateRaceResult
    // wrote it.
    session_.slOpponentCharaID = -1;
    session_.updateRaceResult();
    const std::string name = std::to_string(c.mode) + "/" + std::to_string(c.reason);
    EXPECT_EQ(session_.slResult, c.result) << name;
    EXPECT_EQ(session_.slInStore, c.inStore) << name;
    if (c.result < 0) {
      EXPECT_EQ(session_.ulResultCourseKey, cGameSession::kNoCourseKey) << name;
      EXPECT_EQ(session_.localRecord.slCharaID, -1) << name;
      EXPECT_EQ(session_.ucCourseResult, 0) << name;
    } else {
      EXPECT_EQ(session_.ulResultCourseKey, 0x01000002u) << name;
      EXPECT_EQ(session_.localRecord.slCharaID, 0x101) << name;
      EXPECT_EQ(session_.localRecord.slSecondID, 0x3333) << name;
      EXPECT_EQ(session_.localRecord.usValue, 0x0101) << name;
      EXPECT_EQ(session_.localRecord.usCarID, 0x0102) << name;
      EXPECT_STREQ(session_.localRecord.szName, "Player") << name;
      EXPECT_STREQ(session_.localRecord.szTeamName, "Home") << name;
      EXPECT_EQ(session_.opponentRecord.slCharaID, 0x200) << name;
      EXPECT_EQ(session_.opponentRecord.slSecondID, 0x4444) << name;
      EXPECT_STREQ(session_.opponentRecord.szName, "Opponent") << name;
      EXPECT_EQ(session_.ucCourseResult, 3) << name;
      EXPECT_EQ(session_.slOpponentCharaID, 0x200) << name;
    }
    session_.destroyRace();
  }
  // The lookup is shared by the whole program. The player's own one goes back in, so that later
  // tests don't get the opponent record of this one.
  cPlayer::installRecordLookup();
}

TEST_F(RaceSetup, NamesLongerThanTheRecordAreCut) {
  session_.pPlayer = makePlayer("Player");
  session_.createRace(0, cGameSession::kSESSION_MODE_STORE_BATTLE, 0, nullptr);
  // createRace has already made an opponent for this mode. It is deleted before the pointer is
  // overwritten, and before any actor refers to it.
  delete session_.pOpponent;
  session_.pOpponent = new FakeCharacter(0x200, "A driver whose name runs on for more than 31 characters", "T");
  session_.pRace->addActor(0, new cActor(session_.pPlayer, nullptr));
  session_.pRace->addActor(1, new cActor(session_.pOpponent, nullptr));
  // Time up is one of the reasons that leave a record, and its result doesn't depend on a rank, so
  // none has to be set.
  session_.pRace->slAbortReason = cRace::kABORT_REASON_TIME_UP;
  session_.updateRaceResult();
  // These are exactly 31 characters. With the ending zero at index 31 they fill a field of 32, and
  // the cut falls after "for".
  EXPECT_STREQ(session_.opponentRecord.szName, "A driver whose name runs on for");
  EXPECT_EQ(session_.opponentRecord.szName[31], '\0');
}

// ---- The actor ----------------------------------------------------------------------------------

// An actor whose hooks note the condition they find.
class HookedActor : public cActor {
public:
  using cActor::cActor;
  void onStanding(long time) override {
    seen.push_back("standing " + std::to_string(slCondition) + " " + std::to_string(time));
  }
  void onGoal(long time) override {
    seen.push_back("goal " + std::to_string(slCondition) + " " + std::to_string(time));
  }
  void onAbort(long time) override {
    seen.push_back("abort " + std::to_string(slCondition) + " " + std::to_string(time));
  }
  std::vector<std::string> seen;
};

TEST_F(RaceSetup, HooksSeeTheConditionBeforeTheChange) {
  // Declared before the actor, so it is destroyed after it. The program writes to this log and may
  // do so up to the actor's end.
  ProgramLog log;
  HookedActor actor(&player_, new FakeProgram(&log));
  struct Step {
    cActor::ACTOR_CONDITION condition;
    const char* hook;  // null: none
  };
  // Each text holds the old condition and the time. The goal comes at time 30 and still finds 4,
  // the racing condition; the end comes at 40, finds 5 and goes to the abort hook. Were the
  // condition stored before the hook ran, they would read 5 and 6.
  const std::vector<Step> steps = {
      {cActor::kCONDITION_STANDING, "standing 0 10"}, {cActor::kCONDITION_RACING, nullptr},
      {cActor::kCONDITION_GOAL, "goal 4 30"},         {cActor::kCONDITION_END, "abort 5 40"},
      {cActor::kCONDITION_INACTIVE, nullptr},
  };
  std::vector<std::string> expected;
  long time = 10;
  for (const Step& s : steps) {
    actor.setCondition(s.condition, time);
    time += 10;
    if (s.hook != nullptr) expected.push_back(s.hook);
    EXPECT_EQ(actor.slCondition, s.condition);
  }
  EXPECT_EQ(actor.seen, expected);
  // The program heard condition 0 at construction and then every change.
  EXPECT_EQ(log.conditions, (std::vector<long>{0, 3, 4, 5, 6, 7}));
}

TEST_F(RaceSetup, InitPlacesTheCarAndBindsItsProgram) {
  session_.createRace(0, cGameSession::kSESSION_MODE_STORE_BATTLE, 0, nullptr);
  cRace& race = *session_.pRace;
  world_.nextCourse = straightCourse(kNight | kWet);
  race.createCourse(world_.nextCourse->key, false);
  player_.sticker = reinterpret_cast<_sSerial::_sTexture*>(&world_);
  ProgramLog log;
  auto* program = new FakeProgram(&log);
  auto* actor = new cActor(&player_, program);
  race.addActor(1, actor);
  // The global table and the program both hold the address of the actor's pointer, not of the
  // state itself. If the actor pointed pCurrentCarState at another state, both would follow
  // without being told.
  EXPECT_EQ(g_pCarStateRef[1], &actor->pCurrentCarState);
  EXPECT_EQ(actor->pCurrentCarState, &actor->carState);
  // Side 1 stands 1.8 m to the right of the centre, one point before checkpoint 0.
  EXPECT_FLOAT_EQ(actor->carState.position.x, -1.8f);
  EXPECT_FLOAT_EQ(actor->carState.position.z, 18.0f);
  EXPECT_FLOAT_EQ(actor->fCoursePosition, 9.0f);
  // The course was asked to set up one result for each of the car's collision entries.
  EXPECT_EQ(world_.course->initResults, cCarState::kCollisions);
  EXPECT_EQ(program->ppCarState, &actor->pCurrentCarState);
  EXPECT_EQ(program->pCourse, world_.course);
  EXPECT_EQ(program->pCarSpec, &player_.car);
  EXPECT_EQ(program->slActorIndex, 1);
  EXPECT_EQ(program->engineId, 0x0102u);
  ASSERT_EQ(world_.models.size(), 1u);
  const FakeCarModel* model = world_.models[0];
  EXPECT_EQ(model->createdSlot, 1);
  EXPECT_EQ(model->createdSticker, player_.sticker);
  EXPECT_EQ(model->sticker, player_.sticker);
  EXPECT_EQ(model->timeOfDay, 1u);
  EXPECT_EQ(model->weather, 1u);
  ASSERT_EQ(model->commands.size(), 2u);
  EXPECT_EQ(model->commands[0].id, iCarModel::kCOMMAND_ID_UPDATE_ATTACHED_MATERIAL);
  EXPECT_EQ(model->commands[1].id, iCarModel::kCOMMAND_ID_CREATE_CONE_LIGHT);
  EXPECT_EQ(model->commands[1].value, 1u);
  EXPECT_TRUE(model->drawShadow);
  EXPECT_EQ(renderer_.specular.back(), true);
  // Deleting the actor forgets its state pointer.
  session_.destroyRace();
  // The global table lives longer than the actor. An entry left in place would point into freed
  // memory.
  EXPECT_EQ(g_pCarStateRef[1], nullptr);
}

TEST_F(RaceSetup, ASecondInitKeepsTheModel) {
  // No race exists in this test, so init also has to work for an actor without a course. A race's
  // reset relies on the second call keeping the model.
  cActor actor(&player_, nullptr);
  actor.init(0, 0);
  actor.init(0, 100);
  EXPECT_EQ(world_.models.size(), 1u);
  EXPECT_EQ(actor.pCarModel, world_.models[0]);
  EXPECT_EQ(world_.models[0]->creates, 1);
}

TEST_F(RaceSetup, WheelsFromTheCarTableOrKeptForACarItLacks) {
  struct Case {
    uint16_t car;
    bool known;
  };
  for (const Case& c : std::vector<Case>{{0x0102, true}, {0x0999, false}}) {
    FakeCharacter driver;
    driver.car.nCarID = c.car;
    cActor actor(&driver, nullptr);
    // The 9s mark values that init didn't write. For a known car even y changes, to 0; for the car
    // missing from the table the 9 stays.
    for (int w = 0; w < 4; ++w) actor.carState.tirePosition[w] = {9.0f, 9.0f, 9.0f};
    actor.init(0, 0);
    const _sSerial::_sVector3d* p = actor.carState.tirePosition;
    if (c.known) {
      // Wheels 0 and 1 share x = g[0] and z = g[2], and wheels 2 and 3 share x = g[1] and z =
      // -g[3]. Within each pair the second wheel has the x mirrored.
      const float(&g)[4] = wheels_.geometry;
      EXPECT_EQ(p[0].x, g[0]);
      EXPECT_EQ(p[0].z, g[2]);
      EXPECT_EQ(p[1].x, -g[0]);
      EXPECT_EQ(p[1].z, g[2]);
      EXPECT_EQ(p[2].x, g[1]);
      EXPECT_EQ(p[2].z, -g[3]);
      EXPECT_EQ(p[3].x, -g[1]);
      EXPECT_EQ(p[3].z, -g[3]);
      for (int w = 0; w < 4; ++w) EXPECT_EQ(p[w].y, 0.0f);
    } else {
      for (int w = 0; w < 4; ++w) EXPECT_EQ(p[w].x, 9.0f);
    }
  }
}

TEST_F(RaceSetup, TheHistoryHoldsTheLastEightStates) {
  cActor actor(&player_, nullptr);
  actor.init(0, 0);
  for (uint32_t i = 1; i <= 11; ++i) {
    actor.carState.ulTime = i;
    actor.tick(i);
  }
  // Ring entry k holds the state of tick 8 + k or of the last three.
  EXPECT_EQ(actor.slHistoryIndex, 11 % cActor::kHistory);
  for (int k = 0; k < cActor::kHistory; ++k) {
    const uint32_t t = actor.pHistory[k].ulTime;
    EXPECT_EQ(t, static_cast<uint32_t>(k <= 3 ? 8 + k : k)) << k;
  }
  EXPECT_EQ(actor.getPreviousState()->ulTime, 10u);
  // The engine sound reads the same ring.
  const iSoundActor* view = actor.getSoundView();
  EXPECT_EQ(view->getRingIndex(), actor.slHistoryIndex);
  // Written after the view was fetched, so reading 42 through the view proves that it looks into
  // the ring itself and not at a copy.
  actor.pHistory[5].speed = 42.0f;
  EXPECT_EQ(view->getRingState(5)->getSpeed(), 42.0f);
  actor.carState.speed = 17.0f;
  EXPECT_EQ(view->getCurrentState()->getSpeed(), 17.0f);
  // Index 8 is one past the last ring entry and gives the current state, not entry 0.
  EXPECT_EQ(view->getRingState(8)->getSpeed(), 17.0f);
}

TEST_F(RaceSetup, AnInactiveActorIsUpdatedButNotTickedOrDrawn) {
  ProgramLog log;
  cActor actor(&player_, new FakeProgram(&log));
  actor.init(0, 0);
  actor.setCondition(cActor::kCONDITION_RACING, 0);
  actor.tick(1);
  actor.draw(false);
  EXPECT_EQ(log.ticks.size(), 1u);
  EXPECT_EQ(world_.models[0]->draws, 1);
  actor.setCondition(cActor::kCONDITION_INACTIVE, 0);
  // Taken after the change of condition, which may itself reach the program. The tick, update and
  // draw that follow may then add one call, customUpdate.
  const size_t calls = log.calls.size();
  actor.tick(2);
  actor.update();
  actor.draw(true);
  EXPECT_EQ(log.ticks.size(), 1u);
  EXPECT_EQ(world_.models[0]->draws, 1);
  EXPECT_EQ(world_.models[0]->updates, 1);
  EXPECT_EQ(log.calls.size(), calls + 1);
  EXPECT_EQ(log.calls.back(), "customUpdate");
}

TEST_F(RaceSetup, AHiddenActorDrawsOnlyItsProgram) {
  ProgramLog log;
  cActor actor(&player_, new FakeProgram(&log));
  actor.init(0, 0);
  actor.setCondition(cActor::kCONDITION_RACING, 0);
  actor.slDrawMode = cActor::kDRAW_MODE_HIDDEN;
  // The actor is racing, so the missing model draw is due to the draw mode alone. The program's
  // own drawing still runs.
  actor.draw(true);
  EXPECT_EQ(world_.models[0]->draws, 0);
  EXPECT_EQ(log.calls.back(), "customDraw");
  actor.slDrawMode = cActor::kDRAW_MODE_ACTOR;
  actor.draw(true);
  EXPECT_EQ(world_.models[0]->draws, 1);
  EXPECT_EQ(world_.models[0]->specularDraws, 1);
}

TEST_F(RaceSetup, UpdateFollowsTheCarAlongThePath) {
  session_.createRace(0, cGameSession::kSESSION_MODE_TIME_ATTACK, 0, nullptr);
  world_.nextCourse = straightCourse();
  session_.pRace->createCourse(0, false);
  auto* actor = new cActor(&player_, nullptr);
  session_.pRace->addActor(0, actor);
  // At 2 m a point, z = 31 is course position 15.5, halfway between two points, so the position
  // must be interpolated and not snapped to a point. The old 9 has to be saved before the new
  // value replaces it.
  actor->carState.position.z = 31.0f;
  actor->update();
  EXPECT_FLOAT_EQ(actor->fPrevCoursePosition, 9.0f);
  EXPECT_FLOAT_EQ(actor->fCoursePosition, 15.5f);
  // The matrix keeps its translation in the last column, so row 2 holds z.
  EXPECT_FLOAT_EQ(actor->carState.matrix.m[2][3], 31.0f);
  EXPECT_EQ(world_.models[0]->lastState, &actor->carState);
}

// ---- The logger -----------------------------------------------------------------------------------

TEST_F(RaceSetup, TheLoggerSharesOfTheRaceTime) {
  struct Case {
    float accel, brake;
    float full, off, hard, together;
  };
  // The rows stand close to the limits: 0.95 counts as full accelerator and 0.9 doesn't, 0.05
  // counts as released and 0.1 doesn't. One moment can count twice, as 0 with brake 0.85 is both
  // released and hard braking, so the shares need not add up to 1.
  const std::vector<Case> cases = {
      {1.0f, 0.0f, 1, 0, 0, 0}, {0.95f, 0.0f, 1, 0, 0, 0}, {0.9f, 0.0f, 0, 0, 0, 0}, {0.05f, 0.0f, 0, 1, 0, 0},
      {0.1f, 0.0f, 0, 0, 0, 0}, {0.0f, 0.85f, 0, 1, 1, 0}, {0.6f, 0.6f, 0, 0, 0, 1}, {0.5f, 0.9f, 0, 0, 1, 0},
  };
  session_.createRace(0, cGameSession::kSESSION_MODE_TIME_ATTACK, 0, nullptr);
  for (const Case& c : cases) {
    cRaceLogger logger;
    logger.start();
    for (int i = 0; i < 50; ++i) {
      // Moves the logger's clock without waiting. The time goes forward before the update, so each
      // call has 20 to add, and 50 of them make the duration of 1000.
      cTimer::_nPauseTime += 20;
      logger.updateInputLog(c.accel, c.brake, 0.3f);
    }
    logger.stop();
    EXPECT_EQ(logger.slDuration, 1000);
    EXPECT_FLOAT_EQ(logger.afShare[cRaceLogger::kSHARE_FULL_ACCEL], c.full) << c.accel << "/" << c.brake;
    EXPECT_FLOAT_EQ(logger.afShare[cRaceLogger::kSHARE_ACCEL_OFF], c.off) << c.accel << "/" << c.brake;
    EXPECT_FLOAT_EQ(logger.afShare[cRaceLogger::kSHARE_HARD_BRAKE], c.hard) << c.accel << "/" << c.brake;
    EXPECT_FLOAT_EQ(logger.afShare[cRaceLogger::kSHARE_TOGETHER], c.together) << c.accel << "/" << c.brake;
    EXPECT_FLOAT_EQ(logger.afShare[cRaceLogger::kSHARE_MEAN_ACCEL], c.accel);
    EXPECT_FLOAT_EQ(logger.afShare[cRaceLogger::kSHARE_MEAN_BRAKE], c.brake);
  }
}

TEST_F(RaceSetup, StopRightAfterStartLeavesZeros) {
  cRaceLogger logger;
  logger.start();
  // No time has passed since start, so even full pedals add nothing.
  logger.updateInputLog(1.0f, 1.0f, 0.0f);
  logger.stop();
  EXPECT_EQ(logger.slDuration, 0);
  // With a duration of 0 the shares must not be divided by it. A 0 / 0 would give NaN, which is
  // not equal to 0 and would fail here.
  for (float share : logger.afShare) EXPECT_EQ(share, 0.0f);
  // Not running any more: nothing is added.
  cTimer::_nPauseTime += 100;
  logger.updateInputLog(1.0f, 1.0f, 0.0f);
  EXPECT_EQ(logger.afShare[cRaceLogger::kSHARE_FULL_ACCEL], 0.0f);
}

TEST_F(RaceSetup, TheLoggerReadsTheRaceTheApplicationAndTheInput) {
  readSettings(kTimes);
  app_.ulGameMode = 0x02FF1234u;
  // The top of the byte's range. It becomes 255 / 256, just under 1 but above the full accelerator
  // limit, so that share is a whole 1 while the mean isn't.
  input_.ucAccel = 255;
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(kNight), {&player_});
  arm(race, 1000);
  for (int i = 0; i < 100; ++i) frame(race);
  ASSERT_EQ(race.slState, cRace::kRACE_STATE_RACING);
  race.abort(cRace::kABORT_REASON_BATTLE_5, cRace::kRACE_STATE_END);
  const cRaceLogger& logger = race.logger;
  EXPECT_EQ(logger.ulCourseKey, kNight);
  EXPECT_EQ(logger.ulGameMode, 0x02FF1234u);
  EXPECT_EQ(logger.slAbortReason, cRace::kABORT_REASON_BATTLE_5);
  EXPECT_EQ(race.slFinishTime, race.slRaceTime);
  // 100 frames, the start in frame 50: 50 frames logged at 255 / 256.
  EXPECT_EQ(logger.slDuration, 50 * kFrame);
  EXPECT_FLOAT_EQ(logger.afShare[cRaceLogger::kSHARE_FULL_ACCEL], 1.0f);
  EXPECT_FLOAT_EQ(logger.afShare[cRaceLogger::kSHARE_MEAN_ACCEL], 255.0f / 256.0f);
  // A second end of the race later (a sequence's own abort) keeps the log as it was and only
  // takes the newer reason.
  for (int i = 0; i < 30; ++i) frame(race);
  race.abort(cRace::kABORT_REASON_BATTLE_6, cRace::kRACE_STATE_END);
  EXPECT_EQ(logger.slAbortReason, cRace::kABORT_REASON_BATTLE_6);
  EXPECT_EQ(logger.slDuration, 50 * kFrame);
  EXPECT_FLOAT_EQ(logger.afShare[cRaceLogger::kSHARE_FULL_ACCEL], 1.0f);
  EXPECT_FLOAT_EQ(logger.afShare[cRaceLogger::kSHARE_MEAN_ACCEL], 255.0f / 256.0f);
}

TEST_F(RaceSetup, OvertakesAreCountedByRank) {
  cRaceLogger logger;
  // This logger is not part of any race. It finds the race and the actor through the session, so
  // without a race it returns -1 and counts nothing.
  EXPECT_EQ(logger.incOverTaken(-1), -1);  // no race
  session_.slLocalSide = 1;
  // One driver goes into slot 0 while the local side is 1. Asking for -1 means the local slot,
  // which is empty here, just as slot 1 is when named directly.
  cRace& race = makeRace(cGameSession::kSESSION_MODE_STORE_BATTLE, straightCourse(), {&player_});
  EXPECT_EQ(logger.incOverTaken(-1), -1);  // the local slot 1 is empty
  EXPECT_EQ(logger.incOverTaken(1), -1);
  actors_[0]->slRank = 1;
  // The return value is the rank plus one, which is also the counter's index. Rank 1 counts in
  // entry 2, and rank -1, not yet placed, in entry 0 instead of before the array.
  EXPECT_EQ(logger.incOverTaken(0), 2);
  EXPECT_EQ(logger.incOverTaken(0), 2);
  actors_[0]->slRank = -1;
  EXPECT_EQ(logger.incOverTaken(0), 0);
  // The three counts add up to the three calls that found an actor. The calls answered with -1
  // left no trace.
  EXPECT_EQ(logger.aslOverTaken[0], 1);
  EXPECT_EQ(logger.aslOverTaken[1], 0);
  EXPECT_EQ(logger.aslOverTaken[2], 2);
  (void)race;
}

}  // namespace
}  // namespace race_test
