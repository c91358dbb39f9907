/*
 * Plays the ending from a tick counter: first the flickering title, then the scrolling roll, with
 * the logo joining late in the roll. initialize has to come before tick and draw, since it opens
 * the texture database, sets up both title printers and places the roll lines below the screen.
 * From then on tick does the moving and recolouring, and draw shows the state that tick left. The
 * logo takes its texture from the database, which stays open until the destructor. Text positions
 * grow upwards, the logo's grow downwards.
 */
#include "game/attract/EndingPlayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/font/fit/zirn_fit_font.h"
#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/screens2d/VostPath.h"
#include "game/util/FileUtil.h"
#include "game/util/Primitive.h"

namespace {

constexpr uint32_t kStyleShadowed = 0x40000;
constexpr uint32_t kRollBlue = 0x00BAFF;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint16_t kGlyphCommand = 255;
constexpr unsigned long kManager2D = 3;

// The alpha is clamped before it goes into the top byte, so fades may overshoot: rgba(0x00BAFF,
// 300) gives 0xFF00BAFF.
_sSerial::_sColor8 rgba(uint32_t rgb, int32_t alpha) {
  return {(static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | (rgb & 0xFFFFFFu)};
}

void fill(cFitPrint& p, uint32_t rgb, int32_t alpha) {
  for (_sSerial::_sColor8& c : p.pFiTFont->uColor) c = rgba(rgb, alpha);
}

// A random word cut to its low 15 bits, as the ending draws them.
uint32_t rand15() { return _sRandom::getRandMT_U32() & 0x7FFFu; }

}  // namespace

// "  ANTOR" with the gap of two full-width spaces where line 2's large "V" stands.
const char* const cEndingPlayer::kTitleLine1 = "\x81\x40\x81\x40" "ANTOR";
const char* const cEndingPlayer::kTitleLine2 =
    "\x81\x40\x81\x40\x81\x40" "V" "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40";

// ---- One roll line ----------------------------------------------------------------------

void cEndingText::init(const sEndText& line) {
  slFadeIn = slFadeOut = 0;
  fX = line.x;
  // Higher rows start further below the band and enter later: row 1 starts at -423 and row 101 at
  // -2723, which is 2300 units or about 1533 ticks behind.
  fY = kStart - kRowPitch * static_cast<float>(line.row);
  fSpeed = kSpeed;
  bHeading = line.heading;
  bRule = line.rule;
  if (bHeading) {
    fX -= 14.0f;
    fY -= 10.0f;
    slWidth = slHeight = 12;
    fill(*this, kRollBlue, 255);
    ulStyle |= kStyleShadowed;
    ulOutline = 2;
    outlineColor = rgba(0x0000FF, 255);
  } else if (bRule) {
    fY -= 20.0f;
    slWidth = slHeight = 12;
    fill(*this, kRollBlue, 255);
    ulStyle |= kStyleShadowed;
    ulOutline = 1;
    outlineColor = rgba(0x0000FF, 255);
    fScaleX = 60.0f;
    fScaleY = 1.5f;
  } else {
    slWidth = slHeight = 11;
    fill(*this, kWhite, 255);
  }
  bAttributeChanged = true;
  setText(line.text);
  ulAlign = 0;
  fPosX = fX;
  fPosY = fY;
  bMatrixChanged = true;
}

void cEndingText::setColours(uint32_t rgb, int32_t topAlpha, int32_t bottomAlpha) {
  pFiTFont->uColor[0] = pFiTFont->uColor[1] = rgba(rgb, topAlpha);
  pFiTFont->uColor[2] = pFiTFont->uColor[3] = rgba(rgb, bottomAlpha);
}

void cEndingText::onTick() {
  // 1. A line that has left the top is done.
  if (fY > kTop) return;
  // 2.
  fY += fSpeed;
  fPosX = fX;
  fPosY = fY;
  bMatrixChanged = true;
  // 3.
  if (fY > -370.0f) ++slFadeIn;
  if (fY > 330.0f) ++slFadeOut;
  // 4.
  const uint32_t rgb = bHeading || bRule ? kRollBlue : kWhite;
  const _sSerial::_sColor8* c = pFiTFont->uColor;
  int32_t top = static_cast<int32_t>(c[0].ulColor >> 24);
  int32_t bottom = static_cast<int32_t>(c[2].ulColor >> 24);
  // The bottom corners trail the top ones by 10 ticks, so the line appears from its upper edge
  // down. Step 15 gives 195 and 65, step 29 gives 255 and 247; from step 30 the values read back
  // from the printer are kept until the fade-out.
  if (slFadeIn <= 29) {
    top = std::min(255, 13 * slFadeIn);
    bottom = 13 * std::max(0, slFadeIn - 10);
  }
  // The fade-out overrides the fade-in and has the same lag: the top reaches 0 at step 20, the
  // bottom is 8 at step 29 and 0 at step 30, where isVisible ends the drawing.
  if (slFadeOut > 0) {
    top = std::max(0, 255 - 13 * slFadeOut);
    bottom = std::max(0, 255 - 13 * std::max(0, slFadeOut - 10));
  }
  setColours(rgb, top, bottom);
  // 5.
  calc();
}

bool cEndingText::isVisible() const { return fY >= -400.0f && fY <= 400.0f && slFadeIn > 0 && slFadeOut < 30; }

void cEndingText::onDraw() {
  if (isVisible()) draw();
}

// ---- The logo ---------------------------------------------------------------------------

void cEndingTorvLogo::init(_sSerial::_sTexture* texture) {
  pTexture = texture;
  fWidth = texture != nullptr ? static_cast<float>(texture->width) : 0.0f;
  fHeight = texture != nullptr ? static_cast<float>(texture->height) : 0.0f;
  fX = kStartX;
  fY = kStartY;
  slAlpha = 0;
  fSpeedY = kSpeed;
  slTick = 0;
  bActive = true;
}

void cEndingTorvLogo::onTick() {
  if (!bActive) return;
  ++slTick;
  // The 471 units from start to stop take 314 ticks. The alpha reaches its ceiling much earlier,
  // at tick 85, and goes on growing here; onDraw clamps it.
  if (fY > kStopY) fY += fSpeedY;
  slAlpha = 3 * slTick;
}

void cEndingTorvLogo::onDraw() {
  if (!bActive) return;
  slAlpha = std::clamp(slAlpha, 0, 254);
  // A staff-roll database that did not load leaves the logo without a picture.
  _sSceneManager* manager = _sSceneManager::get(kManager2D);
  if (pTexture == nullptr || manager == nullptr || cPrimitive::pInstance == nullptr) return;
  cPrimitive::begin(cPrimitive::kPRIM_TEX_POLY_2D);
  cPrimitive::enableAlphaBlend(true);
  cPrimitive::setColor(rgba(kWhite, slAlpha));
  cPrimitive::setTexture(pTexture);
  const float x1 = fX + fWidth - 1.0f;
  const float y1 = fY + fHeight - 1.0f;
  // The corners go in Z order: upper left, upper right, lower left, lower right.
  cPrimitive::setVertex(fX, fY, kDepth, 0.0f, 0.0f);
  cPrimitive::setVertex(x1, fY, kDepth, 1.0f, 0.0f);
  cPrimitive::setVertex(fX, y1, kDepth, 0.0f, 1.0f);
  cPrimitive::setVertex(x1, y1, kDepth, 1.0f, 1.0f);
  cPrimitive::end(manager);
}

// ---- The player -------------------------------------------------------------------------

cEndingPlayer::cEndingPlayer() = default;

cEndingPlayer::~cEndingPlayer() {
  // terminate does nothing, so the database is released here. The logo's texture came from it and
  // is not released separately.
  if (pDatabase != nullptr) pDatabase->destroy();
  pDatabase = nullptr;
}

void cEndingPlayer::initialize() {
  char path[512];
  std::snprintf(path, sizeof path, "%s%s", VOST_PATH("Resource", "K_ENDING/"), kDatabaseName);
  pDatabase = cFileUtil::createSceneDatabaseFromFile(path);
  // Line 1: the title's words, centred; line 2 its large letter in line 1's gap.
  cFitPrint& one = title[0];
  one.slWidth = one.slHeight = 20;
  one.ulAlign = 4;
  one.ulStyle |= kStyleShadowed;
  one.ulOutline = 2;
  one.outlineColor = rgba(0x404040, 255);
  one.pFiTFont->drawItem.usSortGroup = kGlyphCommand;
  one.setText(kTitleLine1);
  cFitPrint& two = title[1];
  two.slWidth = two.slHeight = 23;
  two.ulAlign = 4;
  two.fPosX = -9.0f;
  two.fPosY = 0.0f;
  two.ulStyle |= kStyleShadowed;
  two.ulOutline = 2;
  two.outlineColor = rgba(0x0000FF, 255);
  fill(two, 0x0040FF, 255);
  two.pFiTFont->drawItem.usSortGroup = kGlyphCommand;
  two.setText(kTitleLine2);
  for (cFitPrint& p : title) {
    p.bAttributeChanged = true;
    p.bMatrixChanged = true;
  }
  for (int32_t i = 0; i < kEndRollLines; ++i) lines[i].init(endRollTbl[i]);
}

void cEndingPlayer::tickTitle() {
  const int32_t n = ++slTitleCounter;
  // The counter is raised first, so the title is animated for n = 1 to 159 and tick 160 only
  // switches the state. The roll lines first move one tick later; until then their slFadeIn of 0
  // keeps them undrawn.
  if (n >= kTitleTicks) {
    slState = kSTATE_ROLL;
    return;
  }
  int32_t alpha = 255;
  if (n < 60) {
    // A rising base plus a flicker of 0 to 49: 30 to 79 at n = 10, at most 226 at n = 59.
    alpha = std::min<int32_t>(255, static_cast<int32_t>(rand15() % 50) + 3 * n);
  } else if (n < 150) {
    alpha = 200 + static_cast<int32_t>(rand15() % 54);
  } else {
    // Over the last ten ticks the alpha falls from 255 to 21, while the scales set below go from 0
    // to 2.7 across and from 1 to 0.28 down.
    alpha = 255 - 26 * (n - 150);
  }
  fill(title[0], kWhite, alpha);
  fill(title[1], kRollBlue, alpha);
  if (n < 150) {
    const float x = 2.0f * _sRandom::getRandMT_F32() - 1.0f;
    const float y = _sRandom::getRandMT_F32() - 0.5f;
    title[0].fPosX = x;
    title[0].fPosY = y;
    // Both lines share one jitter, and the offset of -9 from initialize is repeated, so the large
    // letter stays in its gap.
    title[1].fPosX = x - 9.0f;
    title[1].fPosY = y;
  } else {
    const float k = static_cast<float>(n - 150);
    for (cFitPrint& p : title) {
      p.fScaleX = 0.3f * k;
      p.fScaleY = 1.0f - 0.08f * k;
    }
  }
  for (cFitPrint& p : title) {
    p.bMatrixChanged = true;
    p.calc();
  }
}

void cEndingPlayer::tickEndRoll() {
  for (cEndingText& line : lines) line.onTick();
  // The counter includes the title's ticks and is raised after this test, so the logo starts on
  // tick 5452, when a plain line of row 340 has climbed to -282. bLogoStarted keeps init from
  // running again. With fewer than eight textures the logo runs without a picture.
  if (!bLogoStarted && slFrameCounter > kLogoFrame) {
    const uint32_t count = pDatabase != nullptr ? pDatabase->getTextureNumber() : 0;
    logo.init(count > static_cast<uint32_t>(kLogoTexture) ? pDatabase->getTexture(kLogoTexture) : nullptr);
    bLogoStarted = true;
  }
}

void cEndingPlayer::tick() {
  if (slState == kSTATE_TITLE) {
    tickTitle();
  } else if (slState == kSTATE_ROLL) {
    tickEndRoll();
  }
  ++slFrameCounter;
  // This comes after the roll, so a logo started in this tick also takes its first step in it.
  if (logo.bActive) logo.onTick();
}

void cEndingPlayer::drawTitle() {
  for (cFitPrint& p : title) p.draw();
}

void cEndingPlayer::drawEndRoll() {
  for (cEndingText& line : lines) line.onDraw();
}

void cEndingPlayer::draw() {
  if (slState == kSTATE_TITLE) {
    drawTitle();
  } else if (slState == kSTATE_ROLL) {
    drawEndRoll();
  }
  logo.onDraw();
}
