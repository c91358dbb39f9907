// The 2D layer's entry of the application's modules: its create makes the effect table, the
// 2D layer manager and the pack manager in this order, its destroy takes them down in reverse,
// and its seam forwards the frame to the manager and the current pack. It also fills the race
// modules' creator of screen objects (cVostEffect).
#pragma once

#include "game/app/AppModules.h"

class cVostLayerSeam final : public iApp2DLayer {
public:
  void ServerPostExec() override;
  void update() override;
  void begin() override;
  void draw() override;
  void end() override;
  bool isPackReady() override;
  void packOnTick() override;
  void packOnUpdate() override;
  void packOnDraw() override;
};

void sVostAppModule_fill(cAppModules& modules);
