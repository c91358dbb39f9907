// cRendererConfig: the renderer's settings. Here are its two shader switches, by BOOL_ID:
// ENABLE_CUBE_SPECULAR (car reflections in a cube map, which the car shader compiles its
// programs for) and ENABLE_VOLATILE_TEXTURE (kept and answered, read by no one). The
// constructor leaves both off; setIntialParam puts in the defaults (cube off, volatile on),
// which the settings-file reader then overrides through setEnable.
#pragma once

#include <cstdint>

class cRendererConfig {
public:
  enum BOOL_ID : int32_t {
    ENABLE_CUBE_SPECULAR = 0,
    ENABLE_VOLATILE_TEXTURE = 1,
  };
  static constexpr int32_t kBOOL_ID_COUNT = 2;

  cRendererConfig() = default;
  ~cRendererConfig() = default;

  // The defaults of both switches.
  void setIntialParam();
  // One switch; false for a value outside BOOL_ID.
  bool isEnable(BOOL_ID id) const;
  // What the settings file says of a switch; a value outside BOOL_ID changes nothing.
  void setEnable(BOOL_ID id, bool on);

private:
  uint8_t abEnable[kBOOL_ID_COUNT] = {};  // one byte each, 0 off
};
