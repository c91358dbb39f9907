/*
 * Lays the listed textures out as a scrolled grid of thumbnails and keeps one of them selected by
 * index. An update refits the scroll bar, runs the base update, turns the tracker position into
 * the first shown index and resolves a click against that index. Drawing reuses the index, so it
 * shows the scroll state of the last update made while visible. The bar's visibility is shared
 * state: it shrinks the inner area, and so the columns and rows from which updateScrollBar decides
 * that visibility again. Listed textures must outlive their entries, because drawing dereferences
 * them.
 */
#include "game/devtools/TextureSelectorUI.h"

#include <algorithm>
#include <cmath>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_screen_coord.h"
#include "engine/system/Interface.h"
#include "game/devtools/TextureUI.h"
#include "game/util/ui/UIFix.h"
#include "game/util/ui/UIScrollBar.h"

namespace {

const _sSerial::_sColor8 kCaptionShadow{0xFF000000u};
const _sSerial::_sVector2d kCaptionScale = {0.5f, 1.0f};

// The whole number of times step fits into length; 0 for no room or no step.
uint32_t fits(float length, float step) {
  // Written as negated comparisons so that a NaN also ends here, before the conversion to
  // unsigned.
  if (!(step > 0.0f) || !(length > 0.0f)) return 0;
  return static_cast<uint32_t>(std::floor(length / step));
}

// The frame size the scissor rectangle is flipped against: the drawing manager's viewport's.
_sScreenCoord scissorFrame() {
  _sScreenCoord viewport;
  if (const _sSceneManager* manager = _sSceneManager::getCurrent()) {
    manager->getViewport(&viewport);
  } else {
    _sRender::getViewport(&viewport);
  }
  return viewport;
}

}  // namespace

const _sSerial::_sColor8 cTextureSelectorUI::s_cSelected{0xFF0000C0u};

cTextureSelectorUI::cTextureSelectorUI() : iUIControl("TextureSelectorUI") {
  pScrollBar = new cVScrollBarUI;
  // Nothing to scroll yet: the first update shows the bar when the textures need it.
  pScrollBar->setEnableVisible(false);
  iUIControl::addChild(pScrollBar, kAPPEND);
  // Paired with destroy in the destructor.
  cubeDevelopment.initialize();
}

// The scroll bar goes with the other children in the base's destructor.
cTextureSelectorUI::~cTextureSelectorUI() { cubeDevelopment.destroy(); }

void cTextureSelectorUI::addTexture(_sSerial::_sTexture* texture) {
  if (texture == nullptr || hasTexture(texture)) return;
  vecTexture.push_back(texture);
}

bool cTextureSelectorUI::hasTexture(const _sSerial::_sTexture* texture) const {
  return std::find(vecTexture.begin(), vecTexture.end(), texture) != vecTexture.end();
}

void cTextureSelectorUI::removeTexture(const _sSerial::_sTexture* texture) {
  const auto it = std::find(vecTexture.begin(), vecTexture.end(), texture);
  if (it == vecTexture.end()) return;
  vecTexture.erase(it);
  // Refitted at once because fewer rows make a longer tracker with less room to travel. With a bar
  // 259 high, 4 columns, a pitch of 64 and margins of 1, going from 24 to 23 textures cuts the
  // room from about 110 to 85, so a tracker at 100 is pulled back to 85.
  updateScrollBar();
  if (pScrollBar->isEnableVisible()) {
    const float most = pScrollBar->getSize().y - pScrollBar->getTrackerSize();
    pScrollBar->setTrackerPosition(std::min(pScrollBar->getTrackerPosition(), most));
  }
}

_sSerial::_sTexture* cTextureSelectorUI::getSelectedTexture() const {
  return ulSelected < vecTexture.size() ? vecTexture[ulSelected] : nullptr;
}

void cTextureSelectorUI::getFieldSize(_sSerial::_sVector2d& size) const {
  size = {v2Size.x - 2.0f * fMarginX, v2Size.y - 2.0f * fMarginY};
  if (pScrollBar->isEnableVisible()) {
    const float bar = pScrollBar->getSize().x;
    // The bar's width comes off the height as well as the width. Either result may turn negative
    // in a small control; fits then counts 0.
    size = {size.x - bar, size.y - bar};
  }
}

uint32_t cTextureSelectorUI::columns(float innerWidth) const { return fits(innerWidth, v2ItemSize.x); }

void cTextureSelectorUI::getVisibleItemNumber(uint32_t& columnNumber, uint32_t& rowNumber) const {
  _sSerial::_sVector2d field;
  getFieldSize(field);
  columnNumber = columns(field.x);
  // The extra row is the one cut off at the bottom edge: a field 241 high with a pitch of 64 holds
  // 3 whole rows and gives 4.
  rowNumber = fits(field.y, v2ItemSize.y + fRowGap) + 1;
}

void cTextureSelectorUI::updateScrollBar() {
  // 1.
  pScrollBar->setSize({kScrollBarWidth, v2Size.y});
  pScrollBar->setPosition({v2Size.x - kScrollBarWidth, 0.0f});
  // 2. With the bar's visibility before this call.
  uint32_t k = 0;
  uint32_t rows = 0;
  getVisibleItemNumber(k, rows);
  const auto n = static_cast<uint32_t>(vecTexture.size());
  const float pitch = v2ItemSize.y + fRowGap;
  // 3. Without a whole column nothing is laid out, so nothing scrolls either.
  if (k == 0 || k * rows >= n) {
    pScrollBar->setEnableVisible(false);
    return;
  }
  pScrollBar->setEnableVisible(true);
  const float height = pScrollBar->getSize().y;
  const uint32_t totalRows = n / k + 1;
  // The tracker takes the share of the bar that the bar's height has of the content's: 259 * 259 /
  // (2 + 6 * 64) is about 174.
  pScrollBar->setTrackerSize(height * height / (2.0f * fMarginY + static_cast<float>(totalRows) * pitch));
  // 4. rows is R + 1.
  const float range = height - pScrollBar->getTrackerSize();
  // rows below totalRows keeps the unsigned subtraction from wrapping and the divisor above zero.
  const bool steps = range > 0.0f && rows < totalRows;
  pScrollBar->setWheelStep(steps ? range / static_cast<float>(totalRows - rows) : 1.0f);
}

void cTextureSelectorUI::onUpdate(const _sSerial::_sVector2d& base) {
  // 1.
  bChanged = false;
  // Runs even while the control is hidden, unlike the selection steps further down.
  updateScrollBar();
  // 2.
  if (!bVisible) return;
  iUIControl::onUpdate(base);
  // 3.
  _sSerial::_sVector2d field;
  getFieldSize(field);
  const uint32_t k = columns(field.x);
  const auto n = static_cast<uint32_t>(vecTexture.size());
  const float pitch = v2ItemSize.y + fRowGap;
  ulFirstVisible = 0;
  if (pScrollBar->isEnableVisible() && k > 0) {
    // Signed, since the whole rows that fit can outnumber n / k. For 21 textures in 4 columns with
    // 3 whole rows this is 5 - 3 + 1 = 3, so a tracker at the end starts at row 3 and shows rows 3
    // to 5, the last ones.
    const int64_t hiddenRows = static_cast<int64_t>(n / k) - static_cast<int64_t>(fits(field.y, pitch)) + 1;
    const float room = pScrollBar->getSize().y - pScrollBar->getTrackerSize();
    if (room > 0.0f && hiddenRows > 0) {
      const float share = pScrollBar->getTrackerPosition() / room;
      const auto firstRow = static_cast<int64_t>(std::floor(share * static_cast<float>(hiddenRows)));
      // Kept a multiple of k so that each shown row starts in column 0; half way along, floor(0.5
      // * 3) gives row 1 and index 4.
      ulFirstVisible = firstRow > 0 ? static_cast<uint32_t>(firstRow) * k : 0;
    }
  }
  // 4.
  if (bFocus && k > 0 && _sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kMOUSE_LEFT)) {
    const _sSerial::_sVector2d mouse{static_cast<float>(_sInterface::getMousePosX()),
                                     static_cast<float>(_sInterface::getMousePosY())};
    const _sSerial::_sVector2d local = uiSub(mouse, uiAdd(base, v2Position));
    if (isOverlapped(local) && local.x >= 0.0f && local.y >= 0.0f && v2ItemSize.x > 0.0f && pitch > 0.0f) {
      const auto column = static_cast<uint32_t>(std::floor(local.x / v2ItemSize.x));
      const auto row = static_cast<uint64_t>(std::floor(local.y / pitch));
      const uint64_t index = static_cast<uint64_t>(ulFirstVisible) + column + static_cast<uint64_t>(k) * row;
      // Without the column test, a click right of the last column would pick an item of the next
      // row. With k = 4, a first index of 12 and a click in column 2 of row 1, the index is 18.
      if (column < k && index < n) ulSelected = static_cast<uint32_t>(index);
    }
  }
  // 5.
  if (ulSelected >= n) ulSelected = n > 0 ? n - 1 : 0;
  // 6.
  const _sSerial::_sTexture* selected = getSelectedTexture();
  // Compared by address only, so the texture reported last is never accessed here, even after its
  // removal.
  if (selected != pReported) {
    pReported = selected;
    bChanged = true;
  }
}

void cTextureSelectorUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const _sSerial::_sVector2d at = uiAdd(base, v2Position);
  // 1.
  drawFrame(at, v2Size, cTextureUI::s_cFrameDark, cTextureUI::s_cFrameLight);
  // 2.
  const auto n = static_cast<uint32_t>(vecTexture.size());
  if (n > 0) {
    _sScreenCoord saved;
    bool wasOn = false;
    // Rectangle and enable flag are both saved, because each item sets its own scissor below.
    _sRender::getScissor(&saved);
    _sRender::getEnableScissorTest(&wasOn);
    _sRender::setEnableScissorTest(true);
    const _sScreenCoord frame = scissorFrame();
    uint32_t k = 0;
    uint32_t rows = 0;
    getVisibleItemNumber(k, rows);
    const float pitch = v2ItemSize.y + fRowGap;
    const float bottom = at.y + v2Size.y;
    cUIFix* fix = cUIFix::getInstance();
    // k is tested first, as it guards the divisions by k here and in the body.
    for (uint32_t i = ulFirstVisible; k > 0 && i < n && (i - ulFirstVisible) / k < rows; ++i) {
      const uint32_t column = (i - ulFirstVisible) % k;
      const uint32_t row = (i - ulFirstVisible) / k;
      const float x = at.x + fMarginX + static_cast<float>(column) * v2ItemSize.x;
      const float y = at.y + fMarginY + static_cast<float>(row) * pitch;
      _sScreenCoord clip;
      clip.slX = static_cast<int32_t>(x);
      clip.slY = static_cast<int32_t>(y);
      clip.slWidth = static_cast<int32_t>(v2ItemSize.x - 1.0f);
      // Ends one unit short of the next row or of the control's bottom edge, whichever comes
      // first, so the last row's caption or thumbnail may be cut.
      clip.slHeight = static_cast<int32_t>(std::min(bottom, y + pitch) - y - 1.0f);
      clip.slFrameWidth = frame.slFrameWidth;
      clip.slFrameHeight = frame.slFrameHeight;
      _sRender::setScissor(&clip);
      _sSerial::_sTexture* texture = vecTexture[i];
      if (cTextureUI::isCubeMap(texture)) {
        cubeDevelopment.draw({x, y, 0.0f}, v2ItemSize, texture, bAlphaView);
      } else {
        cTextureUI::drawTexture({x, y}, v2ItemSize, texture, cTextureUI::topV(texture), bAlphaView, {x, y},
                                v2ItemSize);
      }
      if (i == ulSelected) fillRectangle({x, y + v2ItemSize.y}, {v2ItemSize.x, kCaptionHeight}, s_cSelected, false);
      if (fix != nullptr) {
        const char* name = texture != nullptr && texture->getName() != nullptr ? texture->getName() : "";
        // The name goes in as an argument, so a percent sign in it is not read as a format.
        fix->addText({x + 2.0f, y + v2ItemSize.y + kCaptionHeight}, kCaptionScale, _sSerial::_sColor8::white,
                     kCaptionShadow, "%s", name);
        // Flushed for each item while that item's scissor is still set.
        fix->flush();
      }
    }
    // 3.
    _sRender::setEnableScissorTest(wasOn);
    _sRender::setScissor(&saved);
  }
  // The children come after the restore, so the last thumbnail's rectangle does not clip the
  // scroll bar.
  iUIControl::onDraw(base);
}
