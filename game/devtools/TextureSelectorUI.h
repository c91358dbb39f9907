// cTextureSelectorUI: a developer GUI control that shows a list of textures as a grid of
// thumbnails with their names, scrolled by a vertical scroll bar along its right edge, from
// which one texture is picked with the mouse. The selection is an index into the list: taking
// textures out before it shifts what it designates, and the next update reports a change when
// the texture there differs from the one reported last. The selector only points at its
// textures; their owners keep them.
//
// Its inner area is the size less the margins on both sides (and less the scroll bar's width
// when the bar shows); it holds K = inner width / item width columns and R = inner height /
// (item height + row gap) whole rows, each row captioned below its thumbnails.
#pragma once

#include <cstdint>
#include <vector>

#include "game/devtools/CubeDevelopment.h"
#include "game/util/ui/UIControl.h"

class cVScrollBarUI;
namespace _sSerial {
class _sTexture;
}

class cTextureSelectorUI : public iUIControl {
public:
  static constexpr float kScrollBarWidth = 16.0f;
  static constexpr float kCaptionHeight = 17.0f;
  // The selected thumbnail's caption band.
  static const _sSerial::_sColor8 s_cSelected;

  cTextureSelectorUI();
  ~cTextureSelectorUI() override;

  bool isEnableReactWheel() const override { return true; }
  void onUpdate(const _sSerial::_sVector2d& base) override;
  void onDraw(const _sSerial::_sVector2d& base) override;

  void setItemSize(const _sSerial::_sVector2d& size, float rowGap) {
    v2ItemSize = size;
    fRowGap = rowGap;
  }
  // Appends unless the texture is listed already; null is not listed.
  void addTexture(_sSerial::_sTexture* texture);
  // Takes out the first entry equal to the texture and fits the scroll bar again.
  void removeTexture(const _sSerial::_sTexture* texture);
  bool hasTexture(const _sSerial::_sTexture* texture) const;
  // The texture at the selected index, null when the index is not below the count.
  _sSerial::_sTexture* getSelectedTexture() const;
  bool isOnChange() const { return bChanged; }

  // The inner area (W, H); the columns K and the visible rows R + 1.
  void getFieldSize(_sSerial::_sVector2d& size) const;
  void getVisibleItemNumber(uint32_t& columns, uint32_t& rows) const;
  // Places and sizes the scroll bar and shows it when the textures need more rows than fit.
  void updateScrollBar();

  uint32_t getTextureNumber() const { return static_cast<uint32_t>(vecTexture.size()); }
  _sSerial::_sTexture* getTexture(uint32_t index) const { return vecTexture[index]; }
  uint32_t getSelectedIndex() const { return ulSelected; }
  uint32_t getFirstVisibleIndex() const { return ulFirstVisible; }
  cVScrollBarUI* getScrollBar() const { return pScrollBar; }
  const _sSerial::_sVector2d& getItemSize() const { return v2ItemSize; }
  float getRowGap() const { return fRowGap; }
  void setEnableAlphaView(bool on) { bAlphaView = on; }
  bool isEnableAlphaView() const { return bAlphaView; }

private:
  uint32_t columns(float innerWidth) const;

  _sSerial::_sVector2d v2ItemSize = {48.0f, 48.0f};
  float fRowGap = 16.0f;
  std::vector<_sSerial::_sTexture*> vecTexture;  // not owned, in the order added
  float fMarginX = 1.0f;
  float fMarginY = 1.0f;
  cVScrollBarUI* pScrollBar = nullptr;  // the only child
  uint32_t ulFirstVisible = 0;
  uint32_t ulSelected = 0;
  const _sSerial::_sTexture* pReported = nullptr;
  bool bChanged = false;
  cCubeDevelopment cubeDevelopment;
  bool bAlphaView = false;
};
