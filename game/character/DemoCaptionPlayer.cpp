/*
 * Shows a caption as timed pages of two lines each. setCaption() splits the lines into pages, and
 * draw() puts the current page through drawFiTFont() and then counts its frames down, moving on at
 * zero. initFiTFont() has to run before drawing, because it sets up the font and the shared line
 * positions. Pages hold pointers to the caption's name and text, so both must stay alive until
 * clear() or the next caption.
 */
#include "game/character/DemoCaptionPlayer.h"

#include <cstring>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/character/DemoCaption.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoResource.h"
#include "game/screens2d/VostPath.h"

float cDemoCaptionPlayer::xTxt = 0.0f;
float cDemoCaptionPlayer::yTxt[2] = {0.0f, 0.0f};

namespace {

constexpr uint16_t kFaceJapanese = 0;
constexpr uint16_t kFaceChinese = 4;
constexpr float kTextX = -280.0f;
constexpr float kNameGap = 40.0f;
// The right edge of the speaker's name: -280 - 40 = -320.
constexpr float kNameX = kTextX - kNameGap;

uint16_t unitAt(const uint8_t* line, int32_t i) {
  return static_cast<uint16_t>(line[2 * i] | line[2 * i + 1] << 8);
}

}  // namespace

cDemoCaptionPlayer::cDemoCaptionPlayer() { clear(); }

void cDemoCaptionPlayer::clear() {
  for (PAGE& p : aPage) p = PAGE{};
  slPage = 0;
  slLastFrame = 0;
}

void cDemoCaptionPlayer::initFiTFont() {
  font.usSlot = vostIsChinese() ? kFaceChinese : kFaceJapanese;
  font.setAttribute(0x10003, fontSize, 0, 0, 0, -1, 2, _sSerial::_sColor8::black);
  textColor = _sSerial::_sColor8::white;
  for (_sSerial::_sColor8& c : font.uColor) c = textColor;
  font.drawItem.pSceneManager = _sSceneManager::get(3);
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_UTF8;
  xTxt = static_cast<float>(_sSystem::ulWindowSizeX) / 2.0f;
  // The positions count down from the top of the window. With a height of 720 and no trim the
  // first line is at 720 - 64 - 23 - 14 = 619 and the second at 619 + 16 + 29 = 664.
  yTxt[0] = static_cast<float>(_sSystem::ulWindowSizeY) - cDemoDatabase::trimLineWidth - 64.0f - yTxtOffset - 14.0f;
  yTxt[1] = yTxt[0] + fontMargin + fontSize;
}

void cDemoCaptionPlayer::setCaption(const cDemoCaption* caption, int32_t L) {
  // A null caption leaves the current one running, while one without lines or text clears it.
  if (caption == nullptr) return;
  clear();
  const int32_t lines = caption->lineCount;
  if (lines < 1 || caption->pText == nullptr) return;
  // Lines past the eighth have no page.
  const int32_t pages = (lines + 1) / 2;
  for (int32_t p = 0; p < pages && p < kPages; ++p) {
    PAGE& page = aPage[p];
    page.speaker = caption->getRivalname();
    for (int32_t k = 0; k < 2; ++k) {
      const int32_t line = 2 * p + k;
      if (line < lines) page.lineBytes[k] = caption->pText + static_cast<size_t>(line) * cDemoCaptionResource::kLineBytes;
    }
    const bool last = p == pages - 1;
    // The last page depends on the clip length L: 250 frames from 200 up, 200 from 150 to 199, and
    // 150 below that.
    page.framesLeft = !last ? kPageFrames : (L >= 200 ? 250 : (L >= 150 ? 200 : 150));
    page.fresh = p == 0;
  }
}

void cDemoCaptionPlayer::draw(long frame) {
  // Drawn before the countdown, so a page with one frame left is still shown.
  if (slPage >= 0 && slPage < kPages && aPage[slPage].framesLeft > 0) {
    PAGE& page = aPage[slPage];
    if (page.lineBytes[0] != nullptr) drawFiTFont(xTxt, yTxt[0], page.speaker, page.lineBytes[0], page.fresh);
    if (page.lineBytes[1] != nullptr) drawFiTFont(xTxt, yTxt[1], nullptr, page.lineBytes[1], page.fresh);
  }
  // Only a rising frame number uses up time; drawing the same frame again repeats the page. A jump
  // of several frames still costs just one.
  if (frame > slLastFrame && slPage >= 0 && slPage < kPages && aPage[slPage].framesLeft > 0) {
    PAGE& page = aPage[slPage];
    --page.framesLeft;
    page.fresh = false;
    if (page.framesLeft == 0) ++slPage;
  }
  slLastFrame = frame;
}

// An empty line gives 0 and is valid, so callers must test for a negative result and not for zero.
int32_t cDemoCaptionPlayer::lineLength(const uint8_t* line) {
  if (line == nullptr) return -1;
  for (int32_t i = 0; i < kLineUnits; ++i) {
    if (unitAt(line, i) == 0) return i;
  }
  return -1;
}

bool cDemoCaptionPlayer::drawFiTFont(float, float y, const char* speaker, const uint8_t* line, bool fresh) {
  // 1. The line must end within its own 32 units, and the font must hold every character.
  const int32_t n = lineLength(line);
  // Both ways to fail come before anything is put, so a bad line leaves no partial text. Past this
  // test n is at most 31, and text has room for its closing zero.
  if (n < 0) return false;
  unsigned short text[kLineUnits + 1];
  for (int32_t i = 0; i < n; ++i) text[i] = unitAt(line, i);
  text[n] = 0;
  font.cacheByWideString(text, static_cast<uint32_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    _sFiTFont::GlyphInfo info;
    if (!font.getGlyphInfoByUCS2(text[i], info)) return false;
  }
  // 2. The line.
  const float lineY = static_cast<float>(_sSystem::ulWindowSizeY) / 2.0f - y;
  const _sSerial::_sColor8 colour = fresh ? _sSerial::_sColor8{0u} : textColor;
  for (_sSerial::_sColor8& c : font.uColor) c = colour;
  font.fPosX = kTextX;
  font.fPosY = lineY;
  font.putByWideString(text, n, nullptr);
  ++ulPutCount;
  // 3. The speaker's name, ending the gap before the text.
  if (speaker != nullptr && speaker[0] != '\0') {
    // The encoding is a static of the font class, so it is set again before each name instead of
    // relying on initFiTFont().
    _sFiTFont::_nEncodingID = _sFontDef::kENCODING_UTF8;
    const uint32_t bytes = static_cast<uint32_t>(std::strlen(speaker));
    font.cacheByString(speaker, bytes);
    int32_t w = 0, h = 0, top = 0, left = 0;
    font.getBoundingInfoByString(speaker, w, h, top, left);
    // Starts the name its own width to the left, so names of different lengths end at the same
    // place: a width of 100 starts at -420.
    font.fPosX = kNameX - static_cast<float>(w);
    font.fPosY = lineY;
    font.putByString(speaker, -1, nullptr);
    ++ulPutCount;
  }
  return true;
}
