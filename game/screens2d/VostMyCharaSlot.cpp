/*
 * Turns one integer reel position into everything the drum shows. Each tick moves the position
 * according to the state, plays a cue when an item boundary passes or the stop lands, and rewrites
 * the panel from the result. Setting slState to kSTATE_STOP_REQUESTED makes the next tick plan the
 * whole deceleration, which later ticks follow down to kStopPosition. The won item has to be at
 * index 0, because the stop distance and the final display both assume it.
 */
#include "game/screens2d/VostMyCharaSlot.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/math/zirn_random_core.h"
#include "game/app/Application.h"
#include "game/app/seam/AppSound.h"
#include "game/playerdata/AvatarItem.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/util/System.h"
#include "game/util/WallClock.h"

namespace {

constexpr char kPath[] = "MYC010_mychara_n_R8";
constexpr int32_t kRotateKey = 1;
constexpr int32_t kStopLimit = 3000;
constexpr int32_t kMinStep = 4;
constexpr int32_t kMaxStep = 48;
constexpr int32_t kNudgeFrames = 80;
// The class of the reel's cue volume (the start cues').
constexpr int32_t kCueCategory = 3;
constexpr float kPi = 3.14159265f;

// The lower bound keeps the reel moving once the quotient reaches 0 (50 / 60 gives 0, so 4); the
// upper one equals kSpinStep, so the braking step never exceeds the spin's.
int32_t clampStep(int32_t v) { return v < kMinStep ? kMinStep : (v > kMaxStep ? kMaxStep : v); }
// Stays within 0 to m - 1 for a negative a too, where % alone keeps the sign: mod(-3, 10) is 7.
int32_t mod(int32_t a, int32_t m) {
  const int32_t r = a % m;
  return r < 0 ? r + m : r;
}
uint32_t rnd() { return _sRandom::getRandMT_U32(); }

void copyName(char* dst, const char* src) { std::snprintf(dst, cVostMyCharaSlot::kNameSize, "%s", src != nullptr ? src : ""); }

int32_t partOf(uint16_t itemId) {
  const int p = cAvatarItem::getidxpartno(itemId);
  return p >= 1 && p <= 7 ? p : 0;
}

// The red, green and blue of the row's brightness module under the key: its grey (v, v, v),
// written on the module.
void writeColour(cVostEffect* effect, int32_t key, float value) { effect->setMaterialValueNormal(key, value); }

}  // namespace

// Row r owns the seven keys from 2 + 7r on, so these tables must change together. Row 0 has panel
// 2, icon alpha 3, icon light 4, icon 5, text alpha 6, text light 7 and name 8; row 1 starts at 9.
const int32_t cVostMyCharaSlot::softid_item_name[kRows] = {8, 15, 22, 29, 36, 43, 50};
const int32_t cVostMyCharaSlot::softid_item_icon[kRows] = {5, 12, 19, 26, 33, 40, 47};
const int32_t cVostMyCharaSlot::softid_panel_alpha[kRows] = {2, 9, 16, 23, 30, 37, 44};
const int32_t cVostMyCharaSlot::softid_fit_light[kRows] = {7, 14, 21, 28, 35, 42, 49};
const int32_t cVostMyCharaSlot::softid_fit_alpha[kRows] = {6, 13, 20, 27, 34, 41, 48};
const int32_t cVostMyCharaSlot::softid_icon_alpha[kRows] = {3, 10, 17, 24, 31, 38, 45};
const int32_t cVostMyCharaSlot::softid_icon_light[kRows] = {4, 11, 18, 25, 32, 39, 46};

int32_t cVostMyCharaSlot::convert_icon_R8(uint16_t itemId) { return partOf(itemId); }
// Category patterns follow the icon patterns: part 3 gives icon 3 and category 10. An unknown part
// stays 0 in both.
int32_t cVostMyCharaSlot::convert_category_R8(uint16_t itemId) {
  const int32_t p = partOf(itemId);
  return p != 0 ? p + 7 : 0;
}

cVostMyCharaSlot::cVostMyCharaSlot() { slPosition = static_cast<int32_t>(rnd() % kItems) * kUnit; }

cVostMyCharaSlot::~cVostMyCharaSlot() {
  for (cVostEffect* effect : {pFrame, pReel}) {
    if (effect == nullptr) continue;
    effect->destroy();
    delete effect;
  }
}

void cVostMyCharaSlot::setSlotItem(long i, bool won, unsigned short itemId, const char* name1, const char* name2) {
  if (i < 0 || i >= kItems) return;
  sItem& item = aItem[i];
  copyName(item.strName1, name1);
  copyName(item.strName2, name2);
  item.usItemId = itemId;
  item.bWon = won;
  item.bSet = true;
}

void cVostMyCharaSlot::initialize() {
  if (pFrame == nullptr) pFrame = new cVostEffect(VOST_GAMEPATH(kPath));
  if (pReel == nullptr) pReel = new cVostEffect(VOST_GAMEPATH(kPath));
  pFrame->initialize(0L);
  pFrame->swapMomlist(0, 0, 0, 1);
  pReel->initialize(1L);
  pReel->swapMomlist(0, 0, 0, 1);
}

// A dry run of the braking in stopStep with the same step rule, so the count equals the ticks the
// stop will take. A divisor of 0 or less returns before the division.
int32_t cVostMyCharaSlot::stopFrames(int32_t r, int32_t d) {
  if (d <= 0) return 0;
  int32_t frames = 0;
  while (frames < kStopLimit && r > 0) {
    r -= clampStep(r / d);
    ++frames;
  }
  return frames;
}

void cVostMyCharaSlot::planStop() {
  const int32_t n = mod(slPosition / kUnit, kItems);
  // The distance to position 1920 modulo a turn: the rest of the current item, then whole items up
  // to index 4. From position 960, n is 2 and the distance is 480 + 1 * 480 = 960.
  slRemain = (kUnit - mod(slPosition, kUnit)) + mod(13 - n, kItems) * kUnit;
  slDivisor = static_cast<int32_t>(rnd() % 5) * 10 + 60;
  slFrames = stopFrames(slRemain, slDivisor);
  slLeft = slFrames;
  slNudge = kNUDGE_NONE;
  slRamp = 10;
  slHold = 0;
  slAmplitude = 480;
  slOffset = 0;
  // Only stops longer than 80 frames can carry a nudge; 2 draws out of 15 give one on weekdays, 2
  // out of 35 at weekends.
  if (slFrames > kNudgeFrames) {
    const std::tm local = cWallClock::localTime(cSystem::getSystemTimeNow());
    const bool weekend = local.tm_wday == 0 || local.tm_wday == 6;
    const int32_t t = static_cast<int32_t>(rnd() % (weekend ? 35u : 15u));
    if (t == kNUDGE_FORWARD || t == kNUDGE_BACKWARD) {
      slNudge = t;
      // Every branch keeps slRamp + slHold below r, so more than 60 frames remain for building up
      // the offset. With 140 frames r is 80, and the largest sum is 19 + 59 = 78.
      const int32_t r = slFrames - 60;
      if (r <= 59) {
        slRamp = 10;
        slHold = 10;
      } else if (r <= 79) {
        slRamp = 10;
        slHold = 10 + static_cast<int32_t>(rnd() % 40);
      } else {
        if (r <= 119) {
          slHold = 30 + static_cast<int32_t>(rnd() % 30);
        } else if (r <= 179) {
          slHold = 70 + static_cast<int32_t>(rnd() % 30);
        } else if (r <= 219) {
          slHold = 100 + static_cast<int32_t>(rnd() % 60);
        } else {
          slHold = 140 + static_cast<int32_t>(rnd() % 60);
        }
        slRamp = 10 + static_cast<int32_t>(rnd() % 10);
      }
      const uint32_t m = rnd() % 5;
      slAmplitude = m == 1 ? 360 : (m == 2 ? 120 : 240);
    }
  }
  slState = kSTATE_STOPPING;
}

void cVostMyCharaSlot::stopStep() {
  slLeft -= 1;
  const int32_t step = clampStep(slRemain / slDivisor);
  slRemain -= step;
  // Last tick's nudge comes off first, so offsets don't add up and the braking runs on the plain
  // position.
  slPosition -= slOffset;
  slOffset = 0;
  if (slNudge != kNUDGE_NONE) {
    // The offset grows to slAmplitude, holds, then shrinks to 0 over the last slRamp ticks. With
    // 100 frames, ramp 10, hold 10 and amplitude 240, slLeft 60 gives (1 - 40 / 80) * 240 = 120,
    // and slLeft 5 gives 5 / 10 * 240 = 120.
    const int32_t k = slRamp + slHold;
    float o;
    if (slLeft - k > 0) {
      const int32_t span = slFrames - k;
      o = span > 0 ? (1.0f - static_cast<float>(slLeft - k) / static_cast<float>(span)) * static_cast<float>(slAmplitude)
                   : static_cast<float>(slAmplitude);
    } else if (slLeft < slRamp) {
      o = static_cast<float>(slLeft) / static_cast<float>(slRamp) * static_cast<float>(slAmplitude);
    } else {
      o = static_cast<float>(slAmplitude);
    }
    if (o < 0.0f) o = 0.0f;
    slOffset = static_cast<int32_t>(o);
    if (slNudge == kNUDGE_BACKWARD) slOffset = -slOffset;
  }
  slPosition += step + slOffset;
  // The last step can overshoot and the position may have run past a full turn, so it is set
  // outright. 1919 is 3 * 480 + 479: n is 3 and row 3 shows item 0.
  if (slRemain <= 0) {
    slState = kSTATE_STOPPED;
    slPosition = kStopPosition;
    slOffset = 0;
  }
}

void cVostMyCharaSlot::playTick() const {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pCueSheetSE == nullptr) return;
  caPlayAudio* player = sound->play(app->pCueSheetSE, app->getCarSE(), "start");
  if (player == nullptr) return;
  const uint8_t v = app->getModeVol(app->ucVolume[0][kCueCategory], app->ucVolume[2][kCueCategory],
                                    app->ucVolume[1][kCueCategory]);
  float volume = static_cast<float>(v) / 255.0f;
  if (volume < 0.001f) volume = 0.001f;
  if (volume > 1.0f) volume = 1.0f;
  sound->setVolume(player, volume);
}

void cVostMyCharaSlot::tick() {
  const int32_t itemBefore = slPosition / kUnit;
  bool stoppedNow = false;
  switch (slState) {
    case kSTATE_SPIN:
      slPosition = mod(slPosition + kSpinStep, kTurn);
      break;
    case kSTATE_STOP_REQUESTED:
      planStop();
      [[fallthrough]];
    case kSTATE_STOPPING:
      stopStep();
      stoppedNow = slState == kSTATE_STOPPED;
      break;
    default:
      break;
  }
  // The spin moves 48 units a tick, so a cue sounds every tenth tick. stoppedNow covers a landing
  // within the same item, which the index comparison would miss.
  if (slPosition / kUnit != itemBefore || stoppedNow) playTick();
  setSlotPanel();
}

void cVostMyCharaSlot::setSlotPanel() {
  const int32_t within = mod(slPosition, kUnit);
  const int32_t n = mod(slPosition / kUnit, kItems);
  slSlotIndex = mod(n - 3, kItems);
  if (pReel == nullptr) return;
  // One item is 16 degrees. When within wraps to 0, n rises by one and each item moves down a row,
  // so the drum seems to turn on although it only swings through 16 degrees.
  pReel->setRotateNormal2_RotateX(kRotateKey, static_cast<float>(within) * 16.0f / static_cast<float>(kUnit));
  for (int32_t r = 0; r < kRows; ++r) {
    const sItem& item = aItem[mod(n - r, kItems)];
    setSlotItemName(r, item.strName1, item.strName2);
    setSlotItemIcon(r, item.usItemId);
  }
  if (bStopped) return;
  const float q = static_cast<float>(within) / static_cast<float>(kUnit);
  const float degree = kPi / 180.0f;
  for (int32_t r = 0; r < kRows; ++r) {
    float v = 1.0f;
    // The edge rows fade with the rotation: rows 0 and 1 rise from 0 to 1, rows 5 and 6 fall from
    // 0.87 to 0. Row 1 starts at sin 45 degrees, 0.71, just where row 0 leaves off.
    if (r <= 1) {
      v = std::sin((static_cast<float>(r) + q) * 0.5f * 90.0f * degree);
    } else if (r >= 5) {
      v = std::sin(((static_cast<float>(r - 4) + q) / 3.0f * 90.0f + 90.0f) * degree);
    }
    setSlotLight(r, v);
  }
}

void cVostMyCharaSlot::setSlotLight(long row, float value) {
  if (pReel == nullptr || row < 0 || row >= kRows) return;
  const float v = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
  writeColour(pReel, softid_icon_light[row], v);
  writeColour(pReel, softid_fit_light[row], v);
  writeColour(pReel, softid_panel_alpha[row], v);
  writeColour(pReel, softid_icon_alpha[row], 1.0f);
  writeColour(pReel, softid_fit_alpha[row], 1.0f);
}

void cVostMyCharaSlot::setSlotItemName(long row, const char* name1, const char* name2) {
  if (pReel == nullptr || row < 0 || row >= kRows) return;
  pReel->setFitTextArray2(softid_item_name[row], 0, name1, true);
  pReel->setFitTextArray2(softid_item_name[row], 1, name2, true);
}

void cVostMyCharaSlot::setSlotItemIcon(long row, unsigned short itemId) {
  if (pReel == nullptr || row < 0 || row >= kRows) return;
  pReel->setLayerDraw2(softid_item_icon[row], 1, convert_icon_R8(itemId), true);
  pReel->setLayerDraw2(softid_item_icon[row], 2, convert_category_R8(itemId), true);
}

void cVostMyCharaSlot::stopSlotEffect(bool hideMark) {
  // Set before setSlotPanel, so that call refreshes the rows without writing their brightness.
  bStopped = true;
  if (pFrame != nullptr) pFrame->swapMomlist(0, 0, 1, 1);
  if (pReel != nullptr) pReel->swapMomlist(0, 0, 1, 1);
  setSlotPanel();
  if (pFrame == nullptr) return;
  const sItem& won = aItem[0];
  pFrame->setFitTextArray2(4, 0, won.strName1, true);
  pFrame->setFitTextArray2(4, 1, won.strName2, true);
  pFrame->setLayerDraw2(3, 1, convert_icon_R8(won.usItemId), true);
  pFrame->setLayerDraw2(3, 2, convert_category_R8(won.usItemId), true);
  if (!hideMark) pFrame->setDrawParam_Visible(5, true);
}

void cVostMyCharaSlot::setAvatarTexture(long n, _sSerial::_sTexture* texture) {
  constexpr int32_t kAvatarKeys[2] = {6, 7};
  if (pFrame == nullptr || n < 0 || n > 1) return;
  pFrame->setPrimitiveDraw2_Texture(kAvatarKeys[n], texture, true);
}
