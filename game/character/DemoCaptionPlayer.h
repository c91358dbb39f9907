// cDemoCaptionPlayer: the captions of a cut's voices at the foot of the picture: a caption's
// lines two to a page (at most four pages), each page with the speaker's name before its first
// line; every page but the last shows 75 frames, the last 150, 200 or 250 by the clip's length.
// A page shows in the text colour, but on its first frame in colour 0.
//
// A line is 32 UCS-2 code units (64 bytes) inside the caption file; one without its zero within
// those units, or with a character the font lacks, is not drawn (nor its speaker's name).
#pragma once

#include <cstdint>

#include "engine/font/fit/zirn_fit_font.h"
#include "engine/math/zirn_color.h"

class cDemoCaption;

class cDemoCaptionPlayer {
public:
  static constexpr int32_t kPages = 4;
  static constexpr int32_t kLineUnits = 32;
  static constexpr int32_t kPageFrames = 75;
  static float xTxt;
  static float yTxt[2];
  static constexpr int32_t fontSize = 29;
  static constexpr int32_t yTxtOffset = 23;
  static constexpr int32_t fontMargin = 16;

  struct PAGE {
    const char* speaker = nullptr;
    const uint8_t* lineBytes[2] = {nullptr, nullptr};
    int32_t framesLeft = 0;
    bool fresh = false;
  };

  cDemoCaptionPlayer();
  void clear();
  void initFiTFont();
  void setCaption(const cDemoCaption* caption, int32_t clipLength);
  void draw(long frame);
  // False when the line was not drawn.
  bool drawFiTFont(float x, float y, const char* speaker, const uint8_t* line, bool fresh);

  // The length in code units of a 64-byte line, -1 when it holds no zero.
  static int32_t lineLength(const uint8_t* line);

  const PAGE& getPage(int32_t i) const { return aPage[i]; }
  int32_t getCurrentPage() const { return slPage; }
  long getLastFrame() const { return slLastFrame; }
  _sFiTFont& getFont() { return font; }

  _sSerial::_sColor8 textColor = _sSerial::_sColor8::white;
  // Lines put by drawFiTFont so far (each speaker name counts as one more).
  uint32_t ulPutCount = 0;

private:
  PAGE aPage[kPages];
  int32_t slPage = 0;
  long slLastFrame = 0;
  _sFiTFont font{0};
};
