// The installed set of module entries and its installer.
#include "game/app/AppModules.h"

// The renderer entry's default (game/app/AppDefaultRenderer.cpp), which the game renderer's
// installer replaces in the installed set.
void sAppDefaultRenderer_fill(tAppModule<iAppRenderer>& entry);
iAppRenderer* sAppDefaultRenderer_get();

cAppModules::cAppModules() { sAppDefaultRenderer_fill(renderer); }

void cAppModules::clear() {
  *this = cAppModules();
  renderer = tAppModule<iAppRenderer>();
}

cAppModules& cAppModules::get() {
  // Made on first use, so an installer running during static initialisation finds it.
  static cAppModules modules;
  return modules;
}

cAppModuleInstaller::cAppModuleInstaller(void (*install)(cAppModules& modules)) {
  if (install != nullptr) install(cAppModules::get());
}

iAppRenderer* iAppRenderer::get() {
  iAppRenderer* seam = cAppModules::get().renderer.pSeam;
  return seam != nullptr ? seam : sAppDefaultRenderer_get();
}
