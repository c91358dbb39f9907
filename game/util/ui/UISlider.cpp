/*
 * Lets the user set a float by dragging a bar or by typing into an optional edit box laid over the
 * number. The edit box edits its text at a caret, one action per update, and scrolls so that the
 * caret stays visible. The slider's onUpdate applies a drag and then calls refreshEditBox, which
 * keeps value and text in step: while the box has the focus its text is left alone, when the focus
 * goes the text becomes the value, and otherwise a changed value rewrites the text.
 */
#include "game/util/ui/UISlider.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/system/System.h"
#include "game/util/ui/UIControl_local.h"
#include "game/util/ui/UIFix.h"
#include "game/util/ui/UIInterface.h"

namespace {

const _sSerial::_sColor8 kDim{0x60ffffffu};
const _sSerial::_sColor8 kTrack{0x40000000u};
constexpr float kEpsilon = 1.1920929e-7f;
constexpr const char kTypable[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.";

// Fixed notation with six decimals.
std::string formatValue(float value) {
  // Large enough for any float: the greatest has 39 digits before the point, which makes 47
  // characters with sign, point and decimals.
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

// The typed text read as a decimal number: leading blanks skipped, the longest valid prefix,
// 0 when there is none. Words such as "inf" or "nan" are not numbers here.
float parseDecimal(const std::string& text) {
  const char* p = text.c_str();
  const char* const end = p + text.size();
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  // from_chars does not accept a leading plus, so it is skipped by hand.
  if (p < end && *p == '+') ++p;
  const char* digits = p < end && *p == '-' ? p + 1 : p;
  if (digits >= end || !(std::isdigit(static_cast<unsigned char>(*digits)) != 0 || *digits == '.')) return 0.0f;
  float value = 0.0f;
  // Reads as far as the text makes sense: "12.5abc" gives 12.5 and "1e3" gives 1000.
  const auto r = std::from_chars(p, end, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Out of the float range: the sign of the overflow or an underflow to zero.
    const double wide = std::strtod(std::string(p, end).c_str(), nullptr);
    return static_cast<float>(wide);
  }
  return r.ec == std::errc() ? value : 0.0f;
}

}  // namespace

// ---- cEditBoxUI

cEditBoxUI::cEditBoxUI() { v2TextOffset = {0.0f, 2.0f}; }
cEditBoxUI::~cEditBoxUI() = default;

// Puts the caret at the character boundary nearest the mouse. With the text starting at 100 and
// characters 8 wide, 103 gives caret 0, 105 gives 1, and a point beyond the last character gives
// length.
void cEditBoxUI::placeCaretAtMouse(const _sSerial::_sVector2d& base, uint32_t length) {
  const float mx = ui_local::mousePosition().x;
  float x0 = base.x + v2Position.x + v2TextOffset.x + v2TextPos.x + ui_local::textOffset(strText, v2TextScale).x - 2.0f;
  if (mx < x0) {
    ulCaret = 0;
    return;
  }
  for (uint32_t i = 0; i < length; ++i) {
    const float w = ui_local::charWidth(v2TextScale.x, strText[i]);
    if (mx < x0 + w / 2.0f) {
      ulCaret = i;
      return;
    }
    x0 += w;
  }
  ulCaret = length;
}

// Performs at most one action per call, the first that matches in the chain. length is the text's
// size on entry, and ulCaret must not exceed it. The edit is made on a copy, and true is returned
// only if the text changed, not for a mere caret move.
bool cEditBoxUI::editByKeys(uint32_t length) {
  const cUIInterface* keys = cUIInterface::getInstance();
  if (keys == nullptr) return false;
  const auto fires = [keys](cUIInterface::KEY_ID id) { return keys->isOnPressed(id) || keys->isInRepeated(id); };
  std::string text = strText;
  if (fires(cUIInterface::kKEY_LEFT) && ulCaret > 0) {
    --ulCaret;
  } else if (fires(cUIInterface::kKEY_RIGHT) && ulCaret < length) {
    ++ulCaret;
  } else if (keys->isOnPressed(cUIInterface::kKEY_HOME)) {
    ulCaret = 0;
  } else if (keys->isOnPressed(cUIInterface::kKEY_END)) {
    ulCaret = length;
  } else if (fires(cUIInterface::kKEY_DELETE) && !text.empty()) {
    if (ulCaret < length) text.erase(ulCaret, 1);
  } else if (fires(cUIInterface::kKEY_BACKSPACE) && ulCaret > 0) {
    text.erase(ulCaret - 1, 1);
    --ulCaret;
  } else if (keys->isOnPressed(cUIInterface::kKEY_RETURN)) {
    // Giving up the focus is what commits the number: the slider notices it in refreshEditBox.
    setEnableFocus(false);
  } else {
    // The table is in upper case because the key table maps no lower-case letters. When several
    // keys fire at once, the first in table order wins.
    for (const char* c = kTypable; *c != '\0'; ++c) {
      const auto u = static_cast<unsigned char>(*c);
      if (!keys->isOnPressed(u) && !keys->isInRepeated(u)) continue;
      const bool letter = *c >= 'A' && *c <= 'Z';
      const bool shift = keys->isInPressed(cUIInterface::kKEY_SHIFT);
      text.insert(ulCaret, 1, letter && !shift ? static_cast<char>(*c - 'A' + 'a') : *c);
      ++ulCaret;
      break;
    }
  }
  if (text == strText) return false;
  setText(text.c_str());
  return true;
}

void cEditBoxUI::onUpdate(const _sSerial::_sVector2d& base) {
  if (bFocus) {
    // Taken before the clamp, so that a caret pulled back by a shorter text also gets its x
    // recomputed.
    const uint32_t old = ulCaret;
    const auto length = static_cast<uint32_t>(strText.size());
    // The owner may have set a shorter text since the caret last moved.
    ulCaret = std::min(ulCaret, length);
    if (ui_local::mouseWentDown()) {
      placeCaretAtMouse(base, length);
    } else {
      editByKeys(length);
    }
    if (ulCaret != old) {
      // Depends only on the characters before the caret, so deleting the one after it needs no new
      // sum.
      fCaretX = 0.0f;
      for (uint32_t i = 0; i < ulCaret && i < strText.size(); ++i) {
        fCaretX += ui_local::charWidth(v2TextScale.x, strText[i]);
      }
      // Restarts the blink in its visible half, so a moving caret does not vanish.
      ulBlinkStart = _sSystem::getTime();
    }
  }
  // Right-aligned unless the focused text is scrolled beyond the right edge.
  if (!bFocus || v2TextPos.x + v2RectSize.x < v2Size.x) v2TextPos.x = v2Size.x - v2RectSize.x;
  v2TextPos.y = v2Size.y - 2.0f;
  if (bFocus) {
    // The caret's x inside the box. If it lies outside, the text is shifted by just the excess: at
    // -5 it moves 5 to the right.
    const float c = v2TextPos.x + fCaretX + ui_local::textOffset(strText, v2TextScale).x + v2CaretAdjust.x;
    if (c < 0.0f) {
      v2TextPos.x -= c;
    } else if (c > v2Size.x) {
      v2TextPos.x += v2Size.x - c;
    }
  }
}

void cEditBoxUI::onDraw(const _sSerial::_sVector2d& base) {
  const auto [X, Y, W, H] = ui_local::placed(base, v2Position, v2Size);
  if (bShowFrame) {
    using ui_local::kDark;
    using ui_local::kLight;
    ui_local::lineStrip({{X - 1.0f, Y + H, kDark},
                         {X, Y, kDark},
                         {X + W + 1.0f, Y, kDark},
                         {X + W + 1.0f, Y, kLight},
                         {X + W + 1.0f, Y + H, kLight},
                         {X - 1.0f, Y + H, kLight}});
  }
  {
    // Clips the text to the box until the block ends; the caret below is drawn after the clip is
    // gone.
    const ui_local::cScissorScope clip(X, Y, W, H, true);
    cColor = bReactUser ? _sSerial::_sColor8::white : s_cInvalid;
    cTextUI::onDraw({base.x + v2TextPos.x, base.y + v2TextPos.y});
  }
  if (bFocus && (_sSystem::getTime() - ulBlinkStart) % 1024u < 512u) {
    const float cx =
        X + v2TextOffset.x + v2TextPos.x + v2CaretAdjust.x + ui_local::textOffset(strText, v2TextScale).x + fCaretX;
    const float cy = Y + v2TextOffset.y + v2TextPos.y + v2CaretAdjust.y;
    ui_local::lineStrip({{cx, cy, _sSerial::_sColor8::white}, {cx, cy - (H - 4.0f), _sSerial::_sColor8::white}});
  }
}

// ---- cSliderUI

cSliderUI::cSliderUI() : cTextUI("SliderUI") { v2TextOffset = {4.0f, 0.0f}; }
cSliderUI::cSliderUI(const char* type) : cTextUI(type) { v2TextOffset = {4.0f, 0.0f}; }
cSliderUI::~cSliderUI() = default;

void cSliderUI::setEnableEditBox(bool on) {
  if (pEditBox != nullptr) {
    // Detached before deletion, so the child list keeps no pointer to a deleted box.
    removeChild(pEditBox);
    delete pEditBox;
    pEditBox = nullptr;
  }
  if (!on) return;
  pEditBox = new cEditBoxUI;
  pEditBox->setEnableReactUser(bReactUser);
  addChild(pEditBox, kAPPEND);
  // Must be cleared before the refresh: otherwise the new box's empty text would be read as a
  // typed 0 and replace the slider's value.
  bEditBoxFocused = false;
  refreshEditBox(true);
}

void cSliderUI::setEnableReactUser(bool on) {
  bReactUser = on;
  if (pEditBox != nullptr && pEditBox->isEnableReactUser() != on) {
    pEditBox->setEnableReactUser(on);
    refreshEditBox(true);
  }
}

void cSliderUI::onUpdate(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  iUIControl::onUpdate(base);
  if (bFocus && bReactUser && ui_local::mouseHeld()) {
    // A slider too narrow to have a track maps every mouse position to the start.
    const float track = v2Size.x - 4.0f;
    float value = fMin;
    if (track > 0.0f) {
      // With a width of 104, a range of 0 to 10 and the mouse 25 from the left edge, 25 / 100 * 10
      // gives 2.5.
      value = (ui_local::mousePosition().x - base.x - v2Position.x) / track * (fMax - fMin) + fMin;
    }
    // Snaps to a multiple of the step toward zero: 2.5 with step 1 becomes 2. The clamp comes
    // afterwards, as the snap can leave the range: with a minimum of 0.5, 0.7 snaps to 0 and
    // returns to 0.5.
    if (bSnap && fSnapStep != 0.0f) value = fSnapStep * std::trunc(value / fSnapStep);
    fValue = std::max(fMin, std::min(fMax, value));
  }
  // Comes after the drag, so the box shows the new value in the same update.
  refreshEditBox(false);
}

// With an edit box the number is left to the box and only the label remains: "Speed:" instead of
// "Speed: 2.500000".
std::string cSliderUI::getShownText() const {
  if (pEditBox != nullptr) return strText.empty() ? std::string() : strText + ":";
  return strText.empty() ? formatValue(fValue) : strText + ": " + formatValue(fValue);
}

void cSliderUI::onDraw(const _sSerial::_sVector2d& base) {
  if (!bVisible) return;
  const auto [X, Y, W, H] = ui_local::placed(base, v2Position, v2Size);
  const _sSerial::_sColor8 c = bFocus ? _sSerial::_sColor8::white : kDim;
  ui_local::outline(X, Y, W, H + 0.5f, c);
  ui_local::fillCorners(X + 1.0f, Y, X + W, Y + H, kTrack, true);
  // An empty range has no fraction: the bar stays empty.
  float f = 0.0f;
  if (fMax != fMin) f = std::max(0.0f, std::min(1.0f, (fValue - fMin) / (fMax - fMin)));
  ui_local::fillCorners(X + 2.0f, Y + 1.0f, X + 2.0f + (W - 3.0f) * f, Y + H - 1.0f, c, true);
  if (bShowText) {
    const std::string t = getShownText();
    if (!t.empty()) {
      ui_local::printText(uiAdd({X, Y}, v2TextOffset), v2TextScale, bReactUser ? _sSerial::_sColor8::white : kDim,
                          _sSerial::_sColor8::black, t);
    }
  }
  iUIControl::onDraw(base);
}

// bEditBoxFocused remembers that the box had the focus at the last refresh, which makes the first
// call after losing it recognisable. force rewrites the text and layout even when the value has
// not changed.
void cSliderUI::refreshEditBox(bool force) {
  if (pEditBox == nullptr) return;
  if (pEditBox->isEnableFocus()) {
    pEditBox->setEnableShowFrame(true);
    bEditBoxFocused = true;
    return;
  }
  pEditBox->setEnableShowFrame(false);
  bool changed = false;
  if (bEditBoxFocused) {
    // The typed number is taken as it stands; snap and clamp belong to the drag. Marking it
    // changed also rewrites the text in full form, "2.5" as "2.500000".
    fValue = parseDecimal(pEditBox->getText());
    changed = true;
  } else {
    // Catches a value changed by a drag or by other code since the text was last written.
    changed = std::fabs(fValue - parseDecimal(pEditBox->getText())) > kEpsilon;
  }
  // Without the printer the text cannot be measured, so the box keeps its old place and text.
  if (cUIFix::getInstance() == nullptr || !(force || changed)) {
    bEditBoxFocused = false;
    return;
  }
  // Measured with the blank that getShownText leaves out beside a box, so the number stands where
  // it would without one.
  const float lw = strText.empty() ? 0.0f : ui_local::textSize(strText + ": ", v2TextScale).size.x;
  const std::string t = formatValue(fValue);
  const _sSerial::_sVector2d s = ui_local::textSize(t, v2TextScale).size;
  const _sSerial::_sVector2d o = ui_local::textOffset(t, v2TextScale);
  // The box starts 6 further left and is 6 wider than the number, so its right edge stays at the
  // number's end; top and height are paired in the same way with 2.
  pEditBox->setPosition({o.x + lw + v2TextOffset.x - 6.0f, v2TextOffset.y + o.y - 2.0f});
  pEditBox->setSize({s.x + 6.0f, s.y + 2.0f});
  pEditBox->setText(t.c_str());
  bEditBoxFocused = false;
}
