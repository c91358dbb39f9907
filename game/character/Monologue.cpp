/*
 * Chooses and plays the rival's spoken lines during a race, lowering the music under them and
 * switching the face shown beside them. Line files are loaded into one set per row, a row being an
 * occasion such as the start, an overtake or a checkpoint. On each tick a state handler may
 * request a line for a row; the request then waits for the previous line, a cool-down and the
 * music before it plays. Requested and playing lines are pointers into the sets, so they must be
 * dropped before a set is cleared or reloaded. Calls run initialize, execute once per tick, then
 * terminate.
 */
#include "game/character/Monologue.h"

#include <cstdio>
#include <cstring>

#include "engine/math/zirn_random_core.h"
#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Rival.h"
#include "game/app/RivalChallengeInfo.h"
#include "game/app/seam/CarProgram.h"
#include "game/app/seam/RivalTable.h"
#include "game/character/DemoBytes.h"
#include "game/playerdata/RivalDB.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/VostGamePack.h"
#include "game/screens2d/VostPack.h"
#include "game/sound/CueSheet.h"
#include "game/sound/Manager.h"
#include "platform/RegularFile.h"
#include "platform/media/SoundKit.h"

// Both thresholds are starting values shared by all instances: initialize overwrites them from the
// challenge or the rival, and with neither present the last values stay.
float cMonologue::middleThoreshld = 40.0f;
float cMonologue::farThreshold = 100.0f;
// Indexed by distanceClass and mirrored around 3: classes 2, 3 and 4 are near (1), 1 and 5 middle
// (2), 0 and 6 far (4). A line's flags thus tell distance but not who leads.
const int32_t cMonologue::distanceFlagTbl[7] = {4, 2, 1, 1, 1, 2, 4};
// Indexed by courseNumber. The bits do not rise with the index (entry 5 is 65536, entry 6 is
// 16384), so the table cannot be replaced by a shift.
const uint32_t cMonologue::courseFlagTbl[8] = {512, 1024, 2048, 4096, 8192, 65536, 16384, 131072};

namespace {

// The application's volume bytes the lines use.
constexpr int32_t kVoiceCategory = 2;
constexpr int32_t kStoryMusic = 0;
constexpr int32_t kStoryMusicLowered = 1;
constexpr int32_t kCutSceneVoice = 5;  // of the extra volumes

int32_t volumeOf(uint8_t byte) { return caUtil::adxvolumetbl[byte]; }

// The rival record of the race's rival: the opponent when it is a story rival, else the rival
// chosen last.
const cRivalData* raceRival(const cGameSession* session) {
  if (session == nullptr) return nullptr;
  // The cast yields null both for no opponent and for one that is not a cRival; either way the
  // table is searched instead.
  if (const auto* rival = dynamic_cast<const cRival*>(session->pOpponent)) return &rival->getRivalData();
  const iRivalTable* table = iRivalTable::get();
  // The sign is tested before the word is compared as unsigned, where a negative one would turn
  // into a huge ID.
  if (table == nullptr || session->slRivalWord < 0) return nullptr;
  for (int32_t i = 0; i < table->getRivalCount(); ++i) {
    const cRivalData* r = table->getRivalRecord(i);
    if (r != nullptr && r->ulRivalID == static_cast<uint32_t>(session->slRivalWord)) return r;
  }
  return nullptr;
}

// Both fade settings are zeroed before the stop, so that no fade set earlier draws out the end of
// the voice.
void stopAtOnce(caPlayAHX* player) {
  if (player == nullptr) return;
  ADXCS_SetFadeOutTime(player->adxcs, 0);
  ADXCS_SetFadeEndDelay(player->adxcs, 0);
  ADXCS_Stop(player->adxcs);
}

}  // namespace

// ---- Line files -------------------------------------------------------------------------------

void cMonologueResource::initialize(const char* path, bool on) {
  // Clearing first means that each early return below leaves an empty set, in which no line is
  // ever found.
  terminate();
  if (path == nullptr || std::strlen(path) > static_cast<size_t>(kPathLimit)) return;
  // Base name: between the last '/' and the last '_' of the path's first 63 characters.
  int32_t slash = 0, underscore = -1;
  // For "msg/foo_03.bin" slash ends at 4 and underscore at 7, giving the base name "foo". Without
  // an underscore after the last slash the name stays empty.
  for (int32_t i = 0; i < kPathLimit && path[i] != '\0'; ++i) {
    if (path[i] == '/') slash = i + 1;
    if (path[i] == '_') underscore = i;
  }
  if (underscore > slash) std::snprintf(baseName, sizeof baseName, "%.*s", underscore - slash, path + slash);
  // What is read is sized by the file's own size word, so any length of regular file will do.
  uint64_t real = 0;
  FILE* f = zuvo::openRegularFile(path, "monologue file", UINT64_MAX, &real, zuvo::MissingFile::kQuiet);
  if (f == nullptr) return;
  uint8_t first[4];
  // The size word is checked against the file's real length before anything is allocated.
  if (real < 8 || std::fread(first, 1, 4, f) != 4) {
    std::fclose(f);
    return;
  }
  const uint32_t size = demo_bytes::u32(first);
  // The size word may be smaller than the real file; what lies beyond it is not read.
  if (size < 8 || size > real) {
    std::fclose(f);
    return;
  }
  std::vector<uint8_t> image(size);
  // Back to the start, so that the image includes the size word and the file's offsets can be used
  // on it unchanged.
  std::fseek(f, 0, SEEK_SET);
  const bool read = std::fread(image.data(), 1, size, f) == size;
  std::fclose(f);
  if (!read) return;
  const int32_t n = demo_bytes::i32(image.data() + 4);
  // The table of line offsets starts at byte 8 with four bytes per line, and must lie inside the
  // image before it is walked.
  if (n <= 0 || !demo_bytes::fitsArray(8, static_cast<uint64_t>(n), 4, size)) return;
  lines.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    MONOLOGUE::VOICEHEADER& line = lines[static_cast<size_t>(i)];
    const uint64_t at = demo_bytes::u32(image.data() + 8 + 4 * static_cast<size_t>(i));
    // A line that fails a check is skipped, not removed: it keeps its place in the list without
    // being marked valid, and the other lines still load.
    if (!demo_bytes::fits(at, 12, size)) continue;
    const uint8_t* l = image.data() + at;
    // A line starts with its part count, flags at 4, the condition's offset at 8 and the part
    // offsets from 12 on. These offsets count from the start of the line, not of the file.
    const int32_t p = demo_bytes::i32(l);
    if (p < 1 || !demo_bytes::fitsArray(at + 12, static_cast<uint64_t>(p), 4, size)) continue;
    const uint64_t cond = at + demo_bytes::u32(l + 8);
    if (!demo_bytes::fits(cond, 4, size) || !line.condition.decode(image.data() + cond, size - cond)) continue;
    bool ok = true;
    line.parts.resize(static_cast<size_t>(p));
    for (int32_t j = 0; j < p && ok; ++j) {
      const uint64_t part = at + demo_bytes::u32(l + 12 + 4 * static_cast<size_t>(j));
      // A part is a name field of 64 bytes, which must hold its terminator, followed by the face
      // number.
      ok = demo_bytes::fits(part, kPartSize, size) && demo_bytes::terminated(image.data() + part, 64);
      if (!ok) break;
      MONOLOGUE::VOICEHEADER::Part& out = line.parts[static_cast<size_t>(j)];
      demo_bytes::name(image.data() + part, 64, out.cue, sizeof out.cue);
      out.face = demo_bytes::i32(image.data() + part + 64);
    }
    if (!ok) {
      line.parts.clear();
      continue;
    }
    // The used mark lives in the same word as the file's flags, so it is masked out here to let
    // each line start unused.
    line.flags = demo_bytes::u32(l + 4) & ~cMonologue::kFLAG_USED;
    line.valid = true;
  }
  shuffle(on);
}

void cMonologueResource::shuffle(bool on) {
  const int32_t n = getLineCount();
  // Only this list of line numbers is reordered. The lines themselves stay where they are, so
  // pointers to them survive a shuffle.
  tryOrder.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) tryOrder[static_cast<size_t>(i)] = i;
  if (n <= 0) return;
  if (on) {
    // Makes n swaps of two randomly drawn positions; drawing the same position twice changes
    // nothing.
    for (int32_t i = 0; i < n; ++i) {
      const uint32_t a = _sRandom::getRandMT_U32();
      const uint32_t b = _sRandom::getRandMT_U32();
      std::swap(tryOrder[(a & 0x7FFFu) % static_cast<uint32_t>(n)], tryOrder[(b & 0x7FFFu) % static_cast<uint32_t>(n)]);
    }
  }
  // Lines that test the player's techniques are tried first.
  cMonologueCondition probe;
  // The first k positions hold the technique lines found so far. With B and C such lines, A B C D
  // becomes B A C D and then B C A D.
  int32_t k = 0;
  for (int32_t j = 0; j < n; ++j) {
    const MONOLOGUE::VOICEHEADER& line = lines[static_cast<size_t>(tryOrder[static_cast<size_t>(j)])];
    if (line.valid && probe.isConditionFunc(&line.condition, cMonologueCondition::kFUNC_PLAYER_TECHNIQUE)) {
      std::swap(tryOrder[static_cast<size_t>(j)], tryOrder[static_cast<size_t>(k)]);
      ++k;
    }
  }
}

MONOLOGUE::VOICEHEADER* cMonologueResource::getTried(int32_t position) {
  if (position < 0 || position >= static_cast<int32_t>(tryOrder.size())) return nullptr;
  return getLine(tryOrder[static_cast<size_t>(position)]);
}

// Searches behind the given position, so a search starts with -1. It does not mark the line as
// used; that is left to the caller. At the end position becomes the list's size, and a further
// call finds nothing.
MONOLOGUE::VOICEHEADER* cMonologueResource::findNextUnused(long& position) {
  for (long p = position + 1; p < static_cast<long>(tryOrder.size()); ++p) {
    MONOLOGUE::VOICEHEADER* line = getTried(static_cast<int32_t>(p));
    if (line != nullptr && (line->flags & cMonologue::kFLAG_USED) == 0) {
      position = p;
      return line;
    }
  }
  position = static_cast<long>(tryOrder.size());
  return nullptr;
}

void cMonologueResource::terminate() {
  lines.clear();
  tryOrder.clear();
  baseName[0] = '\0';
}

// ---- Voices -----------------------------------------------------------------------------------

bool cMonologueVoice::cueName(long part, char* out, size_t size) const {
  if (pLine == nullptr || part < 0 || part >= static_cast<long>(pLine->parts.size())) return false;
  std::snprintf(out, size, "%s%s", kCuePrefix, pLine->parts[static_cast<size_t>(part)].cue);
  return true;
}

caPlayAHX* cMonologueVoice::play(caPlayAHX* player, long part) const {
  char cue[96];
  // Null means that there is no such part; otherwise the caller gets its own player back, even
  // when no sound could be started.
  if (!cueName(part, cue, sizeof cue)) return nullptr;
  cApplication* app = cApplication::pInst;
  if (app == nullptr) return player;
  if (app->pCueSheetADX != nullptr) app->pCueSheetADX->play(player, cue);
  if (player != nullptr) {
    // The settings are read again for each part, so a changed volume is heard from the next part
    // on.
    const uint8_t v = app->getModeVol(app->ucVolume[0][kVoiceCategory], app->ucVolume[2][kVoiceCategory],
                                      app->ucVolume[1][kVoiceCategory]);
    ADXCS_SetOutVol(player->adxcs, volumeOf(v));
  }
  return player;
}

caPlayADX* cMonologueVoice::play(caPlayADX* player, long part) const {
  char cue[96];
  if (!cueName(part, cue, sizeof cue)) return nullptr;
  // Only the first underscore of the whole cue, prefix included, becomes a colon: "ab_cd_01" turns
  // into "ab:cd_01".
  if (char* underscore = std::strchr(cue, '_')) *underscore = ':';
  cApplication* app = cApplication::pInst;
  if (app == nullptr) return player;
  if (app->pCueSheetADX != nullptr) app->pCueSheetADX->play(player, cue, false);
  if (player != nullptr) {
    const uint8_t v = app->getModeVol(app->ucVolume[0][kVoiceCategory], app->ucVolume[2][kVoiceCategory],
                                      app->ucVolume[1][kVoiceCategory]);
    ADXT_SetOutVol(player->adxt, volumeOf(v));
  }
  return player;
}

// ---- The monologue ----------------------------------------------------------------------------

int32_t cMonologue::raceTime() const { return pRace != nullptr ? pRace->computeRaceTime() : 0; }

void cMonologue::setMusicVolume(uint8_t byte) const {
  const cApplication* app = cApplication::pInst;
  if (app != nullptr && app->pMusicADX != nullptr) ADXT_SetOutVol(app->pMusicADX->adxt, volumeOf(byte));
}

void cMonologue::initialize() {
  state = kSTATE_INIT;
  cGameSession* session = cGameSession::_pInstance;
  pRace = session != nullptr ? session->pRace : nullptr;
  if (cApplication* app = cApplication::pInst) {
    setMusicVolume(app->ucVolume[2][kStoryMusicLowered]);
    if (app->pAHX[0] != nullptr) ADXCS_SetOutVol(app->pAHX[0]->adxcs, volumeOf(app->ucVolumeExtra[kCutSceneVoice]));
  }
  const cRivalData* rival = raceRival(session);
  // Without a rival record each set gets a null path and stays empty, so requests then simply find
  // no line.
  for (int32_t r = 0; r < kSets; ++r) sets[r].initialize(rival != nullptr ? rival->szMessage[r] : nullptr, true);
  // A challenge's own ranges take precedence over those in the rival's record.
  if (session != nullptr && session->bRivalChallenge && session->pRivalChallengeInfo != nullptr) {
    middleThoreshld = session->pRivalChallengeInfo->fMidRange;
    farThreshold = session->pRivalChallengeInfo->fFarRange;
  } else if (rival != nullptr) {
    middleThoreshld = rival->fMlgRangeMid;
    farThreshold = rival->fMlgRangeFar;
  }
  condition.initialize();
}

void cMonologue::stopVoice() {
  // The player belongs to the application, so it is stopped and forgotten here, not deleted.
  stopAtOnce(pVoicePlayer);
  pVoicePlayer = nullptr;
}

void cMonologue::terminate() {
  state = kSTATE_INIT;
  pRace = nullptr;
  if (cApplication* app = cApplication::pInst) {
    // Undoes the ducking directly, since no further tick will fade the music back up.
    setMusicVolume(app->ucVolume[2][kStoryMusic]);
    app->fDuckGain = 1.0f;
  }
  stopVoice();
  // Both point to lines inside the sets and must be cleared before the sets are.
  pPlaying = pRequested = nullptr;
  for (cMonologueResource& set : sets) set.terminate();
}

void cMonologue::execute() {
  // Tested on every tick before the switch, so the end of the race overrides whatever state a
  // handler chose.
  if (pRace != nullptr && pRace->slState == cRace::kRACE_STATE_END) state = kSTATE_ABORT;
  // Must run before the handlers, because a request made in them tests its lines against this
  // condition.
  condition.execute();
  switch (state) {
    case kSTATE_INIT: execInit(); break;
    case kSTATE_START: execStart(); break;
    case kSTATE_WAIT: execWait(); break;
    case kSTATE_RACE: execRace(); break;
    case kSTATE_CHECKPOINT: execCheckpoint(); break;
    case kSTATE_CHECKPOINT_WAIT: execCheckpointWait(); break;
    case kSTATE_ALMOST_GOAL: execAlmostGoal(); break;
    case kSTATE_GOAL: execGoal(); break;
    default: execAbort(); break;
  }
  // Comes after the handlers, so a request made in this tick can be acted on at once and the face
  // it leads to is shown in the same tick.
  manageVoiceRequest();
  manageFace();
}

void cMonologue::execInit() {
  state = kSTATE_START;
  distanceClass = 3;
  courseNumber = 0;
  // Position 0 is undecided, 1 means that the local car is behind and 2 that it is ahead.
  position = 0;
  changeTime = 0;
  lastPeriod = -1;
  changed = false;
  lapCount = checkpointCount = 0;
  requestLife = 0;
  pRequested = nullptr;
  requestedRow = -1;
  pPlaying = nullptr;
  pVoicePlayer = nullptr;
  playingRow = -1;
  partIndex = -1;
  coolDown = 0;
  duckStep = 0;
  // The level runs from 255, full music, to 0, fully lowered; duckStep is its change per step, and
  // 0 means no fade is running.
  duckLevel = 255;
  const cGameSession* session = cGameSession::_pInstance;
  voiceSwitch = session != nullptr && (session->aucPlayerOptions[1] & 0x0F) != 0;
  shownFace = wantedFace = 0;
  // Lies so far back that the hold in manageFace cannot delay a face at the start of a race.
  faceTime = -100000;
}

void cMonologue::execStart() {
  if (raceTime() < startWaitTime) return;
  courseNumber = pRace != nullptr ? static_cast<int32_t>(pRace->getCourseKey() & 0xFF) : 0;
  requestVoice(0);
  state = kSTATE_WAIT;
}

void cMonologue::execWait() {
  changed = false;
  if (raceTime() > startSilentTime - 1) state = kSTATE_RACE;
}

// Turns the signed gap, negative when behind, into position and distance class. With thresholds 40
// and 100, gaps of -30, -70 and -150 give classes 4, 5 and 6 when behind; 30, 70 and 150 give 2, 1
// and 0 when ahead. The side changes only once the gap passes overtakeTolerance on the other side,
// so cars level with each other do not trigger overtakes back and forth.
void cMonologue::getBattle(float x) {
  changed = false;
  const float M = middleThoreshld, F = farThreshold;
  bool change = false;
  if (position == 1) {
    distanceClass = x >= -M ? 4 : (x >= -F ? 5 : 6);
    if (x >= overtakeTolerance) {
      position = 2;
      change = true;
    }
  } else if (position == 2) {
    distanceClass = x <= M ? 2 : (x <= F ? 1 : 0);
    if (x <= -overtakeTolerance) {
      position = 1;
      change = true;
    }
  } else if (x <= -overtakeTolerance) {
    // The first side taken is not an overtake: changed stays false and no line is requested for
    // it.
    position = 1;
  } else if (x >= overtakeTolerance) {
    position = 2;
  }
  if (change) {
    // An overtake restarts the clock of the periodic lines and forgets the last period served.
    changeTime = raceTime();
    changed = true;
    lastPeriod = -1;
  }
}

bool cMonologue::isJustChecked() {
  if (pRace == nullptr) return false;
  const cCourseProgress& p = pRace->aProgress[pRace->slLocalSlot & 1];
  if (p.slLap == lapCount && p.slSection == checkpointCount) return false;
  // The new lap and section are stored, so each crossing is reported once. fits also uses them to
  // choose a line's stage.
  lapCount = p.slLap;
  checkpointCount = p.slSection;
  return true;
}

void cMonologue::notifyOvertakeStatus(long pos) {
  const cActor* own = pRace != nullptr ? pRace->getLocalActor() : nullptr;
  iCarProgram* program = own != nullptr ? own->pCarProgram : nullptr;
  // Only a player's car program takes the notices; they are added to the bits already waiting
  // there.
  if (program == nullptr || program->slKind != iCarProgram::kKIND_PLAYER_CAR) return;
  if (pos == 1) program->ulStoryEvents |= iCarProgram::kNOTICE_BEHIND;
  if (pos == 2) program->ulStoryEvents |= iCarProgram::kNOTICE_AHEAD;
}

void cMonologue::execRace() {
  if (pRace == nullptr) return;
  getBattle(pRace->fGap);
  // A crossing takes the whole tick: the overtake and periodic requests below are not reached.
  if (isJustChecked()) {
    state = kSTATE_CHECKPOINT;
    return;
  }
  if (changed) {
    requestVoice(position == 1 ? 3 : 4);
    notifyOvertakeStatus(position);
  } else if (position == 1 || position == 2) {
    const int32_t t = raceTime() - changeTime;
    // Integer division numbers the periods: if the offset were 2000 and the period 10000, t = 5000
    // would give 0 and t = 12000 would give 1. Period 0 requests nothing, and lastPeriod limits
    // each later one to a single request.
    const int32_t period = (t - voiceOffsetTime) / voicePeriod;
    if (period != 0 && period != lastPeriod) {
      requestVoice(position == 1 ? 1 : 2);
      lastPeriod = period;
    }
  }
  const int32_t own = pRace->slLocalSlot & 1;
  // Either car coming near the goal is enough, not just the local one.
  if (pRace->aProgress[own].fDistanceToGo <= goalModeThreshold ||
      pRace->aProgress[1 - own].fDistanceToGo <= goalModeThreshold) {
    state = kSTATE_ALMOST_GOAL;
  }
  // Stands last so that a finished race wins over the state set just above.
  if (pRace->slState == cRace::kRACE_STATE_GOAL) state = kSTATE_GOAL;
}

void cMonologue::execCheckpoint() {
  if (pRace == nullptr) return;
  const int32_t own = pRace->slLocalSlot & 1;
  // The remark waits until some time after the crossing; until then the state is kept and the test
  // repeated each tick.
  if (raceTime() - pRace->aslLastCrossing[own] <= checkPointTime) return;
  const MONOLOGUE::VOICEHEADER* line = requestVoice(pRace->fGap < 0.0f ? 5 : 6);
  // With no fitting line there is nothing to keep silent for, so the race state resumes at once.
  state = line != nullptr ? kSTATE_CHECKPOINT_WAIT : kSTATE_RACE;
}

void cMonologue::execCheckpointWait() {
  if (pRace == nullptr) return;
  const int32_t own = pRace->slLocalSlot & 1;
  if (raceTime() - pRace->aslLastCrossing[own] <= checkPointSilentTime) return;
  state = kSTATE_RACE;
  // Periodic lines count anew from the end of the silence, not from the last overtake.
  changeTime = raceTime();
}

void cMonologue::execAlmostGoal() {
  if (pRace == nullptr) return;
  getBattle(pRace->fGap);
  // Near the goal only overtakes are commented on. The state itself also matters: it makes fits
  // ask for the goal flag instead of a stage.
  if (changed) requestVoice(position == 1 ? 3 : 4);
  if (pRace->slState == cRace::kRACE_STATE_GOAL) state = kSTATE_GOAL;
}

void cMonologue::execAbort() {
  // Lowers the volume a little on each tick, so a line still playing fades out instead of breaking
  // off.
  if (pVoicePlayer != nullptr) ADXCS_SetOutVol(pVoicePlayer->adxcs, ADXCS_GetOutVol(pVoicePlayer->adxcs) - 5);
  pRequested = nullptr;
  requestedRow = -1;
  requestLife = 0;
}

MONOLOGUE::VOICEHEADER* cMonologue::requestVoice(long row) {
  int32_t life = requestLifeTime;
  // An overtake line cuts off whatever is playing and skips the cool-down, unless the line playing
  // is of the same row.
  if ((row == 3 || row == 4) && row != playingRow) {
    stopVoice();
    pPlaying = nullptr;
    playingRow = -1;
    coolDown = 0;
    life = overtakeRequestLifeTime;
  }
  // Replaces any waiting request, even when no line is found. The chosen line is already marked as
  // used here, whether or not it gets to play before its life runs out.
  pRequested = getVoice(row);
  requestedRow = static_cast<int32_t>(row);
  requestLife = life;
  return pRequested;
}

bool cMonologue::fits(long row, const MONOLOGUE::VOICEHEADER* line) const {
  if (line == nullptr || !line->valid || line->parts.empty()) return false;
  // Stages beyond 3 would fall on the goal and course bits: they fit no line.
  const int32_t stage = lapCount > checkpointCount ? lapCount : checkpointCount;
  if (state != kSTATE_ALMOST_GOAL && (stage < 0 || stage > 3)) return false;
  // Stages 0 to 3 ask for bits 8, 16, 32 and 64: lap 1 with section 2 is stage 2 and needs bit 32.
  const uint32_t stageBit = state == kSTATE_ALMOST_GOAL ? kFLAG_GOAL : 1u << (3 + stage);
  if ((line->flags & stageBit) == 0) return false;
  if (distanceClass < 0 || distanceClass > 6 || (line->flags & static_cast<uint32_t>(distanceFlagTbl[distanceClass])) == 0) {
    return false;
  }
  if (courseNumber < 0 || courseNumber > 7 || (line->flags & courseFlagTbl[courseNumber]) == 0) return false;
  if (!condition.testCondition(&line->condition)) return false;
  char speaker[64];
  // The speaker is the first cue up to its last underscore, "foo" for "foo_03", and is compared
  // with the base name of the row's file.
  std::snprintf(speaker, sizeof speaker, "%s", line->parts[0].cue);
  if (char* cut = std::strrchr(speaker, '_')) *cut = '\0';
  const bool own = std::strcmp(speaker, sets[row].getBaseName()) == 0;
  // A line by the set's own speaker must not carry the flag, and a line by another speaker must.
  return own ? (line->flags & kFLAG_OTHER_SPEAKER) == 0 : (line->flags & kFLAG_OTHER_SPEAKER) != 0;
}

MONOLOGUE::VOICEHEADER* cMonologue::getVoice(long row) {
  // This check also protects fits, which uses the row as an index without testing it.
  if (row < 0 || row >= kSets) return nullptr;
  cMonologueResource& set = sets[row];
  bool freed = false;
  for (int32_t repetition = 0; repetition < 4; ++repetition) {
    long p = -1;
    while (MONOLOGUE::VOICEHEADER* line = set.findNextUnused(p)) {
      if (!fits(row, line)) continue;
      line->flags |= kFLAG_USED;
      return line;
    }
    // No unused line fits, so used lines that may repeat and fit right now lose their mark and the
    // search runs again. Lines without the repeat flag are never freed and are chosen once per
    // load.
    for (int32_t j = 0; j < static_cast<int32_t>(set.getTryOrder().size()); ++j) {
      MONOLOGUE::VOICEHEADER* line = set.getTried(j);
      if (line == nullptr || (line->flags & kFLAG_REPEAT) == 0 || (line->flags & kFLAG_USED) == 0 || !fits(row, line)) continue;
      line->flags &= ~kFLAG_USED;
      freed = true;
    }
    if (!freed) break;
  }
  return nullptr;
}

bool cMonologue::doDucking() {
  if (duckStep != 0) {
    duckLevel += duckStep;
    // Reaching either end clamps the level and ends the fade by zeroing the step.
    if (duckLevel >= 256) {
      duckLevel = 255;
      duckStep = 0;
    } else if (duckLevel < 0) {
      duckLevel = 0;
      duckStep = 0;
    }
    if (cApplication* app = cApplication::pInst) {
      const int32_t N = app->ucVolume[2][kStoryMusic], L = app->ucVolume[2][kStoryMusicLowered];
      // Interpolates between the lowered and the normal music volume: with L = 100 and N = 200,
      // level 255 gives 200, level 127 gives 149 and level 0 gives 100.
      int32_t v = L + (N - L) * duckLevel / 255;
      v = v < 0 ? 0 : (v > 255 ? 255 : v);
      setMusicVolume(static_cast<uint8_t>(v));
      app->fDuckGain = static_cast<float>(duckLevel) / 255.0f;
    }
  }
  return duckStep == 0;
}

bool cMonologue::startDucking() {
  // A fade already going down is left alone, so calling this repeatedly does not disturb it.
  if (duckStep >= 0) duckStep = -bgmVolFadeOutRatio;
  return duckLevel < 16;
}

bool cMonologue::endDucking() {
  if (duckStep > 0) return duckLevel >= 240;
  duckStep = bgmVolFadeInRatio;
  return false;
}

void cMonologue::manageVoiceRequest() {
  cApplication* app = cApplication::pInst;
  caPlayAHX* voice = app != nullptr ? app->pAHX[0] : nullptr;
  // 1.
  if (pRace != nullptr && pRace->slState == cRace::kRACE_STATE_RACING && voiceSwitch && duckStep != 0) doDucking();
  // 2.
  // A line started without a voice player (no sound kit) has nothing to wait for.
  if (pVoicePlayer != nullptr || pPlaying != nullptr) {
    // A missing player counts as stopped, so a line without sound moves on by one part per tick
    // and still comes to its end.
    const int32_t status = pVoicePlayer != nullptr ? ADXCS_GetStat(pVoicePlayer->adxcs) : ADXCS_STAT_STOP;
    if (status == ADXCS_STAT_PLAYEND || status == ADXCS_STAT_STOP) {
      ++partIndex;
      if (pPlaying == nullptr || partIndex >= static_cast<int32_t>(pPlaying->parts.size())) {
        wantedFace = 0;
        pPlaying = nullptr;
        playingRow = -1;
        pVoicePlayer = nullptr;
        // The next line cannot start until this has run down, which puts a pause between two
        // lines.
        coolDown = kCoolDown;
      } else {
        cMonologueVoice(pPlaying).play(pVoicePlayer, partIndex);
        // Face numbers in the file are one higher than the patterns shown: 1 stands for pattern 0.
        wantedFace = pPlaying->parts[static_cast<size_t>(partIndex)].face - 1;
        // Within a line the face has to follow the part being spoken, so the minimum display time
        // is skipped.
        faceAtOnce = true;
      }
    }
  }
  // A request waiting behind a playing line also ages, so that it is dropped when its moment has
  // passed.
  bool agePending = pPlaying != nullptr;
  // 4.
  if (pPlaying == nullptr) {
    if (pRequested == nullptr) {
      requestedRow = -1;
      requestLife = 0;
    } else if (coolDown > 0) {
      // Requests lose life during the cool-down as well, and may expire before they are ever
      // tried.
      if (--requestLife < 1) {
        pRequested = nullptr;
        requestedRow = -1;
      }
    } else {
      if (duckStep >= 0) duckStep = -bgmVolFadeOutRatio;
      // The voice starts only when the music is almost fully down. Until then the request stays
      // pending, and its life keeps running in the ageing step below.
      if (duckLevel <= 15) {
        partIndex = 0;
        pVoicePlayer = cMonologueVoice(pRequested).play(voice, 0);
        wantedFace = pRequested->parts.empty() ? 0 : pRequested->parts[0].face - 1;
        faceAtOnce = false;
        // The request becomes the playing line, so the ageing step then finds none pending and
        // resets the row and life.
        pPlaying = pRequested;
        playingRow = requestedRow;
        pRequested = nullptr;
        requestedRow = -1;
      }
      agePending = true;
    }
  }
  // 5.
  if (agePending) {
    if (pRequested != nullptr) {
      if (--requestLife < 1) {
        pRequested = nullptr;
        requestedRow = -1;
      }
    } else {
      requestedRow = -1;
      requestLife = 0;
    }
  }
  // 6.
  if (pPlaying == nullptr && pRequested == nullptr && duckStep <= 0) duckStep = bgmVolFadeInRatio;
  // 7.
  if (coolDown > 0) --coolDown;
}

void cMonologue::manageFace() {
  if (wantedFace != shownFace) {
    // A face other than 0 stays until more than 1000 units of race time have passed since it
    // appeared. wantedFace keeps the new one meanwhile, so the change is delayed, not lost.
    const bool hold = shownFace != 0 && !faceAtOnce && raceTime() <= faceTime + 1000;
    if (!hold) {
      shownFace = wantedFace;
      faceTime = raceTime();
      faceAtOnce = false;
    }
  }
  // The race display's right block shows the new pattern on its next tick.
  cVostGamePack* pack = cVostPackManager::getGamePack();
  cVost2DRightBlock* block = pack != nullptr ? pack->pRightBlock : nullptr;
  // The block is touched only when the pattern differs, because clearing the flag makes it set the
  // pattern again.
  if (block != nullptr && block->slFacePattern != shownFace) {
    block->slFacePattern = shownFace;
    block->bFacePatternSet = false;
  }
}
