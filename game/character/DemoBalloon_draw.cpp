// cDemoBalloon's drawing: the balloon picture (popped in, shaken) and its text (neither).
#include <algorithm>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/font/zirn_font.h"
#include "engine/math/zirn_color.h"
#include "game/character/DemoBalloon.h"
#include "game/character/DemoDatabase.h"
#include "game/util/Primitive.h"

// Draws one balloon for the current frame, from its start frame to its end frame inclusive. The
// start animation supplies scale and alpha and the vibration shifts the position; both go to
// drawBalloon(), which builds a textured quad. drawText() gets the record's own position instead,
// so the text stays still while the picture shakes. It relies on charInfo running parallel to the
// record's characters.
void cDemoBalloon::draw(_sSceneManager* manager) {
  // 1.
  if (pRecord == nullptr || slFrame < pRecord->slStartFrame || slFrame > pRecord->slEndFrame) return;
  // 2.
  float scaleX = 1.0f, scaleY = 1.0f, alpha = 1.0f;
  executeStartAnimation(scaleX, scaleY, alpha);
  // 3.
  float x = pRecord->fX, y = pRecord->fY, unusedX = 0.0f, unusedY = 0.0f;
  executeVibration(x, y, unusedX, unusedY);
  // 4.
  drawBalloon(manager, x, y, scaleX, scaleY, alpha, (pRecord->ulFlags & DEMO::BALLOON::kFLAG_TEXTURE_SIDE) != 0);
  // 5.
  drawText(manager, pRecord->fX + pRecord->fTextX, pRecord->fY + pRecord->fTextY);
}

void cDemoBalloon::drawBalloon(_sSceneManager* manager, float x, float y, float scaleX, float scaleY, float alpha,
                               bool side) {
  if (pTexture == nullptr) return;
  const float w = pTexture->width, h = pTexture->height;
  // Clamped before the cast, since converting a negative or too large float to an integer is
  // undefined. The fraction is dropped: alpha 0.5 gives 127.5 and so 127.
  const float a = std::min(255.0f, std::max(0.0f, 255.0f * alpha));
  const uint32_t alphaByte = static_cast<uint32_t>(a);
  const _sSerial::_sColor8 colour{alphaByte << 24 | (cDemoDatabase::balloonColor.ulColor & 0xFFFFFFu)};
  // Scaling keeps the centre in place. With w = 100 and scaleX = 0.5 the quad runs from x + 25 to
  // x + 75; at scale 1 it runs from x to x + 100.
  const float x0 = x + w / 2.0f * (1.0f - scaleX), x1 = x + w / 2.0f * (1.0f + scaleX);
  const float y0 = y + h / 2.0f * (1.0f - scaleY), y1 = y + h / 2.0f * (1.0f + scaleY);
  // Without the side flag the u coordinates are swapped, which mirrors the picture left to right.
  const float uLeft = side ? 0.0f : 1.0f, uRight = side ? 1.0f : 0.0f;
  cPrimitive::begin(cPrimitive::kPRIM_TEX_POLY_2D);
  cPrimitive::setTexture(pTexture);
  cPrimitive::setColor(colour);
  cPrimitive::enableAlphaBlend(true);
  cPrimitive::setSortGroup(1);
  cPrimitive::setVertex(x0, y0, 1.0f, uLeft, 0.0f);
  cPrimitive::setVertex(x1, y0, 1.0f, uRight, 0.0f);
  cPrimitive::setVertex(x0, y1, 1.0f, uLeft, 1.0f);
  cPrimitive::setVertex(x1, y1, 1.0f, uRight, 1.0f);
  cPrimitive::end(manager);
}

void cDemoBalloon::drawText(_sSceneManager*, float x, float y) {
  _sFont* font = cDemoDatabase::pFont;
  if (pRecord == nullptr || font == nullptr) return;
  const std::vector<DEMO::CHAR>& chars = pRecord->chars;
  float penY = y;
  for (size_t i = 0; i < chars.size() && i < charInfo.size(); ++i) {
    const DEMO::CHAR& c = chars[i];
    // Stops at the first character that is not due yet, so later ones stay hidden too, even with a
    // smaller slFrame.
    if (c.slFrame > slFrame) break;
    const CHARINFO& info = charInfo[i];
    if (c.usCode == DEMO::CHAR::kNEWLINE) {
      // The pen runs downwards, so a newline only returns it to the top; the next column's x comes
      // from that character's info.fX.
      penY = y;
      continue;
    }
    font->fScaleX = info.fScaleX;
    font->fScaleY = info.fScaleY;
    font->put(x + info.fX, penY, c.usCode);
    if (info.bDot) {
      // The dot takes fScaleY on both axes, whatever the character's own width scale. The next
      // character sets both scales again.
      font->fScaleX = info.fScaleY;
      _sSerial::_sVector2d O{0.0f, 0.0f}, Z{0.0f, 0.0f};
      font->getCharLocateInfo(kDOT, O, Z);
      const float dotX = x + info.fX + 4.0f * info.fScaleY + Z.y / 2.0f - O.x;
      const float dotY = penY + info.fAdvance / 2.0f - (Z.x / 2.0f + O.y);
      font->put(dotX, dotY, kDOT);
    }
    penY += info.fAdvance;
  }
  // The font is shared through cDemoDatabase, so its scale is put back for the next user; the
  // early break above also arrives here.
  font->fScaleX = font->fScaleY = 1.0f;
}
