// The engine values the start-up hooks take from the cabinet's settings file: the window size
// ("Graphics"/"Width" 640 to 1600 and "Height" 400 to 1200, each a multiple of 8, else 800 and
// 600; the height is read only with a width), full-screen mode (whenever the file loaded) and
// the frame interval ("DebugSetting"/"SYNCMODE" 0 to 4 display refreshes, 1 when absent or out
// of range; 0 without a file). Numbers are base-10 in the manner of strtol. A value that is
// replaced, and a file without a width, are named in a WARNING line on the standard error
// stream (the file, the key, its value and what is used instead).
#pragma once

#include <cstdint>

class cSettingFile;

struct sStartupSettings {
  static constexpr uint32_t kDefaultWidth = 800;
  static constexpr uint32_t kDefaultHeight = 600;
  // A longer interval leaves the game at a few frames a second, or, with the interval's 32 bits
  // running to years a frame, no frame at all.
  static constexpr int32_t kMaxFrameInterval = 4;
  static constexpr int32_t kDefaultFrameInterval = 1;

  uint32_t width = kDefaultWidth;
  uint32_t height = kDefaultHeight;
  bool fullScreen = false;
  int32_t frameInterval = 0;
};

// file: the loaded settings, or null when the file did not load; path names it in the warnings
// (null: "the settings file").
sStartupSettings readStartupSettings(const cSettingFile* file, const char* path = nullptr);

// Writes the values into the engine: window size, title (a null-safe copy), frame interval
// with flag 0x80 when it is 0, full-screen flag 0x40, the thread-safe window start 0x200000
// and one worker.
void applyStartupSettings(const sStartupSettings& settings, const char* title);
