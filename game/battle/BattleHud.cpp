// The battle races' driver texts on the race display.
#include "game/battle/BattleHud.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/EventInfo.h"
#include "game/app/seam/OnlineService.h"
#include "game/battle/BattleRules.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/race_screens/RaceText.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/VostStart.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"

namespace battle {

namespace {

// The level picks a pattern and is compared with kTopClass, so a class outside the range is shown
// as the lowest or the top one.
int32_t classLevel(const cPlayerData& p) { return std::clamp(p.driverClass.classIndex, 0, kTopClass); }

void carName(char* out, size_t size, const cPlayerData& p) {
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* car = cars != nullptr ? cars->getCarByID(p.getCurrentCarId()) : nullptr;
  // A car the table lacks shows no name.
  std::snprintf(out, size, "%.127s", car != nullptr && car->pszName != nullptr ? car->pszName.get() : "");
}

// The driver columns of one side of the start panel (-1: the side has none).
struct sSideColumns {
  int32_t name, team, cls, top, home, rate, counter, digit, battles, wins, losses, avatar, sticker;
};
// The values are matched to the members by position alone and all have one type, so two swapped
// entries would compile and fill the wrong fields.
constexpr sSideColumns kOwnColumns = {
    cVostStart::kSTART_NAME,          cVostStart::kSTART_TEAM,        cVostStart::kSTART_CLASS,
    cVostStart::kSTART_CLASS_TOP,     cVostStart::kSTART_HOME,        cVostStart::kSTART_WIN_RATE,
    cVostStart::kSTART_EVENT_COUNTER, cVostStart::kSTART_EVENT_DIGIT, cVostStart::kSTART_BATTLES,
    cVostStart::kSTART_WINS,          cVostStart::kSTART_LOSSES,      cVostStart::kSTART_AVATAR,
    cVostStart::kSTART_STICKER};
constexpr int32_t rival(int32_t column) { return column + cVostStart::kSTART_RIVAL_SHIFT; }
// The rival's name is not a column here, as fillStartPanel sets it through setRivalName, and the
// rival has no home line. The columns from the win rate on are the player's moved by one fixed
// shift.
constexpr sSideColumns kRivalColumns = {-1,
                                        cVostStart::kSTART_RIVAL_TEAM,
                                        cVostStart::kSTART_RIVAL_CLASS,
                                        cVostStart::kSTART_RIVAL_CLASS_TOP,
                                        -1,
                                        rival(cVostStart::kSTART_WIN_RATE),
                                        rival(cVostStart::kSTART_EVENT_COUNTER),
                                        rival(cVostStart::kSTART_EVENT_DIGIT),
                                        rival(cVostStart::kSTART_BATTLES),
                                        rival(cVostStart::kSTART_WINS),
                                        rival(cVostStart::kSTART_LOSSES),
                                        rival(cVostStart::kSTART_AVATAR),
                                        rival(cVostStart::kSTART_STICKER)};
// These two hold the shift in place: the last shifted column is the last of the table, and the
// first lies beyond the rival's separately named class column.
static_assert(rival(cVostStart::kSTART_STICKER) == cVostStart::kColumns - 1);
static_assert(rival(cVostStart::kSTART_WIN_RATE) > cVostStart::kSTART_RIVAL_CLASS_TOP);

// Gives -1 for a missing column or an unknown panel kind, so neither can index outside the table.
// Callers treat any negative key as a field the panel lacks.
int32_t keyOf(const cVostStart& start, int32_t column) {
  if (column < 0 || column >= cVostStart::kColumns || start.slKind < 0 || start.slKind >= cVostStart::kKinds) return -1;
  return cVostStart::soft_id_table[start.slKind][column];
}

// Without a network service the cabinet counts as not authorised.
bool authorised() {
  const iNetworkStatus* n = iNetworkStatus::get();
  return n != nullptr && n->isOstravAuthorized();
}

// Null for any other kind, and fillSide then leaves the battle numbers alone.
const sBattleRecord* recordOf(const cPlayerData& p, PANEL_RECORD kind) {
  switch (kind) {
    case kPANEL_STORE:
      return &p.storeBattle;
    case kPANEL_NET:
      return &p.netBattle;
    default:
      return nullptr;
  }
}

// Fills one side's fields. Each write first asks for the key, so the same code serves both sides
// and every panel kind, and passes over fields that are not there.
void fillSide(cVostStart& start, const cPlayerData& p, const sSideColumns& c, const sStartPanel& how) {
  cVostEffect* e = start.pDetail;
  const auto key = [&](int32_t column) { return keyOf(start, column); };
  char line[256];
  if (key(c.name) >= 0) racetext::setFitText2SJIS(e, key(c.name), p.driverName);
  if (key(c.team) >= 0) racetext::setFitText2SJIS(e, key(c.team), p.teamName);
  const int32_t level = classLevel(p);
  if (key(c.cls) >= 0) e->setPatternListDraw2(key(c.cls), 0, level, true);
  if (key(c.top) >= 0) e->setLayerDraw2_Enable(key(c.top), level == kTopClass);
  if (key(c.avatar) >= 0) {
    // Without a texture the avatar is left as it was, whereas a missing sticker is switched off.
    if (_sSerial::_sTexture* t = avatarTexture(p)) e->setPrimitiveDraw2_Texture(key(c.avatar), t, true);
  }
  if (key(c.sticker) >= 0) {
    if (p.teamSticker.pTexture != nullptr) {
      e->setPrimitiveDraw2_Enable(key(c.sticker), true);
      e->setPrimitiveDraw2_Texture(key(c.sticker), p.teamSticker.pTexture, true);
    } else {
      e->setPrimitiveDraw2_Enable(key(c.sticker), false);
    }
  }
  if (key(c.home) >= 0) {
    // The line starts empty and is drawn in any case, so an unauthorised cabinet blanks the home
    // field and does not keep earlier text.
    line[0] = '\0';
    if (authorised()) {
      if (how.networkHome) {
        std::snprintf(line, sizeof line, "%s %.*s", prefectureText(p.homeAreaID), cPlayerData::kStoreNameSize,
                      p.storeName);
      } else {
        std::snprintf(line, sizeof line, "%.*s", cPlayerData::kStoreNameSize, p.storeName);
      }
    }
    racetext::setFitText2SJIS(e, key(c.home), line);
  }
  // Event panels show a counter in place of the battle record, so this branch returns before the
  // numbers.
  if (how.record == kPANEL_EVENT) {
    const uint32_t counter = p.eventProgress.ulWords[0];
    if (key(c.counter) >= 0) {
      std::snprintf(line, sizeof line, "%u", counter);
      racetext::setFitText2SJIS(e, key(c.counter), line);
    }
    if (key(c.digit) >= 0) e->setLayerDraw2_Enable(key(c.digit), counter >= static_cast<uint32_t>(kEventDigitFrom));
    return;
  }
  const sBattleRecord* r = recordOf(p, how.record);
  if (r == nullptr) return;
  // Capped so that the unsigned subtraction below can't wrap: 5 games with 7 wins give 0 losses,
  // not about four billion.
  const uint32_t wins = std::min(r->wins, r->games);
  // Each count is limited while still unsigned, so the cast can't turn a large one negative.
  const struct {
    int32_t column;
    int32_t value;
  } numbers[] = {
      {c.rate, winRateDigits(r->games, r->wins)},
      {c.battles, static_cast<int32_t>(std::min<uint32_t>(r->games, INT32_MAX))},
      {c.wins, static_cast<int32_t>(std::min<uint32_t>(r->wins, kCountLimit))},
      {c.losses, static_cast<int32_t>(std::min<uint32_t>(r->games - wins, kCountLimit))},
  };
  for (const auto& n : numbers) {
    if (key(n.column) < 0) continue;
    std::snprintf(line, sizeof line, "%d", n.value);
    racetext::setFitText2SJIS(e, key(n.column), line);
  }
}

void fillEvent(cVostStart& start, const cEventInfo& info) {
  cVostEffect* e = start.pDetail;
  const int32_t name = keyOf(start, cVostStart::kSTART_EVENT_NAME);
  if (name >= 0) {
    // The two titles are in different encodings, and each needs the text call that matches it.
    if (vostIsChinese()) {
      racetext::setFitText2(e, name, info.strTitleUTF8, true);
    } else {
      racetext::setFitText2SJIS(e, name, info.strTitle);
    }
  }
  const int32_t variant = eventIconVariant(info.usFlags);
  for (int32_t i = 0; i < kEventIcons; ++i) {
    const int32_t k = keyOf(start, cVostStart::kSTART_EVENT_ICON + i);
    if (k >= 0) e->setPatternListDraw2(k, 0, variant, true);
  }
}

// 0 and -1 both mean no team, so two drivers without one are not team mates.
bool sameTeam(const cPlayerData& a, const cPlayerData& b) {
  return a.teamID != 0 && a.teamID != -1 && a.teamID == b.teamID;
}

}  // namespace

int32_t eventIconVariant(uint16_t flags) {
  // Only the scale bits count; the other event flags don't affect the icon, and any other scale
  // gets variant 0.
  switch (flags & event_flags::kScaleMask) {
    case event_flags::kScaleArea:
      return 2;
    case event_flags::kScalePrefecture:
      return 1;
    default:
      return 0;
  }
}

const char* prefectureText(int32_t index) {
  // An index outside the table shows the first or the last prefecture: -1 gives entry 0. The
  // result is never null, so callers can print it directly.
  const char* t = cPrefNameDB::getPrefName(std::clamp(index, 0, kPrefectures - 1));
  return t != nullptr ? t : "";
}

void areaLine(char* out, size_t size, const char* prefecture, const char* shop, size_t shopSize, uint32_t placeId) {
  if (out == nullptr || size == 0) return;
  // Emptied first, so an unknown prefecture or place leaves an empty line.
  out[0] = '\0';
  if (prefecture == nullptr || prefecture[0] == '\0' || placeId == kPlaceNone) return;
  // The length is bounded by shopSize, so the shop name may fill its array without a terminator.
  // With a null shop the prefecture stands alone, followed by the space.
  const size_t shopLength = shop != nullptr ? strnlen(shop, shopSize) : 0;
  std::snprintf(out, size, "%s %.*s", prefecture, static_cast<int>(shopLength), shop != nullptr ? shop : "");
}

void teamLine(char* out, size_t size, const char* team, uint16_t teamFlags) {
  if (out == nullptr || size == 0) return;
  const char* t = team != nullptr ? team : "";
  if (t[0] != '\0' && (teamFlags & kTEAM_FLAG_COLOURED) != 0) {
    // The marks take 14 characters and the name at most 100, so a buffer of 115 bytes always keeps
    // the closing mark. An empty name gets no marks at all.
    std::snprintf(out, size, "$c[FF9900FF]%.100s$c", t);
  } else {
    std::snprintf(out, size, "%.127s", t);
  }
}

_sSerial::_sTexture* avatarTexture(const cPlayerData& p) {
  const cAvatarData& a = p.avatar;
  // The framed picture is used only when a frame is chosen and its texture exists; otherwise the
  // plain one, which may be null.
  return a.frameId != 0xFF && a.pFramedTexture != nullptr ? a.pFramedTexture : a.pTexture;
}

void fillRightBlock(cVost2DRightBlock& block, const cPlayerData& own, const cPlayerData* rival, const char* rivalArea) {
  std::snprintf(block.strPlayerName, sizeof block.strPlayerName, "%.63s", own.driverName);
  block.slPlayerGrade = classLevel(own);
  carName(block.strCarName, sizeof block.strCarName, own);
  teamLine(block.strTeamName, sizeof block.strTeamName, own.teamName, own.teamFlag);
  const iOnlineValues* values = iOnlineValues::get();
  if (values != nullptr) {
    // The prefecture comes from the player's data, but the shop and the place from the cabinet's
    // online values.
    areaLine(block.strAreaName, sizeof block.strAreaName, prefectureText(own.homeAreaID), values->getStoreName(),
             cPlayerData::kStoreNameSize, values->getPlaceId());
  } else {
    block.strAreaName[0] = '\0';
  }
  // Without a rival, the rival's name, class, car and team stay as they were; only the area line
  // is rewritten.
  if (rival != nullptr) {
    block.setRivalName(rival->driverName);
    block.slRivalGrade = classLevel(*rival);
    carName(block.strRivalCarName, sizeof block.strRivalCarName, *rival);
    teamLine(block.strRivalTeamName, sizeof block.strRivalTeamName, rival->teamName, rival->teamFlag);
  }
  std::snprintf(block.strRivalAreaName, sizeof block.strRivalAreaName, "%s", rivalArea != nullptr ? rivalArea : "");
  block.bPlayerNameSet = block.bRivalNameSet = false;
  block.bPlayerGradeSet = block.bRivalGradeSet = false;
  block.bInfoSet = false;
}

void showRightBlockAvatars(cVost2DRightBlock& block, const cPlayerData& own, const cPlayerData* rival) {
  // The block gets the pointer, not a copy, so the texture has to outlive its use there.
  block.pPlayerAvatar = avatarTexture(own);
  block.bPlayerAvatarSet = false;
  if (rival != nullptr) {
    block.pRivalAvatar = avatarTexture(*rival);
    block.bRivalAvatarSet = false;
  }
}

bool fillStartPanelOwn(cVostStart& start, const cPlayerData& own, const sStartPanel& how) {
  // False means nothing was written, so the caller can try again once the panel has started.
  if (!start.bStarted || start.pDetail == nullptr) return false;
  fillSide(start, own, kOwnColumns, how);
  if (how.record == kPANEL_EVENT && how.event != nullptr) fillEvent(start, *how.event);
  return true;
}

bool fillStartPanel(cVostStart& start, const cPlayerData& own, const cPlayerData* rival, const sStartPanel& how) {
  // The player's side goes first; if the panel is not ready, the rival's is not touched either.
  if (!fillStartPanelOwn(start, own, how)) return false;
  if (rival == nullptr) return true;
  start.setRivalName(rival->driverName);
  fillSide(start, *rival, kRivalColumns, how);
  // Only when the caller asks for it and both share a team. Nothing here swaps back on a later
  // call.
  if (how.sameTeamBranch && sameTeam(own, *rival)) start.pDetail->swapMomlist(0, 1, 1, 1);
  return true;
}

}  // namespace battle
