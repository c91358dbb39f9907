// cVostNewChallenger: the banner that announces an in-store challenger on the current screen
// ("V020_challenger_bannar_m_R8"): idle, ready (started, hidden), shown and closing. A shown
// banner with a duration closes itself; 1000 ms after closing began it is ready again. Times
// are game time. The 2D layer manager makes one at start-up and ticks it.
//
// Main thread only.
#pragma once

#include <cstdint>

class cVostEffect;

class cVostNewChallenger {
public:
  enum STATE : int32_t { kIDLE = 0, kREADY = 1, kSHOWN = 2, kCLOSING = 3 };
  static constexpr int32_t kSelfCloseMs = 3000;
  static constexpr int32_t kRearmMs = 1000;
  // The application's volume column of the intrusion sound.
  static constexpr int32_t kVolumeCategory = 6;

  cVostNewChallenger() = default;
  virtual ~cVostNewChallenger();
  cVostNewChallenger(const cVostNewChallenger&) = delete;
  cVostNewChallenger& operator=(const cVostNewChallenger&) = delete;

  void init();
  void dest();
  static void se_start();
  void tick();

  // The sequences' show and close: duration -1 keeps it until closed.
  void show(int32_t durationMs);
  void close();

  int32_t slState = kIDLE;
  int32_t slShowTime = -1;
  int32_t slShowDuration = -1;
  int32_t slCloseTime = -1;
  cVostEffect* pBanner = nullptr;

private:
  void startClosing();
};
