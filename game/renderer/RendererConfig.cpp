// The renderer settings' shader switches.
#include "game/renderer/RendererConfig.h"

void cRendererConfig::setIntialParam() {
  abEnable[ENABLE_CUBE_SPECULAR] = 0;
  abEnable[ENABLE_VOLATILE_TEXTURE] = 1;
}

bool cRendererConfig::isEnable(BOOL_ID id) const {
  if (id < 0 || id >= kBOOL_ID_COUNT) return false;
  return abEnable[id] != 0;
}

void cRendererConfig::setEnable(BOOL_ID id, bool on) {
  if (id < 0 || id >= kBOOL_ID_COUNT) return;
  abEnable[id] = on ? 1 : 0;
}
