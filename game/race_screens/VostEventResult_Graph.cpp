/*
 * Lays out the distribution graph of an event result and paints its bar picture. setBorder and
 * show store the borders and the type; setGraphType then turns them into three positions from 0 to
 * 1, picks a layout kind, writes the texts and moves the markers. commentEntry, writeValues and
 * writeMarkers read those stored results, so they run after them. The picture is a separate path:
 * createTexture samples the curve through vostFillGraphBars and shows its own texture until
 * destroyTexture puts the authored one back.
 */
#include "game/race_screens/VostEventResult_Graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/zirn_scene.h"
#include "game/app/EventDistGraph.h"
#include "game/app/EventInfo.h"
#include "game/race_screens/VostEventGraphTexts.h"
#include "game/renderer/AsyncResource.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostPath.h"

// Shared by all panels, so the wording keeps rotating from one panel to the next. It indexes the
// three variants of a comment and must stay within 0 to 2.
int32_t cVostEventResult_Graph::_snMessageNum = 0;

namespace {

// On the score axis the rank-in border is fixed at 15/17 (about 0.88), and the scores from there
// to the top share the last 2/17.
constexpr float kRankIn = 15.0f / 17.0f;
constexpr float kUpper = 2.0f / 17.0f;
constexpr int32_t kBarMax = 97;
const char kMissingTime[] = "$x[45]-$x'$x[45]--$x\"$x[45]---$x";
const char kMissing[] = "---";

// Keys.
constexpr int32_t kHeading = 0, kHeading2 = 12, kOwnText = 1, kDate = 4, kPrizeMarker = 6, kRankMarker = 7,
                  kOwnMarker = 8, kPrizeShear = 16, kPrizeScale = 17, kRankShear = 18, kRankScale = 19,
                  kOwnShear = 2, kOwnScale = 3, kPrizeText = 13, kRankText = 14, kTopText = 15, kComment = 20,
                  kUnusable1 = 9, kUnusable0 = 10;

// Four entries for each course: direction picks the pair, weather the entry within it.
// getBottomTime holds the index formula, so the order here must match it.
constexpr int32_t kBottomTime[32] = {
    237000, 247000, 240000, 250000, 203000, 213000, 216000, 226000, 210000, 220000, 212000,
    222000, 225000, 235000, 227000, 237000, 220000, 230000, 223000, 233000, 228000, 238000,
    230000, 240000, 229000, 239000, 226000, 236000, 241000, 251000, 244000, 254000};

bool bit(uint16_t flags, int n) { return (flags & (1u << n)) != 0; }
// NaN is caught first because std::clamp would hand it back unchanged.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
// a / b, or the segment's lower end (0) when the denominator is zero.
float ratio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
// Lifts offsets below 1 into 0.5 to 1, so a marker's scale never drops under half; both branches
// meet at 1, which avoids a jump.
float g(float a) { return a < 1.0f ? a * 0.5f + 0.5f : a; }

}  // namespace

// 16 curve units span 98 steps and one step is taken off: 8 gives 49, so 48 rows, and 16 gives 98,
// so 97. The negated test also sends NaN to 0, before the cast to int, which would be undefined
// for it.
int32_t vostGraphBarHeight(float v) {
  if (!(v >= 0.0f)) return 0;
  if (v > 16.0f) return kBarMax;
  const int32_t t = static_cast<int32_t>(v * 0.0625f * 98.0f);
  if (t <= 0) return 0;
  return std::min(t - 1, kBarMax);
}

bool vostFillGraphBars(const uint8_t* tmpl, size_t tmplBytes, uint8_t* pixels, size_t pixelBytes, uint32_t width,
                       uint32_t height, const cEventDistData& curve) {
  // The cast comes first so that the product is formed in size_t and not in 32 bits.
  const size_t need = static_cast<size_t>(width) * height * 4;
  if (tmpl == nullptr || pixels == nullptr || tmplBytes < need || pixelBytes < need) return false;
  const uint32_t columns = std::min<uint32_t>(width, cVostEventResult_Graph::kColumns);
  for (uint32_t i = 0; i < columns; ++i) {
    // Column 0 samples the curve at 1.0 and column 999 at 16.984.
    const int32_t h = vostGraphBarHeight(curve.interpolate(1.0f + 0.016f * static_cast<float>(i)));
    // Signed 64-bit, so a picture lower than its bar gives a negative top and not a wrapped one.
    // The limit keeps bars out of the first 30 rows: with height 100 and a bar of 97 the top would
    // be 3 and becomes 30. Those rows, and columns from 1000 on, are not written.
    const int64_t barTop = std::max<int64_t>(static_cast<int64_t>(height) - h, cVostEventResult_Graph::kFirstRow);
    for (int64_t row = cVostEventResult_Graph::kFirstRow; row < static_cast<int64_t>(height); ++row) {
      const size_t at = (static_cast<size_t>(row) * width + i) * 4;
      uint8_t* px = pixels + at;
      if (row < barTop) {
        px[0] = 0xFF;
        px[1] = 0xFF;
        px[2] = 0xFF;
        px[3] = 0x00;
      } else {
        // The template's words and the picture's texels are both 0xAARRGGBB, little-endian.
        px[0] = tmpl[at + 0];
        px[1] = tmpl[at + 1];
        px[2] = tmpl[at + 2];
        px[3] = 0xFF;
      }
    }
  }
  return true;
}

cVostEventResult_Graph::cVostEventResult_Graph() {
  pEffect = new cVostEffect(VOST_GAMEPATH("RSL020_event_result_graph_m_R8"));
  pEffect->initialize(0L);
  pEffect->bVisible = false;
  pEffect->bUpdating = false;
}

// The texture goes first, because destroyTexture still needs pEffect to put the authored picture
// back.
cVostEventResult_Graph::~cVostEventResult_Graph() {
  destroyTexture();
  pEffect->destroy();
  delete pEffect;
}

// Only stores the values; the panel changes at the next setGraphType, which for scores also
// replaces slBottom.
void cVostEventResult_Graph::setBorder(int32_t own, int32_t top, int32_t rankInBorder, int32_t prizeBorder,
                                       int32_t bottom) {
  slOwn = own;
  slTop = top;
  slRankInBorder = rankInBorder;
  slPrizeBorder = prizeBorder;
  slBottom = bottom;
}

// The low byte is the course, bits 24 to 27 the weather and bits 28 to 31 the direction. For
// 0x10000002 that is course 2, direction 1, weather 0, so index (2 * 2 + 1) * 2 + 0 = 10 and
// 212000. Values out of range give 0, which as the bottom of a time panel makes the layout
// invalid.
int32_t cVostEventResult_Graph::getBottomTime(uint32_t courseWord) {
  const uint32_t course = courseWord & 0xFFu;
  const uint32_t weather = (courseWord >> 24) & 0xFu;
  const uint32_t direction = (courseWord >> 28) & 0xFu;
  if (course > 7 || weather > 1 || direction > 1) return 0;
  return kBottomTime[(course * 2 + direction) * 2 + weather];
}

// The limit is the worst accepted result: a score may equal it, a time must stay below it.
// setGraphType tests its borders by the same ranges. Without a type every value is an error.
bool cVostEventResult_Graph::isErrorValue(Type type, int32_t value, int32_t limit) {
  if (type == cVostEventResult_Type::kSCORE) return value <= 1 || value < limit;
  if (type == cVostEventResult_Type::kTIME) return value >= limit || value <= 0;
  return true;
}

// slType has to be set before writeHeadings, which chooses the texts by it. For kNONE the panel
// becomes visible but its lists and headings stay as they are.
void cVostEventResult_Graph::show(Type type) {
  slType = type;
  pEffect->bVisible = true;
  pEffect->bUpdating = true;
  if (type == cVostEventResult_Type::kSCORE || type == cVostEventResult_Type::kTIME) {
    pEffect->swapMomlist(0UL, 1UL, 0UL, 1L);
    pEffect->swapMomlist(0UL, 2UL, 1UL, 1L);
    pEffect->swapMomlist(0UL, 3UL, type == cVostEventResult_Type::kSCORE ? 1UL : 0UL, 1L);
    writeHeadings();
  }
  pEffect->setFitText2(kComment, "", true);
}

void cVostEventResult_Graph::writeHeadings() {
  if (slType == cVostEventResult_Type::kSCORE) {
    pEffect->setFitText2(kHeading, 7, true);
    pEffect->setFitText2(kHeading2, 5, true);
  } else if (slType == cVostEventResult_Type::kTIME) {
    pEffect->setFitText2(kHeading, 8, true);
    pEffect->setFitText2(kHeading2, 6, true);
  }
}

int32_t cVostEventResult_Graph::commentEntry(uint16_t flags, bool valid) const {
  if (bit(flags, 0) && bit(flags, 3)) return 1;
  if (!valid || fPrizePos > fRankInPos || slRankInBorder == slPrizeBorder) return 0;
  const float k = fOwnPos, j = fPrizePos, in = fRankInPos;
  int32_t band;
  float a, b;
  // A position exactly on a border counts for the band above it, while one exactly on a cut
  // between thirds counts for the lower third.
  if (k < j) {
    band = 1, a = 0.0f, b = j;
  } else if (k < in) {
    band = 2, a = j, b = in;
  } else {
    band = 3, a = in, b = 1.0f;
  }
  const int32_t third = k <= a + (b - a) / 3.0f ? 1 : (k <= a + 2.0f * (b - a) / 3.0f ? 2 : 3);
  int32_t stage = 0;  // plain
  if (bit(flags, 2)) stage = bit(flags, 0) ? 1 : 2;
  const int32_t hundreds = band + 3 * stage;
  // Entries: 0 [999], 1 to 3 [001] to [003], then [101] at 4 on, three per band.
  return 4 + (hundreds - 1) * 3 + (third - 1);
}

void cVostEventResult_Graph::setGraphType(bool firstDay, const cEventInfo* info, bool allZero) {
  (void)firstDay;
  const uint16_t flags = info != nullptr ? info->usFlags : 0;
  // The substitute only feeds the arithmetic. The validity tests below use slTop itself, so a top
  // of 0 still ends with all positions at 0.
  const float top = slTop == 0 ? 1000.0f : static_cast<float>(slTop);
  const float own = static_cast<float>(slOwn), rankIn = static_cast<float>(slRankInBorder),
              prize = static_cast<float>(slPrizeBorder);
  float i = 0.0f, j = 0.0f, k = 0.0f;
  bool valid = false;
  const bool bothStages = bit(flags, 1) && bit(flags, 2);
  if (slType == cVostEventResult_Type::kSCORE) {
    slBottom = bothStages ? 0 : 1500;
    const float bottom = static_cast<float>(slBottom);
    // Two straight pieces that meet at the rank-in border. With bottom 1500, rank-in 3200 and top
    // 3600, a score of 2350 lies halfway up the lower piece, at 0.44, and 3400 halfway up the
    // upper one, at 0.94. Scores outside the range stop at the ends.
    auto axis = [&](float v) {
      if (v < rankIn) return std::clamp(ratio(v - bottom, rankIn - bottom) * kRankIn, 0.0f, kRankIn);
      return std::clamp(ratio(v - rankIn, top - rankIn) * kUpper + kRankIn, kRankIn, 1.0f);
    };
    i = kRankIn;
    j = axis(prize);
    k = axis(own);
    valid = slTop > 1 && slTop >= slBottom && slRankInBorder > 1 && slRankInBorder >= slBottom;
    // The prize border is checked unless flag bits 1 and 2 are both set; then the layout may be
    // valid without a usable one.
    if (valid && !bothStages && !(slPrizeBorder > 1 && slPrizeBorder >= slBottom)) valid = false;
  } else if (slType == cVostEventResult_Type::kTIME) {
    const float bottom = static_cast<float>(slBottom);
    // Shorter is better, so positions are measured down from the bottom time: with bottom 240000
    // and top 180000, an own time of 210000 lands at 0.5.
    if (top < bottom) {
      const float d = bottom - top;
      i = (bottom - rankIn) / d;
      j = (bottom - prize) / d;
      // An own time of 0 means there is none. Put through the formula it would land beyond the
      // top, so it is set to the bottom end.
      k = slOwn == 0 ? 0.0f : (bottom - own) / d;
    }
    valid = slTop > 0 && slTop < slBottom && slRankInBorder > 0 && slRankInBorder < slBottom;
    if (valid && !bothStages && !(slPrizeBorder > 0 && slPrizeBorder < slBottom)) valid = false;
  } else {
    i = kRankIn;
  }
  i = clamp01(i);
  j = clamp01(j);
  k = clamp01(k);
  if (!valid) i = j = k = 0.0f;
  fRankInPos = i;
  fPrizePos = j;
  fOwnPos = k;

  // Kind.
  const bool qualifying = bit(flags, 2) && bit(flags, 0);
  const bool final = bit(flags, 2) && !bit(flags, 0);
  if (!valid) {
    slKind = slMode == 1 ? 5 : 12;
  } else if (qualifying) {
    slKind = allZero ? 7 : 6;
  } else if (final) {
    // The integer comparison is needed because a result equal to the border has the same position,
    // so k > i alone would count it as not reached.
    slKind = allZero ? 11 : (k > i || slOwn == slRankInBorder ? 8 : 9);
  } else if (allZero) {
    slKind = 5;
  } else if (slRankInBorder > 0 && i > j && slRankInBorder != slPrizeBorder) {
    // Continuing the score example with a prize border of 2350: an own score of 3200 gives kind 0,
    // 2500 kind 1 and 2000 kind 2.
    slKind = k > i || slOwn == slRankInBorder ? 0 : (k > j || slOwn == slPrizeBorder ? 1 : 2);
  } else {
    slKind = k > j || slOwn == slPrizeBorder ? 3 : 4;
  }
  pEffect->swapMomlist(0UL, 0UL, static_cast<unsigned long>(slKind), 1L);

  // Headings and the own value.
  writeHeadings();
  char buf[64];
  if (slType == cVostEventResult_Type::kSCORE) {
    pEffect->setFitText2SJIS(kOwnText, cVostObject::createPointString(slOwn, buf, sizeof buf));
  } else if (slType == cVostEventResult_Type::kTIME) {
    pEffect->setFitText2SJIS(kOwnText, slOwn == 0 ? kMissingTime : cVostObject::createLapTimeString(slOwn, buf));
  }

  // This kind shows two messages instead of a graph. The return leaves the comment, date, border
  // values and markers as they were.
  if (slKind == 12) {
    pEffect->setFitText2Bilingual(kUnusable0, rscMessagesUTF8::nscVostEventResult::msg0, true);
    pEffect->setFitText2Bilingual(kUnusable1, rscMessagesUTF8::nscVostEventResult::msg1, true);
    return;
  }

  // Comment.
  slCommentEntry = -1;
  slCommentVariant = -1;
  // An invalid layout gets this far only with slMode 1, which has no comment, so valid is true
  // inside this block.
  if (slMode != 1) {
    const int32_t entry = commentEntry(flags, valid);
    pEffect->swapMomlist(0UL, 2UL, 0UL, 1L);
    slCommentEntry = entry;
    slCommentVariant = _snMessageNum;
    pEffect->setFitText2(kComment, g_graph_messageUTF8[entry].variant[_snMessageNum].pick(), true);
    writeHeadings();
    _snMessageNum = (_snMessageNum + 1) % 3;
  }

  // Date.
  if (slMode == 1) {
    pEffect->setFitText2(kDate, "", true);
  } else {
    const time_t t = static_cast<time_t>(slDate);
    // The date is shown in the device's time zone. If the conversion fails the text stays empty.
    // The localized format has to take four ints in the order month, day, hour, minute, and tm_mon
    // counts from 0.
    struct tm local {};
    char date[128] = "";
    if (localtime_r(&t, &local) != nullptr) {
      std::snprintf(date, sizeof date, rscMessagesUTF8::nscVostEventResult::dayData.pick(), local.tm_mon + 1,
                    local.tm_mday, local.tm_hour, local.tm_min);
    }
    pEffect->setFitText2(kDate, date, true);
  }

  writeValues(valid);
  writeMarkers();
}

void cVostEventResult_Graph::writeValues(bool valid) {
  char a[64], b[64], c[64];
  // In these kinds the rank-in border is not shown as a value, even when the layout is valid.
  const bool lowerOnly = slKind == 3 || slKind == 4 || slKind == 5 || slKind == 11;
  if (slType == cVostEventResult_Type::kSCORE) {
    pEffect->setFitText2SJIS(kTopText, valid ? cVostObject::createPointString(slTop, a, sizeof a) : kMissing);
    if (lowerOnly) {
      pEffect->setFitText2SJIS(kRankText, kMissing);
    } else {
      pEffect->setFitText2SJIS(kRankText, valid ? cVostObject::createPointString(slRankInBorder, b, sizeof b) : kMissing);
    }
    pEffect->setFitText2SJIS(kPrizeText, valid ? cVostObject::createPointString(slPrizeBorder, c, sizeof c) : kMissing);
  } else if (slType == cVostEventResult_Type::kTIME) {
    if (!valid) {
      cVostObject::createLapTimeString(0, a);
      for (int32_t key : {kTopText, kRankText, kPrizeText}) pEffect->setFitText2SJIS(key, a);
      return;
    }
    pEffect->setFitText2SJIS(kTopText, cVostObject::createLapTimeString(slTop, a));
    pEffect->setFitText2SJIS(kRankText, cVostObject::createLapTimeString(lowerOnly ? 0 : slRankInBorder, b));
    pEffect->setFitText2SJIS(kPrizeText, cVostObject::createLapTimeString(slPrizeBorder, c));
  }
}

void cVostEventResult_Graph::writeMarkers() {
  // 999 is the last of the picture's 1000 columns, so a marker at position 1 stands on the last
  // bar.
  const float xi = fRankInPos * 999.0f, xj = fPrizePos * 999.0f, xk = fOwnPos * 999.0f;
  pEffect->setTranslateNormal2_TransX(kPrizeMarker, xj);
  pEffect->setTranslateNormal2_TransX(kRankMarker, xi);
  pEffect->setTranslateNormal2_TransX(kOwnMarker, xk);
  // Each marker has an x at which its shear is 0 (680, 360 and 500); the signed distance in
  // hundreds is the shear. A rank-in border at 15/17 has x 881.5, so shear and scale are both
  // about 2.01. The scale uses the absolute distance and stops at 5.5.
  const float si = (xi - 680.0f) * 0.01f, sj = (xj - 360.0f) * 0.01f, sk = (xk - 500.0f) * 0.01f;
  pEffect->setShearNormal_XY(kRankShear, si);
  pEffect->setScaleNormal2_ScaleX(kRankScale, std::min(g(std::fabs(si)), 5.5f));
  pEffect->setShearNormal_XY(kPrizeShear, sj);
  pEffect->setScaleNormal2_ScaleX(kPrizeScale, std::min(g(std::fabs(sj)), 5.5f));
  pEffect->setShearNormal_XY(kOwnShear, sk);
  const float gk = g(std::fabs(sk));
  // The own marker is drawn at 0.3 of the others' scale, so its cap is 5.5 * 0.3 = 1.65.
  pEffect->setScaleNormal2_ScaleX(kOwnScale, gk > 5.5f ? 1.65f : gk * 0.3f);
}

void cVostEventResult_Graph::createTexture(cEventDistGraph* graph) {
  _sSerial::_sTexture* authored = pEffect->getPrimitiveDraw2_Texture(kPictureKey);
  if (authored == nullptr || graph == nullptr) return;
  // The generated picture takes its size from the authored one, and the template must match that
  // size.
  const uint32_t width = authored->width, height = authored->height;
  graph->calcGraph();
  // The template is outside bytes: it must cover the whole picture, else no picture is made.
  cAsyncBinary file;
  file.initialize(VOST_GAMEPATH("graph_tex.bin"));
  if (!file.load(true)) return;
  const auto* tmpl = static_cast<const uint8_t*>(file.getBuffer());
  // A negative byte count becomes 0 here; cast directly it would turn into a huge size and pass
  // the test below.
  const size_t tmplBytes = tmpl != nullptr ? static_cast<size_t>(std::max(file.getBufferBytes(), 0)) : 0;
  const size_t need = static_cast<size_t>(width) * height * 4;
  // Tested before anything is replaced, so a missing or short template leaves the present picture
  // on the panel.
  if (tmpl == nullptr || tmplBytes < need || need == 0) {
    file.destroy();
    return;
  }
  destroyTexture();
  auto* texture = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
  if (texture == nullptr) {
    file.destroy();
    return;
  }
  cRenderer::createTexture(texture, static_cast<unsigned short>(width), static_cast<unsigned short>(height),
                           _sScene::kTEXTUREFORMAT_RGBA8);
  texture->minFilter = 1;
  texture->magFilter = 1;
  auto* pixels = static_cast<uint8_t*>(texture->lockImage(nullptr, 0));
  if (pixels != nullptr) vostFillGraphBars(tmpl, tmplBytes, pixels, need, width, height, graph->data);
  texture->unlockImage(0);
  pTexture = texture;
  pAuthored = authored;
  pEffect->setPrimitiveDraw2_Texture(kPictureKey, texture, true);
  file.destroy();
}

// Does nothing when there is no generated picture, so the destructor can call it whether or not
// one was made.
void cVostEventResult_Graph::destroyTexture() {
  if (pTexture == nullptr) return;
  // The picture module shows the authored texture again before the generated one goes.
  if (pAuthored != nullptr) pEffect->setPrimitiveDraw2_Texture(kPictureKey, pAuthored, false);
  pAuthored = nullptr;
  // The renderer's part is released while the object is still linked.
  cRenderer::destroyTexture(pTexture);
  pTexture->unlink();
  pTexture = nullptr;
}
