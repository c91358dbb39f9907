// cVostResult: the result facade of the story and battle result sequences. It creates the
// result screen of its type (3 story / in-store battle, 5 network battle with avatar points,
// 6 versus; any other type: none, and every setter is silent), forwards every value to it,
// formatting points and the advantage on the way, and owns the result car that shows the
// player's car on the display stage behind the screen.
//
// Main thread only.
#pragma once

#include <cstdint>

class cResultCar;
class cVostResultNET;
class cVostResultVODI;
class cVostResultVS;
namespace _sSerial {
struct _sMatrix44;
}

class cVostResult {
public:
  enum RESULT_TYPE : int32_t {
    kTYPE_NONE = -1,
    kTYPE_VODI = 3,
    kTYPE_NET = 5,
    kTYPE_VS = 6,
  };
  static constexpr int32_t kTextSize = 128;
  // A missing target of avatar points counts as this many.
  static constexpr long kDefaultAvatarTarget = 10;

  cVostResult();
  // Frees nothing: destroy does.
  ~cVostResult();
  cVostResult(const cVostResult&) = delete;
  cVostResult& operator=(const cVostResult&) = delete;

  void initialize(long type);
  // A new result car for the game session's race (no shader configuration name).
  void initializeCar();
  void destroyCar();
  // The result car, then the screen; a second call finds nothing to free.
  void destroy();

  void setCarMatrix(const _sSerial::_sMatrix44* m);
  void updateCar();
  void drawCar();
  void restoreRenderState() const;
  void update() {}

  void skip();
  void end();
  void setResult(long result);
  void setTimeMode(long mode);
  void setTime(long n, const char* text);
  void setTotalTime(const char* text);
  void setBlank4Section();
  void setAdvantage(const char* text);
  void setAdvantage(float advantage);
  void setBattlePoint(long points);
  void setWinPoint(long points);
  void setAdvantageBonus(long points);
  void setTotalPoint(long points);
  void setNowAvatorPoint(long points);
  void setTgtAvatorPoint(long now, long target);
  void getMyCharaPoint();

  // The Shift-JIS text of an advantage into out (kTextSize bytes): the plus-minus sign and
  // "0.0" within 0.1 of 0 (and for a value that is not a number), else the full-width sign and
  // the magnitude with one decimal; out.
  static char* formatAdvantage(float advantage, char* out);

  cVostResultVODI* pVODI = nullptr;
  cVostResultNET* pNET = nullptr;
  cVostResultVS* pVS = nullptr;
  cResultCar* pResultCar = nullptr;
  int32_t slType = kTYPE_NONE;
};
