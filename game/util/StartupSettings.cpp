// The start-up hooks' reading of the settings file.
#include "game/util/StartupSettings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/system/System.h"
#include "game/util/SettingFile.h"

namespace {

// In the manner of strtol with base 10: blanks and a sign taken, digits up to the first other
// character, 0 without digits.
long decimal(const char* text) { return std::strtol(text, nullptr, 10); }

void warnReplaced(const char* path, const char* category, const char* key, const char* value, const char* problem,
                  long used) {
  // The temporary from to_string lives until the call returns, so its text stays valid throughout.
  warnSettingReplaced(path, category, key, value, problem, std::to_string(used).c_str());
}

// Both bounds are inclusive. For a width, 1024 passes, while 1366 leaves a remainder of 6 when
// divided by 8 and is replaced by the fallback with a warning.
uint32_t sized(const char* path, const char* key, const char* text, long low, long high, uint32_t fallback) {
  const long value = decimal(text);
  if (value >= low && value <= high && value % 8 == 0) return static_cast<uint32_t>(value);
  char accepted[96] = "not a number";
  // A real number outside the rule is told the accepted range; other text keeps "not a number".
  if (isSettingNumber(text)) std::snprintf(accepted, sizeof accepted, "not a multiple of 8 from %ld to %ld", low, high);
  warnReplaced(path, "Graphics", key, text, accepted, static_cast<long>(fallback));
  return fallback;
}

}  // namespace

// Without a file the struct's own defaults return unwarned: an 800 by 600 window, not full screen,
// frame interval 0.
sStartupSettings readStartupSettings(const cSettingFile* file, const char* path) {
  sStartupSettings settings;
  if (file == nullptr) return settings;
  settings.fullScreen = true;
  if (const char* width = file->getValue("Graphics", "Width")) {
    settings.width = sized(path, "Width", width, 640, 1600, sStartupSettings::kDefaultWidth);
    const char* height = file->getValue("Graphics", "Height");
    // An absent height takes the default silently; just a height that is present but unusable is
    // warned about.
    settings.height = height != nullptr ? sized(path, "Height", height, 400, 1200, sStartupSettings::kDefaultHeight)
                                        : sStartupSettings::kDefaultHeight;
  } else {
    // The cabinet's file always names its window (a damaged or foreign file does not).
    std::fprintf(stderr, "WARNING: settings file %s: no [ Graphics ] Width; the window is %u x %u\n",
                 path != nullptr ? path : "(the settings file)", sStartupSettings::kDefaultWidth,
                 sStartupSettings::kDefaultHeight);
  }
  // With a file the interval starts at 1, replacing the struct's 0, so a missing SYNCMODE gives 1.
  settings.frameInterval = sStartupSettings::kDefaultFrameInterval;
  if (const char* sync = file->getValue("DebugSetting", "SYNCMODE")) {
    // Not a number gives 0, no pacing of our own, as strtol reads it; that is named too.
    const long interval = decimal(sync);
    // The range is tested on the long, before the cast to 32 bits, so a huge number can't wrap
    // into the accepted range. Both 5 and -1 end as 1.
    if (interval < 0 || interval > sStartupSettings::kMaxFrameInterval) {
      char accepted[64];
      std::snprintf(accepted, sizeof accepted, "not a frame interval of 0 to %d refreshes",
                    sStartupSettings::kMaxFrameInterval);
      warnReplaced(path, "DebugSetting", "SYNCMODE", sync, accepted, sStartupSettings::kDefaultFrameInterval);
    } else {
      // Text such as "abc" reads as 0, which is in range and is therefore kept; the warning
      // reports 0 as the value used, not the default 1.
      if (!isSettingNumber(sync)) warnReplaced(path, "DebugSetting", "SYNCMODE", sync, "not a number", 0);
      settings.frameInterval = static_cast<int32_t>(interval);
    }
  }
  return settings;
}

void applyStartupSettings(const sStartupSettings& settings, const char* title) {
  // Flags are only added here: settings without full screen don't clear a bit that is already set.
  if (settings.fullScreen) _sSystem::ulFlags |= _sSystem::kFLAG_FULL_SCREEN;
  _sSystem::ulWindowSizeX = settings.width;
  _sSystem::ulWindowSizeY = settings.height;
  // The title is cut to the engine's buffer and always terminated; passing it through "%s" keeps a
  // percent sign in it from being read as a conversion.
  std::snprintf(_sSystem::strTitleName, sizeof _sSystem::strTitleName, "%s", title != nullptr ? title : "");
  _sSystem::ulIntervalCount = static_cast<uint32_t>(settings.frameInterval);
  if (settings.frameInterval == 0) _sSystem::ulFlags |= _sSystem::kFLAG_NO_FRAME_WAIT;
  _sSystem::ulFlags |= _sSystem::kFLAG_THREAD_SAFE_X;
  _sSystem::nWorkerThreads = 1;
}
