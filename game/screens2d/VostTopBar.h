// cVostTopBar: the bar along the upper edge of the menu screens: a headline with a caption and
// a colour, and a player panel with the driver's name, home area and racer class and a
// two-digit countdown of the seconds left for the current choice, red in its last seconds,
// which tells the caller when to ring a tick. Deadlines are game time. The 2D layer manager
// owns at most one and ticks it every frame.
//
// Main thread only.
#pragma once

#include <cstdint>

class cVostEffect;

class cVostTopBar {
public:
  static constexpr int32_t kTextBytes = 32;
  static constexpr int32_t kDefaultWarning = 6;
  // Player panel keys.
  static constexpr int32_t kKeyName = 1;
  static constexpr int32_t kKeyArea = 2;
  static constexpr int32_t kKeyClass = 3;
  static constexpr int32_t kKeyCounter = 0;
  // Headline keys.
  static constexpr int32_t kKeyCaption = 0;

  cVostTopBar();
  ~cVostTopBar();
  cVostTopBar(const cVostTopBar&) = delete;
  cVostTopBar& operator=(const cVostTopBar&) = delete;

  void start();
  void end();
  void destroy() { end(); }
  void tick();

  void setTopBar_DriverName(const char* name, int32_t delayMs);
  void setTopBar_HomeArea(const char* area, int32_t delayMs);
  void setTopBar_HomeArea(unsigned char code, int32_t delayMs);
  void setTopBar_RacerClass(int32_t racerClass, int32_t delayMs);
  void setTopBar_PlayerParam();
  void setTopBar_DispSystemWait();
  void setTopBar_DispTimeLeft();
  void setHeadLineString(int32_t caption);
  void setHeadLineColorNone() { setHeadLineColor(0, 9); }
  void setHeadLineColorGray() { setHeadLineColor(1, 0); }
  void setHeadLineColorRed() { setHeadLineColor(2, 1); }
  void setHeadLineColorBlue() { setHeadLineColor(3, 2); }
  void setHeadLineColorGreen() { setHeadLineColor(4, 3); }

  void startTimer(int32_t seconds, int32_t warnSeconds);
  void restartTimer(int32_t seconds);
  void pauseTimer();
  void resumeTimer();
  void decTimer();
  int32_t getLeftTime() const;
  bool isExpired() const;
  bool isSoundRinging();
  void updateTimer();
  void setTopBar_TimeLeft(int32_t value);
  int32_t getCount() const { return slCount; }
  int32_t getStartCount() const { return slStartCount; }

  bool isStarted() const { return bStarted; }
  bool isReset() const { return bReset; }
  cVostEffect* getHeadLine() const { return pHeadLine; }
  cVostEffect* getPlayerPanel() const { return pPlayerPanel; }

  // ---- Fields, in order ----
  bool bStarted = false;
  cVostEffect* pHeadLine = nullptr;
  cVostEffect* pPlayerPanel = nullptr;
  bool bReset = true;
  int32_t slHeadLineColor = -1;
  char szDriverName[kTextBytes] = {};
  char szHomeArea[kTextBytes] = {};
  int32_t slRacerClass = 0;
  int32_t slNameTime = 0;
  int32_t slAreaTime = 0;
  int32_t slClassTime = 0;
  bool bTimerRunning = false;
  bool bTimeLeftShown = false;
  int32_t slCount = 0;
  int32_t slStartCount = 0;
  int32_t slWarning = kDefaultWarning;
  int32_t slDeadline = 0;
  int32_t slPausedSeconds = -1;
  int32_t slRings = 0;

private:
  void ensureStarted() {
    if (!bStarted) start();
  }
  void setHeadLineColor(int32_t colour, unsigned long second);
  void writeName();
  void writeArea();
  void writeClass();
  void writeTexts();
};
