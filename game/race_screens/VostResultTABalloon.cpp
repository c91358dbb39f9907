/*
 * Fades three overlapping speech balloons in and out and draws them with their lines of text.
 * initialize loads one picture and sets up one text object, which all three slots share.
 * openBalloon only sets fade directions and lines; tick moves the alphas and draw submits whatever
 * is not fully transparent. The picture belongs to the scene database, so terminate drops every
 * pointer to it together with the database.
 */
#include "game/race_screens/VostResultTABalloon.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostPath.h"
#include "game/util/FileUtil.h"
#include "game/util/Primitive.h"
#include "game/util/Utility.h"

namespace {

constexpr uint32_t kStyle = 0x10001;
constexpr int32_t kBold = -1;
constexpr uint32_t kOutlineWidth = 2;
constexpr int32_t kHalfWidth = static_cast<int32_t>(cRenderer::kDesignWidth) / 2;
constexpr int32_t kHalfHeight = static_cast<int32_t>(cRenderer::kDesignHeight) / 2;
const _sSerial::_sColor8 kBlack = {0xFF000000u};

void setTextColours(_sFiTFont& font, uint32_t colour) {
  for (auto& c : font.uColor) c.ulColor = colour;
}

}  // namespace

cVostResultTABalloon::cVostResultTABalloon() : text(0) {}

cVostResultTABalloon::~cVostResultTABalloon() { terminate(); }

uint32_t cVostResultTABalloon::fittedGlyphWidth(const char* firstLine, const char* secondLine) {
  const size_t longest = std::max(firstLine != nullptr ? std::strlen(firstLine) : 0,
                                  secondLine != nullptr ? std::strlen(secondLine) : 0);
  // Two empty lines have nothing to fit: the full glyph size, not a division by zero.
  if (longest == 0) return kGlyphSize;
  // The length is counted in bytes, so multi-byte UTF-8 characters narrow the glyphs more than
  // ASCII does. A longest line of 62 bytes still gets 14, one of 100 bytes gets 8.
  return std::min<uint32_t>(static_cast<uint32_t>(kFitWidth / longest), kGlyphSize);
}

// May be called again: the earlier database is released first, and the slots are reset to
// transparent and without lines.
void cVostResultTABalloon::initialize() {
  // 1.
  terminate();
  const std::string path = std::string(VOST_PATH("Resource", "T050/")) + "Mode_TA_result_ballon_m.zfo";
  pDatabase = cFileUtil::createSceneDatabaseFromFile(path.c_str());
  if (pDatabase != nullptr) pDatabase->deleteTextureFile();
  // Null when the file did not load or holds no texture; draw then leaves out the picture but
  // still puts the text.
  pPicture = pDatabase != nullptr && pDatabase->getTextureNumber() > 0 ? pDatabase->getTexture(0) : nullptr;
  // 2.
  text.usSlot = vostIsChinese() ? 4 : 0;
  text.setAttribute(kStyle, kGlyphSize, 0, 0, 0, kBold, kOutlineWidth, kBlack);
  setTextColours(text, kTextColor);
  text.drawItem.usSortGroup = kTextSort;
  text.drawItem.pSceneManager = _sSceneManager::get(kSceneManager);
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_UTF8;
  // 3.
  const float xs[kBalloons] = {static_cast<float>(kHalfWidth - 638), static_cast<float>(kHalfWidth - 606),
                               static_cast<float>(kHalfWidth - 638)};
  const float ys[kBalloons] = {static_cast<float>(kHalfHeight + 206), static_cast<float>(kHalfHeight + 238),
                               static_cast<float>(kHalfHeight + 174)};
  // Positions are top left corners in design pixels with y pointing down. Slot 1 sits 32 right of
  // and 32 below slot 0, slot 2 sits 32 above it.
  for (int32_t i = 0; i < kBalloons; ++i) {
    aBalloon[i] = sBalloon{};
    aBalloon[i].x = xs[i];
    aBalloon[i].y = ys[i];
    aBalloon[i].pPicture = pPicture;
    aBalloon[i].pText = &text;
  }
}

void cVostResultTABalloon::openBalloon(long n, const char* firstLine, const char* secondLine) {
  if (n < 0 || n >= kBalloons) return;
  // 1.
  if (isLanguageEnglish()) {
    // The text object is shared, so the new width holds for all slots. That works because the
    // other two lose their lines below. In other languages the width from initialize stays.
    text.setAttribute(kStyle, fittedGlyphWidth(firstLine, secondLine), kGlyphSize, 0, 0, kBold, kOutlineWidth, kBlack);
  }
  // 2. and 3.
  sBalloon& opened = aBalloon[n];
  // The alpha is not reset, so a balloon reopened while fading out rises from where it is.
  opened.slStep = kFadeStep;
  opened.pszFirst = firstLine;
  opened.pszSecond = secondLine;
  for (long k = 1; k < kBalloons; ++k) {
    // Visits the two other slots by wrapping round: for n = 1 these are 2 and 0. Their pictures
    // fade on without text.
    sBalloon& other = aBalloon[(n + k) % kBalloons];
    other.slStep = -kFadeStep;
    other.pszFirst = nullptr;
    other.pszSecond = nullptr;
  }
}

void cVostResultTABalloon::tick() {
  for (sBalloon& b : aBalloon) {
    b.slAlpha += b.slStep;
    // A full fade takes nine ticks: eight bring 0 to 248, and the ninth reaches 279 and is cut to
    // 254. Fading out passes 6 and then stops at 0. The clamp also keeps alpha within the one byte
    // draw shifts it into.
    if (b.slAlpha > kMaxAlpha) {
      b.slAlpha = kMaxAlpha;
      b.slStep = 0;
    } else if (b.slAlpha < 0) {
      b.slAlpha = 0;
      b.slStep = 0;
    }
  }
}

void cVostResultTABalloon::draw() {
  _sSceneManager* manager = _sSceneManager::get(kSceneManager);
  for (const sBalloon& b : aBalloon) {
    if (b.slAlpha == 0) continue;
    const uint32_t alpha = static_cast<uint32_t>(b.slAlpha);
    // 1.
    // Through the pass's camera in the text's centred, y-up frame, like the text itself: the
    // pass puts every screen-pixel primitive after every camera one, so a screen-pixel picture
    // would cover the text its sort group means to lie over.
    if (b.pPicture != nullptr) {
      // Moves the origin to the screen centre and flips y: slot 0 gets left -638 and top -206, and
      // its bottom edge lies at -305.
      const float left = b.x - static_cast<float>(kHalfWidth), top = static_cast<float>(kHalfHeight) - b.y;
      cPrimitive::begin(cPrimitive::kPRIM_TEX_POLY_3D);
      cPrimitive::setColor(_sSerial::_sColor8{alpha << 24 | 0xFFFFFFu});
      cPrimitive::enableAlphaBlend(true);
      cPrimitive::setTexture(b.pPicture);
      cPrimitive::setSortGroup(kPictureSort);
      cPrimitive::setRectanglePT(left, top, left + kWidth, top - kHeight, 0.0f);
      cPrimitive::end(manager);
    }
    // 2.
    if (b.pText == nullptr) continue;
    const char* lines[2] = {b.pszFirst, b.pszSecond};
    const float drops[2] = {kInset, kInset + kLineStep};
    for (int32_t line = 0; line < 2; ++line) {
      if (lines[line] == nullptr) continue;
      // The encoding is a static member shared by all fonts, so it is set again before each line.
      _sFiTFont::_nEncodingID = _sFontDef::kENCODING_UTF8;
      b.pText->drawItem.usSortGroup = kTextSort;
      // The balloon's alpha replaces the one in kTextColor, so text and picture fade together.
      setTextColours(*b.pText, (kTextColor & 0xFFFFFFu) | alpha << 24);
      _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
      m.m[0][3] = b.x - static_cast<float>(kHalfWidth) + kInset;
      // For slot 0 the first line lands at y -222 and the second at -246, both at x -622.
      m.m[1][3] = static_cast<float>(kHalfHeight) - b.y - drops[line];
      b.pText->mtxTransform = m;
      b.pText->putByString(lines[line], -1, nullptr);
    }
  }
}

void cVostResultTABalloon::terminate() {
  if (pDatabase != nullptr) pDatabase->destroy();
  pDatabase = nullptr;
  pPicture = nullptr;
  // The slots hold copies of the picture pointer, which must not outlive the database. Repeated
  // calls, such as the destructor's, find nothing left to destroy.
  for (sBalloon& b : aBalloon) b.pPicture = nullptr;
}
