// The start-up hooks' reading of the settings file.
#include "game/util/StartupSettings.h"

#include <cstdio>
#include <cstdlib>

#include "engine/system/System.h"
#include "game/util/SettingFile.h"

namespace {

// In the manner of strtol with base 10: blanks and a sign taken, digits up to the first other
// character, 0 without digits.
long decimal(const char* text) { return std::strtol(text, nullptr, 10); }

uint32_t sized(const char* text, long low, long high, uint32_t fallback) {
  const long value = decimal(text);
  if (value < low || value > high || value % 8 != 0) return fallback;
  return static_cast<uint32_t>(value);
}

}  // namespace

sStartupSettings readStartupSettings(const cSettingFile* file) {
  sStartupSettings settings;
  if (file == nullptr) return settings;
  settings.fullScreen = true;
  if (const char* width = file->getValue("Graphics", "Width")) {
    settings.width = sized(width, 640, 1600, sStartupSettings::kDefaultWidth);
    const char* height = file->getValue("Graphics", "Height");
    settings.height = height != nullptr ? sized(height, 400, 1200, sStartupSettings::kDefaultHeight)
                                        : sStartupSettings::kDefaultHeight;
  }
  const char* sync = file->getValue("DebugSetting", "SYNCMODE");
  settings.frameInterval = sync != nullptr ? static_cast<int32_t>(static_cast<uint32_t>(decimal(sync))) : 1;
  return settings;
}

void applyStartupSettings(const sStartupSettings& settings, const char* title) {
  if (settings.fullScreen) _sSystem::ulFlags |= _sSystem::kFLAG_FULL_SCREEN;
  _sSystem::ulWindowSizeX = settings.width;
  _sSystem::ulWindowSizeY = settings.height;
  std::snprintf(_sSystem::strTitleName, sizeof _sSystem::strTitleName, "%s", title != nullptr ? title : "");
  _sSystem::ulIntervalCount = static_cast<uint32_t>(settings.frameInterval);
  if (settings.frameInterval == 0) _sSystem::ulFlags |= _sSystem::kFLAG_NO_FRAME_WAIT;
  _sSystem::ulFlags |= _sSystem::kFLAG_THREAD_SAFE_X;
  _sSystem::nWorkerThreads = 1;
}
