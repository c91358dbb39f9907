/*
 * Shows the gap to the rival, the names and driver details or, in mode 4, the record times to
 * beat. initialize picks the branch for the mode and clears the written state, startRightBlock
 * shows the effect and sets a deadline, and tick then runs the routine for the mode. When the
 * deadline passes, swapParam selects the driver lists and blanks the information lines, after
 * which setInformation fills them again. Flags and shown copies keep unchanged values from being
 * written every frame. updateSectionTime feeds the differences that mode 4 displays.
 */
#include "game/race_screens/Vost2DRightBlock.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/race_screens/RaceScreensUtil.h"
#include "game/race_screens/RaceText.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostModuleIds.h"
#include "game/screens2d/VostPath.h"
#include "game/util/FileUtil.h"
#include "game/util/Utility.h"
#include "game/vostmodules/velm_list_draw.h"

using racescreens::hide;
using racescreens::now;
using racescreens::show;

namespace {

constexpr int32_t kSwapParamDelay = 333;
constexpr int32_t kGradeSwapGap = 500;
constexpr float kSwitchGap = 4.2f;
constexpr float kInfoPageFrames = 180.0f;
constexpr uint32_t kRivalChallengeFlag = 0x10;

// Subtracting as unsigned and reading the sign keeps the order right when the clock wraps: a =
// -2147483648 is one step later than b = 2147483647, although a plain comparison would say the
// opposite.
bool later(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) > 0; }

void copyText(char* out, size_t size, const char* in) {
  std::snprintf(out, size, "%s", in != nullptr ? in : "");
}

}  // namespace

// The data tree's story rivals, by rival number.
const char* const cVost2DRightBlock::cFaceTable[kRivalFaces] = {
    "RAC_K_020_rivalface_Rookie_R8.zfo",
    "RAC_K_020_rivalface_Drifter_R8.zfo",
    "RAC_K_020_rivalface_Veteran_R8.zfo",
    "RAC_K_020_rivalface_Ace_R8.zfo",
};

const cVost2DRightBlock::sNameConversion cVost2DRightBlock::kNameConversion[2] = {
    {"Rookie", "Dale Rook"},
    {"Ace", "Juno Sterling"},
};

cVost2DRightBlock::cVost2DRightBlock() : pEffect(new cVostEffect(VOST_GAMEPATH(kResource))) {
  for (int32_t r = 0; r < kRecords; ++r) {
    slTotal[r] = kNoTime;
    slDiff[r] = kNoTime;
    for (int32_t s = 0; s < kSections; ++s) slRecordSection[r][s] = kNoTime;
  }
  for (int32_t& s : slPlayerSection) s = kNoTime;
  // Counting from construction holds back the first grade swap until 500 clock units have passed.
  slLastGradeSwap = now();
}

cVost2DRightBlock::~cVost2DRightBlock() {
  racescreens::endEffect(pEffect);
  // The block owns the face database that initRivalFace created, while the list module in the
  // effect was handed the same pointer; the effect is therefore ended first.
  if (pRivalFaceDB != nullptr) pRivalFaceDB->destroy();
  pRivalFaceDB = nullptr;
}

int32_t cVost2DRightBlock::encodeTime(int32_t ms) { return racescreens::encodeTime(ms); }

void cVost2DRightBlock::blank(int32_t key) { racetext::setFitText2SJIS(pEffect, key, ""); }

// Forgets what the time counters and the target name last showed, so the next time-attack tick
// compares against -1 and writes them afresh.
void cVost2DRightBlock::resetShown() {
  for (int32_t k = 0; k < 3; ++k) {
    slShownTotal[k] = -1;
    slShownDiff[k] = -1;
  }
  bTargetNameSet = false;
}

const char* cVost2DRightBlock::targetName(bool event, int32_t type) {
  static const char* const kNormal[3] = {"NATIONAL BEST", "CAR BEST", "STORE BEST"};
  static const char* const kEvent[3] = {"EVENT TARGET 1", "EVENT TARGET 2", "EVENT TARGET 3"};
  if (type < 0 || type > 2) return "";
  return event ? kEvent[type] : kNormal[type];
}

// A key of -1 marks a module the mode lacks, and setAdvantageAndName skips it. Mode 8 has no entry
// of its own, so there that method only moves the colour along.
cVost2DRightBlock::sKeys cVost2DRightBlock::keys() const {
  switch (slMode) {
    case 3: return {7, 2, 0, 8, 3};
    case 4: return bEvent ? sKeys{10, -1, -1, 11, -1} : sKeys{7, -1, -1, 8, -1};
    case 5:
    case 6: return {9, 4, 0, 10, 5};
    default: return {-1, -1, -1, -1, -1};
  }
}

void cVost2DRightBlock::initialize(long mode) {
  slMode = static_cast<int32_t>(mode);
  bRivalChallenge = false;
  bEvent = racescreens::isEventRace();
  switch (slMode) {
    case 3:
      if ((racescreens::raceFlags() & kRivalChallengeFlag) != 0) {
        bRivalChallenge = true;
        pEffect->initialize(7L);
      } else {
        pEffect->initialize(3L);
      }
      blank(3);
      blank(8);
      break;
    case 4:
      if (bEvent) {
        uint16_t flags = 0;
        // Both bits are needed: 0x5 and 0x15 pass, 0x4 alone does not. The result later picks the
        // layer surface and lets changeTATimeType switch.
        bEventBits02 = racescreens::currentEventFlags(flags) && (flags & 0x5u) == 0x5u;
        pEffect->initialize(6L);
        blank(11);
      } else {
        pEffect->initialize(5L);
        blank(8);
      }
      if (bEvent || racescreens::onlineUsable()) {
        slTimeType = 0;
        bTimeTypeLocked = false;
      } else {
        // Outside events and without a usable online state the target is fixed at type 2, and the
        // lock makes changeTATimeType return at once.
        slTimeType = 2;
        bTimeTypeLocked = true;
      }
      break;
    case 5:
    case 6:
      pEffect->initialize(4L);
      blank(5);
      blank(10);
      break;
    case 8:
      pEffect->initialize(3L);
      blank(3);
      blank(8);
      break;
    default:
      pEffect->initialize(3L);
      break;
  }
  hide(pEffect);
  fAdvantage = 0.0f;
  slRivalNo = 0;
  slFacePattern = 0;
  pRivalFaceDB = nullptr;
  bBlindAttack = false;
  fColorR = fColorG = fColorB = 1.0f;

  cRace* r = racescreens::race();
  // The rival's headlight is sampled once, here, and only in a race of exactly two actors. The
  // actors and their car states must exist before this call, and a light switched later does not
  // reach updateBlindAttack.
  bRivalLight = false;
  if (r != nullptr && r->slActorCount == 2) {
    const cActor* other = r->getOtherActor();
    bRivalLight = other != nullptr && other->pCurrentCarState != nullptr &&
                  (other->pCurrentCarState->flags & cCarState::kFLAG_HEADLIGHT) != 0;
  }
  // Takes bits 20 to 23 of the course word: 0x00300000 gives 3. A value of 0 rules out the blind
  // attack for the whole race.
  slTimeOfDay = static_cast<int32_t>((racescreens::courseWord() >> 20) & 0xFu);

  resetShown();
  shownAdvantage_ = sShownAdvantage{};
  slShownTimeType = -1;
  bPlayerNameSet = bRivalNameSet = bPlayerGradeSet = bRivalGradeSet = false;
  bPlayerAvatarSet = bRivalAvatarSet = bFaceDBSet = bFacePatternSet = false;
  bPlayerUvSet = bRivalUvSet = bInfoSet = false;
}

void cVost2DRightBlock::initRivalFace() {
  if (pRivalFaceDB != nullptr) return;
  // A rival number outside the table names no file.
  if (slRivalNo < 0 || slRivalNo >= kRivalFaces || cFaceTable[slRivalNo] == nullptr) return;
  char path[kVostPathSize];
  std::snprintf(path, sizeof path, "%s%s", VOST_PATH("Resource", "RAC_K_000/"), cFaceTable[slRivalNo]);
  pRivalFaceDB = cFileUtil::createSceneDatabaseFromFile(path);
  if (pRivalFaceDB == nullptr) return;
  pRivalFaceDB->deleteTextureFile();
  if (cRenderer* renderer = cRenderer::getInstance()) {
    // The batch object lives to the end of this block, so the textures are all cached within its
    // scope.
    const cRenderer::cUploadBatch batch;
    for (int32_t t = 0; t < pRivalFaceDB->texture._size; ++t) renderer->cacheTexture(pRivalFaceDB->texture[t]);
  }
}

void cVost2DRightBlock::setRivalName(const char* name) {
  // Clearing the flag makes the next tick write the new name; without it the old one would stay on
  // screen.
  bRivalNameSet = false;
  const char* shown = name != nullptr ? name : "";
  for (const sNameConversion& c : kNameConversion) {
    if (std::strncmp(shown, c.stored, kTextSize - 1) == 0) {
      shown = c.shown;
      break;
    }
  }
  copyText(strRivalName, sizeof strRivalName, shown);
}

void cVost2DRightBlock::startRightBlock() {
  if (bStarted) return;
  bStarted = true;
  show(pEffect);
  // While this deadline is pending, tickTimeAttack writes nothing. The other modes already run,
  // and their information lines are blanked and refilled when it passes.
  slSwapParamTime = now() + kSwapParamDelay;
  // 0 means none pending.
  if (slSwapParamTime == 0) slSwapParamTime = 1;
}

void cVost2DRightBlock::tick() {
  if (!bStarted) return;
  if (slSwapParamTime != 0 && later(now(), slSwapParamTime)) {
    slSwapParamTime = 0;
    swapParam();
    // swapParam has just blanked the information lines, so the flag must drop for setInformation
    // to write them again in this same tick.
    bInfoSet = false;
  }
  switch (slMode) {
    case 3: tickStory(); break;
    case 4: tickTimeAttack(); break;
    case 5:
    case 6: tickBattle(); break;
    case 8: tickTest(); break;
    default: break;
  }
}

void cVost2DRightBlock::tickTest() {
  setAdvantageAndName();
  swapGrade();
  updateBlindAttack();
  setInformation();
}

void cVost2DRightBlock::tickStory() {
  setAdvantageAndName();
  if (!bPlayerAvatarSet) bPlayerAvatarSet = pEffect->setPrimitiveDraw2_Texture(5, pPlayerAvatar, true);
  // The face database may arrive after the start. Until it exists and module 1 can be found, this
  // step is simply tried again each tick, independently of the pattern below.
  if (!bFaceDBSet && pRivalFaceDB != nullptr) {
    auto* list = static_cast<_velmListDraw2*>(pEffect->findMom(1, vostmom::kListDraw2));
    if (list != nullptr) {
      list->setSceneDatabaseTex(pRivalFaceDB);
      bFaceDBSet = true;
    }
  }
  if (!bFacePatternSet) bFacePatternSet = pEffect->setPatternListDraw2(1, 0, slFacePattern, true);
  if (!bPlayerUvSet) bPlayerUvSet = pEffect->setUvControl(4, 0, true);
  if (!bPlayerGradeSet) bPlayerGradeSet = pEffect->setPatternListDraw2(6, 0, slPlayerGrade, true);
  swapGrade();
  updateBlindAttack();
  setInformation();
}

void cVost2DRightBlock::tickBattle() {
  setAdvantageAndName();
  if (!bPlayerAvatarSet) bPlayerAvatarSet = pEffect->setPrimitiveDraw2_Texture(7, pPlayerAvatar, true);
  if (!bRivalAvatarSet) bRivalAvatarSet = pEffect->setPrimitiveDraw2_Texture(2, pRivalAvatar, true);
  if (!bPlayerGradeSet) bPlayerGradeSet = pEffect->setPatternListDraw2(8, 0, slPlayerGrade, true);
  if (!bRivalGradeSet) bRivalGradeSet = pEffect->setPatternListDraw2(3, 0, slRivalGrade, true);
  if (!bPlayerUvSet) bPlayerUvSet = pEffect->setUvControl(6, 0, true);
  if (!bRivalUvSet) bRivalUvSet = pEffect->setUvControl(1, 0, true);
  swapGrade();
  updateBlindAttack();
  setInformation();
}

void cVost2DRightBlock::setAdvantageAndName() {
  const sKeys k = keys();
  float g = 0.25f;
  float b = 0.0f;
  if (!bBlindAttack) {
    // Maps a gap of -3 to 0 onto 0 to 1, with green kept 0.25 above blue. At -1.5, e is 0.5 and
    // the target is green 0.75, blue 0.5. Any lead gives white, while a gap below -3 or a blind
    // attack keeps the orange set above.
    const float e = (fAdvantage + 3.0f) / 3.0f;
    if (e > 1.0f) {
      g = 1.0f;
      b = 1.0f;
    } else if (e >= 0.0f) {
      g = std::fmin(e + 0.25f, 1.0f);
      b = e;
    }
  }
  fColorR = 1.0f;
  // Each call covers a fifth of the remaining way, so blue falling from 1 to 0 goes 0.8, 0.64 and
  // on. The snap below ends the approach at 0 and 1, which would otherwise keep changing the
  // colour and cause a write every frame.
  fColorG += (g - fColorG) * 0.2f;
  fColorB += (b - fColorB) * 0.2f;
  for (float* c : {&fColorG, &fColorB}) {
    if (*c > 0.99f) *c = 1.0f;
    if (*c < 0.01f) *c = 0.0f;
  }

  if (k.advantage >= 0) {
    sShownAdvantage& shown = shownAdvantage_;
    if (fColorG != shown.g || fColorB != shown.b) {
      // The shown values move only on success, so a colour refused by the effect is still seen as
      // different next time.
      if (pEffect->setCounterDraw2_Color(k.advantage, 1.0f, fColorG, fColorB, 1.0f)) {
        shown.g = fColorG;
        shown.b = fColorB;
      }
    }
    if (shown.blind != (bBlindAttack ? 1 : 0) && pEffect->setCounterDraw2_SpacialState(k.advantage, bBlindAttack)) {
      shown.blind = bBlindAttack ? 1 : 0;
    }
    // The special texture is taken from the counter's own minus texture, and while that query
    // gives a negative number the step is repeated on later ticks.
    if (!shown.special) {
      const int32_t minus = pEffect->getCounterDraw2_MinusTexture(k.advantage);
      if (minus >= 0) shown.special = pEffect->setCounterDraw2_SpacialTexture(k.advantage, minus);
    }
    // A gap that is not a number counts as none.
    const float tenths = std::isfinite(fAdvantage) ? 10.0f * fAdvantage : 0.0f;
    int32_t value;
    // The limits are tested as floats before the conversion, because converting a float outside
    // the int32_t range is undefined. Inside them the cast drops the fraction toward zero: 4.27
    // gives 42 and -0.05 gives 0.
    if (tenths >= static_cast<float>(kAdvantageLimit)) {
      value = kAdvantageLimit;
    } else if (tenths <= -static_cast<float>(kAdvantageLimit)) {
      value = -kAdvantageLimit;
    } else {
      value = static_cast<int32_t>(tenths);
    }
    if (value != shown.value && pEffect->setCounterDraw2(k.advantage, value)) shown.value = value;
  }

  if (!bPlayerNameSet && k.playerName >= 0) {
    racetext::setFitFontSlot(pEffect, k.playerName, 0);
    bPlayerNameSet = racetext::setFitText2SJIS(pEffect, k.playerName, strPlayerName);
  }
  if (!bRivalNameSet && k.rivalName >= 0) {
    bRivalNameSet = slMode == 3 && vostIsChinese() ? racetext::setFitText2(pEffect, k.rivalName, strRivalName, true)
                                                   : racetext::setFitText2SJIS(pEffect, k.rivalName, strRivalName);
  }
}

void cVost2DRightBlock::swapGrade() {
  const int32_t t = now();
  // At least 500 clock units must lie between two swaps, which keeps a quick change of lead from
  // cutting the running animation short.
  if (static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(slLastGradeSwap)) < kGradeSwapGap) return;
  cRace* r = racescreens::race();
  // The two thresholds form a dead band. Once ahead at more than 4.2, the state holds through 0
  // and down to -4.2, and only a gap below that swaps back, so cars running side by side do not
  // flicker.
  if (fAdvantage > kSwitchGap && !bAhead) {
    pEffect->swapMomlist(0UL, 0UL, 1UL, 1L);
    bAhead = true;
    slLastGradeSwap = t;
    // 1 - slLocalSlot is the other car's slot, which assumes slots 0 and 1: the count goes to the
    // car that was passed.
    if (r != nullptr) r->logger.incOverTaken(1 - r->slLocalSlot);
  } else if (fAdvantage < -kSwitchGap && bAhead) {
    pEffect->swapMomlist(0UL, 0UL, 2UL, 1L);
    bAhead = false;
    slLastGradeSwap = t;
    if (r != nullptr) r->logger.incOverTaken(r->slLocalSlot);
  }
}

void cVost2DRightBlock::updateBlindAttack() {
  if (bRivalLight || slTimeOfDay == 0) {
    bBlindAttack = false;
  } else if (fAdvantage > kSwitchGap) {
    bBlindAttack = true;
  } else if (fAdvantage < -kSwitchGap) {
    // Between -4.2 and 4.2 neither branch applies and the previous state stays.
    bBlindAttack = false;
  }
}

void cVost2DRightBlock::setInformation() {
  if (!cTimer::isPaused()) {
    const int32_t step = static_cast<int32_t>(static_cast<uint32_t>(cTimer::_nFrameTime) - static_cast<uint32_t>(cTimer::_nPrev));
    // A timer step of 50 adds 3 frames, so a page turns once slightly more than 3000 timer units
    // have been counted. A pause stops the count, but a page still waiting to be written is
    // written even then.
    fInfoFrames += static_cast<float>(step) * 0.06f;
    if (fInfoFrames > kInfoPageFrames) {
      bInfoSet = false;
      slInfoPage = (slInfoPage + 1) % 3;
      fInfoFrames = 0.0f;
    }
  }
  if (bInfoSet) return;
  const sKeys k = keys();
  const bool japanese = isLanguageJapanese();
  const bool line2 = slMode != 4;
  bool ok = true;
  // The call stands before "&& ok" on purpose: the other order would skip the remaining lines
  // after one failure. A single failure leaves bInfoSet false and the whole page is written again
  // next tick.
  auto sjis = [&](int32_t key, const char* text) { ok = racetext::setFitText2SJIS(pEffect, key, text) && ok; };
  auto rivalTeamOrCar = [&]() { sjis(k.line2, strRivalTeamName[0] != '\0' ? strRivalTeamName : strRivalCarName); };
  auto page1Line2 = [&]() {
    if (slMode == 3) {
      if (strRivalTeamName[0] != '\0') {
        ok = racetext::setFitText2(pEffect, k.line2, strRivalTeamName, true) && ok;
      } else {
        sjis(k.line2, strRivalCarName);
      }
    } else {
      rivalTeamOrCar();
    }
  };
  switch (slInfoPage) {
    case 0:
      ok = racetext::setFitFontSlot(pEffect, k.line1, 0) && ok;
      sjis(k.line1, strCarName);
      if (line2) sjis(k.line2, strRivalCarName);
      break;
    case 1:
      // The player's own team name appears only when the language is Japanese; in every other
      // case, or with no team, the car name takes its place. The rival's line has no such language
      // test.
      if (strTeamName[0] != '\0' && japanese) {
        sjis(k.line1, strTeamName);
      } else {
        ok = racetext::setFitFontSlot(pEffect, k.line1, 0) && ok;
        sjis(k.line1, strCarName);
      }
      if (line2) page1Line2();
      break;
    default:
      // Mode 6 never shows an area name, so its third page falls back to the team and then to the
      // car.
      if (slMode != 6 && strAreaName[0] != '\0' && japanese) {
        sjis(k.line1, strAreaName);
      } else {
        sjis(k.line1, strTeamName[0] != '\0' && japanese ? strTeamName : strCarName);
      }
      if (line2) {
        if (slMode != 6 && strRivalAreaName[0] != '\0') {
          sjis(k.line2, strRivalAreaName);
        } else {
          rivalTeamOrCar();
          if (slMode == 3) page1Line2();
        }
      }
      break;
  }
  bInfoSet = ok;
}

namespace {

// The driver fields the group lists show, from a character's player record.
struct sDriverParam {
  const iPlayerRecord* record = nullptr;
  uint32_t teamRankList() const {
    // A second ID of -1 gives list 0 whatever the rank bits hold. Otherwise the low six bits
    // decide: 0x42 yields rank 2 and list 2, while 0x03 yields rank 3 and list 0.
    if (record == nullptr || record->getSecondID() == -1) return 0;
    const uint32_t rank = record->getRecordValue16() & 0x3Fu;
    return rank == 1 || rank == 2 ? rank : 0;
  }
  uint32_t teamMarkList() const {
    return record != nullptr && record->getSecondID() != -1 && (record->getRecordValue16() & 0x80u) != 0 ? 1 : 0;
  }
  uint32_t statusSignList() const { return record != nullptr && (record->getStatusWord() & 0x80000000u) != 0 ? 1 : 0; }
};

sDriverParam driverOf(const cActor* actor) {
  sDriverParam p;
  if (actor != nullptr) p.record = iPlayerRecord::of(actor->pCharacter);
  return p;
}

}  // namespace

void cVost2DRightBlock::swapParam() {
  cGameSession* s = racescreens::session();
  cRace* r = racescreens::race();
  sDriverParam player = driverOf(r != nullptr ? r->getLocalActor() : nullptr);
  // Only the player falls back to the session's record. An opponent without a record keeps a null
  // pointer, which the sDriverParam methods turn into list 0.
  if (player.record == nullptr && s != nullptr) player.record = s->getCurrentPlayerRecord();
  const sDriverParam opponent = driverOf(r != nullptr ? r->getOtherActor() : nullptr);
  // A play without a registered player has no player record.
  const uint32_t unregistered = s == nullptr || s->getCurrentPlayerRecord() == nullptr ? 1 : 0;
  auto swap = [&](uint32_t group, uint32_t list) { pEffect->swapMomlist(0UL, group, list, 1L); };
  switch (slMode) {
    case 3:
      swap(2, unregistered);
      swap(4, player.teamRankList());
      swap(6, player.teamMarkList());
      swap(8, player.statusSignList());
      blank(3);
      blank(8);
      break;
    case 4:
      swap(8, player.statusSignList());
      blank(bEvent ? 11 : 8);
      break;
    case 5:
    case 6:
      // The player counts as unregistered with no record or with player ID 0, but the rival is
      // judged by a grade of 0 alone. slRivalGrade must therefore be set before the deadline
      // passes.
      swap(2, player.record == nullptr || player.record->getPlayerId() == 0 ? 1 : 0);
      swap(3, slRivalGrade == 0 ? 1 : 0);
      swap(4, player.teamRankList());
      swap(5, opponent.teamRankList());
      swap(6, player.teamMarkList());
      swap(7, opponent.teamMarkList());
      swap(8, player.statusSignList());
      swap(9, opponent.statusSignList());
      blank(5);
      blank(10);
      break;
    case 8:
      blank(3);
      blank(8);
      break;
    default:
      break;
  }
}

void cVost2DRightBlock::tickTimeAttack() {
  // Writing earlier would be undone in part, since swapParam blanks the information line when the
  // deadline passes.
  if (slSwapParamTime != 0) return;
  // Runs only when the type changes. With type 2, layers 0 and 3 take pattern 2 and layer 4 takes
  // pattern 6; in an event, layers 0 and 5 take 6 and layer 6 takes 10. The colour ID is the type
  // itself throughout.
  if (slTimeType != slShownTimeType) {
    slShownTimeType = slTimeType;
    const int32_t t = slTimeType;
    const uint32_t c = static_cast<uint32_t>(t);
    if (!bEvent) {
      for (int32_t key : {0, 3}) {
        pEffect->setLayerDraw2(key, 0, t, true);
        pEffect->setLayerDraw2_ColorID(key, 0, c);
      }
      pEffect->setLayerDraw2(4, 0, t + 4, true);
      pEffect->setLayerDraw2_ColorID(4, 0, c);
    } else {
      if (bEventBits02) {
        for (int32_t key : {0, 5, 6}) pEffect->setLayerDraw2_Surface(key, 1);
      }
      pEffect->setLayerDraw2_ColorID(4, 0, c);
      for (int32_t key : {0, 5}) {
        pEffect->setLayerDraw2(key, 0, t + 4, true);
        pEffect->setLayerDraw2_ColorID(key, 0, c);
      }
      pEffect->setLayerDraw2(6, 0, t + 8, true);
      pEffect->setLayerDraw2_ColorID(6, 0, c);
    }
    // The target's name depends on the type, so it has to be written again.
    bTargetNameSet = false;
  }
  // The target's name over its total (a missing module tries again next frame).
  if (!bTargetNameSet) bTargetNameSet = racetext::setFitText2SJIS(pEffect, kTargetKey, targetName(bEvent, slShownTimeType));
  if (!bPlayerNameSet) {
    const int32_t key = bEvent ? 10 : 7;
    racetext::setFitFontSlot(pEffect, key, 0);
    bPlayerNameSet = racetext::setFitText2SJIS(pEffect, key, strPlayerName);
  }
  setTotalTime();
  setSectionTime();
  setInformation();
}

void cVost2DRightBlock::setTotalTime() {
  const int32_t count = bEvent ? 3 : 2;
  const int32_t target = slTimeType >= 0 && slTimeType < kRecords ? slTimeType : 0;
  // The first row follows the selected target, while the next rows are fixed to records 3 and 4;
  // the last is used only in events. An out-of-range type falls back to record 0.
  const int32_t values[3] = {slTotal[target], slTotal[3], slTotal[4]};
  for (int32_t i = 0; i < count; ++i) {
    const int32_t key = i + 1;
    // A missing module leaves the shown value untouched, so the row is tried again on the next
    // tick.
    if (values[i] == slShownTotal[i] || pEffect->findMom(key, vostmom::kCounterDraw2) == nullptr) continue;
    if (values[i] == kNoTime) {
      pEffect->setCounterDraw2_SpacialState(key, true);
      pEffect->setCounterDraw2_SpacialTexture(key, kMissingTimeFace);
      slShownTotal[i] = values[i];
    } else {
      // The special state must be switched off here, as a row that had no time before still shows
      // the missing-time face.
      pEffect->setCounterDraw2_SpacialState(key, false);
      if (pEffect->setCounterDraw2(key, encodeTime(values[i]))) slShownTotal[i] = values[i];
    }
  }
}

void cVost2DRightBlock::setSectionTime() {
  const int32_t keysNormal[3] = {5, 6, -1};
  const int32_t keysEvent[3] = {7, 8, 9};
  const int32_t* keyOf = bEvent ? keysEvent : keysNormal;
  int32_t values[3] = {kNoTime, kNoTime, kNoTime};
  // Until updateSectionTime has stored a valid section, all rows stay at kNoTime and show the
  // missing-time face.
  if (slSection >= 0 && slSection < kSections) {
    const int32_t target = slTimeType >= 0 && slTimeType < kRecords ? slTimeType : 0;
    values[0] = slRecordSection[target][slSection] == kNoTime ? kNoTime : slDiff[target];
    values[1] = slDiff[3];
    values[2] = slDiff[4];
  }
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t key = keyOf[i];
    if (key < 0 || values[i] == slShownDiff[i] || pEffect->findMom(key, vostmom::kCounterDraw2) == nullptr) continue;
    slShownDiff[i] = values[i];
    if (values[i] == kNoTime) {
      pEffect->setCounterDraw2_SpacialState(key, true);
      pEffect->setCounterDraw2_SpacialTexture(key, kMissingTimeFace);
      pEffect->setCounterDraw2_Color(key, 1.0f, 1.0f, 1.0f, 1.0f);
      pEffect->setCounterDraw2(key, 0);
    } else {
      // A negative difference means the player is faster, and zeroing green and blue turns the
      // counter red. A tie or a slower time is white.
      const float c = values[i] < 0 ? 0.0f : 1.0f;
      pEffect->setCounterDraw2_SpacialState(key, false);
      pEffect->setCounterDraw2_Color(key, 1.0f, c, c, 1.0f);
      pEffect->setCounterDraw2(key, encodeTime(values[i]));
    }
  }
}

bool cVost2DRightBlock::updateSectionTime(long ms, long n) {
  // Four sections per record: a later section (a lap course reports them all) has no place.
  if (n < 0 || n >= kSections) return false;
  const int32_t section = static_cast<int32_t>(n);
  slPlayerSection[section] = static_cast<int32_t>(ms);
  slSection = section;
  int64_t player = 0;
  // Differences are cumulative. With player sections 30000 and 31000 against a record of 30500 and
  // 31200, the result is -500 after the first and 61000 - 61700 = -700 after the second. The
  // 64-bit sums hold four int32_t values without overflow.
  for (int32_t s = 0; s <= section; ++s) player += slPlayerSection[s];
  // The differences are kept for every record, not just the selected one, so changing the target
  // type needs no new calculation.
  for (int32_t r = 0; r < kRecords; ++r) {
    int64_t record = 0;
    for (int32_t s = 0; s <= section; ++s) record += slRecordSection[r][s];
    // A section without a time adds kNoTime, which lifts the sum to the limit or beyond as long as
    // the others are not negative, and the record then has no difference.
    slDiff[r] = record < kNoTime ? static_cast<int32_t>(player - record) : kNoTime;
  }
  if (slMode != 4) return false;
  bool result = false;
  const int32_t target = slTimeType >= 0 && slTimeType < kRecords ? slTimeType : 0;
  // Beating the selected target swaps in list 1 but does not set the result; only records 3 and,
  // in events, 4 make the method return true. The swaps share group 0 and are issued in the order
  // 1, 2, 3, so the last one beaten is requested last.
  if (slRecordSection[target][section] != kNoTime && slDiff[target] < 0) pEffect->swapMomlist(0UL, 0UL, 1UL, 1L);
  if (slDiff[3] < 0) {
    pEffect->swapMomlist(0UL, 0UL, 2UL, 1L);
    result = true;
  }
  if (bEvent && slDiff[4] < 0) {
    pEffect->swapMomlist(0UL, 0UL, 3UL, 1L);
    result = true;
  }
  return result;
}

void cVost2DRightBlock::changeTATimeType(bool forward) {
  if (bTimeTypeLocked) return;
  if (!bEvent) {
    // Steps through 0, 1 and 2 and wraps both ways: back from 0 gives 2, forward from 2 gives 0.
    // tickTimeAttack notices the new type by comparing it with slShownTimeType.
    slTimeType += forward ? 1 : -1;
    if (slTimeType < 0) slTimeType = 2;
    if (slTimeType > 2) slTimeType = 0;
    return;
  }
  // In an event the direction plays no part and type 1 is skipped: 0 becomes 2, and 2 becomes 0.
  if (bEventBits02 || slTotal[0] == slTotal[1]) slTimeType = slTimeType == 0 ? 2 : (slTimeType == 2 ? 0 : 2);
}
