#include "game/attract/EndRollPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/Timer.h"
#include "game/screens2d/VostPath.h"
#include "game/util/FileUtil.h"
#include "game/util/Primitive.h"
#include "game/util/Utility.h"

namespace {

constexpr unsigned long kManager2D = 3;

uint32_t rand15() { return _sRandom::getRandMT_U32() & 0x7FFFu; }

_sSerial::_sColor8 withAlpha(uint32_t rgb, int32_t alpha) {
  return {(static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | (rgb & 0xFFFFFFu)};
}

int32_t now() { return cTimer::getGameTime(); }

bool beginTextured(_sSerial::_sTexture* texture, _sAttribute::BlendModeType blend, _sSerial::_sColor8 colour,
                   uint16_t sortGroup) {
  if (texture == nullptr || cPrimitive::pInstance == nullptr || _sSceneManager::get(kManager2D) == nullptr) return false;
  cPrimitive::begin(cPrimitive::kPRIM_TEX_POLY_2D);
  cPrimitive::enableAlphaBlend(true);
  cPrimitive::setBlendMode(blend);
  cPrimitive::setColor(colour);
  cPrimitive::setTexture(texture);
  cPrimitive::setSortGroup(sortGroup);
  return true;
}

void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
  cPrimitive::setVertex(x0, y0, cEndRollPlayer::kDepth, u0, v0);
  cPrimitive::setVertex(x1, y0, cEndRollPlayer::kDepth, u1, v0);
  cPrimitive::setVertex(x0, y1, cEndRollPlayer::kDepth, u0, v1);
  cPrimitive::setVertex(x1, y1, cEndRollPlayer::kDepth, u1, v1);
  cPrimitive::end(_sSceneManager::get(kManager2D));
}

constexpr _sAttribute::BlendModeType kBlendNormal = static_cast<_sAttribute::BlendModeType>(0);
constexpr _sAttribute::BlendModeType kBlendAdd = static_cast<_sAttribute::BlendModeType>(1);

}  // namespace

const char* const cEndRollPlayer::efoName = "staffroll.zfo";

// The strips in order (texture 1 strips 0 to 20, ... texture 6 strips 0 to 19), empty lines
// between them; the three headings in red.
const std::array<cEndRollPlayer::sTexInfo, cEndRollPlayer::kEntries> cEndRollPlayer::texInfoTbl = [] {
  constexpr int32_t kEmpty[] = {1,   2,   3,   5,   6,   7,   9,   34,  35,  36,  38,  46,  47,  48,  118, 119, 120, 126, 127,
                                128, 134, 135, 136, 140, 141, 142, 144, 146, 147, 148, 152, 153, 154, 156, 158, 159, 160};
  std::array<sTexInfo, kEntries> t{};
  int32_t strip = 0;
  for (int32_t i = 0; i < kEntries; ++i) {
    const bool empty = std::find(std::begin(kEmpty), std::end(kEmpty), i) != std::end(kEmpty);
    const uint32_t colour = i == 0 || i == 8 || i == 37 ? HEADERCOL : WHITECYAN;
    if (empty) {
      t[static_cast<size_t>(i)] = {-1, 0, colour};
    } else {
      t[static_cast<size_t>(i)] = {1 + strip / 21, strip % 21, colour};
      ++strip;
    }
  }
  return t;
}();

const cEndRollPlayer::sBlock cEndRollPlayer::blkTbl[kBlocks] = {
    {7000, 0, 48, 0.0f, kSELECT_ALL},
    {26600, 49, 120, 0.0f, kSELECT_EVEN},
    {26600, 49, 120, 368.0f, kSELECT_ODD},
    {42200, 121, 161, 0.0f, kSELECT_ALL},
};

// ---- The items -------------------------------------------------------------------------

void cEndRollPlayer::cRollBase::onTick() {
  const int32_t t = now();
  const int32_t span = slEnd - slStart;
  const float f = span != 0 ? static_cast<float>(t - slStart) / static_cast<float>(span) : 1.0f;
  fX = fX0 + (fX1 - fX0) * f;
  fY = fY0 + (fY1 - fY0) * f;
  doTick(t);
  slPrev = t;
}

void cEndRollPlayer::cRollTex::doTick(long t) {
  const int32_t step = static_cast<int32_t>(t - slPrev);
  switch (slStage) {
    case 0:
      slAlpha = 180 + static_cast<int32_t>(rand15() % 74);
      slGlowAlpha -= 6;
      fGlowSpread += static_cast<float>(step) * 0.3f * 60.0f / 1000.0f;
      if (slGlowAlpha < 0) slStage = 1;
      break;
    case 1:
      slAlpha = 180 + static_cast<int32_t>(rand15() % 74);
      if (slEnd - t < 1000) {
        slStage = 2;
        slAlpha = 254;
      }
      break;
    default:
      slAlpha -= step * 240 / 1000;
      if (slAlpha < 0) {
        slAlpha = 0;
        setFinished();
      }
      if (slAlpha > 254) slAlpha = 254;
      break;
  }
  if (t > slEnd) setFinished();
}

void cEndRollPlayer::cRollTex::onDraw() {
  if (pLine == nullptr || pLine->pTexture == nullptr) return;
  const int32_t alpha = std::clamp(slAlpha, 0, 254);
  pLine->ulColour = withAlpha(pLine->ulColour, alpha).ulColor;
  const _sSerial::_sColor8 colour{pLine->ulColour};
  const float w = pLine->fWidth - 1.0f, h = pLine->fHeight - 1.0f;
  if (beginTextured(pLine->pTexture, kBlendNormal, colour, kSortGroup)) quad(fX, fY, fX + w, fY + h, 0, pLine->fTop, 1, pLine->fBottom);
  if (beginTextured(pLine->pTexture, kBlendAdd, colour, kSortGroup + 1)) {
    quad(fX, fY + 1, fX + w, fY + 1 + h, 0, pLine->fTop, 1, pLine->fBottom);
  }
  if (slGlowAlpha < 1) return;
  const _sSerial::_sColor8 glow = withAlpha(pLine->ulColour, std::min(slGlowAlpha, 254));
  const float s = fGlowSpread;
  if (beginTextured(pLine->pTexture, kBlendAdd, glow, kSortGroup + 2)) {
    quad(fX - s, fY + s, fX - s + w, fY + s + h, 0, pLine->fTop, 1, pLine->fBottom);
  }
  if (beginTextured(pLine->pTexture, kBlendAdd, glow, kSortGroup + 3)) {
    quad(fX + s, fY - s, fX + s + w, fY - s + h, 0, pLine->fTop, 1, pLine->fBottom);
  }
}

cEndRollPlayer::cLogoTex::sQuad cEndRollPlayer::cLogoTex::clip(float x, float y, float width, float height) {
  const auto within = [](float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); };
  sQuad q{};
  q.x0 = within(x, kClipLeft, kClipRight);
  q.x1 = within(x + width - 1.0f, kClipLeft, kClipRight);
  q.y0 = within(y, kClipTop, kClipBottom);
  q.y1 = within(y + height - 1.0f, kClipTop, kClipBottom);
  const float w = width - 1.0f > 0.0f ? width - 1.0f : 1.0f;
  const float h = height - 1.0f > 0.0f ? height - 1.0f : 1.0f;
  q.u0 = (q.x0 - x) / w;
  q.u1 = (q.x1 - x) / w;
  q.v0 = (q.y0 - y) / h;
  q.v1 = (q.y1 - y) / h;
  return q;
}

void cEndRollPlayer::cLogoTex::doTick(long t) {
  switch (slStage) {
    case 0:
      if (t > slEnd) slStage = 1;
      break;
    case 1:
      fX = fX1;
      fY = fY1;
      if (t - slEnd > 1000) {
        slStage = 2;
        slAlpha = 254;
      }
      break;
    default:
      fX = fX1;
      fY = fY1;
      slAlpha -= 4;
      if (slAlpha < 0) setFinished();
      break;
  }
}

void cEndRollPlayer::cLogoTex::onDraw() {
  slAlpha = std::clamp(slAlpha, 0, 254);
  if (!beginTextured(pTexture, kBlendNormal, withAlpha(0xFFFFFF, slAlpha), kSortGroup)) return;
  const sQuad q = clip(fX, fY, fWidth, fHeight);
  quad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1);
}

void cEndRollPlayer::cTitleTex::onTick() {
  const int32_t t = now();
  const int32_t step = t - slPrev;
  if (slStage == 0) {
    slAlpha = 180 + static_cast<int32_t>(rand15() % 74);
    fGlowSpread += static_cast<float>(step) * 0.5f * 60.0f / 1000.0f;
    slGlowAlpha -= step * 360 / 1000;
    if (t - slStart > 6000) {
      slStage = 1;
      slAlpha = 254;
    }
  } else {
    slAlpha -= 8;
    if (slAlpha < 0) setFinished();
  }
  slPrev = t;
}

void cEndRollPlayer::cTitleTex::onDraw() {
  const int32_t alpha = std::clamp(slAlpha, 0, 254);
  if (cPrimitive::pInstance == nullptr || pTexture == nullptr) return;
  _sSceneManager* manager = _sSceneManager::get(kManager2D);
  if (manager == nullptr) return;
  auto rect = [&](_sAttribute::BlendModeType blend, int32_t a, uint16_t group, float dx, float dy) {
    cPrimitive::begin(cPrimitive::kPRIM_TEX_POLY_2D);
    cPrimitive::enableAlphaBlend(true);
    cPrimitive::setBlendMode(blend);
    cPrimitive::setColor(withAlpha(WHITECYAN, a));
    cPrimitive::setTexture(pTexture);
    cPrimitive::setSortGroup(group);
    cPrimitive::setRectanglePT(fX0 + dx, fY0 + dy, fX1 + dx, fY1 + dy, kDepth);
    cPrimitive::end(manager);
  };
  rect(kBlendNormal, alpha, kSortGroup, 0, 0);
  if (slGlowAlpha <= 0) return;
  const int32_t glow = std::min(slGlowAlpha, 254);
  rect(kBlendAdd, glow, kSortGroup + 2, fGlowSpread, -fGlowSpread);
  rect(kBlendAdd, glow, kSortGroup + 3, -fGlowSpread, fGlowSpread);
}

void cEndRollPlayer::cRedDiamond::onTick() {
  fAngle += 0.13962634f;
  fSize += (48.0f - fSize) * 0.12f;
  slAlpha -= 10;
  if (slAlpha < 0) {
    slAlpha = 0;
    setFinished();
  }
}

void cEndRollPlayer::cRedDiamond::onDraw() {
  _sSceneManager* manager = _sSceneManager::get(kManager2D);
  if (cPrimitive::pInstance == nullptr || manager == nullptr) return;
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  const float c = std::cos(fAngle), s = std::sin(fAngle);
  m.m[0][0] = c;
  m.m[0][1] = -s;
  m.m[1][0] = s;
  m.m[1][1] = c;
  m.m[0][3] = fX;
  m.m[1][3] = fY;
  cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
  cPrimitive::enableAlphaBlend(true);
  cPrimitive::setBlendMode(kBlendNormal);
  cPrimitive::setColor(withAlpha(0xFF0000, slAlpha));
  cPrimitive::setSortGroup(kSortGroup);
  cPrimitive::setMatrix(m);
  cPrimitive::setVertex(fSize, 0.0f, kDepth);
  cPrimitive::setVertex(0.0f, fSize, kDepth);
  cPrimitive::setVertex(0.0f, -fSize, kDepth);
  cPrimitive::setVertex(-fSize, 0.0f, kDepth);
  cPrimitive::end(manager);
}

// ---- The player ------------------------------------------------------------------------

cEndRollPlayer::~cEndRollPlayer() { terminate(); }

void cEndRollPlayer::initialize() {
  char path[512];
  std::snprintf(path, sizeof path, "%s%s", VOST_PATH("Resource", "K_ENDING/"), efoName);
  pDatabase = cFileUtil::createSceneDatabaseFromFile(path);
  const uint32_t count = pDatabase != nullptr ? pDatabase->getTextureNumber() : 0;
  auto texture = [&](uint32_t n) { return n < count ? pDatabase->getTexture(n) : nullptr; };
  for (uint32_t n = 0; n < 7; ++n) apTexture[n] = texture(n);
  apTexture[7] = texture(isLanguageEnglish() ? 8 : 7);
  tasks.initialize();
  slLineCount = kEntries;
  pLines = std::make_unique<sLine[]>(kEntries);
  for (int32_t i = 0; i < kEntries; ++i) {
    const sTexInfo& e = texInfoTbl[static_cast<size_t>(i)];
    sLine& line = pLines[i];
    line.ulColour = e.colour;
    line.fHeight = static_cast<float>(rowHeight);
    _sSerial::_sTexture* t = e.texture >= 1 && e.texture <= 6 ? apTexture[e.texture] : nullptr;
    if (t == nullptr) continue;
    const float h = static_cast<float>(t->height);
    line.pTexture = t;
    line.fTop = static_cast<float>(rowHeight * e.strip) / h;
    line.fBottom = static_cast<float>(rowHeight * e.strip + rowHeight - 1) / h;
    line.fWidth = static_cast<float>(t->width);
  }
  slStage = 0;
  slPrevTime = -1;
}

void cEndRollPlayer::tickTitle(long t, long previous) {
  if (t >= 0 && previous < 0) {
    auto* title = new cTitleTex;
    title->pTexture = apTexture[0];
    const int32_t W = static_cast<int32_t>(_sSystem::ulWindowSizeX), H = static_cast<int32_t>(_sSystem::ulWindowSizeY);
    const int32_t w = apTexture[0] != nullptr ? apTexture[0]->width : 0, h = apTexture[0] != nullptr ? apTexture[0]->height : 0;
    title->fX0 = static_cast<float>(W / 2 - w / 2);
    title->fY0 = static_cast<float>(H / 2 - h / 2);
    title->fX1 = static_cast<float>(w / 2 + W / 2);
    title->fY1 = static_cast<float>(h / 2 + H / 2);
    title->slStart = title->slPrev = now();
    tasks.addTail(title);
    auto* diamond = new cRedDiamond;
    diamond->fX = 590.0f;
    diamond->fY = 384.0f;
    tasks.addTail(diamond);
  }
  if (t > 0) slStage = 1;
}

void cEndRollPlayer::tickEndRoll(long t, long previous) {
  for (const sBlock& b : blkTbl) {
    int32_t k = 0;
    for (int32_t i = b.first; i <= b.last; ++i) {
      const int32_t distance = i - b.first;
      if ((b.select == kSELECT_EVEN && distance % 2 != 0) || (b.select == kSELECT_ODD && distance % 2 == 0)) continue;
      const long due = b.start + period * k++;
      if (!(previous < due && due <= t)) continue;
      auto* item = new cRollTex;
      item->pLine = &pLines[i];
      item->fX0 = item->fX1 = item->fX = b.x;
      item->fY0 = item->fY = kLineTop;
      item->fY1 = kLineEnd;
      // The line keeps its slot on the timetable whatever the frame's length.
      item->slStart = static_cast<int32_t>(now() + (due - t));
      item->slEnd = item->slStart + itemLife;
      item->slPrev = now();
      tasks.addTail(item);
    }
  }
  if (t > kRollEndMs) {
    slStage = 2;
    auto* logo = new cLogoTex;
    logo->pTexture = apTexture[7];
    logo->fWidth = apTexture[7] != nullptr ? static_cast<float>(apTexture[7]->width) : 0.0f;
    logo->fHeight = apTexture[7] != nullptr ? static_cast<float>(apTexture[7]->height) : 0.0f;
    logo->fX0 = logo->fX1 = logo->fX = 128.0f;
    logo->fY0 = logo->fY = 624.0f;
    logo->fY1 = 297.0f;
    logo->slStart = logo->slPrev = now();
    logo->slEnd = logo->slStart + 3500;
    tasks.addTail(logo);
  }
}

void cEndRollPlayer::tick(long rollTime) {
  if (slStage == 0) {
    tickTitle(rollTime, slPrevTime);
  } else if (slStage == 1) {
    tickEndRoll(rollTime, slPrevTime);
  }
  tasks.tick();
  slPrevTime = rollTime;
}

void cEndRollPlayer::terminate() {
  tasks.removeAll();
  if (pDatabase != nullptr) pDatabase->destroy();
  pDatabase = nullptr;
  for (_sSerial::_sTexture*& t : apTexture) t = nullptr;
  pLines.reset();
  slLineCount = 0;
}
