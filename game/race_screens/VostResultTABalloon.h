// cVostResultTABalloon: the rival's speech balloons over the time-attack result: three balloon
// pictures from "Mode_TA_result_ballon_m.zfo" drawn as 2D primitives into scene manager 3,
// each with up to two lines of UTF-8 text in one shared outline-font text object. Opening a
// balloon fades it in by 31 a tick to 254 and the other two out; their lines go at once.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/font/fit/zirn_fit_font.h"

namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}

class cVostResultTABalloon {
public:
  static constexpr int32_t kBalloons = 3;
  static constexpr float kWidth = 859.0f;
  static constexpr float kHeight = 99.0f;
  static constexpr float kInset = 16.0f;
  static constexpr float kLineStep = 24.0f;
  static constexpr int32_t kFadeStep = 31;
  static constexpr int32_t kMaxAlpha = 254;
  static constexpr uint32_t kGlyphSize = 14;
  static constexpr uint32_t kFitWidth = 868;
  static constexpr uint32_t kTextColor = 0xFF404040u;
  static constexpr uint16_t kTextSort = 211;
  // The picture's sort group: above the screens' panels and texts (groups 0 and 1) and their
  // backdrop, which it would otherwise stand behind, under its own lines.
  static constexpr uint16_t kPictureSort = 2;
  static constexpr uint32_t kSceneManager = 3;

  struct sBalloon {
    float x = 0.0f;
    float y = 0.0f;
    _sSerial::_sTexture* pPicture = nullptr;
    _sFiTFont* pText = nullptr;
    int32_t slAlpha = 0;
    int32_t slStep = 0;
    const char* pszFirst = nullptr;
    const char* pszSecond = nullptr;
  };

  cVostResultTABalloon();
  virtual ~cVostResultTABalloon();
  cVostResultTABalloon(const cVostResultTABalloon&) = delete;
  cVostResultTABalloon& operator=(const cVostResultTABalloon&) = delete;

  void initialize();
  // n 0 to 2 (others: nothing); the lines are not copied and must outlive the balloon's turn.
  void openBalloon(long n, const char* firstLine, const char* secondLine);
  void tick();
  void draw();
  void terminate();

  // The glyph width that fits the longer line into the balloon: 868 / bytes, at most 14 (14
  // for two empty lines).
  static uint32_t fittedGlyphWidth(const char* firstLine, const char* secondLine);

  _sSerial::_sSceneDatabase* pDatabase = nullptr;
  _sSerial::_sTexture* pPicture = nullptr;
  _sFiTFont text;
  sBalloon aBalloon[kBalloons];
};
