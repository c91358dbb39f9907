/*
 * Writes class data into the modules of whichever panel effect it is given, keeping no state of
 * its own. Levels are narrowed to 32 bits first and then used either directly as a pattern number
 * or through vostclass::levelOf. setClass fills in all the class modules together, and the single
 * setters can then change one part of them. The list functions work on branch 0, group 0.
 */
#include "game/race_screens/VostClassPanel.h"

#include "game/race_screens/VostClassLevel.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostModuleIds.h"
#include "game/vostmodules/velm_counter_draw2.h"

namespace classpanel {

namespace {

// The counter's leading-zero mode word and a digit record's keep word.
constexpr uint32_t kCounterZeroModeAt = 0x20;
// Byte offset inside a digit record, as the one above is inside the counter block.
constexpr uint32_t kDigitKeepAt = 40;

// Saturates, because with a 64-bit long a plain cast would turn 4294967297 into level 1, a real
// class.
int32_t level32(long level) {
  return level < INT32_MIN ? INT32_MIN : level > INT32_MAX ? INT32_MAX : static_cast<int32_t>(level);
}

}  // namespace

void open(cRawVostEffect& e, unsigned long list) {
  e.bVisible = true;
  e.bUpdating = true;
  e.swapMomlist(0, 0, list, 1);
}

// Leaves the visible and updating flags alone, so a hidden effect stays hidden.
void swap(cRawVostEffect& e, unsigned long list) { e.swapMomlist(0, 0, list, 1); }

void skip(cRawVostEffect& e) {
  // Runs 120 separate steps of one frame within this call, not one step of 120.
  for (int32_t i = 0; i < 120; ++i) e.onUpdate(1.0f);
}

float gaugeScale(float points) { return kGaugeScale * points; }

// 100 points give a Y scale of 228; the points are not clamped here.
void setGauge(cRawVostEffect& e, float points) { e.setScaleNormal2_ScaleY(kKEY_GAUGE, gaugeScale(points)); }

void setPride(cRawVostEffect& e, long points) {
  e.setCounterDraw2(kKEY_PRIDE, level32(points));
  // With no module under the key there is no counter block to adjust.
  if (e.getMom(kKEY_PRIDE) == nullptr) return;
  // The counter places its sign floating, before the first significant digit, whenever its
  // leading zeros are not shown; a digit's keep word is its significant flag.
  const cVostBlock counter = e.findBlock(kKEY_PRIDE, vostmom::kCounterDraw2);
  // Only mode 0 is changed; any other mode already set is kept.
  if (counter && counter.s32(kCounterZeroModeAt) == 0) counter.setS32(kCounterZeroModeAt, 1);
  const cVostBlock digit = e.findEntry(kKEY_PRIDE, vostmom::kCounterDraw2, _velmCounterDraw2::kTableAt,
                                       kPrideSignificantDigit, kVostDigitRecordBytes);
  if (digit) digit.setS32(kDigitKeepAt, 1);
}

// Level 5 (C2) gives band 1 for both the layer and the colour.
void setGaugeColor(cRawVostEffect& e, long level) {
  const vostclass::sLevel l = vostclass::levelOf(level32(level));
  e.setLayerDraw2(kKEY_BAND, 0, l.colorBand, true);
  e.setLayerDraw2_ColorID(kKEY_BAND_COLOR, 0, static_cast<uint32_t>(l.colorBand));
}

void setNowClass(cRawVostEffect& e, long level) { e.setPatternListDraw2(kKEY_NOW_CLASS, 0, level32(level), true); }

void setCenterClassUp(cRawVostEffect& e, long level) { e.setLayerDraw2(kKEY_CENTER_UP, 1, level32(level) + 8, true); }

// Level 5 gives pattern 13 in layer 2, letter pattern 4 in layer 1 and colour 3. The first comes
// from the level itself, the other two from the level table, where a level outside 1 to 16 gives
// 0.
void setCenterClassDown(cRawVostEffect& e, long level) {
  const vostclass::sLevel l = vostclass::levelOf(level32(level));
  e.setLayerDraw2(kKEY_CENTER_DOWN, 2, level32(level) + 8, true);
  e.setLayerDraw2(kKEY_CENTER_DOWN, 1, l.letterPattern, true);
  e.setLayerDraw2_ColorID(kKEY_CENTER_DOWN, 2, static_cast<uint32_t>(l.letterColorId));
}

void setClass(cRawVostEffect& e, long level) {
  setGaugeColor(e, level);
  setNowClass(e, level);
  // One higher than setCenterClassUp would write for the same level: level 5 gives 14, which is
  // what setCenterClassUp writes for level 6.
  e.setLayerDraw2(kKEY_CENTER_UP, 1, level32(level) + 9, true);
  setCenterClassDown(e, level);
}

void setAvatar(cRawVostEffect& e, _sSerial::_sTexture* texture) { e.setPrimitiveDraw2_Texture(kKEY_AVATAR, texture, true); }

void setDriverName(cRawVostEffect& e, const char* sjis) { e.setFitText2SJIS(kKEY_DRIVER_NAME, sjis); }

void setTeamName(cRawVostEffect& e, const char* sjis) { e.setFitText2SJIS(kKEY_TEAM_NAME, sjis); }

}  // namespace classpanel
